/*
 * Builds the wallet's named commands and hands them to the request queue. Each command method
 * fills a CommandBuilder with a name and arguments, then calls SendCommand, which makes the
 * request and queues it. For many commands m_bActiveMode decides whether the request is
 * restorable, and for some whether an attempt limit applies. Some methods call SaveNow after
 * queueing. The rest read or clear the extra values kept per command and report cupcake unlocks
 * once.
 */
#include "Src/Currency/ovCommandBuilder.h"
#include "Src/Currency/ovCommandRequest.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Currency/ovItemCatalog.h"
#include "Src/Currency/ovRequestQueue.h"
#include "Platform/System/Clock.h"
#include "Src/Game/ovAppInfo.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLevelState.h"
#include "Src/Game/ovReturnRewards.h"
#include "Src/Save/ovInfoSaver.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

using Currency::CommandBuilder;

// The division drops the fraction: 1999999 microseconds give 1.
int32_t NowSeconds() { return int32_t(Platform::System::WallClockMicroseconds() / 1000000); }

} // namespace

// One class serves both reward commands and m_bDaily picks between them. The reward delegates are
// temporaries made for this call, so they carry nothing over to a later answer.
void CCurrencyManager::ReturnRewardDelegate::OnSuccess(Currency::Request* /*request*/)
{
  if (m_bDaily)
    SDailyRewardDelegate().OnSuccess();
  else
    STwoWeeksRewardDelegate().OnSuccess();
}

// Sends nothing itself. It resets the same save timer and in-flight state that a successful reset
// request does.
void CCurrencyManager::SaveNow()
{
  m_fSaveTimer = 0.0f;
  m_bSaveInFlight = false;
}

void CCurrencyManager::SendCommand(CommandBuilder& builder)
{
  Currency::CommandRequest* request = builder.Build(this);
  // A missing session does not hold the command back: EnsureSession is called first and the
  // request is queued either way.
  if (m_sSession.empty())
    EnsureSession();
  Queue(request);
}

void CCurrencyManager::SendAchievement(int32_t index)
{
  CommandBuilder builder;
  builder.m_sCommandName = "achievement";
  builder.AddInt("id", index);
  builder.m_bRestorable = m_bActiveMode;
  SendCommand(builder);
  SaveNow();
}

// The delegate may be null, as the challenge dialogs pass it. It is a plain pointer, so its owner
// must keep it alive while the request can still answer.
void CCurrencyManager::SendChallenge(int32_t location, const std::string& type, Currency::RequestDelegate* delegate)
{
  CommandBuilder builder;
  builder.m_sCommandName = "challenge";
  builder.AddString("type", type).AddInt("location", location);
  builder.m_pDelegate = delegate;
  builder.m_bRestorable = m_bActiveMode;
  SendCommand(builder);
}

void CCurrencyManager::SendTask(int32_t location, int32_t task)
{
  CommandBuilder builder;
  builder.m_sCommandName = "task";
  builder.AddInt("id", task).AddInt("location", location);
  builder.m_bRestorable = m_bActiveMode;
  SendCommand(builder);
  SaveNow();
}

void CCurrencyManager::SendDailyCheck()
{
  // The test goes by command name alone, and SendDailyUsed uses the same name, so a pending "used"
  // command holds back the check as well.
  if (m_pQueue->HasPendingCommand("daily"))
    return;
  CommandBuilder builder;
  builder.m_sCommandName = "daily";
  builder.AddString("type", "check");
  builder.m_pDelegate = &m_dailyDelegate;
  SendCommand(builder);
}

void CCurrencyManager::SendDailyUsed(bool bonus, int32_t days)
{
  CommandBuilder builder;
  builder.m_sCommandName = "daily";
  builder.AddString("type", bonus ? "usedBonus" : "used");
  // Day 0 is still sent; a negative count leaves out both arguments, as active mode does.
  if (!m_bActiveMode && days >= 0)
    builder.AddInt("timestamp", NowSeconds()).AddInt("daysStraight", days);
  SendCommand(builder);
}

void CCurrencyManager::SendTwoWeeks()
{
  // Keeps repeated calls from piling up requests that would each answer to m_twoWeeksDelegate.
  if (m_pQueue->HasPendingCommand("twoWeeks"))
    return;
  CommandBuilder builder;
  builder.m_sCommandName = "twoWeeks";
  builder.m_pDelegate = &m_twoWeeksDelegate;
  SendCommand(builder);
}

void CCurrencyManager::SendFree(const std::string& id, const std::string& type)
{
  CommandBuilder builder;
  builder.m_sCommandName = "free";
  builder.AddString("id", id).AddString("type", type);
  builder.m_bRestorable = m_bActiveMode;
  SendCommand(builder);
  SaveNow();
}

