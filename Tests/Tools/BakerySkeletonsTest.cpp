// Restaurant 29's skeletons as the demo builds them: every region found in
// the demo's atlas, the pin rolling up the whole roll area and the dough
// ball flattening from round to a sheet.
#include "Tools/Spine/BakerySkeletons.h"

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
#include <string>
#include <vector>

namespace BakerySkeletonsTesting {

namespace sp = Platform::Spine;

const std::string kLayouts = std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/";

using DemoSkeletonFiles::Contents;

TEST(BakerySkeletons, TheDescriptionNamesOneKnownSkeleton)
{
  std::string name, error;
  ASSERT_TRUE(Tools::ParseBakeryDescription("# the pin\n\n  pin  # rolling\n", name, error)) << error;
  EXPECT_EQ(name, "pin");
  // The description's rules are the shared parser's; here only the names.
  EXPECT_FALSE(Tools::ParseBakeryDescription("whisk\n", name, error));
  EXPECT_TRUE(Tools::BakerySkeletonText("whisk").empty());
}

// One demo skeleton: its description, written by the tool, read with its
// atlas, posed in its one animation at a time.
class DemoBakery : public testing::Test {
protected:
  void Load(const std::string& file)
  {
    ASSERT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(kLayouts + file, "bakery", atlas, data));
    skeleton = std::make_unique<sp::Skeleton>(*data);
    skeleton->SetSlotsToSetupPose();
  }
  const sp::Bone& PosedAt(const char* animation, float time)
  {
    skeleton->SetBonesToSetupPose();
    data->FindAnimation(animation)->Apply(*skeleton, 0.0f, time, false, nullptr, 1.0f, sp::MixBlend::Setup,
                                          sp::MixDirection::In);
    return *skeleton->FindBone(skeleton->slots.front()->data.boneData->name);
  }

  std::unique_ptr<sp::Atlas> atlas;
  std::unique_ptr<sp::SkeletonData> data;
  std::unique_ptr<sp::Skeleton> skeleton;
};

TEST_F(DemoBakery, EverySlotShowsARegionOfItsAtlas)
{
  for (const char* file : {"Loc29Pin", "Loc29DoughBall"}) {
    Load(file);
    ASSERT_EQ(skeleton->slots.size(), 1u) << file;
    const auto* region = dynamic_cast<const sp::RegionAttachment*>(skeleton->slots.front()->GetAttachment());
    ASSERT_NE(region, nullptr) << file;
    EXPECT_NE(region->region, nullptr) << file << ": no atlas region " << region->path;
  }
}

// The kitchen's roll area is 0.6 units high, 216 pixels on a 1280 x 720
// screen: the pin crosses it in its one second.
TEST_F(DemoBakery, ThePinRollsUpTheWholeRollAreaInOneSecond)
{
  Load("Loc29Pin");
  ASSERT_NE(data->FindAnimation("Rolling"), nullptr);
  EXPECT_FLOAT_EQ(data->FindAnimation("Rolling")->Duration(), 1.0f);
  EXPECT_FLOAT_EQ(PosedAt("Rolling", 0.0f).y, 0.0f);
  EXPECT_FLOAT_EQ(PosedAt("Rolling", 0.5f).y, 108.0f);
  EXPECT_FLOAT_EQ(PosedAt("Rolling", 1.0f).y, 216.0f);
}

TEST_F(DemoBakery, TheBallIsRoundAtTheStartAndAFlatSheetAtTheEnd)
{
  Load("Loc29DoughBall");
  ASSERT_NE(data->FindAnimation("Flatted"), nullptr);
  const sp::Bone& round = PosedAt("Flatted", 0.0f);
  EXPECT_LT(round.scaleX, round.scaleY);
  const sp::Bone& flat = PosedAt("Flatted", data->FindAnimation("Flatted")->Duration());
  EXPECT_GT(flat.scaleX, flat.scaleY);
}

// The pin's robot: both its pictures in its atlas; "Working" lowers the arm
// onto the board three times, firing the three spots' events in order as
// it touches, and "Ready" holds it up.
TEST_F(DemoBakery, TheRobotPressesTheThreeSpotsInOrderWhileWorking)
{
  Load("Loc29PinRobot");
  ASSERT_EQ(skeleton->slots.size(), 2u);
  for (const auto& slot : skeleton->slots) {
    const auto* region = dynamic_cast<const sp::RegionAttachment*>(slot->GetAttachment());
    ASSERT_NE(region, nullptr) << slot->data.name;
    EXPECT_NE(region->region, nullptr) << "no atlas region " << region->path;
  }
  const sp::Animation* working = data->FindAnimation("Working");
  ASSERT_NE(working, nullptr);
  ASSERT_NE(data->FindAnimation("Ready"), nullptr);
  std::vector<const sp::Event*> events;
  working->Apply(*skeleton, 0.0f, working->Duration(), false, &events, 1.0f, sp::MixBlend::Setup,
                 sp::MixDirection::In);
  ASSERT_EQ(events.size(), 3u);
  const float up = PosedAt("Working", 0.0f).y;
  for (int spot = 0; spot < 3; ++spot) {
    EXPECT_EQ(events[spot]->data->name, "Spot_" + std::to_string(spot + 1));
    const float down = PosedAt("Working", events[spot]->time).y;
    EXPECT_LT(down, up) << "the arm is down at spot " << spot + 1;
  }
  const float ready = PosedAt("Ready", 0.5f).y;
  EXPECT_FLOAT_EQ(ready, up);
}

TEST(BakerySkeletons, SrtoolWritesTheNamedSkeleton)
{
  const std::string dir = testing::TempDir() + "BakerySkeletonCli";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/pin.bakery") << "pin\n";
  ASSERT_EQ(RunSrtool("bakery " + dir + "/pin.bakery " + dir + "/Pin.json"), 0);
  EXPECT_EQ(Contents(dir + "/Pin.json"), Tools::BakerySkeletonText("pin"));
  std::ofstream(dir + "/bad.bakery") << "whisk\n";
  EXPECT_EQ(RunSrtool("bakery " + dir + "/bad.bakery " + dir + "/Bad.json"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/Bad.json"));
  EXPECT_EQ(RunSrtool("bakery " + dir + "/pin.bakery"), 2);
}

} // namespace BakerySkeletonsTesting
