/*
 * Grills combined stacks on numbered places and hands them on to the drag node. OnPointerUp copies
 * a carried stack onto a free place and starts it, UpdatePlace picks sounds, emitters and pictures
 * for a stage, and StartDragItem empties a place through TakeItem. Places and drag node each have
 * their own nested layout, so taking a dish means turning on the same pictures on the other side.
 * Idle flames are not passed to the base class: this class restarts, updates, requests and
 * releases them itself.
 */
#include "Src/Apparatus/Location30/ovLoc30Grill.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/Location30/ovLoc30FoodWarmer.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovUserEvents.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
using Ulmara::MagicParticles::CEmitter;
namespace L = Ulmara::Layout;

namespace {

// The condition texts of the cook stages, in stage order.
constexpr const char* kStageNames[] = {"Raw", "Combined", "Cooked", "Burned"};

} // namespace

CLoc30Grill::~CLoc30Grill() { m_IdleEffects.clear(); }

bool CLoc30Grill::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  const char* part = GetPropertyApparatusPart(object);
  const int type = object->GetTypeID();
  const int place = GetPropertyPlaceNR(object);
  if (type == L::OBJECT_LAYOUT2D && Is(part, "Output") && place != -1) {
    if (CItemNode* node = FindPlaceNode(place)) {
      m_vecDishObjects.insert(m_vecDishObjects.begin(), {place, object});
      CLoc30FoodWarmer::ShowLayoutObjects(node, object, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, -1);
    }
    return false;
  }
  if (type == L::OBJECT_LAYOUT2D && Is(part, "DragableItem")) {
    m_vecDishObjects.insert(m_vecDishObjects.begin(), {0, object});
    CLoc30FoodWarmer::ShowLayoutObjects(m_pDragNode, object, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, -1);
    return false;
  }
  if (type == L::OBJECT_EFFECT && Is(GetPropertyApparatusState(object), "Idle")) {
    m_IdleEffects.push_back(object);
    return false;
  }
  return CCooker::BindLayoutObject(object, kitchen);
}

void CLoc30Grill::UnbindLayout()
{
  m_IdleEffects.clear();
  m_vecDishObjects.clear();
  CCooker::UnbindLayout();
}

void CLoc30Grill::RefreshBreakdownEligibility()
{
  CCooker::RefreshBreakdownEligibility();
  const int steps = std::max(m_iEffectWarmupSteps, 1);
  float phase = 0.0f;
  for (IObject* effect : m_IdleEffects) {
    effect->SetVisible(false);
    // Places count from 1 up to the upgrade's place count. A flame numbered beyond that stays
    // hidden, and without an upgrade the count is 0 and all flames stay off.
    for (int place = 1; place <= CurrentPlaceCount(); ++place) {
      if (GetPropertyPlaceNR(effect) != place)
        continue;
      CEmitter* emitter = EmitterOf(effect);
      if (emitter)
        emitter->Restart();
      effect->SetVisible(true);
      // Later flames start further into their cycle, so they never flicker
      // in step.
      for (int step = 0; emitter && step < steps; ++step)
        emitter->Update(phase / float(steps));
      // The phase grows with each flame shown. With 20 steps and a phase step of 1.0 the first
      // flame gets 20 updates of 0, the second 20 of 0.05, which is 1.0 in total, and the third 20
      // of 0.1.
      phase += m_fEffectPhaseStep;
    }
  }
}

void CLoc30Grill::OnItemArrived(int place)
{
  CCooker::OnItemArrived(place);
  if (CItemNode* node = FindPlaceNode(place))
    if (IObject* root = node->GetItemData().m_pMainVisual)
      root->SetVisible(true);
}

void CLoc30Grill::AcquireResources()
{
  const bool loaded = m_pcLocationData && m_pcLocationData->IsLoaded();
  CCooker::AcquireResources();
  if (loaded)
    for (const IObject* effect : m_IdleEffects)
      RequestLayoutPart(effect);
}

void CLoc30Grill::ReleaseResources()
{
  // Read before the base call, which may change the held flag, so that the flames are released
  // only if they were held on entry.
  const bool held = m_pcLocationData && m_pcLocationData->IsLoaded() && m_bResourcesHeld;
  CCooker::ReleaseResources();
  if (held)
    for (const IObject* effect : m_IdleEffects)
      ReleaseLayoutPart(effect);
}

