/*
 * Lets dialogs use the game's wallet through an interface that also works when there is no wallet.
 * The adapter holds only the game data pointer and looks up the currency manager on each call,
 * while the connectivity answers come from the shared host pingers and the gifts from the save
 * record. CWalletHostHolder owns one such adapter and can point to another host in its place,
 * telling derived classes before the switch.
 */
#include "Src/Dialogs/Kit/ovWalletDialogHost.h"

#include "Platform/System/OnlineSettings.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Dialogs/Kit/ovPieLoading.h"
#include "Src/Currency/ovHostPinger.h"
#include "Src/Currency/ovRequestQueue.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Save/ovInfoSaver.h"

namespace Ovenfly {

namespace {

// The server's coin and gem gifts: the first two words of their group.
constexpr int kGiftGroup = 7;

// Without a wallet, commands do nothing and queries give a neutral answer. The game data must
// outlive the adapter.
class CWalletDialogHost final : public IWalletDialogHost {
public:
  explicit CWalletDialogHost(CGameData* gameData) : m_pGameData(gameData) {}

  void SetSendingAllowed(bool allowed) override
  {
    if (CCurrencyManager* wallet = Wallet())
      wallet->SetSendingEnabled(allowed);
  }
  void SetQueueDelay(float seconds) override
  {
    if (CCurrencyManager* wallet = Wallet())
      wallet->GetRequestQueue().SetTimer(seconds);
  }
  bool IsServerAuthoritative() const override { return Wallet() && Wallet()->IsActiveMode(); }
  // The manager keeps no separate flag: a session means its state was
  // taken from the server.
  bool IsSynchronised() const override { return HasSessionToken(); }
  bool HasSessionToken() const override { return Wallet() && !Wallet()->GetSessionToken().empty(); }
  // No wallet counts as an empty queue, so a caller waiting for the queue to drain is not held up.
  bool IsQueueEmpty() override { return !Wallet() || Wallet()->IsQueueEmpty(); }
  bool HasRequestsInFlight() override { return Wallet() && !Wallet()->GetRequestQueue().GetInFlight().empty(); }
  bool IsIntegrityProblem() const override { return Wallet() && Wallet()->HasClockProblem(); }
  // Zero can also mean that there is no wallet.
  int32_t GetFailureCount() const override { return Wallet() ? Wallet()->GetFailureCount() : 0; }
  int32_t GetLastFailureStatus() const override { return Wallet() ? Wallet()->GetLastFailureStatus() : 0; }
  bool HadAnswerSinceConnect() const override { return GetFailureCount() == 0; }

  bool IsServerConfigured() const override { return !Platform::System::GetOnlineSettings().walletAddress.empty(); }
  // The probe answers are static to the pingers and do not depend on the game data or a wallet.
  bool AreProbesFinished() const override { return Currency::CHostPinger::AreChecksFinished(); }
  bool IsHostReachable() const override { return Currency::CHostPinger::IsReachable(); }
  uint32_t GetBestProbeTime() const override { return Currency::CHostPinger::GetPingTime(); }
  bool IsPingLimitOn() const override { return Wallet() && Wallet()->IsConnectivityRequired(); }
  bool IsWaitingAnimationShown() const override
  {
    return Wallet() && Wallet()->GetWaitingAnimation() && Wallet()->GetWaitingAnimation()->IsShown();
  }
  void Reprobe() override
  {
    // Starts a check on each pinger, whatever the state of the previous one.
    for (const auto& pinger : Currency::CHostPinger::GetPingers())
      pinger->StartCheck();
  }

  // The manager applies the restored progress on its own after a rollback.
  void RequestReapply() override {}
  void GetServerGifts(int32_t& coins, int32_t& gems) const override
  {
    // Zeroed first, so the caller gets defined values when there is no save data.
    coins = gems = 0;
    if (SInfoValuePair* words = Gifts()) {
      coins = words->Get(0);
      gems = words->Get(1);
    }
  }
  void ClearServerGifts() override
  {
    // Clears both words together; without save data there is nothing to clear.
    if (SInfoValuePair* words = Gifts()) {
      words->Set(0, 0);
      words->Set(1, 0);
    }
  }
  void SubtractPendingCurrency(int32_t coins, int32_t gems) override
  {
    if (CCurrencyManager* wallet = Wallet())
      wallet->SubtractPendingCurrency(coins, gems, false);
  }

