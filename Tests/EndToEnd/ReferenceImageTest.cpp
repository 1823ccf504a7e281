// The demo's look kept as reference screenshots: the map, the kitchen with a
// guest waiting, level one's won result and its guests in two moods. A run
// whose screenshots drift from them fails; when the change is meant,
// SR_REFRESH_REFERENCES=1 writes the new screenshots over the kept ones
// (`make references`).
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"

#include "Tests/Common/FatalCatcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A pixel differs when a channel is off by more than this; a few may, where
// filtering rounds the other way or a particle lands a pixel aside.
constexpr int kChannelTolerance = 24;
constexpr double kMostDifferingShare = 0.005;

struct SDifference {
  long differing = 0, total = 0;
  int firstX = -1, firstY = -1;
};

SDifference Compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int width)
{
  SDifference d;
  d.total = static_cast<long>(a.size() / 4);
  for (size_t i = 0; i + 3 < a.size(); i += 4) {
    bool differs = false;
    for (size_t c = 0; c < 4; ++c)
      differs = differs || std::abs(int(a[i + c]) - int(b[i + c])) > kChannelTolerance;
    if (differs && d.differing++ == 0) {
      d.firstX = static_cast<int>(i / 4 % width);
      d.firstY = static_cast<int>(i / 4 / width);
    }
  }
  return d;
}

void ExpectLikeReference(const std::string& shot, const std::string& name)
{
  const fs::path reference = fs::path(SR_SOURCE_DIR) / "Tests" / "EndToEnd" / "References" / (name + ".png");
  if (const char* refresh = std::getenv("SR_REFRESH_REFERENCES"); refresh && std::string(refresh) == "1") {
    fs::create_directories(reference.parent_path());
    fs::copy_file(shot, reference, fs::copy_options::overwrite_existing);
    return;
  }
  ASSERT_TRUE(fs::exists(reference)) << reference << " is missing: refresh the references";
  int width = 0, height = 0, keptWidth = 0, keptHeight = 0;
  const std::vector<unsigned char> seen = ReadPng(shot, width, height);
  const std::vector<unsigned char> kept = ReadPng(reference.string(), keptWidth, keptHeight);
  ASSERT_EQ(width, keptWidth) << name;
  ASSERT_EQ(height, keptHeight) << name;
  ASSERT_EQ(seen.size(), kept.size()) << name;
  const SDifference d = Compare(seen, kept, width);
  EXPECT_LE(double(d.differing), double(d.total) * kMostDifferingShare)
      << name << ": " << d.differing << " of " << d.total << " pixels differ from " << reference << ", the first at "
      << d.firstX << ", " << d.firstY << "; the run's screenshot is " << shot
      << ". If the new look is meant, refresh the references.";
}

// Rows first to last (exclusive) of the shot equal the kept ones exactly.
void ExpectRowsAsKept(const std::string& shot, const std::string& name, int first, int last)
{
  const fs::path reference = fs::path(SR_SOURCE_DIR) / "Tests" / "EndToEnd" / "References" / (name + ".png");
  int width = 0, height = 0, keptWidth = 0, keptHeight = 0;
  const std::vector<unsigned char> seen = ReadPng(shot, width, height);
  const std::vector<unsigned char> kept = ReadPng(reference.string(), keptWidth, keptHeight);
  ASSERT_TRUE(width == keptWidth && height == keptHeight && last <= height) << name;
  long differing = 0;
  for (size_t i = size_t(first) * width * 4; i < size_t(last) * width * 4; ++i)
    differing += seen[i] != kept[i];
  EXPECT_EQ(differing, 0) << name << " rows " << first << " to " << last << " differ from " << reference;
}

TEST(ReferenceImages, TheMapTheKitchenAndTheWonResultLookAsKept)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: compared in the optimised build";
#endif
  const std::string dir = MakeTestDir("References");
  CPlayScript play = ServeLevelOne();
  const struct {
    long frame;
    const char* name;
  } shots[] = {{170, "map"}, {600, "kitchen"}, {1650, "won"}};
  for (const auto& shot : shots)
    play.Shot(shot.frame, dir + "/" + shot.name + ".png");
  const SRun run = RunHeadless(dir, {"--frames", "1660", "--input", WriteInput(dir, play.Text())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  for (const auto& shot : shots)
    ExpectLikeReference(dir + "/" + shot.name + ".png", shot.name);
  // The kitchen's wall is drawn once into a picture of its on-screen part,
  // which is shown from then on: pixel for pixel the wall the kept kitchen
  // drew directly, below the heads-up display down to the counter.
  EXPECT_NE(run.err.find("LocationBackground: prerendered 1280x504"), std::string::npos) << run.err;
  ExpectRowsAsKept(dir + "/kitchen.png", "kitchen", 50, 504);
}

// Level one's two guests in two moods: the first is served late, so that the
// third comes fresh to its place while the second, never served, has waited
// past its angry time (60% of its 30 s of patience, reached by frame 1800).
TEST(ReferenceImages, AFreshGuestAndAnAngryOneLookAsKept)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "a level lasts minutes under the sanitizers: compared in the optimised build";
#endif
  const std::string dir = MakeTestDir("ReferenceMoods");
  CPlayScript play(EnterLevelOne());
  play.Tap(450, kBunStock);
  play.Tap(462, kGrill);
  play.Drag(630, kGrillPlace[0], kPlate[0]);
  play.Drag(1300, kPlate[0], kGuest[0]);
  for (long frame : {1380, 1420, 1460})
    play.Tap(frame, kTable[0]);
  play.Shot(1100, dir + "/fresh.png");
  play.Shot(1900, dir + "/moods.png");
  const SRun run = RunHeadless(dir, {"--frames", "1910", "--input", WriteInput(dir, play.Text())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  // A cheek of each guest: the second guest's own skin while it was fresh,
  // red once angry; the third guest's own skin, fresh.
  ExpectSpots(dir + "/fresh.png", {{836, 210, {242, 194, 155, 255}}});
  ExpectSpots(dir + "/moods.png", {{836, 210, {242, 93, 74, 255}}, {440, 210, {198, 138, 94, 255}}});
  ExpectLikeReference(dir + "/moods.png", "moods");
}

} // namespace