void CLoc30Grill::Update(const Vector2& pointer, float dt)
{
  CCooker::Update(pointer, dt);
  // Adds open places times elapsed time, whether or not anything is grilling: three places at a dt
  // of 0.02 add 0.06. A grill used in another restaurant leaves the counter alone.
  if (GetLocationNr() == kCountedLocation)
    AddKitchenCounter(kGrillTimeWord, float(CurrentPlaceCount()) * dt);
  for (IObject* effect : m_IdleEffects)
    if (CEmitter* emitter = effect->IsVisible() ? EmitterOf(effect) : nullptr)
      emitter->Update(dt);
  KeepDragRootOverItsPlace();
}

void CLoc30Grill::KeepDragRootOverItsPlace()
{
  // The drag node knows its place number from TakeItem, and that place's root gives the point to
  // stay at. Without a drag node, place or root nothing moves.
  CItemNode* place = m_pDragNode ? FindPlaceNode(m_pDragNode->GetPlaceNumber()) : nullptr;
  if (const IObject* root = place ? place->GetItemData().m_pMainVisual : nullptr)
    CLoc30FoodWarmer::FollowDragRoot(m_pDragNode, root->GetOffset());
}

int CLoc30Grill::OnTap(const Vector2& point, IItemNode** dragSlot) { return TapByPictures(point, dragSlot); }

void CLoc30Grill::StartDragItem(IItemNode* base, const Vector2& /*point*/, IItemNode** dragSlot)
{
  auto* place = static_cast<CItemNode*>(base);
  if (!m_pDragNode)
    return;
  PrepareHandOut(place, dragSlot);
  TakeItem(place);
  // Needs the place number that TakeItem has just stored; the loop below likewise needs the
  // pictures it turned on.
  KeepDragRootOverItsPlace();
  // The first shown picture without an "IngredientPosition" property gives the home. If there is
  // none, the earlier home stays.
  for (const SItemObject* record : m_pDragNode->GetItemData().m_objects)
    if (record->visible && !record->object->HasProperty("IngredientPosition")) {
      m_pDragNode->m_home = record->object->GetPosition();
      break;
    }
  m_pDragNode->m_grabOffset = {0.0f, 0.0f};
  SendApparatusEvent(EUserEventType::DragStarted, m_pDragNode->GetItemData().m_pOutputItem, place->GetPlaceNumber());
  ResetTakeMoneyOrder();
}

void CLoc30Grill::ResomeCooker(int place)
{
  // A returned value means that the place's timed parts could not be resumed at that time, which
  // is reported as fatal.
  if (const std::optional<float> unfit = ResumeStateParts(place, true))
    ZARN_FATAL("ResomeCooker failed fActivateTimeElap: %f", double(*unfit));
  CItemNode* node = FindPlaceNode(place);
  const int stage = node ? node->GetItemData().m_iCookStage : 0;
  if (stage == 0)
    StartActiveEmitters(place, false);
  else if (stage == 3)
    StartPlaceEmitters(place);
}

void CLoc30Grill::ShowPlaceIndicator(int place)
{
  CCooker::ShowPlaceIndicator(place);
  StartActiveEmitters(place, false);
}

bool CLoc30Grill::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  auto* source = dynamic_cast<CItemNode*>(dragged);
  if (!source)
    return false;
  CItemData& item = source->GetItemData();
  // Only a combined stack (stage 1) whose dish is among this grill's outputs may land; otherwise
  // the method returns false with nothing changed.
  if (item.m_eNodeState != ITEM_NODE_DRAGGED || item.m_iCookStage != 1 ||
      std::find(m_lOutputs.begin(), m_lOutputs.end(), item.m_pOutputItem) == m_lOutputs.end())
    return false;
  const Vector2 at{point.x + source->m_grabOffset.x, point.y + source->m_grabOffset.y};
  for (CItemNode* place : m_lPlaceNodes) {
    if (!place->HitTest(at) || !place->m_bShown || place->m_bActive || !place->m_bEnabled)
      continue;
    CItemData& onPlace = place->GetItemData();
    item.CopyTo(onPlace);
    // Comes after CopyTo because it reads the held items just copied. Stage 0 selects the "Raw"
    // pictures although the stack arrives at stage 1.
    UpdatePlace(place, 0);
    SendApparatusEvent(EUserEventType::Placed, onPlace.m_pOutputItem, place->GetPlaceNumber());
    SendApparatusEvent(EUserEventType::ApparatusTurnedOn, onPlace.m_pOutputItem, place->GetPlaceNumber());
    place->m_bTakeable = false;
    place->m_bActive = true;
    if (onPlace.m_pMainVisual)
      onPlace.m_pMainVisual->SetVisible(true);
    onPlace.m_eNodeState = ITEM_NODE_PLACED;
    place->m_fWorkTimer = 0.0f;
    place->m_fBurnedTime = 0.0f;
    item.m_eNodeState = ITEM_NODE_USED;
    source->m_bTakeable = true;
    ResetTakeMoneyOrder();
    PlaySound(APPARATUS_SOUND_STARTED, true);
    PlaySound(APPARATUS_SOUND_WORKING, false);
    return true;
  }
  return false;
}

