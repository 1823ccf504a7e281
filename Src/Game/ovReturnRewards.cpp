// The daily welcome bonus and the two-weeks return reward.
#include "Src/Game/ovReturnRewards.h"

#include "Platform/System/Clock.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameClock.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovInfoSaver.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Game/ovDialogIDs.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>

namespace Ovenfly {
namespace {

// Seconds: 14 days of 86400 each.
constexpr int32_t kTwoWeeks = 1209600;
// Bit 1 of the welcome info word (68183) marks a daily bonus.
void SetWelcomeBonusBit(CIntArrayInfoSaver* saver)
{
  if (!saver)
    return;
  SInfoValuePair& info = saver->Group(11);
  // The OR leaves the occasion bits as they are: 0x04 becomes 0x06.
  info.Set(0, info.Get(0) | 2);
}

// Clearing with this mask leaves bit 1 standing: 0x07 becomes 0x02.
constexpr int32_t kOccasionWelcomeBits = 0x7D; // bits 0 and 2 to 6

// Compares calendar days, not distance: 23:59 and 00:01 two minutes later differ, while 00:05 and
// 23:50 of one day match.
bool SameLocalDate(int64_t a, int64_t b)
{
  const std::tm x = Platform::System::ToLocalCalendar(a);
  const std::tm y = Platform::System::ToLocalCalendar(b);
  return x.tm_year == y.tm_year && x.tm_yday == y.tm_yday;
}

// Digits of a decimal answer; 0 when it has none.
int Decimal(const std::string& text) { return std::atoi(text.c_str()); }

// A name's position is its id, so the order matters: kDailyPendingOccasion below must keep
// pointing at "DailyPending".
constexpr const char* kOccasions[] = {"Birthday",     "DailyPending",           "Christmas", "LunarNewYear",
                                     "ValentineDay", "Festa_della_Repubblica", "Halloween"};
// Lies outside the table's ids, 0 to 6, so it cannot be mistaken for an occasion.
constexpr int kNoOccasion = 32;
constexpr int kDailyPendingOccasion = 1;

} // namespace

// The match is exact, including case; an unknown or empty name gives kNoOccasion.
int OccasionIdFromName(const std::string& name)
{
  for (int id = 0; id < int(std::size(kOccasions)); ++id)
    if (name == kOccasions[id])
      return id;
  return kNoOccasion;
}

void ClearOccasionWelcomeBits()
{
  CIntArrayInfoSaver* saver = g_pGameData ? g_pGameData->GetInfoSaver() : nullptr;
  if (!saver)
    return;
  SInfoValuePair& info = saver->Group(11);
  info.Set(0, info.Get(0) & ~kOccasionWelcomeBits);
}

// The answer itself stays in the server manager's extras; this only tells the central object to
// fetch it.
void SDailyRewardDelegate::OnSuccess()
{
  if (g_pGameData)
    g_pGameData->ApplyDailyReward();
}

void STwoWeeksRewardDelegate::OnSuccess()
{
  if (g_pGameData)
    g_pGameData->ApplyTwoWeeksReward();
}

void CGameData::ShowDialog(int dialog)
{
  // The argument lives on the stack, so Post must be done with the pointer when it returns.
  CDialogArg arg;
  arg.m_iDialogId = dialog;
  Post(int(EUserEventType::ShowDialog), &arg);
}

// Uses the server manager unchecked, so callers test it for null first, as both checks below do.
bool CGameData::RewardsWait() const
{
  return m_pServerManager->IsWalletDialogOnTop() || m_pServerManager->IsWalletWaitingForConnection();
}

// Looks only at the first occasion in the list. A running holiday offer, an unknown name or
// "DailyPending" leaves the info word unchanged.
void CGameData::MarkWelcomeOccasion()
{
  if ((m_pOffersManager && m_pOffersManager->IsHoliday()) || m_occasions.empty())
    return;
  const int id = OccasionIdFromName(m_occasions.front());
  if (id != kNoOccasion && id != kDailyPendingOccasion)
    SetWelcomeBonusBit(m_pInfoSaver);
}

// Meant to be called repeatedly. With the wallet logged in, the first call requests "daily",
// ApplyDailyReward later sets the pending flag, and a following call opens the dialog. Without a
// login the device's own clock decides, and the dialog can open in the same call.
void CGameData::CheckWelcomeBonus()
{
  IServerManager* server = m_pServerManager;
  if (!server || !m_pSaveData || (!server->IsReady() && !server->IsSecondReady()) || RewardsWait())
    return;
  SSaveData& data = *m_pSaveData;
  if (server->IsWalletLoggedIn()) {
    if (!server->IsWalletReady())
      return;
    if (!m_bWelcomeTested) {
      if (!m_bWelcomePending && !server->HasPendingCommand("daily"))
        server->RequestDaily();
      m_bWelcomeTested = true;
      return;
    }
    const bool inLevel = m_iCurrentAppStateKind == GameScreen && m_iLevelPhase == 0;
    const bool levelStartOnTop = m_pDialogManager && m_pDialogManager->IsTopDialog(EDialogID::LevelStart);
    const bool welcomeOpen = m_pDialogManager && m_pDialogManager->IsDialogOpen(EDialogID::Welcome);
    // While one of these conditions holds the dialog back, the pending flag stays set, so a later
    // call tries again.
    if (m_bWelcomePending && !levelStartOnTop && !inLevel && !welcomeOpen) {
      m_bWelcomePending = false;
      ShowDialog(EDialogID::Welcome);
    }
    return;
  }

  bool restarted = false;
  if (!m_bWelcomeTested && !m_bWelcomePending) {
    m_bWelcomeTested = true;
    m_iConsecutiveDays = data.consecutiveDays;
    const std::tm last = Platform::System::ToLocalCalendar(data.lastDailyVisit.seconds);
    STimeValue now;
    now.SetToGameTime();
    const int64_t delta = int64_t(now.seconds) - data.lastDailyVisit.seconds;
    bool welcome = false;
    // A clock standing at or before the last visit earns no welcome: the count starts over and the
    // visit is stamped with the present time.
    if (delta <= 0) {
      m_iConsecutiveDays = 1;
      data.lastDailyVisit = now;
      SetSaveDirty();
    } else {
      // What is left of the last visit's day.
      const float rest = float(24 - std::min(last.tm_hour + 1, 24)) * 3600.0f + float(60 - last.tm_min) * 60.0f;
      // With a last visit at 18:30, rest is 5 * 3600 + 30 * 60 = 19800 seconds. After 4 hours
      // (14400) it is still the same day and nothing is due. After 10 hours (36000) it is the next
      // day and the count rises. After 30 hours (108000, past 19800 + 86400) a day was missed and
      // the count restarts at 1, still with a welcome.
      if (rest + 86400.0f > float(delta)) {
        welcome = float(delta) > rest;
        if (welcome)
          ++m_iConsecutiveDays;
      } else {
        m_iConsecutiveDays = 1;
        welcome = true;
        restarted = true;
      }
    }
    m_bWelcomePending = welcome;
    if (!welcome && m_pDialogManager)
      m_pDialogManager->TryShowHolidayDailyBonus();
  }
  if (!m_bWelcomePending)
    return;
  const bool welcomeOpen = m_pDialogManager && m_pDialogManager->IsDialogOpen(EDialogID::Welcome);
  if (server->IsReady()) {
    const int64_t serverTime = server->GetCompanionTime();
    // A welcome already recorded for the server's current date is withdrawn, even when the device
    // clock shows a new day. Without a server time this comparison is skipped.
    if (data.lastServerWelcome > 0 && serverTime > 0 && SameLocalDate(data.lastServerWelcome, serverTime)) {
      m_bWelcomePending = false;
      data.lastDailyVisit.SetToGameTime();
      m_iConsecutiveDays = restarted ? 1 : 0;
      return;
    }
    if (!welcomeOpen) {
      MarkWelcomeOccasion();
      ShowDialog(EDialogID::Welcome);
      if (serverTime > 0) {
        data.lastServerWelcome = int32_t(serverTime);
        SetSaveDirty();
      }
    }
  } else if (!welcomeOpen) {
    MarkWelcomeOccasion();
    ShowDialog(EDialogID::Welcome);
  }
  m_bWelcomePending = false;
}

// All extras are read before ClearExtra drops them. An absent or non-numeric number reads as 0 and
// leaves the stored value alone, while any non-empty "bonus" text counts as a bonus.
void CGameData::ApplyDailyReward()
{
  if (!m_pServerManager || !m_pSaveData)
    return;
  const int days = Decimal(m_pServerManager->GetExtra("daily", "daysStraight"));
  if (days > 0) {
    m_pSaveData->consecutiveDays = days;
    m_iConsecutiveDays = days;
  }
  const int lastDate = Decimal(m_pServerManager->GetExtra("daily", "lastDate"));
  if (lastDate > 0)
    m_pSaveData->lastDailyVisit.seconds = lastDate;
  const bool bonus = !m_pServerManager->GetExtra("daily", "bonus").empty();
  if (bonus)
    SetWelcomeBonusBit(m_pInfoSaver);
  m_pServerManager->ClearExtra("daily");
  SetSaveDirty();
  // A day count leads to the welcome dialog through CheckWelcomeBonus; the holiday dialog is tried
  // only for a bonus that came without one.
  if (days > 0)
    m_bWelcomePending = true;
  else if (bonus && m_pDialogManager)
    m_pDialogManager->TryShowHolidayDailyBonus();
}

// twoWeeksArmed allows one attempt. With the wallet logged in the server decides and
// ApplyTwoWeeksReward takes its answer; otherwise the time since the last suspension does.
void CGameData::CheckTwoWeeksReward()
{
  IServerManager* server = m_pServerManager;
  if (!server || !m_pSaveData || RewardsWait() || !m_pSaveData->twoWeeksArmed || !m_bAppActive)
    return;
  SSaveData& data = *m_pSaveData;
  if (server->IsWalletLoggedIn()) {
    data.twoWeeksArmed = 0;
    SetSaveDirty();
    server->RequestTwoWeeks();
    return;
  }
  if (m_bManagersCreated && m_bNoSuspension)
    return;
  STimeValue now;
  now.SetToGameTime();
  // Exactly 1209600 seconds is not yet enough. The flag stays armed here, so a later call measures
  // again.
  if (int64_t(now.seconds) - data.lastSuspension.seconds <= kTwoWeeks)
    return;
  // Disarmed before the date check, so a refusal there uses up the attempt too.
  data.twoWeeksArmed = 0;
  SetSaveDirty();
  const int64_t serverTime = server->GetCompanionTime();
  if (m_bNoSuspension && data.lastTwoWeeksReward > 0 && serverTime > 0 &&
      SameLocalDate(data.lastTwoWeeksReward, serverTime))
    return;
  data.lastTwoWeeksReward = int32_t(serverTime);
  QueueComeBackReward();
}

void CGameData::ApplyTwoWeeksReward()
{
  if (!m_pServerManager)
    return;
  // An answer that arrives after a logout is dropped, so it cannot be credited later.
  if (!m_pServerManager->IsWalletLoggedIn()) {
    m_pServerManager->ClearExtra("twoWeeks");
    return;
  }
  const int gems = Decimal(m_pServerManager->GetExtra("twoWeeks", "gems"));
  m_pServerManager->ClearExtra("twoWeeks");
  if (gems > 0) {
    m_pServerManager->AddPendingAmounts(0, gems);
    QueueComeBackReward();
  }
}

} // namespace Ovenfly
