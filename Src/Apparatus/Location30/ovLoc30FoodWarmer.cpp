/*
 * Keeps grilled dishes on numbered places, where the player drops them and takes them off again.
 * Binding records the pictures of each place and of the drag node; after that a dish moves by
 * copying item data between the two, while MatchShownObjects turns on the same pictures at the
 * receiving end. OnPointerUp handles the drop, and OnTap goes through TakeTappedDish to PickUpItem
 * for the taking. Both ends of a move share the flags m_bActive and m_bTakeable, so they have to
 * be updated together.
 */
#include "Src/Apparatus/Location30/ovLoc30FoodWarmer.h"

#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

// Collects the pictures below a scene by recursion, handing position, scale and angle down already
// combined. A scene of scale 0.5 holding a nested one of scale 0.8 shows the inner pictures at
// 0.4, and the angles add up. A null node or scene is ignored.
void CLoc30FoodWarmer::ShowLayoutObjects(CItemNode* node, IObject* scene, float x, float y, float scaleX,
                                         float scaleY, float angle, int index)
{
  if (!node || !scene)
    return;
  scene->SetVisible(true);
  const Vector2 at = PlaceInPicture({x, y}, scene->GetOffset(), {scaleX, scaleY}, angle);
  const Vector2 own = scene->GetScale();
  const Vector2 scale{scaleX * own.x, scaleY * own.y};
  const float turn = angle + scene->GetAngle();
  CItemData& item = node->GetItemData();
  // Only the outermost scene of the first call becomes the root: the recursion and later bindings
  // find it set and leave it alone.
  if (!item.m_pMainVisual)
    item.m_pMainVisual = scene;
  for (IObject* child : GetSceneChildren(scene)) {
    if (child->GetTypeID() == L::OBJECT_LAYOUT2D) {
      ShowLayoutObjects(node, child, at.x, at.y, scale.x, scale.y, turn, index);
      break;
    }
    item.ShowObjectAt(child, at.x, at.y, scale.x, scale.y, turn, index);
  }
}

bool CLoc30FoodWarmer::IsSamePicture(const IObject* a, const IObject* b, int restaurant)
{
  return GetPropertyIngredientTypeID(a) == GetPropertyIngredientTypeID(b) &&
         Is(GetPropertyIngredientLoc(a, restaurant), GetPropertyIngredientLoc(b, restaurant)) &&
         GetPropertyIngredientUpgrade(a) == GetPropertyIngredientUpgrade(b) &&
         Is(GetPropertyIngredientCondition(a), GetPropertyIngredientCondition(b));
}

void CLoc30FoodWarmer::MatchShownObjects(const CItemData& source, CItemData& target, int restaurant)
{
  // Clearing first makes the result independent of what the target showed before; a source with
  // nothing shown leaves the target blank.
  for (SItemObject* record : target.m_objects)
    record->visible = false;
  for (const SItemObject* shown : source.m_objects) {
    // A picture counts as shown when its record says so or when its layout object is visible;
    // either one is enough.
    if (!shown->visible && !(shown->object && shown->object->IsVisible()))
      continue;
    for (SItemObject* record : target.m_objects)
      if (IsSamePicture(shown->object, record->object, restaurant))
        record->visible = true;
  }
}

bool CLoc30FoodWarmer::CanHold(const COutputItem* item) const
{
  // CLoc30Grill::TakeItem stamps this preparation on a dish as it leaves the grill. A null item is
  // refused.
  return item && item->m_eOutput == COutputItem::OUTPUT_DISH && item->m_ePreparation == ITEM_CONDITION_GRILLED;
}

