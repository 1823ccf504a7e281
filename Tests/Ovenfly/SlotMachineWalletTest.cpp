/*
 * Runs one spin of the slot machine dialog against a real wallet client and the loopback wallet
 * server. The game data is rebuilt so that its server manager hands out the fixture's client,
 * through which the dialog sends its request. Pump then runs until the answer has reached the
 * dialog, which shows the line and keeps the prize pending.
 */
#include <gtest/gtest.h>

#include "Src/Dialogs/LootBox/ovSlotMachineDialog.h"
#include "Tests/Ovenfly/WalletManagerSupport.h"

namespace {

// The game data's wallet client is the test's.
class CasinoServer : public FakeServer {
public:
  CasinoServer(PartLog& log, const std::unique_ptr<Ovenfly::CCurrencyManager>& wallet)
    : FakeServer(log, "Server"), m_wallet(wallet)
  {
  }
  Ovenfly::CCurrencyManager* GetCurrencyManager() const override { return m_wallet.get(); }

private:
  // A reference to the fixture's pointer, not to the client, so a client put there later is found
  // too. The fixture must outlive this object.
  const std::unique_ptr<Ovenfly::CCurrencyManager>& m_wallet;
};

// The slot machine over the game data's own wallet client, which talks to
// the loopback wallet server; every answer carries the casino outcome.
class SlotMachineWalletTest : public WalletManagerTest {
protected:
  void SetUp() override
  {
    WalletManagerTest::SetUp();
    // The base's game data has the wrong parts, so it is released and built again with the server
    // above.
    game->ReleaseManagers();
    game.reset();
    Ovenfly::SGameParts parts = AllParts();
    parts.server = [this](Ovenfly::CGameData&) -> Ovenfly::IServerManager* { return new CasinoServer(log, manager); };
    parts.currency = [](Ovenfly::CGameData&) -> Ovenfly::CCurrencyManager* { return nullptr; };
    Make(true, std::move(parts));
    game->Init();
    WriteOnlineSettings();
    StoreAccount("player.AAEC");
    Start();
    manager->SetSession("session.AAEC");
    manager->SetActiveMode(true);
    server.SetPlan([this](const SServedMessage& message) {
      std::string bytes;
      for (const std::string& id : message.requestIds) {
        Tools::SWalletResponse answer = server.AnswerTo(id);
        // The outcome is added to the answer of each request in the message, with id and coins as
        // JSON numbers rather than texts.
        answer.extra = R"({"type":"coins","id":1,"coins":500})";
        bytes += server.Write(answer);
      }
      return SServerReply{bytes};
    });
    data->coins = 100;
  }
  void TearDown() override
  {
    // The dialog was built on the game data, so it must go before the base tears that down.
    dialog.reset();
    WalletManagerTest::TearDown();
  }

  std::unique_ptr<Ovenfly::CSlotMachineDialog> dialog;
};

TEST_F(SlotMachineWalletTest, ASpinTakesItsOutcomeFromTheWalletServer)
{
  Tools::SlotMachineLightsXml config;
  // No chances and no prizes are configured, so the line and the 500 coins below can only come
  // from the server.
  config.options = {{{"Nr", "1"}, {"CostCoins", "25"}}};
  WriteXml(Ovenfly::CSlotMachineDialog::kConfigName, "SlotMachineLights.xml", Tools::WriteSlotMachineLightsXml(config));
  dialog = std::make_unique<Ovenfly::CSlotMachineDialog>(game.get());
  dialog->LoadLightsConfig();
  dialog->StartSpin(0);
  // 100 - 25 = 75: the cost is taken at the start, before any answer arrives.
  EXPECT_EQ(data->coins, 75u);
  ASSERT_TRUE(dialog->IsAwaitingAnswer());
  ASSERT_TRUE(Pump([this] { return !dialog->IsAwaitingAnswer(); }));
  EXPECT_EQ(Served("casino"), 1);
  for (int reel = 0; reel < 3; ++reel)
    EXPECT_EQ(dialog->Result(reel, 1), (Ovenfly::CSlotMachineDialog::SSymbol{Ovenfly::CSlotMachineDialog::Coin, 1}));
  EXPECT_EQ(dialog->GetPendingCoins(), 500);
  EXPECT_EQ(dialog->GetRequestKind(), Ovenfly::CSlotMachineDialog::NoRequest);
  EXPECT_EQ(manager->GetExtra("casino", "type"), "") << "the answer is used once";
}

} // namespace
