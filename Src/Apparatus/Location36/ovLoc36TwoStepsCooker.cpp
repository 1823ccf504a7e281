/*
 * Cooks one batch for all free places on a single timer. Tapped ingredients gather in
 * m_lPendingItems in their fixed order; a tap on the zone of the dish that fits them moves them to
 * m_lCookingItems and starts the timer. Update ends the batch when the time is over, and
 * UpdatePlace at stage 2 adds the cooked ingredients to each filled place. Finished portions are
 * then picked up through one common zone. The places must not cook by themselves, so the freeze is
 * renewed after base calls.
 */
#include "Src/Apparatus/Location36/ovLoc36TwoStepsCooker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location35/ovLoc35Zones.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovApparatusSounds.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovOutputItem.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

} // namespace

CLoc36TwoStepsCooker::CLoc36TwoStepsCooker(const char* name, const char* nameId, int kind, CGameData* gameData,
                                           Ulmara::CEventDispatcher* dispatcher)
    : CLoc32TwoStepsCooker(name, nameId, kind, gameData, dispatcher)
{
  // The machine's one timer cooks every place; the places keep none.
  SetCookingFrozen(true);
}

void CLoc36TwoStepsCooker::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CLoc32TwoStepsCooker::ParseEquipmentXML(element);
  // Cookers leave their dishes' producer unset; this one makes them.
  for (COutputItem* output : m_lOutputs)
    if (IsDish(output))
      static_cast<CDish*>(output)->m_pProducer = this;
}

bool CLoc36TwoStepsCooker::BindLayoutObject(L::IObject* object, L::CLayout2D* kitchen)
{
  // The order matters: the general appliance binding has first claim, then the machine's own
  // parts. Only what neither takes, and what is not a part with a place, reaches the cooker's
  // binding.
  if (CApparatus::BindLayoutObject(object, kitchen))
    return true;
  if (BindOwnPart(object))
    return false;
  // Output parts with a place are the machine's pictures, never the places'.
  if (object->HasProperty("ApparatusPart") && object->HasProperty("PlaceNR"))
    return false;
  // The cooker's binding asks the appliance model again, which passes over
  // what it passed over once.
  return CCooker::BindLayoutObject(object, kitchen);
}

// Sorts an object by the first test it passes; true means that no later binding step should see
// it, even if nothing was stored. A Spine object with a level is therefore taken as a level
// animation before its part or state is looked at.
bool CLoc36TwoStepsCooker::BindOwnPart(L::IObject* object)
{
  const int type = object->GetTypeID();
  const char* part = GetPropertyApparatusPart(object);
  const bool hasPart = object->HasProperty("ApparatusPart");
  const int place = GetPropertyPlaceNR(object);
  const bool hasPlace = object->HasProperty("PlaceNR");
  if (type == L::OBJECT_DUMMY && Is(GetPropertyObjectDepiction(object), "IngredientSelection")) {
    m_pIngredientSelection = object;
    return true;
  }
  if (type == L::OBJECT_SPINEANIM && GetPropertyApparatusUpgrade(object) != -1) {
    const int level = GetPropertyApparatusUpgrade(object);
    // Only 0 to kLevelCount - 1 are valid indexes into the array. Any other level is logged and
    // dropped, yet still counts as handled.
    if (level < 0 || level >= kLevelCount)
      Platform::System::LogTagged("Apparatus", "%s: Spine object of level %d ignored", GetName(), level);
    else
      m_apLevelAnimations[size_t(level)] = object;
    return true;
  }
  if (type == L::OBJECT_EFFECT && Is(GetPropertyApparatusState(object), "Idle")) {
    m_lIdleEffects.push_back(object);
    return true;
  }
  // A placed part other than "Output" ends here even if its place is unknown or it is no selection
  // zone.
  if (hasPart && hasPlace && !Is(part, "Output")) {
    CItemNode* node = FindPlaceNode(place);
    if (node && Is(part, "SelectionZone")) {
      node->GetItemData().m_pSelectionObject = object;
      node->SetSelectionZone(object);
    }
    return true;
  }
  if (hasPart && Is(GetPropertyApparatusState(object), "Finished")) {
    if (CItemNode* node = FindPlaceNode(place))
      node->GetItemData().ShowObject(object);
    return true;
  }
  const char* ingredient = GetPropertyIngredientLoc(object, GetLocationNr());
  if (type == L::OBJECT_DUMMY && Is(part, "SelectionZone")) {
    // A zone that names a dish starts the cooking; any other is matched to the steps by ingredient
    // name. An ingredient used in two steps gives both the same zone.
    if (!Is(GetPropertyDish(object), "")) {
      m_lDishZones.push_back(object);
      return true;
    }
    for (SInput& step : m_lInputs)
      if (step.ingredient && Is(step.ingredient->GetName(), ingredient))
        step.zone = object;
    return true;
  }
  // Both the ingredient and its level are required because SetIngredientVisible selects pictures
  // by them.
  if (Is(part, "Output") && GetPropertyIngredientUpgrade(object) != -1 && !Is(ingredient, "")) {
    m_lIngredientPictures.push_back(object);
    return true;
  }
  return false;
}

