/*
 * Runs a slot machine of three reels with three spin buttons, from the stake to the credited
 * prize. StartSpin takes the coins and starts the reels; the pay line, row 1 of m_result, comes
 * from the local chances when offline and from the wallet's answer when online. A prize is first
 * kept as a pending amount, apart from the balance. EvaluateSpin judges the line once the last
 * reel settles and ShowWin starts the presentation; UpdateWinEffects counts that down, reports the
 * prize as consumed and then credits it. m_iRequest, m_bSpinning and m_bPresenting together decide
 * when the spin buttons may come back. The layout has to be bound by BuildFromLayout before there
 * is anything to draw or press.
 */
#include "Src/Dialogs/LootBox/ovSlotMachineDialog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Sound/ulSoundModule.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/Spine/Slot.h"
#include "Platform/System/Log.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Currency/ovRequestQueue.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovEffectDataArray.h"
#include "Src/Dialogs/Kit/ovScissor.h"
#include "Src/Dialogs/Kit/ovScriptButtonTable.h"
#include "Src/Dialogs/Kit/ovSpineDataArray.h"
#include "Src/Dialogs/Kit/ovSpriteDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovRandom.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovTimeValue.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovInfoSaver.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Game/ovAchievementEvents.h"
#include "ZarN/ZRenderDevice.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
using CEmitter = Ulmara::MagicParticles::CEmitter;
using Platform::System::Log;

// Twelve hours are 43200 seconds. Differences below this value are refused, so a gap of exactly 12
// hours is still too short.
constexpr int kGemWinPause = 43201; // seconds; a gem prize at most every 12 hours
// Bounds the redraws in DecideLocalOutcome, where each refused gem outcome costs one draw.
constexpr int kMaxOutcomeDraws = 100;
// Seconds between the evaluation of a win and the start of its trail emitters.
constexpr float kTrailDelay = 0.25f;
// Large enough to pass for endless: a million toggles of 0.6 seconds take almost seven days.
constexpr int kEndlessBlinks = 1000000;

// The wallet client of the game data, looked up at each use.
class CGameCasinoWallet : public ICasinoWallet {
public:
  explicit CGameCasinoWallet(CGameData* gameData) : m_pGameData(gameData) {}
  // Without a wallet client the three queries answer false, so the dialog plays as if offline.
  bool IsOnline() override { return Manager() && Manager()->IsActiveMode(); }
  bool HasSession() override { return Manager() && !Manager()->GetSessionToken().empty(); }
  bool HasQueuedCasino() override { return Manager() && Manager()->GetRequestQueue().HasPendingCommand("casino"); }
  // Without a wallet client the command is dropped and the delegate hears nothing, so a caller
  // must not wait for an answer unless IsOnline was true.
  void SendCasino(const char* type, int index, Currency::RequestDelegate* delegate) override
  {
    if (Manager())
      Manager()->SendCasino(type, index, delegate);
  }
  std::string GetAnswer(const char* key) override { return Manager() ? Manager()->GetExtra("casino", key) : ""; }
  void ClearAnswers() override
  {
    if (Manager())
      Manager()->ClearExtra("casino");
  }
  void AddListener(Currency::CurrencyDelegate* listener) override
  {
    // The listener is remembered first, so that Manager can add it now or at a later use.
    m_pListener = listener;
    Manager();
  }
  void Forget(Currency::CurrencyDelegate* listener, Currency::RequestDelegate* delegate) override
  {
    // Looks the client up directly, because Manager would add a listener that had not joined yet,
    // just when it is about to go.
    CCurrencyManager* manager = m_pGameData ? m_pGameData->GetCurrencyManager() : nullptr;
    if (!manager)
      return;
    if (m_bAdded)
      manager->RemoveDelegate(listener);
    manager->ForgetRequestDelegate(delegate);
    m_pListener = nullptr;
  }

private:
  // The wallet client may come after the dialogs: the listener joins it at
  // the first use that finds it.
  CCurrencyManager* Manager()
  {
    CCurrencyManager* manager = m_pGameData ? m_pGameData->GetCurrencyManager() : nullptr;
    if (manager && m_pListener && !m_bAdded) {
      manager->AddDelegate(m_pListener);
      // Keeps the listener from joining twice, and tells Forget that there is something to remove.
      m_bAdded = true;
    }
    return manager;
  }

  CGameData* m_pGameData; // not owned
  Currency::CurrencyDelegate* m_pListener = nullptr;
  bool m_bAdded = false;
};

// A whole number of 0 or more; -1 for an empty or other text. The wallet
// client files JSON numbers as "%f" texts ("2.000000").
int SlotMachineDialogDecimal(const std::string& text)
{
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // An empty text needs its own test, since strtod reads it as 0 with nothing left over. The
  // negated range test also turns away NaN, and it stands before the cast because int cannot hold
  // larger values. "2.000000" gives 2, while "2.5", "-1" and "2x" give -1.
  if (text.empty() || *end || !(value >= 0.0 && value <= 2147483647.0) || value != double(int(value)))
    return -1;
  return int(value);
}

// Every emitter of the effects with its number in order.
template <class F>
void ForEachEmitter(const std::vector<CEffectDataArray*>& effects, F f)
{
  // The number runs on across the arrays and skips elements without an emitter, so it counts
  // emitters, not elements. UpdateWinEffects matches it with the reel index.
  int number = 0;
  for (CEffectDataArray* effect : effects)
    for (int i = 0; i < effect->m_iCount; ++i)
      if (SEffectElement* element = effect->GetElement(i); element && element->emitter)
        f(*element->emitter, number++);
}

// Accepts a null array, as the layout may lack the text.
void SetTextVisible(CTextDataArray* text, bool visible)
{
  if (STextElement* element = text ? text->GetElement(0) : nullptr)
    element->visible = visible;
}

} // namespace

// The request itself is not read: HandleCasinoAnswer fetches the values from the wallet by key.
void CSlotMachineDialog::SCasinoRequestDelegate::OnSuccess(Currency::Request*) { dialog.HandleCasinoAnswer(); }

void CSlotMachineDialog::SCasinoRequestDelegate::OnFailure(Currency::Request*, bool willRetry)
{
  dialog.HandleCasinoFailure(willRetry);
}

void CSlotMachineDialog::SCasinoRequestDelegate::OnCancelled(Currency::Request* request, int reason)
{
  // After a retry the dialog keeps waiting in its present state. The other reasons, or a missing
  // request, end the wait like a final failure.
  if (reason == 2 && request)
    request->Retry();
  else
    dialog.HandleCasinoFailure(false);
}

void CSlotMachineDialog::SCurrencyDelegate::OnLoginSucceeded() { dialog.QueryPendingCasino(); }

