#include "Tests/EndToEnd/NextLevel.h"

#include "Src/Game/ovAutomaticPart.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace NextLevelParts {

// The kitchen upgrades' play button, shown over the kitchen once a result
// is closed, and the close button of an offer over them.
constexpr SPoint kNextUpgradesPlay{680, 430}, kNextOfferClose{862, 191};
constexpr long kNextUpgradesShown = 120, kNextSelectionShown = 80;
// The offer's unlock button, low in its panel; the offer's star has flown
// and the upgrades take taps again this long after it.
constexpr SPoint kNextOfferUnlock{640, 429};
constexpr long kNextOfferBought = 180;
// The start pop-up's teal face, its title and its goal's label; boxes
// around the level's number after the title's word and the goal's number
// after its label.
constexpr SRgba kNextStartFace{50, 130, 110, 255};
constexpr SPoint kNextStartTitle{628, 262}, kNextStartGoal{604, 303};
struct SNextBox {
  int left, top, right, bottom;
};
constexpr SNextBox kNextStartNumber{664, 220, 734, 270}, kNextStartGoalNumber{664, 290, 734, 336};
// Pixels of white text in one shot and not in the other, more than a
// different digit leaves.
constexpr int kNextDigitChange = 30;
// The restaurant completed dialog stands within 12 frames of the result's
// continue; its close leads to the map, which shows the restaurant just left
// and rests there once its loading screen has gone, 16 frames after the
// close.
constexpr SPoint kNextCompletedClose{640, 438};
constexpr long kNextCompletedShown = 20, kNextMapSettled = 30, kNextMapStill = 8;
// The cloud sign-in question stands over the map within 15 frames of the
// close; its decline button.
constexpr long kNextSignInShown = 25;
constexpr SPoint kNextSignInDecline{730, 398};
// The map's sky above its houses, and the ground and road below them,
// which nothing moves once the map rests.
constexpr SSpot kNextMapSky{640, 60, {114, 179, 231, 255}};
// The play button under the restaurant left, which stands in the middle of
// the map, or as near it as the map's ends let it (the first restaurant's
// button then spans 526 to 626, the espresso bar's 654 to 754): green
// within this row; the map's default place shows the road there.
constexpr int kNextMapPlayRow = 585, kNextMapPlayLeft = 560, kNextMapPlayRight = 720;
bool IsNextMapPlayGreen(const SRgba& p) { return p.g > 150 && p.r < 80 && p.b < 90; }
constexpr SNextBox kNextMapGround{0, 560, kWideWidth, 720};
constexpr int kNextMapMoved = 20;

int WhiteChanged(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int width, SNextBox box)
{
  const auto white = [](const SRgba& p) { return p.r > 230 && p.g > 230 && p.b > 230; };
  int changed = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x)
      changed += white(PixelAt(a, width, x, y)) != white(PixelAt(b, width, x, y));
  return changed;
}

int Changed(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int width, SNextBox box)
{
  int changed = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x)
      changed += !(PixelAt(a, width, x, y) == PixelAt(b, width, x, y));
  return changed;
}

} // namespace NextLevelParts

using namespace NextLevelParts;

long EnterNextLevel(CPlayScript& play, long frame, int level, const std::string& dir, long afterPick, bool offer)
{
  play.Tap(frame, kContinue);
  long upgrades = frame + kNextUpgradesShown;
  if (offer) {
    play.Tap(upgrades, kNextOfferClose);
    upgrades += kNextSelectionShown;
  }
  return EnterNextLevelFromUpgrades(play, upgrades, level, dir, afterPick);
}

long EnterNextLevelBuyingOffer(CPlayScript& play, long frame, int level, const std::string& dir, long afterPick)
{
  play.Tap(frame, kContinue);
  const long offered = frame + kNextUpgradesShown;
  play.Shot(offered, dir + "/offer" + std::to_string(level) + ".png");
  play.Tap(offered + 5, kNextOfferUnlock);
  const long bought = offered + 5 + kNextOfferBought;
  play.Shot(bought, dir + "/bought" + std::to_string(level) + ".png");
  return EnterNextLevelFromUpgrades(play, bought + 10, level, dir, afterPick);
}

long EnterNextLevelFromUpgrades(CPlayScript& play, long frame, int level, const std::string& dir, long afterPick)
{
  play.Tap(frame, kNextUpgradesPlay);
  const long pick = frame + kNextSelectionShown;
  play.Tap(pick, kSelectLevel[level - 1]);
  play.Shot(pick + kLevelStartShown, dir + "/start" + std::to_string(level) + ".png");
  return pick + afterPick;
}

void ExpectMachineOffered(const std::string& shot)
{
  constexpr SPoint kName{640, 263}, kPicture{489, 367};
  EXPECT_TRUE(HasDarkTextNear(shot, kName.x, kName.y)) << "the machine's name";
  // Anything but the panel's parchment or the hat's white.
  EXPECT_TRUE(AnyPixelNear(shot, kPicture.x, kPicture.y, [](const SRgba& p) {
    return std::abs(p.r - 232) + std::abs(p.g - 218) + std::abs(p.b - 180) > 120;
  })) << "the machine's picture";
}

