// What tutorial scripts freeze and release while they explain a step: the
// appliances, the customers, the interior items and the level timer. None
// of it is saved.
#include <cstring>

#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovEnvironmentItem.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLevelState.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Tutorials/ovTutorialsManager.h"

namespace Ovenfly {
namespace {

// The active appliance of that exact name; null when none.
CApparatus* ActiveApparatus(const CLocationData* location, const char* name)
{
  // A dynamic_cast of a null pointer gives null, so a name that is not found and an entry that is
  // no CApparatus both end as null. Callers need only the one check.
  return location ? dynamic_cast<CApparatus*>(location->FindActiveApparatus(name)) : nullptr;
}

// Calls f on the active appliances that are CApparatus objects and passes over other kinds of
// IApparatus. Without a location nothing is called, so callers need no check of their own. An
// appliance that becomes active later is not reached.
template <class F>
void ForEachActive(const CLocationData* location, F&& f)
{
  if (location)
    for (IApparatus* apparatus : location->GetActiveApparatus())
      if (auto* real = dynamic_cast<CApparatus*>(apparatus))
        f(*real);
}

template <class F>
void ForEachCustomer(const CLocationData* location, F&& f)
{
  if (location)
    for (const auto& customer : location->m_customerStates)
      f(*customer);
}

} // namespace

// Appliances: place 0 is the whole appliance. A name no active appliance
// has reaches them all (the restaurant data's null).

void CTutorialsManager::SuspendAllApparatus() { SetApparatusActivePlace(false, nullptr, 0); }

void CTutorialsManager::ResumeAllApparatus() { SetApparatusActivePlace(true, nullptr, 0); }

void CTutorialsManager::SuspendApparatus(const char* name) { SetApparatusActivePlace(false, name, 0); }

void CTutorialsManager::ResumeApparatus(const char* name) { SetApparatusActivePlace(true, name, 0); }

// The four methods above all end here with place 0. A script that calls this directly can name a
// single place instead.
void CTutorialsManager::SetApparatusActivePlace(bool active, const char* name, int place)
{
  if (CLocationData* location = Location())
    location->SetApparatusEnabled(active, name ? location->FindActiveApparatus(name) : nullptr, place);
}

// Clears the flag on the appliance itself and does not go through SetApparatusEnabled. An unknown
// name does nothing here, whereas SuspendApparatus would then reach every appliance.
void CTutorialsManager::SuspendApparatusBase(const char* name)
{
  if (CApparatus* apparatus = ActiveApparatus(Location(), name))
    apparatus->m_bEnabled = false;
}

// A place of 0 or below turns off the output of every node. With place 2, only nodes whose place
// number is 2 are changed.
void CTutorialsManager::SuspendApparatusOutput(const char* name, int place)
{
  if (CApparatus* apparatus = ActiveApparatus(Location(), name))
    for (IItemNode* node : apparatus->m_lItemNodes)
      if (place <= 0 || node->GetPlaceNumber() == place)
        node->SetOutputEnabled(false);
}

// Scripts say paused while the appliance takes active, so the flag is inverted on the way: paused
// true reaches SetPartActive as false.
void CTutorialsManager::SetApparatusPartPaused(const char* name, const char* part, int place, bool paused)
{
  if (CApparatus* apparatus = ActiveApparatus(Location(), name))
    apparatus->SetPartActive(part, place, !paused);
}

// Walks GetApparatusList, not the active list that the single-name version below searches.
// OnLevelFinished passes false here to lift the freeze.
void CTutorialsManager::PreventAllApparatusBurning(bool prevent)
{
  if (const CLocationData* location = Location())
    for (IApparatus* apparatus : location->GetApparatusList())
      if (auto* real = dynamic_cast<CApparatus*>(apparatus))
        real->SetCookingFrozen(prevent);
}

void CTutorialsManager::PreventApparatusBurning(const char* name, bool prevent)
{
  if (CApparatus* apparatus = ActiveApparatus(Location(), name))
    apparatus->SetCookingFrozen(prevent);
}

// The seconds are stored even when enabled is false, so switching the override off also replaces
// the value kept from before.
void CTutorialsManager::SetCustomCookingTime(bool enabled, float seconds)
{
  ForEachActive(Location(), [&](CApparatus& apparatus) {
    apparatus.m_bDurationOverride = enabled;
    apparatus.m_fDurationOverride = seconds;
  });
}

// Only -1 means every node here. Place 0 matches just the nodes numbered 0, unlike
// SuspendApparatusOutput, where 0 means all of them.
void CTutorialsManager::SetElapsedCookingTime(float seconds, int place)
{
  ForEachActive(Location(), [&](CApparatus& apparatus) {
    for (IItemNode* node : apparatus.m_lItemNodes)
      if (place == -1 || node->GetPlaceNumber() == place)
        node->SetElapsedCookingTime(seconds);
  });
}

void CTutorialsManager::HandleNewAnimationDuration(const char* name, float seconds)
{
  const CLocationData* location = Location();
  auto* apparatus = location ? dynamic_cast<CApparatus*>(location->FindApparatus(name)) : nullptr;
  if (!apparatus) {
    // Passing a null pointer to %s is undefined, so a null name is logged as text.
    Platform::System::LogTagged("Tutorials", "HandleNewAnimationDuration: no appliance named %s", name ? name : "(null)");
    return;
  }
  apparatus->SetWorkDuration(seconds);
}

void CTutorialsManager::ResetAnimationDurations()
{
  ForEachActive(Location(), [](CApparatus& apparatus) { apparatus.ResetWorkSpeed(); });
}

void CTutorialsManager::PlaceDishInApparatus(const char* apparatus, const char* dish, int place)
{
  const CLocationData* location = Location();
  // The name goes to strcmp below, which must not get a null pointer.
  if (!location || !apparatus)
    return;
  for (IApparatus* entry : location->GetApparatusList())
    if (std::strcmp(entry->GetName(), apparatus) == 0) {
      if (auto* real = dynamic_cast<CApparatus*>(entry))
        real->FindOutputItem(dish, place);
      // The first entry with the name ends the search, even if it is no CApparatus.
      return;
    }
}

// Customers: the single-place methods change the first record of the place.

void CTutorialsManager::SetAllCustomersPaused(bool paused)
{
  ForEachCustomer(Location(), [&](SCustomerState& customer) { customer.m_bPaused = paused; });
}

void CTutorialsManager::SetAllCustomersAcceptsDishes(bool accepts)
{
  ForEachCustomer(Location(), [&](SCustomerState& customer) { customer.m_bAcceptsDishes = accepts; });
}

// A place without a customer record is ignored. The same holds for SetCustomerAcceptsDishes.
void CTutorialsManager::SetCustomerPaused(bool paused, int place)
{
  const CLocationData* location = Location();
  if (SCustomerState* customer = location ? location->FindCustomerByPlace(place) : nullptr)
    customer->m_bPaused = paused;
}

void CTutorialsManager::SetCustomerAcceptsDishes(bool accepts, int place)
{
  const CLocationData* location = Location();
  if (SCustomerState* customer = location ? location->FindCustomerByPlace(place) : nullptr)
    customer->m_bAcceptsDishes = accepts;
}

// Interior items: a script suspends them all and resumes the one it needs.

void CTutorialsManager::ForEachEnvItem(const char* item, int place,
                                       const std::function<void(CEnvironmentItem&)>& f) const
{
  CLocationData* location = Location();
  if (!location || !item)
    return;
  // Place -1 takes every item of that name; with place 3, an item also needs m_iPlace 3. The name
  // must match exactly, including case.
  for (const auto& entry : location->m_interior.GetPlaces())
    if (std::strcmp(entry->GetName(), item) == 0 && (place == -1 || entry->m_iPlace == place))
      f(*entry);
}

// Must come before ResumeEnvItem in a script, because it would switch the resumed item off again.
void CTutorialsManager::SuspendAllEnvItems()
{
  if (const CLocationData* location = Location())
    for (const auto& item : location->m_interior.GetPlaces())
      item->m_bEnabled = false;
}

void CTutorialsManager::ResumeAllEnvItems()
{
  if (const CLocationData* location = Location())
    for (const auto& item : location->m_interior.GetPlaces())
      item->m_bEnabled = true;
}

void CTutorialsManager::ResumeEnvItem(const char* item, int place)
{
  ForEachEnvItem(item, place, [](CEnvironmentItem& entry) { entry.m_bEnabled = true; });
}

void CTutorialsManager::AllowDeselect(bool allowed, const char* item, int place)
{
  ForEachEnvItem(item, place, [&](CEnvironmentItem& entry) { entry.m_bDeselectAllowed = allowed; });
}

// Does nothing when the game data, the location or the level state is absent, so it can also be
// called outside a level.
void CTutorialsManager::SetLevelTimeRunning(bool running)
{
  ILocationData* location = m_pGameData ? m_pGameData->GetLocationData() : nullptr;
  if (SLevelState* level = location ? location->GetLevelState() : nullptr)
    level->timeRunning = running;
}

} // namespace Ovenfly
