/*
 * Gives the challenge dialogs access to the saved state of the challenge's location, a way to send
 * the challenge command, and the loading and release of their layout's resources.
 * RequestLayoutResources notes what it requests, as a count of container requests and a list of
 * objects. ReleaseLayout works from those notes, so requests and releases stay paired.
 */
#include "Src/Dialogs/Events/ovChallengeDialogBase.h"

#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;

CChallengeDialogBase::CChallengeDialogBase(const char* nodeName, int kind, const char* layout, CGameData* gameData)
  : CBaseDialogNode(nodeName, kind, gameData), CChallengeHostHolder(gameData)
{
  m_bLoadsInSteps = true;
  m_pLayoutResource = FindResource(layout);
}

// Null without an owner or with a location below 1, so callers must test the result, as
// LevelResult does.
SLocationSave* CChallengeDialogBase::Block() const
{
  const int location = Challenge().GetLocation();
  return m_pOwner && location >= 1 ? m_pOwner->GetLocationSave(location) : nullptr;
}

// Returns a reference into the block, so writing to it changes the save data directly.
int& CChallengeDialogBase::StateWord(SLocationSave& block) const { return block.achievementWords[2]; }

int32_t* CChallengeDialogBase::LevelResult(int level) const
{
  SLocationSave* block = Block();
  // With a first index of 10, level 2 reads element 12; an index outside the location's levels
  // gives null.
  const int index = Challenge().GetFirstLevelIndex() + level;
  return block && index >= 0 && index < kLevelsPerLocation ? &block->bestResult[index] : nullptr;
}

void CChallengeDialogBase::SendChallenge(const char* type)
{
  if (CCurrencyManager* wallet = m_pOwner ? m_pOwner->GetCurrencyManager() : nullptr)
    wallet->SendChallenge(Challenge().GetLocation(), type, nullptr);
}

void CChallengeDialogBase::RequestLayoutResources(bool whole)
{
  if (whole) {
    RequestResourceContainers(m_pLayoutResource);
    ++m_iContainerRequests;
    return;
  }
  L::CLayout2D* layout = GetLayout();
  if (!layout || !layout->GetRoot())
    return;
  const int location = Challenge().GetLocation();
  for (IObject* object : layout->GetRoot()->GetChildren()) {
    const int id = GetPropertyUIID(object);
    // Objects with id -1 belong to any location. Those of another location are skipped without
    // being hidden.
    if (id != -1 && id != location)
      continue;
    if (id == location && object->GetTypeID() == L::OBJECT_SPRITE2D && !GetObjectResource(object)) {
      // A restaurant picture the content does not have.
      if (!ShowsRestaurantObjects())
        object->SetVisible(false);
      continue;
    }
    // Undoes the hiding above if the object's resource has since become available.
    if (id == location && ShowsRestaurantObjects())
      object->SetVisible(true);
    RequestObjectResource(object);
    // Objects skipped above are not listed, since nothing was requested for them to release.
    m_requested.push_back(object);
  }
}

void CChallengeDialogBase::ReleaseLayout()
{
  if (!m_bLoaded)
    return;
  for (IObject* object : m_requested)
    ReleaseObjectResource(object, false, false);
  m_requested.clear();
  for (; m_iContainerRequests > 0; --m_iContainerRequests)
    ReleaseResourceContainers(m_pLayoutResource);
  m_bLoaded = false;
}

} // namespace Ovenfly
