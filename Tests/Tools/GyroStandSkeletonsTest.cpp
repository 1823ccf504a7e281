// Restaurant 27's wrap skeleton as the demo builds it: every region found
// in the demo's atlas, the wrapper's animations, and the rolled wrap alone
// once "wrapping" ends.
#include "Tools/Spine/GyroStandSkeletons.h"

#include "Platform/Spine/Animation.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/AnimationStateData.h"
#include "Platform/Spine/Atlas.h"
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

namespace GyroStandSkeletonsTesting {

namespace sp = Platform::Spine;

const std::string kLayouts = std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/";

using DemoSkeletonFiles::Contents;

TEST(GyroStandSkeletons, TheDescriptionNamesOneKnownSkeleton)
{
  std::string name, error;
  ASSERT_TRUE(Tools::ParseGyroStandDescription("# the wrap\n\n  wrap  # rolled\n", name, error)) << error;
  EXPECT_EQ(name, "wrap");
  // The description's rules are the shared parser's; here only the names.
  EXPECT_FALSE(Tools::ParseGyroStandDescription("pita\n", name, error));
}

TEST(GyroStandSkeletons, TheDemoWrapRollsItsLavashAndMackerelIntoTheWrap)
{
  std::unique_ptr<sp::Atlas> atlas;
  std::unique_ptr<sp::SkeletonData> data;
  ASSERT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(kLayouts + "Wrap27", "gyrostand", atlas, data));
  for (const char* animation : {"add_Lavash", "add_Mackerel", "wrapping"}) {
    ASSERT_NE(data->FindAnimation(animation), nullptr) << animation;
    EXPECT_GT(data->FindAnimation(animation)->Duration(), 0.0f) << animation;
  }
  sp::Skeleton skeleton(*data);
  ASSERT_TRUE(skeleton.SetSkin("Lavash_00lvl"));
  skeleton.SetSlotsToSetupPose();
  sp::AnimationStateData mixes(*data);
  sp::AnimationState state(mixes);
  // What each slot shows, "-" for nothing, after an animation has played
  // on its track: as the wrapper does, each filling on a track of its own.
  auto shown = [&](const char* animation, int track) {
    state.SetAnimation(track, animation, false);
    state.Update(data->FindAnimation(animation)->Duration() + 0.01f);
    state.Apply(skeleton);
    std::string text;
    for (const char* slot : {"lavash", "mackerel", "rolled"}) {
      const auto* region = dynamic_cast<const sp::RegionAttachment*>(skeleton.FindSlot(slot)->GetAttachment());
      EXPECT_TRUE(!region || region->region) << slot << ": no atlas region";
      text += region ? "+" : "-";
    }
    return text;
  };
  EXPECT_EQ(shown("add_Lavash", 0), "+--");
  EXPECT_EQ(shown("add_Mackerel", 1), "++-");
  // Wrapping starts over from the setup pose.
  state.ClearTracks();
  skeleton.SetSlotsToSetupPose();
  EXPECT_EQ(shown("wrapping", 0), "--+");
}

TEST(GyroStandSkeletons, SrtoolWritesTheNamedSkeleton)
{
  const std::string dir = testing::TempDir() + "GyroStandSkeletonCli";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/wrap.gyrostand") << "wrap\n";
  ASSERT_EQ(RunSrtool("gyrostand " + dir + "/wrap.gyrostand " + dir + "/Wrap.json"), 0);
  EXPECT_EQ(Contents(dir + "/Wrap.json"), Tools::GyroStandSkeletonText("wrap"));
  std::ofstream(dir + "/bad.gyrostand") << "pita\n";
  EXPECT_EQ(RunSrtool("gyrostand " + dir + "/bad.gyrostand " + dir + "/Bad.json"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/Bad.json"));
}

} // namespace GyroStandSkeletonsTesting
