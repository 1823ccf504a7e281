// A player at level 3 with enough coins drags the map to the second
// restaurant, opens its unlock dialog from its tile and buys it; the next
// run finds it open and the price taken.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The map dragged to the left by 400 pixels: the second restaurant's sale
// button, then its unlock dialog's buy button.
constexpr SPoint kUnlockDragFrom{1000, 300}, kUnlockDragTo{600, 300};
constexpr SPoint kUnlockForSale{960, 540};
constexpr SPoint kUnlockBuy{640, 458};
// The dialog's price, 1,500 coins, in white right of the coin.
constexpr SPoint kUnlockPrice{657, 368};
constexpr int kUnlockSecondRestaurant = 2;

TEST(RestaurantUnlockRun, TheSecondRestaurantIsBoughtForCoinsFromItsTile)
{
  const std::string dir = MakeTestDir("RestaurantUnlock");
  // A first run leaves a record; the player reaches level 3 with 2,000 coins.
  ASSERT_TRUE(RunHeadless(dir, {"--frames", kOnTheMap, "--input", WriteInput(dir, SkipLogos())}).exited);
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  record->xpLevel = 3;
  record->xp = 300;
  record->coins = 2000;
  WriteGameRecord(dir, *record);

  CPlayScript play(SkipLogos());
  play.Drag(160, kUnlockDragFrom, kUnlockDragTo);
  play.Tap(240, kUnlockForSale);
  play.Shot(280, dir + "/offer.png");
  play.Tap(290, kUnlockBuy);
  const SRun run = RunHeadless(dir, {"--frames", "360", "--screenshot", dir + "/bought.png", "--input",
                                     WriteInput(dir, play.Text())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;

  EXPECT_TRUE(HasDarkTextNear(dir + "/offer.png", kUnlockPrice.x, kUnlockPrice.y));
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(record->locations[kUnlockSecondRestaurant - 1].access, 0);
  EXPECT_EQ(record->coins, 500u);
}

} // namespace
