/*
 * Logs the player in with the device id, an optional social id and the player token, then spreads
 * the server's answer over the account manager. The answer is read from the client under
 * m_sRequestId, which Send stores. OnSuccess sets the session, takes the cloud save and token,
 * sets the mode and flags, and then asks for rewards and server state. OnFailure either creates a
 * new account, starts a migration or retries. m_bListenersTold lets the listeners hear one result
 * per Send.
 */
#include "Src/Currency/ovLoginRequest.h"

#include "Currency/Client.h"
#include "Currency/RefOrString.h"
#include "Currency/Status.h"
#include "Src/Currency/ovAccountRequest.h"
#include "Src/Currency/ovCloudHelper.h"
#include "Src/Currency/ovCurrencyAccount.h"
#include "Src/Currency/ovRewardRequest.h"
#include "Src/Game/ovAppInfo.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Save/ovInfoSaver.h"
#include "Src/Save/ovSaveData.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace Ovenfly::Currency {
namespace {

// Wallet flag bits the login answer sets.
constexpr int32_t kRedeemBit = 2;
constexpr int32_t kLootboxesBit = 32;
constexpr const char* kLootboxPrefix = "lootbox-notification-";
constexpr const char* kRollbackPrefix = "cheater-rollback-";

// The last loot-box notification number (word 68225) and the last
// acknowledged rollback number (word 68226); null without a bound record.
int32_t* NotificationWord(int group, size_t index)
{
  if (!g_pGameData || !g_pGameData->GetSaveData() || !g_pGameData->GetInfoSaver())
    return nullptr;
  return g_pGameData->GetInfoSaver()->Group(group).refs[index];
}

// The decimal number after the prefix, or 0.
int32_t NumberAfter(const std::string& text, size_t start) { return int32_t(std::strtol(text.c_str() + start, nullptr, 10)); }

} // namespace

LoginRequest::LoginRequest(ICurrencyManager* owner) : Request(owner, kRequestLogin) { m_iPriority = 70; }

std::string LoginRequest::PlayerIdOf(const std::string& token)
{
  // Skips the first colon and the character after it, then cuts at the next quote: {"id":"ab12"}
  // has its colon at 5, so the id runs from 7 to the quote at 11 and is ab12. A missing colon or
  // closing quote gives an empty text.
  const size_t colon = token.find(':');
  if (colon == std::string::npos || colon + 2 > token.size())
    return {};
  const size_t quote = token.find('"', colon + 2);
  return quote == std::string::npos ? std::string() : token.substr(colon + 2, quote - colon - 2);
}

void LoginRequest::Send(const currency::RefOrString& /*token*/)
{
  ICurrencyAccount& manager = *ManagerOf(*this);
  currency::TextMap identities{{"device", manager.GetDeviceId()}};
  const std::string social = manager.GetSocialId();
  if (!social.empty())
    identities["facebook"] = social;
  std::string version;
  GetAppVersionString(version);
  const std::string platform = GetStoreName();
  const std::string region = RegionName(manager);
  const std::string& player = manager.GetPlayerToken();

  m_sRequestId = manager.GetClient().Login(currency::RefOrString(player), identities, version, platform, region,
                                           manager.GetCloudHelper().ListRegionNames());
  m_bSent = true;
  // Cleared for this attempt, so that its result can be told again.
  m_bListenersTold = false;
  manager.SetLoginInFlight(true);

  LogSent();
  for (const auto& [kind, value] : identities)
    LogDetail(kind + " : " + value);
  std::string line;
  if (player.empty())
    FormatString(line, "no token%s%s", "", "");
  else
    FormatString(line, "player token : %s", PlayerIdOf(player).c_str());
  LogDetail(line);
  LogDetail("version : " + version);
  LogDetail("platform : " + platform);
  LogDetail("region : " + region);
}

void LoginRequest::TellListeners(int32_t status)
{
  if (m_bListenersTold)
    return;
  // Set before the call, so a listener that leads back here meets the guard above instead of a
  // second notice.
  m_bListenersTold = true;
  if (ICurrencyAccount* manager = ManagerOf(*this))
    manager->NotifyLogin(status);
}

void LoginRequest::ReadNotifications()
{
  ICurrencyAccount& manager = *ManagerOf(*this);
  for (const std::string& text : manager.GetClient().GetRewards(m_sRequestId)) {
    const size_t lootbox = text.find(kLootboxPrefix);
    // The prefix may stand anywhere in the text, but the text must be longer than the prefix
    // alone. "lootbox-notification-12" gives 12.
    if (lootbox != std::string::npos && text.size() > std::strlen(kLootboxPrefix)) {
      const int32_t number = NumberAfter(text, lootbox + std::strlen(kLootboxPrefix));
      int32_t* stored = NotificationWord(10, 1);
      // The server may repeat a notification; an equal number changes nothing, and without a bound
      // record there is nothing to compare with, so it is passed over.
      if (stored && number != *stored) {
        g_pGameData->GetInfoSaver()->Group(10).Set(1, number);
        g_pGameData->m_bLootBoxNotification = true;
        // The offer pop-ups read the record's byte.
        g_pGameData->GetSaveData()->lootBoxIntroDue = 1;
      }
      continue;
    }
    const size_t rollback = text.find(kRollbackPrefix);
    if (rollback != std::string::npos && text.size() > std::strlen(kRollbackPrefix)) {
      const int32_t number = NumberAfter(text, rollback + std::strlen(kRollbackPrefix));
      const int32_t* acknowledged = NotificationWord(13, 0);
      // Unlike the loot-box number, a rollback number is also handed on when no record is bound.
      if (!acknowledged || number != *acknowledged)
        manager.SetRollbackNumber(number);
    }
  }
}

