/*
 * Joins the game to its online parts: the companion, the wallet manager and the backend wrapper.
 * The constructor sets up the companion's parameters and listeners, and Start, which needs the
 * save data for the language, brings up the communicator, the wallet and the backend. Until then
 * the wallet calls do nothing or answer false or empty. Update drives them all once per frame,
 * while the companion's reports come in through the On methods, which change flags and the saved
 * shop offer or pass on to the game data, the offers manager and the event dispatcher. The offers
 * version kept here decides whether the next shop offer counts as new.
 */
#include "Src/Managers/ovServerManager.h"

#include "Platform/Companion/AdSystem.h"
#include "Platform/Companion/Communicator.h"
#include "Platform/Companion/Events.h"
#include "Platform/Companion/Offers.h"
#include "Platform/Companion/Parameters.h"
#include "Platform/Companion/Points.h"
#include "Platform/Companion/Purchases.h"
#include "Platform/Companion/Registry.h"
#include "Platform/Companion/Shop.h"
#include "Platform/System/BoundedJson.h"
#include "Platform/System/OnlineSettings.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "RVS/Manager.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Currency/ovCurrencyDelegate.h"
#include "Src/Currency/ovItemCatalog.h"
#include "Src/Currency/ovRequestQueue.h"
#include "Src/Game/ovReturnRewards.h"
#include "Src/Game/ovDelayedCalls.h"
#include "Src/Game/ovGameClock.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/RVSWrapper/ovRVSManager.h"
#include "Src/Managers/ovOffersManager.h"
#include "Src/Managers/ovShopListener.h"
#include "Src/Save/ovInfoSaver.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZLanguage.h"
#include "ZarN/ZVFS/ZVFS.h"
#include "ZarN/ZVFS/ZVFS_Pkf.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace Ovenfly {
namespace {

// The companion's property ids and the values the program passes.
constexpr int kServiceNameProperty = 0x10200;
constexpr int kPasswordProperty = 0x10201;
constexpr int kFirstModeProperty = 0x10300;
constexpr int kSecondModeProperty = 0x10301;
constexpr int kDefaultLanguageProperty = 0x10202;
constexpr int kAppIdProperty = 0xB00;
constexpr int kLanguagesProperty = 0x10700;
constexpr int kBrazilianPortuguese = 16;

// Result-message kinds of the companion's points.
constexpr int kSocialCoins = 18;
constexpr int kPointsCoins = 5;
constexpr int kPointsGems = 6;
constexpr int kInterstitialFailed = 7;

// The saved shop offer: its id and its end in game seconds.
constexpr int kShopOfferGroup = 2;

// Seconds from an applied cloud copy to the next SAVE.
constexpr float kCloudSaveResendDelay = 60.0f;

// Wall-clock seconds less the game's clock shift, the time base in which offer ends are saved.
// With a wall clock of 5000 and a shift of 200 the answer is 4800.
int32_t ServerManagerGameSecondsNow()
{
  STimeValue now;
  GetWallClockTime(&now);
  return now.seconds - GetClockShift();
}

} // namespace

// Holds its owner as a plain pointer, so it must be taken off the wallet manager before the server
// manager is gone; the destructor does that.
class CServerManager::WalletLoginRelay final : public Currency::CurrencyDelegate {
public:
  explicit WalletLoginRelay(CServerManager* owner) : m_pOwner(owner) {}
  void OnLoginSucceeded() override
  {
    m_pOwner->TellOnlineListeners([](IOnlineListener& listener) { listener.OnWalletLogin(); });
  }

private:
  CServerManager* m_pOwner;
};

