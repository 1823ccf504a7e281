/*
 * Runs a machine's cup places: each takes a cup and further ingredients, and a finished drink
 * leaves through one shared drag node. CreateItemNodes must run before layout binding, which hands
 * pictures to the nodes it made. On release, an item from elsewhere is offered first as a cup and
 * then as an ingredient; a tap moves a drink from its place to the drag node. The highlight flags
 * run parallel to the node list, while the enlarged pictures are registered with the game-wide
 * highlighter.
 */
#include "Src/Apparatus/Location33/ovLoc33EspressoMachine.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <tinyxml2.h>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Src/Apparatus/Location33/ovLoc33Helper.h"
#include "Src/Apparatus/ovDishLayoutDelegate.h"
#include "Src/Game/ovApparatusSounds.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovDropHighlighter.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Nodes/ovLoc33MultiNode.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;
using L::IObject;

// The dragged item's only held item, else null.
const SItemRecord* OnlyHeld(IItemNode* dragged)
{
  // The result points into the dragged item's own list, so it must not be used once that list is
  // cleared or reset.
  const std::vector<SItemRecord>& held = dragged->GetItemData().m_held;
  return held.size() == 1 ? &held.front() : nullptr;
}

// The item is handed over: used up, and out of its owner's hand.
void HandOver(IItemNode* dragged)
{
  dragged->GetItemData().m_eNodeState = ITEM_NODE_USED;
  if (CApparatusNode* node = AsApparatusNode(dragged))
    node->m_bTakeable = true;
}

} // namespace

// The game-wide highlighter forgets the machine's pictures without touching
// them, as the layout may be gone already.
CLoc33EspressoMachine::~CLoc33EspressoMachine()
{
  CDropHighlighter::Instance().ForgetAllOf(this);
  m_lMultiNodes.clear();
}

void CLoc33EspressoMachine::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CAutoCooker::ParseEquipmentXML(element);
  const char* helper = element->Attribute("HelperApparatus");
  m_szHelperApparatus = helper ? helper : "";
  // A negative count is raised to 0 first, since the cast to size_t would turn it into a huge
  // size.
  m_Highlighted.assign(size_t(std::max(m_iMaxPlaceCount, 0)), false);
}

void CLoc33EspressoMachine::CreateItemNodes()
{
  m_pHelperApparatus = FindHelperApparatus(*this, m_szHelperApparatus);
  m_pMultiDragNode = CreateCupMachineNodes(*this, m_pHelperApparatus, m_lMultiNodes);
  // The flags share their index with the node list, so they grow when more nodes were created than
  // the parsed place count allowed for.
  if (m_Highlighted.size() < m_lMultiNodes.size())
    m_Highlighted.resize(m_lMultiNodes.size(), false);
}

CLoc33MultiNode* CLoc33EspressoMachine::FindMultiNode(int place) const
{
  for (CLoc33MultiNode* node : m_lMultiNodes)
    if (node->m_iPlace == place)
      return node;
  return nullptr;
}

bool CLoc33EspressoMachine::InUse(const CItemNode* node) const
{
  // With PlaceCount 2, places 1 and 2 are open and 3 is closed. Without an upgrade only an
  // automatic machine has open places.
  return IsAutomatic() || (m_pcUpgrade && node->m_iPlace <= m_pcUpgrade->PlaceCount);
}

bool CLoc33EspressoMachine::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  const int place = object->HasProperty("PlaceNR") ? GetPropertyPlaceNR(object) : -1;
  // An object with a place number stops here and never reaches CAutoCooker, and the result is
  // false even when a node took it. A number of -1 counts as none.
  if (place != -1) {
    for (CLoc33MultiNode* node : m_lMultiNodes)
      if (node->m_iPlace == place)
        node->AddObject(object);
    return false;
  }
  if (Is(GetPropertyApparatusPart(object), "DragableItem"))
    m_pMultiDragNode->AddObject(object);
  return CAutoCooker::BindLayoutObject(object, kitchen);
}

void CLoc33EspressoMachine::RegisterSpineEvents()
{
  CAutoCooker::RegisterSpineEvents();
  RegisterDishLayoutDelegate(*this, *this);
}

