/*
 * Drives the challenge reward and start dialogs through taps, events and updates, and checks what
 * they leave in the save, the wallet, the shown layout and the calls to their host. The fixture
 * prepares small layouts and a save with known balances, then each test adjusts the save or the
 * host and opens a dialog. Host, save and dialogs are shared state, so values that matter at
 * opening must be set before OpenReward or OpenStart. Expected amounts follow from the fixture's
 * starting balances and the host's amounts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/Events/ovChallengeRewardDialog.h"
#include "Src/Dialogs/Events/ovChallengeStartDialog.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/ResultScreenFixture.h"

namespace {

using namespace ResultScreenTest;

constexpr int kChallengeRestaurant = 3;
constexpr int kChallengeFirstLevel = 10;

// Answers the dialogs from public fields a test can change at any time, and logs the calls that
// would act on the game as strings in notes. Tests compare the whole vector, so an extra, missing
// or reordered call fails them.
class ChallengeTestHost : public IChallengeDialogHost {
public:
  int GetLocation() const override { return kChallengeRestaurant; }
  int64_t GetEndTime() const override { return end; }
  int64_t GetCurrentTime() const override { return now; }
  bool IsRunning() const override { return running; }
  SChallengeAmounts GetPrice() const override { return price; }
  SChallengeAmounts GetReward() const override { return reward; }
  SChallengeAmounts GetConsolation() const override { return consolation; }
  int GetFirstLevelIndex() const override { return kChallengeFirstLevel; }
  int GetLevelCount() const override { return 3; }
  bool IsConsolationDue() const override { return consolationDue; }
  void UpdateState() override { notes.push_back("UpdateState"); }
  void OnRewardClaimed() override { notes.push_back("Claimed"); }
  void SetJoining(bool joining) override { notes.push_back(joining ? "Joining" : "NotJoining"); }
  void ShowInRestaurantInfo() override { notes.push_back("ShowInRestaurantInfo"); }
  void SetEntered() override { notes.push_back("Entered"); }
  void OnEndedWhileOpen() override { notes.push_back("Ended"); }

  // Times are in seconds, so with now at 0 the end value is the time left.
  int64_t end = 100000, now = 0;
  bool running = true;
  // Each pair is coins, then gems. From the starting 1000 coins and 10 gems, the reward leads to
  // 21000 and 15, and the consolation to 1300 coins.
  SChallengeAmounts price{500, 0}, reward{20000, 5}, consolation{300, 0};
  bool consolationDue = true;
  std::vector<std::string> notes;
};

Tools::SLayoutObject ChallengeItem(const char* type, int typeId, const char* name, const char* part,
                                   Props more = {})
{
  // A null part leaves the property out, for items that are found by other properties passed in
  // more.
  if (part)
    more.push_back({"UI_ChallengeScreenPart", "string", part});
  // Building a std::string makes this compare the characters; two const char pointers would
  // compare addresses.
  if (type == std::string("Sprite2D"))
    more.push_back({"Size", "Vector2", "0.1;0.1"});
  return ButtonLayouts::Child(type, typeId, name, std::move(more));
}

Tools::SLayoutObject ChallengeText(const char* name, const char* part, const char* text, Props more = {})
{
  Tools::SLayoutObject object = ChallengeItem("Text", 4, name, part, std::move(more));
  // A text source has to be assigned before the next line can write through it.
  object.textSource = Tools::SLayoutTextSource{};
  object.textSource->text = text;
  return object;
}

Tools::SLayoutObject ChallengeButton(const char* name, const char* part, const char* offset)
{
  Tools::SLayoutObject object = ChallengeItem("Layout2D", 3, name, part, {{"Offset", "Vector2", offset}});
  // The record name must match the key under which SetUp prepares the button faces.
  object.record = Tools::AssetRecord("ChallengeButtonSets");
  return object;
}

// A button face per set: 1 affordable, 2 too dear.
std::vector<Tools::SLayoutObject> ChallengeButtonSets()
{
  // These IDs are what the tests read back from m_iRequestedSetId: 1 when the price can be paid, 2
  // when it can't.
  return {ButtonLayouts::Sprite("Affordable", "0.2;0.2", "0;0", {{"UI_SetID", "int", "1"}}),
          ButtonLayouts::Sprite("TooDear", "0.2;0.2", "0;0", {{"UI_SetID", "int", "2"}})};
}

std::vector<Tools::SLayoutObject> ChallengeRewardLayout()
{
  // The three UI_ChallengeReward sprites are alternatives for the outcome: a win shows Reward
  // alone, a loss shows None and, if one is due, Consolation. Other is a screen item with an ID
  // that must stay hidden on a win.
  return {ChallengeButton("Ok", "Button_Ok", "0;-0.5"),
          ChallengeText("Coins", "Coins", ""),
          ChallengeText("Gems", "Gems", ""),
          ChallengeItem("Sprite2D", 1, "None", nullptr, {{"UI_ChallengeReward", "string", "None"}}),
          ChallengeItem("Sprite2D", 1, "Reward", nullptr, {{"UI_ChallengeReward", "string", "Reward"}}),
          ChallengeItem("Sprite2D", 1, "Consolation", nullptr, {{"UI_ChallengeReward", "string", "Consolation"}}),
          ChallengeItem("Sprite2D", 1, "Other", "Screen_Item", {{"UI_ID", "int", "5"}})};
}

std::vector<Tools::SLayoutObject> ChallengeStartLayout()
{
  // Texts with %d are format strings which the dialog fills in, so three levels turn "%d levels"
  // into "3 levels". The last three texts belong to the download view and are picked by their
  // required state.
  return {ChallengeButton("Participate", "Button_Participate", "0;-0.5"),
          ChallengeButton("Close", "Button_Close", "0.6;0.5"),
          ChallengeText("Countdown", "Screen_Item", "%d h %d m %d s"),
          ChallengeText("Levels", "Screen_Item", "%d levels", {{"UI_ID", "int", "3"}}),
          ChallengeText("Price", "Coins", ""),
          ChallengeText("PriceGems", "Gems", ""),
          ChallengeText("RewardCoins", "Text_Reward_Coins", ""),
          ChallengeText("NoInternet", nullptr, "offline",
                        {{"UI_RestUnlockRequireState", "string", "DownloadingFailed"},
                         {"UI_RestUnlockScreenPart", "string", "Text_No_Internet_Error"}}),
          ChallengeText("Storage", nullptr, "full",
                        {{"UI_RestUnlockRequireState", "string", "DownloadingFailed"},
                         {"UI_RestUnlockScreenPart", "string", "Text_Storage_Error"}}),
          ChallengeText("Progress", nullptr, "",
                        {{"UI_RestUnlockRequireState", "string", "Downloading"},
                         {"UI_RestUnlockScreenPart", "string", "Text_Progress"}})};
}

class ChallengeDialogsTest : public ResultScreenFixture {
protected:
  void SetUp() override
  {
    ResultScreenFixture::SetUp();
    // The two dialog layout names are repeated in OpenReward and OpenStart as m_shownLayout; a
    // rename has to cover both places, or Shown looks in the wrong layout.
    Prepare({{"ChallengeButtonSets", ChallengeButtonSets()},
             {"ChallengeReward", ChallengeRewardLayout()},
             {"ChallengeParticipation", ChallengeStartLayout()}});
    game->GetSaveView()->Coins() = 1000;
    game->GetSaveView()->Gems() = 10;
    // In bestResult, -1 is a level not yet opened, 0 one that joining has opened, and 1 the played
    // result used here.
    for (int level = 0; level < 3; ++level)
      Block3().bestResult[kChallengeFirstLevel + level] = -1;
  }
  // The dialogs were built on the fixture's raw game pointer, so they go before the base class
  // tears down. Left to the member destructors, they would outlive TearDown.
  void TearDown() override
  {
    reward.reset();
    start.reset();
    ResultScreenFixture::TearDown();
  }
  SLocationSave& Block3() { return *game->GetLocationSave(kChallengeRestaurant); }
  int State() { return Block3().achievementWords[2]; }
  // Marks the first count challenge levels as played. With three levels in the challenge, 3 makes
  // a win, while 2 leaves the last at -1 and makes a loss.
  void PlayChallengeLevels(int count)
  {
    for (int level = 0; level < count; ++level)
      Block3().bestResult[kChallengeFirstLevel + level] = 1;
  }
  // Walks the dialog through its opening by hand: host first, then both load steps, the build, the
  // open flag and OnShow. A failed ASSERT here leaves this helper only, and the calling test goes
  // on.
  void OpenReward()
  {
    reward = std::make_unique<CChallengeRewardDialog>(game.get());
    reward->SetChallengeHost(&host);
    m_shownLayout = "ChallengeReward";
    reward->Load(1);
    reward->Load(2);
    ASSERT_TRUE(reward->BuildFromLayout());
    reward->m_bOpen = true;
    reward->OnShow();
  }
  void OpenStart()
  {
    start = std::make_unique<CChallengeStartDialog>(game.get());
    start->SetChallengeHost(&host);
    m_shownLayout = "ChallengeParticipation";
    start->Load(1);
    start->Load(2);
    ASSERT_TRUE(start->BuildFromLayout());
    start->m_bOpen = true;
    start->OnShow();
  }
  // Presses on the button but releases through the dialog, as the dialog is what reacts to the
  // finished tap. Both use the button's centre, so the release lands where the press did. It
  // returns void because the ASSERT macros require that.
  template <class Dialog>
  void Tap(Dialog& dialog, CButtonNode* button)
  {
    ASSERT_NE(button, nullptr);
    const Vector2 at = button->GetCenter();
    ASSERT_TRUE(button->OnPointerDown(at));
    EXPECT_FALSE(dialog.OnPointerUp(at));
  }
  // Looks in the layout of the dialog opened last.
  bool Shown(const char* name) const { return ObjectIn(m_shownLayout.c_str(), name)->IsVisible(); }
  int Sent(const char* type) const
  {
    int count = 0;
    // The quotes are part of the search, so "reward" matches neither "rewardPending" nor
    // "noreward". An entry counts once, however often it holds the word.
    for (const std::string& fields : WalletFields("challenge"))
      count += fields.find(std::string("\"") + type + "\"") != std::string::npos;
    return count;
  }

  // Declared before the dialogs, which are given its address, so it is destroyed after them.
  ChallengeTestHost host;
  std::unique_ptr<CChallengeRewardDialog> reward;
  std::unique_ptr<CChallengeStartDialog> start;
};

TEST_F(ChallengeDialogsTest, EveryLevelPlayedShowsTheRewardAndClaimingGrantsItInLargeSteps)
{
  PlayChallengeLevels(3);
  OpenReward();
  EXPECT_TRUE(reward->IsWon());
  EXPECT_TRUE(Shown("Reward"));
  EXPECT_FALSE(Shown("None"));
  EXPECT_FALSE(Shown("Consolation"));
  EXPECT_FALSE(Shown("Other"));
  EXPECT_EQ(TextOf("Coins"), "20000");
  // Opening alone already records and reports the pending reward; the tap then moves the state on
  // to finished.
  EXPECT_EQ(State(), CChallengeDialogBase::kRewardPending);
  EXPECT_EQ(Sent("rewardPending"), 1);

  Tap(*reward, reward->GetOkButton());
  EXPECT_EQ(State(), CChallengeDialogBase::kFinished);
  EXPECT_EQ(Sent("reward"), 1);
  EXPECT_EQ(Balance(), 21000);
  EXPECT_EQ(int(game->GetSaveView()->Gems()), 15);
  EXPECT_EQ(hud->GetCoinCountDownMaxStep(), CChallengeRewardDialog::kLargeCountStep);
  // The balance is credited in full at once, while the display still has the 20000 coins left to
  // count up.
  EXPECT_EQ(hud->GetPendingCoins(), 20000);
  EXPECT_EQ(host.notes, (std::vector<std::string>{"UpdateState", "Claimed"}));
  EXPECT_EQ(Lines("SoundLoader.Play " + std::to_string(Sound_Challenge_Reward_Claimed)).size(), 1u);
}

TEST_F(ChallengeDialogsTest, AFailedChallengeConsolesOnceThenRewardsNothing)
{
  const struct {
    bool due;
    bool consolationShown;
    int state;
    const char* sent;
    int balance;
  } cases[] = {{true, true, CChallengeDialogBase::kConsoled, "consolation", 1300},
               {false, false, CChallengeDialogBase::kFinished, "noreward", 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    // The first case pays out 300 coins, so the balance is put back for the second. The state word
    // isn't reset, so the second case starts from kConsoled.
    game->GetSaveView()->Coins() = 1000;
    host.consolationDue = c.due;
    PlayChallengeLevels(2);
    OpenReward();
    EXPECT_FALSE(reward->IsWon());
    EXPECT_TRUE(Shown("None"));
    EXPECT_EQ(Shown("Consolation"), c.consolationShown);
    EXPECT_EQ(Shown("Coins"), c.consolationShown);
    Tap(*reward, reward->GetOkButton());
    EXPECT_EQ(State(), c.state);
    EXPECT_EQ(Sent(c.sent), 1);
    EXPECT_EQ(Balance(), c.balance);
    reward->Clear();
    reward->ReleaseLayout();
  }
}

TEST_F(ChallengeDialogsTest, TooFewCoinsLeadsToTheShopUntilCoinsAreEarned)
{
  game->GetSaveView()->Coins() = 100;
  const int stateBefore = State();
  OpenStart();
  CButtonNode* participate = start->GetParticipateButton();
  ASSERT_NE(participate, nullptr);
  EXPECT_EQ(participate->m_iRequestedSetId, 2);
  // Drops what opening sent, so the count and the last value below describe the tap alone.
  events.ids.clear();
  events.values.clear();
  Tap(*start, participate);
  ASSERT_EQ(events.Count(int(EUserEventType::ShowDialog)), 1);
  EXPECT_EQ(events.values.back(), EDialogID::EnterShop);
  EXPECT_EQ(State(), stateBefore);
  EXPECT_TRUE(game->IsShortOfCoins());

  // Brings the balance to 1100, above the price of 500. The button must switch its face without
  // the dialog being reopened.
  game->AddCoins(1000, true, false);
  EXPECT_EQ(participate->m_iRequestedSetId, 1);
}

// The tap names every currency short, so the shop prompt asks for gems when
// both are.
TEST_F(ChallengeDialogsTest, TheParticipateTapNamesEveryShortCurrency)
{
  // With this price, 100 coins and 10 gems lack coins only, 1000 and 1 lack gems only, and 100 and
  // 1 lack both.
  host.price = {500, 5};
  const struct {
    uint32_t coins, gems;
    bool coinsShort, gemsShort;
  } cases[] = {{100, 10, true, false}, {1000, 1, false, true}, {100, 1, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.coins) + " " + std::to_string(c.gems));
    game->GetSaveView()->Coins() = c.coins;
    game->GetSaveView()->Gems() = c.gems;
    // Without this, a shortage noted in the previous case could still be set and hide a wrong
    // result.
    game->ClearShortage();
    OpenStart();
    Tap(*start, start->GetParticipateButton());
    EXPECT_EQ(game->IsShortOfCoins(), c.coinsShort);
    EXPECT_EQ(game->IsShortOfGems(), c.gemsShort);
    start->Clear();
  }
}

TEST_F(ChallengeDialogsTest, JoiningPaysOpensTheFirstLevelAndEntersTheRestaurant)
{
  OpenStart();
  EXPECT_EQ(TextOf("Levels"), "3 levels");
  EXPECT_EQ(TextOf("Price"), "500");
  EXPECT_FALSE(Shown("PriceGems"));
  // The result is dropped on purpose: the list read after the tap must hold just the unlock sound.
  Sounds();
  Tap(*start, start->GetParticipateButton());
  EXPECT_EQ(Sent("participate"), 1);
  EXPECT_EQ(Balance(), 500);
  EXPECT_EQ(State(), CChallengeDialogBase::kParticipating);
  // Joining opens the first level only; the next one stays at -1.
  EXPECT_EQ(Block3().bestResult[kChallengeFirstLevel], 0);
  EXPECT_EQ(Block3().bestResult[kChallengeFirstLevel + 1], -1);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"SoundLoader.Play " + std::to_string(Sound_Unlock_Location)}));
  EXPECT_EQ(host.notes, (std::vector<std::string>{"Joining", "ShowInRestaurantInfo", "Entered"}))
      << "the information opened on the map shows the challenge";
}

TEST_F(ChallengeDialogsTest, TheCountdownCountsWholeHoursAndTheWindowsEndClosesTheDialog)
{
  int hours = 0, minutes = 0, seconds = 0;
  // The day folds into the hours: 24 + 2 gives 26, with 3 minutes and 4 seconds left over.
  ASSERT_TRUE(CChallengeStartDialog::SplitTimeLeft(86400 + 2 * 3600 + 3 * 60 + 4, hours, minutes, seconds));
  EXPECT_EQ(hours, 26);
  EXPECT_EQ(minutes, 3);
  EXPECT_EQ(seconds, 4);
  // From 31 days on the hours go on counting.
  ASSERT_TRUE(CChallengeStartDialog::SplitTimeLeft(40 * 86400, hours, minutes, seconds));
  EXPECT_EQ(hours, 960);
  // No time left is reported by the return value.
  EXPECT_FALSE(CChallengeStartDialog::SplitTimeLeft(0, hours, minutes, seconds));

  host.end = 3 * 3600 + 61;
  OpenStart();
  EXPECT_EQ(TextOf("Countdown"), "3 h 1 m 1 s");
  // Changed after opening, so it is the next Update that notices the end, tells the host and then
  // withdraws the joining mark.
  host.running = false;
  start->Update(0.02f);
  EXPECT_EQ(host.notes, (std::vector<std::string>{"Ended", "NotJoining"}));
}

TEST_F(ChallengeDialogsTest, AFailedDownloadShowsItsErrorInsteadOfTheOffer)
{
  OpenStart();
  // The argument selects the error text; 2 brings up the storage one.
  CIntArg storage(2);
  dispatcher.Send(int(EUserEventType::LocationDownloadFailed), &storage);
  EXPECT_TRUE(Shown("Storage"));
  EXPECT_FALSE(Shown("NoInternet"));
  EXPECT_FALSE(Shown("Price"));
  EXPECT_FALSE(start->GetParticipateButton()->IsVisible());
  start->OnClosed();
}

// The wallet's dialogs wait while the start dialog shows its download view.
TEST_F(ChallengeDialogsTest, TheWalletWaitsWhileTheDownloadViewShows)
{
  OpenStart();
  helpDialogs->top = EDialogID::ChallengeStart;
  helpDialogs->onTop = start.get();
  CCurrencyManager& wallet = *game->GetCurrencyManager();
  EXPECT_FALSE(start->IsBusy());
  EXPECT_EQ(TextOf("Progress"), "0%");
  EXPECT_FALSE(wallet.IsDialogBlocked());
  // Stands in for a running download. The text already reads 0% while hidden, so it is its
  // visibility, not its content, that makes the dialog busy and blocks the wallet.
  ObjectIn("ChallengeParticipation", "Progress")->SetVisible(true);
  EXPECT_TRUE(start->IsBusy());
  EXPECT_TRUE(wallet.IsDialogBlocked());
  wallet.ShowOrDeferDialog(EDialogID::CurrencyNoInternet);
  EXPECT_EQ(wallet.GetPendingDialog(), EDialogID::CurrencyNoInternet);
  // A failed download leaves the error view: nothing waits any more.
  CIntArg offline(1);
  dispatcher.Send(int(EUserEventType::LocationDownloadFailed), &offline);
  EXPECT_FALSE(start->IsBusy());
  EXPECT_FALSE(wallet.IsDialogBlocked());
  start->OnClosed();
}

} // namespace
