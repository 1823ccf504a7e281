/*
 * Builds a recipe from taps on layout zones and cooks it on a place of the base cooker.
 * ParseEquipmentXML fills the ordered steps, BindLayoutObject gives them their zones, and OnTap
 * moves m_nCurrentOrder on while it collects records in m_lPendingItems. The closing tap goes
 * through StartCooking, which resets a ready place, combines the pending records into it and ends
 * in LoadItem. Steps must be parsed before the layout is bound, because zones find their steps by
 * ingredient name.
 */
#include "Src/Apparatus/Location32/ovLoc32TwoStepsCooker.h"

#include <cstdio>
#include <cstring>
#include <tinyxml2.h>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/Location35/ovLoc35Zones.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

// A tapped ingredient as the place's item state holds it.
SItemRecord TappedRecord(CIngredient* ingredient)
{
  SItemRecord record;
  record.item = ingredient;
  return record;
}

} // namespace

void CLoc32TwoStepsCooker::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CCooker::ParseEquipmentXML(element);
  const tinyxml2::XMLElement* input = element ? element->FirstChildElement("Input") : nullptr;
  for (const tinyxml2::XMLElement* e = input ? input->FirstChildElement("Ingredient") : nullptr; e;
       e = e->NextSiblingElement("Ingredient")) {
    const char* name = e->Attribute("Name");
    if (!name || !*name)
      continue;
    SInput step;
    // An unknown name still adds a step, but with a null ingredient BindLayoutObject can't match a
    // zone to it, so it can't be tapped.
    step.ingredient = m_pcLocationData ? m_pcLocationData->FindIngredient(name) : nullptr;
    // A missing or unreadable Order leaves 0. OnTap looks for orders from 1 up, so a step of order
    // 0 is never tapped itself.
    if (const char* order = e->Attribute("Order"))
      std::sscanf(order, "%d", &step.order);
    m_lInputs.push_back(step);
  }
}

bool CLoc32TwoStepsCooker::BindLayoutObject(L::IObject* object, L::CLayout2D* kitchen)
{
  // The appliance model's own parts come first; it takes none of the kinds
  // handled here.
  const bool ownPart = object->GetTypeID() != L::OBJECT_SOUND && !GetPropertyApparatusAutomatic(object);
  const char* part = GetPropertyApparatusPart(object);
  const bool hasPart = object->HasProperty("ApparatusPart");
  const bool hasPlace = object->HasProperty("PlaceNR");
  // Idle effects are kept from the base cooker, because RefreshBreakdownEligibility decides which
  // of them show and Update ticks them.
  if (ownPart && object->GetTypeID() == L::OBJECT_EFFECT && Is(GetPropertyApparatusState(object), "Idle")) {
    m_lIdleEffects.push_back(object);
    return false;
  }
  // Recipe parts carry no PlaceNR; an Output with a place number goes on to the base cooker.
  if (ownPart && hasPart && !hasPlace) {
    const char* ingredient = GetPropertyIngredientLoc(object, GetLocationNr());
    if (object->GetTypeID() == L::OBJECT_DUMMY && (Is(part, "SelectionZone") || Is(part, "Output"))) {
      // Steps with the same ingredient name share the zone, and a later dummy of that name
      // replaces an earlier one. A dummy that names no step is claimed all the same, but stored
      // nowhere.
      for (SInput& step : m_lInputs)
        if (step.ingredient && Is(step.ingredient->GetName(), ingredient))
          step.zone = object;
      return false;
    }
    if (Is(part, "Output") && GetPropertyIngredientUpgrade(object) != -1 && ingredient && *ingredient) {
      m_lIngredientPictures.push_back(object);
      return false;
    }
    // Colour tints are no part of this machine.
    if (Is(part, "ColorEffect"))
      return false;
  }
  return CCooker::BindLayoutObject(object, kitchen);
}

