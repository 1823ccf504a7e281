/*
 * Keeps the game's list of backend offers in step with the backend client and tells the registered
 * listeners about changes. Start builds the client, the offer states and the starter-pack
 * listener, hooks the offer factory's three signals and opens the session last. From then on the
 * signals lead to the OnServerOffer methods, which fill, keep or free the SOffer objects that the
 * lookup and shop methods read. Update and OnResume do nothing before Start. Clear drops the lists
 * and states but leaves the client in place.
 */
#include "Src/Managers/RVSWrapper/ovRVSManager.h"

#include "Platform/Companion/Communicator.h"
#include "Platform/System/OnlineSettings.h"
#include "RVS/Context/Offer.h"
#include "RVS/Context/Server.h"
#include "RVS/Context/Settings.h"
#include "RVS/Manager.h"
#include "RVS/Modules/Offer.h"
#include "RVS/Utils/BaseConsole.h"
#include "RVS/Utils/Utils.h"
#include "RVS/Utils/UtilsHelper.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Game/ovAppInfo.h"
#include "Src/Game/ovBillingHandler.h"
#include "Src/Game/ovGameData.h"
#include "Src/Managers/RVSWrapper/ovOffer.h"
#include "Src/Managers/RVSWrapper/ovOfferStates.h"
#include "Src/Managers/RVSWrapper/ovRVSDelegate.h"
#include "Src/Managers/RVSWrapper/ovStarterPackDelegate.h"
#include "Src/Save/ovSaveData.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Ovenfly::RVSWrapper {
namespace {

// The two ports are used when the online settings leave theirs at 0.
constexpr int32_t kDevelopmentPort = 8081;
constexpr int32_t kProductionPort = 8080;
constexpr int32_t kDevelopmentKind = 0;
constexpr int32_t kProductionKind = 1;
constexpr float kWaitCheckPeriod = 60.0f;

std::unique_ptr<RVS::Context::Server> ConfigurationServer(const std::string& host, int port, int32_t kind)
{
  auto server = std::make_unique<RVS::Context::Server>();
  server->host = host;
  server->port = port;
  // Plain HTTP only to a server on this machine (the test stand-ins); any
  // other host is spoken to over TLS with its certificate checked.
  server->secure = !Platform::System::IsLoopbackHost(host);
  server->kind = kind;
  return server;
}

// The info word the game's purchase handling sets to 1.
constexpr int kPurchaseMadeWord = 68185;

// Not owned, and separate from GetInstance: making the instance does not make it the game's
// backend until SetGameBackend is called.
RVSManager* g_gameBackend = nullptr;

// False while there is no game data or save record, so a start that early counts as no purchase.
bool PurchaseMade()
{
  SSaveData* save = g_pGameData ? g_pGameData->GetSaveData() : nullptr;
  return save && *save->Word(kPurchaseMadeWord) == 1;
}

// "Starter_Pack_2" gives 3, the same value the starter-pack listener looks for in a finished
// purchase.
int StoreProductKind(const std::string& id)
{
  if (id == "Lootbox")
    return LootboxProduct;
  if (id == "Starter_Pack_1" || id == "Starter_Pack_2")
    return StarterPackProduct;
  return OfferProduct;
}

} // namespace

void SetGameBackend(RVSManager* wrapper) { g_gameBackend = wrapper; }

RVSManager* GetGameBackend() { return g_gameBackend; }

// Saturates instead of wrapping round: AddMs(5, 8) is 13, AddMs(5, -8) is 0, and a sum past the
// largest value stays at the largest value.
uint64_t AddMs(uint64_t time, int64_t ms)
{
  if (ms >= 0)
    return uint64_t(ms) > std::numeric_limits<uint64_t>::max() - time ? std::numeric_limits<uint64_t>::max()
                                                                      : time + uint64_t(ms);
  // Negating the lowest int64_t directly would overflow, so 1 is added before the sign changes and
  // again after it. For ms = -8 this is 7 + 1 = 8.
  const uint64_t back = uint64_t(-(ms + 1)) + 1;
  return back > time ? 0 : time - back;
}

RVSManager* RVSManager::GetInstance()
{
  static RVSManager* instance = new RVSManager();
  return instance;
}

