// The loot-box screen's skeletons as the demo builds them: every region
// found in the demo's atlas, the wheel's ten item frames stepping a tenth of
// a turn per "new_loot", the box bursting during "open", and every card
// animation the reward cards play.
#include "Tools/Spine/LootBoxSkeletons.h"

#include "Platform/Spine/Animation.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/AnimationStateData.h"
#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/Bone.h"
#include "Platform/Spine/Event.h"
#include "Platform/Spine/RegionAttachment.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/SkeletonJson.h"
#include "Platform/Spine/Slot.h"
#include "Platform/Spine/TrackEntry.h"
#include "Tests/Tools/DemoSkeletonFiles.h"
#include "Tests/Tools/SrtoolRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace LootBoxSkeletonsTesting {

namespace sp = Platform::Spine;

const std::string kLootBox = std::string(SR_SOURCE_DIR) + "/Content/Data/LootBox/";

using DemoSkeletonFiles::Contents;

TEST(LootBoxSkeletons, TheDescriptionNamesOneKnownSkeleton)
{
  std::string name, error;
  // Comment lines, blank lines, the spaces around the name and a comment after it all drop out, so
  // "  wheel  # turning" gives "wheel".
  ASSERT_TRUE(Tools::ParseLootBoxDescription("# the wheel\n\n  wheel  # turning\n", name, error)) << error;
  EXPECT_EQ(name, "wheel");
  // The description's rules are the shared parser's; here only the names.
  EXPECT_FALSE(Tools::ParseLootBoxDescription("chest\n", name, error));
  // The generator has no error string to fill; an unknown name gives an empty text.
  EXPECT_TRUE(Tools::LootBoxSkeletonText("chest").empty());
}

// One demo skeleton: its description, written by the tool, read with its atlas.
class DemoLootBox : public testing::Test {
protected:
  // A fatal assertion needs a function returning void, so the results go into the fixture's
  // members instead of being returned. It ends only Load, not the test that called it.
  void Load(const std::string& file)
  {
    ASSERT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(kLootBox + file, "lootbox", atlas, data));
  }
  // Plays the animation once in steps of 10 ms; the track times of the events.
  std::vector<float> EventTimes(const char* animation, const char* event)
  {
    sp::AnimationStateData mixes(*data);
    sp::AnimationState state(mixes);
    std::vector<float> times;
    // The listener also hears of starts, ends and completions, so both the type and the name are
    // tested. The track time is read when the event is reported, so it can be up to one step later
    // than the key: a key at 0.123 s is recorded at about 0.13 s.
    state.listener = [&](sp::AnimationState&, sp::EventType type, sp::TrackEntry& entry, const sp::Event* fired) {
      if (type == sp::EventType::Event && fired && fired->data->name == event)
        times.push_back(entry.trackTime);
    };
    sp::Skeleton skeleton(*data);
    state.SetAnimation(0, animation, false);
    const float duration = data->FindAnimation(animation)->Duration();
    // Runs 0.05 s past the end so that rounding in the added-up steps cannot cut off an event on
    // the last key. The animation does not loop, so the extra steps do not start it again and
    // count its first events twice.
    for (float t = 0.0f; t < duration + 0.05f; t += 0.01f) {
      state.Update(0.01f);
      state.Apply(skeleton);
    }
    return times;
  }

  // Declared before data so that it is destroyed after it: the attachments in data point at this
  // atlas's regions.
  std::unique_ptr<sp::Atlas> atlas;
  std::unique_ptr<sp::SkeletonData> data;
};

class DemoLootBoxEach : public DemoLootBox, public testing::WithParamInterface<const char*> {};

TEST_P(DemoLootBoxEach, EveryRegionIsInTheAtlas)
{
  Load(GetParam());
  sp::Skeleton skeleton(*data);
  skeleton.SetSlotsToSetupPose();
  int regions = 0;
  for (const auto& slot : skeleton.slots) {
    const auto* region = dynamic_cast<const sp::RegionAttachment*>(slot->GetAttachment());
    ASSERT_NE(region, nullptr) << slot->data.name;
    EXPECT_NE(region->region, nullptr) << slot->data.name << ": no atlas region " << region->path;
    ++regions;
  }
  // Without this a skeleton with no slots would pass, as the loop would check nothing.
  EXPECT_GT(regions, 0);
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoLootBoxEach, testing::Values("Wheel", "Box", "Card"));

