// Every wallet verdict can be left: a game without a wallet server answers
// the no-connection notice with an OK that closes it, and Escape closes any
// of them, back to the dialog beneath.
#include <gtest/gtest.h>

#include <vector>

#include "Framework/Layout/ulIObject.h"
#include "Src/Dialogs/Wallet/ovCurrencyNoInternetDialog.h"
#include "Src/Game/ovGameData.h"
#include "Tests/Ovenfly/WalletDialogsSupport.h"

namespace {

using namespace WalletDialogsSupport;

// Adds a tap that goes through the manager by position, so the top dialog itself has to find its
// button under the point.
class WalletWayOutTest : public WalletDialogsFixture {
protected:
  // A press and a release where the button is, as the screens hand them on.
  void TapThroughManager(CButtonNode* button)
  {
    // A failed ASSERT leaves this helper only; the calling test carries on with its own checks.
    ASSERT_NE(button, nullptr);
    Vector2 point;
    ASSERT_TRUE(button->GetTapPoint(point));
    manager->OnTopDialogPointerDown(point);
    manager->OnTopDialogPointerUp(point);
  }
};

TEST_F(WalletWayOutTest, OfflineTheNoConnectionNoticeSaysOkAndItsButtonReturnsToTheDialogBeneath)
{
  wallet.configured = false;
  // The connection stays down throughout, so the dialog closes because of its OK and not because
  // the problem went away.
  wallet.reachable = false;
  manager->ShowDialog(EDialogID::PrivacyPolicy, false, 0);
  auto& notice = Show<CCurrencyNoInternetDialog>(EDialogID::CurrencyNoInternet);
  Ulmara::Layout::CLayout2D* layout = notice.GetLayout();
  ASSERT_NE(layout, nullptr);
  EXPECT_TRUE(layout->FindObject("root/Ok")->IsVisible()) << "nothing to try again without a server";
  EXPECT_FALSE(layout->FindObject("root/TryAgain")->IsVisible());

  TapThroughManager(notice.GetButton());
  // Finishes the close, so the stack read next holds just the dialog that stood beneath.
  manager->ProcessClosingDialogs(true);
  EXPECT_EQ(Stack(), std::vector<int>{EDialogID::PrivacyPolicy});
  EXPECT_EQ(wallet.reprobes, 0);
  EXPECT_TRUE(game->IsUIActive());
}

TEST_F(WalletWayOutTest, WithAServerTheButtonStillWaitsForTheConnection)
{
  // `configured` keeps its default here, and that field is what separates this case from the one
  // above.
  wallet.reachable = false;
  auto& notice = Show<CCurrencyNoInternetDialog>(EDialogID::CurrencyNoInternet);
  EXPECT_FALSE(notice.GetLayout()->FindObject("root/Ok")->IsVisible());
  TapThroughManager(notice.GetButton());
  EXPECT_TRUE(manager->IsTopDialog(EDialogID::CurrencyNoInternet));
  EXPECT_TRUE(notice.IsWaiting());
}

TEST_F(WalletWayOutTest, EscapeClosesEveryVerdictBackToTheDialogBeneath)
{
  // All four problems are set at once, so no verdict can close because its own problem has passed;
  // Escape alone has to do it.
  wallet.reachable = false;
  wallet.session = false;
  wallet.synchronised = false;
  wallet.queueEmpty = false;
  for (const bool configured : {true, false})
    for (int kind : {EDialogID::CurrencyNoInternet, EDialogID::CurrencyTimeout, EDialogID::CurrencyRollback,
                     EDialogID::IntegrityError, EDialogID::ServerGifts, EDialogID::SessionInProgress,
                     EDialogID::CurrencyCheaterRollback}) {
      SCOPED_TRACE(testing::Message() << kind << (configured ? " with a server" : " offline"));
      wallet.configured = configured;
      manager->ShowDialog(EDialogID::Updates, false, 0);
      // The common base type is enough, as nothing specific to one dialog is called.
      Show<CBaseDialogNode>(kind);
      EXPECT_TRUE(manager->GoBack());
      manager->ProcessClosingDialogs(true);
      EXPECT_EQ(Stack(), std::vector<int>{EDialogID::Updates});
      // Removes Updates as well, so each of the 14 rounds starts from an empty stack and the last
      // GoBack finds nothing to close.
      manager->CloseAllDialogs(true, true);
    }
  EXPECT_FALSE(manager->GoBack()) << "nothing open: the key is the screen's";
}

} // namespace