// Defined here because the header only forward-declares the owned types, and unique_ptr needs them
// complete to destroy them.
RVSManager::RVSManager() = default;

RVSManager::~RVSManager() { Clear(); }

uint64_t RVSManager::GetServerTime(const RVS::Manager* manager)
{
  RVS::Utils::Utils* utils = manager ? manager->GetUtils() : nullptr;
  return utils ? utils->GetHelper().GetServerTime() : 0;
}

void RVSManager::Start()
{
  // The client marks that Start has run. Clear keeps it, so a Start after Clear returns here as
  // well.
  if (manager)
    return;
  manager = std::make_unique<RVS::Manager>(this);
  // The game's log shows the client's warnings, such as a start without a
  // server.
  manager->GetConsole()->SetLevel(RVS::Utils::kWarning);
  RVS::Context::Settings& settings = *manager->GetSettings();
  // The hosts and the key are the operator's; without them the game plays
  // without backend offers.
  const Platform::System::OnlineSettings online = Platform::System::GetOnlineSettings();
  // This server is only added to the settings; StartSession chooses by kProductionKind and does
  // not pick it.
  if (!online.backendDevelopmentHost.empty())
    settings.AddServer(ConfigurationServer(
      online.backendDevelopmentHost, online.backendDevelopmentPort ? online.backendDevelopmentPort : kDevelopmentPort,
      kDevelopmentKind));
  // A host without a key is left out; StartSession then finds no production server and passes null
  // to the client.
  if (!online.backendProductionHost.empty() && !online.backendKey.empty())
    settings.AddServer(ConfigurationServer(
      online.backendProductionHost, online.backendProductionPort ? online.backendProductionPort : kProductionPort,
      kProductionKind));
  settings.applicationKey = online.backendKey;
  GetAppVersionString(settings.gameVersion);
  settings.gameBuild = GetAppBuildNumberValue();

  // The states, the wallet listener and the factory hooks are in place before StartSession, so
  // offers reported while the session starts find them ready.
  offerStates = std::make_unique<COfferStates>(manager.get(), PurchaseMade());
  starterPackDelegate = std::make_unique<StarterPack::Delegate>();
  // The currency manager gets a bare pointer, which Clear takes back before the listener is
  // destroyed.
  if (CCurrencyManager* currency = g_pGameData ? g_pGameData->GetCurrencyManager() : nullptr)
    currency->AddDelegate(starterPackDelegate.get());
  if (RVS::Modules::Offer* module = GetOfferModule(manager.get())) {
    auto& factory = module->GetFactory();
    factory.addedListeners.Add([this](RVS::Context::Offer* record, bool restored) {
      OnServerOfferAdded(record, restored);
    });
    factory.removedListeners.Add([this](RVS::Context::Offer* record, bool restored) {
      OnServerOfferRemoved(record, restored);
    });
    factory.updatedListeners.Add([this](RVS::Context::Offer* record, bool restored) {
      OnServerOfferUpdated(record, restored);
    });
  }
  // The communicator's device id, as the server manager reports it.
  StartSession(Platform::Companion::Communicator::GetDeviceId());
}

void RVSManager::StartSession(const std::string& deviceId)
{
  if (!manager)
    return;
  RVS::Context::Settings& settings = *manager->GetSettings();
  settings.SetDeviceId(deviceId);
  // The first server of the production kind wins; the pointer stays null when there is none.
  const RVS::Context::Server* production = nullptr;
  for (const auto& server : settings.servers)
    if (server->kind == kProductionKind) {
      production = server.get();
      break;
    }
  manager->Start(production);
}

void RVSManager::Update(float dt)
{
  if (!manager)
    return;
  manager->Update(dt);
  // The count is taken once, so offers added during the loop wait for the next update; the second
  // bound keeps the index valid if the list gets shorter.
  const size_t count = offers.size();
  for (size_t i = 0; i < count && i < offers.size(); ++i) {
    SOffer& offer = *offers[i];
    const SOfferAfterExpired& after = offer.descriptor.Conditions.AfterOfferExpired;
    if (!after.present || !after.MustLoginDuringWaitInterval)
      continue;
    offer.waitCheckTimer -= dt;
    if (offer.waitCheckTimer <= 0.0f) {
      // The overshoot is dropped: a timer at 0.5 with a dt of 0.6 reaches -0.1, the check runs,
      // and the timer goes back to 60.
      offer.waitCheckTimer = kWaitCheckPeriod;
      offer.CheckWaitInterval(offerStates.get());
    }
  }
}