bool CLoc30FoodWarmer::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  const char* part = GetPropertyApparatusPart(object);
  const int type = object->GetTypeID();
  if (!*part) {
    if (!object->HasProperty("ApparatusPart"))
      m_lPlainParts.insert(m_lPlainParts.begin(), object);
    return CApparatus::BindLayoutObject(object, kitchen);
  }
  // The dummy marks where the drag node is drawn and ends here, while a nested layout falls
  // through and reaches the base class as well.
  if (Is(part, "DragableItem") && m_pDragNode) {
    if (type == L::OBJECT_DUMMY) {
      m_pDragNode->GetItemData().m_pOutputObject = object;
      AttachSubstituteDelegate(kitchen, object, m_pDragNode->GetRenderFunction());
      return false;
    }
    if (type == L::OBJECT_LAYOUT2D)
      ShowLayoutObjects(m_pDragNode, object, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, -1);
  }
  const int place = GetPropertyPlaceNR(object);
  if (Is(part, "Output") && place != -1 && (type == L::OBJECT_LAYOUT2D || type == L::OBJECT_SPRITE2D)) {
    CItemNode* node = FindPlaceNode(place);
    if (!node)
      return false;
    m_vecDishObjects.insert(m_vecDishObjects.begin(), {place, object});
    if (type == L::OBJECT_LAYOUT2D)
      ShowLayoutObjects(node, object, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, -1);
    else
      node->GetItemData().ShowObjectAt(object, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, -1);
    return false;
  }
  for (CItemNode* node : m_lPlaceNodes) {
    if (node->m_iPlace != place)
      continue;
    CItemData& item = node->GetItemData();
    if (Is(part, "SelectionZone")) {
      item.m_pSelectionObject = object;
      node->SetBounds(object);
    } else if (Is(part, "Output") && type == L::OBJECT_DUMMY) {
      item.m_pOutputObject = object;
      item.m_fFraction = GetPropertyScalePercent(object);
      // The flag lets only the first dummy of a place attach the render function; later ones still
      // replace the output object and its fraction.
      if (!node->m_bRenderBound) {
        AttachSubstituteDelegate(kitchen, object, node->GetRenderFunction());
        node->m_bRenderBound = true;
      }
    }
  }
  return CApparatus::BindLayoutObject(object, kitchen);
}

void CLoc30FoodWarmer::UnbindLayout()
{
  m_vecDishObjects.clear();
  CWarmer::UnbindLayout();
}

void CLoc30FoodWarmer::ShowDishObjects(int place, bool visible)
{
  for (const auto& [number, object] : m_vecDishObjects)
    if (place == -1 || number == place)
      object->SetVisible(visible);
}

void CLoc30FoodWarmer::HideDragRoot()
{
  if (IObject* root = m_pDragNode ? m_pDragNode->GetItemData().m_pMainVisual : nullptr)
    root->SetVisible(false);
}

void CLoc30FoodWarmer::OnItemArrived(int place)
{
  CWarmer::OnItemArrived(place);
  ShowDishObjects(place, true);
  HideDragRoot();
}

void CLoc30FoodWarmer::OnItemUsed(int place)
{
  // The base handler is not called: resetting the place's node and hiding the drag root is all
  // that happens here.
  if (CItemNode* node = FindPlaceNode(place))
    node->Reset();
  HideDragRoot();
}

void CLoc30FoodWarmer::ResetForLevel()
{
  CWarmer::ResetForLevel();
  ShowDishObjects(-1, false);
}

void CLoc30FoodWarmer::AcquireResources()
{
  const bool loaded = m_pcLocationData && m_pcLocationData->IsLoaded();
  CWarmer::AcquireResources();
  if (!loaded)
    return;
  // Only sprites are requested; nested layouts in the same list are passed over. ReleaseResources
  // filters the same way, which keeps requests and releases paired.
  for (const auto& entry : m_vecDishObjects)
    if (entry.second->GetTypeID() == L::OBJECT_SPRITE2D)
      RequestLayoutPart(entry.second);
}

void CLoc30FoodWarmer::ReleaseResources()
{
  // Read before the base call, which may change the held flag, so that parts are given back only
  // if they were held on entry.
  const bool held = m_pcLocationData && m_pcLocationData->IsLoaded() && m_bResourcesHeld;
  CWarmer::ReleaseResources();
  if (!held)
    return;
  for (const auto& entry : m_vecDishObjects)
    if (entry.second->GetTypeID() == L::OBJECT_SPRITE2D)
      ReleaseLayoutPart(entry.second);
}

void CLoc30FoodWarmer::Update(const Vector2& pointer, float dt)
{
  CWarmer::Update(pointer, dt);
  // PickUpItem stored the point of taking in m_home, so the root is put back there on each update
  // while a dish is carried.
  if (m_pDragNode)
    FollowDragRoot(m_pDragNode, m_pDragNode->m_home);
}

void CLoc30FoodWarmer::FollowDragRoot(CItemNode* drag, const Vector2& takenAt)
{
  if (!drag || !drag->m_bActive)
    return;
  // A root moved with the pointer would add its travel to the node's.
  if (IObject* root = drag->GetItemData().m_pMainVisual) {
    root->SetOffset(takenAt);
    root->UpdateTransform();
  }
}

