/*
 * Stores finished candies in numbered places and gives them back through one shared drag node. A
 * drop copies the carried item into the first fitting free place, and a tap copies it back into
 * the drag node, so candy data moves between nodes by copy. Two flags steer this: m_bActive marks
 * a node that holds a candy, and m_bTakeable marks a place whose candy is being carried, which
 * drops pass over. Each change of a place also switches its indicator and candy pictures, so the
 * data must be in the place before its door is opened.
 */
#include "Src/Apparatus/Location26/ovLoc26Freezer.h"

#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/Location26/ovLoc26Candy.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovLockedTableApparatusItem.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
using L::IObject;

} // namespace

// The covers belong to the location and are matched by this freezer's name. With no location data,
// or data of another type, the cast gives null and nothing is visited.
template <class Visit>
void CLoc26Freezer::ForLockedCovers(Visit visit) const
{
  if (const auto* location = dynamic_cast<const CLocationData*>(m_pcLocationData))
    for (const auto& cover : location->m_lockedTableObjects)
      if (Is(cover->m_pApparatusName, GetName()))
        visit(*cover);
}

// Indicators, outputs and the drag picture are consumed here with false; other parts go on to
// CWarmer.
bool CLoc26Freezer::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  const char* part = GetPropertyApparatusPart(object);
  if (Is(part, "Indicator")) {
    m_vecIndicators.push_back(object);
    return false;
  }
  if (Is(part, "Output")) {
    // An Output of no place, or of a place the freezer lacks, binds nothing.
    CItemNode* node = FindPlaceNode(GetPropertyPlaceNR(object));
    if (!node || GetPropertyPlaceNR(object) == -1)
      return false;
    // A dummy only lends its position and scale to the place. A real picture is attached to the
    // node and drawn.
    if (object->GetTypeID() == L::OBJECT_DUMMY) {
      node->GetItemData().m_pOutputObject = object;
      node->GetItemData().m_fFraction = GetPropertyScalePercent(object);
    } else {
      AttachNodeObject(node, object, kitchen);
    }
    return false;
  }
  if (Is(part, "DragableItem") && object->GetTypeID() != L::OBJECT_DUMMY) {
    // A carried candy follows the pointer and is put away only while this
    // picture shows.
    if (m_pDragNode && !m_pDragNode->GetItemData().m_pOutputObject)
      m_pDragNode->GetItemData().m_pOutputObject = object;
    AttachNodeObject(m_pDragNode, object, kitchen);
    return false;
  }
  return CWarmer::BindLayoutObject(object, kitchen);
}

// Each picture is hidden and added to the node, but only the first one gets the node's render
// function, since m_bRenderBound then ends the method early.
void CLoc26Freezer::AttachNodeObject(CItemNode* node, IObject* object, L::CLayout2D* kitchen)
{
  if (!node)
    return;
  object->SetVisible(false);
  node->GetItemData().ShowIngredientObject(object);
  if (node->m_bRenderBound)
    return;
  if (kitchen)
    AttachSubstituteDelegate(kitchen, object, node->GetRenderFunction());
  node->m_bRenderBound = true;
}

void CLoc26Freezer::UnbindLayout()
{
  m_vecIndicators.clear();
  CWarmer::UnbindLayout();
}

// An indicator shows only if its own state equals the new one: with ACTIVE, the place's "Active"
// indicator appears and its "Idle" one hides. Indicators of other places are left alone.
void CLoc26Freezer::ShowIndicatorState(int place, EApparatusState state)
{
  for (IObject* indicator : m_vecIndicators)
    if (GetPropertyPlaceNR(indicator) == place)
      indicator->SetVisible(ApparatusStateFromString(GetPropertyApparatusState(indicator)) == state);
}

void CLoc26Freezer::RegisterSpineEvents()
{
  CApparatus::RegisterSpineEvents();
  ForLockedCovers([](const CLockedTableApparatusItem& cover) {
    if (IObject* object = cover.GetObject())
      object->SetVisible(false);
  });
}

