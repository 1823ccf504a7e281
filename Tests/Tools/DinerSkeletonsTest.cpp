// Restaurant 25's skeletons as the demo builds them: the soda machine's
// filling has its jet and drink regions in the demo's atlas, squirts while
// the drink rises and ends with a full glass; the board's salt shaker turns
// over and back upright.
#include "Tools/Spine/DinerSkeletons.h"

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
#include <iterator>

namespace DinerSkeletonsTesting {

namespace sp = Platform::Spine;

const std::string kLayouts = std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/";

using DemoSkeletonFiles::Contents;

// The demo's filling, written from its description and read with its atlas.
TEST(DinerSkeletons, TheDemoFillingSquirtsWhileTheDrinkRisesToAFullGlass)
{
  std::unique_ptr<sp::Atlas> atlas;
  std::unique_ptr<sp::SkeletonData> data;
  ASSERT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(kLayouts + "Loc25Soda", "diner", atlas, data));
  sp::Skeleton skeleton(*data);
  skeleton.SetSlotsToSetupPose();
  for (const char* slot : {"jet", "drink"}) {
    ASSERT_NE(skeleton.FindSlot(slot), nullptr) << slot;
    const auto* region = dynamic_cast<const sp::RegionAttachment*>(skeleton.FindSlot(slot)->GetAttachment());
    ASSERT_NE(region, nullptr) << slot;
    EXPECT_NE(region->region, nullptr) << "no atlas region " << region->path;
  }
  const sp::Animation* filling = data->FindAnimation("animation");
  ASSERT_NE(filling, nullptr);
  EXPECT_FLOAT_EQ(filling->Duration(), 2.0f);
  const struct {
    float from, to;
    const char* event;  // fired in (from, to], or none
    float jet, drink;   // their heights at `to`
  } steps[] = {
      {0.0f, 0.1f, nullptr, 0.5f, 0.0f},
      {0.1f, 0.2f, "squirt", 1.0f, 0.0f},
      {0.2f, 1.0f, nullptr, 1.0f, 0.5f},
      {1.0f, 1.8f, "squirt_stop", 1.0f, 1.0f},
      {1.8f, 2.0f, nullptr, 0.0f, 1.0f},
  };
  for (const auto& s : steps) {
    std::vector<const sp::Event*> events;
    filling->Apply(skeleton, s.from, s.to, false, &events, 1.0f, sp::MixBlend::Setup, sp::MixDirection::In);
    ASSERT_EQ(events.size(), s.event ? 1u : 0u) << s.to;
    if (s.event) {
      EXPECT_EQ(events.front()->data->name, s.event);
    }
    EXPECT_NEAR(skeleton.FindBone("jet")->scaleY, s.jet, 1e-4f) << s.to;
    EXPECT_NEAR(skeleton.FindBone("drink")->scaleY, s.drink, 1e-4f) << s.to;
  }
}

// The demo's shaker: its region in its atlas, upright at the start and end
// of its loop and turned over the board between.
TEST(DinerSkeletons, TheDemoShakerTurnsOverAndBackUprightInItsLoop)
{
  std::unique_ptr<sp::Atlas> atlas;
  std::unique_ptr<sp::SkeletonData> data;
  ASSERT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(kLayouts + "Loc25Shaker", "diner", atlas, data));
  sp::Skeleton skeleton(*data);
  skeleton.SetSlotsToSetupPose();
  ASSERT_NE(skeleton.FindSlot("shaker"), nullptr);
  const auto* region = dynamic_cast<const sp::RegionAttachment*>(skeleton.FindSlot("shaker")->GetAttachment());
  ASSERT_NE(region, nullptr);
  EXPECT_NE(region->region, nullptr) << "no atlas region " << region->path;
  const sp::Animation* shaking = data->FindAnimation("animation");
  ASSERT_NE(shaking, nullptr);
  EXPECT_FLOAT_EQ(shaking->Duration(), 0.4f);
  const struct {
    float at, turn;
  } steps[] = {{0.0f, 0.0f}, {0.1f, 150.0f}, {0.2f, 125.0f}, {0.3f, 150.0f}, {0.4f, 0.0f}};
  for (const auto& s : steps) {
    shaking->Apply(skeleton, s.at, s.at, false, nullptr, 1.0f, sp::MixBlend::Setup, sp::MixDirection::In);
    EXPECT_NEAR(skeleton.FindBone("shaker")->rotation, s.turn, 1e-3f) << s.at;
  }
}

