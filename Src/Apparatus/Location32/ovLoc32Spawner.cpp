/*
 * Keeps a drink picture on each place in step with its item: filling starts on a refresh or after
 * use, the drink shows on arrival and is hidden on pick-up. The same nodes sit in the base's place
 * list and in m_lGingerAleNodes, which spares the casts. The nodes must exist before drink
 * animations are bound, since those are matched to a node by place number. Taps depend on the take
 * zone that SetUpgradeLevel picks from the bound ones.
 */
#include "Src/Apparatus/Location32/ovLoc32Spawner.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/Location32/ovLoc32Zones.h"
#include "Src/Apparatus/Location35/ovLoc35Zones.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Nodes/ovLoc32GingerAleNode.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;

bool CLoc32Spawner::BindLayoutObject(L::IObject* object, L::CLayout2D* kitchen)
{
  const int kind = object->GetTypeID();
  if (kind == L::OBJECT_DUMMY && std::strcmp(GetPropertyApparatusPart(object), "Output") == 0 &&
      GetPropertyApparatusUpgrade(object) != -1) {
    StoreLevelObject(m_apOutputZones, object, GetName(), "Output");
    return false;
  }
  // An animation whose place has no drink node goes on to the base.
  if (kind == L::OBJECT_SPINEANIM)
    if (CLoc32GingerAleNode* node = FindDrinkNode(GetPropertyPlaceNR(object))) {
      node->AddDrinkObject(object);
      return false;
    }
  return CSpawner::BindLayoutObject(object, kitchen);
}

void CLoc32Spawner::CreateItemNodes()
{
  CreatePlaces<CLoc32GingerAleNode>("Spawner_dragable");
  // The cast relies on CreatePlaces having filled the list with this node type.
  for (CItemNode* node : m_lPlaceNodes)
    m_lGingerAleNodes.push_back(static_cast<CLoc32GingerAleNode*>(node));
}

CLoc32GingerAleNode* CLoc32Spawner::FindDrinkNode(int place) const
{
  for (CLoc32GingerAleNode* node : m_lGingerAleNodes)
    if (node->m_iPlace == place)
      return node;
  return nullptr;
}

template <class Visit>
void CLoc32Spawner::ForShownPlaces(Visit visit) const
{
  // Without an upgrade the count is 0 and no node is visited; with a count of 2, places 1 and 2
  // are.
  const int places = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  for (CLoc32GingerAleNode* node : m_lGingerAleNodes)
    if (node->m_iPlace <= places)
      visit(node);
}

void CLoc32Spawner::RefreshPresentation()
{
  CSpawner::RefreshPresentation();
  ForShownPlaces([](CLoc32GingerAleNode* node) {
    node->StartFill();
    node->BindDrinkBounds();
  });
}

void CLoc32Spawner::OnItemArrived(int place)
{
  CSpawner::OnItemArrived(place);
  if (CLoc32GingerAleNode* node = FindDrinkNode(place))
    node->SetDrinkVisible(true);
}

void CLoc32Spawner::OnItemUsed(int place)
{
  CSpawner::OnItemUsed(place);
  if (CLoc32GingerAleNode* node = FindDrinkNode(place))
    node->StartFill();
}

void CLoc32Spawner::ReleaseResources()
{
  // Nothing is released unless resources are held, so a repeated call cannot release the nodes'
  // share twice once that flag is cleared.
  if (!m_pcLocationData || !m_pcLocationData->IsLoaded() || !m_bResourcesHeld)
    return;
  ForShownPlaces([](CLoc32GingerAleNode* node) { node->ReleaseResources(); });
  CSpawner::ReleaseResources();
}

void CLoc32Spawner::AcquireResources()
{
  if (!m_pcLocationData || !m_pcLocationData->IsLoaded())
    return;
  ForShownPlaces([](CLoc32GingerAleNode* node) { node->AcquireResources(); });
  CSpawner::AcquireResources();
}

void CLoc32Spawner::UnbindLayout()
{
  m_apOutputZones.fill(nullptr);
  m_pTakeZone = nullptr;
  // All nodes are cleared, not just the shown ones, because binding gives drinks to places beyond
  // the current upgrade too.
  for (CLoc32GingerAleNode* node : m_lGingerAleNodes)
    std::fill(std::begin(node->m_drinks), std::end(node->m_drinks), nullptr);
  CSpawner::UnbindLayout();
}

bool CLoc32Spawner::SetUpgradeLevel(int level, bool force)
{
  // Done before the base changes the level, while the count is still the old one; going from 3
  // places to 2, place 3 would otherwise be passed over.
  ForShownPlaces([](CLoc32GingerAleNode* node) { node->SetDrinkVisible(false); });
  if (!CSpawner::SetUpgradeLevel(level, force))
    return false;
  m_pTakeZone = LevelSpine(m_apOutputZones, level);
  return true;
}

void CLoc32Spawner::PickUpItem(CItemNode* place)
{
  CSpawner::PickUpItem(place);
  if (CLoc32GingerAleNode* node = FindDrinkNode(place->m_iPlace))
    node->SetDrinkVisible(false);
  const int level = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : 0;
  // The level must match exactly, with 0 standing in when there is no base ingredient. Both
  // positions are set to the place's home, so the dragged picture starts where the drink stood.
  for (SItemObject* record : m_pDragNode->GetItemData().m_objects)
    if (GetPropertyIngredientUpgrade(record->object) == level) {
      record->visible = true;
      record->basePosition = record->drawnPosition = place->m_home;
    }
}

int CLoc32Spawner::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  // Only the take zone counts, and the first finished drink is handed out
  // wherever in it the tap lands.
  CItemNode* taken = nullptr;
  if (DummyContains(m_pTakeZone, point))
    for (CItemNode* node : m_lPlaceNodes)
      if (node->m_bShown && node->m_bActive && node->m_bEnabled && !node->m_bTakeable &&
          node->GetItemData().m_iCookStage == 2) {
        taken = node;
        break;
      }
  // The repair button is tried only when no drink can be taken, and only while the spawner is
  // enabled and not yet repaired.
  if (!taken) {
    if (m_iRepairState == REPAIR_REPAIRED || !m_bEnabled)
      return kTapNotHandled;
    return TapRepairButton(point) ? kTapUsed : kTapNotHandled;
  }
  return HandOutPlace(taken, dragSlot);
}

} // namespace Ovenfly
