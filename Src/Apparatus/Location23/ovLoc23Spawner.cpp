/*
 * Shows and hides "Active" sprites as places start and finish. Binding collects all of them,
 * AcquireResources picks those of the current levels into the held list, and only that list is
 * ever shown, so resources must be acquired before the sprites can appear.
 */
#include "Src/Apparatus/Location23/ovLoc23Spawner.h"

#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;
using L::IObject;

bool CLoc23Spawner::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  if (object->GetTypeID() == L::OBJECT_SPRITE2D && std::strcmp(GetPropertyApparatusState(object), "Active") == 0) {
    m_vecActiveSprites.push_back(object);
    return false;
  }
  return CSpawner::BindLayoutObject(object, kitchen);
}

void CLoc23Spawner::UnbindLayout()
{
  m_vecActiveSprites.clear();
  CSpawner::UnbindLayout();
}

void CLoc23Spawner::ReleaseResources()
{
  CSpawner::ReleaseResources();
  // Hidden before the release, so no sprite stays visible once its resources are let go.
  for (IObject* sprite : m_vecHeldResources)
    sprite->SetVisible(false);
  ReleaseKeptParts(m_vecHeldResources);
}

void CLoc23Spawner::AcquireResources()
{
  CSpawner::AcquireResources();
  for (IObject* sprite : m_vecActiveSprites)
    if (GetPropertyApparatusUpgrade(sprite) == GetUpgradeLevel() &&
        (!m_pcBaseIngredient || GetPropertyIngredientUpgrade(sprite) == m_pcBaseIngredient->GetUpgradeLevel()))
      RequestKeptPart(sprite, m_vecHeldResources);
}

void CLoc23Spawner::ResetForLevel()
{
  CSpawner::ResetForLevel();
  // Place -1 means every place, so a level starts with all held sprites showing.
  ShowActiveSprites(-1, true);
}

void CLoc23Spawner::FinishPlace(int place)
{
  CSpawner::FinishPlace(place);
  ShowActiveSprites(place, false);
}

void CLoc23Spawner::StartPlace(int place)
{
  CSpawner::StartPlace(place);
  ShowActiveSprites(place, true);
}

// Sprites of other levels were never loaded, so only the held ones show.
void CLoc23Spawner::ShowActiveSprites(int place, bool visible) const
{
  for (IObject* sprite : m_vecHeldResources)
    if (place == -1 || GetPropertyPlaceNR(sprite) == place)
      sprite->SetVisible(visible);
}

} // namespace Ovenfly
