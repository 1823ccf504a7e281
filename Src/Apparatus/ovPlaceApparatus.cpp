/*
 * Gives apparatus with numbered places their common behaviour: binding layout parts, holding
 * picture resources, and lending a place's item to a single drag node. StartDrag points the drag
 * node at the place's own item data and marks the place takeable, and OnItemArrived undoes the
 * marks when the item returns. Derived classes add their own cycle on top. Nodes must be added
 * with AddPlaceNode before the layout is bound, because parts are matched to existing places by
 * number.
 */
#include "Src/Apparatus/ovPlaceApparatus.h"

#include <algorithm>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"
#include "Src/Nodes/ovApparatusNode.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;
using L::IObject;

} // namespace

void CPlaceApparatus::AddPlaceNode(CApparatusNode* node, int place)
{
  node->m_iPlace = place;
  // With a PlaceCount of 2, places 1 and 2 are shown and place 3 is created hidden. Without
  // upgrade data all start hidden.
  node->m_bShown = m_pcUpgrade && place <= m_pcUpgrade->PlaceCount;
  CItemData& item = node->GetItemData();
  item.SetOutputItem(m_pcBaseIngredient, false);
  FillItemOutputs(item);
  // Comes after the output item and its outputs are set, as the accepted items belong to that
  // content.
  item.UpdateAcceptedItems();
  m_lPlaces.push_back(node);
  m_lItemNodes.push_back(node);
}

// Returns null for a number that no place has, so callers must check. If two nodes had the same
// number, the first one added would be found.
CApparatusNode* CPlaceApparatus::FindPlace(int place) const
{
  for (CApparatusNode* node : m_lPlaces)
    if (node->m_iPlace == place)
      return node;
  return nullptr;
}

bool CPlaceApparatus::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  if (CApparatus::BindLayoutObject(object, kitchen))
    return true;
  if (!object->HasProperty("ApparatusPart")) {
    AddStatePart(object);
    return false;
  }
  // Numbers below 1 do not name a place; such parts are handled below as parts of the whole
  // machine.
  if (object->HasProperty("PlaceNR") && GetPropertyPlaceNR(object) >= 1) {
    BindPlacePart(object, kitchen);
    return false;
  }
  const char* part = GetPropertyApparatusPart(object);
  if (Is(part, "SelectionZone")) {
    Quad quad;
    GetSelectionQuad(*object, quad.data());
    m_lSelectionQuads.push_back(quad);
  } else if (Is(part, "DragableItem") && m_pcKindDragNode) {
    object->SetVisible(true);
    AttachSubstituteDelegate(kitchen, object, m_pcKindDragNode);
  } else if (Is(part, "TableIngredient")) {
    // Inserting at the front puts the part bound last first. GetPartPosition returns the first
    // match, so this order decides which picture's position is reported.
    m_lTableIngredients.insert(m_lTableIngredients.begin(), object);
  }
  return false;
}

void CPlaceApparatus::BindPlacePart(IObject* object, L::CLayout2D* kitchen)
{
  const char* part = GetPropertyApparatusPart(object);
  const int number = GetPropertyPlaceNR(object);
  for (CApparatusNode* place : m_lPlaces) {
    if (place->m_iPlace != number)
      continue;
    CItemData& item = place->GetItemData();
    if (Is(part, "SelectionZone")) {
      item.m_pSelectionObject = object;
      place->SetSelectionZone(object);
    } else if (Is(part, "Output")) {
      AcquireSubLayout(object);
      // The picture stays hidden until OnItemArrived shows it.
      object->SetVisible(false);
      item.ShowIngredientObject(object);
      if (!place->m_bRenderBound) {
        place->m_bRenderBound = true;
        item.m_pOutputObject = object;
        item.m_bOutputIsScene = object->GetTypeID() == L::OBJECT_LAYOUT2D;
        AttachSubstituteDelegate(kitchen, object, place);
      }
    }
  }
}

// The part must fit the machine's level and the base ingredient's level. An ingredient level of -1
// fits any ingredient; a part with level 2 is left out while the ingredient is at 1, or when there
// is no base ingredient.
bool CPlaceApparatus::IsHeldTableStock(const IObject* part) const
{
  const int level = GetPropertyIngredientUpgrade(part);
  return IsPartOfLevel(part, GetUpgradeLevel()) &&
         (level == -1 || (m_pcBaseIngredient && level == m_pcBaseIngredient->GetUpgradeLevel()));
}

void CPlaceApparatus::RefreshVisuals()
{
  for (IObject* part : m_lTableIngredients)
    part->SetVisible(IsHeldTableStock(part));
  CApparatus::RefreshVisuals();
}

// The node must be a CApparatusNode, as the cast is unchecked. After StartDrag its item data is
// the home place's own, so the picture hidden here is the one that OnItemArrived shows again.
void CPlaceApparatus::OnItemReleased(IItemNode* node)
{
  auto* released = static_cast<CApparatusNode*>(node);
  released->m_bActive = false;
  if (CItemData* item = released->m_pItemData) {
    if (item->m_pOutputObject)
      item->m_pOutputObject->SetVisible(false);
    item->m_eNodeState = ITEM_NODE_IDLE;
  }
  OnItemArrived(released->m_iPlace);
}

