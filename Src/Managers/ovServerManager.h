#pragma once
#include "Src/Game/ovManagers.h"
#include "Src/Managers/ovAdSystemBridge.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zarn::VirtualFileSystem::Volume {
class CBase;
}
namespace RVS::Context {
class DLC;
}

namespace Ovenfly {

class CGameData;
class CCurrencyManager;
class CShopListener;
namespace RVSWrapper {
class RVSManager;
}

// Owns the game's online parts: the companion's communicator, offers, points
// and events, the offer packs mounted from disk, the wallet manager and the
// backend wrapper. The companion's reports arrive through the ad-system
// listeners, on the game thread.
class CServerManager : public IServerManager,
                       public adsystem::IDLC,
                       public adsystem::IPoints,
                       public adsystem::IOffers,
                       public adsystem::ITesselbrookInterstitial,
                       public adsystem::ICommunicator,
                       public adsystem::IFriends {
public:
  // Null makes the real wallet manager at start-up.
  using CurrencyMaker = std::function<CCurrencyManager*()>;

  explicit CServerManager(CGameData* gameData, CurrencyMaker makeCurrency = {});
  ~CServerManager() override;
  CServerManager(const CServerManager&) = delete;
  CServerManager& operator=(const CServerManager&) = delete;

  // Second-stage start-up, once the other managers exist.
  void Start() override;
  bool OwnsOnlineParts() const override { return true; }
  CCurrencyManager* GetCurrencyManager() const override { return m_pCurrencyManager.get(); }
  bool IsRunning() const override { return m_bStarted; }

  void SetLanguage(int language) override;
  void OnPause() override;
  void OnResume() override;
  void Update(float dt) override;
  std::string GetDeviceId() const;
  // Asked now; GetCompanionTime answers the copy refreshed once a second.
  int64_t GetServerTime() const override;
  // Reported to the companion's events.
  void TrackEvent(int event);
  int64_t GetCompanionTime() const override { return m_serverTime; }
  bool IsReady() const override { return m_bCommunicatorActive; }
  bool IsSecondReady() const override { return m_bCommunicatorAnswered; }
  int GetLocationOfferId() const override { return m_iLocationOfferId; }
  void SetLocationOfferId(int id) override { m_iLocationOfferId = id; }
  void SetCurrentSale(int location) override { m_iCurrentSale = location; }
  int GetCurrentSale() const { return m_iCurrentSale; }
  int GetLastOffersVersion() const override { return m_iLastOffersVersion; }
  std::string GetShopValue() const override;

  // The wallet as the game asks for it; each answers as an offline wallet
  // until Start made the wallet manager.
  bool IsWalletStarting() const override;
  bool IsWalletLoggedIn() const override;
  bool IsWalletOnline() const override;
  bool IsWalletDialogOnTop() const override;
  bool HasPendingCommand(const char* command) const override;
  void RequestDaily() override;
  void RequestTwoWeeks() override;
  std::string GetExtra(const char* command, const char* key) const override;
  void ClearExtra(const char* command) override;
  void SendGeneratingCoins(int location, int coins, const std::shared_ptr<IRequestDelegate>& delegate) override;
  void QueueGetRequest() override;
  void AddPendingAmounts(int coins, int gems) override;
  void ReducePendingAmounts(int coins, int gems) override;
  void SendPurchaseItem(int location, const char* type, const char* name, int progress) override;
  void ResetWallet() override;
  // Its first answers arrived; it needs the internet and cannot reach it.
  bool IsWalletReady() const override;
  bool IsWalletWaitingForConnection() const override;
  // A fresh record is in place: the next save waits its full delay.
  void OnCloudSaveApplied() override;
  // One of the wallet's cloud dialogs is open.
  bool IsCloudSaveBusy() const override;
  // The wallet side keeps no reward records, so there is none.
  const SLocationReward* GetLocationReward(int location) const override;
  // From the wallet's item catalog.
  std::vector<SInteriorItemName> GetInteriorItems(int location) const override;
  // The companion hears the product code with a count of 1.
  void ReportPurchase(int productCode, int amount) override;
  void SetSocialIdStored() override { m_bSocialIdStored = true; }
  bool IsSocialIdStored() const { return m_bSocialIdStored; }
  // The wallet side has no waiting state that a shown message ends.
  void OnResultMessageShown() override {}
  // This build keeps no product listing states, so none has failed.
  bool RetryFailedProductListings() override { return false; }
  CShopListener& GetShopListener() { return *m_pShopListener; }

  // Each hears the content packs change and the wallet log in until removed;
  // a listener removed while being told is not told again.
  void AddOnlineListener(IOnlineListener* listener) override;
  void RemoveOnlineListener(IOnlineListener* listener) override;

  // Content packs: "<name>.PK2" with "<name>.P00", in the package folder or
  // fetched into "DLC/" of the data folder. The backend's content list
  // offers a pack as the archives "<name>.PK2.zip" and "<name>.P00.zip",
  // each holding the file of its name and checked against its hash. A name
  // that is not a plain file name is never looked for.
  bool ContentPackExists(const char* name) const override;
  bool IsContentPackReady(const char* name) const override;
  bool CanDownloadContentPack(const char* name) const override;
  bool IsDownloadingContentPack(const char* name) const override;
  bool IsDownloadingAnyContentPack() const override { return !m_packQueue.empty(); }
  // True when the pack is under way, already or from now on.
  bool DownloadContentPack(const char* name) override;
  // Mounts the pack ahead of every other volume; a missing pack is not
  // mounted.
  void MountContentPack(const char* name) override;
  size_t GetOfferVolumeCount() const { return m_offerVolumes.size(); }
  // The backend's content list; Start takes the backend wrapper's. Null
  // offers no download.
  void SetContentList(RVS::Context::DLC* list) { m_pContentList = list; }
  // The companion's content-download reports.
  void OnDlcListRebuilt();
  void OnDlcFileStates(const std::string& key, uint8_t state);

  // The companion's reports.
  void OnCommunicatorReady();
  void OnCommunicatorFailed();
  void OnCommunicatorNotice() { m_bCommunicatorNoticed = true; }
  bool OnPointsReceived(const std::string& kind, int amount, int currency);
  void OnShopOffer(int version, int reserved, int minutes, const std::string& json);
  void OnOfferValues(int first, int second);
  void OnOffersReset();
  void OnInterstitialAvailable() { m_bInterstitialAvailable = true; }
  void OnInterstitialCleared();
  void OnInterstitialStatus(int value, int status);
  void OnCustomInterstitialReloaded();
  void OnCustomInterstitialRemoved();

  // The ad-system listeners' operations. The packs' archives are fetched
  // through the backend, which reports them, so the companion's download
  // reports change nothing.
  void Report1() override { OnDlcListRebuilt(); }
  void Report2() override { OnDlcListRebuilt(); }
  void Report3(int32_t, int32_t, int32_t) override {}
  void Report4(int32_t, int64_t, int32_t, int32_t) override {}
  void Report5(int32_t, int32_t) override {}
  void Report7(int32_t, int32_t) override {}
  void Report8(int32_t) override {}
  void Report9(int32_t key, int32_t state) override { OnDlcFileStates(std::to_string(key), uint8_t(state)); }
  void Notify1() override { OnCommunicatorReady(); }
  void Notify2() override { OnCommunicatorFailed(); }
  void Notify3() override { OnCommunicatorNotice(); }
  void OfferReceived(int id, int reserved, int minutes, const char* json) override
  {
    OnShopOffer(id, reserved, minutes, json ? json : "");
  }
  void OfferValues(int first, int second) override { OnOfferValues(first, second); }
  void OffersReset() override { OnOffersReset(); }
  bool PointsReceived(const char* name, int amount, int currency) override
  {
    return OnPointsReceived(name ? name : "", amount, currency);
  }
  void Interstitial6() override { OnInterstitialAvailable(); }
  void Interstitial7(int32_t) override { OnInterstitialCleared(); }
  void Interstitial8(int32_t value, int32_t status) override { OnInterstitialStatus(value, status); }
  void Interstitial9() override { OnCustomInterstitialReloaded(); }
  void Interstitial10(int32_t) override { OnCustomInterstitialRemoved(); }

  bool IsOffersPending() const { return m_bOffersPending; }
  int GetOffersVersion() const { return m_iOffersVersion; }
  bool IsInterstitialAvailable() const { return m_bInterstitialAvailable; }
  bool IsCustomInterstitialLoaded() const { return m_bCustomInterstitialLoaded; }

private:
  struct SPackFile {
    std::string key;
    uint8_t state = 0;
    bool completed = false;
  };
  struct SPackGroup {
    std::string name;
    std::vector<SPackFile> files;
    // An archive of it failed: it is given up once the rest have ended.
    bool failed = false;
  };

  // One archive of a pack being fetched.
  struct SQueuedFile {
    std::string pack;
    std::string archive;
  };
  // Hears the backend's downloads of the packs' archives.
  class PackDownloads;

  // Hands a command's answer to the game's delegate of it.
  class RequestRelay;
  // Tells the online listeners of the wallet's logins.
  class WalletLoginRelay;

  template <class Call>
  void TellOnlineListeners(Call call);

  void ClearShopOfferPair();
  void UnmountOfferPacks();
  void OnPackArchiveDone(const std::string& archive, bool succeeded, int code);
  void DropPackDownload(const std::string& pack);
  void FinishPackDownload(const std::string& pack);
  void TellContentPacksChanged();
  void Send(int event);

  CGameData* m_pGameData;
  CurrencyMaker m_makeCurrency;
  bool m_bStarted = false;
  bool m_bCommunicatorStarted = false;
  bool m_bCommunicatorActive = false;
  bool m_bCommunicatorAnswered = false;
  bool m_bOffersPending = true;
  bool m_bCustomInterstitialLoaded = false;
  bool m_bCommunicatorNoticed = false;
  int m_iLastOffersVersion = 0;
  bool m_bInterstitialAvailable = false;
  bool m_bInterstitialExtra = false;
  int m_iOffersVersion = -1;
  int64_t m_serverTime = 0;
  float m_fServerTimeCountdown = 0.0f;
  int m_iLocationOfferId = 0;
  int m_iCurrentSale = -1;
  std::vector<SPackGroup> m_packGroups;
  std::vector<SQueuedFile> m_packQueue;
  RVS::Context::DLC* m_pContentList = nullptr;
  std::shared_ptr<PackDownloads> m_pPackDownloads;
  bool m_bAllFilesComplete = false;
  std::vector<std::unique_ptr<Zarn::VirtualFileSystem::Volume::CBase>> m_offerVolumes;
  // Shared with the companion's shop delivery, which holds it weakly.
  std::shared_ptr<CShopListener> m_pShopListener;
  std::unique_ptr<CCurrencyManager> m_pCurrencyManager;
  RVSWrapper::RVSManager* m_pBackendWrapper = nullptr;
  // One per game delegate, kept for the run: a request may answer late,
  // after its delegate is gone.
  std::map<std::weak_ptr<IRequestDelegate>, std::unique_ptr<RequestRelay>, std::owner_less<>> m_relays;
  std::vector<IOnlineListener*> m_onlineListeners;
  std::unique_ptr<WalletLoginRelay> m_pLoginRelay;
  bool m_bSocialIdStored = false;
};

} // namespace Ovenfly
