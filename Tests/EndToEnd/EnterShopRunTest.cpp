// After level one the grill's first upgrade leaves one coin: the next one
// cannot be paid, the enter-shop prompt names the coins, and its shop button
// opens the shop in its place.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The kitchen upgrades' grill row and claim button, then the prompt's shop
// button.
constexpr SPoint kEnterShopGrillRow{352, 188};
constexpr SPoint kEnterShopClaim{910, 497};
constexpr SPoint kEnterShopGo{730, 428};

// A level lasts minutes under the sanitizers: played in the optimised build
// only.
class EnterShopRun : public ::testing::Test {
protected:
  void SetUp() override
  {
#ifdef SR_SANITIZED
    GTEST_SKIP() << "played in the optimised build";
#endif
  }
};

TEST_F(EnterShopRun, AnUpgradeTooDearOpensThePromptAndItsShopButtonTheShop)
{
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "EnterShopMouse" : "EnterShop");
    CPlayScript play = PlayLevelOne();
    play.Tap(1895, kEnterShopGrillRow);
    play.Tap(1905, kEnterShopClaim);
    play.Tap(1995, kEnterShopClaim);
    play.Shot(2040, dir + "/prompt.png");
    play.Tap(2050, kEnterShopGo);
    const std::string input = mouse ? WithMouse(play.Text()) : play.Text();
    const SRun run = RunHeadless(
        dir, {"--frames", "2120", "--screenshot", dir + "/shop.png", "--input", WriteInput(dir, input)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;

    // The prompt: the coin beside its words and the shop button's green face.
    ExpectSpots(dir + "/prompt.png", {{496, 285, {240, 170, 30, 255}}, {kEnterShopGo.x - 50, 410, {47, 148, 67, 255}}});
    // The shop took its place: a pack tile's cream over the kitchen.
    ExpectSpots(dir + "/shop.png", {{227, 250, {228, 216, 184, 255}}});
    auto record = std::make_unique<Ovenfly::SSaveData>();
    ASSERT_TRUE(ReadGameRecord(dir, *record));
    EXPECT_EQ(record->coins, 1u) << "the second upgrade was not paid";
  }
}

} // namespace
