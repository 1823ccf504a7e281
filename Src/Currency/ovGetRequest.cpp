/*
 * Asks the server for the player's state and brings the local save into line with the answer. Send
 * issues the GET with the newest stamp applied; OnSuccess parses the rewards when the answer's
 * stamp is newer, turns them into gifts, pending amounts and messages, and in active mode reads
 * the restaurant values and reconciles. The balance rules rest on one relation: local balance plus
 * pending amount equals the server's amount. OnFailure either gives up or goes to Retry, which
 * queues a new request object.
 */
#include "Src/Currency/ovGetRequest.h"

#include "Currency/Client.h"
#include "Currency/Json/Parser.h"
#include "Currency/RefOrString.h"
#include "Currency/Status.h"
#include "Src/Currency/ovAccountRequest.h"
#include "Src/Currency/ovICurrencyManager.h"
#include "Src/Currency/ovRequestQueue.h"
#include "Src/Currency/ovScreenEvents.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"

#include "Framework/Core/Application/ulEventDispatcher.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace Ovenfly::Currency {
namespace {

// Reads each reward text: string values under "for" label it, numbers under
// any other key are its amounts.
class RewardsJsonParser : public json::Parser::RootDelegate {
public:
  // One reader serves all texts of an answer, so key and reward are emptied between them;
  // otherwise amounts of one reward would show up in the next.
  void Reset()
  {
    m_key.clear();
    m_reward = {};
  }
  void Key(const std::string& key) override { m_key = key; }
  void Null() override {}
  void Boolean(bool) override {}
  void Number(double value) override
  {
    if (!m_key.empty())
      m_reward.amounts[m_key] = TruncateToInt(value);
  }
  void String(const std::string& value) override
  {
    if (m_key == "for")
      m_reward.label = value;
  }
  // Nested objects and arrays report to this same reader, so {"a":{"coins":5}} yields coins 5 just
  // as a flat object does.
  Delegate* BeginChild() override { return this; }
  void EndChild(Delegate*) override {}
  void Error(int, int, int) override {}
  void Token(const char*, size_t) override {}
  void Done() override {}

  const SServerReward& Reward() const { return m_reward; }

private:
  static int32_t TruncateToInt(double value)
  {
    // NaN is the one value unequal to itself. It would pass through the clamp, and casting it to
    // an integer is undefined.
    if (!(value == value))
      return 0;
    // The clamp comes before the cast because an out-of-range cast is undefined: 2.9 becomes 2,
    // 3e9 becomes 2147483647.
    return int32_t(std::clamp(value, double(INT32_MIN), double(INT32_MAX)));
  }

  std::string m_key;
  SServerReward m_reward;
};

int32_t AmountOf(const SServerReward& reward, const char* name)
{
  auto it = reward.amounts.find(name);
  return it == reward.amounts.end() ? 0 : it->second;
}

// The part of an amount the balance and the pending amount can take without
// going below 0 or beyond the largest balance.
int32_t ClampGift(int64_t amount, uint32_t balance, int32_t pending)
{
  // With balance 100 and pending -30, held is 70: an amount of -200 is cut to -70, and a gift can
  // be at most INT32_MAX - 70. The sum is taken in 64 bits so that it cannot overflow.
  const int64_t held = std::min<int64_t>(balance, INT32_MAX) + pending;
  return int32_t(std::clamp<int64_t>(amount, -held, int64_t(INT32_MAX) - held));
}

void SendGameEvent(EUserEventType type)
{
  if (Ulmara::CEventDispatcher* dispatcher = g_pGameData ? g_pGameData->GetDispatcher() : nullptr)
    dispatcher->Send(int(type));
}

} // namespace

// The upper bound is 2^64, the first double that no longer fits. NaN fails both comparisons, so it
// gives 0 as negative values do, and 0 is never newer than a stored stamp.
uint64_t DataStampOf(double iterator)
{
  return iterator >= 0.0 && iterator < 18446744073709551616.0 ? uint64_t(iterator) : 0;
}

