// Restaurant 18's skeletons as the demo builds them: the oven door folds
// open and shut on its hinge, the log flies from the pile into the firebox,
// and the slicer's roast is carved away under its blade, each with its
// regions in the demo's atlas.
#include "Tools/Spine/CarverySkeletons.h"

#include "Platform/Spine/Animation.h"
#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/Bone.h"
#include "Platform/Spine/RegionAttachment.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/Slot.h"
#include "Tests/Tools/DemoSkeletonFiles.h"
#include "Tests/Tools/SrtoolRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace CarverySkeletonsTesting {

namespace sp = Platform::Spine;

const std::string kLayouts = std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/";

// One expected moment: the bone's own x, y and scales once the animation is applied at that time,
// in seconds.
struct SPose {
  const char* animation;
  float time;
  const char* bone;
  float x, y, scaleX, scaleY;
};

// Each skeleton read with its atlas, every slot's region found, then posed
// at the moments that matter.
TEST(CarverySkeletons, TheDemoDoorLogAndSlicerMoveAsTheKitchenExpects)
{
  // The door keeps its place at y -40 while scaleY runs between 1 and 0.1, so it folds at the
  // hinge instead of sliding. The log covers 108 of its 216 units by 0.3 s but is at y 60 there
  // and at -14 on landing, which makes its path an arc. The roast ends at scale 0, carved away.
  const struct {
    const char* file;
    std::vector<const char*> slots;
    std::vector<SPose> poses;
  } skeletons[] = {
      {"Loc18Door",
       {"door"},
       {{"open", 0.0f, "door", 0, -40, 1, 1},
        {"open", 0.4f, "door", 0, -40, 1, 0.1f},
        {"close", 0.0f, "door", 0, -40, 1, 0.1f},
        {"close", 0.4f, "door", 0, -40, 1, 1},
        {"closed", 0.0f, "door", 0, -40, 1, 1},
        {"burning", 0.0f, "door", 0, -40, 1, 1}}},
      {"Loc18Log", {"log"}, {{"animation", 0.3f, "log", 108, 60, 1, 1}, {"animation", 0.6f, "log", 216, -14, 1, 1}}},
      {"Loc18Slicer",
       {"roast", "blade"},
       {{"slice", 0.0f, "roast", 0, 0, 1, 1},
        {"slice", 0.125f, "blade", 0, 10, 1, 1},
        {"slice", 0.25f, "blade", 0, 24, 1, 1},
        {"slice", 1.0f, "roast", 0, 0, 0, 0}}},
  };
  for (const auto& s : skeletons) {
    SCOPED_TRACE(s.file);
    std::unique_ptr<sp::Atlas> atlas;
    std::unique_ptr<sp::SkeletonData> data;
    // A failed ASSERT leaves the whole test, so one unreadable skeleton also keeps those after it
    // from being checked.
    ASSERT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(kLayouts + s.file, "carvery", atlas, data));
    sp::Skeleton skeleton(*data);
    skeleton.SetSlotsToSetupPose();
    for (const char* slot : s.slots) {
      ASSERT_NE(skeleton.FindSlot(slot), nullptr) << slot;
      // The cast gives null both for an empty slot and for another kind of attachment, so the next
      // check covers the two cases before region is dereferenced.
      const auto* region = dynamic_cast<const sp::RegionAttachment*>(skeleton.FindSlot(slot)->GetAttachment());
      ASSERT_NE(region, nullptr) << slot;
      EXPECT_NE(region->region, nullptr) << "no atlas region " << region->path;
    }
    for (const SPose& pose : s.poses) {
      SCOPED_TRACE(std::string(pose.animation) + " at " + std::to_string(pose.time));
      const sp::Animation* animation = data->FindAnimation(pose.animation);
      ASSERT_NE(animation, nullptr);
      // The poses share one skeleton, so each starts from the setup pose. Otherwise a bone the
      // next animation does not key could keep an old value, such as the door's scaleY of 0.1
      // after "open".
      skeleton.SetToSetupPose();
      animation->Apply(skeleton, 0.0f, pose.time, false, nullptr, 1.0f, sp::MixBlend::Setup, sp::MixDirection::In);
      const sp::Bone* bone = skeleton.FindBone(pose.bone);
      ASSERT_NE(bone, nullptr);
      // Positions reach into the hundreds and scales stay between 0 and 1, hence the looser
      // tolerance here.
      EXPECT_NEAR(bone->x, pose.x, 1e-3f);
      EXPECT_NEAR(bone->y, pose.y, 1e-3f);
      EXPECT_NEAR(bone->scaleX, pose.scaleX, 1e-4f);
      EXPECT_NEAR(bone->scaleY, pose.scaleY, 1e-4f);
    }
  }
}

TEST(CarverySkeletons, SrtoolWritesTheNamedSkeletonAndRefusesAnUnknownOne)
{
  std::string name, error;
  EXPECT_FALSE(Tools::ParseCarveryDescription("oven\n", name, error));
  EXPECT_EQ(error, "line 1: expected \"door\", \"log\" or \"slicer\", once");
  const std::string dir = testing::TempDir() + "CarverySkeletonCli";
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the description is fully written
  // before the tool reads it.
  std::ofstream(dir + "/log.carvery") << "# the thrown log\nlog\n";
  ASSERT_EQ(RunSrtool("carvery " + dir + "/log.carvery " + dir + "/Log.json"), 0);
  EXPECT_EQ(DemoSkeletonFiles::Contents(dir + "/Log.json"), Tools::CarverySkeletonText("log"));
  std::ofstream(dir + "/bad.carvery") << "oven\n";
  // A refused description must give exit status 1 and leave no output file behind.
  EXPECT_EQ(RunSrtool("carvery " + dir + "/bad.carvery " + dir + "/Bad.json"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/Bad.json"));
}

} // namespace CarverySkeletonsTesting
