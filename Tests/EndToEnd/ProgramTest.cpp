// The program itself, run as a user would run it, on the demo content.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Tests/Common/WavReader.h"
#include "Src/Save/ovSaveData.h"
#include "Tools/PkfWriter.h"
#include "ZarN/ZSave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Which of the map's first two chimneys smokes in the shot: 'K' the burger
// kitchen's, 'S' the sandwich bar's, 'B' both, '-' neither. Smoke is the
// whitish puffs above a chimney, where the sky is blue.
char SmokingChimneys(const std::string& png)
{
  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(png, width, height);
  auto smokes = [&](int chimneyX) {
    int puffs = 0;
    for (int y = 140; y < 240; ++y)
      for (int x = chimneyX - 30; x < chimneyX + 30; ++x) {
        const SRgba p = PixelAt(pixels, width, x, y);
        puffs += p.r > 190 && p.g > 190 && p.b > 190;
      }
    return puffs > 40;
  };
  const bool kitchen = smokes(563), bar = smokes(1067);
  return kitchen && bar ? 'B' : kitchen ? 'K' : bar ? 'S' : '-';
}

TEST(Program, TheDemoPlaysTheLogosIntoTheRestaurantMapWhichSoundsTheGameStart)
{
  const std::string dir = MakeTestDir("Demo");
  // The map shot every ten frames while it rests.
  std::string script = SkipLogos();
  std::vector<std::string> shots;
  for (int frame = 140; frame <= 330; frame += 10) {
    shots.push_back(dir + "/map" + std::to_string(frame) + ".png");
    script += std::to_string(frame) + " screenshot " + shots.back() + "\n";
  }
  const SRun run =
      RunHeadless(dir, {"--frames", "340", "--audio-out", dir + "/out.wav", "--input", WriteInput(dir, script)});
  ASSERT_TRUE(run.exited) << run.err;
  EXPECT_EQ(run.status, 0) << run.err;

  // The first two houses' chimneys puff in turn, each puff a while after
  // the other's, never both at once: one, a pause, the other, a pause, the
  // first again.
  std::string turns;
  for (const std::string& shot : shots)
    if (const char seen = SmokingChimneys(shot); turns.empty() || turns.back() != seen)
      turns += seen;
  EXPECT_EQ(turns.find('B'), std::string::npos) << turns;
  const bool kitchenFirst = turns.find('K') < turns.find('S');
  EXPECT_NE(turns.find(kitchenFirst ? "K-S-K" : "S-K-S"), std::string::npos) << turns;
  EXPECT_EQ(run.err.find("UISounds"), std::string::npos) << "the sound loader found its layout: " << run.err;

  // The game-start sound reached the output: loud samples on both sides.
  const WavContents wav = ReadWavFile(dir + "/out.wav");
  ASSERT_EQ(wav.channels, 2);
  ASSERT_GT(wav.Frames(), 0u);
  int loudest[2] = {0, 0};
  for (size_t i = 0; i < wav.Frames(); ++i)
    for (int c = 0; c < 2; ++c)
      loudest[c] = std::max(loudest[c], std::abs(int(wav.At(i, c))));
  EXPECT_GT(loudest[0], 8000);
  EXPECT_GT(loudest[1], 8000);
}

TEST(Program, AFirstRunWritesBothSaveFilesAndTheNextOneReadsThem)
{
  const std::string dir = MakeTestDir("SaveFiles");
  const std::string input = WriteInput(dir, SkipLogos());
  SRun run = RunHeadless(dir, {"--frames", kOnTheMap, "--input", input});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  // The defaults are written at the start; the map's first changes are saved
  // again, into each record's second slot.
  const std::vector<std::string> first = SaveFiles(dir);
  EXPECT_EQ(first, (std::vector<std::string>{"0.save", "1.save", "tutorials0.save", "tutorials1.save"}));

  run = RunHeadless(dir, {"--frames", kOnTheMap, "--input", input});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  for (const std::string& name : SaveFiles(dir))
    EXPECT_EQ(name.find("rejected"), std::string::npos) << name;
}

