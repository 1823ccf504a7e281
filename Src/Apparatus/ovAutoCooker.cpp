/*
 * Runs a machine that cooks in batches and passes the finished items between its places and one
 * shared drag node. CreateItemNodes makes the nodes, BindLayoutObject hands them their layout
 * objects, and RefreshVisuals picks the pictures that fit the ingredient level. Update watches the
 * batch and calls FillPlaces at its end; a tap then goes through TakeFinishedItem to TakeItem,
 * after which OnItemReleased puts the item back or OnItemUsed frees its place. Two flags carry the
 * state of a place: m_bActive means an item lies there, m_bTakeable that its item is being
 * dragged. A place is free only when both are false.
 */
#include "Src/Apparatus/ovAutoCooker.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocations.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {
namespace {

using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

// Restaurant counters of the batches and their items.
constexpr int kPancakeLocation = 13;
constexpr int kDonutLocation = 11;

} // namespace

bool CAutoCooker::IsEarlyRestaurant() const { return GetLocationNr() <= 9; }

CItemNode* CAutoCooker::FindPlaceNode(int place) const
{
  CItemNode* found = nullptr;
  for (CItemNode* node : m_lPlaceNodes)
    if (node->m_iPlace == place)
      found = node;
  return found;
}

// Place objects are matched against m_lPlaceNodes, so the nodes must have been created before the
// layout is bound. Objects the base class accepts are not looked at again.
bool CAutoCooker::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  if (CApparatus::BindLayoutObject(object, kitchen))
    return false;
  const char* part = GetPropertyApparatusPart(object);
  const bool hasPart = object->HasProperty("ApparatusPart");
  // An object with a place number is dealt with entirely in this branch; if no node has that
  // number, it is not kept.
  if (object->HasProperty("PlaceNR")) {
    const int place = GetPropertyPlaceNR(object);
    for (CItemNode* node : m_lPlaceNodes) {
      if (node->m_iPlace != place)
        continue;
      if (Is(part, "SelectionZone"))
        node->GetItemData().m_extraObjects.push_back(object);
      else if (Is(part, "Output"))
        node->GetItemData().ShowObject(object);
    }
    return false;
  }
  if (!hasPart || Is(part, "TableIngredient")) {
    AddPart(object);
  } else if (Is(part, "SelectionZone")) {
    m_pSelectionZone = object;
    SetSelectionRect(object);
  } else if (Is(part, "DragableItem")) {
    // Later restaurants give the drag pictures to the drag node's item. Early ones collect them in
    // m_lDragableParts, from which RefreshVisuals picks one, and ForAllLevelParts has to cover
    // that list separately.
    if (!IsEarlyRestaurant() && m_pDragNode)
      m_pDragNode->GetItemData().ShowObject(object);
    else
      m_lDragableParts.push_back(object);
  }
  return false;
}

// Nodes are made for the largest place count at once, so an upgrade later only switches m_bShown
// and never has to create any.
void CAutoCooker::CreateItemNodes()
{
  m_pDragNode = new CItemNode("AutoCooker_Dragable", this, true);
  m_pDragNode->GetItemData().SetOutputItem(m_pcLastOutput, true);
  m_pDragNode->m_bShown = true;
  m_pcDragNode = m_pDragNode;
  for (int i = 0; i < m_iMaxPlaceCount; ++i) {
    auto* node = new CItemNode(("Autocooker_" + std::to_string(i + 1)).c_str(), this, false);
    node->GetItemData().SetOutputItem(m_pcLastOutput, true);
    // The index starts at 0 and place numbers at 1: PlaceCount 2 shows indices 0 and 1, which are
    // places 1 and 2. An automatic machine shows all of its places.
    node->m_bShown = IsAutomatic() || (m_pcUpgrade && i < m_pcUpgrade->PlaceCount);
    node->m_iPlace = i + 1;
    m_lPlaceNodes.push_back(node);
    m_lItemNodes.push_back(node);
  }
}

