/*
 * Gives each place of the spawner a Spine pot whose clip lasts as long as the cooking.
 * RefreshPresentation dresses the current level's pots and works out the playing speed that Update
 * then applies to every place. StartPlace plays a pot's clip and FinishPlace clears it. PickUpItem
 * hides the pot while its item is on the drag node, and OnItemArrived or OnItemUsed shows it
 * again.
 */
#include "Src/Apparatus/Location24/ovLoc24Spawner.h"

#include <cstdio>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Platform/Spine/Animation.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/Location24/ovLoc24Parts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

CLoc24Spawner::~CLoc24Spawner()
{
  m_vecActivePots.clear();
  m_vecAcquiredObjects.clear();
}

bool CLoc24Spawner::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  // Spine parts in state "Active" are the pots, of all levels together; they stop here and are not
  // passed to the base spawner.
  if (object->GetTypeID() == L::OBJECT_SPINEANIM && std::strcmp(GetPropertyApparatusState(object), "Active") == 0) {
    m_vecActivePots.push_back(object);
    return false;
  }
  return CSpawner::BindLayoutObject(object, kitchen);
}

IObject* CLoc24Spawner::FindPot(int place) const { return FindLevelPot(m_vecActivePots, GetUpgradeLevel(), place); }

void CLoc24Spawner::ShowPot(int place, bool visible) const
{
  if (IObject* pot = FindPot(place))
    pot->SetVisible(visible);
}

void CLoc24Spawner::RefreshPresentation()
{
  // Goes straight to CApparatus, past the spawner's own level of the hierarchy.
  CApparatus::RefreshPresentation();
  char skin[32];
  // The skin follows the base ingredient's level, while the pots are picked by the spawner's own:
  // ingredient level 2 gives "02_lvl".
  std::snprintf(skin, sizeof skin, "0%d_lvl", m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : 0);
  ShowLevelPots(m_vecActivePots, GetUpgradeLevel(), PlaceCount(), skin);
  const Ulmara::CSpineAnimation* first = AnimationOf(FindPot(1));
  const Platform::Spine::Animation* clip = first ? first->GetFirstAnimation() : nullptr;
  const float cookingTime = m_pcUpgrade ? m_pcUpgrade->CookingTime : 0.0f;
  // Place 1's clip sets the speed for all places. A clip of 2 seconds and a cooking time of 8 give
  // 0.25, so the clip ends together with the cooking.
  if (clip && cookingTime > 0.0f)
    m_fAnimationSpeed = clip->Duration() / cookingTime;
}

void CLoc24Spawner::OnItemArrived(int place)
{
  CSpawner::OnItemArrived(place);
  // Undoes the hiding done by PickUpItem.
  ShowPot(place, true);
}

void CLoc24Spawner::OnItemUsed(int place)
{
  CSpawner::OnItemUsed(place);
  ShowPot(place, true);
}

void CLoc24Spawner::ReleaseResources()
{
  CSpawner::ReleaseResources();
  ReleaseKeptParts(m_vecAcquiredObjects);
}

void CLoc24Spawner::AcquireResources()
{
  CSpawner::AcquireResources();
  for (IObject* pot : m_vecActivePots)
    if (GetPropertyApparatusUpgrade(pot) == GetUpgradeLevel()) {
      RequestKeptPart(pot, m_vecAcquiredObjects);
      // One pot of the level is enough for the list, however many places there are.
      break;
    }
}

void CLoc24Spawner::Update(const Vector2& pointer, float dt)
{
  CSpawner::Update(pointer, dt);
  for (int place = 1; place <= PlaceCount(); ++place)
    if (Ulmara::CSpineAnimation* animation = AnimationOf(FindPot(place)))
      animation->Update(m_fAnimationSpeed * dt);
}

int CLoc24Spawner::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  // The base spawner decides whether a drag starts; with any other result the drag node is left
  // alone.
  const int result = CSpawner::OnTap(point, dragSlot);
  // A finger lifts the item by the spawner's own height.
  if (result == kTapDragStarted)
    m_pDragNode->m_grabOffset = {0.0f, TouchLift(m_pSelectionObject ? m_pSelectionObject->GetSize().y : 0.0f)};
  return result;
}

void CLoc24Spawner::FinishPlace(int place)
{
  CSpawner::FinishPlace(place);
  // With the clip cleared, Update has nothing to play on until StartPlace sets the default one
  // again.
  if (Ulmara::CSpineAnimation* animation = AnimationOf(FindPot(place)))
    animation->ClearAnimation();
}

void CLoc24Spawner::StartPlace(int place)
{
  CSpawner::StartPlace(place);
  if (auto* pot = dynamic_cast<L::CSpineAnimObject*>(FindPot(place)))
    pot->AnimationPlayDefault();
}

void CLoc24Spawner::PickUpItem(CItemNode* place)
{
  CItemData& from = place->GetItemData();
  CItemData& to = m_pDragNode->GetItemData();
  // The copy is made before the flags and node state change, so those set below belong to the drag
  // node alone.
  from.CopyTo(to);
  m_pDragNode->m_bActive = true;
  place->m_bActive = false;
  ShowPot(place->m_iPlace, false);
  m_pDragNode->m_iPlace = place->m_iPlace;
  to.m_eNodeState = ITEM_NODE_DRAGGED;
  place->m_bTakeable = true;
  m_pDragNode->m_bTakeable = false;
  // FindPot does not look at visibility, so the pot hidden above still tells where the drag
  // begins; without one it is the place's home.
  const IObject* pot = FindPot(place->m_iPlace);
  const Vector2 at = pot ? pot->GetOffset() : place->m_home;
  m_pDragNode->m_home = m_pDragNode->m_current = at;
  const int level = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : 0;
  for (SItemObject* record : to.m_objects) {
    // Only pictures of the ingredient's level are shown. If several match, the last one becomes
    // the output object.
    record->visible = record->ingredientUpgrade == level;
    if (!record->visible)
      continue;
    record->UpdateTransform(at);
    to.m_pOutputObject = record->object;
  }
}

} // namespace Ovenfly
