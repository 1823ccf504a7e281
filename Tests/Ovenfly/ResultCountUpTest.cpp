#include <gtest/gtest.h>

#include <vector>

#include "Src/Dialogs/Progress/ovResultCountUp.h"

namespace {

using Ovenfly::CResultCountUp;

struct SCountCase {
  const char* what;
  float delay; // no effects: the count time is twice the delay
  int earnings, tips, bonus;
  int earningsEnd, finishEnd; // the 0.25 s update (1-based) that ends them
};

// Quarter seconds add up exactly, so the ends fall on known updates.
TEST(ResultCountUpTest, EachPhaseEndsOnItsOwnRuleAndTheNextStartsFromNothing)
{
  const SCountCase cases[] = {
      // 100 × t ÷ 2 passes 100 only after 2 s: the ninth update; the tips
      // start again from 0 and pass 20 nine updates later.
      {"earnings then tips", 1.0f, 100, 20, 0, 9, 18},
      // The bonus ends when it reaches its amount: at 2 s exactly.
      {"bonus only", 1.0f, 0, 0, 50, 1, 8},
      {"nothing to count", 1.0f, 0, 0, 0, 1, 1},
      // No count time at all: everything is there at the first update.
      {"no count time", 0.0f, 100, 20, 50, 1, 1},
  };
  for (const SCountCase& c : cases) {
    CResultCountUp count(false);
    count.Open();
    count.SetTiming(c.delay);
    count.Begin(1000, c.earnings, c.tips, c.bonus);
    int earningsEnd = 0, finishEnd = 0;
    for (int update = 1; update <= 40 && !finishEnd; ++update) {
      const CResultCountUp::SStep step = count.Update(0.25f);
      if (!earningsEnd && count.IsPhaseDone(CResultCountUp::Earnings))
        earningsEnd = update;
      if (step.finished)
        finishEnd = update;
    }
    EXPECT_EQ(earningsEnd, c.earningsEnd) << c.what;
    EXPECT_EQ(finishEnd, c.finishEnd) << c.what;
    EXPECT_FALSE(count.IsCounting()) << c.what;
    EXPECT_EQ(count.GetCounted(), c.earnings + c.tips + c.bonus) << c.what;
    EXPECT_EQ(count.Update(0.25f).finished, false) << c.what << ": finishes once";
  }
}

TEST(ResultCountUpTest, TicksFollowTheCountingTimeAndPaidCoinsRaiseTheBalanceBefore)
{
  CResultCountUp count(false);
  count.Open();
  count.SetTiming(1.0f);
  count.Begin(1000, 100, 0, 0);
  std::vector<bool> ticks;
  for (int update = 0; update < 3; ++update)
    ticks.push_back(count.Update(0.125f).tick);
  EXPECT_EQ(ticks, (std::vector<bool>{false, true, false})) << "0.125 s, then 0.25 s passes 0.2 s, then 0.175 s";
  count.AddPaid(200);
  EXPECT_EQ(count.GetBalanceBefore(), 1200);
  count.Open();
  EXPECT_EQ(count.GetBalanceBefore(), 0) << "opening starts from nothing";
  EXPECT_EQ(count.GetCounted(), 0);
  EXPECT_TRUE(count.IsCounting());
}

} // namespace