bool CAutoCooker::SetUpgradeLevel(int level, bool force)
{
  return ApplyUpgradeLevel(level, force, [this] {
    // Items per minute over all places: 12 seconds and 3 places give 60 / 12 * 3 = 15. A cooking
    // time of zero or less leaves the former rate in place.
    if (m_pcUpgrade->CookingTime > 0.0f)
      m_fItemsPerMinute = 60.0f / m_pcUpgrade->CookingTime * float(m_pcUpgrade->PlaceCount);
    for (size_t i = 0; i < m_lPlaceNodes.size(); ++i)
      m_lPlaceNodes[i]->m_bShown = IsAutomatic() || int(i) < m_pcUpgrade->PlaceCount;
  });
}

// Hides every picture of the node and remembers the last one that fits the ingredient level. It
// stays hidden here, because a picture is shown only when an item arrives. The touch bounds follow
// the selection zone chosen in the same way.
void CAutoCooker::ShowPlaceOutput(CItemNode* node)
{
  CItemData& item = node->GetItemData();
  const int level = IngredientLevel();
  item.m_pOutputObject = nullptr;
  for (SItemObject* record : item.m_objects) {
    record->object->SetVisible(false);
    if (AnyOr(record->ingredientUpgrade, level))
      item.m_pOutputObject = record->object;
  }
  for (const IObject* zone : item.m_extraObjects)
    if (AnyOr(GetPropertyIngredientUpgrade(zone), level))
      node->SetBounds(zone);
}

// Has to run again after a change of ingredient level, since the output pictures and touch bounds
// are chosen here. The hook for derived kinds comes last, when these choices are complete.
void CAutoCooker::RefreshVisuals()
{
  RefreshVisibleParts();
  const int level = IngredientLevel();
  if (!IsEarlyRestaurant()) {
    for (CItemNode* node : m_lPlaceNodes)
      ShowPlaceOutput(node);
    ShowPlaceOutput(m_pDragNode);
  } else {
    for (CItemNode* node : m_lPlaceNodes) {
      CItemData& item = node->GetItemData();
      item.m_pOutputObject = nullptr;
      for (SItemObject* record : item.m_objects) {
        record->object->SetVisible(false);
        // In early restaurants one place's list may hold pictures for several places, so the place
        // number has to fit as well as the level.
        if (AnyOr(record->ingredientUpgrade, level) && AnyOr(record->placeNr, node->m_iPlace))
          item.m_pOutputObject = record->object;
      }
      for (const IObject* zone : item.m_extraObjects)
        if (AnyOr(GetPropertyIngredientUpgrade(zone), level))
          node->SetBounds(zone);
    }
    CItemData& drag = m_pDragNode->GetItemData();
    drag.ClearObjects();
    for (IObject* part : m_lDragableParts)
      if (AnyOr(GetPropertyIngredientUpgrade(part), level))
        drag.m_pOutputObject = part;
  }
  // The drag rule of the item node carries the drag node's output picture.
  m_pDragNode->GetItemData().m_pSecondVisual = m_pDragNode->GetItemData().m_pOutputObject;
  ShowStateParts(COOK_IDLE);
  RuleOutBreakdownsWithoutParts();
  CApparatus::RefreshVisuals();
  OnVisualsRefreshed();
}

void CAutoCooker::SetEnabled(bool enabled, int place) { SetPlacesEnabled(enabled, place); }

void CAutoCooker::RefreshPresentation()
{
  CApparatus::RefreshPresentation();
  if (IsAutomatic())
    StartCooking(true);
}

// Puts a dragged item back on its place. The drag node is reset last, because its place number and
// picture are still needed before that.
void CAutoCooker::OnItemReleased(IItemNode* node)
{
  if (IObject* output = node->GetItemData().m_pOutputObject)
    output->SetVisible(false);
  OnItemArrived(node->GetPlaceNumber());
  node->Reset();
}