CSlotMachineDialog::CSlotMachineDialog(CGameData* gameData, std::unique_ptr<ICasinoWallet> wallet)
  : CBaseDialogNode("SlotMachine_Dialog", EDialogID::SlotMachine, gameData), m_pWallet(std::move(wallet))
{
  // A wallet passed in takes precedence; without one the dialog uses the client of the game data.
  if (!m_pWallet)
    m_pWallet = std::make_unique<CGameCasinoWallet>(gameData);
  m_pLayoutResource = FindResource(kLayoutName);
  for (int i = 0; i < kReels; ++i) {
    m_reels[size_t(i)].owner = this;
    m_reels[size_t(i)].index = i;
  }
  m_pWallet->AddListener(&m_currencyDelegate);
  // With a session already open the login callback may have come and gone, so the question about a
  // pending prize is asked here.
  if (m_pWallet->HasSession())
    QueryPendingCasino();
}

CSlotMachineDialog::~CSlotMachineDialog()
{
  // The wallet must let go of both delegates first, since they are members of this dialog and
  // would be called after its end.
  m_pWallet->Forget(&m_currencyDelegate, &m_requestDelegate);
  if (CHUD* hud = Hud())
    hud->SetSlotMachineOverlay(nullptr);
  // OnClosed clears the flag, so the handler is removed here just when the dialog goes without
  // having been closed.
  if (m_bHandlerAdded && m_pDispatcher) {
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    m_pDispatcher->RemoveHandler(this);
  }
}

CHUD* CSlotMachineDialog::Hud() const { return m_pOwner ? dynamic_cast<CHUD*>(m_pOwner->GetHUD()) : nullptr; }

SSaveData* CSlotMachineDialog::Save() const { return m_pOwner ? m_pOwner->GetSaveData() : nullptr; }

void CSlotMachineDialog::Send(int event, Ulmara::CEventArgs* args)
{
  // The owner's dispatcher comes first and m_pDispatcher is used when there is no owner; with
  // neither, the event is dropped.
  if (Ulmara::CEventDispatcher* dispatcher = m_pOwner ? m_pOwner->GetDispatcher() : m_pDispatcher)
    dispatcher->Send(event, args);
}

void CSlotMachineDialog::PlaySound(int id)
{
  if (m_pOwner)
    m_pOwner->GetSoundLoader()->PlayUISound(unsigned(id), 0);
}

bool CSlotMachineDialog::IsLoopSoundPlaying() const
{
  return !m_loopSound.invalid && Ulmara::g_pSoundModule && Ulmara::g_pSoundModule->IsPlaying(m_loopSound);
}

void CSlotMachineDialog::StartSpinLoopSound()
{
  // The pending flag allows one start per spin: StartSpin sets it and a start clears it, so
  // repeated calls do not restart the sound. Without an owner the flag stays set.
  if (!m_bLoopSoundPending || IsLoopSoundPlaying() || !m_pOwner)
    return;
  m_pOwner->GetSoundLoader()->StartUISound(Sound_Casino_Spining, &m_loopSound);
  m_bLoopSoundPending = false;
}

void CSlotMachineDialog::StopLoopSound()
{
  if (IsLoopSoundPlaying() && m_pOwner)
    m_pOwner->GetSoundLoader()->StopUISound(m_loopSound);
  // The handle is reset even when nothing was playing, so that a stale one is not asked about
  // later.
  m_loopSound = {};
}

void CSlotMachineDialog::RecheckLoopSound()
{
  m_bRecheckLoopSound = false;
  IDialogManager* dialogs = m_pOwner ? m_pOwner->GetDialogManager() : nullptr;
  // Brings the loop back after another dialog had silenced it. The spin must still run, its sound
  // must have been started before (no longer pending), and this dialog must be on top again.
  if (m_bSpinning && !m_bLoopSoundPending && !IsLoopSoundPlaying() && dialogs &&
      dialogs->IsTopDialog(EDialogID::SlotMachine))
    m_pOwner->GetSoundLoader()->StartUISound(Sound_Casino_Spining, &m_loopSound);
}

std::string CSlotMachineDialog::Phrase(const char* format, int n) const
{
  // The number completes the text id: "CASINO_SPIN_%d" with 3 looks up "CASINO_SPIN_3". If the
  // dictionary has no such text, the id itself is returned, so the caller gets something to show.
  std::string id;
  FormatString(id, format, n);
  SLoadedDictionary* dictionary = m_pOwner ? m_pOwner->GetMainDictionary() : nullptr;
  const char* text = dictionary ? dictionary->GetText(id.c_str()) : nullptr;
  return text ? text : id;
}

int CSlotMachineDialog::GetPendingCoins() const
{
  // Entry 0 of the group holds the coins and entry 1 the gems. Without an owner, save or saver the
  // amount reads as 0, the same as no prize.
  CIntArrayInfoSaver* saver = m_pOwner && Save() ? m_pOwner->GetInfoSaver() : nullptr;
  return saver ? saver->SlotMachineGroup().Get(0) : 0;
}

int CSlotMachineDialog::GetPendingGems() const
{
  CIntArrayInfoSaver* saver = m_pOwner && Save() ? m_pOwner->GetInfoSaver() : nullptr;
  return saver ? saver->SlotMachineGroup().Get(1) : 0;
}

void CSlotMachineDialog::SetPending(int coins, int gems)
{
  // Both amounts are written each time, so a caller that changes one has to pass the current value
  // of the other.
  CIntArrayInfoSaver* saver = m_pOwner && Save() ? m_pOwner->GetInfoSaver() : nullptr;
  if (!saver)
    return;
  saver->SlotMachineGroup().SetFirst(coins);
  saver->SlotMachineGroup().SetSecond(gems);
}

// Random symbols.

CSlotMachineDialog::SSymbol CSlotMachineDialog::RandomSymbol()
{
  SSymbol symbol;
  // Two types with three subtypes each make six different symbols.
  symbol.type = Random() % 2;
  symbol.subtype = Random() % 3;
  return symbol;
}

int CSlotMachineDialog::RandomSubtypeExcept(int subtype)
{
  for (;;) {
    const int r = Random() % 100;
    // Splits 0 to 99 into 0-32, 33-65 and 66-99, that is 33, 33 and 34 values. A draw of 50 gives
    // subtype 1; if that is the excluded one, a new number is drawn. Passing -1 excludes nothing.
    const int drawn = r <= 32 ? 0 : r <= 65 ? 1 : 2;
    if (drawn != subtype)
      return drawn;
  }
}

CSlotMachineDialog::SSymbol CSlotMachineDialog::RandomSymbolExcept(const SSymbol& symbol)
{
  // Draws again until type or subtype differs; five of the six symbols qualify, so few rounds are
  // needed.
  for (;;)
    if (SSymbol drawn = RandomSymbol(); !(drawn == symbol))
      return drawn;
}

void CSlotMachineDialog::SetRandomLosingLine()
{
  for (int reel = 0; reel < kReels; ++reel) {
    m_result[reel][1].type = Random() % 100 < 76 ? Coin : Gem;
    // Each subtype differs from that of the reel to its left, so three equal symbols cannot come
    // up whatever the types are. Subtypes 1, 0, 1 are possible, for example, and the middle one
    // breaks the line. The first reel has no neighbour and passes -1.
    m_result[reel][1].subtype = RandomSubtypeExcept(reel ? m_result[reel - 1][1].subtype : -1);
  }
}