void CLoc32TwoStepsCooker::UnbindLayout()
{
  // The steps outlive the layout, so only their zone pointers are cleared and a later binding
  // fills them again.
  for (SInput& step : m_lInputs)
    step.zone = nullptr;
  m_lIngredientPictures.clear();
  m_lIdleEffects.clear();
  CCooker::UnbindLayout();
}

void CLoc32TwoStepsCooker::RefreshBreakdownEligibility()
{
  CApparatus::RefreshBreakdownEligibility();
  // Without upgrade data the count is 0, which leaves all idle effects hidden.
  const int places = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  float ahead = 0.0f;
  for (L::IObject* object : m_lIdleEffects) {
    object->SetVisible(false);
    const int place = GetPropertyPlaceNR(object);
    if (place < 1 || place > places)
      continue;
    // Each further place runs its effect a little ahead, so that they do
    // not pulse together.
    auto* effect = dynamic_cast<L::CEffectObject*>(object);
    if (effect && effect->GetEmitter())
      effect->GetEmitter()->Play();
    object->SetVisible(true);
    // The lead is spread over several small ticks. With a spacing of 1.0 and 20 steps, the first
    // effect shown gets 20 ticks of 0, the second 20 of 0.05 and the third 20 of 0.1.
    for (int step = 0; step < m_nWarmUpSteps; ++step)
      object->Tick(ahead / float(m_nWarmUpSteps));
    // Only effects that are shown raise the lead, so skipped places leave no gap.
    ahead += m_fWarmUpSpacing;
  }
}

void CLoc32TwoStepsCooker::Update(const Vector2& pointer, float dt)
{
  CCooker::Update(pointer, dt);
  for (L::IObject* object : m_lIdleEffects)
    if (object->IsVisible())
      object->Tick(dt);
}

void CLoc32TwoStepsCooker::RefreshPresentation()
{
  CCooker::RefreshPresentation();
  // A half-tapped recipe is dropped as a whole. Order, pending records and pictures must go back
  // together, since OnTap takes them to describe the same last step.
  m_nCurrentOrder = 0;
  ClearPending();
  for (const SInput& step : m_lInputs)
    SetIngredientVisible(false, step.ingredient);
}

void CLoc32TwoStepsCooker::ClearPending() { m_lPendingItems.clear(); }

template <class Visit>
void CLoc32TwoStepsCooker::ForLoadedExtras(Visit visit) const
{
  for (const L::IObject* effect : m_lIdleEffects)
    visit(effect);
  for (const L::IObject* picture : m_lIngredientPictures) {
    // The filter reads the ingredient's level at the time of the call, so a release covers the
    // same pictures as its acquire only while that level is unchanged.
    const CIngredient* named =
        m_pcLocationData ? m_pcLocationData->FindIngredient(GetPropertyIngredientLoc(picture, GetLocationNr())) : nullptr;
    if (named && GetPropertyIngredientUpgrade(picture) == named->GetUpgradeLevel())
      visit(picture);
  }
}

void CLoc32TwoStepsCooker::ReleaseResources()
{
  // The held flag is tested ahead of the base call, so whatever that call does to the flag can't
  // make the extras be skipped.
  if (!m_pcLocationData || !m_pcLocationData->IsLoaded() || !m_bResourcesHeld)
    return;
  CCooker::ReleaseResources();
  ForLoadedExtras([](const L::IObject* object) { ReleaseObjectResource(object, false, false); });
}

void CLoc32TwoStepsCooker::AcquireResources()
{
  if (!m_pcLocationData || !m_pcLocationData->IsLoaded())
    return;
  CCooker::AcquireResources();
  ForLoadedExtras([](const L::IObject* object) { RequestObjectResource(object); });
}

Vector2 CLoc32TwoStepsCooker::GetPartPosition(const char* part, int place)
{
  if (Is(part, "Output"))
    return CCooker::GetPartPosition(part, place);
  if (!Is(part, "SelectionZone"))
    return {0.0f, 0.0f};
  // For a SelectionZone the place argument is a step's order, not a place number: 2 asks for the
  // zone of the step with order 2. The first step of that order answers, even if its zone is
  // unbound.
  for (const SInput& step : m_lInputs)
    if (step.order == place)
      return step.zone ? step.zone->GetPosition() : Vector2{0.0f, 0.0f};
  return {0.0f, 0.0f};
}