CServerManager::CServerManager(CGameData* gameData, CurrencyMaker makeCurrency)
  : m_pGameData(gameData), m_makeCurrency(std::move(makeCurrency)), m_pShopListener(std::make_shared<CShopListener>())
{
  namespace Companion = Platform::Companion;
  // The parameters go in before the communicator is created, so that they are in place from its
  // first moment.
  Companion::ActivateClass("adsystem.impl.Parameters");
  Companion::Parameters::SetText(kServiceNameProperty, "OvenflyWS");
  Companion::Parameters::SetText(kPasswordProperty, Platform::System::GetOnlineSettings().companionPassword);
  Companion::Parameters::SetInteger(kFirstModeProperty, 0);
  Companion::Parameters::SetInteger(kSecondModeProperty, 10);
  Companion::Parameters::SetText(kDefaultLanguageProperty, "en");
  Companion::Parameters::SetInteger(kAppIdProperty, 17);
  // Codes are joined with single spaces and no leading one: "en" and "de" give "en de". Without
  // game data the list is empty.
  std::string languages;
  if (m_pGameData)
    for (const std::string& code : m_pGameData->GetLanguageCodes())
      languages += (languages.empty() ? "" : " ") + code;
  Companion::Parameters::SetText(kLanguagesProperty, languages);
  Companion::ActivateClass("adsystem.impl.Communicator");
  Companion::Communicator::Create(GetCommunicatorNative());
  // The communicator's value naming the merchandise shop.
  Companion::Shop::Create([listener = std::weak_ptr<CShopListener>(m_pShopListener)](const std::string& json) {
    // The callback holds the listener weakly, so a value delivered after this manager is gone
    // finds nothing to lock and is dropped.
    if (const auto kept = listener.lock())
      kept->OnValueChanged(ShopValue::Parse(json));
  });
  Companion::ActivateClass("adsystem.impl.Offers");
  Companion::Offers::Create(GetOffersNative());
  Companion::ActivateClass("adsystem.impl.Points");
  Companion::Points::Create(GetPointsNative());
  Companion::ActivateClass("adsystem.impl.Events");
  Companion::Events::Create();
}

// The Points instance is never shut down; the listeners detach from their
// callback objects after this body.
CServerManager::~CServerManager()
{
  // Downloads that end later find no one to tell.
  m_pPackDownloads.reset();
  Platform::Companion::Offers::Shutdown();
  Platform::Companion::Events::Shutdown();
  Platform::Companion::Communicator::Shutdown();
  Platform::Companion::Shop::Shutdown();
  m_packGroups.clear();
  m_packQueue.clear();
  // The wrapper goes first: the wallet manager still holds its listener.
  if (m_pBackendWrapper)
    m_pBackendWrapper->Clear();
  // The relay must leave the wallet manager while both still exist. Start makes the two together,
  // but neither exists if Start never ran.
  if (m_pCurrencyManager && m_pLoginRelay)
    m_pCurrencyManager->RemoveDelegate(m_pLoginRelay.get());
  // Destroyed by hand here because the login relay and the request relays are declared after it
  // and would otherwise die first, leaving the wallet manager with pointers to them.
  m_pCurrencyManager.reset();
  m_offerVolumes.clear();
}

void CServerManager::Start()
{
  // A second call changes nothing; running on would replace a wallet manager that is already in
  // use.
  if (m_bStarted)
    return;
  const SSaveData* save = m_pGameData ? m_pGameData->GetSaveData() : nullptr;
  SetLanguage(save ? save->language : 0);
  // Without a server the communicator answers Notify2 on the next frame, so
  // that what waits for its answer goes on offline.
  Platform::Companion::Communicator::Start();
  // The maker's result is owned and deleted here, so it must be a fresh heap object, and not null,
  // since the relay is added to it straight away.
  m_pCurrencyManager.reset(m_makeCurrency ? m_makeCurrency() : new CCurrencyManager());
  m_pLoginRelay = std::make_unique<WalletLoginRelay>(this);
  m_pCurrencyManager->AddDelegate(m_pLoginRelay.get());
  // A backend that is already registered is reused. Otherwise the shared instance is taken and
  // registered, so later callers of GetGameBackend get the same one.
  m_pBackendWrapper = RVSWrapper::GetGameBackend();
  if (!m_pBackendWrapper) {
    m_pBackendWrapper = RVSWrapper::RVSManager::GetInstance();
    RVSWrapper::SetGameBackend(m_pBackendWrapper);
  }
  m_pBackendWrapper->Start();
  // The list belongs to the backend's manager and is only pointed to. Without a manager the
  // pointer keeps its earlier value, null unless SetContentList gave one.
  if (RVS::Manager* backend = m_pBackendWrapper->GetManager())
    m_pContentList = &backend->GetDLCContext();
  m_bStarted = true;
}