void CCurrencyManager::SendGeneratingCoins(int32_t location, int32_t coins, Currency::RequestDelegate* activeDelegate)
{
  CommandBuilder builder;
  builder.m_sCommandName = "generatingCoins";
  builder.AddInt("location", location).AddInt("coins", coins);
  // Outside active mode the caller's delegate is dropped, so a caller must not count on being
  // called back.
  builder.m_pDelegate = m_bActiveMode ? activeDelegate : nullptr;
  builder.m_bRestorable = m_bActiveMode;
  SendCommand(builder);
}

void CCurrencyManager::SendLevelUp(int32_t level)
{
  CommandBuilder builder;
  builder.m_sCommandName = "levelup";
  builder.AddInt("id", level);
  builder.m_bRestorable = m_bActiveMode;
  SendCommand(builder);
}

// Status and kind go out as words, and a value without a word leaves its argument out. Status 2
// with kind 1 sends "completed" and "challenge", while status 0 with kind 0 sends neither.
void CCurrencyManager::SendLevelPlayed(int32_t kind, int32_t status, int32_t bonus, int32_t location, int32_t level,
                                       int32_t coins, int32_t experience, int64_t time)
{
  CommandBuilder builder;
  builder.m_sCommandName = "levelPlayed";
  builder.AddInt("location", location).AddInt("id", level).AddInt("coins", coins).AddInt("xp", experience);
  // A double holds whole numbers exactly up to 2 to the power of 53, so the seconds from
  // NowSeconds arrive unchanged.
  builder.AddDouble("timestamp", double(time));
  if (bonus > 0)
    builder.AddInt("bonus", bonus);
  if (status == 1)
    builder.AddString("status", "finished");
  else if (status == 2)
    builder.AddString("status", "completed");
  if (kind == 1)
    builder.AddString("type", "challenge");
  else if (kind == 2)
    builder.AddString("type", "tournament");
  builder.m_bRestorable = m_bActiveMode;
  SendCommand(builder);
  // Only a completed level resets the save state; a finished one does not.
  if (status == 2)
    SaveNow();
}

void CCurrencyManager::ReportLevelState(int32_t challenge, int32_t status, int32_t extra)
{
  if (!g_pGameData)
    return;
  ILocationData* location = g_pGameData->GetLocationData();
  // A missing location or level state does not stop the report: it is sent with 0 coins and 0
  // experience.
  const SLevelState* level = location ? location->GetLevelState() : nullptr;
  SendLevelPlayed(challenge, status, extra, g_pGameData->m_iCurrentLocation, g_pGameData->GetCurrentLevelNr(),
                  level ? level->coins : 0, level ? level->experience : 0, NowSeconds());
}

void CCurrencyManager::SendPurchaseItem(int32_t location, const std::string& type, const std::string& name,
                                        int32_t progress)
{
  CommandBuilder builder;
  builder.m_sCommandName = "purchaseItem";
  builder.AddInt("location", location).AddInt("timestamp", NowSeconds());
  // Zero progress and empty strings are left out. The cupcake report relies on this: with a type,
  // no name and progress 0 it sends just the location, timestamp and type.
  if (progress != 0)
    builder.AddInt("progress", progress);
  if (!type.empty())
    builder.AddString("type", type);
  if (!name.empty())
    builder.AddString("name", name);
  builder.m_bRestorable = m_bActiveMode;
  SendCommand(builder);
}

void CCurrencyManager::SendLootbox(const std::string& type, const std::string& id,
                                   const std::vector<int32_t>& locations, int32_t attempts,
                                   Currency::RequestDelegate* delegate)
{
  CommandBuilder builder;
  builder.m_sCommandName = "lootbox";
  builder.AddString("type", type);
  if (!locations.empty())
    builder.AddIntList("locations", locations);
  if (!id.empty())
    builder.AddString("id", id);
  builder.m_pDelegate = delegate;
  // An id makes the command restorable in either mode. The attempt limit below applies only
  // without an id, so this method never sets both.
  builder.m_bRestorable = !id.empty();
  if (!m_bActiveMode && id.empty())
    builder.m_iAttemptLimit = attempts;
  SendCommand(builder);
  if (!id.empty())
    SaveNow();
}

void CCurrencyManager::SendOccasion(const std::string& type, const std::string& id, int32_t attempts, bool restorable,
                                    Currency::RequestDelegate* delegate)
{
  CommandBuilder builder;
  builder.m_sCommandName = "occasion";
  builder.AddString("type", type).AddString("id", id);
  builder.m_pDelegate = delegate;
  builder.m_bRestorable = restorable;
  // Active mode ignores the caller's attempt limit but still follows its restorable flag.
  if (!m_bActiveMode)
    builder.m_iAttemptLimit = attempts;
  SendCommand(builder);
}

