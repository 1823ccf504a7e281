// Restaurant 36's skeletons as the demo builds them: the gyoza cooker's pan
// shows its gyoza raw, cooked or burned by the skin the cooker sets, each
// look a region of the demo's atlas, and sizzles in "Active"; the burner's
// flame flickers in "Idle".
#include "Tools/Spine/RiceBarSkeletons.h"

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

#include <filesystem>
#include <fstream>

namespace RiceBarSkeletonsTesting {

namespace sp = Platform::Spine;

const std::string kLayouts = std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/";

using DemoSkeletonFiles::Contents;

// Null covers three cases: no such slot, a slot showing nothing, and an attachment that is not a
// region. A dynamic_cast of a null pointer gives null, so an empty slot needs no test of its own.
const sp::RegionAttachment* RegionIn(const sp::Skeleton& skeleton, const char* slot)
{
  const sp::Slot* found = skeleton.FindSlot(slot);
  return found ? dynamic_cast<const sp::RegionAttachment*>(found->GetAttachment()) : nullptr;
}

TEST(RiceBarSkeletons, TheDemoPanShowsItsGyozaInTheSkinOfEachConditionAndSizzles)
{
  // Locals are destroyed in reverse order, so the atlas outlives the data and the skeleton, whose
  // attachments point at its regions.
  std::unique_ptr<sp::Atlas> atlas;
  std::unique_ptr<sp::SkeletonData> data;
  ASSERT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(kLayouts + "Loc36Pan", "ricebar", atlas, data));
  sp::Skeleton skeleton(*data);
  const struct {
    const char* skin;
    const char* region;
  } looks[] = {{"Raw", "gyozaraw"}, {"Cooked", "gyozacooked"}, {"Burned", "gyozaburned"}};
  for (const auto& look : looks) {
    ASSERT_TRUE(skeleton.SetSkin(look.skin)) << look.skin;
    // Going back to the setup pose after the skin change makes the slots look up their attachments
    // in the new skin instead of keeping those of the previous look.
    skeleton.SetSlotsToSetupPose();
    const sp::RegionAttachment* gyoza = RegionIn(skeleton, "gyoza");
    ASSERT_NE(gyoza, nullptr) << look.skin;
    // The path is the name the skeleton asks for; the region is what the atlas supplied for it. A
    // right path with a null region means the atlas lacks that picture.
    EXPECT_EQ(gyoza->path, look.region);
    EXPECT_NE(gyoza->region, nullptr) << "no atlas region " << gyoza->path;
    ASSERT_NE(RegionIn(skeleton, "pan"), nullptr) << look.skin;
    EXPECT_NE(RegionIn(skeleton, "pan")->region, nullptr);
  }
  const sp::Animation* active = data->FindAnimation("Active");
  ASSERT_NE(active, nullptr);
  // The resting height is taken before any animation touches the bone, so the checks hold wherever
  // the setup pose places it.
  const float rest = skeleton.FindBone("gyoza")->y;
  // With MixBlend::Setup and full alpha the result is worked out from the setup pose, not from the
  // bone's current value. The second Apply therefore does not build on the first: the gyoza is 3
  // up at 0.2 seconds and back at rest at 0.4.
  active->Apply(skeleton, 0.2f, 0.2f, true, nullptr, 1.0f, sp::MixBlend::Setup, sp::MixDirection::In);
  EXPECT_NEAR(skeleton.FindBone("gyoza")->y, rest + 3, 1e-4f);
  active->Apply(skeleton, 0.4f, 0.4f, true, nullptr, 1.0f, sp::MixBlend::Setup, sp::MixDirection::In);
  EXPECT_NEAR(skeleton.FindBone("gyoza")->y, rest, 1e-4f);
}

TEST(RiceBarSkeletons, TheDemoFlameFlickersInIdle)
{
  std::unique_ptr<sp::Atlas> atlas;
  std::unique_ptr<sp::SkeletonData> data;
  ASSERT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(kLayouts + "Loc36Flame", "ricebar", atlas, data));
  sp::Skeleton skeleton(*data);
  // No skin is set here, so the flame has to be visible in the setup pose by itself.
  skeleton.SetSlotsToSetupPose();
  ASSERT_NE(RegionIn(skeleton, "flame"), nullptr);
  EXPECT_NE(RegionIn(skeleton, "flame")->region, nullptr);
  const sp::Animation* idle = data->FindAnimation("Idle");
  ASSERT_NE(idle, nullptr);
  // At 0.3 seconds the flame must stand at 1.2 times its height, which tells a working flicker
  // from an animation that leaves the bone alone.
  idle->Apply(skeleton, 0.3f, 0.3f, true, nullptr, 1.0f, sp::MixBlend::Setup, sp::MixDirection::In);
  EXPECT_NEAR(skeleton.FindBone("flame")->scaleY, 1.2f, 1e-4f);
}

TEST(RiceBarSkeletons, SrtoolWritesTheNamedSkeletonAndRefusesAnUnknownOne)
{
  std::string name, error;
  EXPECT_FALSE(Tools::ParseRiceBarDescription("wok\n", name, error));
  EXPECT_EQ(error, "line 1: expected \"pan\" or \"flame\", once");
  const std::string dir = testing::TempDir() + "RiceBarSkeletonCli";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/pan.ricebar") << "pan\n";
  ASSERT_EQ(RunSrtool("ricebar " + dir + "/pan.ricebar " + dir + "/Pan.json"), 0);
  // The tool must write exactly the text the library function returns, so the command line adds
  // nothing of its own.
  EXPECT_EQ(Contents(dir + "/Pan.json"), Tools::RiceBarSkeletonText("pan"));
  std::ofstream(dir + "/bad.ricebar") << "wok\n";
  // A refused description gives exit status 1 and must not leave an output file, not even an empty
  // one.
  EXPECT_EQ(RunSrtool("ricebar " + dir + "/bad.ricebar " + dir + "/Bad.json"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/Bad.json"));
}

} // namespace RiceBarSkeletonsTesting
