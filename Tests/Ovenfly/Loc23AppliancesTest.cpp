/*
 * Checks three appliances of one restaurant with the same bun recipe: an auto cooker's emitters at
 * the end of cooking, a spawner's Active sprites as places start and finish, and the tap count of
 * a cutting board. Tests build the description with Xml, passing the cooking time, and create the
 * appliance from it. The first two then bind layout parts and call RefreshVisuals before they
 * change any state, and read the result from the bound objects.
 */
#include <string>

#include "Src/Apparatus/Location23/ovLoc23AutoCooker.h"
#include "Src/Apparatus/Location23/ovLoc23CuttingBoard.h"
#include "Src/Apparatus/Location23/ovLoc23Spawner.h"
#include "Src/Game/ovIngredient.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// Restaurant 23's small appliances, making buns.
class Loc23Appliances : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 23;
    LevelledIngredient("Bun", 1, 0);
  }
  // Two upgrade levels of two places; the cooking time is a string because it is written into the
  // XML.
  static Tools::ApparatusXml Xml(const char* name, const char* cookingTime)
  {
    Tools::ApparatusXml xml{{{"Name", name}, {"BaseIngredient", "Bun"}}, {{"Ingredient", "Bun"}}};
    Levels(xml, 2, {{"PlaceCount", "2"}, {"CookingTime", cookingTime}});
    return xml;
  }
  static Vector2 Spot(int place) { return {place == 1 ? -0.25f : 0.25f, 0.0f}; }
};

TEST_F(Loc23Appliances, AnAutoCookerFinishStopsTheActiveEmittersAndOnlyAHeardOneLightsFinished)
{
  auto* cooker = Create<CLoc23AutoCooker>("Loc23AutoCooker", Xml("Oven", "2"));
  cooker->BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, {0.0f, 0.0f}, {1.0f, 1.0f}), nullptr);
  L::CEffectObject* active = Effect({{"ApparatusState", "Active"}}, {{"PlaceNR", 1}});
  L::CEffectObject* finished = Effect({{"ApparatusState", "Finished"}}, {{"PlaceNR", 1}});
  // Bound effects are reported not taken, like every appliance part.
  EXPECT_FALSE(cooker->BindLayoutObject(active, nullptr));
  EXPECT_FALSE(cooker->BindLayoutObject(finished, nullptr));
  cooker->RefreshVisuals();
  struct Case {
    const char* what;
    bool heard;
  };
  for (const Case c : {Case{"a finished batch", true}, Case{"a reset", false}}) {
    // Both cases share one cooker, and the first ends with the Finished emitter playing, so this
    // reset comes before the second batch.
    cooker->ResetAll();
    cooker->StartActiveEmitters(1, false);
    ASSERT_TRUE(Playing(active)) << c.what;
    cooker->FinishCooking(c.heard);
    EXPECT_FALSE(Playing(active)) << c.what;
    EXPECT_EQ(Playing(finished), c.heard) << c.what;
  }
}

TEST_F(Loc23Appliances, ASpawnerShowsThePlacesActiveSpritesOfItsLevelWhileThePlaceProduces)
{
  auto* spawner = Create<CLoc23Spawner>("Loc23Spawner", Xml("BunMaker", "2"));
  spawner->BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, {0.0f, 0.0f}, {1.0f, 0.4f}), nullptr);
  L::IObject* sprites[2] = {};
  for (int place = 1; place <= 2; ++place) {
    spawner->BindLayoutObject(
        Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, Spot(place), {0.2f, 0.2f}), nullptr);
    sprites[place - 1] =
        Sprite({{"ApparatusState", "Active"}}, {{"PlaceNR", place}, {"ApparatusUpgrade", 0}, {"IngredientUpgrade", 0}});
    EXPECT_FALSE(spawner->BindLayoutObject(sprites[place - 1], nullptr));
  }
  // Differs from place 2's other sprite just in the apparatus level, 1 against the spawner's 0.
  L::IObject* otherLevel =
      Sprite({{"ApparatusState", "Active"}}, {{"PlaceNR", 2}, {"ApparatusUpgrade", 1}, {"IngredientUpgrade", 0}});
  spawner->BindLayoutObject(otherLevel, nullptr);
  // Hidden by hand, so that if it is visible later the spawner must have shown it.
  otherLevel->SetVisible(false);
  spawner->RefreshVisuals();
  spawner->AcquireResources();
  spawner->ResetAll();
  // Three Active sprites are bound, and the one of level 1 is not held.
  EXPECT_EQ(spawner->m_vecHeldResources.size(), 2u) << "this level's sprites";
  EXPECT_TRUE(sprites[0]->IsVisible());
  EXPECT_TRUE(sprites[1]->IsVisible());

  // Place 1 goes on producing, so its sprite must stay while place 2's goes.
  spawner->FinishPlace(2);
  EXPECT_TRUE(sprites[0]->IsVisible());
  EXPECT_FALSE(sprites[1]->IsVisible());
  spawner->StartPlace(2);
  EXPECT_TRUE(sprites[1]->IsVisible());
  EXPECT_FALSE(otherLevel->IsVisible()) << "a sprite of another level never shows";

  spawner->ReleaseResources();
  EXPECT_TRUE(spawner->m_vecHeldResources.empty());
  // Place 1 never finished; letting the resources go hides its sprite all the same.
  EXPECT_FALSE(sprites[0]->IsVisible());
}

TEST_F(Loc23Appliances, TheCuttingBoardIsRestaurant19sBoard)
{
  auto* board = Create<CLoc23CuttingBoard>("Loc23CuttingBoard", Xml("Board", "4"));
  ASSERT_NE(dynamic_cast<CLoc19CuttingBoard*>(board), nullptr);
  // With a cooking time of 4 that is 3 x 4 = 12 taps.
  EXPECT_EQ(board->TapsRequired(), 12) << "three stages of the cooking time's taps";
}

} // namespace