void CLoc36TwoStepsCooker::UnbindLayout()
{
  m_lDishZones.clear();
  // The slots are emptied, not removed, so CurrentLevelAnimation gives null until a layout is
  // bound again.
  m_apLevelAnimations.fill(nullptr);
  m_pIngredientSelection = nullptr;
  CLoc32TwoStepsCooker::UnbindLayout();
}

void CLoc36TwoStepsCooker::SetEnabled(bool enabled, int place)
{
  CLoc32TwoStepsCooker::SetEnabled(enabled, place);
  // The base call may thaw the cooking; without this the places would cook alongside the machine's
  // timer.
  SetCookingFrozen(true);
}

L::IObject* CLoc36TwoStepsCooker::CurrentLevelAnimation() const
{
  const int level = GetUpgradeLevel();
  return level >= 0 && level < kLevelCount ? m_apLevelAnimations[size_t(level)] : nullptr;
}

void CLoc36TwoStepsCooker::PlayLevelAnimation(const char* name)
{
  if (Ulmara::CSpineAnimation* animation = AnimationOf(CurrentLevelAnimation()))
    animation->SetAnimation(name, true, 0);
}

// After the base's refresh the timer is at zero, the places are inactive with their pictures
// hidden, and of the level animations only the current one is visible. Collected and cooking
// ingredients are dropped as well.
void CLoc36TwoStepsCooker::RefreshPresentation()
{
  CLoc32TwoStepsCooker::RefreshPresentation();
  m_fCookingTimer = 0.0f;
  SetCookingFrozen(true);
  for (CItemNode* node : m_lPlaceNodes) {
    node->m_bActive = false;
    for (SItemObject* record : node->GetItemData().m_objects) {
      record->visible = false;
      record->object->SetVisible(false);
    }
  }
  for (L::IObject* spine : m_apLevelAnimations)
    if (spine)
      spine->SetVisible(false);
  if (L::IObject* spine = CurrentLevelAnimation()) {
    if (Ulmara::CSpineAnimation* animation = AnimationOf(spine)) {
      animation->SetAnimation("Idle", true, 0);
      if (m_pcBaseIngredient) {
        // The skin is named after the base ingredient and its level: an ingredient "Dough" at
        // level 2 asks for "Dough_2lvl". If the animation has no such skin, the current one stays.
        // The buffer holds 95 characters and the end mark; longer names are cut.
        char skin[96];
        std::snprintf(skin, sizeof skin, "%s_%dlvl", m_pcBaseIngredient->GetName(),
                      m_pcBaseIngredient->GetUpgradeLevel());
        if (animation->FindSkin(skin))
          animation->SetSkin(skin);
      }
      // The setup pose brings in the new skin's attachments, and the update by 0 applies "Idle" at
      // once instead of on the next frame.
      animation->SetToSetupPose();
      animation->Update(0.0f);
    }
    spine->SetVisible(true);
  }
  m_lPendingItems.clear();
  m_lCookingItems.clear();
  if (m_pDragNode)
    if (L::IObject* picture = m_pDragNode->GetItemData().m_pOutputObject)
      picture->SetVisible(false);
}

void CLoc36TwoStepsCooker::OnItemUsed(int place)
{
  CLoc32TwoStepsCooker::OnItemUsed(place);
  // IsFreePlace wants an inactive place, so this lets the used one join a batch again.
  if (CItemNode* node = FindPlaceNode(place))
    node->m_bActive = false;
}

void CLoc36TwoStepsCooker::OnItemArrived(int place)
{
  CLoc32TwoStepsCooker::OnItemArrived(place);
  // Taking the portion hid the well's picture; a portion back on its well
  // shows it again.
  CItemNode* node = FindPlaceNode(place);
  if (!node)
    return;
  // Hidden first because ShowLevelPictures may make another object the output picture, which would
  // leave this one on screen.
  if (L::IObject* picture = node->GetItemData().m_pOutputObject)
    picture->SetVisible(false);
  ShowLevelPictures(node);
}

