// Restaurant 20's skeletons as the demo builds them: the wrapping table's
// place lays the dough, takes the pork and folds both into dumplings in the
// skin it is given; the ice shaver's cup grows its ice over its only
// animation, white or red by its skin.
#include "Tools/Spine/BentoShopSkeletons.h"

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
#include <string>

namespace BentoShopSkeletonsTesting {

namespace sp = Platform::Spine;

const std::string kLayouts = std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/";

// The region a slot shows, with its atlas picture; empty when it shows none.
std::string Shown(const sp::Skeleton& skeleton, const char* slot)
{
  const auto* region = dynamic_cast<const sp::RegionAttachment*>(skeleton.FindSlot(slot)->GetAttachment());
  if (!region)
    return "";
  EXPECT_NE(region->region, nullptr) << "no atlas region " << region->path;
  return region->path;
}

TEST(BentoShopSkeletons, TheDemoWrapLaysTheDoughTakesThePorkAndFoldsThemIntoDumplings)
{
  std::unique_ptr<sp::Atlas> atlas;
  std::unique_ptr<sp::SkeletonData> data;
  ASSERT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(kLayouts + "Loc20Wrap", "bentoshop", atlas, data));
  sp::Skeleton skeleton(*data);
  // The wrapping table sets this skin at the first levels of its fillings.
  ASSERT_TRUE(skeleton.SetSkin("fish_00lvl_pork_00lvl"));
  skeleton.SetSlotsToSetupPose();
  EXPECT_EQ(Shown(skeleton, "dough") + Shown(skeleton, "pork") + Shown(skeleton, "dumplings"), "") << "a bare place";
  const struct {
    const char* animation;
    float length;
    const char *dough, *pork, *dumplings;  // shown at its end
  } steps[] = {{"add_Dough_00lvl", 0.2f, "dough", "", ""},
               {"add_Pork", 0.2f, "dough", "pork", ""},
               {"wrapping_00lvl", 0.5f, "", "", "dumplings"}};
  for (const auto& s : steps) {
    const sp::Animation* animation = data->FindAnimation(s.animation);
    ASSERT_NE(animation, nullptr) << s.animation;
    EXPECT_FLOAT_EQ(animation->Duration(), s.length) << s.animation;
    animation->Apply(skeleton, 0.0f, s.length, false, nullptr, 1.0f, sp::MixBlend::Replace, sp::MixDirection::In);
    EXPECT_EQ(Shown(skeleton, "dough"), s.dough) << s.animation;
    EXPECT_EQ(Shown(skeleton, "pork"), s.pork) << s.animation;
    EXPECT_EQ(Shown(skeleton, "dumplings"), s.dumplings) << s.animation;
  }
}

TEST(BentoShopSkeletons, TheDemoCupGrowsItsIceOverItsOnlyAnimationWhiteOrRedByItsSkin)
{
  std::unique_ptr<sp::Atlas> atlas;
  std::unique_ptr<sp::SkeletonData> data;
  ASSERT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(kLayouts + "Loc20Cup", "bentoshop", atlas, data));
  // The shaver times its fill by the first animation: it must be the filling.
  ASSERT_EQ(data->animations.size(), 1u);
  const sp::Animation* filling = data->FindAnimation("filling_00lvl");
  ASSERT_EQ(filling, data->animations.front().get());
  EXPECT_FLOAT_EQ(filling->Duration(), 1.0f);
  sp::Skeleton skeleton(*data);
  for (const auto& [skin, ice] : {std::pair{"WhiteIce", "ice_white"}, std::pair{"SyrupIce", "ice_syrup"}}) {
    SCOPED_TRACE(skin);
    ASSERT_TRUE(skeleton.SetSkin(skin));
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(Shown(skeleton, "cup"), "cup");
    EXPECT_EQ(Shown(skeleton, "ice"), ice);
    for (const auto& [time, scale] : {std::pair{0.0f, 0.0f}, std::pair{0.5f, 0.5f}, std::pair{1.0f, 1.0f}}) {
      filling->Apply(skeleton, 0.0f, time, false, nullptr, 1.0f, sp::MixBlend::Setup, sp::MixDirection::In);
      EXPECT_NEAR(skeleton.FindBone("ice")->scaleY, scale, 1e-4f) << time;
    }
  }
}

TEST(BentoShopSkeletons, SrtoolWritesTheNamedSkeletonAndRefusesAnUnknownOne)
{
  std::string name, error;
  EXPECT_FALSE(Tools::ParseBentoShopDescription("lid\n", name, error));
  EXPECT_EQ(error, "line 1: expected \"wrap\" or \"cup\", once");
  const std::string dir = testing::TempDir() + "BentoShopSkeletonCli";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/cup.bentoshop") << "# the cup\ncup\n";
  ASSERT_EQ(RunSrtool("bentoshop " + dir + "/cup.bentoshop " + dir + "/Cup.json"), 0);
  EXPECT_EQ(DemoSkeletonFiles::Contents(dir + "/Cup.json"), Tools::BentoShopSkeletonText("cup"));
  std::ofstream(dir + "/bad.bentoshop") << "lid\n";
  EXPECT_EQ(RunSrtool("bentoshop " + dir + "/bad.bentoshop " + dir + "/Bad.json"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/Bad.json"));
}

} // namespace BentoShopSkeletonsTesting