void CSlotMachineDialog::SetPayLine(const SSymbol& symbol)
{
  // Touches row 1 alone; the rows around it are the work of FillOtherRows.
  for (auto& column : m_result)
    column[1] = symbol;
}

void CSlotMachineDialog::FillOtherRows()
{
  // The order matters: m_result[0][2] is drawn before the symbols that must differ from it, and
  // the pay line's middle symbol is read as it stands. As m_result[1][2] differs from
  // m_result[0][2], row 2 cannot show three equal symbols.
  const SSymbol a = RandomSymbol();
  m_result[2][2] = RandomSymbolExcept(a);
  m_result[0][2] = RandomSymbolExcept(a);
  m_result[0][0] = RandomSymbolExcept(m_result[0][2]);
  m_result[1][0] = RandomSymbolExcept(m_result[1][1]);
  m_result[1][2] = RandomSymbolExcept(m_result[0][2]);
}

// More than a question: a yes also stamps the current game time into the save and so starts the
// next pause. Call it when gems are about to be awarded, not just to look.
bool CSlotMachineDialog::IsGemWinAllowed()
{
  SSaveData* save = Save();
  if (!save)
    return false;
  STimeValue now;
  now.SetToGameTime();
  // With the last gem win at 50000, a time of 90000 gives 40000 and is refused, while 93201 gives
  // 43201 and is allowed.
  if (int64_t(now.seconds) - save->slotMachineSeconds[0] < kGemWinPause)
    return false;
  save->slotMachineSeconds[0] = now.seconds;
  save->slotMachineMicroseconds[0] = now.microseconds;
  m_pOwner->SetSaveDirty();
  return true;
}

// Outcomes.

void CSlotMachineDialog::DecideLocalOutcome(int spins)
{
  const int button = m_iSpinIndex;
  // The spin count of the save already includes the current spin, so the very first spin wins
  // coins, with the symbol of subtype 1, without a draw.
  if (spins == 1) {
    SetPayLine({Coin, 1});
    SetPending(WinSize(button, 1, Coin), GetPendingGems());
    return;
  }
  // The third spin pays gems in any case. The result of the check is ignored, but the call still
  // starts the gem pause when none is running.
  if (spins == 3) {
    SetPayLine({Gem, 0});
    IsGemWinAllowed();
    SetPending(GetPendingCoins(), WinSize(button, 0, Gem));
    return;
  }
  for (int draw = 0; draw < kMaxOutcomeDraws; ++draw) {
    // Takes a whole number from 1 to 100 and subtracts the chances in turn until it reaches 0 or
    // less. With chances of 10 and 20, a 25 becomes 15 and then -5, which picks the second; a 31
    // is left at 1, so nothing is chosen and the spin loses.
    float x = float(Random() % 100 + 1);
    const SChance* chosen = nullptr;
    for (const SChance& chance : m_chances) {
      x -= chance.probability;
      if (x <= 0.0f) {
        chosen = &chance;
        break;
      }
    }
    if (!chosen) {
      SetRandomLosingLine();
      return;
    }
    for (int reel = 0; reel < kReels; ++reel) {
      if (chosen->configured[size_t(reel)]) {
        m_result[reel][1] = chosen->symbols[size_t(reel)];
      } else {
        m_result[reel][1].type = Random() % 100 < 76 ? Coin : Gem;
        // A reel without a configured symbol gets a subtype other than its left neighbour's, so on
        // the second or third reel it breaks the line.
        m_result[reel][1].subtype = RandomSubtypeExcept(reel ? m_result[reel - 1][1].subtype : -1);
      }
    }
    // A refused gem outcome is thrown away and drawn anew; the next draw overwrites the line
    // already written. The configured test comes first, so that the gem pause is stamped just for
    // outcomes that passed it.
    if (chosen->configured[0] && chosen->symbols[0].type == Gem && !IsGemWinAllowed())
      continue;
    // A line that does not show three equal symbols pays nothing, so that no
    // prize is kept that was never shown.
    const SSymbol& first = m_result[0][1];
    // Equality covers type and subtype, so comparing the outer two with the first is enough.
    if (first == m_result[1][1] && first == m_result[2][1]) {
      const int prize = WinSize(button, first.subtype, first.type);
      if (first.type == Coin)
        SetPending(prize, GetPendingGems());
      else
        SetPending(GetPendingCoins(), prize);
    }
    return;
  }
  Log("Slot machine: a gem outcome was refused %d times; the spin loses", kMaxOutcomeDraws);
  SetRandomLosingLine();
}

void CSlotMachineDialog::StartSpin(int index)
{
  SSaveData* save = Save();
  // The buttons are not the sole guard: a second start during a spin is turned away here too, as
  // is any spin without a save to book it in.
  if (m_bSpinning || index < 0 || index >= kReels || !save)
    return;
  m_iSpinIndex = index;
  const bool online = m_pWallet->IsOnline();
  if (online) {
    // The state is set before the command goes out, so that an answer arriving during the call
    // would already find the open request. The pay line is then filled in by HandleCasinoAnswer.
    m_bAwaitingAnswer = true;
    m_iRequest = GetRequest;
    m_pWallet->SendCasino("get", index, &m_requestDelegate);
  }
  ++save->slotMachineSpins;
  m_pOwner->SetSaveDirty();
  ShowMessage(Phrase("CASINO_SPIN_%d", Random() % 4 + 1).c_str(), true, 16);
  // Arms StartSpinLoopSound for one start of the loop in this spin.
  m_bLoopSoundPending = true;
  Send(int(EUserEventType::SlotMachineSpinStarted));
  for (SReel& reel : m_reels) {
    if (reel.state == SReel::Stopped)
      reel.Start();
    reel.hold = false;
  }
  for (CButtonNode* button : m_pSpin)
    if (button)
      button->SetState(Disabled, true);
  const int cost = m_costs[index];
  // A negative cost is raised to 0 before the conversion, as -1 would otherwise become 4294967295
  // coins.
  m_pOwner->SpendCoins(unsigned(std::max(cost, 0)), true);
  if (CHUD* hud = Hud(); hud && cost != 0)
    hud->PlaySpendEffects(true, false);
  if (IAchievementManager* achievements = m_pOwner->GetAchievementsMan())
    achievements->OnCasinoCoinsSpent(uint32_t(std::max(cost, 0)));
  m_bSpinning = true;
  // Opens the way for EvaluateSpin, which skips a spin already marked as won.
  m_bWinEvaluated = false;
  // Passes the count after its increment, so the first spin arrives as 1.
  if (!online)
    DecideLocalOutcome(save->slotMachineSpins);
  // Comes after the local decision, because one of these symbols must differ from the middle of
  // the pay line.
  FillOtherRows();
  m_pOwner->SetSaveDirty();
}

