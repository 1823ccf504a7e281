#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RVS/ManagerListener.h"

namespace RVS {
class Manager;
namespace Context {
class Offer;
}
namespace Modules {
class Offer;
}
} // namespace RVS

namespace Ovenfly::RVSWrapper {

class COfferStates;
class RVSDelegate;
struct SOffer;
namespace StarterPack {
class Delegate;
}

// Kinds of the store products that offers register.
enum EStoreProductKind : int { LootboxProduct = 1, OfferProduct = 2, StarterPackProduct = 3 };

// The game's one wrapper around the backend client: starts it, keeps the
// backend's running offers in arrival order, tells the offer listeners about
// them and answers the game's offer questions. Game thread only.
class RVSManager : public RVS::ManagerListener {
public:
  // The process's wrapper, made on first use and never destroyed.
  static RVSManager* GetInstance();

  RVSManager();
  ~RVSManager() override;
  RVSManager(const RVSManager&) = delete;
  RVSManager& operator=(const RVSManager&) = delete;

  // Builds the backend client from the online settings and starts it on the
  // production server; without one the client logs its warning and stays
  // idle. Only the first call does anything.
  void Start();
  void StartSession(const std::string& deviceId);
  void Update(float dt);
  void OnResume();
  // Drops the listeners, the offers, the states and the starter-pack
  // listener; the backend client stays.
  void Clear();
  void AddDelegate(RVSDelegate* delegate);
  void RemoveDelegate(RVSDelegate* delegate);
  // The player's progress was reset: the states start afresh and no offer
  // stays triggered.
  void ResetOfferStates();

  SOffer* FindOfferByPopupName(const char* name) const;
  SOffer* FindLootboxOffer() const;
  bool HasActiveShopOffer() const;
  // Milliseconds since 1970; all bits set without a live shop offer.
  uint64_t GetShopOffersEndTime() const;
  bool HasAllActiveOffers() const;
  // Asks the server manager for the offer's two content packs.
  void RequestContentPacks(const SOffer& offer) const;

  void OnServerOfferAdded(RVS::Context::Offer* record, bool restored);
  void OnServerOfferUpdated(RVS::Context::Offer* record, bool restored);
  void OnServerOfferRemoved(RVS::Context::Offer* record, bool restored);
  static RVS::Modules::Offer* GetOfferModule(RVS::Manager* manager);

  void OnUpdateData(RVS::Commands::BaseCommand*, const nlohmann::json&, bool) override {}
  // A content list that arrives after the offers may offer their packs.
  void OnDLCUpdated(RVS::Context::DLC* list, bool fromStorage) override;
  void OnSessionExpired() override {}

  // Null before Start.
  RVS::Manager* GetManager() const { return manager.get(); }
  COfferStates* GetOfferStates() const { return offerStates.get(); }
  StarterPack::Delegate* GetStarterPackDelegate() const { return starterPackDelegate.get(); }
  const std::vector<std::unique_ptr<SOffer>>& GetOffers() const { return offers; }
  // The backend's server clock in milliseconds; 0 while unknown.
  uint64_t GetServerTime() const { return GetServerTime(manager.get()); }
  static uint64_t GetServerTime(const RVS::Manager* manager);

private:
  SOffer* FindOffer(int32_t serverId) const;
  bool IsLiveShopOffer(const SOffer& offer) const;
  template <typename Call>
  void TellDelegates(Call call);

  // Declared first so that it goes last.
  std::unique_ptr<RVS::Manager> manager;
  std::vector<RVSDelegate*> delegates;
  std::vector<std::unique_ptr<SOffer>> offers;
  std::unique_ptr<COfferStates> offerStates;
  std::unique_ptr<StarterPack::Delegate> starterPackDelegate;
};

// The wrapper the game data starts, drives and clears until the server
// manager does; null, the default, plays without the backend.
void SetGameBackend(RVSManager* wrapper);
RVSManager* GetGameBackend();

// The time moved by a signed number of milliseconds, held within 0 and all
// bits set.
uint64_t AddMs(uint64_t time, int64_t ms);

} // namespace Ovenfly::RVSWrapper
