/*
 * Checks when the currency manager shows, replaces, postpones or drops its dialogs while no server
 * can be reached. A test first calls Unreachable, because the settings must be in place before the
 * account starts, and then starts an active or a passive player. It drives the manager with direct
 * calls, dispatched events and Update frames. The outcome is read from the dialogs shown and
 * closed, the pending dialog's number and the timers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Src/Currency/ovCurrencyDelegate.h"
#include "Src/Game/ovEventArgs.h"
#include "Tests/Ovenfly/WalletServerStateSupport.h"
#include "Tests/Common/NullManagers.h"

namespace {

class WalletDialogsListener : public Ovenfly::Currency::CurrencyDelegate {
public:
  void OnAnswersArrived() override { ++arrived; }
  int arrived = 0;
};

class WalletDialogsTutorials : public Ovenfly::NullTutorialsManager {
public:
  void ForceEnd() override { ++ended; }
  int ended = 0;
};

} // namespace

// A wallet that never reaches its server: the probes knock on a closed
// loopback port.
class WalletDialogsTest : public WalletServerStateTest {
protected:
  // The pointer stays null if the game never runs this maker, which is why the test that uses it
  // asserts it first.
  void AdjustParts(Ovenfly::SGameParts& parts) override
  {
    parts.tutorials = [this](Ovenfly::CGameData&) -> Ovenfly::ITutorialsManager* {
      return tutorials = new WalletDialogsTutorials();
    };
  }
  void Unreachable()
  {
    // Settings are read once per data folder.
    const std::string folder = Platform::System::GetDataFolder() + "offline/";
    // The directory must exist before the settings are written, since a file stream creates files
    // but no folders.
    std::filesystem::create_directories(folder);
    Platform::System::SetDataFolder(folder);
    std::ofstream(folder + "online.json")
        << "{\"walletAddress\":\"127.0.0.1:1\",\"signingKey\":\"" << kWalletKey
        << "\",\"probeHosts\":[\"127.0.0.1:1\"],\"networkAvailable\":false}";
  }
  // The list replaces the earlier one, so an empty list means that no dialog is open. The event is
  // sent after the change so that its handlers see the new list.
  void Open(std::vector<int> open)
  {
    dialogs->open = std::move(open);
    dispatcher.Send(int(Ovenfly::EUserEventType::DialogLoaded));
  }
  // Account and flags are stored before the start. The same account started without
  // SetWalletFlags(5) gives the passive player of the tests below.
  Ovenfly::CCurrencyManager& Active()
  {
    StoreAccount("player.AAEC");
    SetWalletFlags(5);
    Ovenfly::CCurrencyManager& wallet = StartAccount();
    return wallet;
  }
  WalletDialogsTutorials* tutorials = nullptr;
};

// With 70 open the request is dropped, not queued: nothing is shown and the pending number stays
// -1. With 63 open, that dialog is closed and 62 takes its place.
TEST_F(WalletDialogsTest, NoInternetWaitsBehindTheGiftsDialog)
{
  Unreachable();
  Ovenfly::CCurrencyManager& wallet = Active();
  Open({70});
  wallet.ShowNoInternetDialog(nullptr);
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(dialogs->closed.empty());
  EXPECT_EQ(wallet.GetPendingDialog(), -1);
  Open({63});
  wallet.ShowNoInternetDialog(nullptr);
  EXPECT_EQ(dialogs->closed, std::vector<int>{63});
  EXPECT_EQ(Shown(), std::vector<int>{62});
}

TEST_F(WalletDialogsTest, ADownloadKeepsTheDialogPendingUntilItEnds)
{
  Unreachable();
  Ovenfly::CCurrencyManager& wallet = Active();
  stateServer->downloading = true;
  wallet.ShowIntegrityDialog();
  EXPECT_EQ(wallet.GetPendingDialog(), 69);
  wallet.ShowNoInternetDialog(nullptr);
  // Only one dialog can be pending, so the later request, 62, replaces 69.
  EXPECT_EQ(wallet.GetPendingDialog(), 62);
  EXPECT_TRUE(Shown().empty());
  stateServer->downloading = false;
  dispatcher.Send(int(Ovenfly::EUserEventType::DlcDownloadCompleted));
  // The end of the download clears the pending number without showing the dialog; a new
  // connectivity check decides that.
  EXPECT_EQ(wallet.GetPendingDialog(), -1);
  EXPECT_TRUE(Shown().empty());
  // The fresh check finds the network gone within a second.
  ASSERT_TRUE(Pump([&] { return wallet.IsConnectivityChecked(); }, 0.0f));
  wallet.Update(1.0f);
  EXPECT_EQ(Shown(), std::vector<int>{62});
}

TEST_F(WalletDialogsTest, APassivePlayerSeesOnlyIntegrityFailures)
{
  Unreachable();
  StoreAccount("player.AAEC");
  Ovenfly::CCurrencyManager& wallet = StartAccount();
  wallet.ReportFailure(22);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(wallet.GetPendingDialog(), -1);
  wallet.ReportFailure(8);
  ASSERT_EQ(Shown().size(), 1u);
  // Either number is accepted: the test fixes that one dialog appears, not which of the two.
  EXPECT_TRUE(Shown()[0] == 62 || Shown()[0] == 69);
}

TEST_F(WalletDialogsTest, TheSupportCodeGoesToTheRetryDialog)
{
  Unreachable();
  Ovenfly::CCurrencyManager& wallet = Active();
  wallet.ReportFailure(22);
  EXPECT_EQ(Shown(), std::vector<int>{62});
  Open({62});
  wallet.SetDialogCode(13);
  // The number handed over isn't the one displayed: 13 reaches the dialog as code 8.
  EXPECT_EQ(dialogs->noInternet.code, 8);
}

TEST_F(WalletDialogsTest, ANewRollbackIsTheCheatersOne)
{
  Unreachable();
  Ovenfly::CCurrencyManager& wallet = Active();
  // Slot 0 starts at 4 and the rollback number is 5, so the first call shows 85 and raises the
  // acknowledged number to 5. The second call finds nothing new and shows 64.
  game->GetInfoSaver()->Group(13).Set(0, 4);
  wallet.SetRollbackNumber(5);
  wallet.ShowRollbackDialog();
  EXPECT_EQ(wallet.GetAcknowledgedRollback(), 5);
  wallet.ShowRollbackDialog();
  EXPECT_EQ(Shown(), (std::vector<int>{85, 64}));
}

TEST_F(WalletDialogsTest, AnOpenCloudDialogHoldsTheSaveTimer)
{
  Unreachable();
  StoreAccount("player.AAEC");
  Ovenfly::CCurrencyManager& wallet = StartAccount();
  Open({28});
  EXPECT_TRUE(wallet.IsCloudDialogOpen());
  wallet.SetSaveTimer(30.0f);
  // Twenty frames of 0.5 make 10 seconds, yet the timer stays at 30. Once the dialog is gone, a
  // single frame brings it to 29.5; both values are exact in a float, so plain equality works.
  for (int frame = 0; frame < 20; ++frame)
    wallet.Update(0.5f);
  EXPECT_EQ(wallet.GetSaveTimer(), 30.0f);
  Open({});
  wallet.Update(0.5f);
  EXPECT_EQ(wallet.GetSaveTimer(), 29.5f);
}

TEST_F(WalletDialogsTest, AnAppliedServerStateEndsItsUpdate)
{
  Unreachable();
  StoreAccount("player.AAEC");
  Ovenfly::CCurrencyManager& wallet = StartAccount();
  WalletDialogsListener answers;
  wallet.AddDelegate(&answers);
  wallet.SetSaveTimer(30.0f);
  wallet.SetPendingNotification(1);
  wallet.Update(1.0f);
  // The wallet holds the address of a local object, so the listener is removed before the test can
  // end.
  wallet.RemoveDelegate(&answers);
  EXPECT_EQ(answers.arrived, 1);
  EXPECT_EQ(wallet.GetPendingNotification(), 0);
  EXPECT_TRUE(wallet.IsRollbackNoticeDue());
  // One second has passed but the timer is unchanged, which shows that the update stopped after
  // applying the state.
  EXPECT_EQ(wallet.GetSaveTimer(), 30.0f);
  EXPECT_EQ(hud->activated, (std::set<unsigned>{2, 4, 128}));
  // The tutorial that guided the replaced screen is ended with it.
  ASSERT_NE(tutorials, nullptr);
  EXPECT_EQ(tutorials->ended, 1);
}

TEST_F(WalletDialogsTest, OnlyAnActivePlayerAsksForTheNetwork)
{
  Unreachable();
  Ovenfly::CCurrencyManager& wallet = Active();
  ASSERT_TRUE(Pump([&] { return wallet.IsConnectivityChecked(); }, 0.0f));
  // The loop ends at the first dialog and gives it at most ten frames, one second in all.
  for (int frame = 0; frame < 10 && Shown().empty(); ++frame)
    wallet.Update(0.1f);
  EXPECT_EQ(Shown(), std::vector<int>{62});
}

TEST_F(WalletDialogsTest, APlayerWhoNeverReachedAServerPlaysOnWithoutDialogs)
{
  Unreachable();
  // No account is stored here. The 400 frames cover 40 seconds, time enough for a late dialog to
  // appear.
  Ovenfly::CCurrencyManager& wallet = StartAccount();
  for (int frame = 0; frame < 400; ++frame)
    wallet.Update(0.1f);
  EXPECT_FALSE(wallet.IsActiveMode());
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(wallet.GetPendingDialog(), -1);
  EXPECT_FALSE(wallet.IsStarting());
}