// Gives the cup to the first open place hit. It reads the front of the held list, so it relies on
// OnPointerUp having checked that exactly one item is held.
bool CLoc33EspressoMachine::DropCup(const Vector2& point, IItemNode* dragged)
{
  const CItemData& carried = dragged->GetItemData();
  if ((carried.m_iCookStage != 1 && carried.m_iCookStage != 2) || !IsCupFor(dragged, m_pHelperApparatus))
    return false;
  for (CLoc33MultiNode* node : m_lMultiNodes) {
    if (!InUse(node) || !node->FindInputZone(point, dragged) || !node->m_bShown || !node->m_bEnabled)
      continue;
    node->m_bActive = true;
    // carried refers to the same data that is cleared next, so the cup's item has to be read
    // before that.
    node->OnBaseDelivered(carried.m_held.front().item);
    dragged->GetItemData().m_held.clear();
    if (const CApparatusSounds* sounds = m_pcLocationData ? m_pcLocationData->GetApparatusSounds() : nullptr)
      sounds->PlayNamed(GetName(), "InsertCup");
    HandOver(dragged);
    SendApparatusEvent(EUserEventType::Placed, node->GetItemData().m_pOutputItem, node->m_iPlace);
    return true;
  }
  return false;
}

bool CLoc33EspressoMachine::DropItem(const Vector2& point, IItemNode* dragged)
{
  // OnlyHeld must not give null here, which OnPointerUp has checked. The record is copied, so
  // resetting the dragged data later cannot touch it.
  const SItemRecord held = *OnlyHeld(dragged);
  if (held.item == static_cast<const COutputItem*>(m_pcBaseIngredient))
    return false;
  CApparatusNode* carried = AsApparatusNode(dragged);
  CApparatus* source = carried ? carried->GetOwner() : nullptr;
  for (CLoc33MultiNode* node : m_lMultiNodes) {
    // PutItem is tested last because it acts on the place; a refusal moves the search on to the
    // next one.
    if (!InUse(node) || !node->m_bShown || !node->HitsInputZone(point) || !node->m_bEnabled ||
        !node->PutItem(held, source, false))
      continue;
    node->m_bActive = true;
    dragged->GetItemData().Reset();
    HandOver(dragged);
    return true;
  }
  return false;
}

bool CLoc33EspressoMachine::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  auto* node = dragged ? AsApparatusNode(dragged) : nullptr;
  if (node && dragged->GetItemData().m_eNodeState == ITEM_NODE_DRAGGED && OnlyHeld(dragged) &&
      node->GetOwner() != this) {
    // The drop is tested at the pointer plus the grab offset: pointer (100, 50) with offset (0,
    // 20) tests (100, 70). The base call below still gets the plain pointer.
    const Vector2 at{point.x + node->m_grabOffset.x, point.y + node->m_grabOffset.y};
    if (DropCup(at, dragged) || DropItem(at, dragged))
      return true;
  }
  return CApparatus::OnPointerUp(point, dragged);
}

void CLoc33EspressoMachine::RestorePlace(CLoc33MultiNode* node, size_t index)
{
  m_Highlighted[index] = false;
  // A Spine picture's scale is its skeleton's: a transform update would
  // undo it.
  if (IObject* cup = node->GetPourSpine())
    CDropHighlighter::Instance().Restore(cup);
}

// Tells whether the place is highlighted after this move; on false, OnPointerMove restores a place
// that was still enlarged.
bool CLoc33EspressoMachine::HighlightPlace(CLoc33MultiNode* node, size_t index, const Vector2& point,
                                           IItemNode* dragged, bool taken)
{
  if (taken || (!dragged && m_Highlighted[index]) || !node->HitsInputZone(point) || !node->m_bActive ||
      node->m_bTakeable || !dragged)
    return false;
  const SItemRecord* held = OnlyHeld(dragged);
  if (!held || held->item == static_cast<const COutputItem*>(m_pcBaseIngredient) ||
      !node->GetItemData().HasItem(*held))
    return false;
  IObject* cup = node->GetPourSpine();
  // Only the move that enters the place enlarges the cup, so a pointer resting there does not
  // enlarge it again.
  if (!m_Highlighted[index] && cup) {
    CDropHighlighter& scaler = CDropHighlighter::Instance();
    scaler.Register(cup, this);
    scaler.Enlarge(cup);
  }
  m_Highlighted[index] = true;
  return true;
}

