// A new player drags the map to the beach's locked way in the sky, clicks
// it and reads the level the beach needs, closing the notice by finger; at
// that level, with enough coins, the player drags the map to the second
// restaurant, opens its unlock dialog from its tile and buys it, and the
// way in the sky then travels to the beach; the record keeps the
// restaurant open and the price taken.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The map dragged to the left by 400 pixels: the second restaurant's sale
// button, then its unlock dialog's buy button.
constexpr SPoint kUnlockDragFrom{1000, 300}, kUnlockDragTo{600, 300};
constexpr SPoint kUnlockForSale{960, 540};
constexpr SPoint kUnlockBuy{640, 458};
// The dialog's price, 1,500 coins, in white right of the coin.
constexpr SPoint kUnlockPrice{657, 368};
constexpr int kUnlockSecondRestaurant = 2;
// The way to the beach in the sky right of the second restaurant once the
// map is dragged; the notice's level line (white on its red frame), the
// beach's own line below it and its close button.
constexpr SPoint kUnlockBeachWay{1140, 137};
constexpr SPoint kUnlockNoticeLevel{640, 320}, kUnlockNoticeBeachLine{640, 379};
constexpr SPoint kUnlockNoticeClose{863, 191};
constexpr int kUnlockBeachLevel = 6;
constexpr SPoint kUnlockInfoClose{1129, 112};
// The sea left of the beach's house, a screen of shore centred on it.
constexpr SPoint kUnlockBeachSea{200, 400};
constexpr SRgba kUnlockSeaBlue{46, 167, 195, 255};

TEST(RestaurantUnlockRun, TheSecondRestaurantIsBoughtForCoinsFromItsTile)
{
  const std::string dir = MakeTestDir("RestaurantUnlock");
  // A first run at level 1 clicks the beach's locked way: the notice tells
  // the level the beach needs; a finger closes it.
  CPlayScript first(SkipLogos());
  first.Drag(160, kUnlockDragFrom, kUnlockDragTo);
  first.Click(240, kUnlockBeachWay);
  first.Shot(290, dir + "/notice.png");
  first.Tap(300, kUnlockNoticeClose);
  first.Shot(340, dir + "/closed.png");
  const SRun locked = RunHeadless(dir, {"--frames", "345", "--input", WriteInput(dir, first.Text())});
  ASSERT_TRUE(locked.exited && locked.status == 0) << locked.err;
  EXPECT_TRUE(HasWhiteTextNear(dir + "/notice.png", kUnlockNoticeLevel.x, kUnlockNoticeLevel.y))
      << "Reach level 6 to travel there";
  EXPECT_TRUE(HasDarkTextNear(dir + "/notice.png", kUnlockNoticeBeachLine.x, kUnlockNoticeBeachLine.y))
      << "Sunny beaches wait for you";
  EXPECT_FALSE(HasWhiteTextNear(dir + "/closed.png", kUnlockNoticeLevel.x, kUnlockNoticeLevel.y));

  // The player reaches the beach's level with 2,000 coins.
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  record->xpLevel = kUnlockBeachLevel;
  record->xp = 1000;
  record->coins = 2000;
  WriteGameRecord(dir, *record);

  CPlayScript play(SkipLogos());
  play.Drag(160, kUnlockDragFrom, kUnlockDragTo);
  play.Tap(240, kUnlockForSale);
  play.Shot(280, dir + "/offer.png");
  play.Tap(290, kUnlockBuy);
  play.Shot(330, dir + "/bought.png");
  // The bought restaurant's information shows: closed, then the way in the
  // sky travels.
  play.Tap(340, kUnlockInfoClose);
  play.Tap(380, kUnlockBeachWay);
  const SRun run = RunHeadless(dir, {"--frames", "520", "--screenshot", dir + "/beach.png", "--input",
                                     WriteInput(dir, play.Text())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  int width = 0, height = 0;
  const std::vector<unsigned char> beach = ReadPng(dir + "/beach.png", width, height);
  ExpectColourNear(beach, width, kUnlockBeachSea.x, kUnlockBeachSea.y, kUnlockSeaBlue, 30);

  EXPECT_TRUE(HasDarkTextNear(dir + "/offer.png", kUnlockPrice.x, kUnlockPrice.y));
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(record->locations[kUnlockSecondRestaurant - 1].access, 0);
  EXPECT_EQ(record->coins, 500u);
}

} // namespace