void CSlotMachineDialog::HandleCasinoAnswer()
{
  m_bAwaitingAnswer = false;
  // The answer to a consume brings no new line; it just ends the wait. If the last reel still
  // turns, Update refreshes the buttons when it stops.
  if (m_iRequest == ConsumeRequest) {
    m_iRequest = NoRequest;
    if (LastReelStopped())
      RefreshSpinButtons();
  } else if (m_iRequest == GetRequest) {
    // A reel past its spin time starts to settle now; one still within it goes on spinning.
    for (SReel& reel : m_reels)
      if (reel.state == SReel::Spinning && reel.spinTimer > reel.settings.spinTime)
        reel.Settle();
    // A missing or malformed id becomes -1 and fails the range test below, so the answer counts as
    // unusable.
    const int id = SlotMachineDialogDecimal(m_pWallet->GetAnswer("id"));
    const std::string type = m_pWallet->GetAnswer("type");
    // The subtype picks a symbol picture: only 0 to 2 name one.
    if ((type == "gems" || type == "coins") && id >= 0 && id <= 2) {
      // The picture follows the type and id of the answer, while the pending prize comes from its
      // amounts.
      SetPayLine({type == "gems" ? Gem : Coin, id});
      // An absent amount reads as -1 and is raised to 0, which leaves the pending prize as it was.
      const int coins = std::max(SlotMachineDialogDecimal(m_pWallet->GetAnswer("coins")), 0);
      const int gems = std::max(SlotMachineDialogDecimal(m_pWallet->GetAnswer("gems")), 0);
      // If both amounts are given, the gems win and the coins are ignored.
      if (gems >= 1) {
        // Called for its stamp: gems granted by the wallet also delay the next local gem win.
        IsGemWinAllowed();
        SetPending(GetPendingCoins(), gems);
      } else if (coins >= 1) {
        SetPending(coins, GetPendingGems());
      }
      m_iRequest = NoRequest;
    } else {
      SetRandomLosingLine();
      // An unusable answer is still reported as consumed. Online, SendConsume has just changed
      // m_iRequest to ConsumeRequest; offline it leaves the old value, which the next lines reset,
      // since no answer will come.
      SendConsume();
      if (!m_pWallet->IsOnline())
        m_iRequest = NoRequest;
    }
  }
  // Old values must not be taken for part of the next answer.
  m_pWallet->ClearAnswers();
}

void CSlotMachineDialog::HandleCasinoFailure(bool willRetry)
{
  // While a retry is coming the request counts as open, and neither the line nor the buttons
  // change.
  if (willRetry)
    return;
  m_bAwaitingAnswer = false;
  m_iRequest = NoRequest;
  // The buttons may look ready while the reels still turn; StartSpin refuses until the spin has
  // been evaluated.
  RefreshSpinButtons();
  SetRandomLosingLine();
}

void CSlotMachineDialog::QueryPendingCasino()
{
  // Offline no answer can arrive, so an old wait is dropped rather than left blocking the buttons.
  if (!m_pWallet->IsOnline()) {
    m_iRequest = NoRequest;
    m_bAwaitingAnswer = false;
    return;
  }
  // Asks again just when a casino command is still queued or a prize is still pending. The index
  // -1 stands in the place of a button, since no new spin is bought.
  if (m_pWallet->HasQueuedCasino() || GetPendingCoins() != 0 || GetPendingGems() != 0) {
    m_pWallet->SendCasino("get", -1, &m_requestDelegate);
    m_iRequest = GetRequest;
    m_bAwaitingAnswer = true;
  }
}

void CSlotMachineDialog::SendConsume()
{
  const bool online = m_pWallet->IsOnline();
  if (online)
    m_iRequest = ConsumeRequest;
  // Offline the command is still handed to the wallet, but without a delegate, and m_iRequest
  // stays as it is, so nothing here waits for it.
  m_pWallet->SendCasino("consume", -1, online ? &m_requestDelegate : nullptr);
}

void CSlotMachineDialog::RefreshSpinButtons()
{
  SSaveData* save = Save();
  for (int i = 0; i < kReels; ++i)
    if (m_pSpin[i] && save)
      m_pSpin[i]->SetState(int64_t(save->coins) < m_costs[i] ? Disabled : Available, true);
}

bool CSlotMachineDialog::RestorePendingWin()
{
  const int coins = GetPendingCoins(), gems = GetPendingGems();
  // With nothing pending the caller falls back to random symbols.
  if (coins <= 0 && gems <= 0)
    return false;
  const int amount = std::max(coins + gems, 0);
  // Just the amounts are kept, not the symbols, so the line is found again by looking for a button
  // and symbol that pay exactly this amount. The first match is used, and its button becomes the
  // spin index. An amount that matches nothing is not presented.
  for (int button = 0; button < kReels; ++button)
    for (int subtype = 0; subtype < 3; ++subtype)
      for (int type : {Gem, Coin})
        if (WinSize(button, subtype, type) == amount) {
          SetPayLine({type, subtype});
          m_iSpinIndex = button;
          ShowWin(amount, subtype, type);
          return true;
        }
  return false;
}

void CSlotMachineDialog::ResetDisplay()
{
  // Animation and emitters are touched just while the dialog is open.
  if (m_bOpen) {
    if (SSpineElement* spine = m_pWinSpine ? m_pWinSpine->GetElement(0) : nullptr; spine && spine->animation)
      spine->animation->ClearAnimation();
    StopWinEmitters();
  }
  m_bSpinning = false;
  m_bAwaitingAnswer = false;
  m_iRequest = NoRequest;
  for (SReel& reel : m_reels)
    reel.Stop();
  SetRandomLosingLine();
  // Lets the next OnShow restore a pending prize or draw new symbols.
  m_bNeedsInitialDisplay = true;
}

// The end of a spin and the win presentation.

void CSlotMachineDialog::EvaluateSpin()
{
  const int last = m_reels[kReels - 1].state;
  // Called on each Update, but it acts once per spin, as m_bSpinning is cleared at the end. The
  // last reel's state alone decides; settling is enough, so the result comes before that reel has
  // fully stopped.
  if (!m_bSpinning || m_bWinEvaluated || (last != SReel::Settling && last != SReel::Stopped))
    return;
  StopLoopSound();
  // Marks the loop as not started, so that RecheckLoopSound does not bring it back after the spin.
  m_bLoopSoundPending = true;
  IAchievementManager* achievements = m_pOwner ? m_pOwner->GetAchievementsMan() : nullptr;
  const SSymbol line = m_result[0][1];
  // The range test protects the table below and the sound number, both indexed by the subtype.
  if (line == m_result[1][1] && line == m_result[2][1] && line.subtype >= 0 && line.subtype < 3) {
    static constexpr const char* kMessages[] = {"CASINO_WIN_SMALL_%d", "CASINO_WIN_MEDIUM_%d", "CASINO_WIN_BIG_%d"};
    PlaySound(Sound_Casino_Won_Small + line.subtype);
    ShowMessage(Phrase(kMessages[line.subtype], Random() % 4 + 1).c_str(), true, 8);
    if (SSpineElement* spine = m_pWinSpine ? m_pWinSpine->GetElement(0) : nullptr; spine && spine->animation)
      spine->animation->ClearAnimation();
    // Worked out again for display and statistics; the amount to be credited has been pending
    // since the outcome was decided.
    const int prize = WinSize(m_iSpinIndex, line.subtype, line.type);
    ShowWin(prize, line.subtype, line.type);
    if (achievements)
      achievements->OnCasinoSpin(true, line.type == Coin, prize);
    SwitchToWinSequence();
    m_bWinEvaluated = true;
    // UpdateWinEffects starts the trail once its delay has passed.
    m_bTrailPending = true;
    m_fTrailTimer = 0.0f;
  } else {
    if (achievements)
      achievements->OnCasinoSpin(false, false, 0);
    PlaySound(Sound_Casino_Lost);
    ShowMessage(Phrase("CASINO_NOTHING_%d", Random() % 4 + 1).c_str(), false, 6);
  }
  m_bSpinning = false;
}