TEST(Program, ASaveFileOfAnotherSizeIsKeptAsideAndTheGameStartsAfresh)
{
  const std::string dir = MakeTestDir("WrongSize");
  std::vector<uint8_t> file(CZarnSave::kHeaderSize + 1000, 7);
  CZarnSave::SealSlot(file.data(), 1000, 1700000000);
  fs::create_directories(dir + "/data/Saves");
  std::ofstream(dir + "/data/Saves/0.save", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  const SRun run = RunHeadless(dir, {"--frames", kOnTheMap, "--input", WriteInput(dir, SkipLogos())});
  ASSERT_TRUE(run.exited) << run.err;
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("kept aside"), std::string::npos) << run.err;
  const std::vector<std::string> files = SaveFiles(dir);
  EXPECT_TRUE(std::any_of(files.begin(), files.end(),
                          [](const std::string& name) { return name.rfind("0.save.rejected-", 0) == 0; }));
}

TEST(Program, AFrameLimitEndsTheRunEarly)
{
  const std::string dir = MakeTestDir("Frames");
  const SRun run = RunHeadless(dir, {"--frames", "10"});
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, ""); // still showing the first logo
}

TEST(Program, EachLogoShowsInTurnAndAKeyPressSkipsIt)
{
  // The frame to stop at and write, the keys pressed before it, and the
  // logo's background colour, seen at the screen's corners. Each logo shows
  // for two seconds and a run of set frames is 20 ms of game time a frame,
  // so each press lands while its logo shows and each picture is taken in
  // the next, once it has faded in.
  struct Case {
    int frame;
    const char* input;
    SRgba background;
  };
  const Case cases[] = {
      {40, "", {250, 240, 220, 255}},                            // the texture logo
      {35, "17 key escape\n", {240, 130, 40, 255}},               // the texture animation
      {75, "17 key escape\n37 key escape\n", {30, 40, 90, 255}},   // the Spine animation
  };
  for (const Case& c : cases) {
    const std::string dir = MakeTestDir("Frame" + std::to_string(c.frame));
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(c.frame), "--screenshot", dir + "/shot.png",
                                       "--input", WriteInput(dir, c.input)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    EXPECT_EQ(run.out, "") << "the logos were over by frame " << c.frame;
    int width = 0, height = 0;
    const std::vector<unsigned char> pixels = ReadPng(dir + "/shot.png", width, height);
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(height, 720);
    for (const auto& [x, y] : {std::pair{0, 0}, {1279, 0}, {0, 719}, {1279, 719}, {100, 360}})
      EXPECT_EQ(PixelAt(pixels, width, x, y), c.background) << "frame " << c.frame << " at " << x << ", " << y;
    if (c.frame == 40) {
      // The texture logo's picture, fully faded in: a dark saucepan a little
      // left of the centre (its image is a lossy JPT).
      const SRgba pan = PixelAt(pixels, width, 625, 355);
      EXPECT_NEAR(pan.r, 60, 16) << pan;
      EXPECT_NEAR(pan.g, 60, 16) << pan;
      EXPECT_NEAR(pan.b, 70, 16) << pan;
    }
    if (c.frame == 75) {
      // The skeleton's pan, 64 x 32 pixels about the centre, wears its atlas
      // page upright: an orange block at its top left, a yellow one at its
      // bottom left and beside the first.
      const struct {
        int x, y;
        SRgba colour;
      } blocks[] = {
          {612, 346, {230, 120, 40, 255}}, {628, 346, {250, 200, 80, 255}}, {612, 373, {250, 200, 80, 255}}};
      for (const auto& block : blocks) {
        const SRgba seen = PixelAt(pixels, width, block.x, block.y);
        EXPECT_NEAR(seen.r, block.colour.r, 12) << block.x << ", " << block.y << ": " << seen;
        EXPECT_NEAR(seen.g, block.colour.g, 12) << block.x << ", " << block.y << ": " << seen;
        EXPECT_NEAR(seen.b, block.colour.b, 12) << block.x << ", " << block.y << ": " << seen;
      }
    }
  }
}

