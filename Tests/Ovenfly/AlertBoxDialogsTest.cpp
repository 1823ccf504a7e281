/*
 * Clicks through a yes/no confirmation dialog and an exit dialog, both built from the same alert
 * layout. The confirmation dialog reports a cancelled flag to its delegate once per opening and
 * posts no events, whereas the exit dialog's buttons post event ids. Each test opens a dialog and
 * compares what was recorded: answers, closed dialogs and posted events. The exit tests also cover
 * blocked saving, the display's resting buttons and a follow reward.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Menu/ovConfirmationDialog.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Menu/ovExitDialog.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/MenuDialogFixture.h"

namespace {

using namespace MenuDialogTest;

// The attribute's name, not its value: objects carry it with Button_Yes, Button_No or Panel to say
// which part they belong to.
constexpr const char* kAlertRole = "UI_AlertBoxButton";

Tools::SLayoutObject AlertZone(const char* name, const char* role, const char* offset)
{
  return ButtonLayouts::Child("Dummy", 0, name,
                              {{kAlertRole, "string", role}, {"Size", "Vector2", "0.3;0.3"}, {"Offset", "Vector2", offset}});
}

// Both buttons with a zone each; a zone listed before its button is dropped.
std::vector<Tools::SLayoutObject> AlertLayout()
{
  // YesZone and NoZone each follow their button and share its offset. EarlyZone names the no
  // button before that button is listed and lies at 0;0.8, away from both, so a press there tests
  // that zone alone.
  return {MenuSprite("Back"),
          AlertZone("EarlyZone", "Button_No", "0;0.8"),
          MenuContainer("Yes", kAlertRole, "Button_Yes", "-0.5;0"),
          AlertZone("YesZone", "Button_Yes", "-0.5;0"),
          MenuContainer("No", kAlertRole, "Button_No", "0.5;0"),
          AlertZone("NoZone", "Button_No", "0.5;0"),
          MenuContainer("Panel", kAlertRole, "Panel", "0;-0.6", "Layout2D:MenuPanel")};
}

struct AlertAnswers : CConfirmationDialog::SResultDelegate {
  // Keeps each answer and not just the latest, so a repeated report shows up as an extra entry.
  void OnResult(bool cancelled) override { answers.push_back(cancelled); }
  std::vector<bool> answers;
};

class ConfirmationDialogTest : public MenuDialogFixture {
protected:
  void SetUp() override
  {
    MenuDialogFixture::SetUp();
    Prepare("ConfirmationDialog", AlertLayout());
  }
  // Installed and opened as the asking code does.
  CConfirmationDialog& Ask(AlertAnswers* asking)
  {
    // The delegate is set in the step handed to Open. It may be null, which leaves the dialog with
    // nobody to answer.
    return Open<CConfirmationDialog>([asking](CConfirmationDialog& made) { made.resultDelegate = asking; });
  }
  AlertAnswers asking;
};

TEST_F(ConfirmationDialogTest, YesAndNoAreDrawnOnceOpen)
{
  CConfirmationDialog& confirm = Ask(&asking);
  for (const char* button : {"Yes", "No"})
    EXPECT_TRUE(ButtonLayouts::FaceShown(confirm.GetLayout(), button)) << button;
}

// The flag means cancelled, which is why yes is expected to give false and no to give true.
TEST_F(ConfirmationDialogTest, YesAnswersFalseNoAnswersTrueAndNeitherTwice)
{
  const struct {
    bool yes;
    bool answer;
  } cases[] = {{true, false}, {false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yes);
    // Both rounds share the same recorders, so each round starts by emptying them.
    asking.answers.clear();
    menuDialogs->closed.clear();
    events.ids.clear();
    CConfirmationDialog& confirm = Ask(&asking);
    CButton* button = c.yes ? confirm.GetYesButton() : confirm.GetNoButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_state, Available);
    Click(confirm, button);
    EXPECT_EQ(asking.answers, (std::vector<bool>{c.answer}));
    // The delegate is dropped together with the answer, so finishing and destroying the dialog
    // below have nobody left to report to.
    EXPECT_EQ(confirm.resultDelegate, nullptr);
    EXPECT_EQ(menuDialogs->closed, (std::vector<int>{EDialogID::ConfirmationDialog})) << "it closes itself";
    EXPECT_TRUE(events.ids.empty()) << "the buttons post nothing";
    Finish(confirm);
    dialog.reset();
    EXPECT_EQ(asking.answers.size(), 1u);
  }
}

// Going away without a click counts as cancelled. In the first round Finish reports it and the
// destruction adds nothing; in the second the destruction alone has to report it.
TEST_F(ConfirmationDialogTest, ClosedOrDestroyedWithoutAnAnswerItReportsCancelledOnce)
{
  CConfirmationDialog& confirm = Ask(&asking);
  Finish(confirm);
  EXPECT_EQ(asking.answers, (std::vector<bool>{true}));
  dialog.reset();
  EXPECT_EQ(asking.answers.size(), 1u);
  Ask(&asking);
  dialog.reset();
  EXPECT_EQ(asking.answers, (std::vector<bool>{true, true}));
}

// Each click asks for closing, and nothing here finishes the dialog in between, so the same id is
// recorded twice.
TEST_F(ConfirmationDialogTest, WithoutADelegateBothButtonsOnlyClose)
{
  CConfirmationDialog& confirm = Ask(nullptr);
  Click(confirm, confirm.GetNoButton());
  Click(confirm, confirm.GetYesButton());
  EXPECT_EQ(menuDialogs->closed, (std::vector<int>{EDialogID::ConfirmationDialog, EDialogID::ConfirmationDialog}));
  EXPECT_TRUE(asking.answers.empty());
}

TEST_F(ConfirmationDialogTest, AReleaseAwayFromBothButtonsIsIgnored)
{
  CConfirmationDialog& confirm = Ask(&asking);
  ASSERT_NE(confirm.GetNoButton(), nullptr);
  // The zone listed before the no button gave it no place to be pressed.
  EXPECT_FALSE(confirm.OnPointerDown({0.0f, 0.8f}));
  // With no button pressed beforehand, the release neither answers nor closes.
  EXPECT_FALSE(confirm.OnPointerUp({0.0f, 0.8f}));
  EXPECT_TRUE(asking.answers.empty());
  EXPECT_TRUE(menuDialogs->closed.empty());
}

class ExitDialogTest : public MenuDialogFixture {
protected:
  void SetUp() override
  {
    MenuDialogFixture::SetUp();
    Prepare("ExitSmallFrame", AlertLayout());
  }
  // Gives the input flags in a fixed order: menu, tasks, add coins, add gems.
  std::vector<bool> HudButtonsActive() const
  {
    std::vector<bool> active;
    for (unsigned part : {ButtonMenu, ButtonTasks, ButtonAddCoins, ButtonAddGems})
      active.push_back(hud->GetButton(part)->m_bInputEnabled);
    return active;
  }
};

TEST_F(ExitDialogTest, YesPostsExitGameNoClosesAndFramesKeepOnlyTheirPictures)
{
  CExitDialog& exit = Open<CExitDialog>();
  ASSERT_NE(exit.GetYesButton(), nullptr);
  ASSERT_NE(exit.GetNoButton(), nullptr);
  EXPECT_EQ(exit.GetYesButton()->m_iEventId, int(EUserEventType::ExitGame));
  EXPECT_EQ(exit.GetNoButton()->m_iEventId, int(EUserEventType::CloseDialog));
  ASSERT_NE(exit.GetNoButton()->m_pCurrentSet, nullptr);
  EXPECT_EQ(exit.GetNoButton()->m_pCurrentSet->id, 1);
  // The layout's Panel is a container as well, yet only the two buttons may appear as groups.
  EXPECT_EQ(ContainerGroups(exit), (std::vector<int>{CExitDialog::YesButton, CExitDialog::NoButton}));
  const auto sprites = Sprites(exit);
  EXPECT_EQ(sprites.count("Inner"), 1u);
  EXPECT_EQ(sprites.count("Back"), 1u);
  for (CButtonNode* button : {exit.GetYesButton(), exit.GetNoButton()}) {
    events.ids.clear();
    Click(exit, button);
    EXPECT_EQ(events.ids, (std::vector<int>{button->m_iEventId}));
  }
}

TEST_F(ExitDialogTest, WhileOpenNothingIsSavedAndTheDisplaysButtonsRest)
{
  // Shows that all four buttons start out enabled, so the change below is the dialog's doing.
  ASSERT_EQ(HudButtonsActive(), (std::vector<bool>{true, true, true, true}));
  CExitDialog& exit = Open<CExitDialog>();
  EXPECT_TRUE(game->m_bSaveBlocker[CExitDialog::kSaveBlocker]);
  EXPECT_EQ(HudButtonsActive(), (std::vector<bool>{false, false, false, false}));
  // Both effects must be undone once Finish returns, while the dialog object still exists.
  Finish(exit);
  EXPECT_FALSE(game->m_bSaveBlocker[CExitDialog::kSaveBlocker]);
  EXPECT_EQ(HudButtonsActive(), (std::vector<bool>{true, true, true, true}));
}

// The short-message network's follow answer: the reward the configuration
// names, once per record, and the answered flag every time.
TEST_F(ExitDialogTest, TheFollowRewardIsGrantedOncePerRecordInTheConfiguredKind)
{
  // With both rewards configured the coins win and the gems are left out, giving {9, 100, 0}. An
  // empty configuration grants nothing but still records the follow.
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> reward;
    uint8_t followed;
    std::vector<std::array<int, 3>> messages; // kind, coins, gems
  } cases[] = {
      {"coins", {{"FollowRewardCoins", "100"}}, 0, {{9, 100, 0}}},
      {"gems", {{"FollowRewardGems", "5"}}, 0, {{10, 0, 5}}},
      {"both", {{"FollowRewardCoins", "100"}, {"FollowRewardGems", "5"}}, 0, {{9, 100, 0}}},
      {"none", {}, 0, {}},
      {"already followed", {{"FollowRewardCoins", "100"}}, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tools::GameConfigXml config;
    config.rootAttributes = c.reward;
    SetConfig(config);
    game->GetResultMessages().clear();
    // Resets the mark, so the check below sees only what the grant did.
    game->ClearSaveDirty();
    data->shortMessageFollowed = c.followed;
    // Constructed directly and never opened, because the grant needs neither a layout nor a click.
    CExitDialog exit(game.get());
    EXPECT_FALSE(exit.IsFollowAnswered());
    exit.GrantFollowReward();
    EXPECT_TRUE(exit.IsFollowAnswered());
    EXPECT_EQ(data->shortMessageFollowed, 1);
    // The save becomes dirty when the record turns from 0 to 1, even without a reward; a record
    // already at 1 leaves it untouched.
    EXPECT_EQ(game->IsSaveDirty(), c.followed == 0);
    std::vector<std::array<int, 3>> messages;
    for (const SResultMessage& message : game->GetResultMessages())
      messages.push_back({message.kind, message.coins, message.gems});
    EXPECT_EQ(messages, c.messages);
  }
}

} // namespace