// Starts the presentation and does no booking: prize is just the number shown, while
// CreditPendingWin later pays what is pending.
void CSlotMachineDialog::ShowWin(int prize, int subtype, int type)
{
  // Without the win animation the prize is credited at the next display
  // frame rather than kept pending for ever.
  float duration = 0.0f;
  if (SSpineElement* spine = m_pWinSpine ? m_pWinSpine->GetElement(0) : nullptr; spine && spine->animation) {
    const char* name = type == Coin ? "Coins" : "Diamonds";
    // Returns to the setup pose first, so nothing of an earlier animation remains in slots the new
    // one does not move.
    spine->animation->SetToSetupPose();
    spine->animation->SetAnimation(name, false, 0);
    duration = spine->animation->GetAnimationDuration(name);
  }
  m_bClosingDone1 = false;
  m_bPresenting = true;
  m_fPresentationTime = duration;
  m_iPresentedType = type;
  m_iPresentedSubtype = subtype;
  FormatString(m_pointsText, "%d", prize);
  if (STextElement* text = m_pPointsText ? m_pPointsText->GetElement(0) : nullptr) {
    STextElement::SetText(*text, m_pointsText.c_str());
    text->visible = true;
  }
  // Each reel's show-up effect may fire once more, and the icons are drawn until the points
  // appear.
  m_showUp = {};
  m_bIconsSet = true;
}

void CSlotMachineDialog::StopWinEmitters()
{
  for (const auto& effects : m_effects)
    ForEachEmitter(effects, [](CEmitter& emitter, int) { emitter.Stop(); });
}

void CSlotMachineDialog::CreditPendingWin()
{
  SSaveData* save = Save();
  if (!save)
    return;
  const int coins = GetPendingCoins(), gems = GetPendingGems();
  CHUD* hud = Hud();
  CIntArg noAmount(0);
  // One call credits one kind, coins before gems, and writes the other amount back unchanged. The
  // balance is raised before the event goes out, so handlers that read it see the new value.
  if (coins >= 1) {
    save->coins += uint32_t(coins);
    m_pOwner->SetSaveDirty();
    Send(int(EUserEventType::CoinsAddedToBalance), &noAmount);
    if (IAchievementManager* achievements = m_pOwner->GetAchievementsMan())
      achievements->AddProgress(kEarnCoinsAchievement, uint32_t(coins));
    if (hud) {
      hud->StartCoinCountDown(coins);
      hud->PlayEarnEffects(true, false);
    }
    // Clearing the amount is what keeps the same prize from being paid again.
    SetPending(0, gems);
  } else if (gems > 0) {
    save->gems += uint32_t(gems);
    m_pOwner->SetSaveDirty();
    Send(int(EUserEventType::EarnedGems), &noAmount);
    if (hud) {
      hud->StartGemCountDown(gems);
      hud->PlayEarnEffects(false, true);
    }
    SetPending(coins, 0);
  }
}

void CSlotMachineDialog::UpdateWinEffects(float dt)
{
  // While the dialog is not open the countdown stands still and the prize stays pending.
  if (!m_bOpen)
    return;
  SSpineElement* spine = m_pWinSpine ? m_pWinSpine->GetElement(0) : nullptr;
  Ulmara::CSpineAnimation* animation = spine ? spine->animation : nullptr;
  // Read before the credit below, which sets the amount to 0; it chooses between the coin and
  // diamond effects.
  const bool coins = GetPendingCoins() >= 1;
  if (m_bPresenting && animation && animation->IsPlaying(0))
    animation->Update(dt);
  // The slots' colours time the icons and the points; without the animation
  // they show at once.
  const auto slotAlpha = [&](const char* name) {
    const Platform::Spine::Slot* slot = animation ? animation->FindSlot(name) : nullptr;
    if (!slot)
      return 255;
    float angle = 0.0f;
    Vector2 position, scale, size;
    Ulmara::RGBA colour{255, 255, 255, 255};
    // The call fills in the whole geometry, but the alpha is the one value used.
    animation->GetSlotGeometry(*slot, angle, position, scale, size, colour);
    return int(colour.a);
  };
  if (m_bPresenting && m_bIconsSet) {
    for (int reel = 0; reel < kReels; ++reel) {
      std::string name;
      FormatString(name, "Icon%d", reel + 1);
      m_iconAlpha[reel] = slotAlpha(name.c_str());
      // Fires at nearly full opacity, once per reel and win, thanks to m_showUp. The emitter with
      // the same number as the reel is restarted: reel index 1 takes the second emitter.
      if (m_iconAlpha[reel] >= 250 && !m_showUp[size_t(reel)]) {
        m_showUp[size_t(reel)] = true;
        ForEachEmitter(m_effects[coins ? CoinShowUp : DiamondShowUp], [reel](CEmitter& emitter, int i) {
          if (i == reel)
            emitter.Restart();
        });
      }
    }
    if (slotAlpha("Points") > 50) {
      // The points end the icon phase: RenderWinEffects stops drawing the icons and this block is
      // not entered again for the win. Without an animation the alpha is 255, so that happens in
      // the first frame.
      m_bIconsSet = false;
      ForEachEmitter(m_effects[coins ? CoinPoints : DiamondPoints], [](CEmitter& emitter, int) { emitter.Restart(); });
      for (EEffect trail : {CoinTrail, DiamondTrail})
        ForEachEmitter(m_effects[trail], [](CEmitter& emitter, int) {
          // Emitters in other states are left untouched.
          if (emitter.m_iState == CEmitter::kPlaying || emitter.m_iState == CEmitter::kPaused)
            emitter.Stop();
        });
    }
  }
  if (m_bTrailPending) {
    m_fTrailTimer += dt;
    if (m_fTrailTimer >= kTrailDelay) {
      m_bTrailPending = false;
      ForEachEmitter(m_effects[coins ? CoinTrail : DiamondTrail], [](CEmitter& emitter, int) { emitter.Restart(); });
    }
  }
  // Runs outside the presentation as well, so emitters already started can play on after it.
  for (const auto& effects : m_effects)
    ForEachEmitter(effects, [dt](CEmitter& emitter, int) { emitter.Update(dt); });
  if (!m_bPresenting)
    return;
  // With 1.0 second left and frames of 0.4 the rest is 0.6, 0.2 and -0.2, so the third call ends
  // the presentation. A duration of 0 ends at the first.
  m_fPresentationTime -= dt;
  if (m_fPresentationTime > 0.0f)
    return;
  m_bIconsSet = false;
  // Must come before the credit, which clears the amounts tested here.
  if (GetPendingCoins() > 0 || GetPendingGems() > 0)
    SendConsume();
  CreditPendingWin();
  SetTextVisible(m_pPointsText, false);
  m_bClosingDone1 = true;
  m_bPresenting = false;
  // Online the consume request just sent is still open, so the buttons wait for its answer;
  // offline they come back at once.
  if ((!m_pWallet->IsOnline() || m_iRequest == NoRequest) && !m_bSpinning)
    RefreshSpinButtons();
}