// Undoes what TakeItem did to the place: the picture shows again, the place is active and it no
// longer counts as dragged from. An unknown place number is ignored.
void CAutoCooker::OnItemArrived(int place)
{
  CItemNode* node = FindPlaceNode(place);
  if (!node)
    return;
  if (IObject* output = node->GetItemData().m_pOutputObject)
    output->SetVisible(true);
  node->m_bActive = true;
  node->m_bTakeable = false;
  node->GetItemData().m_eNodeState = ITEM_NODE_IDLE;
}

template <class Visit>
void CAutoCooker::ForAllLevelParts(Visit visit) const
{
  ForLevelParts(visit);
  if (IsEarlyRestaurant())
    for (const IObject* part : m_lDragableParts)
      if (MatchesLevels(part))
        visit(part);
}

// Visits the same parts and nodes as AcquireResources. A list added to one must be added to the
// other, or requests and releases no longer match.
void CAutoCooker::ReleaseResources()
{
  if (!ReleaseGuarded())
    return;
  ForAllLevelParts(ReleaseLayoutPart);
  for (CItemNode* node : m_lPlaceNodes)
    node->GetItemData().ReleaseVisibleResources();
  m_pDragNode->GetItemData().ReleaseVisibleResources();
}

void CAutoCooker::AcquireResources()
{
  if (!AcquireGuarded())
    return;
  ForAllLevelParts(RequestLayoutPart);
  for (CItemNode* node : m_lPlaceNodes)
    node->GetItemData().RequestVisibleResources();
  m_pDragNode->GetItemData().RequestVisibleResources();
}

// The item has left for good, so its place becomes free. An automatic machine whose places were
// all taken was not restarted by FillPlaces; the freed place is what sets it going again here.
void CAutoCooker::OnItemUsed(int place)
{
  if (CItemNode* node = FindPlaceNode(place))
    node->Reset();
  if (IsAutomatic() && IsAutomaticCycleOver()) {
    StartWorking(true);
    StartCooking(true);
  }
}

// Drops the pointers into the layout but keeps the nodes, so the layout can be bound again. The
// drag node is checked because it is null until CreateItemNodes has run.
void CAutoCooker::UnbindLayout()
{
  CApparatus::UnbindLayout();
  m_pSelectionZone = nullptr;
  m_lParts.clear();
  m_lVisibleParts.clear();
  m_lDragableParts.clear();
  for (CItemNode* node : m_lPlaceNodes)
    node->GetItemData().ClearObjects();
  if (m_pDragNode)
    m_pDragNode->GetItemData().ClearObjects();
}

void CAutoCooker::Update(const Vector2& pointer, float dt)
{
  const bool automatic = IsAutomatic();
  if (!automatic)
    UpdateVisibleEffects(dt);
  if (m_bEnabled) {
    if (m_eCookState == COOK_COOKING) {
      // An automatic cycle yields one item, while a batch started by hand yields BatchSize items
      // when its own timer runs out.
      if (automatic ? IsAutomaticCycleOver() : AdvanceBatchTimer(dt))
        FillPlaces(automatic ? 1 : BatchSize());
    } else if (m_eCookState != COOK_IDLE) {
      ZARN_FATAL("%s m_pcItemData->m_eState not defined", GetName());
    }
    if (!automatic)
      UpdateDelayedActive(dt);
    CApparatus::Update(pointer, dt);
  }
  // Outside the enabled check, so an item in the player's hand is still updated while the machine
  // is disabled.
  m_pDragNode->Update(pointer, dt);
}

