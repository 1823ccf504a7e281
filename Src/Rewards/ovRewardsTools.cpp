/*
 * Groups the layout pictures of one reward type into candidates, picks a reward from them,
 * describes its card and pays it out. A candidate stands for one restaurant and index and sits in
 * one of three lists; the restaurant tools draw from the available one and otherwise turn the
 * reward into an exchange for gems. By default a change of -1 carries that decision onward:
 * MakeCard shows the gems and Apply pays them. MarkGiven moves an item to the maxed list, out of
 * reach of later draws. Objects are only borrowed from the layout, so ResetTool has to run while
 * that layout still exists.
 */
#include "Src/Rewards/ovRewardsTools.h"

#include <algorithm>

#include "Framework/Core/Application/ulApplicationState.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Platform/System/Log.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovRandom.h"
#include "Src/Game/ovRefillCupcakesPanel.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Rewards/ovRewardCatalog.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

// A reached level above this marks a restaurant the player has outgrown.
constexpr int kCupcakeReachedLevelLimit = 39;
// Restaurants whose own tasks the game keeps loaded.
constexpr int kLastTaskRestaurant = 40;

} // namespace

CRewardsTools::CRewardsTools(int type, CGameData* gameData, CRewardsHelper* helper)
  : m_pGameData(gameData), m_pHelper(helper), m_iType(type)
{
}

// Held pictures are not released here, so ResetTool or ReleaseResources has to run first.
CRewardsTools::~CRewardsTools() = default;

void CRewardsTools::ResetTool()
{
  // Releasing goes through the held object pointers, so it needs a living layout. Clearing the
  // lists frees the candidates but not the objects they point to.
  ReleaseResources();
  for (auto& list : m_lists)
    list.clear();
}

void CRewardsTools::LoadCardResources(const SReward& reward)
{
  // An unknown item requests nothing. A candidate can have several pictures, for example one per
  // upgrade level, and each is held.
  if (const SRewardCandidate* candidate = FindCandidate(reward.restaurant, reward.index))
    for (Ulmara::Layout::IObject* object : candidate->objects)
      HoldCardPicture(object);
}

void CRewardsTools::ReleaseResources()
{
  for (Ulmara::Layout::IObject* object : m_heldPictures)
    ReleaseObjectResource(object, false, false);
  // Emptying the list keeps a second call from releasing the same holds again.
  m_heldPictures.clear();
}

void CRewardsTools::HoldCardPicture(Ulmara::Layout::IObject* object)
{
  // Only a picture that has a resource is recorded, which keeps requests and releases paired. A
  // picture held twice is recorded twice and so released twice.
  if (!object || !GetObjectResource(object))
    return;
  RequestObjectResource(object);
  m_heldPictures.push_back(object);
}

void CRewardsTools::MarkGiven(const SReward& reward)
{
  if (SRewardCandidate* candidate = FindCandidate(reward.restaurant, reward.index))
    MoveTo(candidate, ListMaxed);
}

int CRewardsTools::GetSavedCupcakeLevel(int restaurant, int ingredient)
{
  // A negative ingredient, a missing block or an ingredient without an entry falls through to the
  // restaurant-wide lookup.
  SLocationSave* block = Record().Location(restaurant);
  if (block && ingredient >= 0)
    if (const SIngredientSave* entry = FindSavedIngredientEntry(*block, ingredient))
      return entry->level;
  // The namespace must be spelled out, because the member of the same name hides the free
  // function.
  return Ovenfly::GetSavedCupcakeLevel(Record(), restaurant);
}

void CRewardsTools::Apply(const SReward& reward)
{
  // The amounts come from the wallet server's answer; one missing or below 1
  // gives nothing rather than a wrapped balance.
  if (IsExchanged(reward)) {
    if (reward.gemsEquivalent < 1) {
      Platform::System::LogTagged("Rewards", "exchanged reward of %d gems dropped", reward.gemsEquivalent);
      return;
    }
    m_pGameData->AddGems(reward.gemsEquivalent, true, false);
    return;
  }
  // Exchanges normally carry change -1, so they have to be dealt with before this check, which
  // would drop them. Other reward types pass whatever their amount is.
  if ((m_iType == RewardGems || m_iType == RewardCupcakesRefill) && reward.change < 1) {
    Platform::System::LogTagged("Rewards", "reward of type %d with amount %d dropped", m_iType, reward.change);
    return;
  }
  ApplyItem(reward);
}

SRewardCandidate* CRewardsTools::FindCandidate(int restaurant, int index)
{
  for (auto& list : m_lists)
    for (auto& candidate : list)
      if (candidate->restaurant == restaurant && candidate->index == index)
        return candidate.get();
  return nullptr;
}

