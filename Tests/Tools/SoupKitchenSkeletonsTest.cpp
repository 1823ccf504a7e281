// Restaurant 28's skeletons as the demo builds them: the milk machine's tank
// has its milk region in the demo's atlas and a fill or drain animation for
// every two fill counts, ending at the later count's share of the tank.
#include "Tools/Spine/SoupKitchenSkeletons.h"

#include "Platform/Spine/Animation.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/AnimationStateData.h"
#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/Bone.h"
#include "Platform/Spine/RegionAttachment.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/SkeletonJson.h"
#include "Platform/Spine/Slot.h"
#include "Tests/Tools/DemoSkeletonFiles.h"
#include "Tests/Tools/SrtoolRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace SoupKitchenSkeletonsTesting {

namespace sp = Platform::Spine;

const std::string kLayouts = std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/";

using DemoSkeletonFiles::Contents;

TEST(SoupKitchenSkeletons, TheDescriptionNamesTheTankAndItsPlacesOnce)
{
  std::string name, error;
  int places = 0;
  ASSERT_TRUE(Tools::ParseSoupKitchenDescription("# the tank\n\n  tank 3  # three cups\n", name, places, error)) << error;
  EXPECT_EQ(name, "tank");
  EXPECT_EQ(places, 3);
  ASSERT_TRUE(Tools::ParseSoupKitchenDescription("door 1\n", name, places, error)) << error;
  EXPECT_EQ(name, "door");
  EXPECT_EQ(places, 1);
  const std::string expected = "expected \"tank\" or \"door\" and its place count (1 to 4), once";
  // The place count is tried just outside both ends, with 0 and 5. A missing count, a word instead
  // of a number and a second number all give the same message, and so does a second skeleton,
  // though with its own line.
  const struct {
    const char* text;
    std::string error;
  } bad[] = {
      {"", "no skeleton named"},
      {"# only a comment\n", "no skeleton named"},
      {"tank\n", "line 1: " + expected},
      {"tank 0\n", "line 1: " + expected},
      {"tank 5\n", "line 1: " + expected},
      {"tank two\n", "line 1: " + expected},
      {"bowl 1\n", "line 1: " + expected},
      {"tank 1 2\n", "line 1: " + expected},
      {"tank 1\ntank 2\n", "line 2: " + expected},
      {"door 0\n", "line 1: " + expected},
  };
  for (const auto& c : bad) {
    EXPECT_FALSE(Tools::ParseSoupKitchenDescription(c.text, name, places, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// The demo's tank, written from its description and read with its atlas.
TEST(SoupKitchenSkeletons, TheDemoTankRaisesAndLowersItsMilkToEachCountsShare)
{
  // The description's place count sets the fill steps checked below.
  std::string name, error;
  int places = 0;
  // The count is read from the demo's own description, so the loops below follow it if the tank is
  // given more or fewer places.
  ASSERT_TRUE(Tools::ParseSoupKitchenDescription(Contents(kLayouts + "MilkTank.json.soupkitchen"), name, places, error))
      << error;
  std::unique_ptr<sp::Atlas> atlas;
  std::unique_ptr<sp::SkeletonData> data;
  ASSERT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(kLayouts + "MilkTank", "soupkitchen", atlas, data));
  sp::Skeleton skeleton(*data);
  skeleton.SetSlotsToSetupPose();
  const sp::Slot* milk = skeleton.FindSlot("milk");
  ASSERT_NE(milk, nullptr);
  // The cast gives null for an empty slot as well as for another kind of attachment, so one ASSERT
  // covers both before the region is read.
  const auto* region = dynamic_cast<const sp::RegionAttachment*>(milk->GetAttachment());
  ASSERT_NE(region, nullptr);
  EXPECT_NE(region->region, nullptr) << "no atlas region " << region->path;

  sp::AnimationStateData mixes(*data);
  // All ordered pairs of different counts are visited, from empty to full. With 3 places that is 4
  // starts times 3 ends, or 12 animations.
  for (int from = 0; from <= places; ++from)
    for (int to = 0; to <= places; ++to) {
      if (from == to)
        continue;
      // A higher target makes a fill and a lower one a drain, so 1 to 3 is "Fill_1_3" and 2 to 0
      // is "Drain_2_0".
      const std::string animation =
          std::string(to > from ? "Fill_" : "Drain_") + std::to_string(from) + "_" + std::to_string(to);
      ASSERT_NE(data->FindAnimation(animation), nullptr) << animation;
      EXPECT_FLOAT_EQ(data->FindAnimation(animation)->Duration(), 0.5f) << animation;
      // A new state for each animation keeps the previous one from being mixed in. The skeleton is
      // shared, so each animation has to set the milk's height itself, whatever the last one left.
      sp::AnimationState state(mixes);
      state.SetAnimation(0, animation, false);
      // One second is twice the checked duration, so the pose is the final one.
      state.Update(1.0f);
      state.Apply(skeleton);
      // The casts avoid whole number division, which would turn 1 of 3 places into 0 instead of
      // about 0.333. The parser refuses a count of 0, so the divisor is at least 1.
      EXPECT_NEAR(skeleton.FindBone("milk")->scaleY, float(to) / float(places), 1e-4f) << animation;
    }
}

// The demo's warmer door, written from its description and read with its
// atlas: its region found, a skin for each place, "open" folding it up to
// its hinge and "close" letting it down whole.
TEST(SoupKitchenSkeletons, TheDemoWarmerDoorFoldsUpToItsHingeAndDownAgain)
{
  std::string name, error;
  int places = 0;
  ASSERT_TRUE(
      Tools::ParseSoupKitchenDescription(Contents(kLayouts + "WarmerDoor.json.soupkitchen"), name, places, error))
      << error;
  ASSERT_EQ(name, "door");
  std::unique_ptr<sp::Atlas> atlas;
  std::unique_ptr<sp::SkeletonData> data;
  ASSERT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(kLayouts + "WarmerDoor", "soupkitchen", atlas, data));
  // Skins are numbered from zero, so a door with 2 places needs FoodWarmer0 and FoodWarmer1.
  for (int place = 0; place < places; ++place)
    EXPECT_NE(data->FindSkin("FoodWarmer" + std::to_string(place)), nullptr) << place;
  sp::Skeleton skeleton(*data);
  skeleton.SetSlotsToSetupPose();
  const sp::Slot* door = skeleton.FindSlot("door");
  ASSERT_NE(door, nullptr);
  const auto* region = dynamic_cast<const sp::RegionAttachment*>(door->GetAttachment());
  ASSERT_NE(region, nullptr);
  EXPECT_NE(region->region, nullptr) << "no atlas region " << region->path;
  sp::AnimationStateData mixes(*data);
  // Both pairs deduce to the same type, a const char* and a float, which the braced list needs.
  // The order counts as well: "close" starts from the folded door that "open" left at 0.08, so
  // reaching 1.0 proves that it lets the door down itself.
  for (const auto& [animation, scale] : {std::pair{"open", 0.08f}, std::pair{"close", 1.0f}}) {
    ASSERT_NE(data->FindAnimation(animation), nullptr) << animation;
    sp::AnimationState state(mixes);
    state.SetAnimation(0, animation, false);
    // Neither animation loops, so a time past the end keeps the last pose.
    state.Update(1.0f);
    state.Apply(skeleton);
    EXPECT_NEAR(skeleton.FindBone("door")->scaleY, scale, 1e-4f) << animation;
  }
}

TEST(SoupKitchenSkeletons, SrtoolWritesTheNamedSkeletonAndRefusesAnUnknownOne)
{
  const std::string dir = testing::TempDir() + "SoupKitchenSkeletonCli";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/tank.soupkitchen") << "tank 2\n";
  ASSERT_EQ(RunSrtool("soupkitchen " + dir + "/tank.soupkitchen " + dir + "/Tank.json"), 0);
  // The count from the file has to reach the generated text, so the output is compared with the
  // tank for 2 places.
  EXPECT_EQ(Contents(dir + "/Tank.json"), Tools::SoupKitchenSkeletonText("tank", 2));
  std::ofstream(dir + "/bad.soupkitchen") << "tank 9\n";
  // A count out of range is the description's mistake and gives 1 with no file written, while the
  // missing output path below is a mistake in the command and gives 2.
  EXPECT_EQ(RunSrtool("soupkitchen " + dir + "/bad.soupkitchen " + dir + "/Bad.json"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/Bad.json"));
  EXPECT_EQ(RunSrtool("soupkitchen " + dir + "/tank.soupkitchen"), 2);
}

} // namespace SoupKitchenSkeletonsTesting