void CLoc36TwoStepsCooker::TakeItem(CItemNode* place)
{
  CLoc32TwoStepsCooker::TakeItem(place);
  // A portion is carried as its base ingredient's level draws it; the
  // cooked parts of the other levels stay out of the hand.
  const int level = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  // Without a base ingredient the level is -1, and only records of ingredient level -1 stay
  // visible.
  for (SItemObject* record : m_pDragNode->GetItemData().m_objects)
    record->visible = record->ingredientUpgrade == level;
}

void CLoc36TwoStepsCooker::TakeAndAnchor(CItemNode* place, const Vector2& point)
{
  // The portion leaves from the picture the well shows: the hand carries
  // every machine level's pictures, whose first may lie elsewhere.
  AnchorDrag(place->GetItemData(), point, true);
  // Taking the portion hides the well's picture, so the anchor has to be set before it.
  TakeItem(place);
}

void CLoc36TwoStepsCooker::MoveItemVisual(CItemNode* source, CItemNode* target, bool /*reposition*/)
{
  CItemData& from = source->GetItemData();
  CItemData& to = target->GetItemData();
  const int level = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  // Both levels must match: at machine level 2 and ingredient level 1, a 2/1 record is hidden and
  // a 2/0 record is left as it is.
  for (SItemObject* record : from.m_objects)
    if (record->apparatusUpgrade == GetUpgradeLevel() && record->ingredientUpgrade == level)
      record->visible = false;
  SendApparatusEvent(EUserEventType::Placed, to.m_pOutputItem, target->GetPlaceNumber());
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, to.m_pOutputItem, target->GetPlaceNumber());
  if (from.m_pOutputObject)
    from.m_pOutputObject->SetVisible(false);
  target->m_bTakeable = false;
  to.m_iCurrentIngredientIndex = from.m_iCurrentIngredientIndex;
  if (!IsDish(from.m_pOutputItem)) {
    // A plain portion is whatever its base ingredient's level draws.
    for (SItemObject* record : to.m_objects)
      record->visible = record->ingredientUpgrade == level;
    return;
  }
  // A dish shows its components' carried look of its condition.
  ShowConditionObjects(target, from.m_iCookStage, from.m_pOutputItem, false);
  // ShowConditionObjects picks the looks that fit the condition, and this keeps only those meant
  // for dragging.
  for (SItemObject* record : to.m_objects) {
    record->visible = record->visible && record->draggableItem;
    record->object->SetVisible(record->visible);
  }
}

// The touch only has to lie in the common zone and does not choose the place: with portions on
// places 2 and 3, the one on 2 goes first. Places above the level's count are not searched.
int CLoc36TwoStepsCooker::PickUp(const Vector2& point, IItemNode** dragSlot)
{
  if (!DummyContains(m_pIngredientSelection, point))
    return kTapNotHandled;
  const int places = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  for (int number = 1; number <= places; ++number)
    for (CItemNode* node : m_lPlaceNodes) {
      if (node->GetPlaceNumber() != number || !node->m_bShown || !node->m_bActive ||
          node->GetItemData().m_iCookStage == 0 || !node->m_bEnabled || node->m_bTakeable)
        continue;
      StartDragItem(node, point, dragSlot);
      m_iLastTappedPlace = number;
      return kTapDragStarted;
    }
  return kTapNotHandled;
}

int CLoc36TwoStepsCooker::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  // Tried before m_bEnabled is checked, so a pick-up depends on the places' enabled flags and not
  // on the machine's.
  if (PickUp(point, dragSlot) == kTapDragStarted)
    return kTapDragStarted;
  if (!m_bEnabled)
    return kTapNotHandled;
  if (IsDishZoneTapped(point)) {
    const int result = StartCooking();
    if (result != kTapUsed)
      return result;
    SendApparatusEvent(EUserEventType::ApparatusTurnedOn, "", -1);
    PlayLevelAnimation("Active");
    // The count starts over only once a batch has begun, so a refused start keeps the steps tapped
    // so far.
    m_nCurrentOrder = 0;
    return kTapUsed;
  }
  TapIngredient(point);
  // A tap that adds an ingredient is reported as not handled too.
  return kTapNotHandled;
}