int CRewardsTools::CandidateList(int restaurant, int index)
{
  // An item in no list also answers 0, so a caller that must tell it from an available one needs
  // FindCandidate.
  for (int list = 0; list < 3; ++list)
    for (auto& candidate : m_lists[list])
      if (candidate->restaurant == restaurant && candidate->index == index)
        return list;
  return ListAvailable;
}

const SRewardCandidate* CRewardsTools::PickUnavailable()
{
  const auto& maxed = m_lists[ListMaxed];
  if (!maxed.empty())
    return maxed[size_t(RandomIndex(int(maxed.size())))].get();
  const auto& notOpen = m_lists[ListNotOpen];
  for (const auto& candidate : notOpen)
    if (candidate->restaurant == 1)
      return candidate.get();
  if (!notOpen.empty())
    return notOpen[size_t(RandomIndex(int(notOpen.size())))].get();
  return nullptr;
}

void CRewardsTools::FreeRestaurant(int restaurant)
{
  auto& notOpen = m_lists[ListNotOpen];
  for (auto it = notOpen.begin(); it != notOpen.end();) {
    if ((*it)->restaurant == restaurant) {
      // The emptied pointer is erased at once, so no null entry is left for the other searches to
      // dereference. erase already answers the next position, which is why only the other branch
      // advances.
      m_lists[ListAvailable].push_back(std::move(*it));
      it = notOpen.erase(it);
    } else {
      ++it;
    }
  }
}

void CRewardsTools::SetSavedApparatusLevel(int restaurant, int index, int level, int secondValue, SSaveData& record)
{
  if (SLocationSave* block = record.Location(restaurant))
    SetSavedLevel(block->apparatus, index, level, secondValue);
}

void CRewardsTools::File(std::unique_ptr<SRewardCandidate> candidate, int list)
{
  m_lists[list].push_back(std::move(candidate));
}

void CRewardsTools::MoveTo(SRewardCandidate* candidate, int list)
{
  for (auto& from : m_lists) {
    // The search goes by address. Moving between lists hands over only the unique_ptr, so pointers
    // from FindCandidate stay valid until the lists are cleared.
    auto it = std::find_if(from.begin(), from.end(), [candidate](const auto& c) { return c.get() == candidate; });
    if (it == from.end())
      continue;
    // Ownership is taken out before the erase, which would otherwise destroy the candidate. A move
    // within one list also works and puts it at the end.
    std::unique_ptr<SRewardCandidate> moved = std::move(*it);
    from.erase(it);
    m_lists[list].push_back(std::move(moved));
    return;
  }
}

bool CRewardsTools::IsOpen(int restaurant)
{
  const SLocationSave* block = Record().Location(restaurant);
  // InitLocation starts each block with access 2, so restaurants other than 1 stay closed until
  // that word becomes 0.
  return restaurant == 1 || (block && block->access == 0);
}

int CRewardsTools::ReachedLevel(int restaurant)
{
  const SLocationSave* block = Record().Location(restaurant);
  return block ? block->highestLevel : 0;
}

SSaveData& CRewardsTools::Record() { return *m_pGameData->GetSaveData(); }

SRewardCandidate* CRewardsTools::AddToCandidate(Ulmara::Layout::IObject* object, int restaurant, int index)
{
  // Null tells the caller there is nothing to file: the item keeps the list it is already in.
  if (SRewardCandidate* existing = FindCandidate(restaurant, index)) {
    existing->objects.push_back(object);
    return nullptr;
  }
  auto fresh = std::make_unique<SRewardCandidate>();
  fresh->objects.push_back(object);
  fresh->restaurant = restaurant;
  fresh->index = index;
  m_lists[ListAvailable].push_back(std::move(fresh));
  return m_lists[ListAvailable].back().get();
}

int CRewardsTools::PlaceOf(Ulmara::Layout::IObject* object)
{
  const int restaurant = GetPropertyPlaceNR(object);
  if (restaurant < 1)
    Platform::System::LogTagged("Rewards", "a reward picture of type %d has no PlaceNR; skipped", m_iType);
  return restaurant;
}

bool CRewardsTools::FallBackToUnavailable(SReward& reward)
{
  // Set before the pick, so the reward counts as exchanged and still pays its gems when there is
  // no item to picture.
  reward.change = -1;
  const SRewardCandidate* candidate = PickUnavailable();
  if (!candidate) {
    Platform::System::LogTagged("Rewards", "no item of type %d to show for an exchanged reward; gems only",
                                m_iType);
    return false;
  }
  reward.restaurant = candidate->restaurant;
  reward.index = candidate->index;
  return true;
}

