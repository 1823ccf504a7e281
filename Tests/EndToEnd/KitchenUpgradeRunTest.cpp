// After level one the restaurant opens on its kitchen upgrades; the player
// buys the grill's next level there, by touch and with the mouse, and a
// second run keeps it.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The kitchen upgrades in window pixels: the grill's row, the claim button,
// and the picture of the grill, grey at level 0 and brown from level 1 on.
constexpr SPoint kUpgradeGrillRow{352, 188};
constexpr SPoint kUpgradeClaim{910, 497};
// The two rows' names, in dark letters on the selected and the plain face.
constexpr SPoint kUpgradeGrillName{308, 188}, kUpgradePattyName{308, 249};
// The captions lie on their buttons: white on the claim button, dark on the
// shop button.
constexpr SPoint kUpgradeCaption{909, 497}, kShopCaption{747, 508};
constexpr SSpot kUpgradeGrillLevel0{640, 275, {70, 70, 80, 255}}, kUpgradeGrillLevel1{640, 275, {70, 55, 50, 255}};
// Where the cupcakes' refill button stands in a kitchen that has them: the
// panel's beige here, which has none.
constexpr SSpot kUpgradeNoRefill{467, 508, {230, 215, 180, 255}};

// A level lasts minutes under the sanitizers: played in the optimised build
// only.
class KitchenUpgradeRun : public ::testing::Test {
protected:
  void SetUp() override
  {
#ifdef SR_SANITIZED
    GTEST_SKIP() << "played in the optimised build";
#endif
  }
};

TEST_F(KitchenUpgradeRun, AfterALevelTheGrillsNextLevelIsBoughtAndKept)
{
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "KitchenUpgradeMouse" : "KitchenUpgrade");
    CPlayScript play = PlayLevelOne();
    play.Tap(1895, kUpgradeGrillRow);
    play.Shot(1902, dir + "/offered.png");
    play.Tap(1905, kUpgradeClaim);
    play.Shot(1990, dir + "/bought.png");
    const std::string input = mouse ? WithMouse(play.Text()) : play.Text();
    const SRun run = RunHeadless(dir, {"--frames", "2000", "--input", WriteInput(dir, input)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;

    // The grill at level 0, then at level 1 once bought; each row shows its
    // item's name.
    ExpectSpots(dir + "/offered.png", {kUpgradeGrillLevel0, kUpgradeNoRefill});
    for (const SPoint name : {kUpgradeGrillName, kUpgradePattyName})
      EXPECT_TRUE(AnyPixelNear(dir + "/offered.png", name.x, name.y,
                               [](const SRgba& p) { return p.r < 140 && p.b < 80; }))
          << name.x << "," << name.y;
    EXPECT_TRUE(HasWhiteTextNear(dir + "/offered.png", kUpgradeCaption.x, kUpgradeCaption.y));
    EXPECT_TRUE(AnyPixelNear(dir + "/offered.png", kShopCaption.x, kShopCaption.y,
                             [](const SRgba& p) { return p.r < 140 && p.b < 80; }));
    ExpectSpots(dir + "/bought.png", {kUpgradeGrillLevel1});

    // Saved: the grill at level 1 in the restaurant's appliance table, its
    // 100 coins taken from the level's 101.
    auto record = std::make_unique<Ovenfly::SSaveData>();
    ASSERT_TRUE(ReadGameRecord(dir, *record));
    auto grillLevel = [&] {
      int level = -1;
      for (const Ovenfly::SApparatusSave& entry : record->locations[0].apparatus)
        if (entry.saveIndex >= 0 && entry.level > level)
          level = entry.level;
      return level;
    };
    EXPECT_EQ(grillLevel(), 1);
    const uint32_t coins = record->coins;
    EXPECT_EQ(coins, 1u);

    // The next run starts with the grill at level 1 and keeps it.
    ASSERT_TRUE(RunHeadless(dir, {"--frames", "400", "--input", WriteInput(dir, EnterRestaurant())}).exited);
    ASSERT_TRUE(ReadGameRecord(dir, *record));
    EXPECT_EQ(grillLevel(), 1);
    EXPECT_EQ(record->coins, coins);
  }
}

} // namespace
