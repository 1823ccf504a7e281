/*
 * Keeps the player's wallet account in step with a server and its state in the save's information
 * words. Construction repairs and reads those words, then Connect builds the client and the
 * request queue, and Start logs in with the stored token or asks for a new account. Requests wait
 * in the queue until OnSendDue sends them; OnAnswersReady then hands each result to its request
 * and the observers, and sets the back-off after failures. A session comes in steps: create gives
 * a token, migrate sets the account up, login opens the session, and EnsureSession picks the step
 * that is due. The queue's lists are read under its lock, which callbacks may take again on the
 * same thread.
 */
#include "Src/Currency/ovCurrencyManager.h"

#include "Currency/Client.h"
#include "Currency/RefOrString.h"
#include "Currency/Status.h"
#include "Platform/Companion/Communicator.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Log.h"
#include "Platform/System/OnlineSettings.h"
#include "Platform/System/Wait.h"
#include "Src/Currency/ovAccountRequest.h"
#include "Src/Currency/ovCloudHelper.h"
#include "Src/Currency/ovCreateRequest.h"
#include "Src/Currency/ovCurrencyDelegate.h"
#include "Src/Currency/ovGetRequest.h"
#include "Src/Currency/ovHostPinger.h"
#include "Src/Currency/ovItemCatalog.h"
#include "Src/Currency/ovLogRequest.h"
#include "Src/Currency/ovPendingPurchases.h"
#include "Src/Dialogs/Kit/ovPieLoading.h"
#include "Src/Currency/ovRequestQueue.h"
#include "Src/Currency/ovResetRequest.h"
#include "Src/Currency/ovScreenEvents.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovBillingHandler.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLevelState.h"
#include "Src/Game/ovLocalSettings.h"
#include "Src/Game/ovLogger.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Game/ovRandom.h"
#include "Src/Save/ovInfoSaver.h"
#include "Src/Save/ovSaveData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace Ovenfly {
namespace {

using namespace Currency;

// Words of the wallet group of the information area.
constexpr size_t kStampLow = 0;
constexpr size_t kStampHigh = 1;
constexpr size_t kWalletFlags = CIntArrayInfoSaver::kFlagWordIndex;
constexpr size_t kPendingCoins = 5;
constexpr size_t kPendingGems = 6;
// Bits of the wallet flags.
constexpr int32_t kAccountSetUp = 1;
constexpr int32_t kActiveMode = 4;
constexpr int32_t kConnectivityRequired = 8;
// The server's adjustments, in their own group.
constexpr int kAdjustmentGroup = 7;
// The last acknowledged rollback number.
constexpr int kRollbackGroup = 13;
// The record of a level left by a suspension: restaurant, level,
// experience, challenge word, then the time.
constexpr int kLastPlayedGroup = 9;
// Doubles as the mark that a record exists: Start reports the level only when this word is not 0,
// and OnResume discards the record by clearing it alone.
constexpr size_t kLastPlayedExperience = 2;
// The player token's 400 bytes.
constexpr size_t kTokenOffset = 273712;
// A token that fills all 400 bytes has no terminator, so reads are bounded by this size.
constexpr size_t kTokenSize = 400;

// The save record's text holding the social id.
constexpr int kSocialIdText = 1;

// 24 hours in milliseconds, used both by the client and for judging the stored server time.
constexpr double kAllowedClockDifferenceMs = 86400000.0;
// The last server time of the answers taken, kept for the next run so an
// older answer is refused from the start.
constexpr const char* kLastServerTimeKey = "WalletLastServerTime";
constexpr uint32_t kProbeValidityMs = 30000;

// Null until the game data, save data and info saver all exist. ReadWord then gives 0 and
// WriteWord drops the value, so their callers need no check of their own.
SInfoValuePair* Group(int number)
{
  if (!g_pGameData || !g_pGameData->GetSaveData() || !g_pGameData->GetInfoSaver())
    return nullptr;
  return &g_pGameData->GetInfoSaver()->Group(number);
}

int32_t ReadWord(int group, size_t index)
{
  const SInfoValuePair* words = Group(group);
  return words ? words->Get(index) : 0;
}

void WriteWord(int group, size_t index, int32_t value)
{
  if (SInfoValuePair* words = Group(group))
    words->Set(index, value);
}

constexpr int kWalletGroup = 15;

// Changes one bit and leaves the others: with flags 5, clearing kActiveMode (4) stores 1, so the
// account stays set up.
void SetFlag(int32_t bit, bool set)
{
  const int32_t flags = ReadWord(kWalletGroup, kWalletFlags);
  WriteWord(kWalletGroup, kWalletFlags, set ? flags | bit : flags & ~bit);
}

bool HasFlag(int32_t bit) { return (ReadWord(kWalletGroup, kWalletFlags) & bit) != 0; }

// Every bit the game sets in the flag word: set up, redeem, active,
// connectivity required, loot boxes, reported.
constexpr int32_t kKnownWalletFlags = 1 | 2 | 4 | 8 | 32 | 64;

// A flag word with a bit the game never sets was damaged or edited, and its
// modes cannot be trusted (all bits set holds an offline player at "No
// connection"): only the set-up mark of a stored account is kept, and the
// server gives the rest again at the next login.
void RepairWalletFlags(bool accountStored)
{
  const int32_t flags = ReadWord(kWalletGroup, kWalletFlags);
  // A word of -1 has unknown bits set: with a stored account it becomes 1, without one 0. A word
  // of 5 has only known bits and is left alone.
  if ((flags & ~kKnownWalletFlags) == 0)
    return;
  const int32_t repaired = accountStored ? (flags & kAccountSetUp) : 0;
  Platform::System::LogTagged("Wallet", "damaged flag word %d read as %d", int(flags), int(repaired));
  WriteWord(kWalletGroup, kWalletFlags, repaired);
}

// Each half goes through uint32_t first, or a negative low word would spread its sign over the
// high half. Low -1 and high 1 give 0x1FFFFFFFF.
uint64_t StoredStamp()
{
  return uint64_t(uint32_t(ReadWord(kWalletGroup, kStampLow))) |
         (uint64_t(uint32_t(ReadWord(kWalletGroup, kStampHigh))) << 32);
}

// The wallet's own output, found among the logger's by its type: the logger
// owns it and deletes it with every other, so no pointer to it is kept (a new
// output at the freed address would be taken for it).
class WalletLogOutput : public Logging::StringOutput {};

Logging::StringOutput& LogOutput()
{
  Logging::Logger& logger = Logging::Logger::Instance();
  for (Logging::Logger::Output* output : logger.GetOutputs())
    if (auto* wallet = dynamic_cast<WalletLogOutput*>(output))
      return *wallet;
  auto* output = new WalletLogOutput();
  logger.AddOutput(output);
  return *output;
}

// Failures come in three groups: a hard one becomes the last failure status, a kept one leaves
// that status as it was, and any other sets it back to 0. OnAnswersReady and
// CycleHasReportedHardFailure both rely on this split.
bool IsHardFailure(int32_t s) { return s == 6 || (s >= 8 && s <= 17) || s == 22 || (s >= 24 && s <= 26); }
bool IsKeptFailure(int32_t s) { return s == 3 || s == 5 || s == 7 || s == 18 || s == 19 || s == 23; }

// A level left by a suspension is reported at the next start, since the
// player may never come back to it.
void RecordInterruptedLevel()
{
  if (!IsGameRunning() || CurrentScreen() != GameScreen || g_pGameData->m_iLevelPhase == 2)
    return;
  SInfoValuePair* record = Group(kLastPlayedGroup);
  if (!record)
    return;
  ILocationData* location = g_pGameData->GetLocationData();
  const SLevelState* level = location ? location->GetLevelState() : nullptr;
  const IChallengeManager* challenges = g_pGameData->GetChallengeManager();
  record->Set(0, g_pGameData->m_iCurrentLocation);
  record->Set(1, g_pGameData->GetCurrentLevelNr());
  // Without a level state the experience is 0, and Start will then not report the level.
  record->Set(kLastPlayedExperience, level ? level->experience : 0);
  record->Set(3, challenges && challenges->IsChallengeActive() ? 1 : 0);
  // Start passes this time on, so the report carries the moment of the suspension rather than that
  // of the next start.
  record->Set(4, int32_t(std::time(nullptr)));
}

} // namespace

