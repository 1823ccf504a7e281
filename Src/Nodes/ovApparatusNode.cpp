/*
 * Runs an apparatus's item node: follows the pointer during a drag, flies the item home, tells the
 * owner how it ended and draws the item's objects. Update advances the item's animations, then
 * calls the handler picked by the node state kept in the item data. The handlers write
 * m_displacement, the offset from home, and the draw methods add it to the layout positions, so
 * the layout objects themselves need not move. FollowPointer has to run before AdvanceFlight,
 * since it sets the start point and duration of the flight.
 */
#include "Src/Nodes/ovApparatusNode.h"

#include <algorithm>
#include <cmath>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

float Length(const Vector2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

} // namespace

// A quarter of the item height, held between 0.065 and 0.09, plus a fixed 0.035, so the result
// stays within 0.1 to 0.125. A height of 0.3 gives 0.075 + 0.035 = 0.11.
float DragLift(float itemHeight) { return std::clamp(itemHeight * 0.25f, 0.065f, 0.09f) + 0.035f; }

float TouchLift(float itemHeight) { return g_bMousePointer ? 0.0f : DragLift(itemHeight); }

// Only an output of the dish kind counts; a node without an owner, item, output or game data is
// passed over silently. Either manager may be absent without stopping the report to the other.
void ReportDishMade(const CApparatusNode& node)
{
  CApparatus* owner = node.GetOwner();
  const CItemData* item = node.m_pItemData;
  COutputItem* output = item ? item->m_pOutputItem : nullptr;
  CGameData* game = owner ? owner->m_pcGameData : nullptr;
  if (!output || output->m_eOutput != COutputItem::OUTPUT_DISH || !game)
    return;
  if (IAchievementManager* achievements = game->GetAchievementsMan())
    achievements->OnMainDishMade();
  if (ITasksManager* tasks = game->GetTasksManager())
    tasks->OnDishMade(output->GetName(), output);
}

CApparatusNode::CApparatusNode(const char* name, CApparatus* owner, bool dragNode)
    : m_bDragNode(dragNode), m_bTakeable(dragNode), m_pOwner(owner), m_sName(name ? name : "")
{
  m_pHighlightShader = FindResource("LightenShader");
}

// Leaves the displacement, the flight duration and the item's node state alone; a caller ending a
// drag or flight has to clear those itself, as OnRemoved does.
void CApparatusNode::Reset()
{
  m_fBurnedTime = m_fWorkTimer = m_fIdleTimer = m_fFlightTimer = 0.0f;
  m_bEnabled = true;
  m_bActive = false;
  m_bTakeable = m_bDragNode;
}

// Midpoint of corners 0 and 2, which must therefore be diagonal opposites. The quad does not
// include m_displacement, so this does not follow a carried item.
Vector2 CApparatusNode::GetCenter() const
{
  return {(m_hitQuad[0].x + m_hitQuad[2].x) * 0.5f, (m_hitQuad[0].y + m_hitQuad[2].y) * 0.5f};
}

bool CApparatusNode::HitTest(const Vector2& point) const
{
  return IsPointInQuad(point, m_hitQuad);
}

void CApparatusNode::SetSelectionZone(const L::IObject* object) { GetSelectionQuad(*object, m_hitQuad); }

void CApparatusNode::Update(const Vector2& pointer, float dt)
{
  if (!m_bActive || !m_bShown || !m_pItemData)
    return;
  // Animations advance before the handler because the handler may deactivate the node or stop its
  // effects in this same call.
  m_pItemData->UpdateSpineObjects(dt);
  m_pItemData->UpdateEffects(dt);
  m_pItemData->UpdateObjectDelays(dt);
  RunStateHandler(pointer, dt);
}

void CApparatusNode::RunStateHandler(const Vector2& pointer, float dt)
{
  using Handler = void (CApparatusNode::*)(const Vector2&, float);
  // Indexed by the node state, so the order here must match the enum's values; a state outside the
  // table runs nothing.
  static constexpr Handler kHandlers[kItemNodeStateCount] = {
      &CApparatusNode::OnIdle,      &CApparatusNode::OnPlaced, &CApparatusNode::OnWorking, &CApparatusNode::OnDragged,
      &CApparatusNode::OnReturning, &CApparatusNode::OnUsed,   &CApparatusNode::OnRemoved,
  };
  const int state = m_pItemData->m_eNodeState;
  if (state >= 0 && state < kItemNodeStateCount)
    (this->*kHandlers[state])(pointer, dt);
}