// Works without a lock on the two containers it points to, so the owner must leave them alone
// while it runs. The worker is the request's last member and is therefore destroyed, and stopped,
// before them.
bool GetRequest::WorkerThread::Run()
{
  ParseLocationValues(*m_pRecords, *m_pValues);
  return false;
}

GetRequest::GetRequest(ICurrencyManager* owner, bool reload, std::vector<std::string> keys)
    : Request(owner, kRequestGet), m_keys(std::move(keys)), m_bReload(reload)
{
}

void GetRequest::Send(const currency::RefOrString& token)
{
  m_bSent = true;
  // Without a session nothing goes out, and the request id keeps its value.
  if (m_pOwner->GetSessionToken().empty())
    return;
  const ICurrencyManager* manager = m_pOwner;
  const double stamp = manager ? double(manager->GetDataStamp()) : 0.0;
  currency::Client& client = m_pOwner->GetClient();
  m_sRequestId = m_keys.empty() ? client.Get(token, stamp)
                                : client.Get(token, stamp, m_keys);
  LogSent();
}

// The flag makes OnSuccess and OnFailure return at once, so a late answer neither changes the save
// nor queues a retry.
void GetRequest::Cancel(int reason)
{
  Request::Cancel(reason);
  m_bCancelled = true;
}

void GetRequest::Retry()
{
  if (!m_pOwner)
    return;
  RequestQueue& queue = m_pOwner->GetRequestQueue();
  // A plain retry is dropped when another GET is already pending. A reload is queued regardless.
  // The lock ends with this block, before Add is called.
  if (!m_bReload) {
    auto lock = queue.Lock();
    for (const std::unique_ptr<Request>& request : queue.GetPending())
      if (request->m_eKind == kRequestGet)
        return;
  }
  GetRequest* next = NextAttempt<GetRequest>(*this, m_bReload, m_keys);
  // The constructor takes no priority, so it has to be carried over by hand.
  next->m_iPriority = m_iPriority;
  queue.Add(next);
}

void GetRequest::OnFailure(int32_t status)
{
  if (m_bCancelled)
    return;
  LogFailure(*this, status);
  ICurrencyManager* manager = m_pOwner;
  // This status is final: there is no retry, but the first check still counts as done and the
  // manager is notified, so nobody is left waiting for this answer.
  if (status == currency::kStatusInvalid) {
    if (manager) {
      m_rewards.clear();
      manager->SetFirstCheckDone(true);
      manager->NotifyGetAnswer(this);
    }
    return;
  }
  // These two statuses cost the session, which is dropped before the new attempt is queued. Other
  // failures retry with the session kept.
  if ((status == currency::kStatusExpired || status == currency::kStatusMalformed) && manager)
    manager->DropSession();
  Retry();
}

void GetRequest::OnSuccess()
{
  if (m_bCancelled)
    return;
  LogSucceeded();
  ICurrencyManager* manager = m_pOwner;
  currency::Client& client = m_pOwner->GetClient();
  const std::vector<std::string> texts = client.GetRewards(m_sRequestId);
  if (!texts.empty() && manager) {
    const uint64_t stamp = DataStampOf(client.GetRewardsIterator(m_sRequestId));
    // The comparison is strict so that an answer seen twice pays once: with 40 stored, an answer
    // stamped 40 is skipped and 41 is taken. The stamp is stored before the rewards are applied.
    if (stamp > manager->GetDataStamp()) {
      m_rewards = ParseRewards(texts);
      manager->SetDataStamp(stamp);
      manager->StoreStamp();
    }
  }
  ApplyRewards(m_rewards);
  if (!texts.empty())
    LogRewards(texts);
  if (!manager)
    return;
  if (manager->IsActiveMode()) {
    // A request for named keys carries just part of the state, so the restaurants are reconciled
    // after a full GET alone.
    if (m_keys.empty()) {
      m_values = client.GetFields(m_sRequestId);
      // Record r - 1 is restaurant r, up to the highest configured number.
      const std::vector<int> numbers = g_pGameData ? g_pGameData->GetLocationNumbers() : std::vector<int>();
      // This also discards the records of an earlier answer. For numbers 1, 2 and 5 there are five
      // records, and 3 and 4 keep their defaults unless the server names them. The size relies on
      // the last number being the highest.
      m_locations.assign(numbers.empty() ? 0 : size_t(numbers.back()), SServerLocation());
      ParseLocationValues(m_locations, m_values);
      Reconcile();
    }
    manager->SetFirstCheckDone(true);
    m_bStepPending = false;
    // The gifts collected by ApplyRewards are handed over after Reconcile has made its
    // comparisons.
    manager->ApplyAdjustments();
  } else {
    manager->SetFirstCheckDone(true);
  }
  manager->NotifyGetAnswer(this);
}