// Hands out n items in place order, with n counting down as places take them. With n = 2, place 1
// occupied and places 2 and 3 free, the items land on 2 and 3. Items for which no place is found
// are dropped.
void CAutoCooker::FillPlaces(int n)
{
  // The counters are given the full batch, before it is known how many items find a place.
  if (GetLocationNr() == kPancakeLocation)
    AddKitchenCounter(1343, float(n));
  else if (GetLocationNr() == kLocation21)
    AddKitchenCounter(1343, float(n) * 0.0015f);
  for (size_t i = 0; i < m_lPlaceNodes.size() && n > 0; ++i) {
    CItemNode* node = m_lPlaceNodes[i];
    if (!node->m_bShown)
      continue;
    if (!node->m_bTakeable && !node->m_bActive) {
      ReceiveOnPlace(node);
      --n;
      continue;
    }
    CItemNode* next = i + 1 < m_lPlaceNodes.size() ? m_lPlaceNodes[i + 1] : nullptr;
    // If the item of place 1 is in hand and place 2 is empty, the new item goes to place 1 and the
    // dragged one is given place 2 as its home. Without the option, place 1 stays reserved for the
    // dragged item.
    if (m_bOnCookIgnoreDragingPlace && node->m_bTakeable && next && next->m_bShown && !next->m_bActive) {
      // The dragged item now belongs to the next place.
      m_pDragNode->m_iPlace = next->m_iPlace;
      if (const IObject* output = next->GetItemData().m_pOutputObject)
        m_pDragNode->m_home = output->GetOffset();
      // Both flags move together with the drag: the next place is now reserved and this one is
      // open for the new item. If items remain, the loop meets the next place as the dragged one
      // and may shift it once more.
      next->m_bTakeable = true;
      node->m_bTakeable = false;
      ReceiveOnPlace(node);
      --n;
    }
  }
  // Cooking is ended before the check below, so an automatic machine can start its next batch from
  // a finished state.
  FinishCooking(true);
  const bool placeFree = std::any_of(m_lPlaceNodes.begin(), m_lPlaceNodes.end(), [](const CItemNode* node) {
    return node->m_bShown && !node->m_bActive && !node->m_bTakeable;
  });
  // With no free place the machine stays stopped until OnItemUsed starts it again.
  if (IsAutomatic() && RestartsAfterBatch() && placeFree) {
    StartWorking(true);
    StartCooking(true);
  }
}

// Runs once per item, so a batch of three sends three cooked events and reports three dishes. The
// visible picture together with m_bActive makes the item ready for TakeFinishedItem and closes the
// place to FillPlaces.
void CAutoCooker::ReceiveOnPlace(CItemNode* node)
{
  CItemData& item = node->GetItemData();
  if (item.m_pOutputObject)
    item.m_pOutputObject->SetVisible(true);
  node->m_bActive = true;
  item.m_iCookStage = 2;
  if (!IsAutomatic())
    StartFinishedEmitters(node->m_iPlace);
  SendApparatusEvent(EUserEventType::Cooked, item.m_pOutputItem, node->m_iPlace);
  if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
    if (item.m_pOutputItem)
      tasks->OnDishMade(item.m_pOutputItem->GetName(), item.m_pOutputItem);
  if (GetLocationNr() == kDonutLocation && item.m_pOutputItem && Is(item.m_pOutputItem->GetName(), "Donut"))
    AddKitchenCounter(1343, 1.0f);
}

// Place -1 asks for the machine as a whole, which only knows its selection zone. Every request
// that finds nothing gets the origin.
Vector2 CAutoCooker::GetPartPosition(const char* part, int place)
{
  if (place == -1)
    return Is(part, "SelectionZone") && m_pSelectionZone ? m_pSelectionZone->GetPosition() : Vector2{0.0f, 0.0f};
  CItemNode* node = place > 0 ? FindPlaceNode(place) : nullptr;
  if (!node)
    return {0.0f, 0.0f};
  const CItemData& item = node->GetItemData();
  if (Is(part, "Output"))
    return item.m_pOutputObject ? item.m_pOutputObject->GetPosition() : Vector2{0.0f, 0.0f};
  if (Is(part, "SelectionZone"))
    for (const IObject* zone : item.m_extraObjects) {
      if (GetPropertyPlaceNR(zone) != place)
        continue;
      // An upgrade level on the zone decides alone; the ingredient level is consulted only when
      // the zone has none, and a zone with neither always fits. The first fitting zone is used.
      const bool fits = zone->HasProperty("ApparatusUpgrade") ? GetPropertyApparatusUpgrade(zone) == GetUpgradeLevel()
                        : zone->HasProperty("IngredientUpgrade")
                            ? GetPropertyIngredientUpgrade(zone) == IngredientLevel()
                            : true;
      if (fits)
        return zone->GetPosition();
    }
  return {0.0f, 0.0f};
}