void CLoc36TwoStepsCooker::TapIngredient(const Vector2& point)
{
  // Fixed before the loop so that one tap cannot run through several steps: with step 1 done, only
  // steps of order 2 match, even after the count is raised.
  const int next = m_nCurrentOrder + 1;
  for (const SInput& step : m_lInputs) {
    if (step.order != next || !DummyContains(step.zone, point) || Is(GetPropertyApparatusPart(step.zone), "Output"))
      continue;
    // The base ingredient counts as a step and shows its picture but is not listed;
    // FindCandidateDish allows for it with its + 1.
    if (step.ingredient && step.ingredient != m_pcBaseIngredient) {
      SItemRecord record;
      record.item = step.ingredient;
      record.condition = m_iStage;
      m_lPendingItems.push_back(record);
    }
    m_nCurrentOrder = step.order;
    SetIngredientVisible(true, step.ingredient);
    const char* name = step.ingredient ? step.ingredient->GetName() : "";
    if (const CApparatusSounds* sounds = m_pcLocationData ? m_pcLocationData->GetApparatusSounds() : nullptr)
      sounds->Play(GetName(), APPARATUS_SOUND_CUSTOM, name, step.order);
    SendApparatusEvent(EUserEventType::CombinedIngredient, name, -1);
  }
}

// A dish fits if it contains every pending ingredient and has one component more, for the base:
// two pending ingredients need a dish of three. With nothing pending, a dish of one component
// fits. If several fit, the last in m_lOutputs wins.
const CDish* CLoc36TwoStepsCooker::FindCandidateDish() const
{
  const CDish* candidate = nullptr;
  for (const COutputItem* output : m_lOutputs) {
    if (!IsDish(output))
      continue;
    const auto* dish = static_cast<const CDish*>(output);
    if (dish->m_components.size() != m_lPendingItems.size() + 1)
      continue;
    if (std::all_of(m_lPendingItems.begin(), m_lPendingItems.end(),
                    [dish](const SItemRecord& pending) { return dish->HasComponent(pending.item); }))
      candidate = dish;
  }
  return candidate;
}

bool CLoc36TwoStepsCooker::IsDishZoneTapped(const Vector2& point) const
{
  // Only the zone of the fitting dish reacts, so the zones of other dishes cannot start this
  // batch.
  const CDish* candidate = FindCandidateDish();
  if (!candidate)
    return false;
  return std::any_of(m_lDishZones.begin(), m_lDishZones.end(), [&](const L::IObject* zone) {
    return Is(GetPropertyDish(zone), candidate->GetName()) && DummyContains(zone, point);
  });
}

// An active place holds a finished portion. FinishBatch asks this again, so a place emptied while
// the batch cooks can still get a portion from it.
bool CLoc36TwoStepsCooker::IsFreePlace(const CItemNode* node) const
{
  return node->m_bShown && node->m_bEnabled && !node->m_bActive && !node->m_bTakeable;
}

int CLoc36TwoStepsCooker::StartCooking()
{
  // A running batch refuses a second one before anything is changed.
  if (m_eApparatusState != APPARATUS_STATE_IDLE)
    return kTapNotHandled;
  m_eApparatusState = APPARATUS_STATE_ACTIVE;
  for (const SInput& step : m_lInputs)
    SetIngredientVisible(false, step.ingredient);
  // Each record goes in at the front, so the order is reversed: pending A, B becomes cooking B, A.
  // UpdatePlace later combines them in that order.
  for (const SItemRecord& record : m_lPendingItems)
    m_lCookingItems.insert(m_lCookingItems.begin(), record);
  m_lPendingItems.clear();
  for (CItemNode* node : m_lPlaceNodes) {
    if (!IsFreePlace(node))
      continue;
    // Stage 0 needs nothing beyond the base's work; the ingredients are added at stage 2.
    UpdatePlace(node, 0);
    CItemData& item = node->GetItemData();
    item.m_eNodeState = ITEM_NODE_PLACED;
    SendApparatusEvent(EUserEventType::Placed, item.m_pOutputItem, node->GetPlaceNumber());
    SendApparatusEvent(EUserEventType::ApparatusTurnedOn, item.m_pOutputItem, node->GetPlaceNumber());
    ResetTakeMoneyOrder();
  }
  PlaySound(APPARATUS_SOUND_STARTED, true);
  PlaySound(APPARATUS_SOUND_WORKING, false);
  // Stopped before the start below so that emitters already running begin afresh with the batch.
  StopActiveEmitters(-1);
  StartActiveEmitters(-1, false);
  return kTapUsed;
}