void CCurrencyManager::SendRedeem(const std::string& type, const std::string& code, int32_t attempts,
                                  bool restorable, Currency::RequestDelegate* delegate)
{
  CommandBuilder builder;
  builder.m_sCommandName = "redeem";
  builder.AddString("type", type);
  if (!code.empty())
    builder.AddString("id", code);
  builder.AddString("version", GetAppVersion());
  builder.m_pDelegate = delegate;
  builder.m_bReported = !code.empty();
  // Here active mode ignores both of the caller's settings, and only a code makes the request
  // restorable. With an empty code and restorable set to true, active mode queues it as not
  // restorable, while the other mode follows the caller and adds the limit.
  if (m_bActiveMode) {
    builder.m_bRestorable = !code.empty();
  } else {
    builder.m_bRestorable = restorable;
    builder.m_iAttemptLimit = attempts;
  }
  SendCommand(builder);
}

void CCurrencyManager::SendStarterPack(const std::string& type, const std::string& id, int32_t attempts,
                                       bool restorable, Currency::RequestDelegate* delegate)
{
  CommandBuilder builder;
  builder.m_sCommandName = "starter_pack";
  builder.AddString("type", type).AddString("id", id);
  builder.m_pDelegate = delegate;
  builder.m_bRestorable = restorable;
  // The same rule as in SendOccasion: the restorable flag holds in both modes, the limit only
  // outside active mode.
  if (!m_bActiveMode)
    builder.m_iAttemptLimit = attempts;
  SendCommand(builder);
}

void CCurrencyManager::SendCasino(const std::string& type, int32_t id, Currency::RequestDelegate* delegate)
{
  CommandBuilder builder;
  builder.m_sCommandName = "casino";
  builder.AddString("type", type);
  // Id 0 is a real id and is sent; a negative one means there is none.
  if (id >= 0)
    builder.AddInt("id", id);
  builder.m_pDelegate = delegate;
  builder.m_bReported = true;
  builder.m_bRestorable = m_bActiveMode;
  if (!m_bActiveMode)
    builder.m_iAttemptLimit = 2;
  SendCommand(builder);
}

// Looks up with find, so asking for an unknown command or key adds no entry. Both cases return an
// empty string, which a caller cannot tell from a stored empty value.
std::string CCurrencyManager::GetExtra(const std::string& command, const std::string& key) const
{
  const auto entry = m_extra.find(command);
  if (entry == m_extra.end())
    return {};
  const auto value = entry->second.find(key);
  return value == entry->second.end() ? std::string() : value->second;
}

void CCurrencyManager::ClearExtra(const std::string& command)
{
  const auto entry = m_extra.find(command);
  // Empties the command's values but keeps its entry in the map; GetExtra returns an empty string
  // for its keys from then on.
  if (entry != m_extra.end())
    entry->second.clear();
}

void CCurrencyManager::ReportCupcakeUnlocks()
{
  CIntArrayInfoSaver* saver = g_pGameData ? g_pGameData->GetInfoSaver() : nullptr;
  SSaveData* save = g_pGameData ? g_pGameData->GetSaveData() : nullptr;
  if (!saver || !save)
    return;
  constexpr int32_t kReported = 64;
  SInfoValuePair& wallet = saver->FlagWordGroup();
  const int32_t flags = wallet.Get(CIntArrayInfoSaver::kFlagWordIndex);
  if (flags & kReported)
    return;
  // Set before the loop, so a later call reports nothing even if this one finds no unlock. Only
  // the one bit is added: flags of 3 become 67.
  wallet.Set(CIntArrayInfoSaver::kFlagWordIndex, flags | kReported);
  for (int number : g_pGameData->GetLocationNumbers()) {
    const SLocationSave* block = save->Location(number);
    const Currency::SRestaurantCatalog* record = Currency::FindRestaurantCatalog(number);
    if (!block || !record)
      continue;
    for (const SApparatusSave& entry : block->apparatus) {
      // An index of -1 ends the used entries. It is tested before the comparison, so a catalog
      // value of -1 can never count as an unlock.
      if (entry.saveIndex == -1)
        break;
      if (entry.saveIndex == record->cupcakeApparatus) {
        SendPurchaseItem(number, "cupcakesApparatusUnlock", {}, 0);
        // One report per location is enough, so the search stops at the first match.
        break;
      }
    }
  }
}

} // namespace Ovenfly
