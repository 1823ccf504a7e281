#pragma once
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Currency/Client.h"
#include "Currency/RefOrString.h"
#include "Platform/System/DataFolder.h"
#include "Src/Currency/ovCommandRequest.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Currency/ovRequestQueue.h"
#include "Src/Save/ovInfoSaver.h"
#include "Tests/Currency/WalletTestServer.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"

// An account request of a kind the manager asks for; it goes out as a
// "create" so that the wallet server answers it.
class WalletFakeAccountRequest : public Ovenfly::Currency::Request {
public:
  WalletFakeAccountRequest(Ovenfly::ICurrencyManager* owner, Ovenfly::Currency::ERequestKind kind) : Request(owner, kind)
  {
    m_iPriority = 40;
  }
  void Send(const currency::RefOrString&) override
  {
    m_sRequestId = m_pOwner->GetClient().Create();
    m_bSent = true;
  }
};

// A currency manager over fresh game data, its wallet server on loopback
// named by the online settings of the data folder. Account requests are
// fakes that the test counts; failures reported to the player are noted.
class WalletManagerTest : public GameDataTest {
protected:
  static constexpr const char* kWalletKey = "Kq3vT8mZp1Lx7Rb2";

  void SetUp() override
  {
    GameDataTest::SetUp();
    Platform::System::SetDataFolder(MakeTestDir(std::string("wallet_manager_") +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                    "/");
    Make(false);
  }
  void TearDown() override
  {
    manager.reset();
    Platform::System::SetDataFolder("");
    GameDataTest::TearDown();
  }

  // Without online settings nothing is ever sent.
  void WriteOnlineSettings()
  {
    std::ofstream(Platform::System::GetDataFolder() + "online.json")
        << "{\"walletAddress\":\"" << server.Address() << "\",\"signingKey\":\"" << kWalletKey
        << "\",\"probeHosts\":[\"" << server.Address() << "\"],\"networkAvailable\":true}";
  }
  Ovenfly::CCurrencyManager& Start()
  {
    Ovenfly::SCurrencyParts parts;
    parts.accountRequest = [this](Ovenfly::ICurrencyManager& owner, Ovenfly::Currency::ERequestKind kind) {
      made.push_back(kind);
      return new WalletFakeAccountRequest(&owner, kind);
    };
    parts.reportFailure = [this](int32_t status) { reported.push_back(status); };
    manager = std::make_unique<Ovenfly::CCurrencyManager>(std::move(parts));
    return *manager;
  }

  Ovenfly::SInfoValuePair& Wallet() { return game->GetInfoSaver()->FlagWordGroup(); }
  void SetWalletFlags(int32_t flags) { Wallet().Set(Ovenfly::CIntArrayInfoSaver::kFlagWordIndex, flags); }
  // A player with an account set up on the server, logged out.
  void StoreAccount(const std::string& token)
  {
    std::memcpy(data->Byte(273712), token.data(), token.size());
    SetWalletFlags(1);
  }

  // Kinds waiting or in flight, in queue order.
  std::vector<Ovenfly::Currency::ERequestKind> Queued()
  {
    Ovenfly::Currency::RequestQueue& queue = manager->GetRequestQueue();
    auto lock = queue.Lock();
    std::vector<Ovenfly::Currency::ERequestKind> kinds;
    for (const auto& request : queue.GetInFlight())
      kinds.push_back(request->m_eKind);
    for (const auto& request : queue.GetPending())
      kinds.push_back(request->m_eKind);
    return kinds;
  }
  std::vector<const Ovenfly::Currency::CommandRequest*> QueuedCommands(const std::string& name)
  {
    Ovenfly::Currency::RequestQueue& queue = manager->GetRequestQueue();
    auto lock = queue.Lock();
    std::vector<const Ovenfly::Currency::CommandRequest*> commands;
    for (const auto& request : queue.GetPending())
      if (request->m_eKind == Ovenfly::Currency::kRequestCommand &&
          static_cast<const Ovenfly::Currency::CommandRequest&>(*request).m_sCommandName == name)
        commands.push_back(static_cast<const Ovenfly::Currency::CommandRequest*>(request.get()));
    return commands;
  }
  // Messages that carried a request holding the text.
  int Served(const std::string& text) const
  {
    int count = 0;
    for (const SServedMessage& message : server.Messages())
      if (!message.requestIds.empty() && message.bytes.find(text) != std::string::npos)
        ++count;
    return count;
  }

  // Runs frames of the given length until the condition holds; false when
  // it never did within many frames and a generous real time.
  bool Pump(const std::function<bool()>& done, float frame = 0.05f)
  {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      manager->Update(frame);
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  WalletNetScope scope;
  WalletTestServer server{kWalletKey, kWalletDeviceMs};
  std::unique_ptr<Ovenfly::CCurrencyManager> manager;
  std::vector<Ovenfly::Currency::ERequestKind> made;
  std::vector<int32_t> reported;
};