CCurrencyManager::CCurrencyManager(SCurrencyParts parts) : m_parts(std::move(parts))
{
  LogOutput();
  CHostPinger::SetHosts(Platform::System::GetOnlineSettings().probeHosts);
  CHostPinger::SetTimeout(kProbeValidityMs);
  // An active player's first connectivity check waits for this round.
  CHostPinger::StartRound();
  // Must come before the flags are read into members below, or a damaged word would set the modes
  // for this run.
  RepairWalletFlags(!ReadStoredToken().empty());
  m_bActiveMode = HasFlag(kActiveMode);
  m_uDataStamp = StoredStamp();
  ApplyAdjustments();
  // A player outside active mode has no first check to wait for.
  m_bFirstCheckDone = !m_bActiveMode;
  m_bConnectivityRequired = HasFlag(kConnectivityRequired);
  Subscribe();
  // Up to the highest restaurant number, which may lie above the count.
  const std::vector<int> numbers = g_pGameData ? g_pGameData->GetLocationNumbers() : std::vector<int>();
  BuildItemCatalog(numbers.empty() ? 0 : numbers.back());
  // Has to exist before Connect, which hands it to the new queue.
  m_pQueueDelegate = std::make_unique<RequestQueueDelegate>(this);
  m_pCloudHelper = std::make_unique<CloudHelper>(this);
  Connect();
  // Replaces the zero timer that Connect has just set.
  m_pQueue->SetTimer(1.5f);
}

// Gives a running queue step or logout up to 1000 short waits to end, then goes on regardless so
// that closing cannot hang.
CCurrencyManager::~CCurrencyManager()
{
  if (m_pQueue) {
    for (int step = 0; step < 1000 && (m_pQueue->IsStepBusy() || m_bLogoutInFlight); ++step)
      Platform::System::Wait(1);
    m_pQueue->SetWorkerMode(false);
    // The queue goes before the client, because its requests send through the client.
    m_pQueue.reset();
  }
  m_pClient.reset();
  Unsubscribe();
  // The probes answered for this manager's hosts.
  CHostPinger::SetHosts({});
}