void RVSManager::OnResume()
{
  if (!manager)
    return;
  manager->OnResume();
  for (const auto& offer : offers)
    RequestContentPacks(*offer);
}

// The listeners go first, so they hear nothing of the offers being freed, and offer pointers they
// still hold become invalid. A second call finds nothing left to drop.
void RVSManager::Clear()
{
  delegates.clear();
  offers.clear();
  // The binding's blob listener goes with it.
  offerStates.reset();
  if (starterPackDelegate) {
    // The currency manager must let go of the pointer before the listener is freed, or it would
    // call a dead object.
    if (CCurrencyManager* currency = g_pGameData ? g_pGameData->GetCurrencyManager() : nullptr)
      currency->RemoveDelegate(starterPackDelegate.get());
    starterPackDelegate.reset();
  }
}

// The delegate must not be null, since TellDelegates dereferences it, and must be removed before
// it dies. Added twice, it is told twice, and RemoveDelegate takes out one entry per call.
void RVSManager::AddDelegate(RVSDelegate* delegate) { delegates.push_back(delegate); }

void RVSManager::RemoveDelegate(RVSDelegate* delegate)
{
  const auto found = std::find(delegates.begin(), delegates.end(), delegate);
  if (found != delegates.end())
    delegates.erase(found);
}

// The offers stay in the list and lose just their trigger fields. Before Start there are neither
// states nor offers to reset.
void RVSManager::ResetOfferStates()
{
  if (offerStates)
    offerStates->Reset();
  for (const auto& offer : offers) {
    offer->triggered = false;
    offer->triggerEndTime = 0;
  }
}

template <typename Call>
void RVSManager::TellDelegates(Call call)
{
  // By index: a delegate may remove itself while it is told.
  for (size_t i = 0; i < delegates.size(); ++i)
    call(*delegates[i]);
}

// The backend's code ties a record to its kept offer. The wrapper keeps ownership, so the pointer
// is good until the offer is removed or Clear runs.
SOffer* RVSManager::FindOffer(int32_t serverId) const
{
  for (const auto& offer : offers)
    if (offer->serverId == serverId)
      return offer.get();
  return nullptr;
}

SOffer* RVSManager::FindOfferByPopupName(const char* name) const
{
  // Comparing a std::string with a null pointer is undefined, so null is turned away first.
  if (!name)
    return nullptr;
  for (const auto& offer : offers)
    if (offer->descriptor.PopupDialog.Name == name)
      return offer.get();
  return nullptr;
}

SOffer* RVSManager::FindLootboxOffer() const
{
  for (const auto& offer : offers)
    if (offer->descriptor.ID == "Lootbox")
      return offer.get();
  return nullptr;
}

bool RVSManager::IsLiveShopOffer(const SOffer& offer) const
{
  return offer.descriptor.ShowShopButton && offer.serverState == RVS::Context::Offer::kRunning &&
         offer.IsAvailable(false);
}

bool RVSManager::HasActiveShopOffer() const
{
  return std::any_of(offers.begin(), offers.end(), [this](const auto& offer) { return IsLiveShopOffer(*offer); });
}

// An in-game timer takes the place of the server's end. With one offer's timer ending at 5000 and
// another's server end at 3000 the result is 3000. A server end of 0 is passed over, so live
// offers without any end also leave the largest value.
uint64_t RVSManager::GetShopOffersEndTime() const
{
  uint64_t earliest = std::numeric_limits<uint64_t>::max();
  for (const auto& offer : offers) {
    if (!IsLiveShopOffer(*offer))
      continue;
    if (offer->descriptor.InGameTimer.present)
      earliest = std::min(earliest, offer->triggerEndTime);
    else if (offer->serverEndTime != 0)
      earliest = std::min(earliest, offer->serverEndTime);
  }
  return earliest;
}