bool LoginRequest::TakeSavesAndToken(ICurrencyAccount& manager)
{
  currency::Client& client = manager.GetClient();
  const bool applied =
      manager.GetCloudHelper().ApplyCloudSave(client.GetSaves(m_sRequestId), client.IsDeviceChanged(m_sRequestId));
  const std::string player = client.GetPlayerToken(m_sRequestId);
  // An empty answer leaves the token already held in place.
  if (!player.empty()) {
    manager.SetPlayerToken(player);
    manager.StoreToken();
  }
  return applied;
}

void LoginRequest::OnSuccess()
{
  ICurrencyAccount& manager = *ManagerOf(*this);
  currency::Client& client = manager.GetClient();
  const bool logs = client.ArePlayerLogsEnabled(m_sRequestId);
  // This tests the mode from before the answer; the new mode is set further down.
  if (manager.IsActiveMode())
    manager.SetPlayerLogs(logs);
  LogSucceeded();
  const std::string session = client.GetSessionToken(m_sRequestId);
  manager.SetSession(session);
  manager.SetLoginInFlight(false);

  const bool active = !client.IsPassive(m_sRequestId);
  // An active answer raises the mode before the saves are taken, while a passive one lowers it
  // only after them. TakeSavesAndToken therefore runs in active mode if either the old or the new
  // mode is active.
  if (!manager.IsActiveMode() && active)
    manager.SetActiveMode(true);
  const bool conflict = TakeSavesAndToken(manager);
  manager.SetActiveMode(active);

  manager.SetConnectivityRequired(client.ShouldCheckInternet(m_sRequestId));
  manager.SetWalletFlag(kRedeemBit, client.IsRedeemEnabled(m_sRequestId));
  manager.SetWalletFlag(kLootboxesBit, client.AreLootboxesEnabled(m_sRequestId));
  manager.LoadStoredStamp();
  ReadNotifications();

  if (!session.empty()) {
    if (manager.IsActiveMode() && !manager.IsFirstCheckDone())
      manager.Queue(new RewardRequest(&manager));
    manager.RequestServerState({}, conflict);
  }
  // When the server's copy replaced the records, success is not announced here; the flag went to
  // RequestServerState above instead.
  if (!conflict)
    TellListeners(currency::kStatusSucceeded);

  // A failed search hands npos on to the next step, so one test at the end covers all three. In
  // "player_id:42,x" the colon is at 9 and the comma at 12, which logs 42.
  const size_t key = session.find("player_id");
  const size_t colon = key == std::string::npos ? key : session.find(':', key);
  const size_t comma = colon == std::string::npos ? colon : session.find(',', colon);
  if (comma != std::string::npos && comma > colon + 1)
    LogDetail("Player id : " + session.substr(colon + 1, comma - colon - 1));

  // TakeFirstLogin stands first in the condition, so it is called even when there is no game data.
  // A forced update takes precedence over an available one.
  if (manager.TakeFirstLogin() && g_pGameData) {
    if (client.HasFlag(m_sRequestId, "update-force")) {
      g_pGameData->m_iUpdatesMode = 2;
      LogDetail("Critical game update available!");
    } else if (client.HasFlag(m_sRequestId, "update-available")) {
      g_pGameData->m_iUpdatesMode = 1;
      LogDetail("Game update available!");
    }
  }
  LogDetail(std::string("Mode : ") + (manager.IsActiveMode() ? "ACTIVE" : "PASSIVE"));
}

void LoginRequest::OnFailure(int32_t status)
{
  LogFailure(*this, status);
  ICurrencyAccount* manager = ManagerOf(*this);
  if (!manager)
    return;
  manager->SetLoginInFlight(false);
  switch (status) {
  // The account cannot be used any more: listeners hear the status first, then the account is
  // cleared and a new one is requested.
  case currency::kStatusMalformed:
  case currency::kStatusNoPlayer:
    TellListeners(status);
    manager->ClearAccount();
    manager->EnsureCreate();
    return;
  case currency::kStatusNotAllowed:
    TellListeners(status);
    // A dialog callback supplied in the parts replaces the manager's own dialog.
    if (manager->GetParts().showSessionDialog)
      manager->GetParts().showSessionDialog(false);
    else
      manager->ShowSessionDialog(false);
    Retry();
    return;
  // This failure still carries saves and a token. They are taken in active mode before the setup
  // flag is cleared and the migration is requested.
  case currency::kStatusReimport:
    manager->SetActiveMode(true);
    TakeSavesAndToken(*manager);
    TellListeners(status);
    manager->SetSetupFlag(false);
    manager->EnsureMigrate();
    return;
  default:
    TellListeners(status);
    Retry();
  }
}

void LoginRequest::Cancel(int reason)
{
  Request::Cancel(reason);
  if (ICurrencyAccount* manager = ManagerOf(*this))
    manager->SetLoginInFlight(false);
  // Does nothing if this attempt's result was already told.
  TellListeners(currency::kStatusCanceled);
}

void LoginRequest::Retry() { RequeueCopy<LoginRequest>(*this); }

} // namespace Ovenfly::Currency
