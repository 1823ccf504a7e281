#include "Tests/EndToEnd/NextLevel.h"

#include "Src/Save/ovSaveData.h"
#include "Tests/EndToEnd/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace NextLevelParts {

// The start pop-up's teal face, its title (the level's number) and its goal
// (the coins the level asks for).
constexpr SRgba kNextStartFace{50, 130, 110, 255};
constexpr SPoint kNextStartTitle{633, 241}, kNextStartGoal{577, 317};
// The box of the title and goal, where the two levels' pop-ups differ.
constexpr SPoint kNextStartTextFrom{520, 225}, kNextStartTextTo{760, 335};
// The kitchen upgrades' play button, shown over the kitchen once a result
// is closed.
constexpr SPoint kNextUpgradesPlay{680, 430};
constexpr SPoint kNextContinue{640, 455};

std::string StartShot(const std::string& dir, int level) { return dir + "/start" + std::to_string(level) + ".png"; }

} // namespace NextLevelParts

using namespace NextLevelParts;

long EnterNextLevel(CPlayScript& play, long frame, int level, const std::string& dir, long afterPick)
{
  play.Tap(frame, kNextContinue);
  return EnterNextLevelFromUpgrades(play, frame + 120, level, dir, afterPick);
}

long EnterNextLevelFromUpgrades(CPlayScript& play, long frame, int level, const std::string& dir, long afterPick)
{
  const long pick = frame + 80;
  play.Tap(frame, kNextUpgradesPlay);
  play.Tap(pick, kSelectLevel[level - 1]);
  play.Shot(pick + 50, StartShot(dir, level));
  return pick + afterPick;
}

void ExpectLaterLevelsStart(const std::string& dir)
{
  std::vector<unsigned char> pixels[2];
  int width = 0, height = 0;
  for (int level = 2; level <= 3; ++level) {
    const std::string shot = StartShot(dir, level);
    std::vector<unsigned char>& shown = pixels[level - 2];
    shown = ReadPng(shot, width, height);
    ASSERT_EQ(width, kWideWidth) << shot;
    ASSERT_TRUE(PixelAt(shown, width, 470, 280) == kNextStartFace && PixelAt(shown, width, 800, 280) == kNextStartFace)
        << "no whole start pop-up in " << shot;
    EXPECT_TRUE(HasWhiteTextNear(shot, kNextStartTitle.x, kNextStartTitle.y)) << "the level's title in " << shot;
    EXPECT_TRUE(HasWhiteTextNear(shot, kNextStartGoal.x, kNextStartGoal.y)) << "the goal in " << shot;
  }
  // Each level's own number and goal: the texts differ.
  int differing = 0;
  for (int y = kNextStartTextFrom.y; y < kNextStartTextTo.y; ++y)
    for (int x = kNextStartTextFrom.x; x < kNextStartTextTo.x; ++x) {
      const SRgba a = PixelAt(pixels[0], width, x, y), b = PixelAt(pixels[1], width, x, y);
      differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 96;
    }
  EXPECT_GT(differing, 40) << "levels two and three start with the same title and goal";
}

void ExpectWon(const std::string& png)
{
  ExpectSpots(png, {{640, 150, {250, 200, 40, 255}}, {500, 150, {250, 200, 40, 255}}});
}

void ExpectLaterLevelsWon(const std::string& dir, int restaurant)
{
  ExpectWon(dir + "/won2.png");
  ExpectWon(dir + "/won3.png");
  for (const SPoint& number : kResultNumbers)
    EXPECT_TRUE(HasDarkTextNear(dir + "/won3.png", number.x, number.y)) << number.x << ", " << number.y;
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  for (int level = 0; level < 3; ++level)
    EXPECT_GT(record->locations[restaurant - 1].bestResult[level], 0) << "level " << level + 1;
  EXPECT_EQ(record->locations[restaurant - 1].highestLevel, 3);
}