void CAutoCooker::ResetItems()
{
  for (CItemNode* node : m_lPlaceNodes)
    if (node->m_bShown)
      node->GetItemData().ArmEffects();
}

// Empties all places and the hand without sending events. An automatic machine then begins cooking
// by itself, while the others wait for a tap.
void CAutoCooker::ResetForLevel()
{
  for (CItemNode* node : m_lPlaceNodes) {
    if (IObject* output = node->GetItemData().m_pOutputObject)
      output->SetVisible(false);
    node->Reset();
  }
  m_pDragNode->Reset();
  if (IObject* output = m_pDragNode->GetItemData().m_pOutputObject)
    output->SetVisible(false);
  StopVisibleEffects();
  if (IsAutomatic())
    StartCooking(false);
  else
    FinishCooking(false);
  m_fFadeTimer = 0.0f;
}

// A place counts as finished when its picture is visible and its item is not already being
// dragged. Hidden or disabled places are passed over even if they are hit.
bool CAutoCooker::TakeFinishedItem(const Vector2& point, IItemNode** dragSlot)
{
  auto finished = [&point](CItemNode* node) {
    const IObject* output = node->GetItemData().m_pOutputObject;
    return node->HitTest(point) && node->m_bShown && output && output->IsVisible() && !node->m_bTakeable &&
           node->m_bEnabled;
  };
  CItemNode* taken = FindInTakeOrder(finished);
  if (!taken)
    return false;
  // HandOutItem first returns an item still in hand and only then runs TakeItem, which overwrites
  // the drag node.
  HandOutItem(*m_pDragNode, *taken, dragSlot, [this, taken] { TakeItem(taken); });
  return true;
}

// Taking comes before starting, so a tap on a finished item never begins a new batch instead.
int CAutoCooker::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  if (TakeFinishedItem(point, dragSlot))
    return kTapDragStarted;
  return TapToStart(point);
}

// Moves an item from its place to the drag node. The place is emptied but stays reserved, so that
// the item can come back.
void CAutoCooker::TakeItem(CItemNode* place)
{
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
  CItemData& from = place->GetItemData();
  CItemData& to = m_pDragNode->GetItemData();
  // The copy comes first, so the drag picture read next is the one that belongs to the copied
  // item.
  from.CopyTo(to);
  IObject* carried = to.m_pOutputObject;
  if (carried)
    carried->SetVisible(true);
  m_pDragNode->m_bActive = true;
  if (from.m_pOutputObject)
    from.m_pOutputObject->SetVisible(false);
  place->m_bActive = false;
  if (carried && from.m_pOutputObject) {
    // The drag picture starts exactly where the place's picture was, and home and current position
    // are set alike, so the item does not jump when it is picked up.
    carried->SetOffset(from.m_pOutputObject->GetOffset());
    carried->UpdateTransform();
    m_pDragNode->m_home = m_pDragNode->m_current = from.m_pOutputObject->GetOffset();
  }
  // Remembered so that OnItemReleased and HandOutItem know where to return the item.
  m_pDragNode->m_iPlace = place->m_iPlace;
  // DropOnPlaces accepts an item only in this state.
  to.m_eNodeState = ITEM_NODE_DRAGGED;
  // The place is no longer active but must not look free: this flag keeps FillPlaces from treating
  // it as empty while the item is in hand.
  place->m_bTakeable = true;
  m_pDragNode->m_bTakeable = false;
}

} // namespace Ovenfly