// Compares numbers, not ids: three running records and three kept offers answer true. Without a
// client or module only an empty list does.
bool RVSManager::HasAllActiveOffers() const
{
  RVS::Modules::Offer* module = manager ? GetOfferModule(manager.get()) : nullptr;
  if (!module)
    return offers.empty();
  size_t running = 0;
  for (const auto& [id, record] : module->GetFactory().GetRecords())
    running += record->GetState() == RVS::Context::Offer::kRunning;
  return running == offers.size();
}

void RVSManager::OnDLCUpdated(RVS::Context::DLC*, bool)
{
  for (const auto& offer : offers)
    RequestContentPacks(*offer);
}

void RVSManager::RequestContentPacks(const SOffer& offer) const
{
  offer.RequestContentPack(offer.descriptor.DLC);
  offer.RequestContentPack(offer.descriptor.PopupDialog.DLC);
}

// A code already in the list is refreshed in place and no listener is told, so a repeated report
// does not raise OnOfferAdded again.
void RVSManager::OnServerOfferAdded(RVS::Context::Offer* record, bool)
{
  if (!record || record->GetState() != RVS::Context::Offer::kRunning)
    return;
  if (SOffer* known = FindOffer(record->code)) {
    known->Update(*record);
    return;
  }
  // Filled before it is judged, because the tests below read the descriptor. A refused offer is
  // freed on return, before any listener has heard of it.
  auto offer = std::make_unique<SOffer>(this);
  offer->Update(*record);
  const SOfferDescriptor& descriptor = offer->descriptor;
  if (descriptor.ID == "AC_Promo" || descriptor.LayoutPath.empty() || descriptor.DescriptorsFile.empty())
    return;
  // Moving the unique_ptr leaves the SOffer where it is, so kept and the descriptor reference stay
  // valid, also when the vector grows later.
  SOffer* kept = offers.emplace_back(std::move(offer)).get();
  RequestContentPacks(*kept);
  // Registered before the listeners are told, so the product is already known to the billing
  // handler when they react.
  if (!descriptor.ProductID.empty())
    CBillingHandler::GetInstance().AddProduct(descriptor.ProductID, descriptor.Price, descriptor.Coins,
                                              descriptor.Gems, StoreProductKind(descriptor.ID));
  TellDelegates([kept](RVSDelegate& delegate) { delegate.OnOfferAdded(kept); });
}

void RVSManager::OnServerOfferUpdated(RVS::Context::Offer* record, bool restored)
{
  SOffer* offer = record ? FindOffer(record->code) : nullptr;
  // This is how an offer that was not running when first reported enters the list: listeners hear
  // OnOfferAdded instead of OnOfferUpdated. A null record also ends there.
  if (!offer) {
    OnServerOfferAdded(record, restored);
    return;
  }
  offer->Update(*record);
  TellDelegates([offer](RVSDelegate& delegate) { delegate.OnOfferUpdated(offer); });
}

void RVSManager::OnServerOfferRemoved(RVS::Context::Offer* record, bool)
{
  if (!record)
    return;
  const auto found = std::find_if(offers.begin(), offers.end(),
                                  [record](const auto& offer) { return offer->serverId == record->code; });
  if (found == offers.end())
    return;
  SOffer* offer = found->get();
  // The offer is still in the list during this call, so a listener can look it up and read it.
  TellDelegates([offer](RVSDelegate& delegate) { delegate.OnOfferRemoved(offer); });
  // Freed only once the listeners have heard that the list changed.
  std::unique_ptr<SOffer> removed;
  // Searched again because a listener may have changed the list during the call, which would leave
  // the earlier iterator invalid.
  const auto again = std::find_if(offers.begin(), offers.end(), [offer](const auto& kept) { return kept.get() == offer; });
  if (again != offers.end()) {
    // Moved out first so that erase destroys an empty pointer and the offer lives until the end of
    // this method.
    removed = std::move(*again);
    offers.erase(again);
  }
  TellDelegates([](RVSDelegate& delegate) { delegate.OnOffersChanged(); });
}

RVS::Modules::Offer* RVSManager::GetOfferModule(RVS::Manager* manager)
{
  return manager ? manager->GetModule<RVS::Modules::Offer>() : nullptr;
}

} // namespace Ovenfly::RVSWrapper