void CSlotMachineDialog::RenderWinEffects()
{
  if (!m_bOpen)
    return;
  // The animation belongs to the presentation, whereas the effects at the end are drawn
  // regardless.
  if (m_pWinSpine && m_bPresenting)
    m_pWinSpine->Render();
  if (m_bPresenting && m_bIconsSet) {
    // Each icon stands on its reel's pay line.
    CSpriteDataArray* sprites = m_pSymbols[m_iPresentedType == Coin][std::clamp(m_iPresentedSubtype, 0, 2)];
    if (SSpriteElement* icon = sprites ? sprites->GetElement(0) : nullptr) {
      // The icon borrows the sprite the layout supplies for this symbol, so its colour is saved
      // here and put back after the last draw.
      const Ulmara::RGBA colour = icon->color;
      for (int reel = 0; reel < kReels; ++reel) {
        icon->color.a = uint8_t(std::clamp(m_iconAlpha[reel], 0, 255));
        // The sprite is drawn at an offset from its own place: with its home at (100, 50) and the
        // reel at (300, 200) it is moved by (200, 150).
        const Vector2 home = icon->object->GetPosition();
        SSpriteElement::RenderAt(*icon, {m_reelPositions[reel].x - home.x, m_reelPositions[reel].y - home.y});
      }
      icon->color = colour;
    }
  }
  if (m_pPointsText && m_bPresenting)
    m_pPointsText->Render();
  for (const auto& effects : m_effects)
    for (CEffectDataArray* effect : effects)
      effect->Render();
}

// Messages.

void CSlotMachineDialog::ShowMessage(const char* text, bool green, int count)
{
  // Both texts are hidden first, so a change of colour does not leave the old message standing.
  SetTextVisible(m_pOrange, false);
  SetTextVisible(m_pGreen, false);
  // Callers pass c_str() of a temporary string, so the pointer must not be kept beyond this call.
  m_message = text;
  m_bMessageGreen = green;
  if (STextElement* element = (green ? m_pGreen : m_pOrange) ? (green ? m_pGreen : m_pOrange)->GetElement(0) : nullptr) {
    STextElement::SetText(*element, text);
    element->visible = true;
  }
  m_bMessageVisible = true;
  m_bBlinking = true;
  m_fBlinkPeriod = green ? 0.6f : 0.5f;
  m_fBlinkTimer = m_fBlinkPeriod;
  // Counts toggles, not full blinks: 16 at 0.6 seconds last about 9.6 seconds. A count of -1 never
  // runs out.
  m_iBlinkCount = count;
}

void CSlotMachineDialog::BlinkMessage(float dt)
{
  if (!m_bBlinking)
    return;
  m_fBlinkTimer -= dt;
  if (m_fBlinkTimer >= 0.0f)
    return;
  // Starts a full period again without carrying the overshoot, so a long frame causes a single
  // toggle.
  m_fBlinkTimer = m_fBlinkPeriod;
  m_bMessageVisible = !m_bMessageVisible;
  SetTextVisible(m_bMessageGreen ? m_pGreen : m_pOrange, m_bMessageVisible);
  // A message with a count of 6 ends at its sixth toggle and gives way to the welcome text. The
  // test for -1 comes first, so that count is never lowered.
  if (m_iBlinkCount != -1 && --m_iBlinkCount < 1) {
    m_bBlinking = false;
    ShowMessage(Phrase("CASINO_WELCOME_%d", 4).c_str(), true, kEndlessBlinks);
  }
}

// Dialog base.

void CSlotMachineDialog::PublishScriptTable()
{
  // These ids are the element numbers that SetUIActiveObj and SetUIActiveObjNr compare.
  PublishScriptButtonTable("SlotMachine", {{"ButtonClose", ButtonClose}, {"ButtonSpin", ButtonSpin}});
}

void CSlotMachineDialog::BindObject(IObject* object)
{
  // The position in the list is the light group passed to AddLight, so the order is part of the
  // meaning.
  static constexpr const char* kGroupParts[] = {"BlueLights", "GreenLights", "VioletLights", "YellowLights",
                                                 "BottomLights"};
  // Must keep the order of the effect enumerators, because the position is the index into
  // m_effects.
  static constexpr const char* kEffectNames[] = {"Effect_CoinShowUp", "Effect_DiamondShowUp", "Effect_CoinTrail",
                                                 "Effect_DiamondTrail", "Effect_CoinPoints", "Effect_DiamondPoints"};
  if (!AcceptLayoutObject(object))
    return;
  const char* part = GetPropertyUISlotMachineScreenPart(object);
  const int place = GetPropertyPlaceNR(object);
  // Layout places count from 1 and the arrays from 0, so place 3 becomes index 2; places outside 1
  // to 3 are ignored.
  const bool reelPlace = place >= 1 && place <= kReels;
  if (Is(part, "Slot_Dummy")) {
    if (reelPlace)
      m_reelPositions[place - 1] = object->GetPosition();
    // The first reel's object defines the clipping band; another reel's serves until the first one
    // turns up.
    if (reelPlace && (place == 1 || !m_pBandObject))
      m_pBandObject = object;
    return;
  }
  if (Is(part, "Button_Spin")) {
    // Passes event 0, where the back button passes CloseDialog, since OnPointerUp starts the spin
    // itself.
    if (reelPlace)
      m_pSpin[place - 1] = CreateButton("ButtonSpin", object, 0, nullptr);
    return;
  }
  if (Is(part, "Button_Back")) {
    m_pBack = CreateButton("Button_Back", object, int(EUserEventType::CloseDialog), nullptr);
    return;
  }
  // Left out on purpose of both drawing and input.
  if (Is(part, "Button_VideoAd"))
    return;
  if (Is(part, "Points")) {
    // The points text lies in a nested layout. It is bound by calling this method again for the
    // child, while the surrounding object gets no part of its own.
    const auto* scene = dynamic_cast<L::CSceneObject*>(object);
    if (L::CLayout2D* nested = scene ? scene->GetLayout() : nullptr)
      for (IObject* child : nested->GetRoot()->GetChildren())
        if (Is(GetPropertyUISlotMachineScreenPart(child), "Points_text"))
          BindObject(child);
    return;
  }
  // Each remaining object gets an array of its own, so that Render can treat it by role.
  CRenderDataArray* array = CreateRenderDataArray(object->GetTypeID(), 1, object, 0, 0, -1, {});
  if (!array)
    return;
  m_root.AddChild(array);
  array->AddElement(object, 0, 0, -1);
  int role = Other;
  for (int group = 0; group < kLightGroups; ++group)
    if (Is(part, kGroupParts[group]) && object->GetTypeID() == L::OBJECT_SPRITE2D) {
      role = Light;
      AddLight(group, place, static_cast<CSpriteDataArray*>(array));
    }
  const bool coin = Is(part, "Coin");
  if ((coin || Is(part, "Gem")) && object->GetTypeID() == L::OBJECT_SPRITE2D) {
    role = Symbol;
    // The first index is 1 for coins and 0 for gems, the second is the subtype.
    if (reelPlace)
      m_pSymbols[coin][place - 1] = static_cast<CSpriteDataArray*>(array);
  }
  auto* text = dynamic_cast<CTextDataArray*>(array);
  if (text && Is(part, "Points_text")) {
    role = PointsText;
    m_pPointsText = text;
  } else if (text && Is(part, "Text_Orange")) {
    role = MessageText;
    m_pOrange = text;
  } else if (text && Is(part, "Text_Green")) {
    role = MessageText;
    m_pGreen = text;
  }
  if (Is(part, "SpineAnim_Win") && dynamic_cast<CSpineDataArray*>(array)) {
    role = WinPart;
    m_pWinSpine = static_cast<CSpineDataArray*>(array);
  }
  for (int effect = 0; effect < kEffects; ++effect)
    if (Is(part, kEffectNames[effect]) && dynamic_cast<CEffectDataArray*>(array)) {
      role = WinPart;
      m_effects[size_t(effect)].push_back(static_cast<CEffectDataArray*>(array));
    }
  // Parts are kept in layout order, which is also the order in which Render draws them.
  m_parts.push_back({array, role});
}

