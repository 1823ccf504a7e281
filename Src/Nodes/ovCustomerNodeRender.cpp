// The drawing of a customer: the character, and on standing nodes the order
// bubbles with their patience meters and dishes.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "Framework/Layout/ulObjectRenderer.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Game/ovCustomer.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovRequestBubble.h"
#include "Src/Nodes/ovCustomerNode.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

bool IsMeter(const L::IObject& object)
{
  const char* name = object.GetName();
  return name && std::strstr(name, "Fill");
}

// Every dish of the order served and closed: a guest still waiting for its
// cupcake has nothing left to show in its order bubble.
bool AllClosed(const std::vector<std::unique_ptr<SRequestVisual>>& entries)
{
  return !entries.empty() && std::all_of(entries.begin(), entries.end(), [](const auto& entry) {
    return entry->served && entry->timer <= 0.0f;
  });
}

} // namespace

bool PlaceBubbleSprite(const L::IObject& object, const Vector2& bubble, float ratio, float popScale,
                       L::SSpriteQuad& quad)
{
  const auto* sprite = dynamic_cast<const L::CSpriteObject*>(&object);
  if (!sprite || !sprite->GetQuad().texture)
    return false;
  quad = sprite->GetQuad();
  const Vector2 position = object.GetPosition();
  const Vector2 scale = object.GetScale();
  const Vector2 size = object.GetBaseSize();
  L::STransform2D at;
  at.x = bubble.x + position.x;
  at.y = bubble.y + position.y;
  if (IsMeter(object)) {
    // The bottom edge stays where it is; the top comes down as patience runs out.
    const float height = size.y * scale.y;
    const float left = 1.0f - ratio;
    at.scaleX = scale.x;
    at.scaleY = scale.y * left;
    at.y -= height * 0.5f * ratio;
  } else {
    at.scaleX = scale.x * popScale;
    at.scaleY = scale.y * popScale;
  }
  L::PlaceSpriteQuad(quad, at, size);
  return true;
}

void CCustomerNode::Render()
{
  if (m_bFree || !m_pType || !m_pState || m_pState->m_iState == NO_CUSTOMER ||
      m_pState->m_iState == GONE_COINS_WAITING)
    return;
  CCustomer* character = Character();
  L::IObject* spine = character ? character->m_pSpine : nullptr;
  if (spine && spine->GetRenderer())
    spine->GetRenderer()->RenderObject(spine, 0);
  if (m_iWalker || !m_bBubbleShown)
    return;
  if (!AllClosed(m_pState->m_requestVisuals))
    RenderBubble(m_pState->m_pDishBubble, m_pState->m_positions[1], m_fPatienceRatio, m_pState->m_colors[0],
                 m_pState->m_iState == BUBBLE_POPPING ? m_fBubblePopScale : 1.0f, m_pState->m_requestVisuals);
  if (HasSecondRequest() && IsSecondRequestActive() && character->m_bSecondRequestStarted)
    RenderBubble(m_pState->m_pCupcakeBubble, m_pState->m_positions[2], m_fSecondRatio, m_pState->m_colors[1],
                 m_pState->m_iStateWord == BUBBLE_POPPING ? m_fSecondPopScale : 1.0f, m_pState->m_specialVisuals);
}

void CCustomerNode::RenderBubble(const CRequestBubble* bubble, const Vector2& at, float ratio,
                                 const Ulmara::RGBA& meter, float popScale, const EntryList& entries)
{
  if (bubble)
    for (L::IObject* object : bubble->m_baseObjects) {
      L::SSpriteQuad quad;
      L::ShaderHelper* helper = object ? object->GetShaderHelper() : nullptr;
      if (helper && PlaceBubbleSprite(*object, at, ratio, popScale, quad))
        L::DrawSpriteQuad(quad, IsMeter(*object) ? meter : object->GetColor(), *helper);
    }
  for (const auto& entry : entries)
    RenderEntry(*entry, at);
}

namespace {

Vector2 EntryPosition(const SItemObject& record, const Vector2& bubble, float scale)
{
  const Vector2 anchor = record.origin;
  return {bubble.x + anchor.x + (record.drawnPosition.x - anchor.x) * scale,
          bubble.y + anchor.y + (record.drawnPosition.y - anchor.y) * scale};
}

} // namespace

bool PlaceEntrySprite(const SItemObject& record, const Vector2& bubble, float scale, L::SSpriteQuad& quad)
{
  const auto* sprite = dynamic_cast<const L::CSpriteObject*>(record.object);
  if (!sprite)
    return false;
  const Vector2 position = EntryPosition(record, bubble, scale);
  quad = sprite->GetQuad();
  L::STransform2D placed;
  placed.x = position.x;
  placed.y = position.y;
  // The record stands where the scenes above the sprite put it, so it takes
  // their scale and turn with it.
  const L::STransform2D& world = sprite->GetWorldTransform();
  placed.scaleX = world.scaleX * record.ownScale.x * scale;
  placed.scaleY = world.scaleY * record.ownScale.y * scale;
  placed.angle = world.angle + record.angle;
  L::PlaceSpriteQuad(quad, placed, sprite->GetBaseSize());
  return true;
}

bool PoseEntrySpine(const SItemObject& record, const Vector2& bubble, float scale)
{
  const auto* spine = dynamic_cast<const L::CSpineAnimObject*>(record.object);
  Ulmara::CSpineAnimation* animation = spine ? spine->GetAnimation() : nullptr;
  if (!animation || !animation->GetSkeleton())
    return false;
  // The object adds its own position, scaled, to the point it is given; the
  // picture lands where the record stands, as a sprite does, with the scale
  // of the scenes above it.
  const Vector2 position = EntryPosition(record, bubble, scale);
  const Vector2 own = spine->GetLocalPosition();
  const L::STransform2D& parent = spine->GetParentTransform();
  const Vector2 grown{scale * parent.scaleX, scale * parent.scaleY};
  spine->ApplyToAnimation(animation, {position.x - own.x * grown.x, position.y - own.y * grown.y}, grown, 0.0f);
  return true;
}

void CCustomerNode::RenderEntry(const SRequestVisual& entry, const Vector2& at)
{
  // Popping up, and closing again once served.
  const float grown = m_fOrderPopTime > 0.0f ? entry.timer / m_fOrderPopTime : 1.0f;
  const float scale = grown * grown * entry.scale;
  if (scale <= 0.0f)
    return;
  for (const auto& record : entry.records) {
    if (!record->visible || !record->object)
      continue;
    L::SSpriteQuad quad;
    if (PlaceEntrySprite(*record, at, scale, quad)) {
      L::ShaderHelper* helper = record->object->GetShaderHelper();
      if (helper && quad.texture)
        L::DrawSpriteQuad(quad, record->object->GetColor(), *helper);
    } else if (PoseEntrySpine(*record, at, scale)) {
      static_cast<L::CSpineAnimObject*>(record->object)->GetAnimation()->Render();
    }
  }
}

} // namespace Ovenfly