// Without an upgrade, or at level -1, covers and indicators stay as they are. At level 1 a cover
// of level 2 is shown, while one of level 1 is not touched.
void CLoc26Freezer::RefreshPresentation()
{
  CWarmer::RefreshPresentation();
  if (!m_pcUpgrade || m_pcUpgrade->Level == -1)
    return;
  const int level = m_pcUpgrade->Level;
  // Only shown here: the covers come off in RegisterSpineEvents.
  ForLockedCovers([level](const CLockedTableApparatusItem& cover) {
    if (IObject* object = cover.GetObject(); object && cover.m_iUpgradeLevel > level)
      object->SetVisible(true);
  });
  // Places count from 1, so a PlaceCount of 3 resets the indicators of places 1, 2 and 3.
  for (int place = 1; place <= m_pcUpgrade->PlaceCount; ++place)
    ShowIndicatorState(place, APPARATUS_STATE_IDLE);
}

// Reads the candy from the place's node, so the item must already be there. ShowCandyPictures gets
// 0 for a candy in a place and 1 for a carried one.
void CLoc26Freezer::OpenDoor(int place)
{
  CWarmer::OpenDoor(place);
  if (CItemNode* node = FindPlaceNode(place))
    ShowCandyPictures(*node, 0);
  ShowIndicatorState(place, APPARATUS_STATE_ACTIVE);
}

// Runs when a candy is back in its place. A finished candy gives the drop sound of its source, and
// a single ingredient the sound for returning to the start position. Several ingredients without
// an output item stay silent.
void CLoc26Freezer::OnItemArrived(int place)
{
  CWarmer::OnItemArrived(place);
  CItemNode* node = FindPlaceNode(place);
  if (!node)
    return;
  ShowCandyPictures(*node, 0);
  ShowIndicatorState(place, APPARATUS_STATE_ACTIVE);
  const CItemData& item = node->GetItemData();
  if (item.m_pOutputItem) {
    // The drag node may have been emptied before the item landed.
    const COutputItem* carried = m_pDragNode ? m_pDragNode->GetItemData().m_pOutputItem : nullptr;
    PlayCandySourceSound(carried ? carried : item.m_pOutputItem, APPARATUS_SOUND_OBJ_DROPED);
  } else if (item.m_held.size() == 1) {
    PlayCandySourceSound(item.m_held.front().item, APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS);
  }
}

void CLoc26Freezer::ReleaseResources()
{
  // Read before the base call, which may clear m_bResourcesHeld; afterwards it would be unknown
  // whether the indicators were held.
  const bool held = m_bResourcesHeld && m_pcLocationData && m_pcLocationData->IsLoaded();
  CWarmer::ReleaseResources();
  if (held)
    for (const IObject* indicator : m_vecIndicators)
      ReleaseLayoutPart(indicator);
}

void CLoc26Freezer::AcquireResources()
{
  CWarmer::AcquireResources();
  if (m_pcLocationData && m_pcLocationData->IsLoaded())
    for (const IObject* indicator : m_vecIndicators)
      RequestLayoutPart(indicator);
}