void CServerManager::SetLanguage(int language)
{
  // A damaged record's number falls back to English.
  if (language < 0 || language >= Zarn::kLanguageCount)
    language = Zarn::LANG_UK;
  // Index 16 is sent as "br" instead of its base code; every other language sends its base code,
  // or an empty text when it has none.
  const char* code = language == kBrazilianPortuguese ? "br" : Zarn::GetLanguageBaseCode(language);
  Platform::Companion::Communicator::SetLanguage(code ? code : "");
}

std::string CServerManager::GetDeviceId() const { return Platform::Companion::Communicator::GetDeviceId(); }

int64_t CServerManager::GetServerTime() const { return Platform::Companion::Communicator::GetServerTime(); }

void CServerManager::OnPause()
{
  if (m_pCurrencyManager)
    m_pCurrencyManager->OnPause();
  if (RVS::Manager* backend = m_pBackendWrapper ? m_pBackendWrapper->GetManager() : nullptr)
    backend->OnPause();
}

void CServerManager::OnResume()
{
  // Read at once, so that GetCompanionTime does not answer with the time from before the pause
  // until the next countdown runs out.
  m_serverTime = GetServerTime();
  if (m_pCurrencyManager)
    m_pCurrencyManager->OnResume();
  if (m_pBackendWrapper)
    m_pBackendWrapper->OnResume();
}

void CServerManager::Update(float dt)
{
  Platform::Companion::AdSystem::Tick();
  AdvanceDelayedCalls(dt);
  // The countdown starts at 0, so the first frame reads the time. It restarts at a full second and
  // drops any overshoot: 0.01 left and a frame of 0.05 gives 1.0 again, and a frame of five
  // seconds still causes a single read.
  m_fServerTimeCountdown -= dt;
  if (m_fServerTimeCountdown <= 0.0f) {
    m_fServerTimeCountdown = 1.0f;
    m_serverTime = GetServerTime();
  }
  m_pShopListener->Update();
  if (m_pCurrencyManager)
    m_pCurrencyManager->Update(dt);
  if (m_pBackendWrapper)
    m_pBackendWrapper->Update(dt);
}

void CServerManager::TrackEvent(int event) { Platform::Companion::Events::Track(event, true); }

std::string CServerManager::GetShopValue() const { return m_pShopListener->GetShopValue(); }

// Wraps a game delegate for the wallet's request queue. The delegate is held weakly and locked for
// the length of the call, so an answer to one that has gone is ignored and one being told cannot
// vanish midway.
class CServerManager::RequestRelay : public Currency::RequestDelegate {
public:
  explicit RequestRelay(std::weak_ptr<IRequestDelegate> delegate) : m_delegate(std::move(delegate)) {}
  void OnSuccess(Currency::Request*) override
  {
    if (const std::shared_ptr<IRequestDelegate> delegate = m_delegate.lock())
      delegate->OnSuccess();
  }
  void OnFailure(Currency::Request*, bool) override
  {
    if (const std::shared_ptr<IRequestDelegate> delegate = m_delegate.lock())
      delegate->OnFailure();
  }

private:
  std::weak_ptr<IRequestDelegate> m_delegate;
};

// Walks a copy of the list, so changes during a call cannot break the loop, and looks each
// listener up in the live list before calling it, so one that was just removed, and perhaps
// destroyed, is not touched. A listener added meanwhile is first told the next time.
template <class Call>
void CServerManager::TellOnlineListeners(Call call)
{
  // A listener may remove itself or another while it is told.
  const std::vector<IOnlineListener*> listeners = m_onlineListeners;
  for (IOnlineListener* listener : listeners)
    if (std::find(m_onlineListeners.begin(), m_onlineListeners.end(), listener) != m_onlineListeners.end())
      call(*listener);
}

