/*
 * Combines dragged items on plates and lets a finished plate be carried away. A press on a plate
 * is kept in m_pcHeldPlate until the pointer moves, which turns it into a drag, or is released. A
 * drop is matched against the plate's accepted pairs, added item by item, and after each item the
 * dish and the accepted pairs are worked out again. Requested pictures are listed in
 * m_vecAcquiredObjects, so that a release gives back exactly what was requested.
 */
#include "Src/Apparatus/Location26/ovLoc26Tabletop.h"

#include <algorithm>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/Location26/ovLoc26Candy.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovDishLayoutDelegate.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {

namespace {

bool Loc26TabletopIsSugar(const SItemRecord& record) { return record.item && std::strcmp(record.item->GetName(), "Sugar") == 0; }

// Condition given to a candy's cooked sugar when it meets a plate that already holds sugar, so the
// two can be told apart in the accepted pairs.
constexpr int kSugarInCandy = 3;

} // namespace

bool CLoc26Tabletop::HoldsSugar(CItemNode& node)
{
  const auto& held = node.GetItemData().m_held;
  return std::any_of(held.begin(), held.end(), Loc26TabletopIsSugar);
}

// Looks for a sugar that is not cooked; other ingredients are ignored whatever their condition.
bool CLoc26Tabletop::IsAllSugarCooked(CItemNode& node)
{
  const auto& held = node.GetItemData().m_held;
  return std::none_of(held.begin(), held.end(),
                      [](const SItemRecord& record) { return Loc26TabletopIsSugar(record) && record.condition != kCookedStage; });
}

void CLoc26Tabletop::SetSugarCondition(CItemNode& node, int condition)
{
  for (SItemRecord& record : node.GetItemData().m_held)
    if (Loc26TabletopIsSugar(record))
      record.condition = condition;
}

// Each held record is looked up on its own, and both item and condition must match: sugar with
// condition 3 is refused by a plate that accepts sugar only with condition 1. A plate accepting
// nothing refuses every item except an empty one.
bool CLoc26Tabletop::AcceptsAllItems(CItemNode& plateNode, CItemNode& draggedNode)
{
  const CItemData& plate = plateNode.GetItemData();
  const CItemData& dragged = draggedNode.GetItemData();
  if (dragged.m_held.empty())
    return true;
  if (plate.m_accepted.empty())
    return false;
  return std::all_of(dragged.m_held.begin(), dragged.m_held.end(), [&plate](const SItemRecord& held) {
    return std::any_of(plate.m_accepted.begin(), plate.m_accepted.end(), [&held](const SItemRecord& accepted) {
      return accepted.item == held.item && accepted.condition == held.condition;
    });
  });
}

// Registers the tabletop as its own layout delegate, which routes dish layout to LayoutDish.
void CLoc26Tabletop::RegisterSpineEvents()
{
  CCombiner::RegisterSpineEvents();
  RegisterDishLayoutDelegate(*this, *this);
}

void CLoc26Tabletop::LayoutDish(SRequestVisual& visual) { LayoutCandyDish(visual); }

// The base call does the pick-up without reporting it, so it is recognised by its traces: a plate
// was held before, none is held after, and the active drag node carries that plate's number. The
// result is false in every case.
bool CLoc26Tabletop::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  CItemNode* held = m_pcHeldPlate;
  CCombiner::OnPointerMove(point, dragged);
  CItemNode* drag = m_pcKindDragNode;
  if (!held || m_pcHeldPlate || !drag || !drag->m_bActive || drag->GetPlaceNumber() != held->GetPlaceNumber())
    return false;
  // The plate was picked up: it sits exactly at the pointer, mouse or finger.
  drag->m_grabOffset = {0.0f, 0.0f};
  drag->m_home = drag->m_current = point;
  // Moves the visible pictures at once, so they aren't left at the plate until the next update.
  for (SItemObject* record : drag->GetItemData().m_objects)
    if (record->visible)
      record->UpdateTransform(point);
  return false;
}

bool CLoc26Tabletop::OnPointerUp(const Vector2& point, IItemNode* node)
{
  // The plate was pressed but never dragged, so the release only lets go of it.
  if (m_pcHeldPlate) {
    m_pcHeldPlate = nullptr;
    return false;
  }
  auto* dragged = dynamic_cast<CItemNode*>(node);
  if (!dragged || dragged->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED)
    return false;
  const int condition = dragged->GetItemData().m_iCookStage;
  const Vector2 at{point.x + dragged->m_grabOffset.x, point.y + dragged->m_grabOffset.y};
  for (CItemNode* plate : m_lPlates) {
    // Plates that already hold something stay candidates here, unlike free storage places, because
    // combining adds to them. A plate whose content is being carried is skipped.
    if (!plate->HitTest(at) || !plate->m_bShown || !plate->m_bEnabled || plate->m_bTakeable)
      continue;
    // A candy's own cooked sugar meets the sugar on the plate as sugar in
    // a candy.
    if ((condition == 1 || condition == kCookedStage) && HoldsSugar(*plate) && HoldsSugar(*dragged) &&
        IsAllSugarCooked(*dragged))
      SetSugarCondition(*dragged, kSugarInCandy);
    // An empty plate takes an item only if one of the two flags allows starting without a base;
    // the accepted pairs must match in any case.
    if ((plate->m_bActive || m_bBaseIngredientOptional || m_bPlaceDishLayoutDiffers) &&
        AcceptsAllItems(*plate, *dragged)) {
      DropItemOnPlate(dragged, plate);
      plate->m_bActive = true;
      ResetTakeMoneyOrder();
      return true;
    }
    // This plate refused the item. Without this step, sugar set to 3 for it would keep that
    // condition for the next plate or for the flight back.
    SetSugarCondition(*dragged, kCookedStage);
  }
  return false;
}