void CApparatusNode::FollowPointer(const Vector2& pointer)
{
  m_current = {pointer.x + m_grabOffset.x, pointer.y + m_grabOffset.y};
  m_displacement = {m_current.x - m_home.x, m_current.y - m_home.y};
  // Duration grows with distance, which keeps the return speed constant: 0.5 away at a speed of 2
  // takes 0.25.
  m_fFlightDuration = Length(m_displacement) / m_fMoveSpeed;
}

bool CApparatusNode::AdvanceFlight(float dt)
{
  m_fFlightTimer += dt;
  // A release at home has nothing to fly: it lands at once rather than
  // dividing by a zero duration.
  if (m_fFlightTimer > m_fFlightDuration || m_fFlightDuration <= 0.0f)
    return true;
  // Here t lies between 0 and 1, and the offset shrinks linearly from the release point. With
  // home.x 0.2, current.x 0.6 and t 0.25 it is -0.4 * 0.25 + 0.6 - 0.2 = 0.3.
  const float t = m_fFlightTimer / m_fFlightDuration;
  m_displacement = {(m_home.x - m_current.x) * t + m_current.x - m_home.x,
                    (m_home.y - m_current.y) * t + m_current.y - m_home.y};
  return false;
}

void CApparatusNode::SendItemReturned()
{
  // The item's own output names the event first, then the owner's last output, and "NoOutput"
  // stands in when neither exists.
  const char* output = "NoOutput";
  if (m_pItemData && m_pItemData->m_pOutputItem)
    output = m_pItemData->m_pOutputItem->GetName();
  else if (m_pOwner->m_pcLastOutput)
    output = m_pOwner->m_pcLastOutput->GetName();
  // The argument lives on the stack, so a listener must not keep its pointer once SendEvent
  // returns.
  CApparatusArg arg(m_pOwner->GetName(), output, m_iPlace);
  m_pOwner->SendEvent(int(EUserEventType::ItemReturned), &arg);
}

void CApparatusNode::OnDragged(const Vector2& pointer, float /*dt*/) { FollowPointer(pointer); }

void CApparatusNode::OnReturning(const Vector2& /*pointer*/, float dt)
{
  if (!AdvanceFlight(dt))
    return;
  // The node is put back to idle, with its offset and timer cleared, before the owner is called,
  // so code reached from there sees a finished flight.
  m_bActive = false;
  m_pItemData->m_eNodeState = ITEM_NODE_IDLE;
  m_current = m_displacement = {0.0f, 0.0f};
  m_fFlightTimer = 0.0f;
  m_pOwner->OnItemArrived(m_iPlace);
  SendItemReturned();
  m_pOwner->PlaySound(APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS, true);
}

void CApparatusNode::OnRemoved(const Vector2& /*pointer*/, float /*dt*/)
{
  m_bActive = false;
  if (m_pItemData->m_pSecondVisual)
    m_pItemData->m_pSecondVisual->SetVisible(false);
  m_pItemData->m_eNodeState = ITEM_NODE_IDLE;
  m_current = m_displacement = {0.0f, 0.0f};
  m_fFlightTimer = 0.0f;
  Reset();
  // Called after the reset, so whatever the owner sets on this node in response is not overwritten
  // by it.
  m_pOwner->OnItemUsed(m_iPlace);
  m_pItemData->StopEffects();
}

void CApparatusNode::ClearObjectMarks()
{
  // Hidden objects keep their placed mark. The item data must be set, as it is not checked here.
  for (SItemObject* record : m_pItemData->m_objects)
    if (record->visible)
      record->placed = false;
}