void CLoc30Grill::UpdatePlace(CItemNode* node, int stage)
{
  const int place = node->GetPlaceNumber();
  // The sounds hand over from stage to stage: the working sound ends at 2 and gives way to the
  // finished-idle one, which ends at 3. Active emitters stop when the dish is cooked, and the
  // place's emitters start when it burns. Stages 0 and 1 change pictures only.
  if (stage == 2) {
    PlaySound(APPARATUS_SOUND_FINISHED, true);
    StopSound(APPARATUS_SOUND_WORKING, false);
    PlaySound(APPARATUS_SOUND_FINISHED_IDLE, false);
    StopActiveEmitters(place);
  } else if (stage == 3) {
    PlaySound(APPARATUS_SOUND_BURNED, true);
    StopSound(APPARATUS_SOUND_FINISHED_IDLE, false);
    StartPlaceEmitters(place);
  }
  CItemData& item = node->GetItemData();
  for (SItemObject* record : item.m_objects)
    record->visible = false;
  // A stage outside 0 to 3 yields an empty name, which leaves only pictures without a condition.
  const char* stageName = stage >= 0 && stage < 4 ? kStageNames[stage] : "";
  const int restaurant = GetLocationNr();
  // The index, counted from 0, has to equal the picture's type id, so that a repeated ingredient
  // gets its own pictures: with bun, meat, bun the last bun shows only pictures of type 2.
  for (size_t type = 0; type < item.m_held.size(); ++type) {
    const COutputItem* held = item.m_held[type].item;
    if (!held)
      continue;
    for (SItemObject* record : item.m_objects) {
      const char* condition = GetPropertyIngredientCondition(record->object);
      if (*condition && std::strcmp(condition, stageName) != 0)
        continue;
      const int upgrade = GetPropertyIngredientUpgrade(record->object);
      if (Is(GetPropertyIngredientLoc(record->object, restaurant), held->GetName()) &&
          (upgrade == -1 || upgrade == held->GetUpgradeLevel()) &&
          GetPropertyIngredientTypeID(record->object) == int(type))
        record->visible = true;
    }
  }
}

// Only turns pictures on, so the caller has to hide the drag node's pictures beforehand, as
// TakeItem does. Positions are copied too, so that each picture starts from where it lay on the
// place.
void CLoc30Grill::MatchDragObjects(const CItemData& place, CItemData& drag) const
{
  const int restaurant = GetLocationNr();
  for (const SItemObject* shown : place.m_objects) {
    if (!shown->visible)
      continue;
    for (SItemObject* record : drag.m_objects) {
      if (!CLoc30FoodWarmer::IsSamePicture(shown->object, record->object, restaurant) ||
          Is(GetPropertyIngredientPart(record->object), m_szBottomPart.c_str()))
        continue;
      record->visible = true;
      record->drawnPosition = shown->drawnPosition;
      record->basePosition = shown->basePosition;
    }
  }
}

// Moves flags and pictures but copies no item data; StartDragItem calls PrepareHandOut before it.
// A drag node is required, which StartDragItem checks.
void CLoc30Grill::TakeItem(CItemNode* place)
{
  CItemData& from = place->GetItemData();
  CItemData& to = m_pDragNode->GetItemData();
  // This hides the scene only. The records keep their visible flags, which MatchDragObjects still
  // reads below.
  if (from.m_pMainVisual)
    from.m_pMainVisual->SetVisible(false);
  m_pDragNode->m_bActive = true;
  m_pDragNode->m_iPlace = place->GetPlaceNumber();
  to.m_eNodeState = ITEM_NODE_DRAGGED;
  place->m_bActive = false;
  place->m_bTakeable = true;
  m_pDragNode->m_bTakeable = false;
  if (to.m_pMainVisual)
    to.m_pMainVisual->SetVisible(true);
  for (SItemObject* record : to.m_objects)
    record->visible = false;
  MatchDragObjects(from, to);
  // The dish record is shared, so every later serving of it counts as
  // grilled too.
  if (to.m_pOutputItem && to.m_pOutputItem->m_eOutput == COutputItem::OUTPUT_DISH)
    to.m_pOutputItem->m_ePreparation = ITEM_CONDITION_GRILLED;
}

} // namespace Ovenfly