void ExpectLevelStarts(const std::vector<std::string>& shots)
{
  std::vector<std::vector<unsigned char>> pixels;
  int width = 0, height = 0;
  for (const std::string& shot : shots) {
    pixels.push_back(ReadPng(shot, width, height));
    ASSERT_EQ(width, kWideWidth) << shot;
    const std::vector<unsigned char>& shown = pixels.back();
    EXPECT_TRUE(PixelAt(shown, width, 470, 280) == kNextStartFace && PixelAt(shown, width, 800, 280) == kNextStartFace)
        << "no whole start pop-up in " << shot;
    EXPECT_TRUE(HasWhiteTextNear(shot, kNextStartTitle.x, kNextStartTitle.y)) << "the level's title in " << shot;
    EXPECT_TRUE(HasWhiteTextNear(shot, kNextStartGoal.x, kNextStartGoal.y)) << "the goal in " << shot;
  }
  for (size_t i = 0; i < shots.size(); ++i)
    for (size_t j = i + 1; j < shots.size(); ++j) {
      EXPECT_GT(WhiteChanged(pixels[i], pixels[j], width, kNextStartNumber), kNextDigitChange)
          << "the level's number in " << shots[i] << " and " << shots[j];
      EXPECT_GT(WhiteChanged(pixels[i], pixels[j], width, kNextStartGoalNumber), kNextDigitChange)
          << "the goal in " << shots[i] << " and " << shots[j];
    }
}

void ExpectWon(const std::string& png)
{
  ExpectSpots(png, {{640, 150, {250, 200, 40, 255}}, {500, 150, {250, 200, 40, 255}}});
}

void ExpectWonResult(const std::string& png)
{
  ExpectWon(png);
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

void ExpectLaterLevelsWon(const std::string& dir, int restaurant)
{
  ExpectLevelStarts({dir + "/start2.png", dir + "/start3.png"});
  ExpectWon(dir + "/won2.png");
  ExpectWonResult(dir + "/won3.png");
  ExpectThreeLevelsWon(dir, restaurant);
}

void ExpectTaskStates(const std::string& dir, int restaurant, const std::vector<STaskState>& tasks)
{
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  for (const STaskState& task : tasks) {
    const Ovenfly::STaskSave& saved = record->locations[restaurant - 1].tasks[task.row];
    float progress = 0.0f;
    std::memcpy(&progress, &saved.state[3], sizeof progress);
    EXPECT_EQ(saved.state[0] != 0, task.completed) << "task row " << task.row << " completed";
    EXPECT_EQ(progress, task.progress) << "task row " << task.row << " progress";
  }
}

long LeaveForTheMap(CPlayScript& play, long frame, const std::string& dir)
{
  play.Tap(frame, kContinue);
  return CloseCompletedForTheMap(play, frame + kNextCompletedShown, dir);
}

long CloseCompletedForTheMap(CPlayScript& play, long frame, const std::string& dir, bool signInAsked)
{
  play.Tap(frame, kNextCompletedClose);
  if (signInAsked)
    play.Tap(frame + kNextSignInShown, kNextSignInDecline);
  const long settled = frame + kNextMapSettled + (signInAsked ? kNextSignInShown : 0);
  play.Shot(settled, dir + "/left-map.png");
  play.Shot(settled + kNextMapStill, dir + "/left-map-still.png");
  return settled + kNextMapStill + 1;
}

void ExpectLeftForTheMap(const std::string& dir, int restaurant)
{
  int width = 0, height = 0;
  const std::vector<unsigned char> shown = ReadPng(dir + "/left-map.png", width, height);
  const std::vector<unsigned char> still = ReadPng(dir + "/left-map-still.png", width, height);
  ASSERT_EQ(width, kWideWidth);
  ExpectSpots(dir + "/left-map.png", {kNextMapSky});
  bool play = false;
  for (int x = kNextMapPlayLeft; x <= kNextMapPlayRight && !play; ++x)
    play = IsNextMapPlayGreen(PixelAt(shown, width, x, kNextMapPlayRow));
  EXPECT_TRUE(play) << "the restaurant left, in the middle of " << dir << "/left-map.png";
  EXPECT_LT(Changed(shown, still, width, kNextMapGround), kNextMapMoved) << "the map still moving in " << dir << "/left-map.png";
  ExpectThreeLevelsWon(dir, restaurant);
}

void ExpectAutomaticBought(Ovenfly::SSaveData& record, int restaurant, int saveIndex)
{
  int robotEnd = 0;
  for (int s = 0; s < Ovenfly::kSpecialOfferSlots; ++s)
    if (record.Slot(s).location == restaurant)
      robotEnd = record.Slot(s).endTime;
  EXPECT_EQ(robotEnd, -1) << "the machine bought and switched on";
  bool automatic = false;
  for (const Ovenfly::SApparatusSave& entry : record.locations[restaurant - 1].apparatus)
    if (entry.saveIndex == saveIndex)
      automatic = (entry.flags[0] & Ovenfly::SAutomaticPart::kAutomaticMode) != 0;
  EXPECT_TRUE(automatic) << "appliance " << saveIndex << "'s automatic mode in the record";
}