bool CLoc33EspressoMachine::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  Vector2 at = point;
  if (CApparatusNode* node = dragged ? AsApparatusNode(dragged) : nullptr;
      node && dragged->GetItemData().m_eNodeState == ITEM_NODE_DRAGGED)
    at = {point.x + node->m_grabOffset.x, point.y + node->m_grabOffset.y};
  // Only one place grows per move: the first in list order.
  bool taken = false;
  // The loop goes on after a hit so that the place left behind is restored: moving from place 1 to
  // place 2 shrinks the first and grows the second in one pass.
  for (size_t i = 0; i < m_lMultiNodes.size() && i < m_Highlighted.size(); ++i) {
    CLoc33MultiNode* node = m_lMultiNodes[i];
    if (!node->m_bEnabled || !InUse(node))
      continue;
    if (HighlightPlace(node, i, at, dragged, taken))
      taken = true;
    else if (m_Highlighted[i])
      RestorePlace(node, i);
  }
  return CApparatus::OnPointerMove(point, dragged);
}

int CLoc33EspressoMachine::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  auto takeable = [this, &point](CLoc33MultiNode* node) -> CLoc33MultiNode::Zone* {
    if (!InUse(node) || !node->m_bShown || node->m_bTakeable || !node->m_bEnabled)
      return nullptr;
    CLoc33MultiNode::Zone* zone = node->FindOutputZone(point, nullptr);
    return zone && node->CanTakeFromZone(zone) ? zone : nullptr;
  };
  CLoc33MultiNode* taken = nullptr;
  CLoc33MultiNode::Zone* zone = nullptr;
  const size_t n = m_lMultiNodes.size();
  for (size_t i = 0; i < n && !taken; ++i) {
    // With three nodes and reversed taking, i = 0, 1, 2 visits nodes 2, 1, 0, so the last place in
    // the list is served first.
    CLoc33MultiNode* node = m_lMultiNodes[m_bReverseOutputTake ? n - 1 - i : i];
    if ((zone = takeable(node)))
      taken = node;
  }
  if (!taken)
    return CAutoCooker::OnTap(point, dragSlot);
  CLoc33MultiNode* drag = m_pMultiDragNode;
  // There is a single drag node, so a drink still on it is settled first, with its arrival
  // reported for the place it came from. This must precede TakeItem, which overwrites that place
  // number.
  if (drag->m_bActive) {
    if (IObject* main = drag->GetItemData().m_pSecondVisual)
      main->SetVisible(false);
    OnItemArrived(drag->m_iPlace);
    drag->Reset();
  }
  if (dragSlot)
    *dragSlot = drag;
  taken->TakeOutput(drag, zone);
  TakeItem(taken);
  // The drink stays under the finger: no lift.
  drag->m_grabOffset = {0.0f, 0.0f};
  SendApparatusEvent(EUserEventType::DragStarted, drag->GetItemData().m_pOutputItem, taken->m_iPlace);
  ResetTakeMoneyOrder();
  return kTapDragStarted;
}

// Moves a drink by copying its data to the drag node and changing which picture shows. The place
// number goes along, so a later OnItemArrived can find the place again. Setting m_bTakeable on the
// place makes OnTap pass over it.
void CLoc33EspressoMachine::TakeItem(CItemNode* place)
{
  CItemData& from = place->GetItemData();
  CItemData& to = m_pMultiDragNode->GetItemData();
  from.CopyTo(to);
  IObject* carried = to.m_pSecondVisual;
  IObject* placed = from.m_pSecondVisual;
  if (carried)
    carried->SetVisible(true);
  m_pMultiDragNode->m_bActive = true;
  if (placed)
    placed->SetVisible(false);
  place->m_bActive = false;
  if (carried && placed) {
    // The carried picture starts exactly where the placed one stood, so the exchange causes no
    // visible jump.
    const Vector2 at = placed->GetOffset();
    carried->SetOffset(at);
    carried->UpdateTransform();
    m_pMultiDragNode->m_home = m_pMultiDragNode->m_current = at;
  }
  m_pMultiDragNode->m_iPlace = place->m_iPlace;
  to.m_eNodeState = ITEM_NODE_DRAGGED;
  place->m_bTakeable = true;
  m_pMultiDragNode->m_bTakeable = false;
}