int CLoc32TwoStepsCooker::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  // Places are tried before the recipe zones. One whose item is past cook stage 0 can start a
  // drag, which ends the tap; another hit place is only remembered and the tap goes on to the
  // zones.
  for (CItemNode* node : m_lPlaceNodes) {
    const bool hit = node->HitTest(point);
    if (hit && node->GetItemData().m_iCookStage != 0 && node->m_bShown && node->m_bActive && !node->m_bTakeable &&
        node->m_bEnabled) {
      StartDragItem(node, point, dragSlot);
      return kTapDragStarted;
    }
    if (hit && node->m_bShown && node->m_bEnabled)
      m_iLastTappedPlace = node->GetPlaceNumber();
  }
  // The appliance's own flag is checked only after the places, so a disabled machine can still
  // hand out an item from an enabled place.
  if (!m_bEnabled)
    return kTapNotHandled;
  const CIngredient* current = nullptr;
  // Finds the ingredient of the last step taken, whose picture has to go when the next step is
  // tapped.
  for (const SInput& step : m_lInputs)
    if (step.order == m_nCurrentOrder)
      current = step.ingredient;
  // The wanted order is fixed before the loop, so one tap can't run through successive steps. With
  // the current order at 1, only steps of order 2 can match.
  const int next = m_nCurrentOrder + 1;
  for (const SInput& step : m_lInputs) {
    // A step without its zone is never hit.
    if (step.order != next || !DummyContains(step.zone, point))
      continue;
    // The zone's part, not the order number, marks the last step. While no place is ready the
    // closing tap is ignored and the recipe so far is kept for a later try.
    const bool closing = Is(GetPropertyApparatusPart(step.zone), "Output");
    if (closing && !IsPlaceReady(nullptr))
      continue;
    // The base ingredient is not queued, because FindCompletedDish already gives it to the place
    // as its starting output.
    if (step.ingredient && step.ingredient != m_pcBaseIngredient)
      m_lPendingItems.push_back(TappedRecord(step.ingredient));
    SetIngredientVisible(false, current);
    m_nCurrentOrder = closing ? 0 : step.order;
    SetIngredientVisible(true, step.ingredient);
    const char* name = step.ingredient ? step.ingredient->GetName() : "";
    if (closing) {
      const int result = StartCooking();
      SendApparatusEvent(EUserEventType::CombinedIngredient, name, -1);
      return result;
    }
    PlaySound(APPARATUS_SOUND_BROKEN_FINISHED_IDLE, true);
    SendApparatusEvent(EUserEventType::CombinedIngredient, name, -1);
    current = step.ingredient;
  }
  return kTapNotHandled;
}

bool CLoc32TwoStepsCooker::IsPlaceReady(CItemNode* node) const
{
  if (!node) {
    for (CItemNode* place : m_lPlaceNodes)
      if (IsPlaceReady(place))
        return true;
    return false;
  }
  // StartCooking overwrites the output, stage and timer of the place it picks, so a place that is
  // active, takeable, placed or working is refused.
  const int state = node->GetItemData().m_eNodeState;
  return node->m_bShown && node->m_bEnabled && !node->m_bActive && !node->m_bTakeable && state != ITEM_NODE_PLACED &&
         state != ITEM_NODE_WORKING;
}

int CLoc32TwoStepsCooker::StartCooking()
{
  CItemNode* place = nullptr;
  for (CItemNode* node : m_lPlaceNodes)
    if (IsPlaceReady(node)) {
      place = node;
      break;
    }
  // OnTap has already asked for a ready place. For other callers this return leaves the pending
  // records untouched.
  if (!place)
    return kTapNotHandled;
  // The reset must come before the records are combined, or it would overwrite the output, stage
  // and timer they led to.
  FindCompletedDish(place);
  for (const SItemRecord& record : m_lPendingItems)
    place->GetItemData().CombineItem(record, place->GetPlaceNumber());
  ClearPending();
  return LoadItem(nullptr);
}