// Adds the carried items one at a time. The dish is updated before the accepted pairs, and both
// before the event, so a listener sees the plate as it is after that item. Pictures are refreshed
// once, after the last item.
void CLoc26Tabletop::DropItemOnPlate(CItemNode* dragged, CItemNode* plate)
{
  CItemData& carried = dragged->GetItemData();
  PlayCandySourceSound(CandySource(carried), APPARATUS_SOUND_OBJ_DROPED);
  carried.m_eNodeState = ITEM_NODE_USED;
  CItemData& item = plate->GetItemData();
  // A copy, so the loop doesn't depend on the carried list staying unchanged.
  const std::vector<SItemRecord> held = carried.m_held;
  for (const SItemRecord& record : held) {
    item.AddItem(record);
    UpdatePlateDish(plate);
    item.UpdateAcceptedItems();
    SendApparatusEvent(EUserEventType::CombinedIngredient, record.item, plate->GetPlaceNumber());
  }
  ShowCandyPictures(*plate, 0);
}

// Copies the plate's content into the drag node and leaves the plate inactive but reserved.
// Without a drag node nothing happens.
void CLoc26Tabletop::PickUpItem(CItemNode* plate)
{
  CItemNode* drag = m_pcKindDragNode;
  if (!drag)
    return;
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
  CItemData& item = plate->GetItemData();
  CItemData& carried = drag->GetItemData();
  drag->m_bActive = true;
  plate->m_bActive = false;
  // The drag starts at the plate's picture, or at the plate's home position when it has none.
  const Vector2 at = item.m_pOutputObject ? item.m_pOutputObject->GetPosition() : plate->m_home;
  if (carried.m_pOutputObject) {
    carried.m_pOutputObject->SetOffset(at);
    carried.m_pOutputObject->UpdateTransform();
  }
  drag->m_home = drag->m_current = at;
  drag->m_iPlace = plate->GetPlaceNumber();
  item.CopyTo(carried);
  PlayCandySourceSound(CandySource(item), APPARATUS_SOUND_OBJ_PICKED_UP);
  // A carried dish takes over the preparation of its output item as its condition; other outputs
  // keep what the copy gave them.
  if (const COutputItem* output = item.m_pOutputItem; output && output->m_eOutput == COutputItem::OUTPUT_DISH)
    carried.m_eCondition = output->m_ePreparation;
  if (item.m_pOutputObject)
    item.m_pOutputObject->SetVisible(false);
  plate->m_bTakeable = true;
  drag->m_bTakeable = false;
  // Set after CopyTo, so the copied state can't replace it; OnPointerUp takes only dragged items.
  carried.m_eNodeState = ITEM_NODE_DRAGGED;
  ShowCandyPictures(*drag, 1);
}

// A landed dish sounds like its source, a single ingredient gets the return sound, and several
// items without an output are silent.
void CLoc26Tabletop::OnItemArrived(int place)
{
  CCombiner::OnItemArrived(place);
  CItemNode* plate = FindPlate(place);
  if (!plate)
    return;
  const CItemData& item = plate->GetItemData();
  if (item.m_pOutputItem) {
    // The drag node may have been emptied before the item landed.
    const COutputItem* carried = m_pcKindDragNode ? m_pcKindDragNode->GetItemData().m_pOutputItem : nullptr;
    PlayCandySourceSound(carried ? carried : item.m_pOutputItem, APPARATUS_SOUND_OBJ_DROPED);
  } else if (item.m_held.size() == 1) {
    PlayCandySourceSound(item.m_held.front().item, APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS);
  }
}

// Records each requested picture, because the level test could choose others by the time of the
// release.
void CLoc26Tabletop::RequestNodePictures(CItemNode& node)
{
  for (const SItemObject* record : node.GetItemData().m_objects)
    if (IsCandyPictureOfCurrentLevel(record->object)) {
      RequestLayoutPart(record->object);
      m_vecAcquiredObjects.push_back(record->object);
    }
}

void CLoc26Tabletop::AcquireResources()
{
  // A second acquisition without a release would count every picture twice.
  if (m_bResourcesHeld || !AcquireGuarded())
    return;
  // With no base ingredient the level is -1, and only table parts without an ingredient level
  // pass. With base level 2, parts of level 2 and parts without a level pass, but not those of
  // level 1.
  const int baseLevel = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  for (Ulmara::Layout::IObject* part : m_lTableIngredients) {
    const int ingredientLevel = GetPropertyIngredientUpgrade(part);
    if (IsPartOfLevel(part, GetUpgradeLevel()) && (ingredientLevel == -1 || ingredientLevel == baseLevel)) {
      RequestLayoutPart(part);
      m_vecAcquiredObjects.push_back(part);
    }
  }
  for (CItemNode* plate : m_lPlates)
    RequestNodePictures(*plate);
  if (m_pcKindDragNode)
    RequestNodePictures(*m_pcKindDragNode);
}

// Releases from the list rather than testing levels again, then clears it so nothing is released
// twice.
void CLoc26Tabletop::ReleaseResources()
{
  if (!ReleaseGuarded())
    return;
  for (const Ulmara::Layout::IObject* object : m_vecAcquiredObjects)
    ReleaseLayoutPart(object);
  m_vecAcquiredObjects.clear();
}

} // namespace Ovenfly
