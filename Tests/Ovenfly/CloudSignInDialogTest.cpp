/*
 * Checks the cloud sign-in dialog: what its two buttons do with and without a connection, and how
 * it changes the display buttons for adding coins and gems while open. The connection is simulated
 * in two parts, a fixed system profile and the wallet's reachable flag, and OK needs both.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Platform/System/Connectivity.h"
#include "Src/Dialogs/Wallet/ovCloudSignInDialog.h"
#include "Tests/Ovenfly/WalletDialogsSupport.h"

namespace {

using namespace WalletDialogsSupport;
using CloudLevel = Platform::System::NetworkConnectivityLevel;

class CloudSignInDialogTest : public WalletDialogsFixture {
protected:
  void TearDown() override
  {
    // The fixed profile is global and would otherwise reach into later tests.
    Platform::System::UnfixInternetConnectionProfile();
    WalletDialogsFixture::TearDown();
  }
  static void CloudOnline(bool online)
  {
    if (online)
      Platform::System::FixInternetConnectionProfile(Platform::System::ConnectionProfile{CloudLevel::InternetAccess});
    else
      Platform::System::FixInternetConnectionProfile(std::nullopt);
  }
};

TEST_F(CloudSignInDialogTest, OkWithoutInternetShowsTheNoticeAndStaysOpen)
{
  // Either missing part brings one notice and keeps the dialog open; only with both does OK close
  // it.
  const struct {
    bool online, reachable;
    int notices;
  } cases[] = {{false, true, 1}, {true, false, 1}, {true, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.online * 10 + c.reachable);
    CloudOnline(c.online);
    wallet.reachable = c.reachable;
    // The wallet is shared by all cases, so its count starts again for each.
    wallet.noInternetShown = 0;
    auto& cloud = Show<CCloudSignInDialog>(EDialogID::CloudSignIn);
    EXPECT_EQ(HudState(ButtonAddCoins), Disabled);
    Tap(cloud, cloud.GetOkButton());
    EXPECT_EQ(wallet.noInternetShown, c.notices);
    EXPECT_EQ(wallet.withCallback, 0);
    EXPECT_EQ(manager->IsDialogOpen(EDialogID::CloudSignIn), c.notices != 0);
    manager->CloseAllDialogs(true, true);
    EXPECT_EQ(HudState(ButtonAddGems), Available);
  }
}

TEST_F(CloudSignInDialogTest, BothButtonsAreDrawnOnceShown)
{
  auto& cloud = Show<CCloudSignInDialog>(EDialogID::CloudSignIn);
  for (const char* button : {"Ok", "Close"})
    EXPECT_TRUE(ButtonLayouts::FaceShown(cloud.GetLayout(), button)) << button;
}

TEST_F(CloudSignInDialogTest, CloseClosesWhateverTheConnection)
{
  CloudOnline(false);
  auto& cloud = Show<CCloudSignInDialog>(EDialogID::CloudSignIn);
  // The dialog counts as closed right after the tap; the display button is checked once the
  // closing has been processed.
  Tap(cloud, cloud.GetCloseButton());
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::CloudSignIn));
  manager->ProcessClosingDialogs(true);
  EXPECT_EQ(wallet.noInternetShown, 0);
  EXPECT_EQ(HudState(ButtonAddCoins), Available);
}

TEST_F(CloudSignInDialogTest, InTheHiddenModeTheDisplayButtonsAreLeftAlone)
{
  // Pressed is neither the Disabled set on opening nor the Available set on closing, so a change
  // by either step would show.
  hud->SetButtonsLocked(true);
  hud->GetButton(ButtonAddGems)->SetState(Pressed);
  Show<CCloudSignInDialog>(EDialogID::CloudSignIn);
  EXPECT_EQ(HudState(ButtonAddGems), Pressed);
  manager->CloseDialog(EDialogID::CloudSignIn, true);
  EXPECT_EQ(HudState(ButtonAddGems), Pressed);
}

TEST_F(CloudSignInDialogTest, ALayoutWithoutButtonsStillShows)
{
  Write("CloudSignIn", {ButtonLayouts::Sprite("Back", "1;1", "0;0", {})});
  Ulmara::CResourceBase* layout = Manager()->FindResource("CloudSignIn");
  // A loaded layout does not pick up the rewritten file, so it is unloaded and read again. Without
  // buttons, a pointer release must simply go unhandled.
  layout->Unload();
  layout->BeginLoad();
  layout->EndLoad();
  auto& cloud = Show<CCloudSignInDialog>(EDialogID::CloudSignIn);
  EXPECT_EQ(cloud.GetOkButton(), nullptr);
  EXPECT_FALSE(cloud.OnPointerUp({0.0f, 0.0f}));
  EXPECT_TRUE(manager->IsDialogOpen(EDialogID::CloudSignIn));
}

} // namespace
