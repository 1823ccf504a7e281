// Restaurant 23's skeletons as the demo builds them: the griddle's pancake
// shows the picture of each stage the flip cooker plays, turned over by the
// flip, and the boiler's lid opens and closes in its level's skin.
#include "Tools/Spine/PancakeHouseSkeletons.h"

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

namespace PancakeHouseSkeletonsTesting {

namespace sp = Platform::Spine;

const std::string kLayouts = std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/";

using DemoSkeletonFiles::Contents;

TEST(PancakeHouseSkeletons, TheDescriptionNamesOneKnownSkeleton)
{
  std::string name, error;
  ASSERT_TRUE(Tools::ParsePancakeHouseDescription("# the lid\n\n  lid  # of the boiler\n", name, error)) << error;
  EXPECT_EQ(name, "lid");
  EXPECT_FALSE(Tools::ParsePancakeHouseDescription("whisk\n", name, error));
  EXPECT_TRUE(Tools::PancakeHouseSkeletonText("whisk").empty());
}

// A demo skeleton from its description and atlas, each animation played to
// its end on its own.
class DemoPancakeHouse : public testing::Test {
protected:
  void Load(const std::string& file)
  {
    ASSERT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(kLayouts + file, "pancakehouse", atlas, data));
    skeleton = std::make_unique<sp::Skeleton>(*data);
    skeleton->SetSlotsToSetupPose();
  }
  // The region the one slot shows once the animation has played to its end.
  std::string ShownAfter(const char* animation)
  {
    const sp::Animation* found = data->FindAnimation(animation);
    if (!found)
      return "no animation";
    sp::AnimationStateData mixes(*data);
    sp::AnimationState state(mixes);
    state.SetAnimation(0, animation, false);
    state.Update(found->Duration() + 0.01f);
    state.Apply(*skeleton);
    const auto* region = dynamic_cast<const sp::RegionAttachment*>(skeleton->slots.front()->GetAttachment());
    if (!region)
      return "nothing";
    return region->region ? region->Name() : region->Name() + " without an atlas region";
  }

  std::unique_ptr<sp::Atlas> atlas;
  std::unique_ptr<sp::SkeletonData> data;
  std::unique_ptr<sp::Skeleton> skeleton;
};

TEST_F(DemoPancakeHouse, ThePancakeShowsEachStageAndTheFlipLaysItGoldenSideUp)
{
  Load("Loc23Pancake");
  const struct {
    const char* animation;
    const char* shown;
  } stages[] = {{"cooking", "raw"}, {"flip", "flipped"}, {"cooked", "cooked"}, {"burned", "burned"}};
  for (const auto& s : stages)
    EXPECT_EQ(ShownAfter(s.animation), s.shown) << s.animation;
  // The flip takes time, so the cooker waits for its end.
  EXPECT_GT(data->FindAnimation("flip")->Duration(), 0.0f);
}

TEST_F(DemoPancakeHouse, TheLidOpensAndClosesInTheSkinOfTheFirstLevel)
{
  Load("Loc23Lid");
  ASSERT_NE(data->FindSkin("0lvl"), nullptr);
  ASSERT_TRUE(skeleton->SetSkin("0lvl"));
  for (const char* animation : {"Dumplings_open", "Dumplings_close"}) {
    ASSERT_NE(data->FindAnimation(animation), nullptr) << animation;
    EXPECT_GT(data->FindAnimation(animation)->Duration(), 0.0f) << animation;
    EXPECT_EQ(ShownAfter(animation), "lid") << animation;
  }
}

TEST(PancakeHouseSkeletons, SrtoolWritesTheNamedSkeleton)
{
  const std::string dir = testing::TempDir() + "PancakeHouseSkeletonCli";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/pancake.pancakehouse") << "pancake\n";
  ASSERT_EQ(RunSrtool("pancakehouse " + dir + "/pancake.pancakehouse " + dir + "/Pancake.json"), 0);
  EXPECT_EQ(Contents(dir + "/Pancake.json"), Tools::PancakeHouseSkeletonText("pancake"));
  std::ofstream(dir + "/bad.pancakehouse") << "whisk\n";
  EXPECT_EQ(RunSrtool("pancakehouse " + dir + "/bad.pancakehouse " + dir + "/Bad.json"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/Bad.json"));
}

} // namespace PancakeHouseSkeletonsTesting