  void ShowNoInternetDialog(const ButtonCallback* retry) override
  {
    if (CCurrencyManager* wallet = Wallet())
      wallet->ShowNoInternetDialog(retry);
  }
  void ShowTimeoutDialog(const ButtonCallback* retry) override
  {
    if (CCurrencyManager* wallet = Wallet())
      wallet->ShowTimeoutDialog(retry);
  }
  void ShowIntegrityError() override
  {
    if (CCurrencyManager* wallet = Wallet())
      wallet->ShowIntegrityDialog();
  }
  void ShowSessionDialog(bool force) override
  {
    if (CCurrencyManager* wallet = Wallet())
      wallet->ShowSessionDialog(force);
  }
  // The qualification is needed: the bare name would find this member first and call itself
  // without end.
  bool IsInternetAvailable() const override { return Ovenfly::IsInternetAvailable(); }
  int GetActiveCurrencyDialog() const override { return Wallet() ? Wallet()->GetActiveCurrencyDialog() : 0; }

  void SendRedeem(const std::string& type, const std::string& code, int32_t attempts, bool persistent,
                  Currency::RequestDelegate* delegate) override
  {
    // Without a wallet nothing is sent, and the delegate hears nothing from here.
    if (CCurrencyManager* wallet = Wallet())
      wallet->SendRedeem(type, code, attempts, persistent, delegate);
  }
  std::string GetRedeemAnswer(const std::string& key) const override
  {
    return Wallet() ? Wallet()->GetExtra(kRedeem, key) : std::string();
  }
  void ClearRedeemAnswers() override
  {
    if (CCurrencyManager* wallet = Wallet())
      wallet->ClearExtra(kRedeem);
  }
  void AddListener(Currency::CurrencyDelegate* listener) override
  {
    // Registers with the manager found at this moment; a call made while there is none is not
    // remembered.
    if (CCurrencyManager* wallet = Wallet())
      wallet->AddDelegate(listener);
  }
  void RemoveListener(Currency::CurrencyDelegate* listener) override
  {
    if (CCurrencyManager* wallet = Wallet())
      wallet->RemoveDelegate(listener);
  }

private:
  static constexpr const char* kRedeem = "redeem";

  CCurrencyManager* Wallet() const { return m_pGameData ? m_pGameData->GetCurrencyManager() : nullptr; }
  SInfoValuePair* Gifts() const
  {
    // The save data is checked before the saver is asked for, so callers have just one null to
    // test.
    CIntArrayInfoSaver* saver = m_pGameData && m_pGameData->GetSaveData() ? m_pGameData->GetInfoSaver() : nullptr;
    // Points into the saver's own group, so Set changes the stored words. Callers fetch it anew
    // and do not keep it.
    return saver ? &saver->Group(kGiftGroup) : nullptr;
  }

  CGameData* m_pGameData; // not owned
};

} // namespace

std::unique_ptr<IWalletDialogHost> MakeWalletDialogHost(CGameData* gameData)
{
  return std::make_unique<CWalletDialogHost>(gameData);
}

// m_pHost reads m_pOwnHost, so the header must go on declaring m_pOwnHost first, as members are
// initialised in declaration order.
CWalletHostHolder::CWalletHostHolder(CGameData* gameData)
  : m_pOwnHost(MakeWalletDialogHost(gameData)), m_pHost(m_pOwnHost.get())
{
}

// OnWalletHostChanging is not called here, so what a derived class registered with a host stays
// there unless that class removes it.
CWalletHostHolder::~CWalletHostHolder() = default;

void CWalletHostHolder::SetWalletHost(IWalletDialogHost* host)
{
  IWalletDialogHost* next = host ? host : m_pOwnHost.get();
  // Setting the current host again skips the hook, which would otherwise move registrations from a
  // host to itself.
  if (next == m_pHost)
    return;
  // Called while m_pHost is still the old host, so GetWalletHost inside the hook returns that one.
  // The old host must still be alive here, since it is dereferenced.
  OnWalletHostChanging(*m_pHost, *next);
  m_pHost = next;
}

} // namespace Ovenfly