// Returns true only when a place took the candy. Otherwise the carried node is left unchanged, so
// the drop can still be handled elsewhere.
bool CLoc26Freezer::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  auto* carried = dynamic_cast<CItemNode*>(dragged);
  if (!carried || carried->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED)
    return false;
  CItemData& item = carried->GetItemData();
  // The test point is the pointer plus the grab offset, so a picture lifted off the pointer is
  // dropped where it is seen.
  const Vector2 at{point.x + carried->m_grabOffset.x, point.y + carried->m_grabOffset.y};
  const bool candy = (item.m_iCookStage == 1 || item.m_iCookStage == 2) && CanHold(item.m_pOutputItem);
  if (!candy)
    return false;
  for (CItemNode* node : m_lPlaceNodes) {
    // Besides occupied places, this skips the one whose candy is being carried, because PickUpItem
    // set its m_bTakeable.
    if (!node->m_bShown || !node->m_bEnabled || node->m_bActive || node->m_bTakeable || !node->HitTest(at))
      continue;
    PlayCandySourceSound(CandySource(item), APPARATUS_SOUND_OBJ_DROPED);
    if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
      tasks->OnFoodWarmerItemPlaced(node);
    CItemData& place = node->GetItemData();
    item.CopyTo(place);
    // Set after the copy, as the source is still in the dragged state and the stored candy must
    // not be.
    place.m_eNodeState = ITEM_NODE_IDLE;
    node->m_bActive = true;
    if (place.m_pOutputObject)
      place.m_pOutputObject->SetVisible(true);
    OpenDoor(node->m_iPlace);
    // Marks the carried item as spent; a second drop of it fails the ITEM_NODE_DRAGGED test above.
    item.m_eNodeState = ITEM_NODE_USED;
    carried->m_bTakeable = true;
    SendApparatusEvent(EUserEventType::Placed, place.m_pOutputItem, node->m_iPlace);
    SendApparatusEvent(EUserEventType::ApparatusTurnedOn, place.m_pOutputItem, node->m_iPlace);
    ResetTakeMoneyOrder();
    return true;
  }
  return false;
}

int CLoc26Freezer::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  CItemNode* taken = nullptr;
  for (CItemNode* node : m_lPlaceNodes)
    if (node->m_bShown && node->m_bActive && node->HitTest(point) && node->m_bEnabled) {
      taken = node;
      break;
    }
  if (!taken || !m_pDragNode)
    return kTapNotHandled;
  if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
    tasks->OnFoodWarmerItemTaken(taken);
  // The drag node still holds an earlier candy. It is landed in its own place first, since
  // PickUpItem would overwrite it. Reset comes last because both calls need the node's place
  // number and OnItemArrived reads its item.
  if (m_pDragNode->m_bActive) {
    OpenDoor(m_pDragNode->m_iPlace);
    OnItemArrived(m_pDragNode->m_iPlace);
    m_pDragNode->Reset();
  }
  CloseDoor(taken->m_iPlace);
  ShowIndicatorState(taken->m_iPlace, APPARATUS_STATE_IDLE);
  if (dragSlot)
    *dragSlot = m_pDragNode;
  PickUpItem(taken);
  // Carried exactly at the pointer, with a mouse as with a finger.
  m_pDragNode->m_grabOffset = {0.0f, 0.0f};
  for (SItemObject* record : m_pDragNode->GetItemData().m_objects)
    if (record->visible)
      record->UpdateTransform(point);
  m_pDragNode->m_home = m_pDragNode->m_current = point;
  SendApparatusEvent(EUserEventType::DragStarted, m_pDragNode->GetItemData().m_pOutputItem, taken->m_iPlace);
  ResetTakeMoneyOrder();
  return kTapDragStarted;
}

// Needs a drag node, which OnTap has checked. The place keeps its data and is only marked inactive
// and takeable, so it stays reserved while the candy is away.
void CLoc26Freezer::PickUpItem(CItemNode* place)
{
  CItemData& from = place->GetItemData();
  CItemData& to = m_pDragNode->GetItemData();
  from.CopyTo(to);
  m_pDragNode->m_bActive = true;
  place->m_bActive = false;
  if (from.m_pOutputObject)
    from.m_pOutputObject->SetVisible(false);
  // The drag picture starts where the place's picture stood, so the candy doesn't jump on pick-up.
  if (to.m_pOutputObject) {
    if (from.m_pOutputObject)
      to.m_pOutputObject->SetOffset(from.m_pOutputObject->GetPosition());
    to.m_pOutputObject->SetVisible(true);
    to.m_pOutputObject->Update();
  }
  // Remembers the origin; OnTap uses this number to land a candy that is still in the drag node.
  m_pDragNode->m_iPlace = place->m_iPlace;
  to.m_eNodeState = ITEM_NODE_DRAGGED;
  place->m_bTakeable = true;
  m_pDragNode->m_bTakeable = false;
  ShowCandyPictures(*m_pDragNode, 1);
  PlayCandySourceSound(CandySource(to), APPARATUS_SOUND_OBJ_PICKED_UP);
}

} // namespace Ovenfly