TEST_F(DemoLootBox, TheWheelStepsATenthOfATurnPerNewLootWithTheLastFrameOnTop)
{
  Load("Wheel");
  sp::Skeleton skeleton(*data);
  skeleton.SetToSetupPose();
  skeleton.UpdateWorldTransform();
  for (int frame = 1; frame <= 10; ++frame)
    ASSERT_NE(skeleton.FindSlot("itemframe" + std::to_string(frame)), nullptr) << frame;
  // Spine's y axis points up, so an x near 0 with a large y is straight above the origin.
  const sp::Bone* top = skeleton.FindBone("frame10");
  EXPECT_NEAR(top->worldX, 0.0f, 1e-3f);
  EXPECT_GT(top->worldY, 100.0f);

  // Each stop fires "new_loot" once, a turn of the loop ten times, evenly.
  const std::vector<float> times = EventTimes("animation", "new_loot");
  ASSERT_EQ(times.size(), 10u);
  // Each recorded time can be late by up to one 10 ms step, so the gap between two can be off by
  // about 0.01 s either way; the tolerance of 0.02 leaves room for rounding.
  const float step = data->FindAnimation("animation")->Duration() / 10.0f;
  for (size_t k = 1; k < times.size(); ++k)
    EXPECT_NEAR(times[k] - times[k - 1], step, 0.02f) << k;
  // At a stop the frame before the top one has come up.
  sp::AnimationStateData mixes(*data);
  sp::AnimationState state(mixes);
  state.SetAnimation(0, "animation", true);
  // One jump to just after the first stop; the extra 0.01 s makes sure the key there has been
  // passed.
  state.Update(times[0] + 0.01f);
  state.Apply(skeleton);
  // Apply changes the bones' local values, and worldX and worldY follow only when this runs.
  skeleton.UpdateWorldTransform();
  const sp::Bone* next = skeleton.FindBone("frame9");
  EXPECT_NEAR(next->worldX, 0.0f, 1.0f);
  EXPECT_GT(next->worldY, 100.0f);
}

TEST_F(DemoLootBox, TheBoxBurstsWhileItOpens)
{
  Load("Box");
  for (const char* name : {"popup", "jump", "open"}) {
    ASSERT_NE(data->FindAnimation(name), nullptr) << name;
    EXPECT_GT(data->FindAnimation(name)->Duration(), 0.0f) << name;
  }
  const std::vector<float> times = EventTimes("open", "explosion");
  ASSERT_EQ(times.size(), 1u);
  EXPECT_LT(times[0], data->FindAnimation("open")->Duration()) << "before the reveal at the end";
}

TEST_F(DemoLootBox, TheCardHasEveryAnimationTheRewardCardsPlay)
{
  Load("Card");
  // Six suffixes with two starts make twelve names: the empty suffix gives the plain "appear" and
  // "floating", and "_refill" gives "appear_refill" and "floating_refill".
  for (const char* suffix : {"", "_diamonds", "_refill", "_levelup", "_exchange", "_refill_exchange"})
    for (const char* start : {"appear", "floating"}) {
      const std::string name = std::string(start) + suffix;
      ASSERT_NE(data->FindAnimation(name), nullptr) << name;
      EXPECT_GT(data->FindAnimation(name)->Duration(), 0.0f) << name;
    }
  for (const char* name : {"get_diamonds_exchange", "get_diamonds_refill_exchange", "floating_exchanged_diamonds"})
    EXPECT_NE(data->FindAnimation(name), nullptr) << name;
}

TEST(LootBoxSkeletons, SrtoolWritesTheNamedSkeleton)
{
  const std::string dir = testing::TempDir() + "LootBoxSkeletonCli";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/box.lootbox") << "box\n";
  ASSERT_EQ(RunSrtool("lootbox " + dir + "/box.lootbox " + dir + "/Box.json"), 0);
  EXPECT_EQ(Contents(dir + "/Box.json"), Tools::LootBoxSkeletonText("box"));
  std::ofstream(dir + "/bad.lootbox") << "chest\n";
  // Exit code 1 is for a description the tool refuses, 2 below for a command line without the
  // output path.
  EXPECT_EQ(RunSrtool("lootbox " + dir + "/bad.lootbox " + dir + "/Bad.json"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/Bad.json"));
  EXPECT_EQ(RunSrtool("lootbox " + dir + "/box.lootbox"), 2);
}

} // namespace LootBoxSkeletonsTesting