void CLoc33EspressoMachine::Update(const Vector2& pointer, float dt)
{
  CAutoCooker::Update(pointer, dt);
  for (CLoc33MultiNode* node : m_lMultiNodes)
    node->Update(pointer, dt);
}

void CLoc33EspressoMachine::RefreshPresentation()
{
  CApparatus::RefreshPresentation();
  if (IsAutomatic())
    StartCooking(true);
  for (CLoc33MultiNode* node : m_lMultiNodes)
    if (InUse(node))
      node->RefreshParts();
  m_pMultiDragNode->RefreshParts();
  // A refresh ends every enlargement, even under a dragged item.
  for (size_t i = 0; i < m_lMultiNodes.size() && i < m_Highlighted.size(); ++i)
    if (m_Highlighted[i])
      RestorePlace(m_lMultiNodes[i], i);
  // Forgetting must follow the restoring above, because it leaves a picture's size as it is. The
  // Spine objects are then registered with this machine as owner, by which the destructor drops
  // them.
  CDropHighlighter& scaler = CDropHighlighter::Instance();
  for (CLoc33MultiNode* node : m_lMultiNodes) {
    for (const auto& [level, pictures] : node->m_pictures)
      for (const IObject* picture : pictures)
        scaler.Forget(picture);
    for (IObject* spine : node->m_ingredientSpines)
      scaler.Register(spine, this);
  }
}

void CLoc33EspressoMachine::OnItemArrived(int place)
{
  CAutoCooker::OnItemArrived(place);
  if (CLoc33MultiNode* node = FindMultiNode(place))
    node->OnArrived();
}

// Does more than search: it fills the given place with the named drink, without cooking, and
// returns that node's own item data. If no dish among the outputs has the name, or no node has the
// place number, it returns null and changes nothing.
CItemData* CLoc33EspressoMachine::FindOutputItem(const char* dishName, int place)
{
  CDish* dish = nullptr;
  for (COutputItem* output : m_lOutputs)
    if (output->m_eOutput == COutputItem::OUTPUT_DISH && Is(output->GetName(), dishName)) {
      dish = static_cast<CDish*>(output);
      break;
    }
  CLoc33MultiNode* node = dish ? FindMultiNode(place) : nullptr;
  if (!node)
    return nullptr;
  node->m_bActive = true;
  node->OnBaseDelivered(m_pcBaseIngredient);
  bool baseGiven = false;
  for (const SItemRecord& component : dish->m_components) {
    const bool base = component.item == static_cast<const COutputItem*>(m_pcBaseIngredient);
    // Repeats of the base are dropped: components base, base, A put the base once and then A.
    if (base && baseGiven)
      continue;
    baseGiven = baseGiven || base;
    node->PutItem(component, this, true);
  }
  node->SetPortionCount(0);
  node->ShowFinishedParts(true);
  CItemData& item = node->GetItemData();
  item.m_eNodeState = ITEM_NODE_PLACED;
  item.m_iCookStage = 2;
  return &item;
}

void CLoc33EspressoMachine::ReceiveItem(CIngredient* ingredient, CApparatus* from)
{
  const SItemRecord record{ingredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f};
  // Without an upgrade the count is 0 and the ingredient goes to no place.
  const int count = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  // Cups first; then any place, cup or not.
  for (bool cupsOnly : {true, false})
    for (int place = 1; place <= count; ++place) {
      CLoc33MultiNode* node = FindMultiNode(place);
      const IObject* cup = node ? node->GetPourSpine() : nullptr;
      // With two places and a visible cup only in place 2, the first pass tries 2 and the second
      // tries 1, then 2 again. The first PutItem that succeeds ends the search.
      if (node && (!cupsOnly || (cup && cup->IsVisible())) && node->PutItem(record, from, false))
        return;
    }
}

