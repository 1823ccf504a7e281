#pragma once
#include "Src/Currency/ovICurrencyManager.h"
#include "Src/Currency/ovRequest.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Ovenfly::Currency {
class CloudHelper;
}

namespace Ovenfly {

// Seams of the wallet side, each optional: unset, the real part acts.
struct SCurrencyParts {
  // A new LOGIN, MIGRATE, LOGOUT or SAVE request, owned by the caller; null
  // leaves that step undone.
  std::function<Currency::Request*(ICurrencyManager&, Currency::ERequestKind)> accountRequest;
  // Shows the last failed cycle to the player.
  std::function<void(int32_t status)> reportFailure;
  // Facts a test may fix; unset, the device id is the companion's identity
  // and the social id the one the game stored of the social helper.
  std::function<std::string()> deviceId;
  std::function<std::string()> socialId;
  std::function<std::string()> regionName;
  // The session dialog, shown or kept for later; forced also in passive mode.
  std::function<void(bool force)> showSessionDialog;
};

// What the account requests (login, migration, save, logout, reset) read and
// change of the manager beyond what every request uses: the player's
// account and session, the steps in flight, what the login turns on.
class ICurrencyAccount : public ICurrencyManager {
public:
  virtual const SCurrencyParts& GetParts() const = 0;
  virtual Currency::CloudHelper& GetCloudHelper() = 0;
  virtual void Queue(Currency::Request* request) = 0;

  // The account.
  virtual std::string GetDeviceId() const = 0;
  // Empty while the player is not signed in to the social network.
  virtual std::string GetSocialId() const = 0;
  virtual const std::string& GetPlayerToken() const = 0;
  virtual void SetPlayerToken(const std::string& token) = 0;
  virtual void StoreToken() = 0;
  virtual void ClearAccount() = 0;
  virtual void SetSetupFlag(bool set) = 0;
  virtual void SetSession(const std::string& session) = 0;
  virtual void EnsureSession() = 0;
  virtual void EnsureCreate() = 0;
  virtual void EnsureMigrate() = 0;

  // The steps in flight; a cleared save flag and timer send a SAVE at the
  // next update.
  virtual void SetLoginInFlight(bool inFlight) = 0;
  virtual void SetLogoutInFlight(bool inFlight) = 0;
  virtual void SetSaveInFlight(bool inFlight) = 0;
  virtual void SetSaveTimer(float seconds) = 0;

  // What a login's answer turns on.
  virtual void SetActiveMode(bool active) = 0;
  virtual void SetConnectivityRequired(bool required) = 0;
  virtual void SetPlayerLogs(bool enabled) = 0;
  virtual void SetWalletFlag(int32_t bit, bool set) = 0;
  virtual void SetRollbackNumber(int32_t number) = 0;
  virtual void LoadStoredStamp() = 0;
  virtual bool IsFirstCheckDone() const = 0;
  virtual void RequestServerState(const std::vector<std::string>& keys, bool reload) = 0;
  // True for the run's first successful login only.
  virtual bool TakeFirstLogin() = 0;
  virtual void ShowSessionDialog(bool force) = 0;

  // The listeners are told.
  virtual void NotifyLogin(int32_t status) = 0;
  virtual void NotifyLogout(int32_t status) = 0;
  virtual void NotifySessionCleared() = 0;
  virtual void NotifyReset() = 0;

protected:
  ~ICurrencyAccount() override = default;
};

} // namespace Ovenfly