void CPlaceApparatus::OnItemArrived(int number)
{
  if (CApparatusNode* place = FindPlace(number)) {
    place->m_bActive = true;
    place->m_bTakeable = false;
    place->ClearObjectMarks();
    CItemData& item = place->GetItemData();
    if (item.m_pOutputObject)
      item.m_pOutputObject->SetVisible(true);
    // The single item objects are made visible only if the output is not a scene.
    if (!item.m_bOutputIsScene)
      for (SItemObject* record : item.m_objects)
        record->visible = true;
  }
  PlaySound(APPARATUS_SOUND_OBJ_DROPED, false);
}

void CPlaceApparatus::AcquireResources()
{
  if (!AcquireGuarded())
    return;
  for (const IObject* part : m_lTableIngredients)
    if (IsHeldTableStock(part))
      RequestLayoutPart(part);
  for (CApparatusNode* place : m_lPlaces)
    place->GetItemData().RequestVisibleResources();
}

void CPlaceApparatus::ReleaseResources()
{
  if (!ReleaseGuarded())
    return;
  // The filter is worked out again here, so the machine and ingredient levels must be the same as
  // in AcquireResources for requests and releases to match.
  for (const IObject* part : m_lTableIngredients)
    if (IsHeldTableStock(part))
      ReleaseLayoutPart(part);
  for (CApparatusNode* place : m_lPlaces)
    place->GetItemData().ReleaseVisibleResources();
}

void CPlaceApparatus::UnbindLayout()
{
  // The list holds plain pointers to layout objects, so it is emptied before the base class lets
  // go of the layout.
  m_lTableIngredients.clear();
  CApparatus::UnbindLayout();
}

void CPlaceApparatus::Update(const Vector2& pointer, float dt)
{
  if (m_pcKindDragNode)
    m_pcKindDragNode->Update(pointer, dt);
  for (CApparatusNode* place : m_lPlaces)
    place->Update(pointer, dt);
  CApparatus::Update(pointer, dt);
}

Vector2 CPlaceApparatus::GetPartPosition(const char* part, int number)
{
  // Number -1 asks for a part of the whole machine, and numbers from 1 up for a part of that
  // place. Anything not found gives the origin.
  if (number == -1 && Is(part, "SelectionZone"))
    return m_lSelectionQuads.empty() ? Vector2{0.0f, 0.0f} : QuadCenter(m_lSelectionQuads.front().data());
  if (number == -1 && Is(part, "TableIngredient")) {
    for (const IObject* stock : m_lTableIngredients)
      if (IsHeldTableStock(stock))
        return stock->GetPosition();
    return {0.0f, 0.0f};
  }
  CApparatusNode* place = number >= 1 ? FindPlace(number) : nullptr;
  return place ? PlacePartPosition(*place, part) : Vector2{0.0f, 0.0f};
}

// One hit among the machine's zones is enough. Without zones the answer is false.
bool CPlaceApparatus::HitTest(const Vector2& point) const
{
  return std::any_of(m_lSelectionQuads.begin(), m_lSelectionQuads.end(),
                     [&point](const Quad& quad) { return IsPointInQuad(point, quad.data()); });
}

bool CPlaceApparatus::SetUpgradeLevel(int level, bool force)
{
  return ApplyUpgradeLevel(level, force, [this] { ShowPlacesUpToLevel(); });
}

void CPlaceApparatus::ResetForLevel()
{
  m_eApparatusState = APPARATUS_STATE_IDLE;
  for (CApparatusNode* place : m_lPlaces)
    ClearPlace(*place);
  if (m_pcKindDragNode) {
    // The drag node may still point at a place's item data. Detaching it first keeps Reset from
    // working on an item that belongs to a place.
    m_pcKindDragNode->m_pItemData = nullptr;
    m_pcKindDragNode->Reset();
  }
}

// An item that is out on the drag node does not count, since its place is inactive and takeable
// until the return.
bool CPlaceApparatus::IsFull(const CApparatusNode& place)
{
  return place.m_bShown && place.m_bActive && !place.m_bTakeable && place.m_bEnabled && place.m_pItemData &&
         !place.m_pItemData->m_held.empty();
}

void CPlaceApparatus::HandOutDrag(CApparatusNode* place, IItemNode** dragSlot)
{
  CApparatusNode* drag = m_pcKindDragNode;
  if (drag->m_bActive) {
    drag->Reset();
    OnItemArrived(drag->m_iPlace);
  }
  *dragSlot = drag;
  StartDrag(place);
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
}

void CPlaceApparatus::StartDrag(CApparatusNode* place)
{
  CApparatusNode* drag = m_pcKindDragNode;
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, false);
  drag->m_bActive = true;
  place->m_bActive = false;
  CItemData& item = place->GetItemData();
  // The item is lent and not copied: changes made during the drag reach the place's data directly,
  // and that data must outlive the drag.
  drag->m_pItemData = &item;
  if (item.m_pOutputObject) {
    item.m_pOutputObject->SetVisible(false);
    // Remembers where the picture was when the drag began.
    drag->m_home = item.m_pOutputObject->GetOffset();
  }
  drag->m_iPlace = place->m_iPlace;
  // The place is now inactive but takeable, which tells it apart from an empty one. OnItemArrived
  // clears the flag.
  place->m_bTakeable = true;
  drag->m_bTakeable = false;
  item.m_eNodeState = ITEM_NODE_DRAGGED;
}

} // namespace Ovenfly