void CServerManager::TellContentPacksChanged()
{
  TellOnlineListeners([](IOnlineListener& listener) { listener.OnOffersChanged(); });
}

void CServerManager::AddOnlineListener(IOnlineListener* listener)
{
  // Null and repeated listeners are ignored, so one listener is told once per event and a single
  // removal is enough.
  if (listener && std::find(m_onlineListeners.begin(), m_onlineListeners.end(), listener) == m_onlineListeners.end())
    m_onlineListeners.push_back(listener);
}

void CServerManager::RemoveOnlineListener(IOnlineListener* listener)
{
  // Removing a listener that was never added does nothing.
  std::erase(m_onlineListeners, listener);
}

bool CServerManager::IsWalletStarting() const { return m_pCurrencyManager && m_pCurrencyManager->IsStarting(); }

// Logged in means that the wallet holds a session token; IsWalletOnline asks about the wallet's
// mode instead, so the two can differ.
bool CServerManager::IsWalletLoggedIn() const
{
  return m_pCurrencyManager && !m_pCurrencyManager->GetSessionToken().empty();
}

bool CServerManager::IsWalletOnline() const { return m_pCurrencyManager && m_pCurrencyManager->IsActiveMode(); }

bool CServerManager::IsWalletDialogOnTop() const
{
  return m_pCurrencyManager && m_pCurrencyManager->IsCurrencyDialogOnTop();
}

bool CServerManager::HasPendingCommand(const char* command) const
{
  return m_pCurrencyManager && command && m_pCurrencyManager->GetRequestQueue().HasPendingCommand(command);
}

void CServerManager::RequestDaily()
{
  if (m_pCurrencyManager)
    m_pCurrencyManager->SendDailyCheck();
}

void CServerManager::RequestTwoWeeks()
{
  if (m_pCurrencyManager)
    m_pCurrencyManager->SendTwoWeeks();
}

// An empty answer does not tell a missing wallet or a null argument from an empty value.
std::string CServerManager::GetExtra(const char* command, const char* key) const
{
  if (!m_pCurrencyManager || !command || !key)
    return {};
  return m_pCurrencyManager->GetExtra(command, key);
}

void CServerManager::ClearExtra(const char* command)
{
  if (m_pCurrencyManager && command)
    m_pCurrencyManager->ClearExtra(command);
}

void CServerManager::SendGeneratingCoins(int location, int coins, const std::shared_ptr<IRequestDelegate>& delegate)
{
  if (!m_pCurrencyManager)
    return;
  RequestRelay* relay = nullptr;
  if (delegate) {
    // The map finds delegates by ownership, so repeated requests from one delegate share a relay.
    // The kept weak key also stops a later delegate from being taken for one that has expired. The
    // relay lives on the heap, so the pointer given to the wallet stays valid as the map grows.
    std::unique_ptr<RequestRelay>& kept = m_relays[delegate];
    if (!kept)
      kept = std::make_unique<RequestRelay>(delegate);
    relay = kept.get();
  }
  m_pCurrencyManager->SendGeneratingCoins(location, coins, relay);
}

void CServerManager::QueueGetRequest()
{
  if (m_pCurrencyManager)
    m_pCurrencyManager->RefreshServerState(false);
}

void CServerManager::AddPendingAmounts(int coins, int gems)
{
  if (m_pCurrencyManager)
    m_pCurrencyManager->AddPendingCurrency(coins, gems);
}

void CServerManager::ReducePendingAmounts(int coins, int gems)
{
  if (m_pCurrencyManager)
    m_pCurrencyManager->SubtractPendingCurrency(coins, gems, true);
}

