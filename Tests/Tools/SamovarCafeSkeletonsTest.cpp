// Restaurant 35's skeletons as the demo builds them: the tea pot pours
// over each glass between its "Start" and "Stop" events, which name the
// glass, and each glass carries its tea to the tap and back by its offset.
#include "Tools/Spine/SamovarCafeSkeletons.h"

#include "Platform/Spine/Animation.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/AnimationStateData.h"
#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/Bone.h"
#include "Platform/Spine/Event.h"
#include "Platform/Spine/EventTimeline.h"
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
#include <memory>
#include <utility>
#include <vector>

namespace SamovarCafeSkeletonsTesting {

namespace sp = Platform::Spine;

const std::string kLayouts = std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/";

using DemoSkeletonFiles::Contents;

// The demo's skeleton of that file, read with its atlas; every slot's
// region is found in the atlas.
std::unique_ptr<sp::SkeletonData> Demo(const std::string& file, std::unique_ptr<sp::Atlas>& atlas)
{
  std::unique_ptr<sp::SkeletonData> data;
  // EXPECT is used because an ASSERT returns without a value, which a function with a result
  // cannot do. Callers therefore check the returned pointer themselves. The atlas goes back
  // through the reference so that it can live as long as the data.
  EXPECT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(kLayouts + file, "samovarcafe", atlas, data));
  return data;
}