// Replaces client and queue and begins the account steps anew. The session is dropped with the old
// client, and CanRefresh stays false until an answer clears m_bClientReset.
void CCurrencyManager::Connect()
{
  m_pQueue.reset();
  m_pClient.reset();
  m_bClientReset = true;
  m_sSession.clear();
  const Platform::System::OnlineSettings settings = Platform::System::GetOnlineSettings();
  // Read before the client is built, which starts from this time and so can refuse older answers
  // at once.
  m_fKeptServerTime = StoredServerTime();
  m_pClient = std::make_unique<currency::Client>(settings.walletAddress, settings.signingKey, m_fKeptServerTime,
                                                 kAllowedClockDifferenceMs);
  m_pQueue = std::make_unique<RequestQueue>(this);
  m_pQueue->SetDelegate(m_pQueueDelegate.get());
  m_pQueue->Start();
  m_iRetryExponent = 0;
  m_pQueue->SetTimer(0.0f);
  // Last, because it queues requests and needs the finished queue.
  Start();
}

// Gives 0 when nothing usable is stored. An unusable value is also removed, so it is not met again
// at the next start.
double CCurrencyManager::StoredServerTime()
{
  const std::string text = GetStoredValue(kLastServerTimeKey);
  if (text.empty())
    return 0.0;
  char* end = nullptr;
  const double time = std::strtod(text.c_str(), &end);
  // It never passes the clock it was taken by, so one past today's clock
  // by more than the allowed difference was edited or damaged.
  const double now = double(Platform::System::WallClockMicroseconds() / 1000);
  // The whole text must be a number: "123abc" stops at the "a" and is dropped. A time up to 24
  // hours ahead of the local clock is still accepted.
  if (end == text.c_str() || *end != '\0' || !std::isfinite(time) || time < 0.0 ||
      time > now + kAllowedClockDifferenceMs) {
    Platform::System::LogTagged("Wallet", "stored last server time \"%s\" dropped", text.c_str());
    RemoveStoredValue(kLastServerTimeKey);
    return 0.0;
  }
  return time;
}

void CCurrencyManager::KeepServerTime()
{
  const double time = m_pClient ? m_pClient->LastServerTime() : 0.0;
  // The stored time only moves forward, and an unchanged time costs no write.
  if (time <= m_fKeptServerTime)
    return;
  m_fKeptServerTime = time;
  SetStoredValue(kLastServerTimeKey, std::to_string(int64_t(time)));
}

void CCurrencyManager::Start()
{
  const std::string token = ReadStoredToken();
  if (!token.empty()) {
    m_sPlayerToken = token;
    // A stored token need not mean a finished account; EnsureSession turns to migration if the
    // set-up flag is missing.
    EnsureSession();
  } else {
    EnsureCreate();
  }
  SInfoValuePair* lastPlayed = Group(kLastPlayedGroup);
  if (!lastPlayed || lastPlayed->Get(kLastPlayedExperience) == 0)
    return;
  SendLevelPlayed(lastPlayed->Get(3), 0, 0, lastPlayed->Get(0), lastPlayed->Get(1), 0, lastPlayed->Get(2),
                  lastPlayed->Get(4));
  // Clearing the experience keeps the level from being reported again. The challenge word becomes
  // -1, which RecordInterruptedLevel never writes.
  lastPlayed->Set(2, 0);
  lastPlayed->Set(3, -1);
  lastPlayed->Set(0, 0);
  lastPlayed->Set(1, 0);
  lastPlayed->Set(4, 0);
}

void CCurrencyManager::AddDelegate(CurrencyDelegate* delegate)
{
  if (delegate)
    m_delegates.push_back(delegate);
}

// Takes out every entry for this listener, also when it was added more than once; AddDelegate does
// not look for duplicates.
void CCurrencyManager::RemoveDelegate(CurrencyDelegate* delegate)
{
  m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), delegate), m_delegates.end());
}

void CCurrencyManager::AddObserver(RequestDelegate* observer)
{
  if (observer)
    m_observers.push_back(observer);
}

