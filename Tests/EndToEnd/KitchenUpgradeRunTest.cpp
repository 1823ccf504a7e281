// After level one the restaurant opens on its kitchen upgrades, where the
// tutorial selects the grill's row and says what its upgrade does; the
// player closes it and buys the grill's next level, by touch and with the
// mouse, and
// starts level two, where the plate over the grill's quick-heat light fades
// away; a second run keeps the grill's level. With the mouse, Malay is
// chosen from the menu's options before level two, and the upgrades speak it
// at once.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZLanguage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The kitchen upgrades in window pixels: the grill's row, the claim button,
// and the picture of the grill, grey at level 0 and brown from level 1 on.
constexpr SPoint kUpgradeGrillRow{352, 188};
// The restaurant's task of the grill at level 1, its fourth row.
constexpr int kUpgradeGrillTask = 3;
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
// The kitchen upgrades' tutorial: the grill's row selected, the box with its
// cream text in the list's empty space and the girl beside it; the panel's
// beige there once the box is closed.
constexpr SSpot kTutorialGrillSelected{300, 200, {245, 165, 60, 255}}, kTutorialBox{270, 340, {50, 130, 110, 255}};
constexpr SSpot kTutorialGirl{480, 330, {200, 48, 122, 255}}, kTutorialBoxClosed{270, 340, {230, 215, 180, 255}};
constexpr SPoint kTutorialText{352, 378};
bool IsTutorialInk(const SRgba& p) { return p.r > 220 && p.g > 210 && p.b > 160; }
// The kitchen upgrades' play button and the level selection's level two.
constexpr SPoint kUpgradePlay{680, 430}, kUpgradeLevelTwo{525, 202};
// The grill's front: the padlocked plate's beige over the quick-heat light,
// then, the plate gone, the grill's steel and its red light.
constexpr SSpot kGrillCovered{436, 623, {216, 200, 160, 255}}, kGrillCoverLock{484, 628, {74, 64, 52, 255}};
constexpr SSpot kGrillBare{436, 623, {64, 64, 74, 255}}, kGrillLight{460, 623, {226, 75, 59, 255}};
// The display's menu button, the menu's options button and its close
// button; the options' language button and OK; the language list's third
// row, Malay, and its close button.
constexpr SPoint kUpgradeMenuButton{42, 25}, kUpgradeMenuOptions{496, 438}, kUpgradeMenuClose{820, 219};
constexpr SPoint kUpgradeLanguage{640, 359}, kUpgradeOptionsOk{640, 490}, kUpgradeMalay{760, 303},
    kUpgradeListClose{820, 110};
// The interior button's caption, white on purple.
constexpr SPoint kUpgradeInteriorCaption{304, 509};

// How many pixels about the point differ between the two pictures.
int KitchenUpgradeChangedPixels(const std::string& a, const std::string& b, SPoint at)
{
  int width = 0, height = 0, otherWidth = 0, otherHeight = 0;
  const std::vector<unsigned char> first = ReadPng(a, width, height), second = ReadPng(b, otherWidth, otherHeight);
  if (first.empty() || width != otherWidth || height != otherHeight)
    return -1;
  int changed = 0;
  for (int y = at.y - 12; y < at.y + 12; ++y)
    for (int x = at.x - 60; x < at.x + 60; ++x)
      changed += PixelAt(first, width, x, y) == PixelAt(second, width, x, y) ? 0 : 1;
  return changed;
}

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
    play.Shot(640, dir + "/covered.png");
    play.Shot(1890, dir + "/tutorial.png");
    play.Tap(1895, kUpgradeGrillRow);
    play.Shot(1902, dir + "/offered.png");
    play.Tap(1905, kUpgradeClaim);
    play.Shot(1990, dir + "/bought.png");
    // With the mouse the menu's options choose Malay on the way.
    const long lang = mouse ? 300 : 0;
    if (mouse) {
      play.Click(2000, kUpgradeMenuButton);
      play.Click(2040, kUpgradeMenuOptions);
      play.Click(2080, kUpgradeLanguage);
      play.Click(2130, kUpgradeMalay);
      play.Click(2170, kUpgradeListClose);
      play.Click(2210, kUpgradeOptionsOk);
      play.Click(2260, kUpgradeMenuClose);
      play.Shot(2295, dir + "/malay.png");
    }
    play.Tap(2000 + lang, kUpgradePlay);
    play.Tap(2100 + lang, kUpgradeLevelTwo);
    play.Shot(2260 + lang, dir + "/revealed.png");
    const std::string input = mouse ? WithMouse(play.Text()) : play.Text();
    const SRun run =
        RunHeadless(dir, {"--frames", std::to_string(2270 + lang), "--input", WriteInput(dir, input)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;

    // Level one's grill has its quick-heat light under the padlocked plate;
    // in level two, the grill's level bought, the plate has faded away.
    ExpectSpots(dir + "/covered.png", {kGrillCovered, kGrillCoverLock});
    ExpectSpots(dir + "/revealed.png", {kGrillBare, kGrillLight});

    // The tutorial over the upgrades before any tap; the first tap closes
    // it.
    ExpectSpots(dir + "/tutorial.png", {kTutorialGrillSelected, kTutorialBox, kTutorialGirl});
    EXPECT_TRUE(AnyPixelNear(dir + "/tutorial.png", kTutorialText.x, kTutorialText.y, IsTutorialInk));
    ExpectSpots(dir + "/offered.png", {kTutorialBoxClosed});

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
    if (mouse) {
      // In Malay the claim, shop and interior captions are other words, and
      // the grill's row keeps its level.
      for (const SPoint caption : {kUpgradeCaption, kShopCaption, kUpgradeInteriorCaption})
        EXPECT_GT(KitchenUpgradeChangedPixels(dir + "/bought.png", dir + "/malay.png", caption), 50)
            << "the caption at " << caption.x << ", " << caption.y << " kept its words";
      EXPECT_TRUE(HasWhiteTextNear(dir + "/malay.png", kUpgradeCaption.x, kUpgradeCaption.y));
      EXPECT_TRUE(HasWhiteTextNear(dir + "/malay.png", kUpgradeInteriorCaption.x, kUpgradeInteriorCaption.y));
      ExpectSpots(dir + "/malay.png", {kUpgradeGrillLevel1});
    }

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
    // The grill at level 1 completes the restaurant's fourth task.
    EXPECT_EQ(record->locations[0].tasks[kUpgradeGrillTask].state[0], 1) << "the grill's level task";
    // The tutorial completed, so it does not come back.
    EXPECT_TRUE(std::any_of(std::begin(record->tutorials), std::end(record->tutorials),
                            [](const Ovenfly::STutorialSave& entry) {
                              return entry.id == kKitchenUpgradesTutorial && entry.completed == 1;
                            }));
    EXPECT_EQ(record->language, mouse ? Zarn::LANG_MS : Zarn::LANG_UK);
    const uint32_t coins = record->coins;
    EXPECT_EQ(coins, 1u);

    // The next run starts with the grill at level 1 and keeps it.
    // Its level one shows the grill's light bare: the plate was revealed once.
    const std::string again = EnterLevelOne() + "560 screenshot " + dir + "/again.png\n";
    ASSERT_TRUE(RunHeadless(dir, {"--frames", "570", "--input", WriteInput(dir, again)}).exited);
    ExpectSpots(dir + "/again.png", {kGrillBare, kGrillLight});
    ASSERT_TRUE(ReadGameRecord(dir, *record));
    EXPECT_EQ(grillLevel(), 1);
    EXPECT_EQ(record->coins, coins);
  }
}

} // namespace