void CServerManager::SendPurchaseItem(int location, const char* type, const char* name, int progress)
{
  if (m_pCurrencyManager)
    m_pCurrencyManager->SendPurchaseItem(location, type ? type : "", name ? name : "", progress);
}

void CServerManager::ResetWallet()
{
  if (m_pCurrencyManager)
    m_pCurrencyManager->ResetProgress();
}

bool CServerManager::IsWalletReady() const { return m_pCurrencyManager && m_pCurrencyManager->IsFirstCheckDone(); }

bool CServerManager::IsWalletWaitingForConnection() const
{
  return m_pCurrencyManager && m_pCurrencyManager->IsWaitingForConnection();
}

void CServerManager::OnCloudSaveApplied()
{
  // The game data has marked the copy in the wallet flags already.
  if (m_pCurrencyManager)
    m_pCurrencyManager->SetSaveTimer(kCloudSaveResendDelay);
}

bool CServerManager::IsCloudSaveBusy() const { return m_pCurrencyManager && m_pCurrencyManager->IsCloudDialogOpen(); }

const SLocationReward* CServerManager::GetLocationReward(int /*location*/) const { return nullptr; }

std::vector<SInteriorItemName> CServerManager::GetInteriorItems(int location) const
{
  // A location without a catalog gives an empty list.
  std::vector<SInteriorItemName> items;
  if (const Currency::SRestaurantCatalog* catalog = Currency::FindRestaurantCatalog(location))
    for (const auto& [saveIndex, item] : catalog->interior)
      items.push_back({saveIndex, item.name});
  return items;
}

void CServerManager::ReportPurchase(int productCode, int /*amount*/)
{
  Platform::Companion::Purchases::ReportPurchase(productCode, 1);
}

void CServerManager::Send(int event)
{
  if (m_pGameData && m_pGameData->GetDispatcher())
    m_pGameData->GetDispatcher()->Send(event);
}

// Ready and failed both count as an answer, so IsSecondReady turns true either way, while IsReady
// is true only after this one and turns false again on a failure.
void CServerManager::OnCommunicatorReady()
{
  m_bCommunicatorStarted = true;
  m_bCommunicatorActive = true;
  m_bCommunicatorAnswered = true;
}

void CServerManager::OnCommunicatorFailed()
{
  m_bCommunicatorActive = false;
  m_bCommunicatorAnswered = true;
  if (m_pGameData)
    m_pGameData->RecheckOffers();
}

// The companion's points are ignored while the wallet is in active mode, and so are amounts of 0
// or less, unknown currencies and unknown kinds; the result is true in every case. Otherwise a
// result message is queued: "pts" with amount 50 and currency 1 queues message 6 with 0 coins and
// 50 gems, and with currency 0 message 5 with 50 coins and 0 gems.
bool CServerManager::OnPointsReceived(const std::string& kind, int amount, int currency)
{
  if ((m_pCurrencyManager && m_pCurrencyManager->IsActiveMode()) || amount <= 0 || !m_pGameData)
    return true;
  if (currency != 0 && currency != 1)
    return true;
  const bool gems = currency == 1;
  int message = 0;
  if (kind == "fbi")
    message = kSocialCoins;
  else if (kind == "pts")
    message = gems ? kPointsGems : kPointsCoins;
  else
    return true;
  m_pGameData->QueueResultMessage(message, gems ? 0 : amount, gems ? amount : 0, 0, false, true);
  return true;
}

void CServerManager::ClearShopOfferPair()
{
  if (CIntArrayInfoSaver* saver = m_pGameData ? m_pGameData->GetInfoSaver() : nullptr) {
    SInfoValuePair& pair = saver->Group(kShopOfferGroup);
    pair.SetFirst(0);
    pair.SetSecond(0);
  }
}

