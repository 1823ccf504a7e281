/*
 * Checks the bookkeeping of a running level without a game around it: stars, lost coins, starting
 * and clearing. Each test fills the fields of a level state, calls one method and reads the fields
 * back. Losing coins also sends an event, so that test adds a dispatcher and a handler that notes
 * the ids.
 */
#include <gtest/gtest.h>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Src/Game/ovLevelState.h"
#include "Src/Game/ovUserEvents.h"

namespace {

using Ovenfly::SLevelState;

struct Counter : Ulmara::IEventHandler {
  void OnEvent(const Ulmara::SEvent* event) override { ids.push_back(event->id); }
  std::vector<int> ids;
};

TEST(LevelState, StarsCompareTheTotalWithTheTargetsUnsigned)
{
  struct Case {
    int total;
    int stars;
  };
  SLevelState level;
  level.TargetLow = 100;
  level.TargetMedium = 200;
  level.TargetHigh = 300;
  // The cases sit on the edges of the targets: 99 misses the first and 100 reaches it. Read as
  // unsigned, -1 is the largest value and passes all three.
  for (const Case& c : {Case{99, 0}, Case{100, 1}, Case{299, 2}, Case{300, 3}, Case{-1, 3}}) {
    level.total = c.total;
    EXPECT_EQ(level.GetStars(), c.stars) << c.total;
  }
  // A negative target is a huge one when compared unsigned.
  level.TargetHigh = -1;
  level.total = 1000;
  EXPECT_EQ(level.GetStars(), 2);
}

TEST(LevelState, LostCoinsComeFromTheTipsFirstAndNeverGoBelowZero)
{
  struct Case {
    unsigned amount;
    int coins, tips, total;
  };
  // Losing 50 takes the 20 tips first and the other 30 from the coins, which leaves 70. Losing 500
  // stops at zero.
  const Case cases[] = {{50, 70, 0, 70}, {10, 100, 10, 110}, {500, 0, 0, 0}, {120, 0, 0, 0}};
  Ulmara::CEventDispatcher dispatcher;
  Counter counter;
  dispatcher.AddHandler(&counter, int(Ovenfly::EUserEventType::LostCoins));
  for (const Case& c : cases) {
    SLevelState level;
    level.dispatcher = &dispatcher;
    level.coins = 100;
    level.tips = 20;
    level.total = 120;
    level.LoseCoins(c.amount);
    EXPECT_EQ(level.coins, c.coins) << c.amount;
    EXPECT_EQ(level.tips, c.tips) << c.amount;
    EXPECT_EQ(level.total, c.total) << c.amount;
  }
  // One event per call, even when more is lost than the level holds.
  EXPECT_EQ(counter.ids, std::vector<int>(std::size(cases), 67));
  dispatcher.RemoveHandler(&counter);
}

TEST(LevelState, StartRoundsTheLevelTimeUpAndClearKeepsTheLevelItself)
{
  SLevelState level;
  level.levelTime = 90.2f;
  level.customers = 12;
  level.coins = level.tips = level.total = level.experience = 5;
  level.timeRunning = false;
  level.Start();
  // The shown seconds round up while timeLeft keeps its fraction.
  EXPECT_EQ(level.wholeSeconds, 91);
  EXPECT_FLOAT_EQ(level.timeLeft, 90.2f);
  EXPECT_EQ(level.customersAtStart, 12);
  EXPECT_EQ(level.coins + level.tips + level.total + level.experience, 0);
  EXPECT_TRUE(level.timeRunning);

  level.starMarksSet = true;
  level.levelNumber = 4;
  level.levelDishes.push_back(nullptr);
  level.TimeMultiplier = 2.0f;
  level.TargetHigh = 9;
  level.Clear();
  EXPECT_TRUE(level.starMarksSet);
  EXPECT_EQ(level.levelNumber, 4);
  EXPECT_EQ(level.levelDishes.size(), 1u);
  // The multiplier goes back to 1, not 0.
  EXPECT_EQ(level.TimeMultiplier, 1.0f);
  EXPECT_EQ(level.TargetHigh, 0);
  EXPECT_EQ(level.wholeSeconds, 0);
}

} // namespace