TEST(SamovarCafeSkeletons, TheDescriptionNamesOneSkeletonAndAGlassItsOffset)
{
  std::string name, error;
  int dx = 0;
  ASSERT_TRUE(Tools::ParseSamovarCafeDescription("# a glass\n cup -108 # left\n", name, dx, error)) << error;
  EXPECT_EQ(name, "cup");
  EXPECT_EQ(dx, -108);
  ASSERT_TRUE(Tools::ParseSamovarCafeDescription("teapot\n", name, dx, error)) << error;
  EXPECT_EQ(name, "teapot");
  const std::string expected =
      "expected \"teapot\", \"valve\", \"smoker\", \"slicer\", \"wrap\", \"pot\" or \"cup\" and its offset to the "
      "tap (-300 to 300), once";
  const struct {
    const char* text;
    std::string error;
  } bad[] = {
      {"", "no skeleton named"},
      {"cup\n", "line 1: " + expected},
      {"cup 301\n", "line 1: " + expected},
      {"cup left\n", "line 1: " + expected},
      {"valve 3\n", "line 1: " + expected},
      {"wrap 3\n", "line 1: " + expected},
      {"kettle\n", "line 1: " + expected},
      {"valve\nteapot\n", "line 2: " + expected},
  };
  for (const auto& c : bad) {
    EXPECT_FALSE(Tools::ParseSamovarCafeDescription(c.text, name, dx, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(SamovarCafeSkeletons, TheTeaPotPoursOverEachGlassBetweenEventsNamingIt)
{
  std::unique_ptr<sp::Atlas> atlas;
  std::unique_ptr<sp::SkeletonData> data = Demo("Loc35Teapot", atlas);
  ASSERT_TRUE(data);
  ASSERT_NE(data->FindBone("tea_effect"), nullptr);
  for (int cup = 1; cup <= 2; ++cup) {
    const sp::Animation* pour = data->FindAnimation("0_" + std::to_string(cup));
    ASSERT_NE(pour, nullptr) << cup;
    // Event keys are gathered from all the event timelines in the order they are stored. The whole
    // list is then compared, so an extra event, a swapped pair or the wrong glass number fails.
    std::vector<std::pair<std::string, int>> keys;
    for (const auto& timeline : pour->Timelines())
      if (const auto* events = dynamic_cast<const sp::EventTimeline*>(timeline.get()))
        for (const sp::Event& key : events->Keys())
          keys.emplace_back(key.data->name, key.intValue);
    EXPECT_EQ(keys, (std::vector<std::pair<std::string, int>>{{"Start", cup}, {"Stop", cup}}));
    // Mid-pour the stream over that glass shows, drawn from the atlas.
    sp::Skeleton skeleton(*data);
    skeleton.SetSlotsToSetupPose();
    sp::AnimationStateData mixes(*data);
    sp::AnimationState state(mixes);
    // The order matters: SetAnimation queues the pour, Update moves its time forward, and only
    // Apply writes the pose into the skeleton.
    state.SetAnimation(0, pour->Name(), false);
    state.Update(0.5f);
    state.Apply(skeleton);
    const auto* stream =
        dynamic_cast<const sp::RegionAttachment*>(skeleton.FindSlot("stream" + std::to_string(cup))->GetAttachment());
    ASSERT_NE(stream, nullptr) << cup;
    EXPECT_NE(stream->region, nullptr) << "no atlas region " << stream->path;
  }
}

TEST(SamovarCafeSkeletons, EachDemoGlassGoesToTheTapByItsOffsetAndFillsThere)
{
  const struct {
    const char* file;
    float dx;
  } glasses[] = {{"Loc35Glass1", 108}, {"Loc35Glass2", -108}};
  for (const auto& g : glasses) {
    std::unique_ptr<sp::Atlas> atlas;
    std::unique_ptr<sp::SkeletonData> data = Demo(g.file, atlas);
    ASSERT_TRUE(data) << g.file;
    // Each row gives the cup's place and the tea's height when the animation is over. For
    // Loc35Glass1, Drag_Half ends at 108 half full, Fill_Full stays at 108 and fills up, and
    // Drag_Full returns to 0 with the tea still whole.
    const struct {
      const char* animation;
      float x, tea;
    } ends[] = {{"Empty", 0, 0}, {"Fill_Half", 0, 0.5f}, {"Drag_Half", g.dx, 0.5f},
                {"Fill_Full", g.dx, 1}, {"Drag_Full", 0, 1}};
    sp::AnimationStateData mixes(*data);
    for (const auto& e : ends) {
      // A fresh skeleton for each animation means that nothing carries over from the one before.
      // Fill_Full, for example, has to place the cup at the tap itself.
      sp::Skeleton skeleton(*data);
      sp::AnimationState state(mixes);
      state.SetAnimation(0, e.animation, false);
      // The animation does not loop, so running past its end holds the last pose.
      state.Update(2.0f);
      state.Apply(skeleton);
      EXPECT_NEAR(skeleton.FindBone("cup")->x, e.x, 1e-3f) << g.file << " " << e.animation;
      EXPECT_NEAR(skeleton.FindBone("tea")->scaleY, e.tea, 1e-4f) << g.file << " " << e.animation;
    }
  }
}

// The demo skeleton's pose at the end of that animation, in that skin.
std::unique_ptr<sp::Skeleton> PosedAtEnd(const sp::SkeletonData& data, const char* skin, const char* animation)
{
  auto skeleton = std::make_unique<sp::Skeleton>(data);
  if (skin)
    skeleton->SetSkin(skin);
  skeleton->SetSlotsToSetupPose();
  sp::AnimationStateData mixes(data);
  sp::AnimationState state(mixes);
  state.SetAnimation(0, animation, false);
  state.Update(5.0f);
  state.Apply(*skeleton);
  return skeleton;
}

// The slot must exist, as it is used unchecked. Null then means that the slot is empty or shows
// something other than a region, which the tests use to check that a part is hidden.
const sp::RegionAttachment* Shown(const sp::Skeleton& skeleton, const char* slot)
{
  return dynamic_cast<const sp::RegionAttachment*>(skeleton.FindSlot(slot)->GetAttachment());
}

TEST(SamovarCafeSkeletons, TheDumplingLineShowsItsMeatInTheSkinOfTheMeatsLevelAndEndsEachStepAsTheMachinesRest)
{
  // Each skeleton's regions come from its own atlas.
  std::unique_ptr<sp::Atlas> atlases[4];
  // The smoker rests on the end of "Active": its ham hangs, no smoke.
  std::unique_ptr<sp::SkeletonData> smoker = Demo("Loc35Smoker", atlases[0]);
  ASSERT_TRUE(smoker);
  auto rest = PosedAtEnd(*smoker, "Meat_0lvl", "Active");
  ASSERT_NE(Shown(*rest, "ham"), nullptr);
  EXPECT_NE(Shown(*rest, "ham")->region, nullptr);
  EXPECT_EQ(Shown(*rest, "smoke"), nullptr);
  // The posed skeleton is a temporary that lives until the end of this statement, long enough for
  // the comparison with null.
  EXPECT_NE(Shown(*PosedAtEnd(*smoker, "Meat_0lvl", "Smoke"), "smoke"), nullptr);
  // The slicer ends with the meat gone under its knife.
  std::unique_ptr<sp::SkeletonData> slicer = Demo("Loc35Slicer", atlases[1]);
  ASSERT_TRUE(slicer);
  auto sliced = PosedAtEnd(*slicer, "Meat0", "slice");
  // The meat is used up by shrinking its width to nothing rather than by clearing its slot, so the
  // bone's scale is checked and not the attachment.
  EXPECT_NEAR(sliced->FindBone("meat")->scaleX, 0.0f, 1e-4f);
  EXPECT_NE(Shown(*sliced, "knife"), nullptr);
  // The wrap lays dough and meat, then shows the folded pelmeni alone.
  std::unique_ptr<sp::SkeletonData> wrap = Demo("Loc35Wrap", atlases[2]);
  ASSERT_TRUE(wrap);
  // PosedAtEnd does not report an unknown skin, so the skin is looked up here before it is used.
  ASSERT_NE(wrap->FindSkin("Meat_00lvl"), nullptr);
  EXPECT_NE(Shown(*PosedAtEnd(*wrap, "Meat_00lvl", "add_Meat_00lvl"), "filling"), nullptr);
  // Folding has to swap the pictures: the pelmeni appears, and both the dough and the filling must
  // be gone, or they would show along with it.
  auto folded = PosedAtEnd(*wrap, "Meat_00lvl", "wrapping_00lvl");
  EXPECT_NE(Shown(*folded, "pelmeni"), nullptr);
  EXPECT_EQ(Shown(*folded, "dough"), nullptr);
  EXPECT_EQ(Shown(*folded, "filling"), nullptr);
  // The boiler's steam idles above its pot.
  std::unique_ptr<sp::SkeletonData> pot = Demo("Loc35Pot", atlases[3]);
  ASSERT_TRUE(pot);
  EXPECT_NE(pot->FindAnimation("00lvl_cooker_idle"), nullptr);
}

TEST(SamovarCafeSkeletons, SrtoolWritesTheDescribedSkeletonAndRefusesABadOne)
{
  const std::string dir = testing::TempDir() + "SamovarCafeSkeletonCli";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/cup.samovarcafe") << "cup 40\n";
  ASSERT_EQ(RunSrtool("samovarcafe " + dir + "/cup.samovarcafe " + dir + "/Cup.json"), 0);
  // Comparing with the text for 40 shows that the offset in the file reaches the skeleton and not
  // just its name.
  EXPECT_EQ(Contents(dir + "/Cup.json"), Tools::SamovarCafeSkeletonText("cup", 40));
  std::ofstream(dir + "/bad.samovarcafe") << "cup 400\n";
  EXPECT_EQ(RunSrtool("samovarcafe " + dir + "/bad.samovarcafe " + dir + "/Bad.json"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/Bad.json"));
}

} // namespace SamovarCafeSkeletonsTesting
