#pragma once
#include "Src/Game/ovManagers.h"

#include <memory>
#include <string>
#include <vector>

namespace Ovenfly {

class CGameData;

// What the helper uses of the companion's social-network object.
class ISocialNetwork {
public:
  virtual ~ISocialNetwork() = default;
  virtual bool IsLoggedIn() const = 0;
  virtual void StartLogin() = 0;
  // Empty when not logged in.
  virtual std::string GetUserId() const = 0;
  // The argument-less reset request of a progress reset.
  virtual void RequestReset() = 0;
};

// The companion's social-network object.
std::unique_ptr<ISocialNetwork> MakeCompanionSocialNetwork();

// Opens the public page of that name in the system browser, without any
// bookkeeping. The address comes from the online settings' page pattern;
// a name with characters outside letters, digits, ".", "-" and "_", or a
// pattern that is not an https address, opens nothing.
void OpenFacebookPage(const std::string& pageName);

// The social-network actions of the game: opening the game's page and a
// post that needs a login, with the page-follow bookkeeping in the save
// record. Game thread only.
class CFacebookHelper : public IFacebookHelper {
public:
  class IListener {
  public:
    virtual ~IListener() = default;
    virtual void OnFollowRecorded() {}
    virtual void OnLoginSucceeded() {}
    virtual void OnLoginFailed(const std::string& /*reason*/) {}
  };

  // Pending actions.
  enum : int { kActionPost = 0, kActionOpenPage = 1, kActionNone = 2 };

  explicit CFacebookHelper(CGameData* gameData, std::unique_ptr<ISocialNetwork> network = nullptr);

  // Not owned; a listener removes itself before it goes.
  void AddListener(IListener* listener);
  void RemoveListener(IListener* listener);

  void OpenPage(const std::string& pageName);
  void RequestPost(const std::string& text1, const std::string& text2);
  // On resumption and when a login finishes.
  void ProcessPendingAction() override;
  void RetryPendingAction();
  // Once per run, at game-data start-up.
  void DeliverPendingFollow();
  void Refresh() override { DeliverPendingFollow(); }
  void ResetCompanion() override { m_pNetwork->RequestReset(); }
  void OnLoginSucceeded() override { RetryPendingAction(); }
  void TellLoginSucceeded() override;
  void TellLoginFailed(const std::string& reason) override;
  std::string GetFacebookId() const override;

  int GetPendingAction() const { return m_iPendingAction; }
  int GetLastAction() const { return m_iLastAction; }
  bool IsLoginStarted() const { return m_bLoginStarted; }
  const std::string& GetPageName() const { return m_sPageName; }
  const std::string& GetSavedPageName() const { return m_sSavedPageName; }
  const std::string& GetSavedText1() const { return m_sSavedText1; }
  const std::string& GetSavedText2() const { return m_sSavedText2; }

private:
  void TellFollowRecorded();

  bool m_bLoginStarted = false;
  bool m_bDeliveredOnce = false;
  CGameData* m_pGameData;
  std::unique_ptr<ISocialNetwork> m_pNetwork;
  std::vector<IListener*> m_listeners;
  int m_iPendingAction = kActionNone;
  int m_iLastAction = kActionNone;
  std::string m_sPostText1, m_sPostText2, m_sPageName;
  std::string m_sSavedText1, m_sSavedText2, m_sSavedPageName;
  mutable std::string m_sFacebookId;
};

} // namespace Ovenfly