L::CSpriteObject* CApparatusNode::PlaceSprite(const SItemObject& record, L::SSpriteQuad& quad) const
{
  auto* sprite = dynamic_cast<L::CSpriteObject*>(record.object);
  if (!sprite || !sprite->GetQuad().texture)
    return nullptr;
  // Works on a copy, so the offset and draw scale never reach the sprite's own quad. On a null
  // return the caller's quad is untouched and must not be drawn.
  quad = sprite->GetQuad();
  L::STransform2D world = sprite->GetWorldTransform();
  world.x += m_displacement.x;
  world.y += m_displacement.y;
  const Vector2 size = sprite->GetBaseSize();
  L::PlaceSpriteQuad(quad, world, {size.x * m_fDrawScale, size.y * m_fDrawScale});
  return sprite;
}

void CApparatusNode::DrawSprite(const SItemObject& record) const
{
  L::SSpriteQuad quad;
  L::CSpriteObject* sprite = PlaceSprite(record, quad);
  if (L::ShaderHelper* helper = sprite ? sprite->GetShaderHelper() : nullptr)
    L::DrawSpriteQuad(quad, sprite->GetWorldTransform().color, *helper);
}

void CApparatusNode::DrawEffect(const SItemObject& record) const
{
  const CItemData& item = *m_pItemData;
  auto* effect = dynamic_cast<L::CEffectObject*>(record.object);
  if (!effect)
    return;
  // An object drawn by its place uses its own emitter, with no fallback to the item's list;
  // otherwise the first list entry for that object supplies it.
  const bool own = m_bDrawsSubstituteEmitters && IsDrawnByPlace(record.object);
  Ulmara::MagicParticles::CEmitter* emitter = own ? effect->GetEmitter() : nullptr;
  for (auto entry = item.m_effects.begin(); !own && !emitter && entry != item.m_effects.end(); ++entry)
    if (entry->object == record.object)
      emitter = entry->emitter;
  if (!emitter)
    return;
  // Where the layouts above it put the object, as its sprites stand; the
  // object's own emitter stays there while the item is carried.
  const L::STransform2D& parent = effect->GetParentTransform();
  const Vector2 moved = own ? Vector2{0.0f, 0.0f} : m_displacement;
  effect->ApplyToEmitter(emitter, {parent.x + moved.x, parent.y + moved.y}, {parent.scaleX, parent.scaleY},
                         parent.angle);
  // Applied after ApplyToEmitter, so an item alpha of 0.5 halves the opacity the emitter holds at
  // that point.
  emitter->m_fColor[3] *= item.m_fAlpha;
  emitter->Render();
}

void CApparatusNode::DrawSpine(const SItemObject& record) const
{
  const CItemData& item = *m_pItemData;
  auto* spine = dynamic_cast<L::CSpineAnimObject*>(record.object);
  // The animation comes from the item, looked up by object; without one nothing is drawn.
  Ulmara::CSpineAnimation* animation = spine ? item.SpineInstance(record.object) : nullptr;
  if (!animation)
    return;
  // Where the layouts above it put the object, as its sprites stand: a
  // nested layout's offset, scale and turn included.
  const L::STransform2D& parent = spine->GetParentTransform();
  spine->ApplyToAnimation(animation, {parent.x + m_displacement.x, parent.y + m_displacement.y},
                          {parent.scaleX, parent.scaleY}, parent.angle);
  animation->Render();
}

void CApparatusNode::Render()
{
  DrawShownObjects(true, [this](const SItemObject& record) { DrawSprite(record); });
}

// Objects are drawn in list order, so later ones land on top. The callback lets a caller replace
// the sprite drawing, and withSpine false leaves spines out, while effects are drawn either way.
void CApparatusNode::DrawShownObjects(bool withSpine, const std::function<void(const SItemObject&)>& drawSprite)
{
  if (!m_bShown || !m_bActive || !m_pItemData)
    return;
  for (const SItemObject* record : m_pItemData->m_objects) {
    if (!record->visible || !record->object)
      continue;
    switch (record->object->GetTypeID()) {
    case L::OBJECT_SPRITE2D:
      drawSprite(*record);
      break;
    case L::OBJECT_EFFECT:
      DrawEffect(*record);
      break;
    case L::OBJECT_SPINEANIM:
      if (withSpine)
        DrawSpine(*record);
      break;
    default:
      break;
    }
  }
}

} // namespace Ovenfly
