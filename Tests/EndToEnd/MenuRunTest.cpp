// The game's menus played from input scripts: the restaurant's menu leads
// into a level through the level selection, Escape on the map asks whether
// to leave the game, and the options' reset starts the game afresh and
// tells the wallet server.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Tests/EndToEnd/StandInsRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The information's interior button, the display's menu button and the
// menu's play button.
constexpr SPoint kMenuRunInfoInterior{802, 472}, kMenuRunMenuButton{42, 25}, kMenuRunPlay{640, 330};
constexpr SRgba kMenuRunPlayGreen{40, 170, 60, 255};
// The level selection's play button: the interior lists no level frames.
constexpr SPoint kMenuRunSelectPlay{802, 537};
// The menu's orange kitchen button below its play button.
constexpr SSpot kMenuRunKitchenButton{640, 420, {192, 102, 26, 255}};
// The exit question's yes and no buttons, and its question above them.
constexpr SPoint kMenuRunYes{550, 364}, kMenuRunNo{730, 364}, kMenuRunQuestion{640, 277};
// A button's face beside its mark.
constexpr int kMenuRunBesideMark = 40;
// A spot of the level's kitchen once it has started.
constexpr SSpot kMenuRunLevelSpot{200, 100, {240, 226, 190, 255}};

// Once a level is won, the restaurant information's interior button leads
// to the interior; there the display's menu button opens the menu, its play
// button the level selection over it, and that one's play button starts the
// level.
TEST(MenuRun, TheDisplaysMenuAndPlayLeadFromTheInteriorIntoTheLevel)
{
  const std::string dir = MakeTestDir("MenuIntoLevel");
  ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) { record.firstLevelCompleted = 1; }));
  CPlayScript script(SkipLogos());
  script.Tap(180, {kHouseX, kPlayY});
  script.Tap(300, kMenuRunInfoInterior);
  script.Tap(490, kMenuRunMenuButton);
  script.Shot(520, dir + "/menu.png");
  script.Tap(530, kMenuRunPlay);
  script.Shot(560, dir + "/select.png");
  script.Tap(570, kMenuRunSelectPlay);
  const SRun run = RunHeadless(dir, {"--frames", "800", "--screenshot", dir + "/level.png", "--input",
                                     WriteInput(dir, script.Text())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  // On the interior screen the menu offers the way back to the kitchen
  // where the restaurant screen offers the interior.
  ExpectSpots(dir + "/menu.png", {{kMenuRunPlay.x - 50, kMenuRunPlay.y, kMenuRunPlayGreen}, kMenuRunKitchenButton});
  ExpectSpots(dir + "/select.png", {{640, 300, {50, 130, 110, 255}}});
  ExpectSpots(dir + "/level.png", {kMenuRunLevelSpot});
}

// The menu's gold achievements button in its top left corner, captioned,
// opens the achievements over it, each row with its own title; played with
// the mouse, as the run into the level is played by touch.
constexpr SPoint kMenuRunAchievements{496, 222};
// The button's face above the start of its caption.
constexpr SPoint kMenuRunAchievementsFace{446, 210};
constexpr SRgba kMenuRunGold{230, 180, 40, 255};

TEST(MenuRun, TheMenusAchievementsButtonOpensTheAchievements)
{
  const std::string dir = MakeTestDir("MenuAchievements");
  ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) { record.firstLevelCompleted = 1; }));
  CPlayScript script(SkipLogos());
  script.Tap(180, {kHouseX, kPlayY});
  script.Tap(300, kMenuRunInfoInterior);
  script.Tap(490, kMenuRunMenuButton);
  script.Shot(520, dir + "/menu.png");
  script.Tap(530, kMenuRunAchievements);
  script.Shot(570, dir + "/achievements.png");
  const SRun run = RunHeadless(dir, {"--frames", "580", "--input", WriteInput(dir, WithMouse(script.Text()))});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  ExpectSpots(dir + "/menu.png", {{kMenuRunAchievementsFace.x, kMenuRunAchievementsFace.y, kMenuRunGold}});
  EXPECT_TRUE(HasDarkTextNear(dir + "/menu.png", kMenuRunAchievements.x, kMenuRunAchievements.y)) << "the caption";
  // The buttons below and beside it name where they lead, and the close
  // button carries its cross.
  EXPECT_TRUE(HasWhiteTextNear(dir + "/menu.png", kMenuRunKitchenButton.x, kMenuRunKitchenButton.y + 2))
      << "the kitchen button's caption";
  EXPECT_TRUE(HasWhiteTextNear(dir + "/menu.png", 640, 240)) << "the map button's caption";
  EXPECT_TRUE(HasWhiteTextNear(dir + "/menu.png", 496, 438)) << "the options button's caption";
  EXPECT_TRUE(HasWhiteTextNear(dir + "/menu.png", 820, 220)) << "the close button's cross";
  // The list's green frame; the title and every row's own texts, dark on
  // the row's beige; the row the field's bottom edge cuts shows nothing of
  // its texts below that edge, where the frame's green goes on.
  ExpectSpots(dir + "/achievements.png", {{300, 300, {50, 130, 110, 255}}});
  EXPECT_TRUE(HasWhiteTextNear(dir + "/achievements.png", 640, 100)) << "the title";
  for (int rowY : {176, 284, 392})
    EXPECT_TRUE(HasDarkTextNear(dir + "/achievements.png", 550, rowY)) << "the row at " << rowY;
  for (int belowY : {505, 515})
    EXPECT_FALSE(AnyPixelNear(dir + "/achievements.png", 530, belowY,
                              [](const SRgba& p) {
                                return (p.r > 200 && p.g > 200 && p.b > 200) || (p.r < 140 && p.g < 110 && p.b < 80);
                              }))
        << "a row's text below the field at " << belowY;
}

