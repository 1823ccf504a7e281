/*
 * Ties a slot's deform values to its attachment: they survive a switch only between attachments
 * sharing one deform source.
 */
#include "Platform/Spine/Slot.h"

#include "Platform/Spine/Attachment.h"
#include "Platform/Spine/Skeleton.h"

namespace Platform::Spine {

namespace {
const VertexAttachment* DeformSource(const Attachment* attachment)
{
  if (!attachment || !attachment->HasVertices())
    return nullptr;
  return static_cast<const VertexAttachment*>(attachment)->deformAttachment;
}
} // namespace

Slot::Slot(const SlotData& slotData, Skeleton& owner, Bone& slotBone) : data(slotData), skeleton(owner), bone(slotBone)
{
  color = data.color;
  darkColor = data.darkColor;
}

void Slot::SetAttachment(const Attachment* attachment)
{
  if (attachment == m_attachment)
    return;
  const VertexAttachment* before = DeformSource(m_attachment);
  // Null is tested first because two attachments without vertices both yield null, which must not
  // count as a shared source.
  if (!before || before != DeformSource(attachment))
    deform.clear();
  m_attachment = attachment;
}

void Slot::SetToSetupPose()
{
  color = data.color;
  darkColor = data.darkColor;
  if (data.attachmentName.empty()) {
    SetAttachment(nullptr);
  } else {
    m_attachment = nullptr;
    SetAttachment(skeleton.GetAttachment(data.index, data.attachmentName));
  }
  // SetAttachment(nullptr) returns early if the slot is already empty, so that path relies on this
  // clear.
  deform.clear();
}

} // namespace Platform::Spine
