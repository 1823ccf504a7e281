// The restaurant information over the map, played from input scripts by
// touch and with the mouse: once level one is won it offers the daily
// income, whose claim credits the coins and starts the countdown, and its
// play button leads on into the restaurant.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// The claim button on the information's right, gold while the income waits,
// and the countdown bar above it with the time left below that.
constexpr SPoint kInfoRunClaim{1047, 436};
constexpr SRgba kInfoRunGold{240, 190, 40, 255};
constexpr SPoint kInfoRunTimeBar{1100, 321}, kInfoRunTimeLeft{1047, 364};
// The income's help button right of it, and the help notice's OK.
constexpr SPoint kInfoRunHelp{1122, 263}, kInfoRunHelpOk{640, 428};
// The notice's title and its line on the earnings.
constexpr SPoint kInfoRunHelpTitle{640, 227}, kInfoRunHelpLine{640, 310};
constexpr SRgba kInfoRunHelpPanel{50, 130, 110, 255};
// The restaurant's name, in brown letters at the top left of the panel.
constexpr SPoint kInfoRunName{442, 98};
// Level one's income in the demo: 100 coins, and a fifth more for its
// three stars.
constexpr int kInfoRunIncome = 120;
// The restaurant's task of income claimed, its fifth row.
constexpr int kInfoRunIncomeTask = 4;

TEST(RestaurantInfoRun, AWonLevelsIncomeIsClaimedThenPlayLeadsIntoTheRestaurant)
{
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "InfoIncomeMouse" : "InfoIncomeTouch");
    uint32_t coinsBefore = 0;
    ASSERT_TRUE(PrepareGameRecord(dir, [&coinsBefore](Ovenfly::SSaveData& record) {
      record.firstLevelCompleted = 1;
      record.locations[0].bestResult[0] = 3; // restaurant 1
      record.locations[0].idleIncomeStart.seconds = 1; // the day's income has long been ready
      coinsBefore = record.coins;
    }));
    CPlayScript script(SkipLogos());
    script.Tap(180, {kHouseX, kPlayY});
    script.Shot(kInfoShown, dir + "/info.png");
    script.Tap(196, kInfoRunClaim);
    script.Shot(240, dir + "/claimed.png");
    // By mouse the income's help is read and closed on the way.
    const long later = mouse ? 90 : 0;
    if (mouse) {
      script.Tap(250, kInfoRunHelp);
      script.Shot(290, dir + "/help.png");
      script.Tap(300, kInfoRunHelpOk);
      script.Shot(330, dir + "/helped.png");
    }
    script.Tap(250 + later, {kInfoPlayX, kInfoPlayY});
    const std::string text = mouse ? WithMouse(script.Text()) : script.Text();
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(360 + later), "--screenshot", dir + "/select.png",
                                       "--input", WriteInput(dir, text)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;

    // The income waits with its captioned claim button; the kitchen button is open.
    ExpectSpots(dir + "/info.png", {{kInfoRunClaim.x - 55, kInfoRunClaim.y - 6, kInfoRunGold},
                                    {412, 455, {60, 110, 200, 255}},
                                    {580, 340, {40, 170, 60, 255}}});
    EXPECT_TRUE(AnyPixelNear(dir + "/info.png", kInfoRunClaim.x, kInfoRunClaim.y,
                             [](const SRgba& p) { return p.r < 140 && p.g < 100 && p.b < 60; }))
        << "the claim button's caption";
    EXPECT_TRUE(AnyPixelNear(dir + "/info.png", kInfoRunName.x, kInfoRunName.y,
                             [](const SRgba& c) { return c.r < 150 && c.g < 110 && c.b < 80 && c.r > c.b + 30; }))
        << "the restaurant's name";
    // Claimed: the button is gone, the countdown runs from its start.
    ExpectSpots(dir + "/claimed.png", {{kInfoRunClaim.x, kInfoRunClaim.y + 20, {230, 215, 180, 255}},
                                       {kInfoRunTimeBar.x, kInfoRunTimeBar.y, {60, 60, 60, 255}}});
    EXPECT_TRUE(HasDarkTextNear(dir + "/claimed.png", kInfoRunTimeLeft.x, kInfoRunTimeLeft.y)) << "the time left";
    // The help's page on the earnings whole over the information; its OK
    // leads back there.
    if (mouse) {
      ExpectSpots(dir + "/help.png", {{420, 380, kInfoRunHelpPanel}, {860, 250, kInfoRunHelpPanel}});
      for (const SPoint at : {kInfoRunHelpTitle, kInfoRunHelpLine, kInfoRunHelpOk})
        EXPECT_TRUE(HasWhiteTextNear(dir + "/help.png", at.x, at.y)) << at.x << ", " << at.y;
      EXPECT_FALSE(HasWhiteTextNear(dir + "/helped.png", kInfoRunHelpLine.x, kInfoRunHelpLine.y)) << "closed";
      EXPECT_TRUE(HasDarkTextNear(dir + "/helped.png", kInfoRunTimeLeft.x, kInfoRunTimeLeft.y)) << "the time left";
    }
    // The level selection over the restaurant's shaded kitchen.
    ExpectSpots(dir + "/select.png", {{640, 300, {50, 130, 110, 255}}, kShadedWall});

    auto record = std::make_unique<Ovenfly::SSaveData>();
    ASSERT_TRUE(ReadGameRecord(dir, *record));
    EXPECT_EQ(record->coins, coinsBefore + kInfoRunIncome);
    EXPECT_GT(record->locations[0].idleIncomeStart.seconds, 0);
    EXPECT_EQ(record->locations[0].idleIncome, 100);
    // Entering the restaurant, its tasks count the income claimed: the task
    // of 100 coins claimed completes with the 120.
    const Ovenfly::STaskSave& claimed = record->locations[0].tasks[kInfoRunIncomeTask];
    float progress = 0.0f;
    std::memcpy(&progress, &claimed.state[3], sizeof progress);
    EXPECT_EQ(claimed.state[0], 1) << "the task of income claimed";
    EXPECT_EQ(progress, float(kInfoRunIncome));
  }
}

} // namespace