void CSlotMachineDialog::ForgetLayout()
{
  // The arrays and every pointer BindObject stored are dropped together; a pointer left behind
  // would refer to the old layout.
  m_root.Clear();
  m_parts.clear();
  m_lights.clear();
  std::fill(std::begin(m_pSpin), std::end(m_pSpin), nullptr);
  m_pBack = m_pPressed = nullptr;
  // Treats the two rows of three pointers as one run of six.
  std::fill(&m_pSymbols[0][0], &m_pSymbols[0][0] + 6, nullptr);
  for (auto& effects : m_effects)
    effects.clear();
  m_pPointsText = m_pOrange = m_pGreen = nullptr;
  m_pWinSpine = nullptr;
  m_pBandObject = nullptr;
  m_bIconsSet = false;
  m_showUp = {};
}

bool CSlotMachineDialog::BuildFromLayout()
{
  // Starting empty lets the method run again without doubling parts, lights or effects.
  ForgetLayout();
  m_fParam1 = 30.0f;
  m_fParam2 = 22.0f;
  m_uShadeColor = 0xC8641E1Au;
  LoadLightsConfig();
  L::CLayout2D* layout = GetLayout();
  if (!layout)
    return false;
  for (IObject* object : layout->GetRoot()->GetChildren())
    BindObject(object);
  m_root.UpdateFromLayout();
  // Emitters and texts start silent and hidden; ShowWin and ShowMessage bring them up when needed.
  StopWinEmitters();
  for (SLight& light : m_lights)
    light.alpha = 0;
  if (STextElement* points = m_pPointsText ? m_pPointsText->GetElement(0) : nullptr) {
    STextElement::SetText(*points, "");
    points->visible = false;
  }
  SetTextVisible(m_pOrange, false);
  SetTextVisible(m_pGreen, false);
  // The flag keeps a repeated build from registering the same handler twice; OnClosed clears it
  // for the next opening.
  if (m_pDispatcher && !m_bHandlerAdded) {
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    for (EUserEventType event : {EUserEventType::CoinsAddedToBalance, EUserEventType::ResolutionChanged,
                                 EUserEventType::ICloudSaveLoaded, EUserEventType::DialogLoaded,
                                 EUserEventType::DialogClosed})
      m_pDispatcher->AddHandler(this, int(event));
    m_bHandlerAdded = true;
  }
  return true;
}

void CSlotMachineDialog::UpdateBand()
{
  if (!m_pBandObject)
    return;
  // Starts from the layout object each time, so the scroll offset is applied once and does not add
  // up over repeated calls.
  m_band.SetFromObject(*m_pBandObject, {1.0f, 1.0f}, {0.0f, 0.0f});
  m_band.ScrollVertically(m_offset.y);
  // The band spans the whole width: only its top and bottom cut the reels.
  m_band.x = 0;
  m_band.visibleWidth = uint32_t(std::max(Zarn::g_Device.backBufferWidth, 0));
}

void CSlotMachineDialog::OnShow()
{
  CHUD* hud = Hud();
  SetOffset({0.0f, hud ? hud->GetDialogOffset() : 0.0f});
  if (hud) {
    hud->OnDialogShown(EDialogID::SlotMachine);
    hud->SetSlotMachineOverlay(&m_winLayer);
  }
  UpdateBand();
  if (m_bPresenting)
    m_bClosingDone1 = false;
  // Symbols are set up here just while no spin is running or its answer is still awaited, and once
  // until ResetDisplay asks for it again.
  if (!m_bSpinning || m_bAwaitingAnswer) {
    RefreshSpinButtons();
    if (m_bNeedsInitialDisplay) {
      if (!RestorePendingWin()) {
        // Both outer symbols are drawn to differ from the middle one, so the opening display
        // cannot look like a win.
        m_result[1][1] = RandomSymbol();
        m_result[0][1] = RandomSymbolExcept(m_result[1][1]);
        m_result[2][1] = RandomSymbolExcept(m_result[1][1]);
      }
      FillOtherRows();
      // The reels take over the symbols after all the rows are filled.
      for (SReel& reel : m_reels)
        reel.TakeResult();
      m_bNeedsInitialDisplay = false;
    }
  }
  SSpineElement* spine = m_pWinSpine ? m_pWinSpine->GetElement(0) : nullptr;
  Ulmara::CSpineAnimation* animation = spine ? spine->animation : nullptr;
  // A spin whose line is known is cut short when the dialog is shown again: the reels go straight
  // to settling, and the next Update lets EvaluateSpin judge the line.
  if (m_bSpinning && !m_bAwaitingAnswer && (!animation || !animation->IsPlaying(0))) {
    for (CButtonNode* button : m_pSpin)
      if (button)
        button->SetState(Disabled, true);
    for (SReel& reel : m_reels) {
      reel.state = SReel::Settling;
      reel.position = 0.0f;
      reel.TakeResult();
    }
    const SSymbol line = m_result[0][1];
    if (line == m_result[1][1] && line == m_result[2][1]) {
      const char* name = line.type == Coin ? "Coins" : "Diamonds";
      float duration = 0.0f;
      if (animation) {
        animation->SetAnimation(name, false, 0);
        duration = animation->GetAnimationDuration(name);
      }
      m_bClosingDone1 = false;
      m_bPresenting = true;
      m_fPresentationTime = duration;
    }
    StopWinEmitters();
  }
  // Overrides the refresh above: anything still under way keeps the buttons disabled.
  if (m_bSpinning || m_bAwaitingAnswer || m_iRequest != NoRequest || m_bPresenting) {
    for (CButtonNode* button : m_pSpin)
      if (button && button->m_state == Available)
        button->SetState(Disabled, true);
    // No request is sent here. The state just holds the buttons back until UpdateWinEffects ends
    // the presentation and sends the real one.
    if (m_bPresenting && m_fPresentationTime > 0.0f && m_pWallet->IsOnline())
      m_iRequest = ConsumeRequest;
  }
  ShowMessage(Phrase("CASINO_WELCOME_%d", Random() % 4 + 1).c_str(), true, 16);
}