// Escape on the map opens the question, asked in words over a tick and a
// cross; no closes it, Escape asks again and yes ends the program well
// before its last frame. The short-message network's follow, answered as
// the game starts, earned its coins: they are in the record whether the
// window is closed while the question is open or yes is given.
constexpr unsigned kMenuRunFollowCoins = 25;

TEST(MenuRun, EscapeOnTheMapAsksAndYesEndsTheProgram)
{
  const std::string dir = MakeTestDir("EscapeExit");
  std::filesystem::create_directories(dir + "/data");
  std::ofstream(dir + "/data/companion-answers") << "twitter-result=followed\n";
  // The window is closed while the question is open.
  const SRun closed = RunHeadless(dir, {"--frames", "200", "--input", WriteInput(dir, SkipLogos() + "160 key escape\n")});
  ASSERT_TRUE(closed.exited && closed.status == 0) << closed.err;
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(record->shortMessageFollowed, 1);
  EXPECT_EQ(record->coins, kMenuRunFollowCoins);
  // The next start hears that a later follow failed: the player is told,
  // and the reward already given stays.
  std::ofstream(dir + "/data/companion-answers") << "twitter-result=error\n";
  CPlayScript script(SkipLogos() + "160 key escape\n230 key escape\n");
  script.Shot(180, dir + "/asked.png");
  script.Tap(190, kMenuRunNo);
  script.Shot(220, dir + "/map.png");
  script.Tap(250, kMenuRunYes);
  script.Shot(400, dir + "/late.png");
  const SRun run = RunHeadless(dir, {"--frames", "500", "--input", WriteInput(dir, script.Text())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  EXPECT_NE(run.err.find("Following did not work. Please try again later."), std::string::npos) << run.err;
  ExpectSpots(dir + "/asked.png", {{kMenuRunYes.x - kMenuRunBesideMark, kMenuRunYes.y, {47, 148, 67, 255}},
                                   {kMenuRunNo.x - kMenuRunBesideMark, kMenuRunNo.y, {190, 60, 60, 255}}});
  EXPECT_TRUE(HasWhiteTextNear(dir + "/asked.png", kMenuRunYes.x, kMenuRunYes.y)) << "the yes button's tick";
  EXPECT_TRUE(HasWhiteTextNear(dir + "/asked.png", kMenuRunNo.x, kMenuRunNo.y)) << "the no button's cross";
  EXPECT_TRUE(AnyPixelNear(dir + "/asked.png", kMenuRunQuestion.x, kMenuRunQuestion.y,
                           [](const SRgba& p) { return p.r < 140 && p.g < 100 && p.b < 80; }))
      << "the question";
  int width = 0, height = 0;
  const std::vector<unsigned char> map = ReadPng(dir + "/map.png", width, height);
  ASSERT_EQ(width, 1280);
  EXPECT_NE(PixelAt(map, width, kMenuRunYes.x, kMenuRunYes.y), (SRgba{47, 148, 67, 255})) << "no closed it";
  EXPECT_FALSE(std::filesystem::exists(dir + "/late.png")) << "the program ran on after yes";
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(record->shortMessageFollowed, 1);
  EXPECT_EQ(record->coins, kMenuRunFollowCoins);
}

// On the interior the display's task button opens the task list, a row's ?
// its help, whose OK leads back to the list; the menu's options then reset
// the progress once the pad's code is typed (a wrong digit taken back) and
// the confirmation's yes is given: the map shows and the record is new.
// The run is online: the wallet account the run set up is told of the
// reset and the fresh record keeps its player.
constexpr SPoint kMenuRunTaskButton{114, 25}, kMenuRunFirstTaskHelp{800, 210}, kMenuRunHelpOk{640, 452},
    kMenuRunTasksBack{640, 547}, kMenuRunOptions{496, 438}, kMenuRunReset{730, 421};
// The pad's keys.
constexpr SPoint kMenuRunKey1{560, 262}, kMenuRunKey4{560, 320}, kMenuRunKey7{560, 378}, kMenuRunKey8{640, 378},
    kMenuRunKeyBack{560, 436}, kMenuRunKeyOk{719, 436};
// The first task row, which the help's panel covers while it is open.
constexpr SSpot kMenuRunTaskRow{400, 208, {230, 218, 185, 255}};
// The record's player token.
constexpr int kMenuRunPlayerToken = 273712;

TEST(MenuRun, TaskHelpOpensAndClosesAndTheOptionsResetTakesItsCodeAndAYesAndStartsAfresh)
{
  const std::string dir = MakeTestDir("MenuReset");
  ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
    record.firstLevelCompleted = 1;
    record.coins = 5000;
  }));
  StandIns servers(dir);
  ASSERT_TRUE(servers.IsReady()) << servers.Text();
  servers.WriteOnlineSettings(dir);
  CPlayScript script(SkipLogos());
  script.Tap(180, {kHouseX, kPlayY});
  script.Tap(300, kMenuRunInfoInterior);
  script.Tap(400, kMenuRunTaskButton);
  script.Shot(460, dir + "/tasks.png");
  script.Tap(470, kMenuRunFirstTaskHelp);
  script.Shot(530, dir + "/help.png");
  script.Tap(540, kMenuRunHelpOk);
  script.Shot(590, dir + "/helped.png");
  script.Tap(600, kMenuRunTasksBack);
  script.Tap(660, kMenuRunMenuButton);
  script.Tap(700, kMenuRunOptions);
  script.Tap(740, kMenuRunReset);
  script.Shot(790, dir + "/pad.png");
  long frame = 800;
  for (const SPoint key : {kMenuRunKey4, kMenuRunKey8, kMenuRunKeyBack, kMenuRunKey7, kMenuRunKey1}) {
    script.Tap(frame, key);
    frame += 10;
  }
  script.Tap(860, kMenuRunKeyOk);
  script.Shot(900, dir + "/confirm.png");
  script.Tap(910, kMenuRunYes);
  script.Shot(1000, dir + "/map.png");
  ASSERT_EQ(RunUntil(dir, servers, WithMouse(script.Text()), dir + "/map.png", "wallet reset", 1), 0);
  const std::string journal = servers.Text();
  EXPECT_EQ(CountOf(journal, "wallet reset\n"), 1u) << journal;
  EXPECT_LT(journal.find("wallet create standin-player-1\n"), journal.find("wallet reset\n")) << journal;
  EXPECT_TRUE(servers.Stop());

  ExpectSpots(dir + "/tasks.png", {kMenuRunTaskRow});
  EXPECT_TRUE(HasWhiteTextNear(dir + "/help.png", 640, 307)) << "the help's text";
  EXPECT_TRUE(HasWhiteTextNear(dir + "/help.png", kMenuRunHelpOk.x, kMenuRunHelpOk.y)) << "the help's OK";
  ExpectSpots(dir + "/helped.png", {kMenuRunTaskRow});
  // The pad's keys over the options.
  ExpectSpots(dir + "/pad.png", {{kMenuRunKeyBack.x - 20, kMenuRunKeyBack.y, {190, 60, 60, 255}},
                                 {kMenuRunKeyOk.x - 20, kMenuRunKeyOk.y, {47, 148, 67, 255}}});
  ExpectSpots(dir + "/confirm.png", {{kMenuRunYes.x - kMenuRunBesideMark, kMenuRunYes.y, {47, 148, 67, 255}},
                                     {kMenuRunNo.x - kMenuRunBesideMark, kMenuRunNo.y, {190, 60, 60, 255}}});
  EXPECT_TRUE(AnyPixelNear(dir + "/confirm.png", kMenuRunQuestion.x, kMenuRunQuestion.y,
                           [](const SRgba& p) { return p.r < 140 && p.g < 100 && p.b < 80; }))
      << "the question";
  // The map's sky, no dialog's shade over it, and a record with nothing won.
  ExpectSpots(dir + "/map.png", {{300, 80, {116, 180, 232, 255}}});
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(record->firstLevelCompleted, 0);
  EXPECT_EQ(record->coins, 0u);
  const char* token = reinterpret_cast<const char*>(record->Byte(kMenuRunPlayerToken));
  EXPECT_EQ(std::string(token, strnlen(token, 400)).rfind("standin-player-1.", 0), 0u);
}

} // namespace
