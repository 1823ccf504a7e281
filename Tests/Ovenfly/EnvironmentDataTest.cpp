/*
 * Checks the rules of a restaurant's interior without a screen: how far the view scrolls, what
 * upgrades cost and bring, and how their timers are saved and restored. Tests put items at a level
 * with Buy, then call the interior directly or send an event through the dispatcher. Results are
 * read from the interior, the save block, the recorded events and dialogs, and the log lines of
 * the other managers. Steps within a test build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Render/ulRenderModule.h"
#include "Src/Game/ovEnvironmentData.h"
#include "Src/Game/ovEnvironmentItem.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/InteriorFixture.h"

namespace {

using namespace Ovenfly;
using namespace InteriorFixture;

TEST_F(Interior, ScrollingClampsAtTheEndsAndDampsOnlyOutwardsBeyondTheStart)
{
  CEnvironmentData& data = interior();
  data.SetExtent(-3.0f, 3.0f, 1.0f);
  EXPECT_FLOAT_EQ(data.m_fMaxScroll, 2.0f);
  EXPECT_FLOAT_EQ(data.m_fMinScroll, -2.0f);
  struct Step {
    float delta;
    float scroll;
    // Each step starts from where the one before ended: 0 + 5 is cut to 2, then 1, then -9 is cut
    // to -2, then -1.5. The limit flag describes the latest step and is cleared again by one that
    // stays inside.
    bool limit;
  } undamped[] = {{5.0f, 2.0f, true}, {-1.0f, 1.0f, false}, {-10.0f, -2.0f, true}, {0.5f, -1.5f, false}};
  for (const Step& step : undamped) {
    data.ScrollBy(step.delta);
    EXPECT_FLOAT_EQ(data.m_fScroll, step.scroll) << step.delta;
    EXPECT_EQ(data.m_bAtScrollLimit, step.limit) << step.delta;
  }

  // Damped beyond half the range from the middle.
  data.m_fDampingStart = 0.5f;
  // The damping factor falls evenly from 1 at the start of damping to 0 at the end of the range.
  // At a ratio of 0.75 it is (1 - 0.75) / (1 - 0.5) = 0.5, so 0.1 becomes 0.05.
  data.m_fScroll = 1.5f; // ratio -0.75
  data.ScrollBy(0.1f);
  EXPECT_FLOAT_EQ(data.m_fScroll, 1.55f) << "outwards at 0.75: half the step";
  data.ScrollBy(-0.1f);
  EXPECT_FLOAT_EQ(data.m_fScroll, 1.45f) << "towards the middle: undamped";
  data.m_fScroll = 0.5f; // ratio -0.25
  data.ScrollBy(0.2f);
  EXPECT_FLOAT_EQ(data.m_fScroll, 0.7f) << "inside the damping start: undamped";
  data.m_fScroll = 2.0f;
  data.ScrollBy(0.3f);
  EXPECT_FLOAT_EQ(data.m_fScroll, 2.0f) << "stopped at the end";
}

// The scroll ends up in the view matrix as its x translation. Writing 9 there by hand makes a
// skipped update visible: the value survives an unforced call and is replaced by a forced one.
TEST_F(Interior, ApplyingAnUnchangedScrollDoesNothingUnlessForced)
{
  Ulmara::CRenderModule module;
  Ulmara::g_pRenderModule = &module;
  Zarn::M4& view = module.GetSceneManager().m_view;
  interior().SetExtent(-3.0f, 3.0f, 1.0f);
  interior().ScrollBy(1.0f);
  interior().ApplyScroll(false);
  EXPECT_FLOAT_EQ(view.m[3][0], 1.0f);
  view.m[3][0] = 9.0f;
  interior().ApplyScroll(false);
  EXPECT_FLOAT_EQ(view.m[3][0], 9.0f);
  interior().ApplyScroll(true);
  EXPECT_FLOAT_EQ(view.m[3][0], 1.0f);
  interior().Reset();
  EXPECT_FLOAT_EQ(view.m[3][0], 0.0f) << "the view returns to the identity";
  // The module is local to this test, so the global pointer must not outlive it.
  Ulmara::g_pRenderModule = nullptr;
}

TEST_F(Interior, BonusesSumTheCurrentLevelsIntoTheBlockAndTellTheTasks)
{
  Buy(tableOne, 1);
  Buy(lamp_, 1);
  interior().RecomputeBonuses();
  // The sum is cut after adding, not per item: 1.5 + 1.4 = 2.9 gives 2, where cutting each one
  // first would also give 2 but lose the fraction that a further item might complete.
  EXPECT_EQ(block->envExtraCustomers, 2) << "1.5 + 1.4 truncated";
  EXPECT_FLOAT_EQ(block->envTipsBonus, 0.25f);
  EXPECT_FLOAT_EQ(block->envExitTimeBonus, 3.0f);
  EXPECT_FLOAT_EQ(block->envTipTimeBonus, 0.0f);
  // Three bonuses have changed and each makes a line. The tip time stays at 0 and is not reported.
  EXPECT_EQ(Lines("Tasks."), (std::vector<std::string>{"Tasks.Bonus 3 3.000000",
                                                       "Tasks.Bonus 2 2.000000",
                                                       "Tasks.Bonus 0 0.250000"}));
  const SInteriorBonuses bonuses = interior().GetBonuses();
  EXPECT_EQ(bonuses.extraCustomers, 2);
  EXPECT_FLOAT_EQ(bonuses.tips, 0.25f);
  EXPECT_FLOAT_EQ(bonuses.exitTime, 3.0f);
  EXPECT_TRUE(game->IsSaveDirty());

  log.lines.clear();
  interior().RecomputeBonuses();
  EXPECT_TRUE(Lines("Tasks.").empty()) << "nothing changed";
  // The increase is what the next level adds to the current one, so an item without a next level
  // has none.
  EXPECT_FLOAT_EQ(tableOne->GetBonusIncrease(SEnvBonus::EXTRA_CLIENT), 0.5f);
  EXPECT_FLOAT_EQ(lamp_->GetBonusIncrease(SEnvBonus::EXTRA_CLIENT), 0.0f) << "at its last level";
}

TEST_F(Interior, ADiscountRoundsCoinPricesUpLeavesGemsAndClearingRestoresThem)
{
  // 101 coins less a quarter are 75.75, rounded up to 76, and 500 become exactly 375. The gem
  // price of 10 is left alone.
  interior().ApplyDiscount(25);
  const CEnvironmentItemData* table = interior().FindItemData("Table");
  struct Case {
    const SEnvUpgrade& level;
    int coins;
    int gems;
  } discounted[] = {{table->m_upgrades[0], 76, 0}, {table->m_upgrades[1], 375, 10}};
  for (const Case& c : discounted) {
    EXPECT_EQ(c.level.costCoins, c.coins);
    EXPECT_EQ(c.level.costGems, c.gems);
    EXPECT_TRUE(c.level.discounted);
    EXPECT_EQ(c.level.discountPercent, 25);
  }
  // The end of the offer brings back the exact old prices. They could not be worked out from the
  // rounded ones, since 76 / 0.75 is more than 101.
  dispatcher.Send(int(EUserEventType::OfferTimeEnded));
  EXPECT_EQ(table->m_upgrades[0].costCoins, 101);
  EXPECT_EQ(table->m_upgrades[1].costCoins, 500);
  EXPECT_FALSE(table->m_upgrades[0].discounted);
}

// Follows one item through its whole purchase: selected, refused for lack of gems, bought,
// finished early and settled when the restaurant is left.
TEST_F(Interior, BuyingOpensTheShopWhenShortAndOtherwiseReportsSpendsAndStartsTheTimer)
{
  data->coins = 1000;
  data->gems = 5;
  Buy(tableTwo, 1); // next: level 2 for 500 coins and 10 gems
  interior().SelectItem(tableTwo);
  EXPECT_EQ(sent.ids, std::vector<int>{int(EUserEventType::EnvItemSelected)});
  interior().SelectItem(tableTwo);
  EXPECT_EQ(sent.ids.size(), 1u) << "selecting it again sends nothing";
  sent.ids.clear();

  dispatcher.Send(int(EUserEventType::EnvStartUpgrade));
  // Both currencies must suffice. There are coins enough, but 5 gems do not cover 10, so the shop
  // opens and neither coins nor timer are touched.
  EXPECT_EQ(sent.dialogs, std::vector<int>{16}) << "too few gems: the shop";
  EXPECT_EQ(data->coins, 1000u);
  EXPECT_TRUE(Lines("Server.Purchase").empty());
  EXPECT_FALSE(tableTwo->m_bUpgrading);

  data->gems = 12;
  const int xp = data->xp;
  dispatcher.Send(int(EUserEventType::EnvStartUpgrade));
  EXPECT_EQ(Lines("Server.Purchase"), std::vector<std::string>{"Server.Purchase 4 environment Table2 1"});
  EXPECT_EQ(data->coins, 500u);
  EXPECT_EQ(data->gems, 2u);
  EXPECT_EQ(data->xp, xp + 5);
  EXPECT_TRUE(tableTwo->m_bUpgrading);
  EXPECT_EQ(tableTwo->m_end.seconds - tableTwo->m_start.seconds, 60);
  EXPECT_EQ(Lines("Achievements.Bought"), std::vector<std::string>{"Achievements.Bought 500 5"});
  const SEnvTimerSave& entry = block->envTimers[0];
  EXPECT_EQ(entry.saveIndex, 2) << "the table's second place";
  // While the upgrade runs, the entry keeps the level the item is leaving; it changes to 2 when
  // the upgrade is settled.
  EXPECT_EQ(entry.level, 1);
  EXPECT_EQ(entry.running, 1);

  // Finishing now, then leaving the restaurant, settles the paid upgrade.
  data->coins = 10;
  data->gems = 3;
  dispatcher.Send(int(EUserEventType::EnvFinishNow));
  EXPECT_EQ(Lines("Server.Purchase").back(), "Server.Purchase 4 finishNow Table2 2");
  // Finishing early costs 7 coins and 3 gems here and marks the item as finishing. The new level
  // is not saved until Clear settles it.
  EXPECT_EQ(data->coins, 3u);
  EXPECT_EQ(data->gems, 0u);
  EXPECT_TRUE(tableTwo->m_bFinishing);
  sent.ids.clear();
  location->Clear();
  EXPECT_EQ(sent.ids, std::vector<int>{int(EUserEventType::EnvPreEndUpgrade)});
  EXPECT_EQ(entry.level, 2) << "saved at its new level";
  EXPECT_EQ(entry.running, 0);
  EXPECT_TRUE(interior().GetPlaces().empty());
}

TEST_F(Interior, CompletionIsMarkedOnceAndCountsForAchievementsOnlyWhenAsked)
{
  for (int asked : {0, 1}) {
    // The first flag says whether completion is asked for, the second whether it has been reached.
    // Completion is recorded in both rounds, but the achievement event goes out just in the round
    // that asks.
    block->envCompletion[0] = asked;
    block->envCompletion[1] = 0;
    Buy(tableOne, 2);
    Buy(tableTwo, 1);
    Buy(lamp_, 1);
    log.lines.clear();
    interior().CheckInteriorComplete();
    EXPECT_EQ(block->envCompletion[1], 0) << "a table can still be upgraded";
    Buy(tableTwo, 2);
    interior().CheckInteriorComplete();
    interior().CheckInteriorComplete();
    EXPECT_EQ(block->envCompletion[1], 1);
    EXPECT_EQ(Lines("Achievements.GameEvent").size(), size_t(asked)) << "once at most";
  }
  block->envCompletion[1] = 0;
  // With no items, a plain check that none can be upgraded further would hold by default; the
  // empty interior has to be ruled out separately.
  interior().Reset();
  interior().CheckInteriorComplete();
  EXPECT_EQ(block->envCompletion[1], 0) << "an interior without items has nothing to complete";
}

TEST_F(Interior, ARestoredUpgradeThatStartsInTheFutureRunsItsFullLengthFromNow)
{
  STimeValue now;
  now.SetToGameTime();
  const STimeValue start{now.seconds + 1000, 0}, end{now.seconds + 1060, 0};
  // The saved times lie 1000 s ahead, as after a clock set back. The length of 60 s is kept and
  // the start moved to now; one second of leeway covers a tick between the two clock readings.
  interior().RestoreItemState(3, 0, start, end, true);
  EXPECT_TRUE(lamp_->m_bUpgrading);
  EXPECT_LE(lamp_->m_start.seconds, now.seconds + 1);
  EXPECT_EQ(lamp_->m_end.seconds - lamp_->m_start.seconds, 60);
  EXPECT_EQ(block->envTimers[0].saveIndex, 3) << "saved again";

  interior().RestoreItemState(1, 1, STimeValue{now.seconds - 10, 0}, STimeValue{now.seconds - 20, 0}, true);
  EXPECT_FALSE(tableOne->m_bUpgrading) << "an end before the start is no upgrade";
  EXPECT_EQ(tableOne->GetLevelNumber(), 1);
  // The table counts with its restored level 1, while the lamp, still upgrading from level 0, adds
  // nothing yet.
  EXPECT_EQ(interior().m_iUpgradesDone, 1);
}

} // namespace
