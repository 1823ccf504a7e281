// Restaurant 32's skeletons as the demo builds them: the ginger-ale tap's
// glass and jar have their regions in the demo's atlases and fill in one
// second, the stream running while the ale rises, and stand full and
// stopped at the end.
#include "Tools/Spine/TaqueriaSkeletons.h"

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

namespace TaqueriaSkeletonsTesting {

namespace sp = Platform::Spine;

const std::string kLayouts = std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/";

using DemoSkeletonFiles::Contents;

// Both of the demo's drinks, each written from its description and read
// with its atlas.
TEST(TaqueriaSkeletons, TheDemoGlassAndJarFillWhileTheStreamRunsAndStandFullAtTheEnd)
{
  for (const char* file : {"Loc32GingerAle0", "Loc32GingerAle1"}) {
    SCOPED_TRACE(file);
    std::unique_ptr<sp::Atlas> atlas;
    std::unique_ptr<sp::SkeletonData> data;
    ASSERT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(kLayouts + file, "taqueria", atlas, data));
    sp::Skeleton skeleton(*data);
    skeleton.SetSlotsToSetupPose();
    for (const char* slot : {"vessel", "ale", "stream"}) {
      ASSERT_NE(skeleton.FindSlot(slot), nullptr) << slot;
      const auto* region = dynamic_cast<const sp::RegionAttachment*>(skeleton.FindSlot(slot)->GetAttachment());
      ASSERT_NE(region, nullptr) << slot;
      EXPECT_NE(region->region, nullptr) << "no atlas region " << region->path;
    }
    const sp::Animation* fill = data->FindAnimation("Fill");
    ASSERT_NE(fill, nullptr);
    EXPECT_FLOAT_EQ(fill->Duration(), 1.0f);
    const struct {
      float time, stream, ale; // the heights' shares at that time
    } steps[] = {{0.0f, 0.0f, 0.0f}, {0.1f, 1.0f, 0.0f}, {0.5f, 1.0f, 0.5f}, {0.9f, 1.0f, 1.0f}, {1.0f, 0.0f, 1.0f}};
    for (const auto& s : steps) {
      fill->Apply(skeleton, s.time, s.time, false, nullptr, 1.0f, sp::MixBlend::Setup, sp::MixDirection::In);
      EXPECT_NEAR(skeleton.FindBone("stream")->scaleY, s.stream, 1e-4f) << s.time;
      EXPECT_NEAR(skeleton.FindBone("ale")->scaleY, s.ale, 1e-4f) << s.time;
    }
  }
}

TEST(TaqueriaSkeletons, SrtoolWritesTheNamedSkeletonAndRefusesAnUnknownOne)
{
  std::string name, error;
  EXPECT_FALSE(Tools::ParseTaqueriaDescription("cup\n", name, error));
  EXPECT_EQ(error, "line 1: expected \"glass\" or \"jar\", once");
  const std::string dir = testing::TempDir() + "TaqueriaSkeletonCli";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/jar.taqueria") << "# the upgraded tap's\njar\n";
  ASSERT_EQ(RunSrtool("taqueria " + dir + "/jar.taqueria " + dir + "/Jar.json"), 0);
  EXPECT_EQ(Contents(dir + "/Jar.json"), Tools::TaqueriaSkeletonText("jar"));
  EXPECT_NE(Tools::TaqueriaSkeletonText("jar"), Tools::TaqueriaSkeletonText("glass"));
  std::ofstream(dir + "/bad.taqueria") << "cup\n";
  EXPECT_EQ(RunSrtool("taqueria " + dir + "/bad.taqueria " + dir + "/Bad.json"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/Bad.json"));
}

} // namespace TaqueriaSkeletonsTesting
