/*
 * Keeps one place working at a time and shows an item either on its place or on the drag picture.
 * SpawnNext drives the cycle: it runs when breakdown eligibility is refreshed, when a place
 * finishes and when an item has been used. Picking an item up moves the visible picture from the
 * place to the drag node, and OnItemArrived moves it back.
 */
#include "Src/Apparatus/Location36/ovLoc36Spawner.h"

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Nodes/ovLoc36ItemNodes.h"

namespace Ovenfly {

void CLoc36Spawner::CreateItemNodes()
{
  CreatePlaces<CLoc36SpawnerNode>("Spawner_dragable");
  m_pDragPicture = static_cast<CLoc36SpawnerNode*>(m_pDragNode);
  for (CItemNode* node : m_lPlaceNodes)
    m_lSpawnerNodes.push_back(static_cast<CLoc36SpawnerNode*>(node));
}

CLoc36SpawnerNode* CLoc36Spawner::FindSpawnerNode(int place) const
{
  for (CLoc36SpawnerNode* node : m_lSpawnerNodes)
    if (node->m_iPlace == place)
      return node;
  return nullptr;
}

void CLoc36Spawner::SetPictureVisible(CLoc36SpawnerNode* node, bool visible)
{
  if (!node || !node->m_pSpinePicture)
    return;
  // The record's flag and the layout object are set together so that the two agree.
  for (SItemObject* record : node->GetItemData().m_objects)
    if (record->object == node->m_pSpinePicture)
      record->visible = visible;
  node->m_pSpinePicture->SetVisible(visible);
}

void CLoc36Spawner::PlayPlace(int place, const char* animation)
{
  CLoc36SpawnerNode* node = FindSpawnerNode(place);
  if (!node || !node->m_bShown)
    return;
  if (Ulmara::CSpineAnimation* spine = AnimationOf(node->m_pSpinePicture))
    spine->SetAnimation(animation, false, 0);
}

void CLoc36Spawner::RefreshBreakdownEligibility()
{
  // Places start one after another, never all at once.
  CApparatus::RefreshBreakdownEligibility();
  SpawnNext();
}

void CLoc36Spawner::RefreshPresentation()
{
  CSpawner::RefreshPresentation();
  if (m_pDragPicture)
    m_pDragPicture->RefreshOutputPicture();
  for (CLoc36SpawnerNode* node : m_lSpawnerNodes)
    node->RefreshOutputPicture();
}

void CLoc36Spawner::OnItemArrived(int place)
{
  CSpawner::OnItemArrived(place);
  SetPictureVisible(m_pDragPicture, false);
  SetPictureVisible(FindSpawnerNode(place), true);
}

void CLoc36Spawner::OnItemUsed(int place)
{
  SetPictureVisible(m_pDragPicture, false);
  // The reset has to come before SpawnNext, which reads the place's state, cook stage and takeable
  // flag.
  if (CItemNode* node = FindPlaceNode(place))
    node->Reset();
  SpawnNext();
}

void CLoc36Spawner::SpawnNext()
{
  // Without upgrade data the count is 0, so no place starts.
  const int places = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  // A place whose finished item is out on a drag is busy too: its item may
  // still come back.
  auto busy = [places](CItemNode* node) {
    return node->m_iPlace <= places && (node->GetItemData().m_eNodeState != ITEM_NODE_IDLE || node->m_bTakeable);
  };
  for (CItemNode* node : m_lPlaceNodes)
    if (busy(node))
      return;
  // Goes by place number, not list order. If place 1 holds a finished item and 2 and 3 are at
  // stage 0, place 2 starts.
  for (int place = 1; place <= places; ++place) {
    CItemNode* node = FindPlaceNode(place);
    if (node && node->GetItemData().m_iCookStage == 0) {
      StartPlace(place);
      return;
    }
  }
}

void CLoc36Spawner::StartPlace(int place)
{
  CSpawner::StartPlace(place);
  PlayPlace(place, "Active");
}

void CLoc36Spawner::FinishPlace(int place)
{
  CSpawner::FinishPlace(place);
  PlayPlace(place, "Empty");
  SetPictureVisible(FindSpawnerNode(place), true);
  // Comes after the base has finished the place, which could otherwise still count as busy and
  // hold up the next one.
  SpawnNext();
}

void CLoc36Spawner::PickUpItem(CItemNode* place)
{
  // The base goes first so that the home and current points set below are the ones that stay.
  CSpawner::PickUpItem(place);
  if (auto* node = FindSpawnerNode(place->m_iPlace)) {
    // The item leaves from where its picture stands.
    if (node->m_pSpinePicture)
      m_pDragNode->m_home = m_pDragNode->m_current = node->m_pSpinePicture->GetPosition();
    SetPictureVisible(node, false);
  }
  SetPictureVisible(m_pDragPicture, true);
}

} // namespace Ovenfly
