// Restaurant 19's sink robot as the demo builds it: both its pictures found
// in the demo's atlas, and each of its three fills laying its lettuce on its
// own plate, each lower on the drainboard than the one before.
#include "Tools/Spine/FishShackSkeletons.h"

#include "Platform/Spine/Animation.h"
#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/Bone.h"
#include "Platform/Spine/Event.h"
#include "Platform/Spine/RegionAttachment.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/Slot.h"
#include "Tests/Tools/DemoSkeletonFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace FishShackSkeletonsTesting {

namespace sp = Platform::Spine;

const std::string kFishShackLayouts = std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/";

TEST(FishShackSkeletons, TheDescriptionNamesTheWasher)
{
  std::string name, error;
  ASSERT_TRUE(Tools::ParseFishShackDescription("# the sink's robot\nwasher\n", name, error)) << error;
  EXPECT_EQ(name, "washer");
  EXPECT_FALSE(Tools::FishShackSkeletonText("washer").empty());
}

TEST(FishShackSkeletons, TheWasherLaysALettuceOnEachPlateLowerThanTheLast)
{
  std::unique_ptr<sp::Atlas> atlas;
  std::unique_ptr<sp::SkeletonData> data;
  ASSERT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(kFishShackLayouts + "Loc19Washer", "fishshack", atlas, data));
  sp::Skeleton skeleton(*data);
  skeleton.SetSlotsToSetupPose();
  ASSERT_EQ(skeleton.slots.size(), 2u);
  for (const auto& slot : skeleton.slots) {
    const auto* region = dynamic_cast<const sp::RegionAttachment*>(slot->GetAttachment());
    ASSERT_NE(region, nullptr) << slot->data.name;
    EXPECT_NE(region->region, nullptr) << "no atlas region " << region->path;
  }
  float above = 0.0f;
  for (int plate = 1; plate <= 3; ++plate) {
    SCOPED_TRACE(plate);
    const sp::Animation* fill = data->FindAnimation(("Lettuce_" + std::to_string(plate)).c_str());
    ASSERT_NE(fill, nullptr);
    std::vector<const sp::Event*> events;
    skeleton.SetBonesToSetupPose();
    fill->Apply(skeleton, 0.0f, fill->Duration(), false, &events, 1.0f, sp::MixBlend::Setup, sp::MixDirection::In);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front()->data->name, "Salad_Put");
    // Where the hand is as it lays the lettuce.
    skeleton.SetBonesToSetupPose();
    fill->Apply(skeleton, 0.0f, events.front()->time, false, nullptr, 1.0f, sp::MixBlend::Setup,
                sp::MixDirection::In);
    const float hand = skeleton.FindBone("hand")->y;
    EXPECT_LT(hand, above);
    above = hand;
  }
}

} // namespace FishShackSkeletonsTesting
