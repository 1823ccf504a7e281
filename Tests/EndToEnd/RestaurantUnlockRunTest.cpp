// A new player drags the map to the beach's locked way in the sky, clicks
// it and reads the level the beach needs, closing the notice by finger;
// past that level, with enough coins, the player drags the map to the second
// restaurant, opens its unlock dialog from its tile and buys it, and the
// way in the sky then travels to the beach, where a house's lock tells that
// its restaurant is coming soon; the record keeps the restaurant open and
// the price taken. Coming back at level 10 the player meets the map's
// introduction of a new restaurant once.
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
// The lock below the beach's house, its dark face beside the padlock.
constexpr SPoint kUnlockBeachLock{784, 558};
constexpr int kUnlockBesideLock = 32;
// The introduction of restaurant 35, from its level on; the introduction's
// and the coming-soon notice's first line, the cross both close by and the
// button below (visit, follow); the coming-soon notice's second line.
constexpr int kUnlockIntroducedRestaurant = 35, kUnlockIntroLevel = 10;
constexpr SPoint kUnlockDialogLine{640, 238}, kUnlockDialogClose{863, 191}, kUnlockIntroVisit{640, 401};
constexpr SPoint kUnlockSoonFollowLine{640, 321};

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

  // The player comes back at level 10 with 2,000 coins: past the beach's
  // level and at the level of the restaurant the map introduces once.
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(record->mapMarker, kUnlockIntroducedRestaurant) << "not introduced below its level";
  record->xpLevel = kUnlockIntroLevel;
  record->xp = 1000;
  record->coins = 2000;
  record->mapMarker = 0;
  WriteGameRecord(dir, *record);

  // The introduction is read and closed by mouse; then, by finger, the
  // second restaurant is bought from its tile, its information closed and
  // the way in the sky travels to the beach, whose house's lock tells that
  // it is coming soon; that notice is closed by mouse.
  CPlayScript play(SkipLogos());
  play.Shot(170, dir + "/intro.png");
  play.Click(180, kUnlockDialogClose);
  play.Shot(205, dir + "/introduced.png");
  play.Drag(210, kUnlockDragFrom, kUnlockDragTo);
  play.Tap(290, kUnlockForSale);
  play.Shot(330, dir + "/offer.png");
  play.Tap(340, kUnlockBuy);
  play.Shot(380, dir + "/bought.png");
  play.Tap(390, kUnlockInfoClose);
  play.Tap(430, kUnlockBeachWay);
  play.Shot(570, dir + "/beach.png");
  play.Tap(580, kUnlockBeachLock);
  play.Shot(620, dir + "/soon.png");
  play.Click(630, kUnlockDialogClose);
  play.Shot(665, dir + "/closed-soon.png");
  const SRun run = RunHeadless(dir, {"--frames", "670", "--input", WriteInput(dir, play.Text())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  // The introduction's line, its visit button's caption and its cross;
  // closed, the map shows through.
  EXPECT_TRUE(HasDarkTextNear(dir + "/intro.png", kUnlockDialogLine.x, kUnlockDialogLine.y)) << "A new restaurant opened!";
  EXPECT_TRUE(HasWhiteTextNear(dir + "/intro.png", kUnlockIntroVisit.x, kUnlockIntroVisit.y)) << "Visit";
  EXPECT_TRUE(HasWhiteTextNear(dir + "/intro.png", kUnlockDialogClose.x, kUnlockDialogClose.y)) << "the cross";
  EXPECT_FALSE(HasDarkTextNear(dir + "/introduced.png", kUnlockDialogLine.x, kUnlockDialogLine.y));
  int width = 0, height = 0;
  const std::vector<unsigned char> beach = ReadPng(dir + "/beach.png", width, height);
  ExpectColourNear(beach, width, kUnlockBeachSea.x, kUnlockBeachSea.y, kUnlockSeaBlue, 30);
  EXPECT_TRUE(AnyPixelNear(dir + "/beach.png", kUnlockBeachLock.x - kUnlockBesideLock, kUnlockBeachLock.y,
                           [](const SRgba& p) { return p.r < 80 && p.g < 80 && p.b < 90; }))
      << "the house's lock, shown on arrival";
  // The coming-soon notice: its two lines and the follow button's caption
  // whole; closed, the beach shows again.
  EXPECT_TRUE(HasDarkTextNear(dir + "/soon.png", kUnlockDialogLine.x, kUnlockDialogLine.y))
      << "This restaurant opens soon";
  EXPECT_TRUE(HasDarkTextNear(dir + "/soon.png", kUnlockSoonFollowLine.x, kUnlockSoonFollowLine.y))
      << "Follow us to hear first";
  EXPECT_TRUE(HasWhiteTextNear(dir + "/soon.png", kUnlockIntroVisit.x, kUnlockIntroVisit.y)) << "Follow";
  const std::vector<unsigned char> closed = ReadPng(dir + "/closed-soon.png", width, height);
  ExpectColourNear(closed, width, kUnlockBeachSea.x, kUnlockBeachSea.y, kUnlockSeaBlue, 30);

  EXPECT_TRUE(HasDarkTextNear(dir + "/offer.png", kUnlockPrice.x, kUnlockPrice.y));
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(record->locations[kUnlockSecondRestaurant - 1].access, 0);
  EXPECT_EQ(record->coins, 500u);
  EXPECT_EQ(record->mapMarker, kUnlockIntroducedRestaurant) << "introduced for good";
  EXPECT_EQ(record->socialFollowState, 0) << "nothing followed";
}

} // namespace