Vector2 CLoc33EspressoMachine::GetPartPosition(const char* part, int place)
{
  const bool zone = Is(part, "SelectionZone");
  if (!zone && !Is(part, "Output"))
    return CAutoCooker::GetPartPosition(part, place);
  const CLoc33MultiNode* node = FindMultiNode(place);
  // A caller cannot tell this (0, 0) for an unknown place from a real position at the origin.
  if (!node)
    return {0.0f, 0.0f};
  return zone ? node->GetInputPosition() : node->GetOutputPosition();
}

void CLoc33EspressoMachine::LayoutDish(SRequestVisual& visual)
{
  const int restaurant = GetLocationNr();
  for (const auto& record : visual.records) {
    // Hidden first, so a missing dish, object or ingredient leaves the picture hidden. With the
    // ingredient at level 2, its picture marked 2 shows and the one marked 1 does not.
    record->visible = false;
    if (!visual.dish || !record->object || !Is(GetPropertyDish(record->object), visual.dish->GetName()))
      continue;
    const char* name = GetPropertyIngredientLoc(record->object, restaurant);
    const CIngredient* ingredient = m_pcLocationData && !Empty(name) ? m_pcLocationData->FindIngredient(name) : nullptr;
    record->visible = ingredient && GetPropertyIngredientUpgrade(record->object) == ingredient->GetUpgradeLevel();
  }
}

// Visits the drag node's pictures that match the current levels. Acquiring and releasing both
// select through it, so a level that changes between the two would make the release visit other
// pictures than were requested.
template <class Visit>
void CLoc33EspressoMachine::ForDragResources(Visit visit) const
{
  const int restaurant = GetLocationNr();
  for (const SItemObject* record : m_pMultiDragNode->GetItemData().m_objects) {
    const IObject* object = record->object;
    bool fits = GetPropertyApparatusUpgrade(object) == GetUpgradeLevel();
    // An ingredient level on the picture overrides the machine's: a picture marked 3 fits only
    // while its ingredient is at level 3. Failing that, a target apparatus makes the helper's
    // level decide, and without a helper it does not fit.
    if (GetPropertyIngredientUpgrade(object) != -1) {
      const char* name = GetPropertyIngredientLoc(object, restaurant);
      const CIngredient* ingredient =
          m_pcLocationData && !Empty(name) ? m_pcLocationData->FindIngredient(name) : nullptr;
      fits = ingredient && GetPropertyIngredientUpgrade(object) == ingredient->GetUpgradeLevel();
    } else if (!Empty(GetPropertyTargetApparatus(object))) {
      fits = m_pHelperApparatus && GetPropertyIngredientTypeID(object) == m_pHelperApparatus->GetUpgradeLevel();
    }
    if (fits)
      visit(object);
  }
}

void CLoc33EspressoMachine::ReleaseResources()
{
  // Read before the base call, so that nothing the base class changes while releasing can alter
  // the answer. If nothing was held, the places and drag pictures are left alone.
  const bool held = m_pcLocationData && m_pcLocationData->IsLoaded() && m_bResourcesHeld;
  CAutoCooker::ReleaseResources();
  if (!held)
    return;
  for (CLoc33MultiNode* node : m_lMultiNodes)
    if (InUse(node))
      node->ReleaseResources();
  ForDragResources([](const IObject* object) { ReleaseObjectResource(object, true, false); });
}

void CLoc33EspressoMachine::AcquireResources()
{
  if (!m_pcLocationData || !m_pcLocationData->IsLoaded())
    return;
  // Takes the same groups in the same order as ReleaseResources: the base class, the places in
  // use, then the drag pictures. A change to one needs the same change in the other.
  CAutoCooker::AcquireResources();
  for (CLoc33MultiNode* node : m_lMultiNodes)
    if (InUse(node))
      node->AcquireResources();
  ForDragResources([](const IObject* object) { RequestResource(GetObjectResource(object), true); });
}

} // namespace Ovenfly