void CLoc36TwoStepsCooker::Update(const Vector2& pointer, float dt)
{
  CLoc32TwoStepsCooker::Update(pointer, dt);
  if (m_eApparatusState == APPARATUS_STATE_ACTIVE) {
    m_fCookingTimer += dt;
    // While its flag is set the override replaces the cooking time, even with a value of 0.
    const float duration = m_bDurationOverride ? m_fDurationOverride : GetCookingTime();
    // Only past the duration: a frame that just reaches it keeps cooking.
    if (m_fCookingTimer > duration)
      FinishBatch();
  }
  // Runs with or without a batch, so the "Idle" loop keeps moving too.
  if (Ulmara::CSpineAnimation* animation = AnimationOf(CurrentLevelAnimation()))
    animation->Update(dt);
}

// The machine is back to idle before the places are filled. m_lCookingItems has to last until the
// loop is over, because each UpdatePlace at stage 2 copies from it.
void CLoc36TwoStepsCooker::FinishBatch()
{
  PlayLevelAnimation("Idle");
  m_fCookingTimer = 0.0f;
  m_eApparatusState = APPARATUS_STATE_IDLE;
  StopSound(APPARATUS_SOUND_WORKING, false);
  StopActiveEmitters(-1);
  const int places = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  for (CItemNode* node : m_lPlaceNodes) {
    // Places above the level's count and places that still hold a portion get nothing from this
    // batch.
    if (node->GetPlaceNumber() > places || !IsFreePlace(node))
      continue;
    // As a place cooking on its own would: the plates match a carried
    // portion by this condition.
    CItemData& item = node->GetItemData();
    item.m_eCondition = m_iStage;
    for (SItemRecord& held : item.m_held)
      held.condition = m_iStage;
    UpdatePlace(node, 2);
    // Marks the portion as ready: PickUp takes active places only, and IsFreePlace passes over
    // them.
    node->m_bActive = true;
    SendApparatusEvent(EUserEventType::Cooked, node->GetItemData().m_pOutputItem, node->GetPlaceNumber());
  }
  m_lCookingItems.clear();
  // The events with place -1 report the machine as a whole, after the places have sent their own.
  SendApparatusEvent(EUserEventType::Cooked, "", -1);
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, "", -1);
}

void CLoc36TwoStepsCooker::ShowLevelPictures(CItemNode* node)
{
  CItemData& item = node->GetItemData();
  const int level = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  // All matching pictures are shown, and the last of them becomes the output picture that a later
  // move or return hides.
  for (SItemObject* record : item.m_objects)
    if (record->apparatusUpgrade == GetUpgradeLevel() && record->ingredientUpgrade == level) {
      record->visible = true;
      record->object->SetVisible(true);
      item.m_pOutputObject = record->object;
    }
}

void CLoc36TwoStepsCooker::UpdatePlace(CItemNode* node, int stage)
{
  CLoc32TwoStepsCooker::UpdatePlace(node, stage);
  if (stage != 2)
    return;
  CItemData& item = node->GetItemData();
  item.m_eNodeState = ITEM_NODE_IDLE;
  ShowLevelPictures(node);
  FindCompletedDish(node);
  // Each place gets its own copy of every record: two ingredients on three places make six, and
  // the list stays whole for the next place.
  for (const SItemRecord& cooked : m_lCookingItems) {
    SItemRecord record;
    record.item = cooked.item;
    record.condition = cooked.condition;
    record.order = cooked.order;
    item.CombineItem(record, node->GetPlaceNumber());
  }
  // Set last so that the stage is 2 whatever the calls above left there. PickUp refuses a place at
  // stage 0.
  item.m_iCookStage = 2;
}

void CLoc36TwoStepsCooker::SetIngredientVisible(bool visible, const CIngredient* ingredient)
{
  // A step may come without an ingredient, and StartCooking passes it on unchecked.
  if (!ingredient)
    return;
  const int places = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  // A picture has to match in ingredient name, ingredient level, machine level and place range.
  // With two places, a picture for place 3 is left as it is, not hidden.
  for (L::IObject* picture : m_lIngredientPictures)
    if (Is(GetPropertyIngredientLoc(picture, GetLocationNr()), ingredient->GetName()) &&
        GetPropertyIngredientUpgrade(picture) == ingredient->GetUpgradeLevel() &&
        GetPropertyApparatusUpgrade(picture) == GetUpgradeLevel() && GetPropertyPlaceNR(picture) <= places)
      picture->SetVisible(visible);
}

} // namespace Ovenfly
