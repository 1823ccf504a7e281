// Restaurant 21's skeletons as the demo builds them: the iced coffee
// machine's belt has its cup and coffee regions in the demo's atlas, shows
// its cup only in the cup's skin, carries it to the pouring point and on to
// the belt's end with their events there, and ends empty.
#include "Tools/Spine/EspressoBarSkeletons.h"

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

namespace EspressoBarSkeletonsTesting {

namespace sp = Platform::Spine;

const std::string kLayouts = std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/";

using DemoSkeletonFiles::Contents;

TEST(EspressoBarSkeletons, TheDemoBeltCarriesTheCupToThePourAndOnToItsEndWhereItIsTaken)
{
  std::unique_ptr<sp::Atlas> atlas;
  std::unique_ptr<sp::SkeletonData> data;
  ASSERT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(kLayouts + "Loc21Belt", "espressobar", atlas, data));
  sp::Skeleton skeleton(*data);
  const sp::Animation* belt = data->FindAnimation("belt");
  ASSERT_NE(belt, nullptr);
  EXPECT_FLOAT_EQ(belt->Duration(), 2.0f);
  // Without the cup's skin the belt carries no cup.
  skeleton.SetSlotsToSetupPose();
  belt->Apply(skeleton, 0.0f, 0.01f, false, nullptr, 1.0f, sp::MixBlend::Setup, sp::MixDirection::In);
  EXPECT_EQ(skeleton.FindSlot("cup")->GetAttachment(), nullptr);
  ASSERT_TRUE(skeleton.SetSkin("IcedCup00lvl"));
  const struct {
    float from, to;
    const char* event;  // fired in (from, to], or none
    float x;            // the cup's place at `to`
    bool cup, coffee;   // shown at `to`
  } steps[] = {
      {0.0f, 0.01f, nullptr, -99.0f, true, false},  {0.01f, 0.6f, "coffeesquirt", 0.0f, true, true},
      {0.6f, 1.4f, "taken", 100.0f, true, true},    {1.4f, 2.0f, nullptr, 100.0f, false, false},
  };
  for (const auto& s : steps) {
    std::vector<const sp::Event*> events;
    belt->Apply(skeleton, s.from, s.to, false, &events, 1.0f, sp::MixBlend::Setup, sp::MixDirection::In);
    ASSERT_EQ(events.size(), s.event ? 1u : 0u) << s.to;
    if (s.event) {
      EXPECT_EQ(events.front()->data->name, s.event);
    }
    EXPECT_NEAR(skeleton.FindBone("cup")->x, s.x, 1.0f) << s.to;
    for (const auto& [slot, shown] : {std::pair{"cup", s.cup}, std::pair{"coffee", s.coffee}}) {
      const auto* region = dynamic_cast<const sp::RegionAttachment*>(skeleton.FindSlot(slot)->GetAttachment());
      EXPECT_EQ(region != nullptr, shown) << slot << " at " << s.to;
      if (region) {
        EXPECT_NE(region->region, nullptr) << "no atlas region " << region->path;
      }
    }
  }
}

// The pastry oven's automatic baker: its bar grows from nothing over the two
// seconds of a croissant from its left end, and its lamp turns from amber to
// green at the end; the croissant's skin adds its emblem.
TEST(EspressoBarSkeletons, TheDemoAutomaticBakerFillsItsBarWhileItBakesAndLightsItsLampGreenWhenDone)
{
  std::unique_ptr<sp::Atlas> atlas;
  std::unique_ptr<sp::SkeletonData> data;
  ASSERT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(kLayouts + "Loc21OvenMachine", "espressobar", atlas, data));
  sp::Skeleton skeleton(*data);
  const sp::Animation* bake = data->FindAnimation("animation");
  ASSERT_NE(bake, nullptr);
  EXPECT_FLOAT_EQ(bake->Duration(), 2.0f);
  skeleton.SetSlotsToSetupPose();
  EXPECT_EQ(skeleton.FindSlot("emblem")->GetAttachment(), nullptr);
  ASSERT_TRUE(skeleton.SetSkin("Croissant00lvl"));
  skeleton.SetSlotsToSetupPose();
  EXPECT_NE(skeleton.FindSlot("emblem")->GetAttachment(), nullptr);
  const struct {
    float at, barScale;
    const char* lamp;
  } steps[] = {{0.0f, 0.0f, "lampbusy"}, {1.0f, 0.5f, "lampbusy"}, {2.0f, 1.0f, "lampready"}};
  for (const auto& s : steps) {
    bake->Apply(skeleton, s.at, s.at, false, nullptr, 1.0f, sp::MixBlend::Setup, sp::MixDirection::In);
    EXPECT_NEAR(skeleton.FindBone("bar")->scaleX, s.barScale, 0.01f) << s.at;
    const sp::Attachment* lamp = skeleton.FindSlot("lamp")->GetAttachment();
    ASSERT_NE(lamp, nullptr) << s.at;
    EXPECT_EQ(lamp->Name(), s.lamp) << s.at;
    for (const char* slot : {"casing", "bar", "lamp", "emblem"}) {
      const auto* region = dynamic_cast<const sp::RegionAttachment*>(skeleton.FindSlot(slot)->GetAttachment());
      ASSERT_NE(region, nullptr) << slot;
      EXPECT_NE(region->region, nullptr) << "no atlas region " << region->path;
    }
  }
}

TEST(EspressoBarSkeletons, SrtoolWritesTheNamedSkeletonAndRefusesAnUnknownOne)
{
  std::string name, error;
  EXPECT_FALSE(Tools::ParseEspressoBarDescription("cup\n", name, error));
  EXPECT_EQ(error, "line 1: expected \"belt\" or \"ovenmachine\", once");
  const std::string dir = testing::TempDir() + "EspressoBarSkeletonCli";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/belt.espressobar") << "# the belt\nbelt\n";
  ASSERT_EQ(RunSrtool("espressobar " + dir + "/belt.espressobar " + dir + "/Belt.json"), 0);
  EXPECT_EQ(Contents(dir + "/Belt.json"), Tools::EspressoBarSkeletonText("belt"));
  std::ofstream(dir + "/bad.espressobar") << "cup\n";
  EXPECT_EQ(RunSrtool("espressobar " + dir + "/bad.espressobar " + dir + "/Bad.json"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/Bad.json"));
}

} // namespace EspressoBarSkeletonsTesting
