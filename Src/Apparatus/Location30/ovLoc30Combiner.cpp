/*
 * Runs a serving board that counts, for each plate, the items that came from dropped dishes and
 * refuses a dish that would go over the capacity in force. CanDropOnPlate is the gate, and
 * DropItemOnPlate adds the items and raises the count. After a drop or a move, the plate is
 * matched to a dish, its accepted items are collected and trimmed, and its pictures are chosen, in
 * that order. The counts follow a plate's contents when they move and return to 0 when the plate
 * is used or the level resets.
 */
#include "Src/Apparatus/Location30/ovLoc30Combiner.h"

#include <algorithm>

#include "Platform/System/Log.h"
#include "Src/Apparatus/Location30/ovLoc30DishCounts.h"
#include "Src/Apparatus/ovDishLayoutDelegate.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLocationData.h"

namespace Ovenfly {

namespace {

bool CarriesDish(const CItemData& item)
{
  return item.m_pOutputItem && item.m_pOutputItem->m_eOutput == COutputItem::OUTPUT_DISH;
}

// Item and condition must both match here, while AcceptsItem looks at the item alone. The first
// decides whether a drop is allowed, the second which of the carried items are added.
bool AcceptsPair(const CItemData& plate, const SItemRecord& held)
{
  return std::any_of(plate.m_accepted.begin(), plate.m_accepted.end(), [&](const SItemRecord& r) {
    return r.item == held.item && r.condition == held.condition;
  });
}

bool AcceptsItem(const CItemData& plate, const COutputItem* item)
{
  return std::any_of(plate.m_accepted.begin(), plate.m_accepted.end(),
                     [item](const SItemRecord& r) { return r.item == item; });
}

} // namespace

void CLoc30Combiner::CreateItemNodes()
{
  CCombiner::CreateItemNodes();
  m_PlateDishCounts.fill(0);
}

void CLoc30Combiner::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CCombiner::ParseEquipmentXML(element);
  m_capacity.Parse(element, GetName());
}

void CLoc30Combiner::RefreshBreakdownEligibility()
{
  CCombiner::RefreshBreakdownEligibility();
  m_capacity.ChooseInForce(m_pcGameData ? m_pcGameData->GetCurrentLocationSave() : nullptr);
}

void CLoc30Combiner::RegisterSpineEvents()
{
  CCombiner::RegisterSpineEvents();
  RegisterDishLayoutDelegate(*this, *this);
}

void CLoc30Combiner::OnItemUsed(int place)
{
  CCombiner::OnItemUsed(place);
  // Without this the next dish on the plate would still be measured against items that have left
  // it.
  if (int* count = PlateDishCount(place))
    *count = 0;
}

void CLoc30Combiner::ResetForLevel()
{
  CCombiner::ResetForLevel();
  m_PlateDishCounts.fill(0);
}

int* CLoc30Combiner::PlateDishCount(int place)
{
  // The pointer lets callers change the count in place; they must check it for null, as plates
  // past the fourth have no count.
  if (place >= 1 && place <= kCountedPlates)
    return &m_PlateDishCounts[size_t(place - 1)];
  Platform::System::Log("%s: dish count of plate %d ignored", GetName(), place);
  return nullptr;
}

int CLoc30Combiner::GetPlateDishCount(int place) const
{
  return place >= 1 && place <= kCountedPlates ? m_PlateDishCounts[size_t(place - 1)] : 0;
}

bool CLoc30Combiner::CanDropOnPlate(const CItemNode* dragged, const CItemNode* plate) const
{
  const CItemData& carried = *dragged->m_pItemData;
  const CItemData& item = *plate->m_pItemData;
  // Anything that holds the base ingredient is refused, whatever else it carries.
  if (std::any_of(carried.m_held.begin(), carried.m_held.end(),
                  [this](const SItemRecord& r) { return r.item == m_pcBaseIngredient; }))
    return false;
  // A carried dish weighs one less than the number of items it holds. With a place count of 4 and
  // 2 items counted, a dish holding 3 fits, as 2 + 3 - 1 is 4, but one holding 4 does not.
  if (CarriesDish(carried)) {
    // Without a capacity in force no dish fits.
    if (!m_capacity.GetInForce() || m_capacity.GetPlaceCount() < GetPlateDishCount(plate->GetPlaceNumber()) +
                                                                     int(carried.m_held.size()) - 1)
      return false;
  }
  // One matching item is enough to allow the drop, and an empty hand is refused.
  return std::any_of(carried.m_held.begin(), carried.m_held.end(),
                     [&](const SItemRecord& r) { return AcceptsPair(item, r); });
}

bool CLoc30Combiner::PlateAccepts(CItemNode* plate, CItemNode* dragged) const
{
  return CanDropOnPlate(dragged, plate);
}

void CLoc30Combiner::UpdatePlateDish(CItemNode* plate)
{
  // Not a mere query: when no combine action is required, a match sends the Combined event and
  // reports the dish, so call this once per change of the plate.
  FindCompletedDish(*this, *plate, m_bRequiresCombineAction);
}

