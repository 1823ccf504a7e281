// Restaurant 33's skeletons as the demo builds them: every region found in
// the demo's atlas under the skin the kitchen sets, the animation names the
// grinder and the espresso machine play, and the drink rising in its glass.
#include "Tools/Spine/CoffeeShopSkeletons.h"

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

namespace CoffeeShopSkeletonsTesting {

namespace sp = Platform::Spine;

const std::string kLayouts = std::string(SR_SOURCE_DIR) + "/Content/Data/Layouts/";

using DemoSkeletonFiles::Contents;

TEST(CoffeeShopSkeletons, TheDescriptionNamesOneKnownSkeleton)
{
  std::string name, error;
  ASSERT_TRUE(Tools::ParseCoffeeShopDescription("# the cup\n\n  pour  # set down\n", name, error)) << error;
  EXPECT_EQ(name, "pour");
  EXPECT_FALSE(Tools::ParseCoffeeShopDescription("kettle\n", name, error));
  EXPECT_TRUE(Tools::CoffeeShopSkeletonText("kettle").empty());
}

// One demo skeleton: its description, written by the tool, read with its
// atlas, in the skin the kitchen chooses for the scoop's first level.
class DemoCoffeeShop : public testing::Test {
protected:
  void Load(const std::string& file)
  {
    ASSERT_TRUE(DemoSkeletonFiles::ReadDemoSkeleton(kLayouts + file, "coffeeshop", atlas, data));
    skeleton = std::make_unique<sp::Skeleton>(*data);
    if (data->FindSkin("LVL0"))
      skeleton->SetSkin("LVL0");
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

TEST_F(DemoCoffeeShop, EverySkeletonShowsARegionOfItsAtlasAndHasTheAnimationsTheKitchenPlays)
{
  const struct {
    const char* file;
    std::vector<const char*> animations;
  } skeletons[] = {{"Loc33Scoop", {"Scoop"}},
                   {"Loc33Grounds", {"Work", "Idle"}},
                   {"Loc33Pour", {"Pour"}},
                   {"Loc33Drink", {"Milk", "Milk_Beans"}}};
  for (const auto& s : skeletons) {
    Load(s.file);
    ASSERT_EQ(skeleton->slots.size(), 1u) << s.file;
    const auto* region = dynamic_cast<const sp::RegionAttachment*>(skeleton->slots.front()->GetAttachment());
    ASSERT_NE(region, nullptr) << s.file;
    EXPECT_NE(region->region, nullptr) << s.file << ": no atlas region " << region->path;
    for (const char* animation : s.animations)
      EXPECT_NE(data->FindAnimation(animation), nullptr) << s.file << " " << animation;
  }
}

// Milk alone fills the glass a third; brewed with the grounds it ends full.
TEST_F(DemoCoffeeShop, TheDrinkRisesWithMilkThenFillsWhenBrewed)
{
  Load("Loc33Drink");
  EXPECT_FLOAT_EQ(PosedAt("Milk", 0.0f).scaleY, 0.0f);
  const float milk = PosedAt("Milk", data->FindAnimation("Milk")->Duration()).scaleY;
  EXPECT_GT(milk, 0.0f);
  EXPECT_FLOAT_EQ(PosedAt("Milk_Beans", 0.0f).scaleY, milk) << "the brew starts where the milk ended";
  EXPECT_FLOAT_EQ(PosedAt("Milk_Beans", data->FindAnimation("Milk_Beans")->Duration()).scaleY, 1.0f);
}

// The steamer's jug fills to half by itself and on to the brim with steam,
// in the look of each level; its steam shows nothing idle, a white puff
// working and a larger grey one over-steaming.
TEST_F(DemoCoffeeShop, TheSteamersJugFillsInTwoStepsAndItsSteamHasThreeLooks)
{
  Load("Loc33Jug");
  for (const char* skin : {"LVL0", "LVL1"}) {
    skeleton->SetSkin(skin);
    skeleton->SetSlotsToSetupPose();
    const auto* jug = dynamic_cast<const sp::RegionAttachment*>(skeleton->FindSlot("jug")->GetAttachment());
    ASSERT_NE(jug, nullptr) << skin;
    EXPECT_NE(jug->region, nullptr) << skin << ": no atlas region " << jug->path;
  }
  const auto* milk = dynamic_cast<const sp::RegionAttachment*>(skeleton->FindSlot("milk")->GetAttachment());
  ASSERT_NE(milk, nullptr);
  EXPECT_NE(milk->region, nullptr);
  auto milkAt = [this](const char* animation, float time) {
    skeleton->SetBonesToSetupPose();
    data->FindAnimation(animation)->Apply(*skeleton, 0.0f, time, false, nullptr, 1.0f, sp::MixBlend::Setup,
                                          sp::MixDirection::In);
    return skeleton->FindBone("milk")->scaleY;
  };
  EXPECT_FLOAT_EQ(milkAt("Half", 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(milkAt("Half", data->FindAnimation("Half")->Duration()), 0.5f);
  EXPECT_FLOAT_EQ(milkAt("Full", 0.0f), 0.5f) << "the steam starts where the jug stopped";
  EXPECT_FLOAT_EQ(milkAt("Full", data->FindAnimation("Full")->Duration()), 1.0f);

  Load("Loc33Steam");
  ASSERT_EQ(skeleton->slots.size(), 1u);
  const auto* puff = dynamic_cast<const sp::RegionAttachment*>(skeleton->slots.front()->GetAttachment());
  ASSERT_NE(puff, nullptr);
  EXPECT_NE(puff->region, nullptr);
  const struct {
    const char* animation;
    float scale;
    bool white;
  } looks[] = {{"Idle", 0.0f, true}, {"Working", 1.0f, true}, {"OverWorking", 1.25f, false}};
  for (const auto& look : looks) {
    skeleton->SetToSetupPose();
    data->FindAnimation(look.animation)->Apply(*skeleton, 0.0f, 0.0f, false, nullptr, 1.0f, sp::MixBlend::Setup,
                                               sp::MixDirection::In);
    EXPECT_FLOAT_EQ(skeleton->FindBone("steam")->scaleY, look.scale) << look.animation;
    EXPECT_EQ(skeleton->slots.front()->color.r == 1.0f, look.white) << look.animation;
  }
}

// The cream dispenser's cup shows the latte's glass and its cream, and the
// animation it plays for a latte topped with cream grows the cream from
// nothing to its height on the glass's brim.
TEST_F(DemoCoffeeShop, TheCreamCupGrowsItsCreamOnTheLattesGlass)
{
  Load("Loc33CreamCup");
  for (const char* slot : {"glass", "cream"}) {
    const auto* region = dynamic_cast<const sp::RegionAttachment*>(skeleton->FindSlot(slot)->GetAttachment());
    ASSERT_NE(region, nullptr) << slot;
    EXPECT_NE(region->region, nullptr) << slot << ": no atlas region " << region->path;
  }
  const sp::Animation* topping = data->FindAnimation("Beans_Milk_Cream");
  ASSERT_NE(topping, nullptr);
  auto creamAt = [this, topping](float time) {
    skeleton->SetBonesToSetupPose();
    topping->Apply(*skeleton, 0.0f, time, false, nullptr, 1.0f, sp::MixBlend::Setup, sp::MixDirection::In);
    return skeleton->FindBone("cream")->scaleY;
  };
  EXPECT_FLOAT_EQ(creamAt(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(creamAt(topping->Duration()), 1.0f);
}

TEST(CoffeeShopSkeletons, SrtoolWritesTheNamedSkeleton)
{
  const std::string dir = testing::TempDir() + "CoffeeShopSkeletonCli";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/drink.coffeeshop") << "drink\n";
  ASSERT_EQ(RunSrtool("coffeeshop " + dir + "/drink.coffeeshop " + dir + "/Drink.json"), 0);
  EXPECT_EQ(Contents(dir + "/Drink.json"), Tools::CoffeeShopSkeletonText("drink"));
  std::ofstream(dir + "/bad.coffeeshop") << "kettle\n";
  EXPECT_EQ(RunSrtool("coffeeshop " + dir + "/bad.coffeeshop " + dir + "/Bad.json"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/Bad.json"));
}

} // namespace CoffeeShopSkeletonsTesting