void CServerManager::OnShopOffer(int version, int /*reserved*/, int minutes, const std::string& json)
{
  // An offer without running time is dropped before anything is touched, so the earlier offer and
  // version stay.
  if (minutes <= 0)
    return;
  m_iLastOffersVersion = version;
  m_bOffersPending = false;
  // Cleared before parsing, so an answer without a usable "shopoffer" leaves no earlier shop offer
  // behind.
  ClearShopOfferPair();
  nlohmann::json root;
  Platform::System::ParseBoundedJson(json, root);
  // With the game clock at 1000, an offer of 30 minutes ends at 1000 + 30 * 60 = 2800.
  const int32_t end = ServerManagerGameSecondsNow() + minutes * 60;
  if (root.is_object())
    if (const auto shop = root.find("shopoffer"); shop != root.end() && shop->is_number_integer())
      if (CIntArrayInfoSaver* saver = m_pGameData ? m_pGameData->GetInfoSaver() : nullptr) {
        // The first value is the offer's id, the second its end. They are written only when
        // "shopoffer" is a JSON integer; the text "5" or the number 5.0 leaves both at 0.
        SInfoValuePair& pair = saver->Group(kShopOfferGroup);
        pair.SetSecond(end);
        pair.SetFirst(int32_t(shop->get<int64_t>()));
      }
  if (auto* offers = dynamic_cast<COffersManager*>(m_pGameData ? m_pGameData->GetOffersManager() : nullptr)) {
    // The raw text is stored with its absolute end, so that Refresh can apply the answer again
    // later.
    offers->StoreOffers(version, json, int64_t(ServerManagerGameSecondsNow()) + int64_t(minutes) * 60);
    // A text that did not parse to an object is passed as null, which opens no slots, though its
    // version is still recorded below.
    offers->ApplyOffers(root.is_object() ? &root : nullptr, minutes, m_iOffersVersion, version);
  }
  Send(int(EUserEventType::OffersRefresh));
  // Set only after ApplyOffers, which compares the previous version with the new one: with 7 kept
  // here, an answer numbered 8 is new, and a second 8 is not.
  m_iOffersVersion = version;
}

void CServerManager::OnOfferValues(int first, int second)
{
  if (m_pGameData)
    m_pGameData->SetOfferValues(first, second);
}

void CServerManager::OnOffersReset()
{
  if (!m_pGameData)
    return;
  auto* offers = dynamic_cast<COffersManager*>(m_pGameData->GetOffersMan());
  if (offers) {
    // Ending the running offers is not enough: the stored answer must go too, or a later Refresh
    // could apply it again.
    offers->EndOffersNow();
    offers->ClearStoredOffers();
  }
  if (INotificationManager* notifications = m_pGameData->GetNotificationManager())
    notifications->RemoveOfferNotifications();
  // The slots stay open until the offers manager's next frame ends them.
  ClearShopOfferPair();
  // Back to the starting value, so the same offer sent again after a reset counts as new.
  m_iOffersVersion = -1;
  Send(int(EUserEventType::OffersRefresh));
}

void CServerManager::OnInterstitialCleared()
{
  m_bInterstitialAvailable = false;
  m_bInterstitialExtra = false;
}

void CServerManager::OnInterstitialStatus(int /*value*/, int status)
{
  // Only status 0 leads to a message. In the wallet's active mode that is the no-internet dialog,
  // otherwise a queued result message.
  if (status != 0)
    return;
  if (m_pCurrencyManager && m_pCurrencyManager->IsActiveMode())
    m_pCurrencyManager->ShowNoInternetDialog(nullptr);
  else if (m_pGameData)
    m_pGameData->QueueResultMessage(kInterstitialFailed, 0, 0, 0, true, true);
}

void CServerManager::OnCustomInterstitialReloaded()
{
  // The flag changes before the event goes out, so a receiver that asks IsCustomInterstitialLoaded
  // sees the new state. The removal below keeps the same order.
  m_bCustomInterstitialLoaded = true;
  Send(int(EUserEventType::CustomInterstitialReloaded));
}

void CServerManager::OnCustomInterstitialRemoved()
{
  m_bCustomInterstitialLoaded = false;
  Send(int(EUserEventType::CustomInterstitialRemoved));
}

} // namespace Ovenfly
