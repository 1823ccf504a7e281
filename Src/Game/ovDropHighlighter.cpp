/*
 * Enlarges layout objects by a factor and later writes their remembered scale back, with one entry
 * per object serial. Register has to come first, since Enlarge and Restore refuse an object
 * without an entry. The scale is that of the object's Spine animation if it has one, else its own
 * property.
 */
#include "Src/Game/ovDropHighlighter.h"
#include "Src/Game/ovLayoutObjects.h"

#include <algorithm>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"

namespace Ovenfly {

using Ulmara::Vector2;

namespace {

// The entry of the object, const or not as the list is; null when none.
template <class Entries>
auto* FindEntry(Entries& entries, const Ulmara::Layout::IObject* object)
{
  // Reads the serial from the object, which must therefore be non-null and still exist.
  const uint64_t serial = object->GetSerial();
  auto entry = std::find_if(entries.begin(), entries.end(), [serial](const auto& e) { return e.serial == serial; });
  return entry == entries.end() ? nullptr : &*entry;
}

} // namespace

CDropHighlighter& CDropHighlighter::Instance()
{
  static CDropHighlighter highlighter(1.1f);
  return highlighter;
}

CDropHighlighter::SEntry& CDropHighlighter::Register(Ulmara::Layout::IObject* object, const void* owner)
{
  // Registering again keeps the first owner and scale, so an enlarged scale does not replace the
  // remembered one.
  if (SEntry* entry = FindEntry(m_entries, object))
    return *entry;
  Vector2 unscaled = object->GetScale();
  if (Ulmara::CSpineAnimation* animation = SpineOf(object))
    unscaled = {animation->m_fScaleX, animation->m_fScaleY};
  // The reference points into the vector; a later registration or removal may invalidate it.
  return m_entries.emplace_back(SEntry{object->GetSerial(), owner, unscaled, false});
}

const CDropHighlighter::SEntry* CDropHighlighter::Find(const Ulmara::Layout::IObject* object) const
{
  return FindEntry(m_entries, object);
}

bool CDropHighlighter::Enlarge(Ulmara::Layout::IObject* object)
{
  SEntry* entry = FindEntry(m_entries, object);
  // Without the flag a second call would compound the factor: 1.1 twice gives 1.21.
  if (!entry || entry->enlarged)
    return false;
  if (Ulmara::CSpineAnimation* animation = SpineOf(object)) {
    animation->m_fScaleX *= m_fFactor;
    animation->m_fScaleY *= m_fFactor;
  } else {
    const Vector2 scale = object->GetScale();
    object->SetScaleProperty({scale.x * m_fFactor, scale.y * m_fFactor});
  }
  entry->enlarged = true;
  return true;
}

bool CDropHighlighter::Restore(Ulmara::Layout::IObject* object)
{
  SEntry* entry = FindEntry(m_entries, object);
  if (!entry)
    return false;
  // Copies the remembered scale instead of dividing by the factor, so repeated highlights gather
  // no rounding error.
  if (Ulmara::CSpineAnimation* animation = SpineOf(object)) {
    animation->m_fScaleX = entry->unscaled.x;
    animation->m_fScaleY = entry->unscaled.y;
  } else {
    object->SetScaleProperty(entry->unscaled);
  }
  entry->enlarged = false;
  return true;
}

void CDropHighlighter::Forget(const Ulmara::Layout::IObject* object)
{
  std::erase_if(m_entries, [serial = object->GetSerial()](const SEntry& e) { return e.serial == serial; });
}

void CDropHighlighter::ForgetAllOf(const void* owner)
{
  std::erase_if(m_entries, [owner](const SEntry& e) { return e.owner == owner; });
}

} // namespace Ovenfly