void CLoc32TwoStepsCooker::FindCompletedDish(CItemNode* node)
{
  CItemData& item = node->GetItemData();
  item.m_possibleOutputs.clear();
  item.m_pOutputItem = m_pcBaseIngredient;
  item.m_iCookStage = 0;
  item.m_fTimer = 0.0f;
  for (COutputItem* output : m_lOutputs) {
    if (!IsDish(output))
      continue;
    auto* dish = static_cast<CDish*>(output);
    // With nothing held every dish passes. With two items held, a three-component dish that has
    // both becomes a possible output, while a two-component dish that has both is complete.
    bool candidate = true;
    for (const SItemRecord& held : item.m_held)
      candidate = candidate && dish->HasComponent(held.item, held.condition);
    if (!candidate)
      continue;
    if (dish->m_components.size() != item.m_held.size()) {
      item.m_possibleOutputs.push_back(dish);
      continue;
    }
    // If several dishes match exactly, each is reported but the last in m_lOutputs stays as the
    // output.
    item.m_pOutputItem = dish;
    item.m_iCookStage = 1;
    SendApparatusEvent(EUserEventType::Combined, dish, node->GetPlaceNumber());
    if (!m_pcGameData)
      continue;
    // This comes before the preparation check, so a dish prepared elsewhere is still marked,
    // though it skips achievements and tasks.
    m_pcGameData->MarkDishPrepared(dish->GetName());
    // A dish finished elsewhere was reported where it was made.
    if (dish->m_ePreparation != ITEM_CONDITION_NONE)
      continue;
    if (IAchievementManager* achievements = m_pcGameData->GetAchievementsMan())
      achievements->OnMainDishMade();
    if (ITasksManager* tasks = m_pcGameData->GetTasksManager())
      tasks->OnDishMade(dish->GetName(), dish);
  }
}

bool CLoc32TwoStepsCooker::IsPictureOf(const L::IObject* picture, const CIngredient* ingredient) const
{
  return Is(GetPropertyIngredientLoc(picture, GetLocationNr()), ingredient->GetName()) &&
         GetPropertyIngredientUpgrade(picture) == ingredient->GetUpgradeLevel();
}

void CLoc32TwoStepsCooker::SetIngredientVisible(bool visible, const CIngredient* ingredient)
{
  if (!ingredient)
    return;
  // Pictures of the ingredient's other levels are left as they are, neither shown nor hidden.
  for (L::IObject* picture : m_lIngredientPictures)
    if (IsPictureOf(picture, ingredient))
      picture->SetVisible(visible);
}

void CLoc32TwoStepsCooker::UpdatePlace(CItemNode* node, int stage)
{
  // The base update runs first, so nothing it shows can bring the draggable records back
  // afterwards.
  CCooker::UpdatePlace(node, stage);
  // The dragged look of a dish stays with the drag node.
  if (IsDish(node->GetItemData().m_pOutputItem))
    for (SItemObject* record : node->GetItemData().m_objects)
      if (record->draggableItem)
        record->visible = false;
}

void CLoc32TwoStepsCooker::MoveItemVisual(CItemNode* source, CItemNode* target, bool reposition)
{
  CCooker::MoveItemVisual(source, target, reposition);
  const CItemData& from = source->GetItemData();
  if (!IsDish(from.m_pOutputItem))
    return;
  // A dish back on its place shows its dragged look.
  ShowConditionObjects(target, from.m_iCookStage, from.m_pOutputItem, false);
  // This can only hide records that ShowConditionObjects left visible; it never reveals one.
  for (SItemObject* record : target->GetItemData().m_objects)
    record->visible = record->visible && record->draggableItem;
}

} // namespace Ovenfly
