/*
 * Opens the wallet dialogs through the fixture's manager, taps their buttons or steps their clock
 * by hand with Update, and reads back what reached the fake wallet host, the display buttons and
 * the game. Each test sets plain fields of `wallet` to choose the wallet's answers, so the fields
 * must hold their values before the show, tap or update that reads them. Lists such as `sending`
 * and `delays` grow with each call to the host and have to be cleared or replaced between rounds.
 * A tapped dialog counts as closed at once, but its closing work is complete only after
 * ProcessClosingDialogs(true).
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Src/Dialogs/Wallet/ovCurrencyIntegrityDialog.h"
#include "Src/Dialogs/Wallet/ovCurrencyNoInternetDialog.h"
#include "Src/Dialogs/Wallet/ovCurrencyRollbackDialog.h"
#include "Src/Dialogs/Wallet/ovCurrencySessionDialog.h"
#include "Src/Dialogs/Wallet/ovCurrencyTimeoutDialog.h"
#include "Src/Dialogs/Kit/ovDialogRenderer.h"
#include "Src/Dialogs/Wallet/ovServerGiftsDialog.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveDataView.h"
#include "Tests/Ovenfly/WalletDialogsSupport.h"

namespace {

using namespace WalletDialogsSupport;

// Both rollback kinds are in the list, and the reapply count at the end of the first test relies
// on that.
constexpr int kVerdictIds[] = {EDialogID::CurrencyNoInternet, EDialogID::CurrencyTimeout,
                               EDialogID::CurrencyRollback,   EDialogID::IntegrityError,
                               EDialogID::ServerGifts,        EDialogID::SessionInProgress,
                               EDialogID::CurrencyCheaterRollback};

// Null, an object that is not a text and a text without a string all read as "", so EXPECT_STREQ
// never gets a null pointer. A missing text therefore looks like an empty one, which is why
// callers expecting "" assert the object first.
const char* VerdictText(IObject* object)
{
  const auto* text = dynamic_cast<const Ulmara::Layout::CTextObject*>(object);
  return text && text->GetText() ? text->GetText() : "";
}

using WalletVerdictDialogsTest = WalletDialogsFixture;

TEST_F(WalletVerdictDialogsTest, ShowingPausesSendingAndRestsTheDisplayUntilClosed)
{
  for (int kind : kVerdictIds) {
    SCOPED_TRACE(kind);
    // The list carries over from one kind to the next; without the clear the second round would
    // start from {false, true}.
    wallet.sending.clear();
    Show<CCurrencyVerdictDialog>(kind);
    EXPECT_EQ(wallet.sending, std::vector<bool>{false});
    // All four buttons must rest while the verdict is up, but just the two add buttons are checked
    // again after the close.
    for (unsigned part : {ButtonAddCoins, ButtonAddGems, ButtonMenu, ButtonTasks})
      EXPECT_EQ(HudState(part), Disabled) << part;
    // Closing with true finishes the close here, since the resume is expected right away without
    // ProcessClosingDialogs.
    EXPECT_TRUE(manager->CloseDialog(kind, true));
    EXPECT_EQ(wallet.sending, (std::vector<bool>{false, true}));
    for (unsigned part : {ButtonAddCoins, ButtonAddGems})
      EXPECT_EQ(HudState(part), Available) << part;
  }
  // `wallet` is not replaced inside the loop, so this is the sum over all seven kinds: one for
  // each of the two rollback kinds and none for the other five.
  EXPECT_EQ(wallet.reapplies, 2) << "each rollback applies the restored progress again";
}

TEST_F(WalletVerdictDialogsTest, ClosedByAnotherDialogsOpeningSendingResumes)
{
  Show<CCurrencyVerdictDialog>(EDialogID::CurrencyNoInternet);
  // Not kept below: the wallet replaces its dialog on top.
  manager->ShowDialog(EDialogID::CurrencyTimeout, false, 0);
  manager->ProcessClosingDialogs(true);
  // Each false comes from one dialog being shown. The first dialog's close must not add a true, or
  // sending would run while the second verdict is still up.
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::CurrencyNoInternet));
  // The replaced dialog's close finishes after the new one was shown.
  EXPECT_EQ(wallet.sending, (std::vector<bool>{false, false}));
  manager->CloseAllDialogs(true, true);
  // Two pauses are undone by a single resume, sent when the last verdict goes.
  EXPECT_EQ(wallet.sending, (std::vector<bool>{false, false, true}));
}

TEST_F(WalletVerdictDialogsTest, HiddenDisplayButtonsAreLeftAlone)
{
  hud->SetButtonsLocked(true);
  // Pressed is a marker: opening a verdict would write Disabled and closing it Available, so a
  // state that stays Pressed proves that neither touched the locked display.
  hud->GetButton(ButtonAddCoins)->SetState(Pressed);
  Show<CCurrencyVerdictDialog>(EDialogID::IntegrityError);
  EXPECT_EQ(HudState(ButtonAddCoins), Pressed);
  manager->CloseDialog(EDialogID::IntegrityError, true);
  EXPECT_EQ(HudState(ButtonAddCoins), Pressed);
}

TEST_F(WalletVerdictDialogsTest, ARetryWaitsSevenSecondsWithTheSpinnerSlidingInAndChecksEverySecond)
{
  // Keeps the integrity problem in place, so the tap has to start a wait instead of closing the
  // dialog.
  wallet.synchronised = false;
  auto& integrity = Show<CCurrencyIntegrityDialog>(EDialogID::IntegrityError);
  ASSERT_NE(integrity.GetSpinner(), nullptr);
  ASSERT_NE(integrity.GetMovingText(), nullptr);
  EXPECT_FALSE(integrity.GetSpinner()->IsVisible());
  EXPECT_TRUE(game->IsUIActive());
  // Read before the tap, as the resting height that the text must be back at when the slide ends.
  const float orig = integrity.GetMovingText()->GetPosition().y;

  Tap(integrity, integrity.GetButton());
  EXPECT_EQ(wallet.delays, std::vector<float>{1.0f});
  // Sending was paused by the show and runs again during the retry, so the wallet gets a chance to
  // settle the problem.
  EXPECT_EQ(wallet.sending.back(), true);
  EXPECT_TRUE(integrity.IsWaiting());
  EXPECT_FALSE(game->IsUIActive());
  EXPECT_TRUE(integrity.GetSpinner()->IsVisible());
  EXPECT_FLOAT_EQ(integrity.GetRetryCheck(), 1.0f);

  // Half the slide: sin(pi/4) of the way.
  integrity.Update(0.15f);
  // 255 * sin(pi/4) is 180.3, cut to 180. The slide takes 0.3 s, so the next step of 0.15 s
  // completes it.
  EXPECT_EQ(integrity.GetSpinnerAlpha(), 180);
  EXPECT_EQ(integrity.GetSpinner()->GetAlphaI(), 180);
  integrity.Update(0.15f);
  EXPECT_EQ(integrity.GetSpinnerAlpha(), 255);
  EXPECT_NEAR(integrity.GetMovingText()->GetPosition().y, orig, 1e-4f);

  // The problem stays: the wait ends after 7 s and the spinner slides out.
  for (int step = 0; step < 26; ++step)
    integrity.Update(0.25f);
  // The two slide steps count towards the wait: 0.3 + 26 * 0.25 = 6.8 s. The next step reaches
  // 7.05 s and ends it.
  EXPECT_TRUE(integrity.IsWaiting()) << "6.8 s";
  integrity.Update(0.25f);
  EXPECT_FALSE(integrity.IsWaiting());
  EXPECT_TRUE(game->IsUIActive());
  EXPECT_TRUE(integrity.GetSpinner()->IsVisible()) << "kept for the fade";
  // Two steps make 0.5 s, longer than the 0.3 s slide, so the spinner is fully out at 7.55 s.
  integrity.Update(0.25f);
  integrity.Update(0.25f);
  EXPECT_EQ(integrity.GetSpinnerAlpha(), 0);
  EXPECT_FALSE(integrity.GetSpinner()->IsVisible());
  EXPECT_TRUE(manager->IsDialogOpen(EDialogID::IntegrityError));

  // Once gone, the next one-second check closes the dialog.
  wallet.synchronised = true;
  // The checks go on after the wait has ended. This step reaches 7.8 s, short of the next whole
  // second, and the one after it reaches 8.05 s and runs the check.
  integrity.Update(0.25f);
  EXPECT_TRUE(manager->IsDialogOpen(EDialogID::IntegrityError)) << "7.8 s after the tap";
  integrity.Update(0.25f);
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::IntegrityError)) << "the check of 8 s";
}

TEST_F(WalletVerdictDialogsTest, EachRetryTestsItsOwnProblem)
{
  struct Case {
    int kind;
    void (*set)(FakeWalletHost&);
    bool closes;
    bool waits;
  };
  // The rows set a lasting problem against a state that no longer counts as one for that dialog. A
  // queue that is not empty lets the integrity dialog close unless integrityProblem is set too,
  // while it keeps the timeout dialog waiting. The session and no-internet dialogs close despite
  // their problem once the wallet is not authoritative.
  const Case cases[] = {
      {EDialogID::IntegrityError, [](FakeWalletHost& w) { w.queueEmpty = false, w.integrityProblem = true; }, false, true},
      {EDialogID::IntegrityError, [](FakeWalletHost& w) { w.queueEmpty = false; }, true, false},
      {EDialogID::SessionInProgress, [](FakeWalletHost& w) { w.session = false, w.queueEmpty = false; }, false, true},
      {EDialogID::SessionInProgress,
       [](FakeWalletHost& w) { w.session = false, w.queueEmpty = false, w.authoritative = false; }, true, false},
      {EDialogID::CurrencyTimeout, [](FakeWalletHost& w) { w.session = false, w.queueEmpty = false; }, false, true},
      {EDialogID::CurrencyTimeout, [](FakeWalletHost& w) { w.session = false; }, true, false},
      {EDialogID::CurrencyNoInternet, [](FakeWalletHost& w) { w.probeTime = 5000; }, false, true},
      {EDialogID::CurrencyNoInternet, [](FakeWalletHost& w) { w.probeTime = 5000, w.authoritative = false; }, true,
       false},
      {EDialogID::CurrencyNoInternet, [](FakeWalletHost& w) { w.failures = 1, w.queueEmpty = false; }, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // A fresh host drops the fields set by the row before and empties `delays`, which is compared
    // as a whole list below.
    wallet = FakeWalletHost{};
    c.set(wallet);
    auto& retry = Show<CCurrencyRetryDialog>(c.kind);
    Tap(retry, retry.GetButton());
    // Closing and waiting are opposites in every row, yet both are checked, so a dialog that
    // closes but stays in its wait is caught.
    EXPECT_EQ(!manager->IsDialogOpen(c.kind), c.closes);
    EXPECT_EQ(retry.IsWaiting(), c.waits);
    // The session dialog set the delay when shown, not on the tap.
    EXPECT_EQ(wallet.delays, std::vector<float>{1.0f});
    // Rows that wait leave their dialog open, and the next row may show the same kind again.
    manager->CloseAllDialogs(true, true);
  }
}

TEST_F(WalletVerdictDialogsTest, NoInternetReprobesOnlySettledProbesAndRunsTheCallbackOnceBack)
{
  // The probes are still running, so a tap must not start another round of them.
  wallet.probesFinished = false;
  wallet.reachable = false;
  int retried = 0;
  Dialog<CCurrencyNoInternetDialog>(EDialogID::CurrencyNoInternet)
      .SetRetryCallback(MakeButtonCallback([&retried] { ++retried; }));
  auto& notice = Show<CCurrencyNoInternetDialog>(EDialogID::CurrencyNoInternet);
  // The callback was set before the show, so showing the dialog must not drop it.
  ASSERT_TRUE(notice.HasRetryCallback());
  Tap(notice, notice.GetButton());
  EXPECT_EQ(wallet.reprobes, 0) << "still probing";
  EXPECT_TRUE(manager->IsDialogOpen(EDialogID::CurrencyNoInternet));

  // While waiting the buttons rest; the wait ends after 7 s.
  EXPECT_FALSE(game->IsUIActive());
  // 28 * 0.25 is exactly 7 s, so the wait has to end on reaching the limit, not after passing it.
  for (int step = 0; step < 28; ++step)
    notice.Update(0.25f);
  EXPECT_TRUE(game->IsUIActive());
  EXPECT_TRUE(manager->IsDialogOpen(EDialogID::CurrencyNoInternet));
  wallet.probesFinished = true;
  // The connection is still down but the probes have settled, so this second tap asks for one new
  // round.
  Tap(notice, notice.GetButton());
  EXPECT_EQ(wallet.reprobes, 1);

  wallet.reachable = true;
  // Four steps make one second, enough to reach the next check. That check closes the dialog and
  // runs the callback without another tap.
  for (int step = 0; step < 4; ++step)
    notice.Update(0.25f);
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::CurrencyNoInternet));
  EXPECT_EQ(retried, 1);
  EXPECT_FALSE(notice.HasRetryCallback());
}

TEST_F(WalletVerdictDialogsTest, TimeoutWithARetryCallbackClosesOnTheFirstTapAndCallsItOnce)
{
  // This state makes a timeout dialog without a callback wait after the tap, so the close below is
  // due to the callback.
  wallet.session = false;
  wallet.queueEmpty = false;
  int retried = 0;
  auto& timeout = Dialog<CCurrencyTimeoutDialog>(EDialogID::CurrencyTimeout);
  timeout.SetRetryCallback(MakeButtonCallback([&retried] { ++retried; }));
  Show<CCurrencyTimeoutDialog>(EDialogID::CurrencyTimeout);
  Tap(timeout, timeout.GetButton());
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::CurrencyTimeout));
  EXPECT_EQ(retried, 1);
  EXPECT_TRUE(game->IsUIActive());
  // Two more seconds would cover further one-second checks, and none of them may run the callback
  // a second time.
  for (int step = 0; step < 8; ++step)
    timeout.Update(0.25f);
  EXPECT_EQ(retried, 1);
}

TEST_F(WalletVerdictDialogsTest, TheSupportCodePrintsIntoItsOwnText)
{
  for (int kind : {EDialogID::CurrencyNoInternet, EDialogID::CurrencyTimeout}) {
    SCOPED_TRACE(kind);
    auto& retry = Dialog<CCurrencyRetryDialog>(kind);
    // Set before the show, when the text may not be bound yet, so the dialog has to keep the
    // number and print it later. The calls after the show must change the text at once.
    retry.SetSupportCode(17);
    Show<CCurrencyRetryDialog>(kind);
    ASSERT_NE(retry.GetSupportCodeText(), nullptr);
    EXPECT_STREQ(VerdictText(retry.GetSupportCodeText()), "Code 17") << "printed when bound";
    retry.SetSupportCode(4711);
    EXPECT_STREQ(VerdictText(retry.GetSupportCodeText()), "Code 4711");
    retry.SetSupportCode(-1);
    EXPECT_STREQ(VerdictText(retry.GetSupportCodeText()), "") << "no code, no text";
    manager->CloseAllDialogs(true, true);
  }
}

// A dialog opened before any failure was reported (a passive account's
// never are) has no code to show.
TEST_F(WalletVerdictDialogsTest, ADialogWithNoFailureToReportShowsNoSupportCode)
{
  for (int kind : {EDialogID::CurrencyNoInternet, EDialogID::CurrencyTimeout}) {
    SCOPED_TRACE(kind);
    auto& retry = Dialog<CCurrencyRetryDialog>(kind);
    Show<CCurrencyRetryDialog>(kind);
    ASSERT_NE(retry.GetSupportCodeText(), nullptr);
    EXPECT_STREQ(VerdictText(retry.GetSupportCodeText()), "") << "never given a code";
    // A real code first, so that the 0 has something to clear; otherwise an empty text would prove
    // nothing.
    retry.SetSupportCode(3);
    retry.SetSupportCode(0);
    EXPECT_STREQ(VerdictText(retry.GetSupportCodeText()), "") << "the code of no failure";
    manager->CloseAllDialogs(true, true);
  }
}

TEST_F(WalletVerdictDialogsTest, TheTextsFollowTheMode)
{
  // The timeout dialog appears in both modes: it offers another try with an authoritative wallet
  // and a plain OK without one. Exactly one of the two texts shows in each row.
  const struct {
    int kind;
    bool authoritative;
    bool ok, tryAgain;
  } cases[] = {{EDialogID::IntegrityError, true, false, true},
               {EDialogID::CurrencyNoInternet, true, false, true},
               {EDialogID::CurrencyTimeout, true, false, true},
               {EDialogID::CurrencyTimeout, false, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    wallet.authoritative = c.authoritative;
    Show<CCurrencyRetryDialog>(c.kind);
    Ulmara::Layout::CLayout2D* layout = Dialog<CCurrencyRetryDialog>(c.kind).GetLayout();
    EXPECT_EQ(layout->FindObject("root/Ok")->IsVisible(), c.ok);
    EXPECT_EQ(layout->FindObject("root/TryAgain")->IsVisible(), c.tryAgain);
    manager->CloseAllDialogs(true, true);
  }
}

TEST_F(WalletVerdictDialogsTest, PrivacyPolicyStaysAboveTheVerdictsThatKeepIt)
{
  const struct {
    int kind;
    std::vector<int> top;
  } cases[] = {
      {EDialogID::IntegrityError, {EDialogID::IntegrityError, EDialogID::PrivacyPolicy}},
      {EDialogID::SessionInProgress, {EDialogID::SessionInProgress, EDialogID::PrivacyPolicy}},
      {EDialogID::CurrencyTimeout, {EDialogID::CurrencyTimeout, EDialogID::PrivacyPolicy}},
      {EDialogID::CurrencyNoInternet, {EDialogID::PrivacyPolicy, EDialogID::CurrencyNoInternet}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Show<CCurrencyRetryDialog>(c.kind);
    manager->ShowDialog(EDialogID::PrivacyPolicy, true, 0);
    // Updates is in none of the expected pairs: although it is asked for last, it must not end up
    // among the top two.
    manager->ShowDialog(EDialogID::Updates, true, 0);
    const std::vector<int> stack = Stack();
    // Guards the end() - 2 below, which would be out of range on a shorter stack.
    ASSERT_GE(stack.size(), 2u);
    // The last element is the top. Three verdicts leave the privacy policy above them, while the
    // no-internet notice goes above it.
    EXPECT_EQ(std::vector<int>(stack.end() - 2, stack.end()), c.top);
    manager->CloseAllDialogs(true, true);
  }
}

TEST_F(WalletVerdictDialogsTest, TheRollbackButtonClosesAndTheBackdropRefreshesOnce)
{
  auto& rollback = Show<CCurrencyRollbackDialog>(EDialogID::CurrencyCheaterRollback);
  ASSERT_NE(rollback.GetButton(), nullptr);
  // Cleared by hand so that a request left by the show cannot pass for the one made by the first
  // Update. The second clear shows that later updates make none.
  manager->GetRenderer()->m_bRefreshRequested = false;
  rollback.Update(0.1f);
  EXPECT_TRUE(manager->GetRenderer()->m_bRefreshRequested);
  manager->GetRenderer()->m_bRefreshRequested = false;
  rollback.Update(0.1f);
  EXPECT_FALSE(manager->GetRenderer()->m_bRefreshRequested);
  Tap(rollback, rollback.GetButton());
  EXPECT_FALSE(manager->IsDialogOpen(EDialogID::CurrencyCheaterRollback));
  // The tap has only started the close; the restored progress is checked once the close is
  // finished.
  manager->ProcessClosingDialogs(true);
  EXPECT_EQ(wallet.reapplies, 1);
  EXPECT_TRUE(game->IsUIActive());
}

TEST_F(WalletVerdictDialogsTest, GiftsStandAtTheirRowAndTheTapCreditsThem)
{
  // A single gift stands at height 0. With both, the coins move up to 0.1 and the gems down to
  // -0.1, so the rows do not overlap.
  const struct {
    int32_t coins, gems;
    float coinY, gemY;
  } cases[] = {{50, 0, 0.0f, 0.0f}, {0, 7, 0.0f, 0.0f}, {50, 7, 0.1f, -0.1f}};
  for (const auto& c : cases) {
    // Packs both amounts into one number for the trace: 50 coins and 7 gems read as 5007.
    SCOPED_TRACE(c.coins * 100 + c.gems);
    wallet = FakeWalletHost{};
    wallet.giftCoins = c.coins;
    wallet.giftGems = c.gems;
    SSaveDataView* save = game->GetSaveView();
    // The save is shared by all rows and keeps earlier credits, so the balances are compared with
    // what they were before this row.
    const uint32_t coinsBefore = save->Coins(), gemsBefore = save->Gems();
    // The result is dropped on purpose: reading the sounds empties their record, and the check
    // after the tap expects just one.
    Sounds();
    auto& gifts = Show<CServerGiftsDialog>(EDialogID::ServerGifts);
    ASSERT_NE(gifts.GetCoinText(), nullptr);
    ASSERT_NE(gifts.GetGemIcon(), nullptr);
    EXPECT_EQ(gifts.GetCoinText()->IsVisible(), c.coins > 0);
    EXPECT_EQ(gifts.GetCoinIcon()->IsVisible(), c.coins > 0);
    EXPECT_EQ(gifts.GetGemText()->IsVisible(), c.gems > 0);
    if (c.coins > 0) {
      EXPECT_STREQ(VerdictText(gifts.GetCoinText()), "50");
      EXPECT_NEAR(gifts.GetCoinText()->GetPosition().y, c.coinY, 1e-4f);
      EXPECT_NEAR(gifts.GetCoinText()->GetPosition().x, -0.2f, 1e-4f) << "x stays";
    }
    if (c.gems > 0) {
      EXPECT_STREQ(VerdictText(gifts.GetGemText()), "7");
      EXPECT_NEAR(gifts.GetGemIcon()->GetPosition().y, c.gemY, 1e-4f);
    }
    events.ids.clear();
    Tap(gifts, gifts.GetButton());
    EXPECT_EQ(wallet.giftCoins, 0);
    EXPECT_EQ(wallet.giftGems, 0);
    EXPECT_EQ(save->Coins(), coinsBefore + uint32_t(c.coins));
    EXPECT_EQ(save->Gems(), gemsBefore + uint32_t(c.gems));
    EXPECT_EQ(events.Count(int(EUserEventType::CoinsAddedToBalance)), c.coins > 0 ? 1 : 0);
    EXPECT_EQ(events.Count(int(EUserEventType::EarnedGems)), c.gems > 0 ? 1 : 0);
    // One call takes both amounts off together, with 0 for the absent kind: the first row gives
    // {50, 0}.
    EXPECT_EQ(wallet.subtracted, (std::vector<std::pair<int32_t, int32_t>>{{c.coins, c.gems}}));
    EXPECT_EQ(Sounds(), std::vector<std::string>{"SoundLoader.Play 5"});
    EXPECT_FALSE(manager->IsDialogOpen(EDialogID::ServerGifts));
    // Sending resumes when the close is finished, not at the tap.
    manager->ProcessClosingDialogs(true);
    EXPECT_EQ(wallet.sending.back(), true);
  }
}

} // namespace
