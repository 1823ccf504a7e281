// The tutorials' skeletons as the demo builds them: every region found in
// the demo's atlas, the girl waving with her outer arm only, and the swipe
// hint's hand sliding across, shown only while it moves.
#include "Tools/Spine/TutorialSkeletons.h"

#include "Platform/Spine/Animation.h"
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

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace TutorialSkeletonsTesting {

namespace sp = Platform::Spine;

const std::string kLayouts = std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/";

class DemoTutorialSkeleton : public testing::Test {
protected:
  void Load(const std::string& file)
  {
    ASSERT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(kLayouts + file, "tutorial", atlas, data));
    skeleton = std::make_unique<sp::Skeleton>(*data);
    skeleton->SetSlotsToSetupPose();
  }
  void PoseAt(const char* animation, float time)
  {
    skeleton->SetToSetupPose();
    data->FindAnimation(animation)->Apply(*skeleton, 0.0f, time, false, nullptr, 1.0f, sp::MixBlend::Setup,
                                          sp::MixDirection::In);
  }

  std::unique_ptr<sp::Atlas> atlas;
  std::unique_ptr<sp::SkeletonData> data;
  std::unique_ptr<sp::Skeleton> skeleton;
};

TEST_F(DemoTutorialSkeleton, EverySlotShowsARegionOfItsAtlas)
{
  for (const char* file : {"TutorialGirl", "TutorialSwipe"}) {
    Load(file);
    ASSERT_FALSE(skeleton->slots.empty()) << file;
    for (const auto& slot : skeleton->slots) {
      const auto* region = dynamic_cast<const sp::RegionAttachment*>(slot->GetAttachment());
      ASSERT_NE(region, nullptr) << file << ": " << slot->data.name;
      EXPECT_NE(region->region, nullptr) << file << ": no atlas region " << region->path;
    }
  }
}

// She stands at the box's corner, so only her outer arm may rise; the one
// towards the box stays by her side.
TEST_F(DemoTutorialSkeleton, TheGirlWavesWithHerOuterArm)
{
  Load("TutorialGirl");
  ASSERT_NE(data->FindAnimation("animation"), nullptr);
  float highest = 0;
  for (float t = 0; t <= 2.0f; t += 0.1f) {
    PoseAt("animation", t);
    highest = std::max(highest, skeleton->FindBone("armR")->rotation);
    EXPECT_LE(std::abs(skeleton->FindBone("armL")->rotation), 10.0f) << t;
  }
  EXPECT_GE(highest, 120.0f);
}

TEST_F(DemoTutorialSkeleton, TheHandSlidesAcrossAndShowsOnlyWhileItMoves)
{
  Load("TutorialSwipe");
  ASSERT_NE(data->FindAnimation("swipe"), nullptr);
  const float end = data->FindAnimation("swipe")->Duration();
  PoseAt("swipe", 0.0f);
  EXPECT_FLOAT_EQ(skeleton->FindBone("hand")->x, -120.0f);
  EXPECT_FLOAT_EQ(skeleton->slots.front()->color.a, 0.0f);
  PoseAt("swipe", end / 2);
  EXPECT_FLOAT_EQ(skeleton->slots.front()->color.a, 1.0f);
  PoseAt("swipe", end);
  EXPECT_FLOAT_EQ(skeleton->FindBone("hand")->x, 120.0f);
  EXPECT_FLOAT_EQ(skeleton->slots.front()->color.a, 0.0f);
}

TEST(TutorialSkeletons, SrtoolWritesTheNamedSkeletonAndRefusesAnUnknownOne)
{
  const std::string dir = testing::TempDir() + "TutorialSkeletonCli";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/girl.tutorial") << "# beside the box\ngirl\n";
  ASSERT_EQ(RunSrtool("tutorial " + dir + "/girl.tutorial " + dir + "/Girl.json"), 0);
  EXPECT_EQ(DemoSkeletonFiles::Contents(dir + "/Girl.json"), Tools::TutorialSkeletonText("girl"));
  std::ofstream(dir + "/bad.tutorial") << "guest\n";
  EXPECT_EQ(RunSrtool("tutorial " + dir + "/bad.tutorial " + dir + "/Bad.json"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/Bad.json"));
}

} // namespace TutorialSkeletonsTesting
