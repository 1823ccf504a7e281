/*
 * Checks how an added item finds its animation: one set of functions lists candidate names, and
 * another plays the first of them that the Spine picture has. The lists are compared word for
 * word, order and repeats included. The playing tests then read the track's current animation,
 * using a picture that has only some of the names, so that a fallback must happen.
 */
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/Spine/Skeleton.h"
#include "Src/Apparatus/ovHeldItemAnimation.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"
#include "Tests/Ovenfly/SpineFixture.h"

namespace {

using namespace Ovenfly;
namespace L = Ulmara::Layout;

// Honey at level 2 and a Spine picture with some of the names an added item
// can animate by.
class HeldItemAnimations : public ApparatusTest {
protected:
  void SetUp() override
  {
    ApparatusTest::SetUp();
    Ulmara::CResourceManager::GetInstance()->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
    honey = Ingredient("Honey");
    // Levels 0 to 2 are all added before level 2 is chosen, which gives the names their "lvl2"
    // ending.
    for (int level = 0; level <= 2; ++level) {
      SIngredientUpgrade upgrade;
      upgrade.Level = level;
      honey->AddUpgrade(upgrade);
    }
    honey->SetUpgradeLevel(2, true);
    // The number beside each name is the clip's length. "Stir_Honey_lvl2" is left out on purpose,
    // so "Stir" has to fall back to "Stir_Honey".
    spine.reset(MakeSpineObject(LoadSpineResource(
        TestDir(), "Pot", {{"Add_Honey_lvl2", 2.0f}, {"Add_Honey", 1.0f}, {"add_honey_grill_", 1.0f}, {"Stir_Honey", 3.0f}})));
  }
  void TearDown() override
  {
    spine.reset();
    ApparatusTest::TearDown();
  }
  std::string Playing(int track) const
  {
    // The name can be null, and a std::string must not be built from a null pointer.
    const char* name = spine->GetAnimation()->GetCurrentAnimationName(track);
    return name ? name : "";
  }

  CIngredient* honey = nullptr;
  std::unique_ptr<L::CSpineAnimObject> spine;
};

TEST_F(HeldItemAnimations, CandidatesGoFromTheMostSpecificToTheMostGeneral)
{
  // With no second ingredient its place stays blank but the underscores remain, as in
  // "Add_Honey_Grill__lvl2". "Add_Honey__lvl2" appears twice, once for the blank ingredient and
  // once for the blank last argument; repeats are not removed.
  EXPECT_EQ(HeldItemAnimationNames(*honey, nullptr, "Grill", ""),
            (std::vector<std::string>{"Grill_Honey_lvl2", "Grill_Honey", "Add_Honey_Grill__lvl2", "Add_Honey__lvl2",
                                      "Add_Honey_Grill_", "Add_Honey_", "Add_Honey__lvl2", "Add_Honey_lvl2",
                                      "Add_Honey"}));
  CIngredient* milk = Ingredient("Milk");
  EXPECT_EQ(HeldItemAnimationNames(*honey, milk, "Grill", "Hot"),
            (std::vector<std::string>{"Grill_Honey_lvl2", "Grill_Honey", "Add_Honey_Grill_Milk_lvl2",
                                      "Add_Honey_Milk_lvl2", "Add_Honey_Grill_Milk", "Add_Honey_Milk",
                                      "Add_Honey_Hot_lvl2", "Add_Honey_lvl2", "Add_Honey"}));
  EXPECT_EQ(HeldItemLevelAnimationNames(*honey, "Stir"), (std::vector<std::string>{"Stir_Honey_lvl2", "Stir_Honey"}));
}

TEST_F(HeldItemAnimations, TheFirstNameFoundPlaysOnceOnItsTrackAndShowsAtOnce)
{
  // The root turns from 0 to 90 degrees over each clip.
  PlayHeldItemLevelAnimation(spine.get(), honey, "Stir", 0);
  EXPECT_EQ(Playing(0), "Stir_Honey");
  // Half of the 3 second clip, so the root is well turned and the 0 degrees below must come from
  // the new clip's first frame.
  spine->GetAnimation()->Update(1.5f);
  Platform::Spine::Bone& root = *spine->GetAnimation()->GetSkeleton()->RootBone();
  PlayFirstFoundAnimation({"Add_Honey"}, spine.get(), 0);
  EXPECT_EQ(Playing(0), "Add_Honey") << "replaces what the track played";
  EXPECT_NEAR(root.WorldRotationX(), 0.0f, 1e-3f) << "the first frame shows without waiting for an update";

  // "add_honey_grill_" differs only in case, so the level name wins.
  PlayHeldItemAnimation(spine.get(), honey, nullptr, "Grill", 1, "");
  EXPECT_EQ(Playing(1), "Add_Honey_lvl2");
  EXPECT_FALSE(spine->GetAnimation()->IsLooped(1));
  EXPECT_EQ(Playing(0), "Add_Honey") << "each held item on its own track";

  // Three calls that must leave the track alone: names that are missing or differ in case, an
  // empty list, and no picture at all.
  PlayFirstFoundAnimation({"Missing", "ADD_HONEY"}, spine.get(), 0);
  PlayFirstFoundAnimation({}, spine.get(), 0);
  PlayFirstFoundAnimation({"Add_Honey_lvl2"}, nullptr, 0);
  EXPECT_EQ(Playing(0), "Add_Honey") << "nothing found, nothing changes";
}

} // namespace