TEST(Program, TheRestaurantMapShowsTheFirstRestaurantWithItsPlayButton)
{
  const std::string dir = MakeTestDir("Map");
  const SRun run = RunHeadless(dir, {"--frames", "200", "--screenshot", dir + "/shot.png", "--input",
                                     WriteInput(dir, SkipLogos())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(dir + "/shot.png", width, height);
  ASSERT_EQ(width, 1280);
  ASSERT_EQ(height, 720);
  const struct {
    int x, y;
    SRgba colour;
  } spots[] = {
      {640, 100, {124, 177, 230, 255}},    // the sky
      {kHouseX, 260, {200, 50, 40, 255}},  // the roof
      {kHouseX, 440, {110, 70, 40, 255}},  // the door
      {kHouseX, kPlayY, {250, 250, 250, 255}}, // the play button's arrow
      {640, 650, {130, 159, 59, 255}},     // the grass, greener on the left
  };
  for (const auto& spot : spots)
    ExpectColourNear(pixels, width, spot.x, spot.y, spot.colour, 16);
}

TEST(Program, ATapOnTheOpenRestaurantShowsItsInformationWhosePlayOpensItsLevelSelection)
{
  const std::string dir = MakeTestDir("Tap");
  const std::string tap = std::to_string(kHouseX) + " " + std::to_string(kPlayY);
  const SRun info = RunHeadless(dir, {"--frames", std::to_string(kInfoShown), "--screenshot", dir + "/info.png",
                                      "--input",
                                      WriteInput(dir, SkipLogos() + "180 touch-down 1 " + tap + "\n184 touch-up 1 " +
                                                          tap + "\n")});
  ASSERT_TRUE(info.exited && info.status == 0) << info.err;
  const SRun run = RunHeadless(dir, {"--frames", "300", "--screenshot", dir + "/shot.png", "--input",
                                     WriteInput(dir, EnterRestaurant())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  // The information's panel over the map: its play button, the kitchen
  // button greyed until a level is won, the close button in the corner, the
  // first statistics bar's empty track on the left and the tasks gauge and
  // the earnings help button on the right.
  ExpectSpots(dir + "/info.png",
              {{640, 150, {230, 215, 180, 255}}, {580, 340, {40, 170, 60, 255}}, {412, 455, {50, 50, 50, 255}},
               {1130, 102, {220, 50, 40, 255}}, {251, 141, {50, 50, 50, 255}}, {975, 148, {60, 60, 60, 255}},
               {1108, 268, {60, 110, 200, 255}}});
  // The kitchen and interior buttons are captioned, the close button has
  // its cross and the help button its question mark.
  EXPECT_TRUE(HasWhiteTextNear(dir + "/info.png", 478, 472)) << "the kitchen button's caption";
  EXPECT_TRUE(HasWhiteTextNear(dir + "/info.png", 802, 472)) << "the interior button's caption";
  EXPECT_TRUE(HasWhiteTextNear(dir + "/info.png", 1130, 112)) << "the close button's cross";
  EXPECT_TRUE(HasWhiteTextNear(dir + "/info.png", 1122, 263)) << "the help button's mark";
  // The level selection over the shaded kitchen: level one open, level two
  // locked.
  ExpectSpots(dir + "/shot.png", {{640, 300, {50, 130, 110, 255}},
                                  {445, 170, {230, 215, 180, 255}},
                                  {500, 170, {50, 50, 50, 255}},
                                  {525, 183, {70, 70, 80, 255}},
                                  kShadedWall});
}

// The first x of the row where the colour jumps: the interior's wall is a
// smooth gradient, its table a flat block on it.
int FirstEdge(const std::vector<unsigned char>& pixels, int width, int y)
{
  for (int x = 1; x < width; ++x) {
    const SRgba a = PixelAt(pixels, width, x - 1, y), b = PixelAt(pixels, width, x, y);
    if (std::abs(a.r - b.r) > 12 || std::abs(a.g - b.g) > 12 || std::abs(a.b - b.b) > 12)
      return x;
  }
  return -1;
}

// Once a level is won, the restaurant information's interior button opens
// the restaurant's interior, a drag to the left pans it, and the heads-up
// display's menu button opens the menu there, whose kitchen button leads
// back to the kitchen and its upgrades.
TEST(Program, TheInformationLeadsIntoTheInteriorWhichADragPansAndTheMenuBackToTheKitchen)
{
  const std::string dir = MakeTestDir("Interior");
  // A first run leaves a record; level one is marked won in it.
  ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) { record.firstLevelCompleted = 1; }));
  const std::string house = std::to_string(kHouseX) + " " + std::to_string(kPlayY);
  std::string script = SkipLogos() + "180 touch-down 1 " + house + "\n184 touch-up 1 " + house + "\n" +
                       "300 touch-down 1 802 472\n304 touch-up 1 802 472\n" +
                       "420 screenshot " + dir + "/interior.png\n430 touch-down 1 900 500\n";
  for (int step = 1; step <= 10; ++step)
    script += std::to_string(430 + 2 * step) + " touch-move 1 " + std::to_string(900 - 40 * step) + " 500\n";
  script += "452 touch-up 1 500 500\n480 screenshot " + dir + "/dragged.png\n" +
            "490 touch-down 1 42 25\n494 touch-up 1 42 25\n530 touch-down 1 640 418\n534 touch-up 1 640 418\n";
  const SRun run = RunHeadless(dir, {"--frames", "780", "--screenshot", dir + "/back.png", "--input",
                                     WriteInput(dir, script)});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  int width = 0, height = 0;
  const std::vector<unsigned char> interior = ReadPng(dir + "/interior.png", width, height);
  ASSERT_EQ(width, 1280);
  const std::vector<unsigned char> dragged = ReadPng(dir + "/dragged.png", width, height);
  ASSERT_EQ(width, 1280);
  // The table stands right of the middle, then well to the left of there.
  const int before = FirstEdge(interior, width, 500), after = FirstEdge(dragged, width, 500);
  EXPECT_GT(before, 880);
  EXPECT_LT(before, 980);
  EXPECT_GT(after, 0);
  EXPECT_LT(after, before - 200);
  // The HUD's white texts (the XP count, the menu button's mark) stay where
  // they were while the interior slides under them.
  // Their bounds, to a pixel: edge pixels blend with what slides under them.
  const auto hudTexts = [width](const std::vector<unsigned char>& pixels) {
    std::vector<int> box{width, 60, -1, -1};
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < width; ++x)
        if (const SRgba p = PixelAt(pixels, width, x, y); p.r > 220 && p.g > 220 && p.b > 220)
          box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    return box;
  };
  const std::vector<int> still = hudTexts(interior), moved = hudTexts(dragged);
  ASSERT_GE(still[2], 0) << "no HUD text in the top band";
  for (size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(moved[i], still[i], 1) << "bound " << i;
  // The kitchen again under its upgrades' panel, blurred and shaded as on
  // the first visit (its scene was hidden by the menu's capture before the
  // interior).
  ExpectSpots(dir + "/back.png", {{640, 200, {230, 215, 180, 255}}, kShadedWall});
}

// The loading screen shows for a frame or two after the tap on the play
// button of the restaurant's information, the exact frame depending on how
// the load goes: its pan, and below it the hint box with the hint in the
// player's language, laid out and drawn by the text view.
TEST(Program, TheRestaurantsLoadingScreenShowsItsHintInThePlayersLanguage)
{
  // The information's play button is released at frame 200.
  constexpr int kHintFirst = 201, kHintLast = 216;
  const char* languages[] = {"en", "ja", "ru"};
  const SRgba pan{184, 115, 51, 255}, rim{250, 240, 215, 255};
  const auto near = [](const SRgba& a, const SRgba& b) {
    return std::abs(a.r - b.r) <= 16 && std::abs(a.g - b.g) <= 16 && std::abs(a.b - b.b) <= 16;
  };
  std::vector<std::vector<unsigned char>> shots;
  for (const char* language : languages) {
    SCOPED_TRACE(language);
    const std::string dir = MakeTestDir(std::string("Hint_") + language);
    std::string script = EnterRestaurant();
    for (int frame = kHintFirst; frame <= kHintLast; ++frame)
      script += std::to_string(frame) + " screenshot " + dir + "/shot" + std::to_string(frame) + ".png\n";
    const SRun run =
        RunHeadless(dir, {"--frames", std::to_string(kHintLast + 1), "--input", WriteInput(dir, script)}, language);
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    bool found = false;
    for (int frame = kHintFirst; frame <= kHintLast && !found; ++frame) {
      int width = 0, height = 0;
      std::vector<unsigned char> pixels = ReadPng(dir + "/shot" + std::to_string(frame) + ".png", width, height);
      ASSERT_EQ(width, 1280);
      if (near(PixelAt(pixels, width, 640, 300), pan) && near(PixelAt(pixels, width, 640, 600), rim)) {
        shots.push_back(std::move(pixels));
        found = true;
      }
    }
    ASSERT_TRUE(found) << "no frame shows the loading screen's pan over its hint box";
  }
  // Each language's text differs from the others', and the box follows its
  // length: only the Russian hint is long enough to reach x = 200.
  const auto differing = [](const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int count = 0;
    for (int y = 565; y < 585; ++y)
      for (int x = 150; x < 1130; ++x)
        for (int c = 0; c < 3; ++c)
          if (std::abs(int(a[size_t(y * 1280 + x) * 4 + c]) - int(b[size_t(y * 1280 + x) * 4 + c])) > 48) {
            ++count;
            break;
          }
    return count;
  };
  EXPECT_GT(differing(shots[0], shots[1]), 500);
  EXPECT_GT(differing(shots[0], shots[2]), 500);
  EXPECT_GT(differing(shots[1], shots[2]), 500);
  // The text view draws each hint in the hint's brown, the Japanese one in
  // the vector font of its own characters.
  const auto inked = [](const std::vector<unsigned char>& shot) {
    int count = 0;
    for (int y = 560; y < 590; ++y)
      for (int x = 150; x < 1130; ++x)
        count += std::abs(int(shot[size_t(y * 1280 + x) * 4]) - 90) <= 24 &&
                 std::abs(int(shot[size_t(y * 1280 + x) * 4 + 1]) - 50) <= 24 &&
                 std::abs(int(shot[size_t(y * 1280 + x) * 4 + 2]) - 20) <= 24;
    return count;
  };
  for (size_t i = 0; i < shots.size(); ++i)
    EXPECT_GT(inked(shots[i]), 300) << languages[i];
  // Probed along the box's top piece, which the text never covers: the
  // screen is black where the box is not.
  const auto boxAt200 = [](const std::vector<unsigned char>& shot) {
    for (int y = 544; y < 560; ++y)
      if (const SRgba p = PixelAt(shot, 1280, 200, y); p.r + p.g + p.b > 90)
        return true;
    return false;
  };
  EXPECT_FALSE(boxAt200(shots[0]));
  EXPECT_FALSE(boxAt200(shots[1]));
  EXPECT_TRUE(boxAt200(shots[2]));
}

TEST(Program, LevelOnePickedInTheLevelSelectionStartsWhereAGuestOrdersABurger)
{
  const std::string dir = MakeTestDir("Level");
  const SRun run = RunHeadless(dir, {"--frames", "640", "--screenshot", dir + "/shot.png", "--input",
                                     WriteInput(dir, EnterLevelOne())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  ExpectSpots(dir + "/shot.png", {{200, 100, {240, 225, 190, 255}},  // the kitchen's wall, no shade
                                  {460, 300, {60, 90, 200, 255}},    // the guest at the first place
                                  {620, 70, {250, 250, 250, 255}},   // the order bubble
                                  {568, 110, {235, 190, 110, 255}},  // the burger's bun
                                  {568, 92, {120, 70, 40, 255}}});   // and its patty
}

TEST(Program, TheLevelStartPopUpShowsTheLevelAndItsGoalOverTheShadedKitchen)
{
  // The pop-up grows in for a third of a second once level one has loaded;
  // one of these frames catches it whole.
  const std::string dir = MakeTestDir("LevelStartPopUp");
  std::string input = EnterLevelOne();
  std::vector<std::string> shots;
  for (int frame = 330; frame <= 400; frame += 2) {
    shots.push_back(dir + "/start" + std::to_string(frame) + ".png");
    input += std::to_string(frame) + " screenshot " + shots.back() + "\n";
  }
  const SRun run = RunHeadless(dir, {"--frames", "405", "--input", WriteInput(dir, input)});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  const SRgba face{50, 130, 110, 255};
  std::string shown;
  for (const std::string& shot : shots) {
    int width = 0, height = 0;
    const std::vector<unsigned char> pixels = ReadPng(shot, width, height);
    if (width == 1280 && PixelAt(pixels, width, 450, 370) == face && PixelAt(pixels, width, 640, 360) == face) {
      shown = shot;
      break;
    }
  }
  ASSERT_FALSE(shown.empty()) << "no frame shows the pop-up";
  EXPECT_TRUE(HasWhiteTextNear(shown, 633, 241)) << "the level's title";
  EXPECT_TRUE(HasWhiteTextNear(shown, 577, 317)) << "the goal";
  ExpectSpots(shown, {kShadedWall});
}

TEST(Program, AStartupScriptFromOutsideThePackagesRunsLast)
{
  const std::string dir = MakeTestDir("External");
  const SRun run = RunHeadless(dir, {"--frames", "3", "--screenshot", dir + "/shot.png", "--startup-script",
                                     SR_SOURCE_DIR "/Tests/EndToEnd/StartupLogo.lua"});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(dir + "/shot.png", width, height);
  ASSERT_EQ(width, 1280);
  EXPECT_EQ(PixelAt(pixels, width, 640, 360), (SRgba{200, 100, 50, 255}));
}

TEST(Program, ScriptedInputIsReadBeforeTheProgramStarts)
{
  const std::string dir = MakeTestDir("Input");
  std::ofstream(dir + "/good.txt") << "# a click, then a key every other frame\n1 mouse-down 640 360\n"
                                      "1 mouse-up 640 360\n"
                                   << SkipLogos();
  SRun run = RunHeadless(dir, {"--frames", kOnTheMap, "--input", dir + "/good.txt"});
  EXPECT_TRUE(run.exited && run.status == 0) << run.err;

  std::ofstream(dir + "/bad.txt") << "2 key escape\n1 key escape\n";
  run = RunHeadless(dir, {"--input", dir + "/bad.txt"});
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("bad.txt: line 2: frame 1 comes before frame 2"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

// A content folder like the demo's with only these files in its system data
// and an empty content package; answers the folder.
std::string MakeContent(const std::string& dir, const std::vector<std::pair<std::string, std::string>>& files)
{
  const std::string content = dir + "/content";
  fs::create_directories(content + "/VFS");
  for (const fs::directory_entry& entry : fs::directory_iterator(SR_CONTENT_DIR))
    if (entry.path().extension() == ".cso")
      fs::copy_file(entry.path(), content + "/" + entry.path().filename().string());
  Tools::PkfWriter package;
  std::string error;
  for (const auto& [name, text] : files)
    EXPECT_TRUE(package.AddFile(name, {text.begin(), text.end()}, error)) << error;
  EXPECT_TRUE(package.Write(content + "/VFS/SystemData", error)) << error;
  EXPECT_TRUE(Tools::PkfWriter().Write(content + "/VFS/Data-Win8-Full", error)) << error;
  return content;
}

TEST(Program, AFileMissingFromTheContentEndsTheProgramWithTheFatalReport)
{
  // The root list names a file the content lacks.
  const std::string dir = MakeTestDir("Broken");
  const std::string content = MakeContent(
      dir, {{"System/Configs/SystemResources.res",
             "<Resources><XmlFile Name=\"XmlFile:Missing\" FileName=\"System/Configs/Missing\"/></Resources>"}});

  const SRun run = RunHeadless(dir, {"--content", content});
  ASSERT_TRUE(run.exited) << "the program did not end by itself";
  EXPECT_EQ(run.status, 70);
  EXPECT_NE(run.err.find("Failed to open \"System/Configs/Missing.xml\""), std::string::npos) << run.err;
}

TEST(Program, AStartupScriptThatFailsEndsTheProgramWithItsError)
{
  const std::string dir = MakeTestDir("BrokenStartup");
  const std::string content = MakeContent(dir, {{"System/Configs/SystemResources.res", "<Resources/>"},
                                                {"System/Scripts/Startup.lua", "error('no logos today')"}});
  SRun run = RunHeadless(dir, {"--content", content});
  ASSERT_TRUE(run.exited) << "the program did not end by itself";
  EXPECT_EQ(run.status, 70);
  EXPECT_NE(run.err.find("Start-up script System/Scripts/Startup.lua failed: [string \"System/Scripts/Startup.lua\"]:1: "
                         "no logos today"),
            std::string::npos)
      << run.err;

  // Content without one fails the same way.
  const std::string bare = MakeContent(MakeTestDir("NoStartup"), {{"System/Configs/SystemResources.res", "<Resources/>"}});
  run = RunHeadless(dir, {"--content", bare});
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 70);
  EXPECT_NE(run.err.find("failed: no volume has System/Scripts/Startup.lua"), std::string::npos) << run.err;
}

TEST(Program, AWindowUnderXvfbPresentsTheFrameAHeadlessRunDraws)
{
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
  const std::string dir = MakeTestDir("Window");
  // Frame 40 shows the first logo faded in, however many frames its picture
  // took to load, and before it fades out.
  const SRun headless = RunHeadless(dir, {"--frames", "40", "--screenshot", dir + "/headless.png"});
  ASSERT_TRUE(headless.exited && headless.status == 0) << headless.err;

  const SRun windowed = RunCommand({"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", SR_SAUCEPAN_PATH, "--frames", "40",
                             "--screenshot", dir + "/window.png", "--data-dir", dir + "/data"},
                            dir,
                            // The X client and GL driver libraries keep some
                            // allocations until the process ends.
                            {{"LANGUAGE", "en"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""},
                             {"ASAN_OPTIONS", "detect_leaks=0"}, {"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_TRUE(windowed.exited && windowed.status == 0) << windowed.err;

  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  const std::vector<unsigned char> a = ReadPng(dir + "/headless.png", w1, h1);
  const std::vector<unsigned char> b = ReadPng(dir + "/window.png", w2, h2);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(w1, w2);
  EXPECT_EQ(h1, h2);
  EXPECT_TRUE(a == b);
}

TEST(Program, ASignalStopsTheRunCleanly)
{
  const std::string dir = MakeTestDir("Signal");
  // Scripts reach no files: what they print goes to the log.
  std::ofstream(dir + "/started.lua") << "print('script ran')\n";
  const pid_t child = Spawn(HeadlessCommand(dir, {"--startup-script", dir + "/started.lua"}), dir);
  ASSERT_TRUE(WaitForText(dir + "/stderr.txt", "Script: script ran")) << ReadText(dir + "/stderr.txt");
  // Running headless, with no window and no sound device, it has not
  // loaded SDL.
  const std::string maps = ReadText("/proc/" + std::to_string(child) + "/maps");
  EXPECT_NE(maps.find("libc.so"), std::string::npos);
  EXPECT_EQ(maps.find("libSDL2"), std::string::npos);
  kill(child, SIGINT);
  int status = 0;
  ASSERT_TRUE(WaitForEnd(child, status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(dir + "/stderr.txt");
  EXPECT_NE(ReadText(dir + "/stderr.txt").find("saucepan: stopping"), std::string::npos);
}

// A script stuck inside one library call, where the scripts' instruction
// bound never looks, never lets the run stop cleanly: the second signal ends
// the program at once.
TEST(Program, ASecondSignalEndsAProgramStuckInAScript)
{
  const std::string dir = MakeTestDir("Stuck");
  // The pattern backtracks through about 200^6 ways of splitting the text.
  std::ofstream(dir + "/stuck.lua")
      << "print('looping')\nstring.find(string.rep('a', 200), '(.-)(.-)(.-)(.-)(.-)(.-)b')\n";
  const pid_t child = Spawn(HeadlessCommand(dir, {"--startup-script", dir + "/stuck.lua"}), dir);
  const std::string err = dir + "/stderr.txt";
  ASSERT_TRUE(WaitForText(err, "Script: looping")) << ReadText(err);
  kill(child, SIGTERM);
  ASSERT_TRUE(WaitForText(err, "signal again to end at once")) << ReadText(err);
  kill(child, SIGTERM);
  int status = 0;
  ASSERT_TRUE(WaitForEnd(child, status)) << "still running after the second signal";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

// A display named but not there: one line says so, the run goes on headless,
// and no library fills the terminal with its probing.
TEST(Program, WithoutADisplayServerItSaysSoOnceAndRunsHeadless)
{
  const std::string dir = MakeTestDir("NoServer");
  const SRun run = RunCommand({SR_SAUCEPAN_PATH, "--frames", "10", "--data-dir", dir + "/data"}, dir,
                              {{"DISPLAY", ":4711"}, {"WAYLAND_DISPLAY", ""}, {"ASAN_OPTIONS", "detect_leaks=0"}});
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0) << run.err;
  const auto count = [&run](const std::string& text) {
    size_t n = 0;
    for (size_t at = run.err.find(text); at != std::string::npos; at = run.err.find(text, at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(count("window: no display"), 1u) << run.err;
  EXPECT_LE(count("audio:"), 1u) << run.err;
  EXPECT_EQ(count("ALSA lib"), 0u) << run.err;
  EXPECT_EQ(count("XDG_RUNTIME_DIR"), 0u) << run.err;
}

TEST(Program, HelpPrintsTheUsage)
{
  const std::string dir = MakeTestDir("Help");
  const SRun run = RunCommand({SR_SAUCEPAN_PATH, "--help"}, dir);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("usage: saucepan", 0), 0u) << run.out;
  EXPECT_EQ(run.err, "");
}

// Values the run cannot use are refused before it starts, naming them.
TEST(Program, UnusableOptionValuesAreRefusedNamingThem)
{
  const std::string dir = MakeTestDir("BadValues");
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::string noFolder = dir + "/no-folder";
  const Case cases[] = {
      {{"--audio-out", noFolder + "/out.wav"}, "saucepan: cannot write " + noFolder + "/out.wav: No such file"},
      {{"--screenshot", noFolder + "/shot.png"}, "saucepan: cannot write " + noFolder + "/shot.png: No such file"},
      {{"--content", noFolder}, "saucepan: no content folder " + noFolder + "\n"},
      {{"--store", noFolder + "/store.json"}, "saucepan: no store catalogue " + noFolder + "/store.json\n"},
      {{"--frames", "99999999999999999999"}, "saucepan: bad frame count: 99999999999999999999\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    const SRun run = RunHeadless(dir, c.arguments);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.find(c.message), 0u) << run.err;
  }
}

// Fading logos leave alpha below 255 in the frame buffer; the picture shows
// what the screen shows.
TEST(Program, ScreenshotsAreOpaque)
{
  const std::string dir = MakeTestDir("Opaque");
  const SRun run = RunHeadless(dir, {"--frames", "10", "--screenshot", dir + "/shot.png"});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(dir + "/shot.png", width, height);
  ASSERT_FALSE(pixels.empty());
  for (size_t i = 3; i < pixels.size(); i += 4)
    ASSERT_EQ(pixels[i], 255) << "pixel " << i / 4;
}

} // namespace