// Gives one entry per text, in the same order. Parse errors are ignored, so a broken text still
// yields an entry with whatever was read before the error.
std::vector<SServerReward> GetRequest::ParseRewards(const std::vector<std::string>& texts)
{
  std::vector<SServerReward> rewards;
  RewardsJsonParser reader;
  for (const std::string& text : texts) {
    reader.Reset();
    json::Parser parser(reader);
    parser.Feed(text.data(), text.size());
    rewards.push_back(reader.Reward());
  }
  return rewards;
}

void GetRequest::ApplyRewards(const std::vector<SServerReward>& rewards)
{
  ICurrencyManager* manager = m_pOwner;
  SSaveData* save = g_pGameData ? g_pGameData->GetSaveData() : nullptr;
  if (!manager || !manager->IsActiveMode() || !save)
    return;
  for (const SServerReward& reward : rewards) {
    const int32_t coins = AmountOf(reward, "coins");
    const int32_t gems = AmountOf(reward, "gems");
    // Unlabelled and "pts" rewards are gifts without a message. They are clamped first, so -500
    // coins against a balance of 200 with nothing pending becomes -200, and the same clamped
    // amount goes to both the adjustments and the pending currency.
    if (reward.label.empty() || reward.label == "pts") {
      const int32_t coinGift = ClampGift(coins, save->coins, manager->GetPendingCoins());
      const int32_t gemGift = ClampGift(gems, save->gems, manager->GetPendingGems());
      manager->AddAdjustments(coinGift, gemGift);
      manager->AddPendingCurrency(coinGift, gemGift);
    } else if (reward.label == "in-app") {
      // The first argument follows the positive amounts: 2 for both, 0 for coins, 1 for gems. With
      // neither positive the reward is skipped, pending amounts included.
      if (coins >= 1 && gems >= 1)
        g_pGameData->QueueResultMessage(2, coins, gems, 0, true, true);
      else if (coins >= 1)
        g_pGameData->QueueResultMessage(0, coins, 0, 0, true, true);
      else if (gems >= 1)
        g_pGameData->QueueResultMessage(1, 0, gems, 0, true, true);
      else
        continue;
      manager->AddPendingCurrency(coins, gems);
    } else if (reward.label == "fbi") {
      // Unlike "in-app", this label queues its message whatever the amounts are. Labels not
      // handled here have no effect.
      g_pGameData->QueueResultMessage(18, coins, gems, 0, false, true);
      manager->AddPendingCurrency(coins, gems);
    }
  }
}

void GetRequest::LogRewards(const std::vector<std::string>& texts)
{
  LogDetail("Rewards:");
  for (const std::string& text : texts)
    LogDetail(text);
}

