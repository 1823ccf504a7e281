/*
 * Opens the game's social page in the system browser and carries requests across a Facebook login.
 * RequestPost notes the action and starts the login; ProcessPendingAction then reads the login's
 * outcome, reports a failure or runs the noted action. An opened page leaves a byte in the save
 * data, which stays set until the listeners have been told, so the news can survive a restart.
 * Game data and save data may be absent, and the save steps are then skipped.
 */
#include "Src/Managers/ovFacebookHelper.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Platform/Companion/Facebook.h"
#include "Platform/System/Log.h"
#include "Platform/System/OnlineSettings.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovSocialBridges.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Save/ovSaveDataView.h"
#include "ZarN/ZOsServices.h"

#include <algorithm>
#include <cctype>

namespace Ovenfly {
namespace {

constexpr const char* kPagePlaceholder = "{page}";
constexpr int32_t kFollowToConfirm = 1;
constexpr int32_t kFollowConfirmed = 2;

class CompanionSocialNetwork : public ISocialNetwork {
public:
  bool IsLoggedIn() const override { return Platform::Companion::Facebook::IsLoggedIn(); }
  void StartLogin() override { PostFacebookLogin(); }
  std::string GetUserId() const override { return GetFacebookUserId(); }
  void RequestReset() override { Platform::Companion::Facebook::RequestReset(); }
};

bool IsPlainPageName(const std::string& name)
{
  // An empty name fails, as does one with a slash, space, "%" or "?", so a name can't add a path
  // or query to the address. The unsigned char parameter matters: std::isalnum is undefined for
  // negative values.
  return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-' || c == '_';
  });
}

// Set once the page was opened, until the listeners have heard of it.
uint8_t* PageOpenedByte(SSaveData& save) { return &save.socialPageFollowed; }
// While set the page is not opened again.
uint8_t* FollowDoneByte(SSaveData& save) { return &save.socialLiked; }

} // namespace

std::unique_ptr<ISocialNetwork> MakeCompanionSocialNetwork() { return std::make_unique<CompanionSocialNetwork>(); }

void OpenFacebookPage(const std::string& pageName)
{
  const std::string pattern = Platform::System::GetOnlineSettings().socialPagePattern;
  // Only the first placeholder is replaced: with the name "my.page", its six characters "{page}"
  // give way to those seven.
  const size_t at = pattern.find(kPagePlaceholder);
  // Only a web page is handed to the system's launcher, whatever the
  // settings file or the caller says.
  if (pattern.rfind("https://", 0) != 0 || at == std::string::npos || !IsPlainPageName(pageName)) {
    Platform::System::LogTagged("Social", "No page address for \"%s\"; none opened", pageName.c_str());
    return;
  }
  std::string address = pattern;
  address.replace(at, std::char_traits<char>::length(kPagePlaceholder), pageName);
  Zarn::OpenUrl(address.c_str());
}

// A null network selects the companion one, so the other methods use m_pNetwork unchecked.
CFacebookHelper::CFacebookHelper(CGameData* gameData, std::unique_ptr<ISocialNetwork> network)
  : m_pGameData(gameData), m_pNetwork(network ? std::move(network) : MakeCompanionSocialNetwork())
{
}

void CFacebookHelper::AddListener(IListener* listener)
{
  if (listener)
    m_listeners.push_back(listener);
}