// The soda machine's bottle (its level 2): its regions in its atlas; it rides
// to the tap, is filled there while the jet runs, and signals the back
// position before the front one, as the bottle line stops its bottles.
TEST(DinerSkeletons, TheDemoBottleIsFilledUnderTheTapThenRidesPastTheBackToTheFrontPosition)
{
  std::unique_ptr<sp::Atlas> atlas;
  std::unique_ptr<sp::SkeletonData> data;
  ASSERT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(kLayouts + "Loc25Bottle", "diner", atlas, data));
  sp::Skeleton skeleton(*data);
  skeleton.SetSlotsToSetupPose();
  for (const char* slot : {"bottle", "drink", "jet"}) {
    ASSERT_NE(skeleton.FindSlot(slot), nullptr) << slot;
    const auto* region = dynamic_cast<const sp::RegionAttachment*>(skeleton.FindSlot(slot)->GetAttachment());
    ASSERT_NE(region, nullptr) << slot;
    EXPECT_NE(region->region, nullptr) << "no atlas region " << region->path;
  }
  const sp::Animation* riding = data->FindAnimation("bottle");
  ASSERT_NE(riding, nullptr);
  EXPECT_FLOAT_EQ(riding->Duration(), 1.8f);
  const struct {
    float from, to;
    const char* event; // fired in (from, to], or none
    float x, jet, drink; // at `to`
  } steps[] = {
      {0.0f, 0.3f, nullptr, 0.0f, 0.0f, 0.0f},
      {0.3f, 0.4f, "squirt", 0.0f, 1.0f, 0.05f / 0.9f},
      {0.4f, 1.25f, "squirt_stop", 0.0f, 0.0f, 1.0f},
      {1.25f, 1.3f, "2nd_position", 0.0f, 0.0f, 1.0f},
      {1.3f, 1.7f, "1st_position", 42.0f, 0.0f, 1.0f},
  };
  for (const auto& s : steps) {
    std::vector<const sp::Event*> events;
    riding->Apply(skeleton, s.from, s.to, false, &events, 1.0f, sp::MixBlend::Setup, sp::MixDirection::In);
    ASSERT_EQ(events.size(), s.event ? 1u : 0u) << s.to;
    if (s.event) {
      EXPECT_EQ(events.front()->data->name, s.event);
    }
    EXPECT_NEAR(skeleton.FindBone("bottle")->x, s.x, 1e-3f) << s.to;
    EXPECT_NEAR(skeleton.FindBone("jet")->scaleY, s.jet, 1e-4f) << s.to;
    EXPECT_NEAR(skeleton.FindBone("drink")->scaleY, s.drink, 1e-4f) << s.to;
  }
}

TEST(DinerSkeletons, SrtoolWritesTheNamedSkeletonAndRefusesAnUnknownOne)
{
  std::string name, error;
  EXPECT_FALSE(Tools::ParseDinerDescription("cup\n", name, error));
  EXPECT_EQ(error, "line 1: expected \"soda\", \"shaker\" or \"bottle\", once");
  const std::string dir = testing::TempDir() + "DinerSkeletonCli";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/soda.diner") << "# the filling\nsoda\n";
  ASSERT_EQ(RunSrtool("diner " + dir + "/soda.diner " + dir + "/Soda.json"), 0);
  EXPECT_EQ(Contents(dir + "/Soda.json"), Tools::DinerSkeletonText("soda"));
  std::ofstream(dir + "/bad.diner") << "cup\n";
  EXPECT_EQ(RunSrtool("diner " + dir + "/bad.diner " + dir + "/Bad.json"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/Bad.json"));
}

} // namespace DinerSkeletonsTesting
