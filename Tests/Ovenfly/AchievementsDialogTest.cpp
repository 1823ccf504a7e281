/*
 * Drives an achievements dialog over a five-entry table and checks row order, texts, the timed
 * reveal of completions, claiming and scrolling. The fixture writes the table as configuration
 * XML, builds the game, then puts progress, claimed and notified values straight into the save
 * data. Tests change that data and make the open dialog take it in with OnShow or a dispatched
 * event. Open has to run before Order and RowOf, which read the dialog it makes. RowOf finds a row
 * by its table index, because its place in the list changes with its state.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Src/Dialogs/Progress/ovAchievementsDialog.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/ovAchievementManager.h"
#include "Src/Save/ovSaveDataView.h"
#include "Tests/Ovenfly/ProgressDialogsSupport.h"

namespace {

using namespace Ovenfly;
using namespace progress_dialogs;
using AchievementsRow = CAchievementsScrollBarItem;

// One configured achievement with its saved state. The index picks the id in kIds, the save slot
// and the number in the Title and Desc texts; the XP reward is index + 1, so entry 2 pays 3.
struct AchievementsRowCase {
  int index;
  int target;
  int progress;
  int claimed;
  int coins;
  bool hidden;
};

// Five achievements (and one unknown id): 0 a quarter done, 1 claimed,
// 2 completed above its target, 3 hidden at three quarters, 4 with a target
// of 0 and no coins.
const std::vector<AchievementsRowCase> kAchievementsRows = {
    {0, 4, 1, 0, 10, false}, {1, 2, 2, 1, 20, false}, {2, 5, 7, 0, 30, false},
    {3, 4, 3, 0, 40, true},  {4, 0, 0, 0, 0, false},
};

std::vector<Tools::SLayoutObject> AchievementsLayout()
{
  return {GoalsBox("Field", "UI_ScrollBox_Part", "ContentField", "2;0.8"),
          GoalsBox("RowSize", "AchievementsScreenPart", "Dummy_AchievementOffset", "2;0.2"),
          GoalsBox("Bar", "AchievementsScreenPart", "BarFillBounds", "0.6;0.04", "0.2;0.3"),
          GoalsTag(ButtonLayouts::Sprite("Fill", "0.6;0.04", "0.2;0.3", {}), "AchievementsScreenPart", "BarFill"),
          GoalsLabel("Description", {{"AchievementsScreenPart", "string", "Text_Description"}}, "0;0.3"),
          GoalsLabel("Progress", {{"AchievementsScreenPart", "string", "Text_Progress"}}, "-0.3;0.3"),
          GoalsNested("Claim", {{"AchievementsScreenPart", "string", "Button_Claim"}}, "0.8;0.3"),
          GoalsNested("Back", {{"AchievementsScreenPart", "string", "Button_Back"}}, "-0.8;-0.9")};
}

class AchievementsDialogTest : public ProgressDialogFixture {
protected:
  // The configuration file is in place before Build, and the progress is assigned after it, so the
  // rows start from the table's values whatever Build left in the save.
  void SetUp() override
  {
    ProgressDialogFixture::SetUp();
    Tools::AchievementsXml xml;
    for (const AchievementsRowCase& entry : kAchievementsRows) {
      xml.achievements.push_back({{"AchievementID", CAchievementManager::kIds[entry.index]},
                                  {"TitleID", "Title" + std::to_string(entry.index)},
                                  {"NameID", "Desc" + std::to_string(entry.index)},
                                  {"RewardXP", std::to_string(entry.index + 1)},
                                  {"RewardCoins", std::to_string(entry.coins)},
                                  {"CollectCount", std::to_string(entry.target)},
                                  {"Hidden", entry.hidden ? "true" : "false"}});
    }
    // Has a valid target like the others, so it is the id alone that costs it a row.
    xml.achievements.push_back({{"AchievementID", "NoSuchAchievement"}, {"CollectCount", "1"}});
    WriteXml("XmlFile:Configs.Achievements", "Achievements.xml", Tools::WriteAchievementsXml(xml));
    Build();
    for (const AchievementsRowCase& entry : kAchievementsRows) {
      data->achievements[entry.index].progress = entry.progress;
      data->achievements[entry.index].claimed = entry.claimed;
      // Marks each entry as already announced. A test that wants to see a reveal sets this back to
      // 0 first.
      data->achievements[entry.index].notified = 1;
    }
    game->GetCurrencyManager()->SetSession("session");
    LoadLayout("Achievements", AchievementsLayout());
  }
  void TearDown() override
  {
    // The dialog was given the raw game pointer, so it goes before the base fixture takes its own
    // parts down.
    dialog.reset();
    ProgressDialogFixture::TearDown();
  }
  // For the demo, the layout loaded by SetUp is unloaded first, because the demo one is loaded
  // under the same name.
  CAchievementsDialog& Open(bool demo = false)
  {
    if (demo) {
      Manager()->FindResource("Achievements")->Unload();
      LoadDemoLayout("Achievements", {{"Layout2D:Goals.Claim", "GoalsClaimButton"},
                                      {"Layout2D:Goals.Help", "GoalsHelpButton"},
                                      {"Layout2D:Goals.Back", "GoalsBackButton"},
                                      {"Layout2D:Goals.Ok", "GoalsOkButton"}});
    }
    dialog = std::make_unique<CAchievementsDialog>(game.get());
    EXPECT_TRUE(dialog->BuildFromLayout());
    dialog->OnShow();
    return *dialog;
  }
  // Gives the ranking as table indices, so {1, 2, 4, 3, 0} means entry 1 leads and entry 0 comes
  // last.
  std::vector<int> Order() const
  {
    std::vector<int> order;
    for (const auto& row : dialog->GetRows())
      order.push_back(row->GetContent().index);
    return order;
  }
  // Throws when no row has the index, so a missing row ends the test instead of yielding a bad
  // reference. The reference holds only as long as the dialog keeps that row.
  AchievementsRow& RowOf(int index) const
  {
    for (const auto& row : dialog->GetRows())
      if (row->GetContent().index == index)
        return *row;
    throw std::runtime_error("no row");
  }
  // Goes through the dispatcher and not straight to the dialog, so the tests also depend on the
  // dialog listening for the event.
  void SendEvent(int id)
  {
    Ulmara::SEvent event{id, nullptr};
    dispatcher.SendEvent(&event);
  }

  // Null until Open. A second Open constructs the new dialog before the assignment destroys the
  // old one.
  std::unique_ptr<CAchievementsDialog> dialog;
};

// Entry 1 is claimed and leads. Entries 2 (7 of 5) and 4 (0 of 0) are both completed and follow;
// then comes 3 at 3/4 = 0.75 before 0 at 1/4 = 0.25.
TEST_F(AchievementsDialogTest, ClaimedFirstThenClaimableThenFallingRatioOpenedPastTheClaimed)
{
  CAchievementsDialog& d = Open();
  ASSERT_EQ(d.GetRows().size(), kAchievementsRows.size()) << "the unknown id has no row";
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 4, 3, 0}));
  // Listed by place in the list, not by table index, so the states line up with the ranking
  // checked above.
  const std::vector<int> states = {AchievementsRow::Claimed, AchievementsRow::Completed, AchievementsRow::Completed, AchievementsRow::InProgress, AchievementsRow::InProgress};
  for (size_t n = 0; n < states.size(); ++n)
    EXPECT_EQ(d.GetRows()[n]->GetState(), states[n]) << n;
  // One claimed row of 0.2 above the field; the list is 1.0 high in 0.8.
  const SAchievementsScroll& scroll = *d.GetScroll();
  // The offset of one claimed row, 0.2, equals the whole travel of 1.0 - 0.8, so the opening
  // position coincides with the maximum.
  EXPECT_NEAR(scroll.GetPosition() - scroll.GetMinimum(), 0.2f, 1e-5f);
  EXPECT_NEAR(scroll.GetMaximum() - scroll.GetMinimum(), 0.2f, 1e-5f);
}

TEST_F(AchievementsDialogTest, TextsShowTheCappedProgressAndHideHiddenOnesUntilCompleted)
{
  Open();
  EXPECT_EQ(RowOf(2).GetText(AchievementsRow::TagProgress), "5/5") << "stored 7 of 5";
  EXPECT_EQ(RowOf(4).GetText(AchievementsRow::TagProgress), "0/0");
  EXPECT_EQ(RowOf(0).GetText(AchievementsRow::TagDescription), "Desc0");
  EXPECT_EQ(RowOf(3).GetText(AchievementsRow::TagDescription), "HIDDEN_ACHIEVEMENT");
  EXPECT_EQ(RowOf(4).GetRatio(), 1.0f) << "a target of 0 stands full";
  // Brings entry 3 from 3 to its target of 4. Showing the dialog again makes the row read the
  // save, and completion lifts the hiding.
  data->achievements[3].progress = 4;
  dialog->OnShow();
  EXPECT_EQ(RowOf(3).GetText(AchievementsRow::TagDescription), "Desc3");
}

// A reveal lasts 0.5 s, so each update of 0.125 s adds 0.25 to the factor. A row starts once the
// one above it stands at 0.5, which puts entry 0 one update behind entry 4.
TEST_F(AchievementsDialogTest, ACompletionWhileOpenMovesTheRowUpAndRevealsItAfterTheRowAbove)
{
  // Entry 4 is completed from the start but unannounced; entry 0 completes only later. Both need
  // the flag at 0 for a reveal to run.
  data->achievements[4].notified = 0;
  data->achievements[0].notified = 0;
  Open();
  data->achievements[0].progress = 4;
  SendEvent(int(EUserEventType::AchievementCompleted));
  // Entry 0 joins the end of the completed group, below 4, although its index is lower.
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 4, 0, 3}));
  AchievementsRow& first = RowOf(4);
  AchievementsRow& second = RowOf(0);
  EXPECT_EQ(second.GetState(), AchievementsRow::Completed);
  EXPECT_EQ(RowOf(2).GetRevealFactor(), 1.0f) << "revealed on an earlier opening";
  dialog->Update(0.125f);
  EXPECT_FLOAT_EQ(first.GetRevealFactor(), 0.25f);
  EXPECT_FLOAT_EQ(second.GetRevealFactor(), 0.0f) << "waits for the row above to be half revealed";
  // This update brings the first row to 0.5, and the second already advances within it, so the
  // upper row must be updated before the lower one.
  dialog->Update(0.125f);
  EXPECT_FLOAT_EQ(second.GetRevealFactor(), 0.25f);
  dialog->Update(0.125f);
  dialog->Update(0.125f);
  EXPECT_FLOAT_EQ(first.GetRevealFactor(), 1.0f) << "0.5 s";
  // The flag is written when a reveal finishes, not when it starts: entry 0 is still under way
  // here and keeps its 0.
  EXPECT_EQ(data->achievements[4].notified, 1);
  EXPECT_TRUE(first.IsPulsing());
  EXPECT_EQ(data->achievements[0].notified, 0);
  dialog->Update(0.125f);
  dialog->Update(0.125f);
  EXPECT_EQ(data->achievements[0].notified, 1);
}

TEST_F(AchievementsDialogTest, AClaimPaysOnceTellsTheWalletAndTheLastOneLoopsTheBackButton)
{
  CAchievementsDialog& d = Open();
  ASSERT_NE(d.GetBackButton(), nullptr);
  EXPECT_EQ(d.GetBackButton()->m_pCurrentSet->id, 0) << "rows wait for their claim";
  // Taken before the tap, so the reward shows as a difference: 30 coins, and 2 + 1 = 3 XP.
  const uint32_t coins = game->GetSaveView()->Coins();
  const int xp = game->GetSaveView()->Experience();
  CButtonNode* claim = RowOf(2).GetClaimButton();
  ASSERT_NE(claim, nullptr);
  ASSERT_TRUE(claim->IsVisible());
  // Drops what opening the dialog may have posted, so the counts below belong to the claims.
  events.ids.clear();
  events.values.clear();
  Tap(d, claim->GetCenter());
  EXPECT_EQ(RowOf(2).GetState(), AchievementsRow::Claimed);
  EXPECT_EQ(game->GetSaveView()->Coins(), coins + 30);
  EXPECT_EQ(game->GetSaveView()->Experience(), xp + 3);
  EXPECT_EQ(data->achievements[2].claimed, 1);
  EXPECT_EQ(events.Count(int(EUserEventType::AchievementClaimed)), 1);
  ASSERT_EQ(events.Count(int(EUserEventType::CoinsAddedToBalance)), 1);
  // The ids and values run in parallel, so an event's value stands at the position of its id.
  for (size_t i = 0; i < events.ids.size(); ++i) {
    if (events.ids[i] == int(EUserEventType::CoinsAddedToBalance)) {
      EXPECT_EQ(events.values[i], 1);
    }
  }
  EXPECT_EQ(Lines("Achievements.AddProgress 11"), (std::vector<std::string>{"Achievements.AddProgress 11 30"}));
  EXPECT_EQ(WalletCommands(*game, "achievement"), (std::vector<std::string>{"{\"id\":2}"}));
  EXPECT_EQ(d.GetBackButton()->m_pCurrentSet->id, 0);

  // No coins: 69 all the same, nothing for the coins achievement.
  Tap(d, RowOf(4).GetClaimButton()->GetCenter());
  EXPECT_EQ(RowOf(4).GetState(), AchievementsRow::Claimed);
  EXPECT_EQ(events.Count(int(EUserEventType::CoinsAddedToBalance)), 2);
  EXPECT_EQ(Lines("Achievements.AddProgress 11").size(), 1u);
  EXPECT_EQ(d.GetBackButton()->m_pCurrentSet->id, 1) << "nothing waits any more";
  // A claimed row refuses a second claim.
  EXPECT_FALSE(RowOf(4).Claim());
  EXPECT_EQ(events.Count(int(EUserEventType::AchievementClaimed)), 2);
}

TEST_F(AchievementsDialogTest, ADragAtSpeedLetsThePressedClaimGoWithoutClaiming)
{
  CAchievementsDialog& d = Open();
  SAchievementsScroll& scroll = *d.GetScroll();
  // A fixed vertical motion of 0.5 replaces the real source, so only the distances moved below
  // differ between the two steps.
  scroll.m_pointerMotion = [] { return Vector2{0.0f, 0.5f}; };
  CButtonNode* claim = RowOf(2).GetClaimButton();
  const Vector2 at = claim->GetCenter();
  EXPECT_TRUE(d.OnPointerDown(at));
  EXPECT_EQ(scroll.m_pPressedButton, claim);
  d.OnPointerMove({at.x, at.y + 0.005f});
  d.Update(0.016f);
  EXPECT_EQ(scroll.m_pPressedButton, claim) << "0.005 is still a tap";
  // The border between tap and drag lies somewhere from 0.005 to 0.02 away from the press point.
  d.OnPointerMove({at.x, at.y + 0.02f});
  d.Update(0.016f);
  EXPECT_EQ(scroll.m_pPressedButton, nullptr);
  EXPECT_NE(claim->m_state, Pressed);
  d.OnPointerUp({at.x, at.y + 0.02f});
  EXPECT_EQ(RowOf(2).GetState(), AchievementsRow::Completed);
  EXPECT_EQ(data->achievements[2].claimed, 0);
}

TEST_F(AchievementsDialogTest, PulledBeyondEitherEndTheListSpringsBackToTheLimitAtMostAtTheFlingSpeed)
{
  Open();
  SAchievementsScroll& scroll = *dialog->GetScroll();
  for (float beyond : {-0.3f, 0.3f}) {
    SCOPED_TRACE(beyond);
    const float limit = beyond < 0.0f ? scroll.GetMinimum() : scroll.GetMaximum();
    scroll.m_position.y = limit + beyond;
    // Points further outward and far above the 2.8 limit, so the very first update has to cut it
    // down.
    scroll.m_fSpeed = beyond < 0.0f ? -9.0f : 9.0f;
    scroll.m_iMode = 0;
    // 300 frames of 1/60 s give the spring five seconds. The position must then equal the limit
    // exactly, so it has to settle there and not merely approach it.
    for (int frame = 0; frame < 300; ++frame) {
      scroll.Update(1.0f / 60.0f);
      EXPECT_LE(std::fabs(scroll.GetSpeed()), 2.8f);
    }
    EXPECT_EQ(scroll.GetPosition(), limit);
    EXPECT_EQ(scroll.GetSpeed(), 0.0f);
  }
}

// Runs the same table through another layout: ranking, hiding and payment must come out as they do
// with the fixture's own.
TEST_F(AchievementsDialogTest, TheDemoLayoutShowsEveryRowInItsLooksAndClaimsFromIt)
{
  CAchievementsDialog& d = Open(true);
  ASSERT_EQ(d.GetRows().size(), kAchievementsRows.size());
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 4, 3, 0}));
  ASSERT_NE(d.GetBackButton(), nullptr);
  EXPECT_EQ(RowOf(3).GetText(AchievementsRow::TagDescription), "HIDDEN_ACHIEVEMENT");
  CButtonNode* claim = RowOf(2).GetClaimButton();
  ASSERT_NE(claim, nullptr);
  const uint32_t coins = game->GetSaveView()->Coins();
  d.Render();
  Tap(d, claim->GetCenter());
  EXPECT_EQ(game->GetSaveView()->Coins(), coins + 30);
  d.Update(0.1f);
  d.Render();
}

} // namespace