void CCurrencyManager::RemoveObserver(RequestDelegate* observer)
{
  m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void CCurrencyManager::ForgetRequestDelegate(RequestDelegate* delegate)
{
  if (m_pQueue)
    m_pQueue->ForgetDelegate(delegate);
}

bool CCurrencyManager::HasRequestFor(const RequestDelegate* delegate)
{
  return m_pQueue && m_pQueue->HasDelegate(delegate);
}

// Needs a session; without one the list stays stored, and NotifyLogin calls this again after the
// next successful login.
void CCurrencyManager::FinishPurchases()
{
  if (m_sSession.empty())
    return;
  const std::vector<SPendingPurchase> purchases = LoadPendingPurchases();
  if (purchases.empty())
    return;
  // Off the list before anyone hears of them: each is reported once.
  ClearPendingPurchases();
  if (g_pGameData)
    g_pGameData->SetSaveDirty();
  for (const SPendingPurchase& purchase : purchases) {
    CBillingHandler::GetInstance().ConfirmPurchase(purchase.transactionId);
    // A listener may leave while it is told.
    const std::vector<CurrencyDelegate*> listeners = m_delegates;
    // Walks the copy but asks the live list, so a listener removed by an earlier one is not
    // called, and one added meanwhile hears only of later purchases.
    for (CurrencyDelegate* delegate : listeners)
      if (std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end())
        delegate->OnPurchaseFinished(purchase.coins, purchase.gems, purchase.kind, 0);
  }
  // The state after the purchases: a bought loot box opens once a GET
  // answer follows the box's own answer.
  RequestServerState({}, false);
}

// ---- account ----

bool CCurrencyManager::HasWaitingOrInFlight(ERequestKind kind)
{
  // One lock covers both lists, so a request moving from waiting to in flight cannot be missed
  // between the two searches.
  auto lock = m_pQueue->Lock();
  auto isKind = [kind](const std::unique_ptr<Request>& request) { return request->m_eKind == kind; };
  return std::any_of(m_pQueue->GetPending().begin(), m_pQueue->GetPending().end(), isKind) ||
         std::any_of(m_pQueue->GetInFlight().begin(), m_pQueue->GetInFlight().end(), isKind);
}

// The queue's lists hold their requests by unique_ptr, so the caller must not delete a request it
// has passed here.
void CCurrencyManager::Queue(Request* request) { m_pQueue->Add(request); }

// A maker supplied in m_parts takes the place of the built-in one.
void CCurrencyManager::QueueAccountRequest(ERequestKind kind)
{
  Queue(m_parts.accountRequest ? m_parts.accountRequest(*this, kind) : MakeAccountRequest(*this, kind));
}

// Takes the next step towards a session and may be called at any time: without a token it creates
// an account, without the set-up flag it migrates, otherwise it logs in. A session already open,
// or a login already asked for, ends it without a second request.
void CCurrencyManager::EnsureSession()
{
  m_pQueue->CancelLogout();
  if (m_sPlayerToken.empty()) {
    EnsureCreate();
    return;
  }
  if (!HasFlag(kAccountSetUp)) {
    EnsureMigrate();
    return;
  }
  if (!m_sSession.empty() || m_bLoginInFlight || HasWaitingOrInFlight(kRequestLogin))
    return;
  // Set before queueing, so a further call made meanwhile does not ask for another login.
  m_bLoginInFlight = true;
  QueueAccountRequest(kRequestLogin);
}

void CCurrencyManager::EnsureCreate()
{
  if (!HasWaitingOrInFlight(kRequestCreate))
    Queue(new CreateRequest(this));
}

// Follows OnPlayerCreated for a new account, or EnsureSession for one left half set up by an
// earlier run.
void CCurrencyManager::EnsureMigrate()
{
  if (m_sPlayerToken.empty()) {
    EnsureCreate();
    return;
  }
  if (HasFlag(kAccountSetUp) || HasWaitingOrInFlight(kRequestMigrate))
    return;
  QueueAccountRequest(kRequestMigrate);
}

void CCurrencyManager::DropSession()
{
  m_sSession.clear();
  // Without this EnsureSession would take the old login as still running and ask for no new one.
  m_bLoginInFlight = false;
  EnsureSession();
}

void CCurrencyManager::AdvanceSaveId() { Currency::AdvanceSaveId(); }

int32_t CCurrencyManager::GetSaveId() const { return GetLocalSaveId(); }

// Does nothing without a session or when a logout is already on its way. The in-flight mark makes
// the destructor wait for it, and OnResume clears it.
void CCurrencyManager::Logout()
{
  if (m_sSession.empty() || HasWaitingOrInFlight(kRequestLogout))
    return;
  m_pQueue->SetTimer(0.0f);
  m_bLoginInFlight = false;
  m_bLogoutInFlight = true;
  AdvanceSaveId();
  QueueAccountRequest(kRequestLogout);
  // In worker mode OnAnswersReady returns at once, so answers get no normal handling until
  // OnResume switches the mode off.
  m_pQueue->SetWorkerMode(true);
}

// One save at a time; NotifyLogin sets the mark anew from what the queue really holds.
void CCurrencyManager::SaveIfDue()
{
  if (m_sSession.empty() || m_bSaveInFlight)
    return;
  m_bSaveInFlight = true;
  AdvanceSaveId();
  QueueAccountRequest(kRequestSave);
}

void CCurrencyManager::SendPendingLog()
{
  Logging::StringOutput& output = LogOutput();
  if (!output.enabled || output.GetText().empty())
    return;
  {
    // A log still waiting holds back the next one, and the text keeps collecting meanwhile; one
    // already in flight does not.
    auto lock = m_pQueue->Lock();
    for (const std::unique_ptr<Request>& request : m_pQueue->GetPending())
      if (request->m_eKind == kRequestLog)
        return;
  }
  Queue(new LogRequest(this, output.GetText()));
  // Cleared only after the request was made from the text, so later lines belong to the next log.
  output.Clear();
}

// Without a session this only starts the way to one. A GET already waiting stands for the new
// call, whose keys and reload mark are then not used.
void CCurrencyManager::RequestServerState(const std::vector<std::string>& keys, bool reload)
{
  if (m_sSession.empty()) {
    EnsureSession();
    return;
  }
  // Held until the GET is queued, so two callers cannot both find none waiting. CheckStamp gets
  // here from OnAnswersReady with the lock already held, so the lock must allow a second take by
  // the same thread.
  auto lock = m_pQueue->Lock();
  for (const std::unique_ptr<Request>& request : m_pQueue->GetPending())
    if (request->m_eKind == kRequestGet)
      return;
  Queue(new GetRequest(this, reload, keys));
}

void CCurrencyManager::RefreshServerState(bool reload) { RequestServerState({}, reload); }

// Asks for the server's state when an answer carries a newer stamp than the stored one. With 100
// stored, 100 does nothing and 101 queues a GET; a stamp of 0 never does.
void CCurrencyManager::CheckStamp(uint64_t stamp)
{
  if (StoredStamp() < stamp)
    RequestServerState({"empty"}, false);
}

// Carries account and modes over into the reset progress: marks of the old run are cleared, the
// modes held in members are written back to the save words, and the server is told last.
void CCurrencyManager::ResetProgress()
{
  m_uDataStamp = StoredStamp();
  m_iPendingNotification = 0;
  m_bRollbackNoticeDue = false;
  m_bAdjustmentNoticeDue = false;
  m_bRefreshAfterNextScreen = false;
  m_bSaveInFlight = false;
  m_bFirstCheckDone = true;
  if (!IsStarting())
    ShowWaitingAnimation(3.0f);
  m_bLoginInFlight = false;
  m_iRetryExponent = 0;
  m_iPendingDialog = -1;
  SetFlag(kConnectivityRequired, m_bConnectivityRequired);
  // Passing the current mode writes the flag again but counts as no change, so the pending amounts
  // stay.
  SetActiveMode(m_bActiveMode);
  m_extra.clear();
  m_pQueue->SetTimer(0.0f);
  m_pQueue->ClearStoredRequests();
  // Comes before the login and the reset are queued, or it would cancel them too.
  m_pQueue->CancelAll(0);
  // Needed before EnsureSession, which would otherwise migrate the account instead of logging in.
  SetFlag(kAccountSetUp, true);
  StoreToken();
  if (m_sSession.empty())
    EnsureSession();
  if (!m_sPlayerToken.empty())
    Queue(new ResetRequest(this));
}

void CCurrencyManager::SetActiveMode(bool active)
{
  const bool changed = active != m_bActiveMode;
  m_bActiveMode = active;
  SetFlag(kActiveMode, active);
  // Amounts pending under one mode do not carry over to the other; setting the same mode again
  // keeps them.
  if (changed) {
    WriteWord(kWalletGroup, kPendingCoins, 0);
    WriteWord(kWalletGroup, kPendingGems, 0);
  }
}

void CCurrencyManager::OnPause()
{
  RecordInterruptedLevel();
  Logout();
}

void CCurrencyManager::OnResume()
{
  m_fRefreshTimer = 1.0f;
  CHostPinger::StartRound();
  // The level goes on after a resume, so the record made by OnPause must not be reported as
  // interrupted.
  if (ReadWord(kLastPlayedGroup, kLastPlayedExperience) != 0)
    WriteWord(kLastPlayedGroup, kLastPlayedExperience, 0);
  m_pQueue->SetWorkerMode(false);
  m_pQueue->CancelLogout();
  m_bLogoutInFlight = false;
  if (m_sSession.empty())
    EnsureSession();
  // Never shortens a back-off: a timer at 8 stays at 8, while one at 0 becomes 1.
  m_pQueue->SetTimer(std::max(m_pQueue->GetTimer(), 1.0f));
}

bool CCurrencyManager::IsQueueEmpty()
{
  auto lock = m_pQueue->Lock();
  return m_pQueue->GetPending().empty() && m_pQueue->GetInFlight().empty();
}

bool CCurrencyManager::CanRefresh() const
{
  return !m_bClientReset && !m_sSession.empty() && m_iLastFailureStatus == 0;
}

// True after an integrity failure, or when server and local time differ by more than the client
// allows: 25 hours is a problem, 23 is not. A server time of 0 means none is known yet, so it
// proves nothing.
bool CCurrencyManager::HasClockProblem() const
{
  if (m_iLastFailureStatus == currency::kStatusIntegrity)
    return true;
  const double server = m_pClient->LastServerTime();
  const double local = double(Platform::System::WallClockMicroseconds() / 1000);
  return server != 0.0 && std::fabs(server - local) > m_pClient->AllowedClockDifference();
}

void CCurrencyManager::NotifyLogin(int32_t status)
{
  if (status == currency::kStatusSucceeded) {
    ReportCupcakeUnlocks();
    m_bSaveInFlight = HasWaitingOrInFlight(kRequestSave);
  }
  for (CurrencyDelegate* delegate : m_delegates) {
    if (status == currency::kStatusSucceeded)
      delegate->OnLoginSucceeded();
    else
      delegate->OnLoginFailed(status);
  }
  // Comes after the loop, so listeners know of the login before they hear of finished purchases.
  if (status == currency::kStatusSucceeded)
    FinishPurchases();
}

void CCurrencyManager::NotifyLogout(int32_t status)
{
  for (CurrencyDelegate* delegate : m_delegates) {
    if (status == currency::kStatusSucceeded)
      delegate->OnLogoutSucceeded();
    else
      delegate->OnLogoutFailed(status);
  }
}

void CCurrencyManager::NotifyGetAnswer(GetRequest* data)
{
  for (CurrencyDelegate* delegate : m_delegates)
    delegate->OnGetAnswer(data);
}

void CCurrencyManager::NotifySessionCleared()
{
  for (CurrencyDelegate* delegate : m_delegates)
    delegate->OnSessionCleared();
}

void CCurrencyManager::NotifyReset()
{
  for (CurrencyDelegate* delegate : m_delegates)
    delegate->OnReset();
}

// ---- save words ----

std::string CCurrencyManager::ReadStoredToken() const
{
  SSaveData* save = g_pGameData ? g_pGameData->GetSaveData() : nullptr;
  return save ? ReadTokenOf(*save) : std::string();
}

std::string CCurrencyManager::ReadTokenOf(const SSaveData& record)
{
  const char* area = reinterpret_cast<const char*>(&record) + kTokenOffset;
  // Stops at the first zero byte or after 400 bytes; an area of zeros gives an empty token, which
  // Start takes as no account.
  return std::string(area, strnlen(area, kTokenSize));
}

void CCurrencyManager::StoreToken()
{
  SSaveData* save = g_pGameData ? g_pGameData->GetSaveData() : nullptr;
  if (!save)
    return;
  // The level-start copy too: a level left puts it back, and a running
  // level writes it in its place.
  for (SSaveData* record : {save, g_pGameData->GetLevelStartRecord()}) {
    if (!record)
      continue;
    uint8_t* area = record->Byte(int(kTokenOffset));
    // Zeroed first, so a shorter token leaves no tail of the longer one before it.
    std::memset(area, 0, kTokenSize);
    // Anything beyond 400 bytes is cut off.
    std::memcpy(area, m_sPlayerToken.data(), std::min(m_sPlayerToken.size(), kTokenSize));
  }
  g_pGameData->SetSaveDirty();
  // An account the next start cannot find is lost with whatever it holds.
  g_pGameData->SaveThrough();
}

// Stores the empty token as well, so the next start creates a new account.
void CCurrencyManager::ClearAccount()
{
  m_sPlayerToken.clear();
  m_sSession.clear();
  StoreToken();
}

void CCurrencyManager::SetSetupFlag(bool set) { SetFlag(kAccountSetUp, set); }

void CCurrencyManager::SetWalletFlag(int32_t bit, bool set) { SetFlag(bit, set); }

void CCurrencyManager::SetConnectivityRequired(bool required)
{
  m_bConnectivityRequired = required;
  SetFlag(kConnectivityRequired, required);
}

void CCurrencyManager::SetPlayerLogs(bool enabled)
{
  m_bPlayerLogsEnabled = enabled;
  LogOutput().enabled = enabled;
  // Text collected but not yet sent is thrown away when logging is switched off.
  if (!enabled)
    LogOutput().Clear();
}

void CCurrencyManager::LoadStoredStamp() { m_uDataStamp = StoredStamp(); }

std::string CCurrencyManager::GetDeviceId() const
{
  return m_parts.deviceId ? m_parts.deviceId() : Platform::Companion::Communicator::GetDeviceId();
}

std::string CCurrencyManager::GetSocialId() const
{
  if (m_parts.socialId)
    return m_parts.socialId();
  // The game stores the social helper's id once the player signed in.
  const SSaveData* save = g_pGameData ? g_pGameData->GetSaveData() : nullptr;
  if (!save)
    return {};
  const char* stored = save->textArrays[kSocialIdText];
  return std::string(stored, strnlen(stored, sizeof save->textArrays[kSocialIdText]));
}

int32_t CCurrencyManager::GetWalletFlags() const { return ReadWord(kWalletGroup, kWalletFlags); }

// The counterpart of StoredStamp: 0x100000002 is stored as low 2 and high 1.
void CCurrencyManager::StoreStamp()
{
  WriteWord(kWalletGroup, kStampLow, int32_t(uint32_t(m_uDataStamp)));
  WriteWord(kWalletGroup, kStampHigh, int32_t(uint32_t(m_uDataStamp >> 32)));
}

void CCurrencyManager::AddPendingCurrency(int32_t coins, int32_t gems)
{
  WriteWord(kWalletGroup, kPendingCoins, ReadWord(kWalletGroup, kPendingCoins) + coins);
  WriteWord(kWalletGroup, kPendingGems, ReadWord(kWalletGroup, kPendingGems) + gems);
}

// Taking 80 from 50 leaves 0 with clamp, and -30 without it.
void CCurrencyManager::SubtractPendingCurrency(int32_t coins, int32_t gems, bool clamp)
{
  int32_t leftCoins = ReadWord(kWalletGroup, kPendingCoins) - coins;
  int32_t leftGems = ReadWord(kWalletGroup, kPendingGems) - gems;
  if (clamp) {
    leftCoins = std::max(leftCoins, 0);
    leftGems = std::max(leftGems, 0);
  }
  WriteWord(kWalletGroup, kPendingCoins, leftCoins);
  WriteWord(kWalletGroup, kPendingGems, leftGems);
}

// Drops a negative adjustment that the balance cannot cover, and takes its share out of the
// pending amount. Whatever adjustment remains makes the notice due.
void CCurrencyManager::ApplyAdjustments()
{
  const SSaveData* save = g_pGameData ? g_pGameData->GetSaveData() : nullptr;
  if (!save)
    return;
  const uint32_t balances[2] = {save->coins, save->gems};
  const size_t pending[2] = {kPendingCoins, kPendingGems};
  for (size_t i = 0; i < 2; ++i) {
    const int32_t adjustment = ReadWord(kAdjustmentGroup, i);
    // With a balance of 100, -300 is dropped and -100 stays. The 64-bit sum keeps the negation of
    // the lowest 32-bit value from overflowing.
    if (adjustment < 0 && int64_t(balances[i]) < -int64_t(adjustment)) {
      const int32_t held = ReadWord(kWalletGroup, pending[i]);
      // For an adjustment of -300, a held -500 becomes -200, while a held -100 or 200 becomes 0.
      WriteWord(kWalletGroup, pending[i], held - std::max(held, adjustment));
      WriteWord(kAdjustmentGroup, i, 0);
    }
  }
  m_bAdjustmentNoticeDue = ReadWord(kAdjustmentGroup, 0) != 0 || ReadWord(kAdjustmentGroup, 1) != 0;
}

int32_t CCurrencyManager::GetPendingCoins() const { return ReadWord(kWalletGroup, kPendingCoins); }

int32_t CCurrencyManager::GetPendingGems() const { return ReadWord(kWalletGroup, kPendingGems); }

int32_t CCurrencyManager::ReadAdjustment(int which) const { return ReadWord(kAdjustmentGroup, size_t(which)); }

int32_t CCurrencyManager::GetAcknowledgedRollback() const { return ReadWord(kRollbackGroup, 0); }

void CCurrencyManager::SetAcknowledgedRollback(int32_t number) { WriteWord(kRollbackGroup, 0, number); }

// Adds to what is already there, so adjustments from several answers build up until they are dealt
// with.
void CCurrencyManager::AddAdjustments(int32_t coins, int32_t gems)
{
  WriteWord(kAdjustmentGroup, 0, ReadWord(kAdjustmentGroup, 0) + coins);
  WriteWord(kAdjustmentGroup, 1, ReadWord(kAdjustmentGroup, 1) + gems);
}

// ---- answers ----

int32_t CCurrencyManager::GetResultStatus(const std::string& requestId)
{
  const currency::Response* result = m_pClient->Find(requestId);
  // 0 stands for no answer yet, and OnAnswersReady skips a request with that status.
  return result ? result->status : 0;
}

void CCurrencyManager::EraseResult(const std::string& requestId)
{
  if (!requestId.empty())
    m_pClient->Erase(requestId);
}

void CCurrencyManager::PollConnection() { m_pClient->Transport().Poll(); }

void CCurrencyManager::SetExtra(const std::string& command, const std::string& key, const std::string& value)
{
  m_extra[command][key] = value;
}

// The token is stored before anything else is asked for, so an account just made survives a stop
// during migration. An empty token is stored too, but goes no further.
void CCurrencyManager::OnPlayerCreated(const std::string& token)
{
  m_sPlayerToken = token;
  StoreToken();
  if (token.empty())
    return;
  // EnsureMigrate returns at once while this flag is set, so one left by an earlier account must
  // go first.
  SetSetupFlag(false);
  EnsureMigrate();
}

bool CCurrencyManager::IsNetworkAvailable() const
{
  return Ovenfly::IsNetworkAvailable();
}

bool CCurrencyManager::IsWaitingForConnection() const
{
  return m_bConnectivityRequired && (!IsNetworkAvailable() || !CHostPinger::IsReachable());
}

void CCurrencyManager::RequestQueueDelegate::OnSendDue()
{
  CCurrencyManager& m = *m_pManager;
  // Either mark is enough to let requests out; with neither, they stay in the queue.
  if (!m.m_bSendingEnabled && !m.m_bStartGate)
    return;
  if (!CHostPinger::IsReachable() || !m.IsNetworkAvailable())
    return;
  RequestQueue& queue = *m.m_pQueue;
  auto lock = queue.Lock();
  if (queue.GetPending().size() != 1 && !m.m_sSession.empty()) {
    // The batch carries the session once; its requests refer to it.
    m.m_pClient->BeginBatch();
    const currency::RefOrString session(m.m_pClient->MakeReference(m.m_sSession));
    for (const std::unique_ptr<Request>& request : queue.GetPending())
      request->Send(session);
    m.m_pClient->EndBatch();
  } else if (!queue.GetPending().empty()) {
    queue.GetPending().front()->Send(currency::RefOrString(m.m_sSession));
  }
  queue.CollectSent();
}

// Decides whether a failed round counts towards the report. Hard failures may be followed by kept
// ones: 8 then 7 gives true, while 7 then 8 gives false, since a kept one cannot come first. A
// reported request met on the way gives true at once, and an empty list gives false.
bool CCurrencyManager::CycleHasReportedHardFailure()
{
  bool hardSeen = false;
  for (const std::unique_ptr<Request>& request : m_pQueue->GetInFlight()) {
    const int32_t s = request->m_iStatus;
    if (!IsHardFailure(s) && !(hardSeen && IsKeptFailure(s)))
      return false;
    hardSeen = true;
    if (request->m_bReported)
      return true;
  }
  return hardSeen;
}

// Sets a random wait between half of 2^p and 2^p, with p the exponent held to 6. Exponent 0 gives
// exactly 1, 3 gives 4 to 8, and 6 or more gives 32 to 64.
void CCurrencyManager::BackOff()
{
  const int p = std::min(m_iRetryExponent, 6);
  const float low = float(1 << std::max(p - 1, 0));
  const float high = float(1 << p);
  const int r = Random() & 0x7FFF;
  m_pQueue->SetTimer(low + float(r) * (high - low) / 32767.0f);
  m_pQueue->SetState(RequestQueue::kAdvance);
}

void CCurrencyManager::RequestQueueDelegate::OnAnswersReady()
{
  CCurrencyManager& m = *m_pManager;
  RequestQueue& queue = *m.m_pQueue;
  // After Logout the queue runs by itself, and its answers are not handled here.
  if (queue.IsWorkerMode())
    return;
  m.KeepServerTime();
  auto lock = queue.Lock();
  bool failed = false;
  bool anyFailure = false;
  // Callbacks may queue requests, so the list is walked by index.
  for (size_t i = 0; i < queue.GetInFlight().size(); ++i) {
    // The pointer stays good while callbacks add requests, because the list may move its
    // unique_ptrs but not what they point to.
    Request* request = queue.GetInFlight()[i].get();
    const int32_t s = request->m_iStatus;
    if (s == 0)
      continue;
    if (s == currency::kStatusSucceeded) {
      // A success does not wipe out a failure met earlier in the same round.
      if (!anyFailure)
        m.m_iLastFailureStatus = 0;
      request->OnSuccess();
      m.m_bClientReset = false;
      const currency::Response* result = m.m_pClient->Find(request->m_sRequestId);
      // A result no longer found counts as stamp 0, which asks for nothing.
      m.CheckStamp(result ? DataStampOf(result->rewardsIterator) : 0);
      for (RequestDelegate* observer : m.m_observers)
        observer->OnSuccess(request);
      continue;
    }
    if (IsHardFailure(s))
      m.m_iLastFailureStatus = s;
    else if (!IsKeptFailure(s))
      m.m_iLastFailureStatus = 0;
    anyFailure = true;
    // A failure that leaves the last status at 0 also ends the state after a reset; one that
    // leaves it set does not.
    m.m_bClientReset = m.m_bClientReset && m.m_iLastFailureStatus != 0;
    request->OnFailure(s);
    for (RequestDelegate* observer : m.m_observers)
      observer->OnFailure(request, true);
    // An unavailable server alone does not make the round a failed one; it is treated below with
    // the short wait.
    if (s != currency::kStatusUnavailable)
      failed = true;
  }
  if (!failed) {
    m.m_iRetryExponent = 0;
    m.m_iFailureCount = 0;
    // A server that said it is unavailable is not asked again at once: the
    // copies its refusals queued wait the shortest back-off, uncounted.
    if (anyFailure)
      m.BackOff();
    else
      queue.SetState(RequestQueue::kAdvance);
    return;
  }
  // Other failed rounds still back off, but with the exponent and the count unchanged.
  if (m.IsStarting() || m.CycleHasReportedHardFailure()) {
    ++m.m_iRetryExponent;
    ++m.m_iFailureCount;
    // The first two counted failures pass quietly, with waits of 1 to 2 and then 2 to 4; the third
    // is reported. Integrity and clock problems are reported at once, since waiting does not cure
    // them.
    if (m.m_iFailureCount > 2 || m.m_iLastFailureStatus == currency::kStatusIntegrity || m.HasClockProblem()) {
      if (m.m_parts.reportFailure)
        m.m_parts.reportFailure(m.m_iLastFailureStatus);
      else
        m.ReportFailure(m.m_iLastFailureStatus);
    }
  }
  m.BackOff();
}

void CCurrencyManager::RequestQueueDelegate::OnRequestCancelled(Request* request, int reason)
{
  // The request itself is cancelled before the observers hear of it.
  request->Cancel(reason);
  for (RequestDelegate* observer : m_pManager->m_observers)
    observer->OnCancelled(request, reason);
}

} // namespace Ovenfly
