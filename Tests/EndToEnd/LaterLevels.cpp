#include "Tests/EndToEnd/LaterLevels.h"

#include "Src/Save/ovSaveData.h"
#include "Tests/EndToEnd/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

namespace {

// The kitchen upgrades' play button, shown after a won result's continue,
// and the close button of an offer over them.
constexpr SPoint kLaterUpgradesPlay{680, 430}, kLaterOfferClose{862, 191};
constexpr long kUpgradesShown = 240, kSelectionShown = 100;
// The start pop-up's title and its goal's label; boxes around the level's
// number after the title's word and the goal's number after its label.
constexpr SPoint kLaterStartTitle{628, 262}, kLaterStartGoal{604, 303};
struct SBox {
  int left, top, right, bottom;
};
constexpr SBox kStartNumber{664, 220, 734, 270}, kStartGoalNumber{664, 290, 734, 336};
// Pixels of white text in one shot and not in the other, more than a
// different digit leaves.
constexpr int kDigitChange = 30;

int WhiteChanged(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int width, SBox box)
{
  const auto white = [](const SRgba& p) { return p.r > 230 && p.g > 230 && p.b > 230; };
  int changed = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x)
      changed += white(PixelAt(a, width, x, y)) != white(PixelAt(b, width, x, y));
  return changed;
}

} // namespace

long GoOnToLevel(CPlayScript& play, long frame, int level, const std::string& dir, bool offer)
{
  play.Tap(frame, kContinue);
  long upgrades = frame + kUpgradesShown;
  if (offer) {
    play.Tap(upgrades, kLaterOfferClose);
    upgrades += kSelectionShown;
  }
  play.Tap(upgrades, kLaterUpgradesPlay);
  const long selected = upgrades + kSelectionShown;
  play.Tap(selected, kSelectLevel[level - 1]);
  play.Shot(selected + kLevelStartShown, dir + "/start" + std::to_string(level) + ".png");
  return selected + kLevelStartWorked;
}

void ExpectLevelStarts(const std::vector<std::string>& shots)
{
  std::vector<std::vector<unsigned char>> pixels;
  int width = 0, height = 0;
  for (const std::string& shot : shots) {
    EXPECT_TRUE(HasWhiteTextNear(shot, kLaterStartTitle.x, kLaterStartTitle.y)) << "the level's title in " << shot;
    EXPECT_TRUE(HasWhiteTextNear(shot, kLaterStartGoal.x, kLaterStartGoal.y)) << "the goal in " << shot;
    pixels.push_back(ReadPng(shot, width, height));
    ASSERT_EQ(width, kWideWidth) << shot;
  }
  for (size_t i = 0; i < shots.size(); ++i)
    for (size_t j = i + 1; j < shots.size(); ++j) {
      EXPECT_GT(WhiteChanged(pixels[i], pixels[j], width, kStartNumber), kDigitChange)
          << "the level's number in " << shots[i] << " and " << shots[j];
      EXPECT_GT(WhiteChanged(pixels[i], pixels[j], width, kStartGoalNumber), kDigitChange)
          << "the goal in " << shots[i] << " and " << shots[j];
    }
}

void ExpectWonResult(const std::string& png)
{
  ExpectSpots(png, {{640, 150, {250, 200, 40, 255}}, {500, 150, {250, 200, 40, 255}}});
  for (const SPoint& number : kResultNumbers)
    EXPECT_TRUE(HasDarkTextNear(png, number.x, number.y)) << number.x << ", " << number.y << " in " << png;
}

void ExpectThreeLevelsWon(const std::string& dir, int restaurant)
{
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  const auto& location = record->locations[restaurant - 1];
  for (int level = 0; level < 3; ++level)
    EXPECT_GT(location.bestResult[level], 0) << "level " << level + 1;
  EXPECT_EQ(location.highestLevel, 3);
}
