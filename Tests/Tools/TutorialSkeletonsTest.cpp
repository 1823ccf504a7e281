// The tutorials' skeletons as the demo builds them: every region found in
// the demo's atlas, the girl waving with her outer arm only, and the gesture
// hint's pointing hand, whose fingertip strokes along its arrow in "swipe"
// and "swipe_up" and circles its ring of arrows in "stir".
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

// Holds one demo skeleton together with the data and atlas it was read with. Load has to come
// before PoseAt, and a further Load replaces all three.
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
    // Starting from the setup pose makes each sample independent of the one before, so times may
    // be tried in any order. The animation's name must exist, since the lookup's result is used
    // unchecked; the test asserts it first.
    skeleton->SetToSetupPose();
    data->FindAnimation(animation)->Apply(*skeleton, 0.0f, time, false, nullptr, 1.0f, sp::MixBlend::Setup,
                                          sp::MixDirection::In);
  }

  // Members are destroyed in reverse order, so the skeleton goes before the data it was built
  // from, and the data before the atlas. Keep them in this order.
  std::unique_ptr<sp::Atlas> atlas;
  std::unique_ptr<sp::SkeletonData> data;
  std::unique_ptr<sp::Skeleton> skeleton;
};

TEST_F(DemoTutorialSkeleton, EverySlotShowsARegionOfItsAtlas)
{
  for (const char* file : {"TutorialGirl", "TutorialHint"}) {
    Load(file);
    ASSERT_FALSE(skeleton->slots.empty()) << file;
    for (const auto& slot : skeleton->slots) {
      // Null for an empty slot as well as for another kind of attachment, so the assertion below
      // covers both. The region inside it is a separate matter: it is null when the atlas has no
      // such picture.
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
  // The outer arm needs to reach 120 degrees in just one of the samples taken every 0.1 s, whereas
  // the inner arm is held to 10 degrees either way in each of them.
  float highest = 0;
  for (float t = 0; t <= 2.0f; t += 0.1f) {
    PoseAt("animation", t);
    highest = std::max(highest, skeleton->FindBone("armR")->rotation);
    EXPECT_LE(std::abs(skeleton->FindBone("armL")->rotation), 10.0f) << t;
  }
  EXPECT_GE(highest, 120.0f);
}

using DemoSkeletonFiles::Contents;

// Null when the slot is missing, empty or shows something other than a region, so the tests need a
// single check before using it.
const sp::RegionAttachment* RegionIn(const sp::Skeleton& skeleton, const char* slot)
{
  const sp::Slot* found = skeleton.FindSlot(slot);
  return found ? dynamic_cast<const sp::RegionAttachment*>(found->GetAttachment()) : nullptr;
}

TEST(TutorialSkeletons, TheDemoHandStrokesAlongItsArrowAndCirclesItsRing)
{
  std::unique_ptr<sp::Atlas> atlas;
  std::unique_ptr<sp::SkeletonData> data;
  ASSERT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(kLayouts + "TutorialHint", "tutorial", atlas, data));
  sp::Skeleton skeleton(*data);
  // Poses the skeleton at one moment and gives the finger bone's own x and y. A missing animation
  // is reported with EXPECT, because ASSERT can't be used in a function that returns a value.
  const auto at = [&](const char* name, float time) {
    const sp::Animation* animation = data->FindAnimation(name);
    EXPECT_NE(animation, nullptr) << name;
    if (animation)
      animation->Apply(skeleton, time, time, true, nullptr, 1.0f, sp::MixBlend::Setup, sp::MixDirection::In);
    const sp::Bone* finger = skeleton.FindBone("finger");
    return std::pair{finger->x, finger->y};
  };
  const struct {
    const char* animation;
    const char* trail;  // the picture the hand follows
    // A unit direction, scaled by the stroke's length of 120 below: (1, 0) goes right and (0, 1)
    // goes up.
    float dx, dy;       // the stroke's way
  } strokes[] = {{"swipe", "trail", 1, 0}, {"swipe_up", "trail", 0, 1}};
  for (const auto& stroke : strokes) {
    SCOPED_TRACE(stroke.animation);
    skeleton.SetSlotsToSetupPose();
    const auto [x0, y0] = at(stroke.animation, 0.0f);
    const auto [x1, y1] = at(stroke.animation, 0.8f);
    EXPECT_NEAR(x1 - x0, 120 * stroke.dx, 1e-3f);
    EXPECT_NEAR(y1 - y0, 120 * stroke.dy, 1e-3f);
    // With the distance above this fixes both ends: "swipe" runs from x = -60 to 60, and
    // "swipe_up", whose x doesn't change, stays at 0.
    EXPECT_NEAR(x0 + x1, 0, 1e-3f) << "about the origin";
    ASSERT_NE(RegionIn(skeleton, "trail"), nullptr);
    EXPECT_EQ(RegionIn(skeleton, "trail")->path, stroke.trail);
    EXPECT_NE(RegionIn(skeleton, "trail")->region, nullptr) << "no atlas region";
  }
  // Puts the slots' pictures back, so that what "swipe_up" showed doesn't carry over into "stir".
  skeleton.SetSlotsToSetupPose();
  for (const float time : {0.0f, 0.1f, 0.35f, 0.6f, 1.1f}) {
    const auto [x, y] = at("stir", time);
    // The distance from the origin stays within 2 of 50; the slack allows for a path that is not
    // an exact circle.
    EXPECT_NEAR(std::hypot(x, y), 50, 2) << time;
  }
  const auto [topX, topY] = at("stir", 0.0f);
  const auto [rightX, rightY] = at("stir", 0.15f);
  EXPECT_GT(topY, 45);
  // At the start the finger is at the top, with y above 45. Moving right from there, x growing, is
  // clockwise because y points up.
  EXPECT_GT(rightX, topX) << "clockwise from the top";
  ASSERT_NE(RegionIn(skeleton, "trail"), nullptr);
  EXPECT_EQ(RegionIn(skeleton, "trail")->path, "ring");
  EXPECT_NE(RegionIn(skeleton, "trail")->region, nullptr);
  ASSERT_NE(RegionIn(skeleton, "finger"), nullptr);
  EXPECT_NE(RegionIn(skeleton, "finger")->region, nullptr);
}

TEST(TutorialSkeletons, SrtoolWritesTheNamedSkeletonAndRefusesAnUnknownOne)
{
  std::string name, error;
  EXPECT_FALSE(Tools::ParseTutorialDescription("hand\n", name, error));
  EXPECT_EQ(error, "line 1: expected \"girl\" or \"hint\", once");
  const std::string dir = testing::TempDir() + "TutorialSkeletonCli";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/girl.tutorial") << "# beside the box\ngirl\n";
  // The comment line in the description has to be skipped, as the name stands only on the second
  // line.
  ASSERT_EQ(RunSrtool("tutorial " + dir + "/girl.tutorial " + dir + "/Girl.json"), 0);
  // The tool's file must match, character for character, the text built within this process.
  EXPECT_EQ(Contents(dir + "/Girl.json"), Tools::TutorialSkeletonText("girl"));
  std::ofstream(dir + "/hint.tutorial") << "hint\n";
  ASSERT_EQ(RunSrtool("tutorial " + dir + "/hint.tutorial " + dir + "/Hint.json"), 0);
  EXPECT_EQ(Contents(dir + "/Hint.json"), Tools::TutorialSkeletonText("hint"));
  std::ofstream(dir + "/bad.tutorial") << "hand\n";
  EXPECT_EQ(RunSrtool("tutorial " + dir + "/bad.tutorial " + dir + "/Bad.json"), 1);
  // A refused description must leave no output file behind, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(dir + "/Bad.json"));
}

} // namespace TutorialSkeletonsTesting
