/*
 * Draws a spine prize wheel through user objects inserted beside it, while the wheel object itself
 * stays hidden. The constructor puts a prize icon in each usable frame and makes a text clone for
 * each gem frame. Tick runs the visible user objects, whose delegates advance the hidden wheel and
 * move the gem texts along with their slots. The skeleton's new_loot event steps the prize
 * position and calls the jump callback. The destructor undoes the changes made to the skeleton.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Platform/Spine/RegionAttachment.h"
#include "Platform/Spine/Slot.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/LootBox/ovLootBoxIntroDialog.h"
#include "Src/Dialogs/Kit/ovScissor.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
namespace Sp = Platform::Spine;
using Wheel = CLootBoxIntroDialog::CWheel;
using LootBoxWheelSpineParams = Ulmara::CSpineAnimation::SEventFunctionParams;

// The icon of each kind of prize, by the wheel's icon index.
int IconOfKind(int kind)
{
  // Kinds 1 and 2 share an icon; the constructor tells them apart by text, 300 for kind 1 and 1000
  // for kind 2. A kind outside 1 to 6 gets the automatic machine.
  switch (kind) {
  case 1:
  case 2:
    return CLootBoxIntroDialog::IconGems;
  case 3:
  case 4:
    return CLootBoxIntroDialog::IconCupcakesRefill;
  case 5:
    return CLootBoxIntroDialog::IconLocation;
  case 6:
    return CLootBoxIntroDialog::IconApparatus;
  default:
    return CLootBoxIntroDialog::IconAutomaticMachine;
  }
}

std::string FrameSlotName(int frame) { return "itemframe" + std::to_string(frame + 1); }

Sp::RegionAttachment* RegionOf(const Sp::Slot* slot)
{
  const Sp::Attachment* attachment = slot ? slot->GetAttachment() : nullptr;
  if (!attachment || attachment->Type() != Sp::AttachmentType::Region)
    return nullptr;
  // The skin owns it; the wheel only changes its picture.
  return const_cast<Sp::RegionAttachment*>(static_cast<const Sp::RegionAttachment*>(attachment));
}

struct SSlotGeometry {
  float angle = 0.0f;
  Vector2 position, scale{1.0f, 1.0f};
};

SSlotGeometry GeometryOf(Ulmara::CSpineAnimation& animation, const Sp::Slot& slot)
{
  SSlotGeometry out;
  Vector2 size;
  Ulmara::RGBA colour;
  animation.GetSlotGeometry(slot, out.angle, out.position, out.scale, size, colour);
  return out;
}

L::CContainerObject* ContainerOf(const L::IObject* object)
{
  return object ? dynamic_cast<L::CContainerObject*>(object->GetParent()) : nullptr;
}

std::string NameOf(const L::IObject* object) { return object->GetName() ? object->GetName() : ""; }

} // namespace

void Wheel::UserObjDelegate::OnTick(L::CUserObject::STickParams* params)
{
  if (m_pDrawn && params)
    m_pDrawn->Tick(params->dt);
}

void Wheel::UserObjDelegate::Render()
{
  L::IObjectRenderer* renderer = m_pDrawn ? m_pDrawn->GetRenderer() : nullptr;
  if (!renderer)
    return;
  DrawScissored(clip, [&] { renderer->RenderObject(m_pDrawn, 0); });
}

// Lays the stored distance off from the slot along its up direction, corrected by the stored
// angle. With distance 10, stored angle 0 and an unturned slot, the text sits at (0, 10) from the
// slot; a quarter turn puts it at (-10, 0).
void Wheel::GemsTextUserObjDelegate::OnTick(L::CUserObject::STickParams*)
{
  auto* text = dynamic_cast<L::CTextObject*>(m_record.clone);
  Ulmara::CSpineAnimation* animation = AnimationOf(m_record.wheel);
  if (!text || !animation || !m_record.slot)
    return;
  const SSlotGeometry at = GeometryOf(*animation, *m_record.slot);
  const L::IObject* parent = text->GetParent();
  const Vector2 origin = parent ? parent->GetPosition() : Vector2{0.0f, 0.0f};
  const float turn = at.angle - m_record.angle;
  text->SetOffset({at.position.x - origin.x - m_record.distance * std::sin(turn),
                   at.position.y - origin.y + m_record.distance * std::cos(turn)});
  text->SetAngle(-at.angle);
  text->MarkDirty();
  // The font follows the slot's scale relative to the base: size 40 at base scale 0.5 becomes 80
  // at scale 1. A zero base scale cannot be divided by, so the size then stays as it was.
  if (m_record.baseSlotScale != 0.0f)
    text->m_pFontSize->SetValue(m_record.baseFontSize * at.scale.x / m_record.baseSlotScale);
  text->Update();
}

Wheel::CWheel(L::IObject* wheel, const std::array<L::IObject*, kIcons>& icons, L::IObject* gemsText,
              L::IObjectRenderer* textRenderer, Callback jump, const FadeAdder& addToFade)
  : m_pWheel(wheel), m_icons(icons), m_jump(std::move(jump))
{
  for (int kind : kFrameKinds)
    m_kindMap[kind] = IconOfKind(kind);
  Ulmara::CSpineAnimation* animation = Animation();
  if (animation) {
    const Ulmara::FunctionMember<CWheel, void, const LootBoxWheelSpineParams&> newLoot(this, &CWheel::OnNewLoot);
    animation->SetEventListener("new_loot", &newLoot, nullptr);
  }

  std::vector<Sp::Slot*> gemSlots;
  std::vector<std::string> gemTexts;
  for (int frame = 0; frame < kFrames; ++frame) {
    Sp::Slot* slot = animation ? animation->FindSlot(FrameSlotName(frame).c_str()) : nullptr;
    Sp::RegionAttachment* attachment = RegionOf(slot);
    if (!attachment || !attachment->OwnRegion()) {
      Platform::System::LogTagged("LootBox", "wheel frame %s has no region to show an icon",
                                  FrameSlotName(frame).c_str());
      continue;
    }
    m_frames[size_t(frame)].attachment = attachment;
    // The page keeps the address of this frame's texture record, so m_frames must stay in place
    // until the destructor has given the region back.
    attachment->OwnPage()->hostObject = &m_frames[size_t(frame)].texture;
    const int kind = kFrameKinds[size_t(frame)];
    const int icon = m_kindMap[kind];
    SetFrameIcon(frame, m_icons[size_t(icon)]);
    if (icon == IconGems) {
      gemSlots.push_back(slot);
      gemTexts.push_back(kind == 1 ? "300" : "1000");
    }
  }

  if (m_pWheel)
    AddUserObject(m_pWheel, 1, NameOf(m_pWheel) + ".UserObj", std::make_unique<UserObjDelegate>(m_pWheel));

  auto* text = dynamic_cast<L::CTextObject*>(gemsText);
  if (!text)
    return;
  text->SetVisible(false);
  Sp::Slot* first = animation ? animation->FindSlot(FrameSlotName(0).c_str()) : nullptr;
  if (!first)
    return;
  // The text's offset from the first frame's slot is measured once and reused for every gem frame.
  // With that slot at angle 0, an offset of (3, 4) gives distance 5 and angle acos(0.8), about
  // 0.64.
  const SSlotGeometry base = GeometryOf(*animation, *first);
  const float u = text->GetPosition().x - base.position.x;
  const float v = text->GetPosition().y - base.position.y;
  const float distance = std::sqrt(u * u + v * v);
  // A text on the slot itself has no direction from it: it keeps angle 0.
  const float angle =
      distance > 0.0f
          ? std::acos(std::clamp((-u * std::sin(base.angle) + v * std::cos(base.angle)) / distance, -1.0f, 1.0f))
          : 0.0f;
  for (size_t k = 0; k < gemSlots.size(); ++k) {
    auto record = std::make_unique<SGemsText>();
    record->slot = gemSlots[k];
    record->wheel = m_pWheel;
    record->text = gemTexts[k];
    record->distance = distance;
    record->angle = angle;
    record->baseFontSize = text->m_pFontSize->GetValue();
    record->baseSlotScale = base.scale.x;
    auto* clone = static_cast<L::CTextObject*>(text->Clone());
    clone->SetVisible(false);
    clone->SetName((NameOf(text) + ".Clone_" + std::to_string(k)).c_str());
    SetPlainText(clone, record->text.c_str());
    clone->SetGeometryCaching(false);
    clone->SetCachedGeometry(nullptr);
    clone->SetRenderer(textRenderer);
    record->clone = clone;
    if (L::CContainerObject* container = ContainerOf(text)) {
      // With the text at index 5, the clone goes to 6 and its user object to 7, right behind it.
      container->InsertChild(clone, container->IndexOfChild(text) + 1);
      addToFade(clone, "Intro", 0.0f);
      AddUserObject(text, 2, NameOf(text) + ".CloneUserObj_" + std::to_string(k),
                    std::make_unique<GemsTextUserObjDelegate>(*record));
    } else {
      // No container would own the clone, so it is deleted here; the null makes the destructor
      // skip this record.
      delete clone;
      record->clone = nullptr;
    }
    m_gemsTexts.push_back(std::move(record));
  }
}

Wheel::~CWheel()
{
  for (auto& record : m_gemsTexts)
    if (L::CContainerObject* container = ContainerOf(record->clone))
      container->RemoveChild(record->clone, true);
  for (L::CUserObject* object : m_userObjects) {
    // The delegates belong to m_delegates, so the object lets go of its own before it is removed.
    object->m_pDelegate = nullptr;
    if (L::CContainerObject* container = ContainerOf(object))
      container->RemoveChild(object, true);
  }
  // The skeleton goes on drawing: its frames get their atlas pictures back
  // before the copies and their texture records go.
  if (Ulmara::CSpineAnimation* animation = Animation()) {
    animation->ClearEventListeners();
    for (int frame = 0; frame < kFrames; ++frame)
      if (Sp::RegionAttachment* attachment = RegionOf(animation->FindSlot(FrameSlotName(frame).c_str()))) {
        attachment->ReturnRegion();
        attachment->Update();
      }
  }
}

Ulmara::CSpineAnimation* Wheel::Animation() const { return AnimationOf(m_pWheel); }

// Inserts a user object the given number of places behind another one. The object holds only a raw
// pointer, so m_delegates keeps the delegate alive. With no container the delegate is dropped and
// nothing is added.
void Wheel::AddUserObject(L::IObject* after, int position, const std::string& name,
                          std::unique_ptr<UserObjDelegate> delegate)
{
  L::CContainerObject* container = ContainerOf(after);
  if (!container)
    return;
  auto* object = new L::CUserObject(after->GetContext());
  object->SetName(name.c_str());
  object->m_pDelegate = delegate.get();
  container->InsertChild(object, container->IndexOfChild(after) + position);
  m_userObjects.push_back(object);
  m_delegates.push_back(std::move(delegate));
}

// The wheel object is hidden whatever is asked: it shows through its user object, and a visible
// wheel would also be drawn a second time, outside the clip.
void Wheel::SetVisible(bool visible)
{
  if (m_pWheel)
    m_pWheel->SetVisible(false);
  for (L::CUserObject* object : m_userObjects)
    object->SetVisible(visible);
}

// A null icon, or one that is not a sprite, still clears the texture record but leaves the frame's
// size and coordinates alone.
void Wheel::SetFrameIcon(int frame, L::IObject* icon)
{
  SFrame& record = m_frames[size_t(frame)];
  auto* sprite = dynamic_cast<L::CSpriteObject*>(icon);
  Sp::RegionAttachment* attachment = record.attachment;
  const L::SSpriteQuad* quad = sprite ? &sprite->GetQuad() : nullptr;
  const Zarn::VideoMemory::CTextureBase* texture = quad ? quad->texture : nullptr;
  record.texture.texture = const_cast<Zarn::VideoMemory::CTexture*>(
      dynamic_cast<const Zarn::VideoMemory::CTexture*>(texture));
  if (!attachment || !texture || texture->textureWidth <= 0 || texture->textureHeight <= 0)
    return;
  Sp::AtlasRegion* region = attachment->OwnRegion();
  const int w = texture->imageWidth, h = texture->imageHeight;
  // The image may fill only part of its texture, so coordinates are scaled to that part, and y is
  // flipped. A 100 wide image in a 128 wide texture gives rw 0.78125, so a quad x of 1 becomes
  // 0.78125; a quad y of 0 becomes 1.
  const float rw = float(w) / float(texture->textureWidth), rh = float(h) / float(texture->textureHeight);
  region->width = region->originalWidth = w;
  region->height = region->originalHeight = h;
  attachment->width = float(w);
  attachment->height = float(h);
  attachment->scaleX = attachment->scaleY = 0.5f;
  const Vector2* c = quad->uv;
  const float uvs[8] = {c[1].x * rw, 1.0f - c[3].y * rh, c[0].x * rw, 1.0f - c[2].y * rh,
                        c[3].x * rw, 1.0f - c[1].y * rh, c[2].x * rw, 1.0f - c[0].y * rh};
  std::copy(std::begin(uvs), std::end(uvs), attachment->uvs);
  attachment->UpdateOffsets();
}

void Wheel::UpdateClip(L::IObject* root)
{
  // Waits until both the clip frame and a root are there, then works the clip out once. After that
  // only RefreshClip touches it.
  if (m_bClipDone || !m_pClipFrame || !root)
    return;
  m_bClipDone = true;
  SScissorRect clip;
  clip.SetFromObject(*m_pClipFrame, root->GetScale(), root->GetOffset());
  for (auto& delegate : m_delegates)
    delegate->clip = clip;
}

void Wheel::RefreshClip()
{
  for (auto& delegate : m_delegates)
    delegate->clip.Refresh();
}

void Wheel::OnNewLoot(const LootBoxWheelSpineParams&)
{
  // Counts down and wraps: from 1 to 0, then from 0 back to kStartPosition. The jump runs after
  // the step, so it sees the new position.
  m_iPrizePosition = m_iPrizePosition <= 0 ? kStartPosition : m_iPrizePosition - 1;
  if (m_jump)
    m_jump();
}

void Wheel::Tick(float dt)
{
  // A hidden user object gets no tick, so after SetVisible(false) the wheel is no longer advanced
  // from here.
  for (L::CUserObject* object : m_userObjects)
    if (object->IsVisible())
      object->Tick(dt);
}

} // namespace Ovenfly
