#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Src/Dialogs/Kit/ovButton.h"

namespace Ovenfly::Currency {
class CurrencyDelegate;
class RequestDelegate;
} // namespace Ovenfly::Currency

namespace Ovenfly {

class CGameData;

// What the wallet verdict dialogs and the cloud sign-in prompt read and set
// of the wallet client: only the operations they use.
class IWalletDialogHost {
public:
  static constexpr uint32_t kSlowProbeMs = 4500;

  virtual ~IWalletDialogHost() = default;

  // Requests go out only while allowed; the delay holds the queue's next step.
  virtual void SetSendingAllowed(bool allowed) = 0;
  virtual void SetQueueDelay(float seconds) = 0;

  virtual bool IsServerAuthoritative() const = 0;
  virtual bool IsSynchronised() const = 0;
  virtual bool HasSessionToken() const = 0;
  virtual bool IsQueueEmpty() = 0;
  virtual bool HasRequestsInFlight() = 0;
  // The last failure was an integrity failure, or the clock is off.
  virtual bool IsIntegrityProblem() const = 0;
  virtual int32_t GetFailureCount() const = 0;
  virtual int32_t GetLastFailureStatus() const = 0;
  // An answer arrived since the connection was set up.
  virtual bool HadAnswerSinceConnect() const = 0;

  // A wallet server is named ("online.json"); without one nothing will ever
  // answer, and the game plays offline.
  virtual bool IsServerConfigured() const = 0;

  // The connectivity probes.
  virtual bool AreProbesFinished() const = 0;
  virtual bool IsHostReachable() const = 0;
  virtual uint32_t GetBestProbeTime() const = 0;
  virtual void Reprobe() = 0;
  // Purchases then also need a probe time of at most kSlowProbeMs.
  virtual bool IsPingLimitOn() const { return false; }
  // The wallet's waiting animation is over the screen.
  virtual bool IsWaitingAnimationShown() const { return false; }

  // The restored progress is applied again on a later frame.
  virtual void RequestReapply() = 0;
  // The server's gift words of the save record.
  virtual void GetServerGifts(int32_t& coins, int32_t& gems) const = 0;
  virtual void ClearServerGifts() = 0;
  virtual void SubtractPendingCurrency(int32_t coins, int32_t gems) = 0;

  // Shows dialog 62 over the current one; the callback (copied) runs once
  // the connection is back.
  virtual void ShowNoInternetDialog(const ButtonCallback* retry) = 0;
  virtual void ShowTimeoutDialog(const ButtonCallback* retry) = 0;
  virtual void ShowIntegrityError() = 0;
  // Dialog 71; forced, also while the wallet is disabled.
  virtual void ShowSessionDialog(bool /*force*/) {}
  // The device has a connection to the internet.
  virtual bool IsInternetAvailable() const { return true; }
  // The wallet dialog on top; 0 when another dialog or none is on top.
  virtual int GetActiveCurrencyDialog() const = 0;

  // The "redeem" command and its stored answers.
  virtual void SendRedeem(const std::string& type, const std::string& code, int32_t attempts, bool persistent,
                          Currency::RequestDelegate* delegate) = 0;
  virtual std::string GetRedeemAnswer(const std::string& key) const = 0;
  virtual void ClearRedeemAnswers() = 0;
  // Listeners hear logins and resets; not owned.
  virtual void AddListener(Currency::CurrencyDelegate* listener) = 0;
  virtual void RemoveListener(Currency::CurrencyDelegate* listener) = 0;
};

// The wallet a dialog uses: the game data's, unless a test puts its own in.
class CWalletHostHolder {
public:
  explicit CWalletHostHolder(CGameData* gameData);
  virtual ~CWalletHostHolder();
  CWalletHostHolder(const CWalletHostHolder&) = delete;
  CWalletHostHolder& operator=(const CWalletHostHolder&) = delete;

  // Not owned; null returns to the game data's wallet.
  void SetWalletHost(IWalletDialogHost* host);
  IWalletDialogHost& GetWalletHost() const { return *m_pHost; }

protected:
  // What the holder registered with one wallet moves to the other.
  virtual void OnWalletHostChanging(IWalletDialogHost& /*from*/, IWalletDialogHost& /*to*/) {}

private:
  std::unique_ptr<IWalletDialogHost> m_pOwnHost;
  IWalletDialogHost* m_pHost; // not owned
};

// The wallet client of the game data, as the dialogs see it.
std::unique_ptr<IWalletDialogHost> MakeWalletDialogHost(CGameData* gameData);

} // namespace Ovenfly
