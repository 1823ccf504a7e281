// Restaurant 1's machine offer, played from input scripts by touch and with
// the mouse: from the third level on, entering the restaurant on its kitchen
// upgrades offers the grill as an automatic machine for a day; bought for
// gems, the offer closes once its star has flown and the upgrades stay open.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/NextLevel.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The information's kitchen button, left below its play button.
constexpr SPoint kOfferRunKitchen{478, 472};
// The offer's unlock button, low in its panel.
constexpr SPoint kOfferRunUnlock{640, 429};
constexpr int kOfferRunGems = 10;
constexpr SRgba kOfferRunPanel{232, 218, 180, 255}, kOfferRunGem{60, 200, 120, 255};
constexpr SRgba kOfferRunChosenRow{245, 165, 60, 255}, kOfferRunPlay{40, 170, 60, 255};

// A player on restaurant 1's third level, its first two won, with 20 gems
// more than a new player: what the machine offer asks for; and, when asked,
// coins more.
bool PrepareOfferRecord(const std::string& dir, uint32_t& gemsBefore, uint32_t moreCoins = 0)
{
  return PrepareGameRecord(dir, [&gemsBefore, moreCoins](Ovenfly::SSaveData& record) {
    record.firstLevelCompleted = 1;
    for (Ovenfly::STutorialSave& entry : record.tutorials)
      if (entry.id == -1 || entry.id == kKitchenUpgradesTutorial) {
        entry.id = kKitchenUpgradesTutorial;
        entry.completed = 1;
        break;
      }
    record.locations[0].highestLevel = 3;
    for (int level = 0; level < 2; ++level)
      record.locations[0].bestResult[level] = 3;
    record.gems += 20;
    gemsBefore = record.gems;
    record.coins += moreCoins;
  });
}

TEST(SpecialOfferRun, TheThirdLevelsKitchenVisitOffersTheAutomaticGrillBoughtForGemsByFingerAndMouse)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "played in the optimised build";
#endif
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "SpecialOfferMouse" : "SpecialOfferTouch");
    uint32_t gemsBefore = 0;
    ASSERT_TRUE(PrepareOfferRecord(dir, gemsBefore));
    CPlayScript script(SkipLogos());
    script.Tap(180, {kHouseX, kPlayY});
    script.Shot(kInfoShown, dir + "/info.png");
    script.Tap(196, kOfferRunKitchen);
    script.Shot(330, dir + "/offered.png");
    script.Tap(340, kOfferRunUnlock);
    script.Shot(520, dir + "/bought.png");
    const std::string text = mouse ? WithMouse(script.Text()) : script.Text();
    const SRun run = RunHeadless(dir, {"--frames", "530", "--input", WriteInput(dir, text)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;

    // The offer over the kitchen upgrades: its panel, its day-long timer,
    // its gem price, and the grill's name and picture.
    ExpectSpots(dir + "/offered.png", {{450, 400, kOfferRunPanel}, {683, 429, kOfferRunGem}});
    EXPECT_TRUE(HasWhiteTextNear(dir + "/offered.png", 640, 314)) << "the time left";
    ExpectMachineOffered(dir + "/offered.png");
    // Bought: the offer is gone once its star has flown, and the upgrades
    // show the grill's row, chosen, with the play button.
    ExpectSpots(dir + "/bought.png", {{260, 188, kOfferRunChosenRow}, {600, 430, kOfferRunPlay}});

    auto record = std::make_unique<Ovenfly::SSaveData>();
    ASSERT_TRUE(ReadGameRecord(dir, *record));
    EXPECT_EQ(record->gems, gemsBefore - kOfferRunGems);
    // Restaurant 1's slot holds the bought machine, switched on.
    int end = 0;
    for (int s = 0; s < Ovenfly::kSpecialOfferSlots; ++s)
      if (record->Slot(s).location == 1)
        end = record->Slot(s).endTime;
    EXPECT_EQ(end, -1);
  }
}

// The offer's close button, the upgrades' interior button, the display's
// menu button and the menu's kitchen button; the first row and the claim.
constexpr SPoint kOfferRunClose{862, 191}, kOfferRunInterior{304, 510}, kOfferRunMenu{42, 25},
    kOfferRunMenuKitchen{640, 420};