void GetRequest::ParseLocationValues(std::vector<SServerLocation>& records, const ServerValues& values)
{
  for (const auto& [name, value] : values) {
    if (name.size() < 3 || name[0] != 'D' || name[1] != ':')
      continue;
    // For "D:12:A:3" this is the colon after 12; the code letter follows it, and then optionally a
    // second colon and an item number.
    const size_t colon = name.find(':', 2);
    if (colon == std::string::npos || colon + 1 >= name.size())
      continue;
    // strtol stops at that colon. A part without digits reads as 0 and fails the range check
    // below.
    const long number = std::strtol(name.c_str() + 2, nullptr, 10);
    if (number < 1 || size_t(number) > records.size())
      continue;
    SServerLocation& record = records[size_t(number - 1)];
    const char code = name[colon + 1];
    // Keeps the low 32 bits as a signed number, so a word of all ones reads as -1.
    const int32_t low = int32_t(uint32_t(value));
    if (colon + 2 < name.size() && name[colon + 2] == ':') {
      const int32_t item = int32_t(std::strtol(name.c_str() + colon + 3, nullptr, 10));
      if (code == 'A')
        record.appliances[item] = low;
      else if (code == 'E')
        record.interior[item] = low;
      else if (code == 'I')
        record.ingredients[item] = low;
      // Leaving here keeps an item name such as "D:2:C:4" from being read as the plain value
      // "D:2:C".
      continue;
    }
    switch (code) {
    case 'C': record.cupcakes = low; break;
    case 'H': record.challengeState = low; break;
    case 'U': record.automaticMachine = low; break;
    case 'V': record.unlockedLevels = low; break;
    case 'L': record.bought = value != 0; break;
    // The presence of the name is enough; its value is not looked at.
    case 'P': record.specialAppliance = true; break;
    default: break;
    }
  }
}

void GetRequest::SetPendingNotification()
{
  if (ICurrencyManager* manager = m_pOwner)
    manager->SetPendingNotification(m_bReload ? 2 : 1);
}

namespace {

// One balance's correction: the server's amount S against the local balance
// and what is still pending.
struct SBalance {
  // Format text that must take three ints, in the order local, pending, server.
  const char* line;
  // The member pointer lets one function correct either balance; the flag below picks the matching
  // pending amount, event and HUD field.
  uint32_t SSaveData::* balance;
  bool coins;
};

void ReconcileBalance(GetRequest& request, const SBalance& kind, int64_t server)
{
  ICurrencyManager* manager = request.m_pOwner;
  SSaveData* save = g_pGameData ? g_pGameData->GetSaveData() : nullptr;
  if (!manager || !save)
    return;
  server = std::min<int64_t>(server, INT32_MAX);
  const int64_t local = save->*kind.balance;
  const int32_t pending = kind.coins ? manager->GetPendingCoins() : manager->GetPendingGems();
  const int64_t difference = server - local;
  // Local 100 with 50 pending agrees with a server amount of 150, so nothing is touched.
  if (difference == pending)
    return;
  std::string line;
  FormatString(line, kind.line, int(local), int(pending), int(server));
  Request::LogDetail(line);
  int64_t balance = server;
  // A positive pending amount the server's total covers stays pending and is left out of the
  // balance: local 100, pending 30, server 150 gives balance 120.
  if (pending > 0 && pending <= server) {
    balance = server - pending;
  } else if (pending != 0) {
    const int32_t now = int32_t(std::clamp<int64_t>(difference, INT32_MIN, INT32_MAX));
    // Otherwise the old pending amount is taken out and the difference put in its place, while the
    // balance becomes the server's amount. Passing 0 for the other currency leaves it as it is.
    manager->SubtractPendingCurrency(kind.coins ? pending : 0, kind.coins ? 0 : pending, false);
    manager->AddPendingCurrency(kind.coins ? now : 0, kind.coins ? 0 : now);
  }
  save->*kind.balance = uint32_t(balance);
  g_pGameData->SetSaveDirty();
  if (IsGameRunning()) {
    IHUD* hud = g_pGameData->GetHUD();
    if (kind.coins) {
      SendGameEvent(difference > 0 ? EUserEventType::CoinsAddedToBalance : EUserEventType::CoinsRemovedFromBalance);
      if (hud)
        hud->SetCoins(uint32_t(balance));
    } else {
      SendGameEvent(EUserEventType::EarnedGems);
      if (hud)
        hud->SetGems(uint32_t(balance));
    }
  }
  manager->SetPendingNotification(request.m_bReload ? 2 : 1);
}

} // namespace

