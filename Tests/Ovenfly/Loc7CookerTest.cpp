/*
 * Checks when a cooker's "Active" parts show and hide as items arrive, are taken or are used. The
 * fixture binds two places and three parts, and one test runs a chain of steps on the same cooker,
 * comparing the parts' visibility after each step through Shown().
 */
#include <functional>

#include "Src/Apparatus/Location7/ovLoc7Cooker.h"
#include "Tests/Ovenfly/Loc7Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A waffle iron with two places side by side cooking 2 s; "Active" parts of
// place 1, place 2 and of no place.
class Loc7Cookers : public Loc7Kitchen {
protected:
  void SetUp() override
  {
    Loc7Kitchen::SetUp();
    LevelledIngredient("Waffle", 1, 0);
    Tools::ApparatusXml xml{{{"Name", "WaffleIron"}, {"BaseIngredient", "Waffle"}}, {{"Ingredient", "Waffle"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "2"}, {"BurnTime", "9"}, {"ActivateTime", "1"}});
    cooker = Create<CLoc7Cooker>("Loc7Cooker", xml);
    // The body zone lies apart from the places: a tap on it starts a waffle, while a tap on a
    // place takes the finished one.
    cooker->BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kBody, {2.0f, 0.5f}), nullptr);
    for (int place = 1; place <= 2; ++place) {
      cooker->BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, Spot(place), {0.4f, 0.4f}), nullptr);
      cooker->BindLayoutObject(Sprite({{"ApparatusPart", "Output"}, {"IngredientCondition", "Cooked"}, {"Ingredient_Loc07", "Waffle"}},
                                      {{"PlaceNR", place}}, Spot(place)), nullptr);
    }
    parts = {Sprite({{"ApparatusState", "Active"}}, {{"PlaceNR", 1}}), Sprite({{"ApparatusState", "Active"}}, {{"PlaceNR", 2}}),
             Sprite({{"ApparatusState", "Active"}}, {{"ApparatusUpgrade", 0}})};
    for (L::IObject* part : parts)
      cooker->BindLayoutObject(part, nullptr);
    // Runs after the parts are bound, so that the test starts with all of them hidden.
    cooker->RefreshVisuals();
  }
  static Vector2 Spot(int place) { return {-0.5f + float(place - 1), 0.5f}; }
  // One digit per part in the order of parts: place 1, place 2, no place.
  std::string Shown() const
  {
    std::string shown;
    for (const L::IObject* part : parts)
      shown += part->IsVisible() ? "1" : "0";
    return shown;
  }
  // Run(3.0f) makes six updates. That is past the cooking time of 2 s and well short of the burn
  // time of 9 s, so the waffle is done and not burnt.
  void Run(float seconds)
  {
    for (float t = 0.0f; t < seconds; t += 0.5f)
      cooker->Update({9.0f, 9.0f}, 0.5f);
  }

  static constexpr Vector2 kBody{0.0f, -0.5f};
  CLoc7Cooker* cooker = nullptr;
  std::vector<L::IObject*> parts;
  IItemNode* slot = nullptr;
};

TEST_F(Loc7Cookers, ActivePartsShowOnAnArrivalAndHideOnATakeOrAUse)
{
  ASSERT_EQ(cooker->m_lStateParts.size(), 3u);
  ASSERT_EQ(Shown(), "000");
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* shown; // place 1, place 2, no place
  };
  // The steps build on each other and cannot be reordered. The part without a place follows the
  // latest event, not the busy places: taking from 1 gives "010", hiding it although the part of
  // place 2 still shows, and the arrival on 1 brings it back.
  const Step steps[] = {
      {"arrival on 2", [&] { cooker->OnItemArrived(2); }, "011"},
      {"cooked on 1", [&] {
         ASSERT_EQ(cooker->OnTap(kBody, &slot), CApparatus::kTapUsed);
         Run(3.0f);
         ASSERT_EQ(cooker->FindPlaceNode(1)->GetItemData().m_iCookStage, 2);
       }, "111"},
      {"taken from 1", [&] { ASSERT_EQ(cooker->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted); }, "010"},
      {"arrival on 1", [&] { cooker->OnItemArrived(1); }, "111"},
      {"used on 2", [&] { cooker->OnItemUsed(2); }, "100"},
  };
  for (const Step& step : steps) {
    // A failed ASSERT inside a step leaves just that lambda, so the comparison below still runs
    // and names the step.
    step.act();
    EXPECT_EQ(Shown(), step.shown) << step.what;
  }
}

} // namespace