bool CLoc30FoodWarmer::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  auto* carried = dynamic_cast<CItemNode*>(dragged);
  if (!carried || carried->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED)
    return false;
  CItemData& item = carried->GetItemData();
  const Vector2 at{point.x + carried->m_grabOffset.x, point.y + carried->m_grabOffset.y};
  // Stages 1 and 2 are accepted. A raw (0) or burned (3) dish is refused even when its record is
  // marked grilled, since that mark belongs to the shared record and not to one serving.
  if ((item.m_iCookStage != 1 && item.m_iCookStage != 2) || !CanHold(item.m_pOutputItem))
    return false;
  for (CItemNode* node : m_lPlaceNodes) {
    // PickUpItem sets m_bTakeable on the place it empties, so that place refuses a drop while the
    // flag stands, as does an occupied, disabled or hidden one.
    if (node->m_bTakeable || !node->m_bEnabled || !node->m_bShown || node->m_bActive || !node->HitTestObjects(at))
      continue;
    if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
      tasks->OnFoodWarmerItemPlaced(node);
    CItemData& place = node->GetItemData();
    MatchShownObjects(item, place, GetLocationNr());
    ShowDishObjects(node->m_iPlace, true);
    item.CopyTo(place);
    place.m_eNodeState = ITEM_NODE_IDLE;
    node->m_bActive = true;
    if (place.m_pMainVisual)
      place.m_pMainVisual->SetVisible(true);
    if (place.m_pOutputObject)
      place.m_pOutputObject->SetVisible(true);
    ShowStateParts(node->m_iPlace);
    item.m_eNodeState = ITEM_NODE_USED;
    carried->m_bTakeable = true;
    AnnouncePlaced(node);
    return true;
  }
  return false;
}

CItemNode* CLoc30FoodWarmer::TakeTappedDish(const Vector2& point, IItemNode** dragSlot)
{
  CItemNode* taken = nullptr;
  for (CItemNode* node : m_lPlaceNodes)
    if (node->m_bShown && node->m_bActive && node->HitTestObjects(point) && node->m_bEnabled) {
      taken = node;
      break;
    }
  if (!taken || !m_pDragNode)
    return nullptr;
  if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
    tasks->OnFoodWarmerItemTaken(taken);
  // A dish still on the drag node goes back to its own place first. This has to precede
  // PickUpItem, which overwrites the node's item and place number.
  if (m_pDragNode->m_bActive) {
    ShowStateParts(m_pDragNode->m_iPlace);
    OnItemArrived(m_pDragNode->m_iPlace);
    m_pDragNode->Reset();
  }
  if (dragSlot)
    *dragSlot = m_pDragNode;
  PickUpItem(taken);
  return taken;
}

int CLoc30FoodWarmer::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  CItemNode* taken = TakeTappedDish(point, dragSlot);
  if (!taken)
    return kTapNotHandled;
  FadeOutStateParts(taken->m_iPlace);
  // The dish hangs where it lay, for a finger as for a mouse.
  m_pDragNode->m_grabOffset = {0.0f, 0.0f};
  return AnnounceDragStart(taken);
}

void CLoc30FoodWarmer::PickUpItem(CItemNode* place)
{
  CItemData& from = place->GetItemData();
  CItemData& to = m_pDragNode->GetItemData();
  from.CopyTo(to);
  MatchShownObjects(from, to, GetLocationNr());
  m_pDragNode->m_bActive = true;
  if (to.m_pMainVisual)
    to.m_pMainVisual->SetVisible(true);
  place->m_bActive = false;
  if (from.m_pOutputObject)
    from.m_pOutputObject->SetVisible(false);
  ShowDishObjects(place->m_iPlace, false);
  Vector2 anchor = place->m_home;
  if (from.m_pOutputObject)
    anchor = from.m_pOutputObject->GetOffset();
  if (to.m_pOutputObject) {
    to.m_pOutputObject->SetOffset(anchor);
    to.m_pOutputObject->UpdateTransform();
    to.m_pOutputObject->SetVisible(true);
  }
  // Home and current start out equal, so the travel is zero at first; Update later hands m_home to
  // FollowDragRoot.
  m_pDragNode->m_home = m_pDragNode->m_current = anchor;
  m_pDragNode->m_iPlace = place->m_iPlace;
  to.m_eNodeState = ITEM_NODE_DRAGGED;
  place->m_bTakeable = true;
  m_pDragNode->m_bTakeable = false;
}

} // namespace Ovenfly