void CLoc30Combiner::RemoveHeldFromAccepted(CItemData& item)
{
  for (const SItemRecord& held : item.m_held) {
    // Items with a condition stay on offer. For the others one entry goes per item held, so a
    // garnish listed twice and held once can still be added once more.
    if (held.condition != ITEM_CONDITION_NONE)
      continue;
    auto found = std::find_if(item.m_accepted.begin(), item.m_accepted.end(),
                              [&](const SItemRecord& r) { return r.item == held.item; });
    if (found != item.m_accepted.end())
      item.m_accepted.erase(found);
  }
}

void CLoc30Combiner::DropItemOnPlate(CItemNode* dragged, CItemNode* plate)
{
  if (CApparatus* owner = dragged->GetOwner())
    owner->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
  CItemData& carried = dragged->GetItemData();
  carried.m_eNodeState = ITEM_NODE_USED;
  CItemData& item = plate->GetItemData();
  const bool dish = CarriesDish(carried);
  // Null for a plain ingredient as well as for an uncounted plate, so garnishes never use up
  // capacity.
  int* count = dish ? PlateDishCount(plate->GetPlaceNumber()) : nullptr;
  // A copy, so the loop doesn't depend on what the calls inside it do to the dragged item's own
  // list.
  const std::vector<SItemRecord> held = carried.m_held;
  // Added one by one but matched once: a half-added dish is no dish.
  for (const SItemRecord& record : held) {
    // Items the plate doesn't accept are left out and not counted.
    if (!AcceptsItem(item, record.item))
      continue;
    item.AddItem(record);
    if (count)
      ++*count;
    PlayAddAnimation(item, record.item);
    PlayHeapDropSound(record.item);
    SendApparatusEvent(EUserEventType::CombinedIngredient, record.item, plate->GetPlaceNumber());
  }
  // Matching comes first because the pictures are chosen from the dish it finds. Trimming has to
  // follow the collecting, which could otherwise list held garnishes again.
  UpdatePlateDish(plate);
  item.CollectAcceptedComponents();
  RemoveHeldFromAccepted(item);
  ShowComponentObjects(plate);
}

bool CLoc30Combiner::MoveItem(CItemNode* dragged, CItemNode* plate)
{
  CCombiner::MoveItem(dragged, plate);
  int* from = PlateDishCount(dragged->GetPlaceNumber());
  int* to = PlateDishCount(plate->GetPlaceNumber());
  // The counts travel with the contents: moving a plate with 3 counted items to an empty one
  // leaves 0 and 3. If either place has no count, both stay as they are.
  if (from && to)
    std::swap(*from, *to);
  CItemData& item = plate->GetItemData();
  UpdatePlateDish(plate);
  item.CollectAcceptedComponents();
  RemoveHeldFromAccepted(item);
  ShowComponentObjects(plate);
  return true;
}

void CLoc30Combiner::ShowComponentObjects(CItemNode* plate)
{
  CItemData& item = plate->GetItemData();
  // The qualifier is needed, as the method of the same name hides the free function inside the
  // class.
  Ovenfly::ShowComponentObjects(item, m_pcBaseIngredient, "Grill", m_pcLocationData);
  item.UpdateIngredientPositions();
  plate->ClearObjectMarks();
}

void CLoc30Combiner::PickUpItem(CItemNode* plate)
{
  CCombiner::PickUpItem(plate);
  if (!m_pcKindDragNode || !m_pcBaseIngredient || !m_pcLocationData)
    return;
  const int index = m_pcLocationData->GetIngredientIndex(m_pcBaseIngredient->GetName());
  const int upgrade = m_pcBaseIngredient->GetUpgradeLevel();
  // Finds the base ingredient's picture on the plate and in the hand, so that the carried one
  // takes over its position, scale and angle. If either is missing, the carried pictures stay as
  // the base class left them.
  auto isBase = [&](const SItemObject* r) { return r->ingredientIndex == index && r->ingredientUpgrade == upgrade; };
  const CItemData::ObjectList& onPlate = plate->GetItemData().m_objects;
  const CItemData::ObjectList& carried = m_pcKindDragNode->GetItemData().m_objects;
  auto source = std::find_if(onPlate.begin(), onPlate.end(), isBase);
  auto target = std::find_if(carried.begin(), carried.end(), isBase);
  if (source == onPlate.end() || target == carried.end())
    return;
  (*target)->visible = true;
  (*target)->origin = (*source)->origin;
  (*target)->ownScale = (*source)->ownScale;
  (*target)->angle = (*source)->angle;
}

void CLoc30Combiner::LayoutDish(SRequestVisual& visual)
{
  CItemData::ObjectList objects;
  for (const auto& record : visual.records) {
    record->visible = false;
    // Plain pointers for the call below; the records still belong to the visual.
    objects.push_back(record.get());
  }
  // Passing null for the held items selects pictures for all of the dish's components, not just
  // those lying on a plate. Without a dish everything stays hidden.
  if (visual.dish)
    SelectComponentObjects(*visual.dish, nullptr, objects, m_pcBaseIngredient, "Grill", m_pcLocationData);
}

} // namespace Ovenfly