void GetRequest::ReconcileTotals()
{
  ICurrencyManager* manager = m_pOwner;
  if (!manager || !manager->IsActiveMode() || !g_pGameData)
    return;
  // Null means the server did not name the value. Reading that as 0 would wipe a balance.
  auto value = [this](const char* name) -> const uint64_t* {
    auto it = m_values.find(name);
    return it == m_values.end() ? nullptr : &it->second;
  };
  // The server's values are signed numbers in unsigned words.
  auto signedOf = [](uint64_t v) { return int64_t(v); };
  if (const uint64_t* coins = value("coins"))
    ReconcileCoins(std::max<int64_t>(0, signedOf(*coins)));
  if (const uint64_t* gems = value("gems"))
    ReconcileGems(std::max<int64_t>(0, signedOf(*gems)));
  const int mode = g_pGameData->m_iLevelPhase;
  // On the game screen in these phases level and experience are left for a later refresh. Coins
  // and gems have already been corrected.
  if (g_pGameData->m_iCurrentAppStateKind == GameScreen && (mode == 0 || mode == 1)) {
    manager->SetRefreshAfterNextScreen(true);
    return;
  }
  const uint64_t* xp = value("xp");
  const uint64_t* level = value("level");
  if (xp && level)
    ReconcileLevelXp(std::max<int64_t>(0, signedOf(*xp)), std::max<int64_t>(1, signedOf(*level)));
}

void GetRequest::ReconcileCoins(int64_t server)
{
  ReconcileBalance(*this, {"Coins amount [local %d (%+d pending); server %d]", &SSaveData::coins, true}, server);
}

void GetRequest::ReconcileGems(int64_t server)
{
  ReconcileBalance(*this, {"Gems amount [local %d (%+d pending); server %d]", &SSaveData::gems, false}, server);
}

void GetRequest::ReconcileLevelXp(int64_t experience, int64_t level)
{
  ICurrencyManager* manager = m_pOwner;
  SSaveData* save = g_pGameData ? g_pGameData->GetSaveData() : nullptr;
  if (!manager || !save)
    return;
  experience = std::min<int64_t>(experience, INT32_MAX);
  level = std::min<int64_t>(level, INT32_MAX);
  const int64_t x = save->xp;
  const int64_t l = std::max(save->xpLevel, 1);
  // The bounds also limit the threshold loop below.
  const int64_t gained = std::clamp<int64_t>(save->pendingLevelUps, 0, kMaxPendingLevelUps);
  // Zero when the server trails the local level by exactly the pending level-ups: local 7, pending
  // 2, server 5. With server 6 it is 1, and the server's level is taken over.
  const int64_t k = gained - l + level;
  if (x != experience || l != level) {
    std::string line;
    FormatString(line, "Level/xp [local %d(%d); server %d(%d)]", int(l), int(x), int(level), int(experience));
    LogDetail(line);
  }
  if (k != 0) {
    save->xpLevel = int32_t(level);
    g_pGameData->UpdateLevelThresholds();
  }
  int64_t passed = 0;
  for (int64_t i = 1; i <= gained; ++i)
    passed += ExperienceThreshold(level + i);
  // The server's experience still contains the thresholds of the pending level-ups. With server
  // level 5 and 280 xp, two pending level-ups and thresholds of 100 and 150 for levels 6 and 7, a
  // local 30 matches and d is 0.
  const int64_t d = experience - passed - x;
  const bool runs = IsGameRunning();
  if (d != 0) {
    save->xp = int32_t(experience);
    if (k == 0) {
      if (!runs)
        manager->SetOffersRefreshDue(true);
      else if (d > 0)
        g_pGameData->AddXP(0, true);
      else
        SendGameEvent(EUserEventType::LostXP);
    }
  }
  if (k == 0)
    return;
  // The server's level has replaced the local one, so level-ups counted from the old level no
  // longer apply.
  save->pendingLevelUps = 0;
  if (runs) {
    // A reload that brings experience keeps the queued result messages; other corrections discard
    // them and redraw the bar.
    if (m_bReload && d > 0) {
      if (!g_pGameData->GetResultMessages().empty()) {
        manager->SetOffersRefreshDue(true);
        manager->SetPendingLevelDelta(0);
      }
    } else {
      g_pGameData->GetResultMessages().clear();
      if (IHUD* hud = g_pGameData->GetHUD())
        hud->RefreshXPBar();
    }
    manager->RefreshOffers();
  }
  SetPendingNotification();
  g_pGameData->SetSaveDirty();
}

} // namespace Ovenfly::Currency
