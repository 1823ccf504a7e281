/*
 * Carries one loot box from the wallet's JSON answer to granted rewards. ParseRewards fills the
 * slots through CJsonParser, SortLayoutObjects hands the dialog's pictures to the tool of each
 * type, Resolve settles what each slot gives, ShowRewards builds the cards and gem total, and
 * Consume applies the rewards and tells the server. The work that differs by type lies in the
 * tools, found by the reward's type. Ids of applied boxes are kept in a stored value, so a box
 * named again is not applied twice. The consume answer comes back later through a shared delegate.
 */
#include "Src/Rewards/ovRewardsHelper.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <sstream>

#include "Framework/Layout/ulContainerObject.h"
#include "Platform/System/Log.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Currency/ovRequestQueue.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocalSettings.h"
#include "Src/Rewards/ovApparatusRewardsTools.h"
#include "Src/Rewards/ovAutoMachineRewardsTools.h"
#include "Src/Rewards/ovCupcakesRefillRewardsTools.h"
#include "Src/Rewards/ovCupcakesUpgradeRewardsTools.h"
#include "Src/Rewards/ovGemsRewardsTools.h"
#include "Src/Rewards/ovLocationRewardsTools.h"

namespace Ovenfly {
namespace {

// Boxes whose rewards were applied, newest last, one id a line.
constexpr const char* kConsumedBoxesKey = "LootBoxesConsumed";
// A consumed box the server still names comes back within a few answers;
// older ids are let go.
constexpr size_t kConsumedBoxesKept = 32;
constexpr int kConsumeAttempts = 3;

std::vector<std::string> ConsumedBoxes()
{
  std::vector<std::string> ids;
  std::istringstream lines(GetStoredValue(kConsumedBoxesKey));
  for (std::string id; std::getline(lines, id);)
    if (!id.empty())
      ids.push_back(id);
  return ids;
}

// Answers hold whole numbers; anything else is brought into range.
int WholeNumber(double value)
{
  // NaN has to be caught first: clamp would let it through, and converting NaN to int is
  // undefined.
  if (std::isnan(value))
    return 0;
  return int(std::clamp(value, double(INT_MIN), double(INT_MAX)));
}

// The format must hold exactly one %s, for the text.
void LogReward(const char* format, const std::string& what)
{
  Platform::System::LogTagged("Rewards", format, what.c_str());
}

} // namespace

bool CCurrencyLootboxWallet::IsWalletEnabled() const
{
  const CCurrencyManager* manager = m_pGameData->GetCurrencyManager();
  return manager && manager->IsActiveMode();
}

void CCurrencyLootboxWallet::SendLootbox(const std::string& type, const std::string& id,
                                         const std::vector<int32_t>& locations, int32_t attempts,
                                         Currency::RequestDelegate* delegate)
{
  if (CCurrencyManager* manager = m_pGameData->GetCurrencyManager())
    manager->SendLootbox(type, id, locations, attempts, delegate);
}

void CCurrencyLootboxWallet::TakeLootboxAnswer(std::string& rewards, std::string& id)
{
  CCurrencyManager* manager = m_pGameData->GetCurrencyManager();
  // Both texts are read before ClearExtra drops the answer they come from.
  rewards = manager ? manager->GetExtra("lootbox", "rewards") : std::string();
  id = manager ? manager->GetExtra("lootbox", "id") : std::string();
  if (manager)
    manager->ClearExtra("lootbox");
}

bool CCurrencyLootboxWallet::IsLootboxQueued()
{
  CCurrencyManager* manager = m_pGameData->GetCurrencyManager();
  return manager && manager->GetRequestQueue().HasPendingCommand("lootbox");
}

// The anchor is owned by the helper alone, while the consume delegate holds it weakly. An answer
// that arrives after the helper is gone therefore finds nothing to lock and is dropped.
CRewardsHelper::CRewardsHelper(CGameData* gameData, ILootboxWallet* wallet, ILootBoxDialog* dialog)
  : m_pGameData(gameData), m_pWallet(wallet), m_pDialog(dialog), m_pAnchor(std::make_shared<CRewardsHelper*>(this))
{
  m_tools[RewardGems] = std::make_unique<CGemsRewardsTools>(RewardGems, gameData, this);
  m_tools[RewardLocation] = std::make_unique<CLocationRewardsTools>(RewardLocation, gameData, this);
  m_tools[RewardAutomaticMachine] = std::make_unique<CAutoMachineRewardsTools>(RewardAutomaticMachine, gameData, this);
  m_tools[RewardApparatus] = std::make_unique<CApparatusRewardsTools>(RewardApparatus, gameData, this);
  m_tools[RewardCupcakesUpgrade] =
      std::make_unique<CCupcakesUpgradeRewardsTools>(RewardCupcakesUpgrade, gameData, this);
  m_tools[RewardCupcakesRefill] = std::make_unique<CCupcakesRefillRewardsTools>(RewardCupcakesRefill, gameData, this);
}

CRewardsHelper::~CRewardsHelper() = default;

// Rewards go into the slots as they are read, after those already there, so Reset comes before
// another box. After a false answer the slots may still hold rewards read before the error.
bool CRewardsHelper::ParseRewards(const std::string& json)
{
  m_bParsed = false;
  if (json.empty())
    return false;
  CJsonParser reader(*this);
  json::Parser parser(reader);
  m_bParsed = parser.Feed(json.data(), json.size()) && reader.Succeeded();
  return m_bParsed;
}

void CRewardsHelper::SortLayoutObjects(Ulmara::Layout::IObject* container)
{
  if (m_bSorted || !container)
    return;
  // Set before the walk, so later calls do nothing until ResetTools clears it and objects are not
  // filed twice.
  m_bSorted = true;
  // The layout's "Rewards" object nests its layout; a plain group works too.
  auto* group = dynamic_cast<Ulmara::Layout::CContainerObject*>(container);
  for (Ulmara::Layout::IObject* child : group ? group->GetChildren() : GetSceneChildren(container)) {
    const int type = FindRewardType(GetPropertyLootBoxRewardType(child));
    if (type < 0)
      continue;
    if (type == RewardCupcakesRefill || type == RewardCupcakesUpgrade) {
      for (Ulmara::Layout::IObject* object : GetSceneChildren(child))
        m_tools[size_t(type)]->AddLayoutObject(object);
    } else {
      m_tools[size_t(type)]->AddLayoutObject(child);
    }
  }
}

// With local set, each tool settles its reward here; otherwise the answer's own choice stands and
// only an exchanged reward gets a fallback. Slots are taken in order because an earlier reward can
// open things for a later one: a restaurant in slot 0 is free for an appliance in slot 1, but not
// the other way round.
void CRewardsHelper::Resolve(bool local)
{
  auto& refill = static_cast<CCupcakesRefillRewardsTools&>(GetTool(RewardCupcakesRefill));
  for (int slot = 0; slot < m_iRewardCount; ++slot) {
    SReward& reward = m_rewards[size_t(slot)];
    CRewardsTools& tool = GetTool(reward.type);
    if (local)
      tool.Resolve(reward);
    if (tool.IsExchanged(reward)) {
      if (!local)
        tool.PickFallback(reward);
      // An exchanged reward opens nothing, so it must not free its restaurant for later slots.
      continue;
    }
    // What this reward opens becomes available to the box's later rewards.
    if (reward.type == RewardCupcakesUpgrade) {
      refill.Remember(reward.restaurant, reward.level);
      refill.FreeRestaurant(reward.restaurant);
    } else if (reward.type == RewardLocation) {
      GetTool(RewardApparatus).FreeRestaurant(reward.restaurant);
      GetTool(RewardCupcakesUpgrade).FreeRestaurant(reward.restaurant);
    }
  }
}

void CRewardsHelper::LoadCardResources()
{
  for (int slot = 0; slot < m_iRewardCount; ++slot)
    if (const SReward& reward = m_rewards[size_t(slot)]; reward.type != RewardGems)
      GetTool(reward.type).LoadCardResources(reward);
}

void CRewardsHelper::ReleaseResources()
{
  for (auto& tool : m_tools)
    tool->ReleaseResources();
}

// The cards are rebuilt on each call, but the gem total is added to and returns to 0 only in
// Reset. A gems reward of 50 and a reward exchanged for 30 add 80.
void CRewardsHelper::ShowRewards()
{
  m_cards.clear();
  for (int slot = 0; slot < m_iRewardCount; ++slot) {
    const SReward& reward = m_rewards[size_t(slot)];
    CRewardsTools& tool = GetTool(reward.type);
    tool.BuildCard(reward, m_cards);
    if (tool.IsExchanged(reward)) {
      // The amount is -1 while unread; max keeps that from lowering the total.
      m_iGemTotal += std::max(0, reward.gemsEquivalent);
      continue;
    }
    tool.MarkGiven(reward);
    if (reward.type == RewardGems)
      m_iGemTotal += std::max(0, reward.change);
  }
}

void CRewardsHelper::Consume()
{
  m_bConsuming = true;
  if (IsBoxConsumed(m_sBoxId)) {
    LogReward("box %s was granted before; only consumed again", m_sBoxId);
  } else {
    for (int slot = 0; slot < m_iRewardCount; ++slot)
      GetTool(m_rewards[size_t(slot)].type).Apply(m_rewards[size_t(slot)]);
    // Noted only after all slots were applied; from here on, the same id skips the granting above.
    StoreConsumedBox(m_sBoxId);
  }
  m_pGameData->SetSaveDirty();
  std::vector<int32_t> locations;
  // One number per slot, in slot order, with 0 for an exchanged reward or one without a
  // restaurant. Restaurant 12 given, gems without a restaurant and an exchanged appliance send 12,
  // 0, 0.
  if (!IsWalletEnabled())
    for (int slot = 0; slot < m_iRewardCount; ++slot) {
      const SReward& reward = m_rewards[size_t(slot)];
      locations.push_back(GetTool(reward.type).IsExchanged(reward) ? 0 : std::max(reward.restaurant, 0));
    }
  // Set before sending, so that the answer finds this helper. The delegate is shared by all
  // helpers and reports to the one that consumed last.
  ConsumeDelegate().helper = m_pAnchor;
  if (m_pWallet)
    m_pWallet->SendLootbox("consume", m_sBoxId, locations, kConsumeAttempts, &ConsumeDelegate());
  g_bSaveAtOnce = true;
  g_fAutoSaveTimer = 0.0f;
}

// Leaves m_bSorted and m_bConsuming alone: the layout's pictures stay filed, and a consume under
// way ends only with its answer.
void CRewardsHelper::Reset()
{
  for (auto& tool : m_tools)
    tool->ClearRewardState();
  m_rewards.fill(SReward{});
  m_cards.clear();
  m_sBoxId.clear();
  m_iRewardCount = 0;
  m_iGemTotal = 0;
  m_bParsed = false;
}

void CRewardsHelper::ResetTools()
{
  for (auto& tool : m_tools)
    tool->ResetTool();
  m_bSorted = false;
}

bool CRewardsHelper::IsBoxConsumed(const std::string& id)
{
  const std::vector<std::string> ids = ConsumedBoxes();
  // An empty id never counts as consumed, matching StoreConsumedBox, which refuses to keep one.
  return !id.empty() && std::find(ids.begin(), ids.end(), id) != ids.end();
}

void CRewardsHelper::StoreConsumedBox(const std::string& id)
{
  // Ids are stored one a line, so a line break inside one would read back as two ids.
  if (id.empty() || id.find('\n') != std::string::npos) {
    LogReward("box id \"%s\" cannot be kept as consumed", id);
    return;
  }
  std::vector<std::string> ids = ConsumedBoxes();
  ids.push_back(id);
  // The newest stand at the end, so the front is cut: of 33 ids the first goes and 32 stay.
  if (ids.size() > kConsumedBoxesKept)
    ids.erase(ids.begin(), ids.end() - kConsumedBoxesKept);
  std::string stored;
  for (const std::string& kept : ids)
    stored += kept + "\n";
  SetStoredValue(kConsumedBoxesKey, stored);
}

void CRewardsHelper::AddReward(const SReward& reward)
{
  if (m_iRewardCount >= kRewardSlots) {
    Platform::System::LogTagged("Rewards", "a box holds %d rewards; a further one is dropped", kRewardSlots);
    return;
  }
  m_rewards[size_t(m_iRewardCount++)] = reward;
}

// The final result of a consume, good or bad, ends the consuming state and forgets the box id. The
// rewards themselves were already applied before sending, so a failure takes nothing back.
void CRewardsHelper::OnConsumeAnswered(bool success)
{
  m_bConsuming = false;
  m_sBoxId.clear();
  if (m_pDialog) {
    m_pDialog->ClearWalletBusy();
    if (!success && !IsWalletEnabled())
      m_pDialog->GiveUpWaiting();
  }
}

CRewardsHelper::SLootboxConsumeRequestDelegate& CRewardsHelper::ConsumeDelegate()
{
  static auto* delegate = new SLootboxConsumeRequestDelegate();
  return *delegate;
}

void CRewardsHelper::SLootboxConsumeRequestDelegate::OnSuccess(Currency::Request*)
{
  if (auto anchor = helper.lock())
    (*anchor)->OnConsumeAnswered(true);
}

void CRewardsHelper::SLootboxConsumeRequestDelegate::OnFailure(Currency::Request*, bool willRetry)
{
  // Another attempt follows, so the helper stays in its consuming state until the last result.
  if (willRetry)
    return;
  if (auto anchor = helper.lock())
    (*anchor)->OnConsumeAnswered(false);
}

void CRewardsHelper::SLootboxConsumeRequestDelegate::OnCancelled(Currency::Request*, int)
{
  if (auto anchor = helper.lock())
    (*anchor)->OnConsumeAnswered(false);
}

void CRewardsHelper::CJsonParser::Key(const std::string& key)
{
  // Below the reward's own depth, keys under "additionalItems" are item names. With the reward at
  // depth 2 they come at depth 3; each adds an item with count -1, and m_key stays so that Number
  // can fill in the count.
  if (m_key == "additionalItems" && m_iDepth > m_iRewardDepth) {
    if (HasReward("additional item"))
      m_pReward->additionalItems.emplace_back(key, -1);
    return;
  }
  m_key = key;
}

void CRewardsHelper::CJsonParser::String(const std::string& value)
{
  // The type starts a reward and marks its depth, so it has to come before the reward's other
  // fields; those read earlier are logged and ignored.
  if (m_key == "type") {
    m_pReward = std::make_unique<SReward>();
    m_pReward->type = RewardTypeFromName(value);
    m_iRewardDepth = m_iDepth;
    m_key.clear();
  } else if (m_key == "id") {
    if (HasReward("id"))
      ReadRewardId(value, m_pReward->restaurant, m_pReward->index);
    // Single values clear the key once used. "subset" keeps it, so every string of the array is
    // added until EndChild clears it.
    m_key.clear();
  } else if (m_key == "subset") {
    if (HasReward("subset id"))
      m_pReward->subset.push_back(value);
  }
}

void CRewardsHelper::CJsonParser::Number(double value)
{
  int SReward::*field = nullptr;
  if (m_key == "change")
    field = &SReward::change;
  else if (m_key == "level")
    field = &SReward::level;
  else if (m_key == "gemsEquivalent")
    field = &SReward::gemsEquivalent;
  if (field) {
    if (HasReward(m_key.c_str()))
      (*m_pReward).*field = WholeNumber(value);
    m_key.clear();
  } else if (m_key == "additionalItems" && m_pReward && !m_pReward->additionalItems.empty()) {
    // The count belongs to the item whose key was read last.
    m_pReward->additionalItems.back().second = WholeNumber(value);
  }
}

json::Parser::Delegate* CRewardsHelper::CJsonParser::BeginChild()
{
  // Answering itself keeps nested objects and arrays on this one parser, which tells them apart by
  // depth and key.
  ++m_iDepth;
  return this;
}

void CRewardsHelper::CJsonParser::EndChild(Delegate*)
{
  // With the type read at depth 2, closing the subset array goes from 3 to 2 and ends only the
  // key; closing the reward goes to 1 and commits it.
  --m_iDepth;
  // The reward's own object closes; anything nested in it only ends its key.
  if (m_pReward && m_iDepth < m_iRewardDepth)
    Commit();
  else
    m_key.clear();
}

void CRewardsHelper::CJsonParser::Done()
{
  m_bDone = true;
  // A reward still held when the text ends is added too; a committed one has left the pointer null
  // and is not added twice.
  if (m_pReward)
    Commit();
}

bool CRewardsHelper::CJsonParser::HasReward(const char* what)
{
  if (!m_pReward)
    Platform::System::LogTagged("Rewards", "%s before a reward's type; ignored", what);
  return m_pReward != nullptr;
}

void CRewardsHelper::CJsonParser::Commit()
{
  m_helper.AddReward(*m_pReward);
  // Emptied so that fields before the next "type" cannot change the reward just added.
  m_pReward.reset();
  m_key.clear();
}

} // namespace Ovenfly
