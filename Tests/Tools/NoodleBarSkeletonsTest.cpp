// Restaurant 24's wok skeleton as the demo builds it: every region found in
// the demo's atlas, the pale noodles while idle and the fried ones tossed
// while ready, mirrored for the other sense of stirring.
#include "Tools/Spine/NoodleBarSkeletons.h"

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

namespace NoodleBarSkeletonsTesting {

namespace sp = Platform::Spine;

const std::string kLayouts = std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/";

using DemoSkeletonFiles::Contents;

TEST(NoodleBarSkeletons, TheDescriptionNamesOneKnownSkeleton)
{
  std::string name, error;
  ASSERT_TRUE(Tools::ParseNoodleBarDescription("# the wok\n\n  wok  # noodles\n", name, error)) << error;
  EXPECT_EQ(name, "wok");
  // The description's rules are the shared parser's; here only the names.
  EXPECT_FALSE(Tools::ParseNoodleBarDescription("pot\n", name, error));
}

TEST(NoodleBarSkeletons, TheDemoWokShowsPaleNoodlesIdleAndFriedOnesReadyEitherWayRound)
{
  std::unique_ptr<sp::Atlas> atlas;
  std::unique_ptr<sp::SkeletonData> data;
  ASSERT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(kLayouts + "Wok24", "noodlebar", atlas, data));
  sp::Skeleton skeleton(*data);
  // The skin comes first: the slots' setup attachments are looked up by name in it, so resetting
  // the slots before would miss those that only this skin holds.
  ASSERT_TRUE(skeleton.SetSkin("scoop_00lvl"));
  skeleton.SetSlotsToSetupPose();
  sp::AnimationStateData mixes(*data);
  // One state and one skeleton serve all four cases, so each case also checks that nothing of the
  // one before stays: after ready, idle_rev must show the pale noodles again and no fried ones.
  sp::AnimationState state(mixes);
  const struct {
    const char* animation;
    const char* shown; // pale, fried: '+' shown, '-' hidden
    float scaleX;
  } cases[] = {{"idle", "+-", 1.0f}, {"ready", "-+", 1.0f}, {"idle_rev", "+-", -1.0f}, {"ready_rev", "-+", -1.0f}};
  for (const auto& c : cases) {
    ASSERT_NE(data->FindAnimation(c.animation), nullptr) << c.animation;
    state.SetAnimation(0, c.animation, true);
    // For ready this is within the first pass of the loop, which is checked below to last more
    // than 0.5 s.
    state.Update(0.3f);
    state.Apply(skeleton);
    std::string shown;
    // The same order as in the shown field, so pale shown and fried hidden gives "+-".
    for (const char* slot : {"pale", "fried"}) {
      const auto* region = dynamic_cast<const sp::RegionAttachment*>(skeleton.FindSlot(slot)->GetAttachment());
      // An empty slot passes here, as one of the two has to be hidden; only a region shown without
      // its place in the atlas fails.
      EXPECT_TRUE(!region || region->region) << c.animation << " " << slot << ": no atlas region";
      shown += region ? "+" : "-";
    }
    EXPECT_EQ(shown, c.shown) << c.animation;
    const sp::Bone* toss = skeleton.FindBone("toss");
    ASSERT_NE(toss, nullptr);
    EXPECT_FLOAT_EQ(toss->scaleX, c.scaleX) << c.animation;
  }
  // Ready, the noodles are tossed up half way through the loop.
  EXPECT_GT(data->FindAnimation("ready")->Duration(), 0.5f);
  // The skeleton still holds the last case, so this is ready_rev at 0.3 s. The y is the bone's
  // local offset, which needs no UpdateWorldTransform.
  EXPECT_FLOAT_EQ(skeleton.FindBone("toss")->y, 8.0f);
}

TEST(NoodleBarSkeletons, SrtoolWritesTheNamedSkeleton)
{
  const std::string dir = testing::TempDir() + "NoodleBarSkeletonCli";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/wok.noodlebar") << "wok\n";
  ASSERT_EQ(RunSrtool("noodlebar " + dir + "/wok.noodlebar " + dir + "/Wok.json"), 0);
  // What the tool wrote is compared with the generator called in this process, so the command line
  // must pass the text through unchanged.
  EXPECT_EQ(Contents(dir + "/Wok.json"), Tools::NoodleBarSkeletonText("wok"));
  std::ofstream(dir + "/bad.noodlebar") << "pot\n";
  EXPECT_EQ(RunSrtool("noodlebar " + dir + "/bad.noodlebar " + dir + "/Bad.json"), 1);
  // A refusal also means that no output is left behind, not even an empty file.
  EXPECT_FALSE(std::filesystem::exists(dir + "/Bad.json"));
}

} // namespace NoodleBarSkeletonsTesting
