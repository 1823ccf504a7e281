/*
 * Decides whether a backend offer may be shown and keeps its local trigger and waiting period.
 * Update copies the server record, parses the descriptor and then restores the trigger from the
 * saved COfferStates, which are keyed by the descriptor's ID. IsAvailable weighs those facts
 * against the server clock, the saved states and the player's save data. Trigger and wait changes
 * are written back to the states, so a later Update finds them again.
 */
#include "Src/Managers/RVSWrapper/ovOffer.h"

#include "Framework/Core/Assets/ulResourceManager.h"
#include "RVS/Context/Offer.h"
#include "Src/Game/ovAppInfo.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovResources.h"
#include "Src/Managers/RVSWrapper/ovOfferStates.h"
#include "Src/Managers/RVSWrapper/ovRVSManager.h"
#include "Src/Save/ovSaveData.h"

#include <algorithm>
#include <cctype>

namespace Ovenfly::RVSWrapper {
namespace {

constexpr char kResourceListFolder[] = "GUI\\Shop\\ResourceLists\\";
constexpr char kResourceGroup[] = "RVSOffers";
// Restaurants whose progress the conditions may ask for.
constexpr int kLastConditionLocation = 38;

std::string Lower(std::string text)
{
  // The unsigned char parameter matters: std::tolower is undefined for negative char values other
  // than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Returns a copy, or an empty value for a null or unknown key: empty text, an empty list or false.
// The Has... methods tell a missing entry from an empty one.
template <typename Map>
auto Lookup(const Map& map, const char* key) -> typename Map::mapped_type
{
  const auto found = key ? map.find(key) : map.end();
  return found == map.end() ? typename Map::mapped_type() : found->second;
}

template <typename Map>
bool Contains(const Map& map, const char* key)
{
  return key && map.count(key) != 0;
}

} // namespace

SOffer::SOffer(RVSManager* wrapper) : m_wrapper(wrapper) {}

uint64_t SOffer::Now() const { return m_wrapper ? m_wrapper->GetServerTime() : 0; }

COfferStates* SOffer::States() const { return m_wrapper ? m_wrapper->GetOfferStates() : nullptr; }

void SOffer::Update(const RVS::Context::Offer& record)
{
  if (record.data.empty())
    return;
  serverId = record.code;
  serverEndTime = record.end;
  serverState = record.GetState();
  // Parsing comes before the state lookups below, which need the ID, the trigger and the
  // conditions it fills in.
  descriptor.Parse(record);
  resourceListPath = kResourceListFolder + descriptor.LayoutPath + ".res";
  if (COfferStates* states = States(); states && descriptor.InGameTrigger.enabled) {
    // The trigger is taken from the saved states, so one that fired in an earlier session still
    // counts and keeps its original end time.
    triggered = states->GetEventHappened(descriptor.ID);
    if (triggered)
      triggerEndTime = states->GetOfferEndTimestamp(*this);
  }
  CheckWaitInterval(States());
}

bool SOffer::IsWithinTime() const
{
  // Without an in-game timer, a server end of 0 means the offer has no time limit.
  if (!descriptor.InGameTimer.present && serverEndTime == 0)
    return true;
  const uint64_t now = Now();
  // With an in-game timer the server's end is not looked at: the offer is in time until it is
  // triggered, then until the end stored at that moment.
  if (descriptor.InGameTimer.present)
    return !triggered || triggerEndTime > now;
  return serverEndTime > now;
}

bool SOffer::IsAvailable(bool force) const
{
  if (!g_pGameData)
    return false;
  // force skips this test alone; OnEnterShopDialogDisplayed needs that, as it asks before the
  // trigger has fired.
  if (!force && descriptor.InGameTrigger.enabled && !triggered)
    return false;
  if (!IsWithinTime())
    return false;
  const COfferStates* states = States();
  const SOfferConditions& conditions = descriptor.Conditions;
  // Without states it is unknown whether a purchase was made, so the offer stays closed.
  if (conditions.NoPurchasesDone && (!states || states->GetInAppPurchased()))
    return false;
  if (const SOfferAfterExpired& after = conditions.AfterOfferExpired; after.present) {
    if (!states)
      return false;
    const uint64_t now = Now();
    if (after.MustLoginDuringWaitInterval && !states->GetLogedInDuringWaitInterval(*this))
      return false;
    // The wait counts from the saved end of the other offer: with a 24-hour wait this one opens
    // 86400000 ms after that end.
    if (now < AddMs(states->GetOfferEndTimestampById(after.ExpiredOfferID), after.waitMs))
      return false;
    // After a missed wait the start set by CheckWaitInterval applies as well. An absent start
    // reads as the largest timestamp and keeps the offer closed.
    if (states->GetMissedInitialInterval(*this) && now < states->GetOfferStartTimestamp(*this))
      return false;
  }
  // An empty platform fits every store. Only the descriptor's text is lowered, so the match relies
  // on GetStoreName returning lower case.
  if (!descriptor.Platform.empty() && Lower(descriptor.Platform) != GetStoreName())
    return false;
  SSaveData* save = g_pGameData->GetSaveData();
  // Compared unsigned, so a negative minimum becomes huge: text without digits is parsed as -1,
  // becomes 4294967295 here and closes the offer at ordinary levels.
  if (!save || uint32_t(save->xpLevel) < uint32_t(conditions.MinXpLevel))
    return false;
  for (const SOfferLocationLevels& levels : conditions.LocationLevelsCompleted) {
    // A condition on a location outside 1 to 38 is ignored, not failed, and never reaches the save
    // lookup.
    if (levels.Location < 1 || levels.Location > kLastConditionLocation)
      continue;
    // The highest level must exceed the number given: with LevelsCompleted 5, a highestLevel of 5
    // fails and 6 passes.
    if (save->Location(levels.Location)->highestLevel <= levels.LevelsCompleted)
      return false;
  }
  return true;
}

// serverState dates from the last Update, while IsAvailable asks the clock anew.
bool SOffer::IsActiveAndAvailable() const { return serverState == 1 && IsAvailable(false); }

uint64_t SOffer::GetEndTime() const { return descriptor.InGameTimer.present ? triggerEndTime : serverEndTime; }

void SOffer::OnEnterShopDialogDisplayed()
{
  const SOfferInGameTrigger& trigger = descriptor.InGameTrigger;
  // An offer already triggered is left alone, so opening the shop again does not restart its
  // timer.
  if (!trigger.enabled || trigger.event != EnterShopDialogDisplayed || triggered)
    return;
  if (trigger.ConditionsMustBeMet && !IsAvailable(true))
    return;
  triggered = true;
  if (COfferStates* states = States()) {
    // SetTrigger computes and stores the end time; reading it back afterwards keeps this copy
    // equal to the saved one.
    states->SetTrigger(*this);
    triggerEndTime = states->GetOfferEndTimestamp(*this);
  }
}

void SOffer::CheckWaitInterval(COfferStates* states)
{
  const SOfferAfterExpired& after = descriptor.Conditions.AfterOfferExpired;
  // The saved login flag ends the check for good, so a start time set below is not pushed back by
  // later calls.
  if (!after.present || !after.MustLoginDuringWaitInterval || !states || states->GetLogedInDuringWaitInterval(*this))
    return;
  const uint64_t end = states->GetOfferEndTimestampById(after.ExpiredOfferID);
  const uint64_t now = Now();
  // The expired offer never ran.
  if (!states->GetEventHappened(after.ExpiredOfferID))
    return;
  const uint64_t waitEnd = AddMs(end, after.waitMs);
  // With an end of 1000 and a wait of 500, a check at 1200 records the login alone. A check at
  // 2000 records it too, but also marks the interval as missed and sets the start to 2500. At 900
  // nothing is written and a later check decides.
  if (end < now && now < waitEnd) {
    states->SetLogedInDuringWaitInterval(*this);
  } else if (now >= waitEnd) {
    // Back only after the wait: the offer opens a wait from now.
    states->SetLogedInDuringWaitInterval(*this);
    states->SetOfferStartTimestamp(*this, AddMs(now, after.waitMs));
    states->SetMissedInitialInterval(*this);
  }
}

bool SOffer::RequestContentPack(const std::string& pack) const
{
  IServerManager* server = g_pGameData ? g_pGameData->GetServerManager() : nullptr;
  if (pack.empty() || !server)
    return false;
  // A download already running counts as success and is tested first, so it is not started twice.
  // A pack that is ready gives false, as there is nothing to fetch.
  if (server->IsDownloadingContentPack(pack.c_str()))
    return true;
  if (!server->CanDownloadContentPack(pack.c_str()) || server->IsContentPackReady(pack.c_str()))
    return false;
  server->DownloadContentPack(pack.c_str());
  return true;
}

void SOffer::LoadResources() const
{
  // The path is built by Update from the layout path; an offer without a list file adds nothing.
  if (FileExists(resourceListPath.c_str()))
    Ulmara::CResourceManager::GetInstance()->AddResourceList(resourceListPath.c_str(), kResourceGroup);
}

bool SOffer::HasPlainText(const char* key) const { return Contains(descriptor.PlainText, key); }
bool SOffer::HasPhraseID(const char* key) const { return Contains(descriptor.PhraseIDs, key); }
bool SOffer::HasIntsForPhraseFormatting(const char* key) const
{
  return Contains(descriptor.IntsForPhraseFormatting, key);
}
bool SOffer::HasVisibility(const char* key) const { return Contains(descriptor.Visibility, key); }
std::string SOffer::GetPlainText(const char* key) const { return Lookup(descriptor.PlainText, key); }
std::string SOffer::GetPhraseID(const char* key) const { return Lookup(descriptor.PhraseIDs, key); }
std::vector<int32_t> SOffer::GetIntsForPhraseFormatting(const char* key) const
{
  return Lookup(descriptor.IntsForPhraseFormatting, key);
}
bool SOffer::IsVisible(const char* key) const { return Lookup(descriptor.Visibility, key); }

} // namespace Ovenfly::RVSWrapper
