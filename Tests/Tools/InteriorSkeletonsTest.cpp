// The interior information's completion pie as the demo builds it: every
// slot shows a region of its atlas, and the pie filled at a share's time
// shows that share in twentieths, clockwise from the top.
#include "Tools/Spine/InteriorSkeletons.h"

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
#include <memory>
#include <string>

namespace InteriorSkeletonsTesting {

namespace sp = Platform::Spine;

TEST(InteriorSkeletons, TheDemoPieShowsTheShareItsTimeGivesClockwiseFromTheTop)
{
  std::unique_ptr<sp::Atlas> atlas;
  std::unique_ptr<sp::SkeletonData> data;
  // Fatal, since every line below dereferences data or something it holds. The atlas is declared
  // before data and so destroyed after it, as the attachments in data point at its regions.
  ASSERT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/EnvInfoPie",
                                                  "interior", atlas, data));
  const sp::Animation* animation = data->FindAnimation("animation");
  ASSERT_NE(animation, nullptr);
  // One second long, so a share and its time are the same number: a half is shown at 0.5 s.
  EXPECT_FLOAT_EQ(animation->Duration(), 1.0f);
  sp::Skeleton skeleton(*data);
  skeleton.UpdateWorldTransform();
  // Wedge k's bone points k - 1 twentieths of a turn clockwise from the top.
  for (int k = 1; k <= 20; ++k)
    EXPECT_NEAR(skeleton.FindBone("wedge" + std::to_string(k))->rotation, -18.0f * float(k - 1), 1e-3f) << k;
  // Gives one character per wedge, wedge1 first: '1' when its slot shows a region, '0' otherwise.
  const auto shown = [&](float share) {
    // Clears what the share before left shown, so the calls below do not depend on their order.
    skeleton.SetToSetupPose();
    // Applied directly, without an AnimationState: full alpha over the setup pose, and no loop, so
    // a share of 1 stays at the end instead of wrapping to the start. The nullptr means no events
    // are collected.
    animation->Apply(skeleton, 0.0f, share * animation->Duration(), false, nullptr, 1.0f, sp::MixBlend::Setup,
                     sp::MixDirection::In);
    std::string wedges;
    for (int k = 1; k <= 20; ++k) {
      // The cast gives null both for an empty slot and for another kind of attachment, so either
      // counts as hidden.
      const auto* region = dynamic_cast<const sp::RegionAttachment*>(skeleton.FindSlot("wedge" + std::to_string(k))->GetAttachment());
      if (region) {
        EXPECT_NE(region->region, nullptr) << "no atlas region for wedge " << k;
      }
      wedges += region ? '1' : '0';
    }
    return wedges;
  };
  EXPECT_EQ(shown(0.0f), std::string(20, '0'));
  EXPECT_EQ(shown(1.0f / 3.0f), std::string(7, '1') + std::string(13, '0')) << "a third: 6.67 twentieths";
  EXPECT_EQ(shown(0.5f), std::string(10, '1') + std::string(10, '0'));
  EXPECT_EQ(shown(1.0f), std::string(20, '1'));
  // Read in the pose the last call left, the full pie.
  const auto* disc = dynamic_cast<const sp::RegionAttachment*>(skeleton.FindSlot("disc")->GetAttachment());
  ASSERT_NE(disc, nullptr);
  EXPECT_NE(disc->region, nullptr);
}

TEST(InteriorSkeletons, SrtoolWritesThePieAndRefusesAnUnknownName)
{
  std::string name, error;
  EXPECT_FALSE(Tools::ParseInteriorDescription("cake\n", name, error));
  const std::string dir = testing::TempDir() + "InteriorSkeletonCli";
  std::filesystem::create_directories(dir);
  // The unnamed stream is closed at the end of this statement, so the text is written out before
  // the tool reads it.
  std::ofstream(dir + "/pie.interior") << "# the completion\npie\n";
  ASSERT_EQ(RunSrtool("interior " + dir + "/pie.interior " + dir + "/Pie.json"), 0);
  EXPECT_EQ(DemoSkeletonFiles::Contents(dir + "/Pie.json"), Tools::InteriorSkeletonText("pie"));
  std::ofstream(dir + "/bad.interior") << "cake\n";
  EXPECT_EQ(RunSrtool("interior " + dir + "/bad.interior " + dir + "/Bad.json"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/Bad.json"));
}

} // namespace InteriorSkeletonsTesting
