#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Src/Currency/ovGetRequest.h"
#include "Src/Currency/ovItemCatalog.h"
#include "Src/Dialogs/Kit/ovCurrencyDialogHooks.h"
#include "Src/Game/ovUserEvents.h"
#include "Tests/Ovenfly/WalletAccountSupport.h"
#include "Tests/Common/NullManagers.h"

// What the wallet showed on the display.
class WalletStateHud : public Ovenfly::NullHUD {
public:
  void SetCoins(uint32_t value) override { coins = value; }
  void SetGems(uint32_t value) override { gems = value; }
  void RefreshXPBar() override { ++xpBarRefreshes; }
  void SetButtonActive(bool active, unsigned part) override
  {
    if (active)
      activated.insert(part);
  }
  std::optional<uint32_t> coins;
  std::optional<uint32_t> gems;
  int xpBarRefreshes = 0;
  std::set<unsigned> activated;
};

// A dialog the wallet gives a retry callback and a support code.
class WalletStateRetryDialog : public Ovenfly::IGamePart, public Ovenfly::ICurrencyRetryDialog {
public:
  void SetRetryCallback(Ovenfly::ButtonCallback* callback) override { retry.reset(callback); }
  void SetSupportCode(int value) override { code = value; }
  std::unique_ptr<Ovenfly::ButtonCallback> retry;
  int code = -2;
};

// Open dialogs as a stack; the last one is on top.
class WalletStateDialogs : public Ovenfly::NullDialogManager {
public:
  int GetTopDialogKind() const override { return open.empty() ? 0 : open.back(); }
  bool IsDialogOpen(int kind) const override { return std::find(open.begin(), open.end(), kind) != open.end(); }
  bool CloseDialog(int kind, bool) override
  {
    closed.push_back(kind);
    auto it = std::find(open.begin(), open.end(), kind);
    if (it == open.end())
      return false;
    open.erase(it);
    return true;
  }
  IGamePart* FindDialog(int kind) override { return kind == 62 ? &noInternet : kind == 63 ? &timeout : nullptr; }
  std::vector<int> open;
  std::vector<int> closed;
  WalletStateRetryDialog noInternet;
  WalletStateRetryDialog timeout;
};

// The upgrades reported to the tasks, as "restaurant:item:level".
class WalletStateTasks : public Ovenfly::NullTasksManager {
public:
  void LoadTasks(int location) override { loaded = location; }
  void OnItemUpgraded(const char* item, int level, int, int, int, Ovenfly::CEnvironmentItem*) override
  {
    upgrades.push_back(std::to_string(loaded) + ":" + item + ":" + std::to_string(level));
  }
  int loaded = 0;
  std::vector<std::string> upgrades;
};

// A server manager that may be fetching a content pack.
class WalletStateServer : public FakeServer {
public:
  using FakeServer::FakeServer;
  bool IsDownloadingAnyContentPack() const override { return downloading; }
  bool downloading = false;
};

// A running game (initialised, on the restaurant map) with a wallet over
// the loopback server: the GET answers come from the server's script.
class WalletServerStateTest : public WalletAccountTest {
protected:
  static constexpr int kRestaurants = 10;

  void SetUp() override
  {
    WalletAccountTest::SetUp();
    game->ReleaseManagers();
    game.reset();
    events = EventRecorder();
    Ovenfly::SGameParts parts = AllParts();
    parts.hud = [this](Ovenfly::CGameData&) -> Ovenfly::IHUD* { return hud = new WalletStateHud(); };
    parts.dialogs = [this](Ovenfly::CGameData&) -> Ovenfly::IDialogManager* {
      return dialogs = new WalletStateDialogs();
    };
    parts.tasks = [this](Ovenfly::CGameData&, Ovenfly::IGamePart*) -> Ovenfly::ITasksManager* {
      return tasks = new WalletStateTasks();
    };
    parts.server = [this](Ovenfly::CGameData&) -> Ovenfly::IServerManager* {
      GameDataTest::server = stateServer = new WalletStateServer(log, "Server");
      return stateServer;
    };
    AdjustParts(parts);
    Make(true, std::move(parts)).Init();
    game->m_iCurrentAppStateKind = Ovenfly::RestaurantSelection;
    game->m_iLevelPhase = 2;
    AddRestaurants(kRestaurants);
    for (int id : {26, 29, 61, 68, 69, 70})
      dispatcher.AddHandler(&events, id);
  }
  void TearDown() override
  {
    dispatcher.RemoveHandler(&events);
    if (manager)
      manager->RemoveDelegate(&listener);
    manager.reset();
    Ovenfly::Currency::ItemCatalog().clear();
    WalletAccountTest::TearDown();
  }

  // A fixture's own parts, over the ones above.
  virtual void AdjustParts(Ovenfly::SGameParts&) {}

  // Logs in (active unless told) and lets the server answer the first GET
  // with the answer; true once that GET has been handled.
  bool LoginAndGet(const Answer& get, bool passive = false, int32_t walletFlags = 1)
  {
    StoreAccount("player.AAEC");
    SetWalletFlags(walletFlags);
    Script("login", [passive](Tools::SWalletResponse& answer) {
      answer.sessionToken = Tools::SWalletToken{"session", "AB"};
      if (passive)
        answer.flags = std::vector<std::string>{"passive"};
    });
    Script("get", get);
    const int before = Sent("get");
    StartAccount();
    PrepareCatalog();
    return Settle([this, before] { return Sent("get") > before && !manager->GetSessionToken().empty(); },
                  {Ovenfly::Currency::kRequestGet, Ovenfly::Currency::kRequestLogin});
  }
  // Runs after the manager built the catalog from the (absent) files.
  virtual void PrepareCatalog() {}

  static Answer Fields(std::map<std::string, uint64_t> fields)
  {
    return [fields](Tools::SWalletResponse& answer) { answer.fields = fields; };
  }
  static Answer Rewards(std::vector<std::string> rewards, int64_t stamp)
  {
    return [rewards, stamp](Tools::SWalletResponse& answer) {
      answer.rewards = rewards;
      answer.rewardsIterator = stamp;
    };
  }

  int32_t PendingCoins() const { return manager->GetPendingCoins(); }
  int32_t PendingGems() const { return manager->GetPendingGems(); }
  int32_t CoinAdjustment() const { return manager->ReadAdjustment(0); }
  // Dialogs the wallet asked the game to show, in order.
  std::vector<int> Shown() const
  {
    std::vector<int> shown;
    for (size_t i = 0; i < events.ids.size(); ++i)
      if (events.ids[i] == int(Ovenfly::EUserEventType::ShowDialog))
        shown.push_back(events.values[i]);
    return shown;
  }

  EventRecorder events;
  WalletStateHud* hud = nullptr; // owned by the game data
  WalletStateDialogs* dialogs = nullptr;
  WalletStateServer* stateServer = nullptr;
  WalletStateTasks* tasks = nullptr;
};