constexpr SPoint kOfferRunFirstRow{352, 188}, kOfferRunClaim{910, 497}, kOfferRunRowTimer{640, 198};
constexpr SRgba kOfferRunClaimRed{200, 60, 60, 255}, kOfferRunGreyStar{235, 235, 235, 255};
constexpr SRgba kOfferRunGoldStar{250, 200, 40, 255};
// The patty's row below the grill's; its first level's coin price.
constexpr SPoint kOfferRunPattyRow{352, 249};
constexpr uint32_t kOfferRunPattyCoins = 120;

// An offer closed unbought goes on running: the kitchen upgrades, opened
// again from the interior's menu, list it first as the automatic grill's
// row, chosen, with its time left, its gem price and an unlock claim, which
// buys the machine. Then the patty's first level is bought for coins.
TEST(SpecialOfferRun, AnOfferClosedUnboughtIsTheFirstRowOfTheUpgradesNextTimeAndIsBoughtThere)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "played in the optimised build";
#endif
  const std::string dir = MakeTestDir("SpecialOfferRow");
  uint32_t gemsBefore = 0;
  ASSERT_TRUE(PrepareOfferRecord(dir, gemsBefore, kOfferRunPattyCoins));
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  const uint32_t coinsBefore = record->coins;
  CPlayScript script(SkipLogos());
  script.Tap(180, {kHouseX, kPlayY});
  script.Tap(196, kOfferRunKitchen);
  script.Tap(340, kOfferRunClose);
  script.Tap(430, kOfferRunInterior);
  script.Tap(530, kOfferRunMenu);
  script.Tap(580, kOfferRunMenuKitchen);
  script.Shot(700, dir + "/row.png");
  script.Tap(710, kOfferRunClaim);
  script.Shot(900, dir + "/bought.png");
  script.Tap(910, kOfferRunPattyRow);
  script.Tap(925, kOfferRunClaim);
  script.Shot(1010, dir + "/patty.png");
  const SRun run = RunHeadless(dir, {"--frames", "1020", "--input", WriteInput(dir, script.Text())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;

  // The row's name, its time left and the claim's caption on its face,
  // over the kitchen the interior was left for.
  ExpectSpots(dir + "/row.png",
              {{450, 175, kOfferRunChosenRow}, {850, 512, kOfferRunClaimRed}, kShadedWall, kShadedCrate});
  EXPECT_TRUE(HasDarkTextNear(dir + "/row.png", kOfferRunFirstRow.x, kOfferRunFirstRow.y)) << "the machine's name";
  EXPECT_TRUE(HasDarkTextNear(dir + "/row.png", kOfferRunRowTimer.x, kOfferRunRowTimer.y)) << "the time left";
  EXPECT_TRUE(HasWhiteTextNear(dir + "/row.png", kOfferRunClaim.x, kOfferRunClaim.y)) << "the claim's caption";
  // Bought: the row is gone, the grill's own row chosen, without the
  // offer's time left, over the kitchen still; chosen, it shows its three
  // stars, grey at level 0.
  ExpectSpots(dir + "/bought.png", {{450, 175, kOfferRunChosenRow}, kShadedWall});
  for (const int x : {399, 424, 449})
    ExpectSpots(dir + "/bought.png", {{x, 188, kOfferRunGreyStar}});
  EXPECT_FALSE(HasDarkTextNear(dir + "/bought.png", kOfferRunRowTimer.x, kOfferRunRowTimer.y)) << "the time left";
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(record->gems, gemsBefore - kOfferRunGems);
  int end = 0;
  for (int s = 0; s < Ovenfly::kSpecialOfferSlots; ++s)
    if (record->Slot(s).location == 1)
      end = record->Slot(s).endTime;
  EXPECT_EQ(end, -1) << "the machine is bought";
  // The patty's row chosen, its first star gold; the grill's still grey.
  ExpectSpots(dir + "/patty.png", {{450, 236, kOfferRunChosenRow}, {399, 249, kOfferRunGoldStar},
                                   {424, 249, kOfferRunGreyStar}, {399, 188, kOfferRunGreyStar}});
  // The patty at level 1 in the restaurant's ingredient table (the patty is
  // its first ingredient), paid in coins.
  int pattyLevel = -1;
  for (const Ovenfly::SIngredientSave& entry : record->locations[0].ingredients)
    if (entry.saveIndex == 0)
      pattyLevel = entry.level;
  EXPECT_EQ(pattyLevel, 1);
  EXPECT_EQ(record->coins, coinsBefore - kOfferRunPattyCoins);
}

} // namespace