void CSlotMachineDialog::Update(float dt)
{
  if (m_bRecheckLoopSound)
    RecheckLoopSound();
  // Runs before the reels move, so a reel that begins to settle in this frame is judged in the
  // next.
  EvaluateSpin();
  UpdateLightSequence(dt);
  for (SReel& reel : m_reels)
    reel.Update(dt);
  const bool stopped = LastReelStopped();
  // Acts on the frame in which the last reel comes to rest, not on later ones. An open request or
  // an online win still being shown delays the buttons further.
  if (stopped && !m_bLastReelWasStopped && m_iRequest == NoRequest && (!m_pWallet->IsOnline() || !m_bPresenting))
    RefreshSpinButtons();
  m_bLastReelWasStopped = stopped;
  UpdateLightFades(dt);
  BlinkMessage(dt);
  for (CButtonNode* button : m_pSpin)
    if (button)
      button->Update(dt);
}

void CSlotMachineDialog::Render()
{
  if (!m_bVisible)
    return;
  bool reelsDrawn = false;
  for (const SPart& part : m_parts) {
    switch (part.role) {
    case Light:
      // A light is drawn with its own current alpha, which is written into the sprite just before.
      for (const SLight& light : m_lights)
        if (light.sprite == part.array)
          if (SSpriteElement* element = light.sprite->GetElement(0)) {
            element->color.a = uint8_t(light.alpha);
            light.sprite->Render();
          }
      break;
    case Symbol:
      // The first symbol part fixes the depth of the reels: all of them are drawn there once, cut
      // to the band, and later symbol parts draw nothing.
      if (!reelsDrawn)
        DrawScissored(m_band, [this] {
          for (SReel& reel : m_reels)
            reel.Draw();
        });
      reelsDrawn = true;
      break;
    case PointsText:
    // RenderWinEffects draws these, so drawing them here would show them twice.
    case WinPart: break;
    default: part.array->Render(); break;
    }
  }
  for (CButtonNode* button : m_pSpin)
    if (button)
      button->Draw();
  if (m_pBack)
    m_pBack->Draw();
}

void CSlotMachineDialog::Clear()
{
  CBaseDialogNode::Clear();
  // Has to precede ForgetLayout, which empties the lists that lead to the emitters.
  StopWinEmitters();
  ForgetLayout();
  ClearConfig();
  // Ends the presentation without a credit; the amount stays pending.
  m_bPresenting = false;
}

void CSlotMachineDialog::OnClosed()
{
  StopLoopSound();
  m_bLoopSoundPending = true;
  if (m_bHandlerAdded && m_pDispatcher) {
    std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
    m_pDispatcher->RemoveHandler(this);
  }
  // Lets the next build register again and keeps the destructor from removing the handler a second
  // time.
  m_bHandlerAdded = false;
}

void CSlotMachineDialog::SetOffset(const Vector2& offset)
{
  // Parts are moved by the difference, taken before the base class gets the new offset: from 10 to
  // 40 they move by 30.
  const Vector2 delta{offset.x - m_offset.x, offset.y - m_offset.y};
  CBaseDialogNode::SetOffset(offset);
  m_root.MoveBy(delta);
  UpdateBand();
}

bool CSlotMachineDialog::OnPointerDown(const Vector2& point)
{
  if (!m_bVisible)
    return false;
  for (CButtonNode* button : {m_pSpin[0], m_pSpin[1], m_pSpin[2], m_pBack})
    if (button && button->OnPointerDown(point)) {
      m_pPressed = button;
      return true;
    }
  return false;
}

bool CSlotMachineDialog::OnPointerUp(const Vector2& point)
{
  // The press is forgotten whatever happens next, even when the dialog is hidden.
  CButtonNode* pressed = std::exchange(m_pPressed, nullptr);
  if (!m_bVisible)
    return false;
  for (int i = 0; i < kReels; ++i)
    if (m_pSpin[i] && m_pSpin[i]->OnPointerUp(point)) {
      StartSpin(i);
      return true;
    }
  if (m_pBack && m_pBack->OnPointerUp(point))
    return true;
  if (m_bSpinning)
    return false;
  // Explains a dead button. Buttons are also disabled during spins, presentations and requests, so
  // all of these are ruled out first; what remains is a balance below the cost. Press and release
  // must be on the same button.
  for (CButtonNode* button : m_pSpin)
    if (button && button == pressed && button->HitTest(point) && button->m_state == Disabled && LastReelStopped() &&
        !m_bPresenting && m_fPresentationTime <= 0.0f && !m_bAwaitingAnswer && m_iRequest == NoRequest)
      ShowMessage(Phrase("CASINO_NO_COINS_%d", 1 + Random() % 4).c_str(), false, 6);
  return false;
}

void CSlotMachineDialog::SetUIActiveObjNr(bool enabled, int element, int index)
{
  if (element == ButtonClose && m_pBack)
    m_pBack->m_bInputEnabled = enabled;
  else if (element == ButtonSpin && index >= 1 && index <= kReels && m_pSpin[index - 1])
    m_pSpin[index - 1]->m_bInputEnabled = enabled;
}

void CSlotMachineDialog::SetUIActiveObj(bool enabled, int element)
{
  if (element == ButtonClose && m_pBack)
    m_pBack->m_bInputEnabled = enabled;
  else if (element == ButtonSpin)
    for (CButtonNode* button : m_pSpin)
      if (button)
        button->m_bInputEnabled = enabled;
}

void CSlotMachineDialog::OnEvent(const Ulmara::SEvent* event)
{
  if (!event || !m_bOpen)
    return;
  switch (EUserEventType(event->id)) {
  case EUserEventType::ResolutionChanged: UpdateBand(); break;
  case EUserEventType::CoinsAddedToBalance:
  case EUserEventType::ICloudSaveLoaded:
    // A changed balance may alter which spins are affordable, but during a spin or an open request
    // the buttons must stay as they are.
    if (m_pWallet->IsOnline() && m_iRequest == NoRequest && !m_bSpinning)
      RefreshSpinButtons();
    break;
  case EUserEventType::DialogLoaded:
    if (IDialogManager* dialogs = m_pOwner ? m_pOwner->GetDialogManager() : nullptr;
        dialogs && !dialogs->IsTopDialog(EDialogID::SlotMachine) && !m_bLoopSoundPending)
      StopLoopSound();
    break;
  // Just notes the event; the next Update does the check.
  case EUserEventType::DialogClosed: m_bRecheckLoopSound = true; break;
  default: break;
  }
}

} // namespace Ovenfly