SRewardCandidate* CRewardsTools::PickCupcakeCandidate()
{
  auto& available = m_lists[ListAvailable];
  // This reorders the stored list itself, so positions in it do not survive the call.
  ShuffleUniform(available);
  SRewardCandidate* tried = nullptr;
  for (auto& candidate : available) {
    tried = candidate.get();
    // With reached levels 45, 39 and 12 after the shuffle, the second is taken. With 45 and 50 the
    // loop runs out and the second is given anyway; only an empty list answers null.
    if (ReachedLevel(tried->restaurant) <= kCupcakeReachedLevelLimit)
      break;
  }
  return tried;
}

Ulmara::Layout::IObject* CRewardsTools::ObjectOfLevel(const SRewardCandidate* candidate, int level)
{
  if (candidate)
    for (Ulmara::Layout::IObject* object : candidate->objects)
      if (GetPropertyIngredientUpgrade(object) == level)
        return object;
  return nullptr;
}

void CRewardsTools::RefillCupcakes(int restaurant, int count)
{
  if (ILocationData* location = GiveCupcakes(*m_pGameData, restaurant, count))
    location->SetRefillButtonVisible(false);
}

std::string CRewardsTools::Phrase(const std::string& phraseId) const
{
  auto* resource = dynamic_cast<Ulmara::CResourceDictionary*>(FindResource("Dictionary:Configs.Dictionary"));
  const SLoadedDictionary dictionary(resource, resource ? resource->GetDictionary() : nullptr);
  const char* text = dictionary.GetText(phraseId.c_str());
  return text ? text : phraseId;
}

SRewardCard CRewardsTools::MakeCard(const SReward& reward, const char* animationSuffix)
{
  SRewardCard card;
  card.cardType = m_iType;
  card.appear = std::string("appear") + animationSuffix;
  card.floating = std::string("floating") + animationSuffix;
  card.disappear = std::string("disappear") + animationSuffix;
  // A gems card pictures no item, so the lookup is skipped; its amount text is still empty here.
  if (m_iType == RewardGems)
    return card;
  const SRewardCandidate* candidate = FindCandidate(reward.restaurant, reward.index);
  if (candidate && !candidate->objects.empty())
    card.itemObject = candidate->objects.front();
  // The card shows what the reward grants: a choice the client made files
  // an exchanged item outside the available list anyway, but the server's
  // word and a fallback with nothing else to show do not.
  card.exchange = IsExchanged(reward);
  if (card.exchange)
    card.gems = reward.gemsEquivalent;
  return card;
}

bool CRewardsTools::IsCurrentRestaurant(int restaurant) const
{
  return restaurant == m_pGameData->m_iCurrentLocation && m_pGameData->GetLocationData();
}

bool CRewardsTools::IsLevelScreen() const { return m_pGameData->m_iCurrentAppStateKind == GameScreen; }

bool CRewardsTools::IsMapShowing() const { return IsMapScreen(m_pGameData->m_iCurrentAppStateKind); }

IAppStateScreen* CRewardsTools::CurrentScreen() const
{
  return dynamic_cast<IAppStateScreen*>(m_pGameData->GetCurrentAppState());
}

SSaveData* CRewardsTools::LevelStartSave() const
{
  IAppStateScreen* screen = IsLevelScreen() ? CurrentScreen() : nullptr;
  return screen ? screen->GetLevelStartSave() : nullptr;
}

void CRewardsTools::ReportItemUpgraded(const std::string& item, int restaurant, int level)
{
  ITasksManager* tasks = m_pGameData->GetTasksManager();
  if (!tasks || item.empty())
    return;
  const int current = m_pGameData->m_iCurrentLocation;
  // The location is switched so that task code reading it sees the reward's restaurant. It must be
  // put back on every path, before the reload below.
  m_pGameData->m_iCurrentLocation = restaurant;
  tasks->LoadTasks(restaurant);
  tasks->OnItemUpgraded(item.c_str(), level, 0, 0, 0, nullptr);
  m_pGameData->m_iCurrentLocation = current;
  if (current >= 1 && current <= kLastTaskRestaurant && !IsMapShowing())
    tasks->LoadTasks(current);
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  if (dialogs && dialogs->IsDialogOpen(EDialogID::TaskList))
    RefreshTaskListRows(dialogs->GetTaskListDialog());
}

void CRestaurantRewardsTools::Resolve(SReward& reward)
{
  const auto& available = List(ListAvailable);
  // The fallback leaves change at -1 and a draw sets it to 1, which is how Apply tells them apart.
  // A draw does not touch the index, since these items are restaurant-wide.
  if (available.empty()) {
    PickFallback(reward);
    return;
  }
  reward.restaurant = available[size_t(RandomIndex(int(available.size())))]->restaurant;
  reward.change = 1;
}

} // namespace Ovenfly