void CFacebookHelper::RemoveListener(IListener* listener)
{
  // Removes each entry of a listener that was added twice; an unknown pointer changes nothing. The
  // list holds plain pointers, so a listener must be removed before it is destroyed.
  m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void CFacebookHelper::OpenPage(const std::string& pageName)
{
  // Kept even when the page isn't opened, because ProcessPendingAction reads it later.
  m_sPageName = pageName;
  SSaveData* save = m_pGameData ? m_pGameData->GetSaveData() : nullptr;
  if (!save || *FollowDoneByte(*save) != 0)
    return;
  *PageOpenedByte(*save) = 1;
  m_pGameData->SetSaveDirty();
  OpenFacebookPage(pageName);
}

void CFacebookHelper::RequestPost(const std::string& text1, const std::string& text2)
{
  m_sPostText1 = text1;
  m_sPostText2 = text2;
  // What a post publishes is not settled, so a logged-in player posts
  // nothing.
  if (m_pNetwork->IsLoggedIn())
    return;
  m_sSavedText1 = text1;
  m_sSavedText2 = text2;
  m_iPendingAction = kActionPost;
  m_pNetwork->StartLogin();
  m_bLoginStarted = true;
}

void CFacebookHelper::ProcessPendingAction()
{
  // These copies are what RetryPendingAction repeats, so they are taken before the pending action
  // is run or cleared.
  m_sSavedText1 = m_sPostText1;
  m_sSavedText2 = m_sPostText2;
  m_sSavedPageName = m_sPageName;
  m_iLastAction = m_iPendingAction;
  if (m_bLoginStarted) {
    // A login that was started but left no session counts as cancelled, and its action is dropped.
    if (!m_pNetwork->IsLoggedIn()) {
      TellLoginFailed(kLoginCanceled);
      m_iPendingAction = kActionNone;
    }
    m_bLoginStarted = false;
  }
  if (m_pNetwork->IsLoggedIn()) {
    if (m_iPendingAction == kActionPost)
      RequestPost(m_sPostText1, m_sPostText2);
    else if (m_iPendingAction == kActionOpenPage)
      OpenPage(m_sPageName);
    m_iPendingAction = kActionNone;
  }
  SSaveData* save = m_pGameData ? m_pGameData->GetSaveData() : nullptr;
  // An OpenPage run just above sets this byte, so its listeners are told within the same call.
  if (save && *PageOpenedByte(*save) != 0)
    TellFollowRecorded();
  SSaveDataView* view = m_pGameData ? m_pGameData->GetSaveView() : nullptr;
  if (view && view->SocialFollowState() == kFollowToConfirm) {
    // Moving from 1 to 2 before sending keeps the event from going out again on the next call.
    view->SocialFollowState() = kFollowConfirmed;
    if (Ulmara::CEventDispatcher* dispatcher = m_pGameData->GetDispatcher())
      dispatcher->Send(int(EUserEventType::FacebookPageFollowed));
  }
}

void CFacebookHelper::RetryPendingAction()
{
  if (m_iPendingAction == kActionOpenPage)
    OpenPage(m_sSavedPageName);
  else if (m_iPendingAction == kActionPost)
    RequestPost(m_sSavedText1, m_sSavedText2);
  m_iPendingAction = kActionNone;
}

void CFacebookHelper::DeliverPendingFollow()
{
  if (m_bDeliveredOnce)
    return;
  // Set before the save is looked up, so a call without save data also uses up the single
  // delivery.
  m_bDeliveredOnce = true;
  SSaveData* save = m_pGameData ? m_pGameData->GetSaveData() : nullptr;
  if (save && *PageOpenedByte(*save) != 0)
    TellFollowRecorded();
}

void CFacebookHelper::TellLoginSucceeded()
{
  // Iterating over a copy lets a listener add or remove entries during its callback.
  const std::vector<IListener*> listeners = m_listeners;
  for (IListener* listener : listeners)
    listener->OnLoginSucceeded();
}

void CFacebookHelper::TellLoginFailed(const std::string& reason)
{
  const std::vector<IListener*> listeners = m_listeners;
  for (IListener* listener : listeners)
    listener->OnLoginFailed(reason);
}

// Callers must have checked that save data exists. The byte is cleared after the last listener
// returns.
void CFacebookHelper::TellFollowRecorded()
{
  const std::vector<IListener*> listeners = m_listeners;
  for (IListener* listener : listeners)
    listener->OnFollowRecorded();
  *PageOpenedByte(*m_pGameData->GetSaveData()) = 0;
  m_pGameData->SetSaveDirty();
}

std::string CFacebookHelper::GetFacebookId() const
{
  m_sFacebookId = m_pNetwork->GetUserId();
  return m_sFacebookId;
}

} // namespace Ovenfly
