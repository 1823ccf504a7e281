/*
 * Checks a cooker that collects a recipe from taps on ingredient zones, one step at a time, and
 * then cooks it as a dish. Cooker() builds one from a list of steps, binds its zones and pictures,
 * and then refreshes and resets it, so that a test starts with no step taken. m_nCurrentOrder
 * holds the order of the last accepted step, and items after the base wait in m_lPendingItems
 * until the closing tap moves the recipe to a free place. The tests read these two, the events,
 * the sounds and the pictures.
 */
#include <string>
#include <vector>

#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Apparatus/Location32/ovLoc32TwoStepsCooker.h"
#include "Tests/Ovenfly/Loc32Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A pizza oven whose recipe is dough (the base ingredient, order 1), cheese
// (order 2) and ham (order 3, the closing zone), each zone in a row above
// the places, each with a picture inside the machine.
class Loc32TwoSteps : public Loc32Kitchen {
protected:
  void SetUp() override
  {
    Loc32Kitchen::SetUp();
    dough = LevelledIngredient("Dough", 1, 0);
    cheese = LevelledIngredient("Cheese", 1, 1);
    ham = LevelledIngredient("Ham", 1, 2);
    // The dish has the same three ingredients as the steps of Pizzas(), which lets the closing tap
    // find it as the output.
    pizza = Dish("Pizza", {dough, cheese, ham});
  }

  // The orders are passed as text, so that a step can also have an empty one. Without zones the
  // cooker still gets its place zones and pictures, but nothing that a tap on an ingredient could
  // hit.
  CLoc32TwoStepsCooker* Cooker(int places, std::vector<std::pair<std::string, std::string>> steps, bool zones = true)
  {
    Tools::ApparatusXml xml{{{"Name", "Oven"}, {"BaseIngredient", "Dough"}}, {{"Dish", "Pizza"}}};
    Levels(xml, 1, {{"PlaceCount", std::to_string(places)}, {"CookingTime", "2"}, {"BurnTime", "9"}});
    xml.extra = {Tools::MakeOrderedInputNode(steps)};
    auto* cooker = Create<CLoc32TwoStepsCooker>("Loc32TwoStepsCooker", xml);
    GiveSound(*cooker, APPARATUS_SOUND_BROKEN_FINISHED_IDLE);
    // Place zones pass a place number to Square(). The ingredient zones below leave it at -1 and
    // name an ingredient instead, though they mostly share the part name SelectionZone.
    for (int place = 1; place <= places; ++place)
      cooker->BindLayoutObject(Square(Spot(place), {{"ApparatusPart", "SelectionZone"}}, place), nullptr);
    // Ham's zone is an Output, which makes it the closing one. The name is compared as a
    // std::string because == on two plain character pointers would compare addresses.
    if (zones)
      for (const char* name : {"Dough", "Cheese", "Ham"})
        cooker->BindLayoutObject(
            Square(Zone(name), {{"ApparatusPart", name == std::string("Ham") ? "Output" : "SelectionZone"},
                                {"Ingredient_Loc32", name}}),
            nullptr);
    // The order of this list is the order of the digits in Shown().
    for (const char* name : {"Dough", "Cheese", "Ham"})
      pictures.push_back(
          Sprite({{"ApparatusPart", "Output"}, {"Ingredient_Loc32", name}}, {{"IngredientUpgrade", 0}}, Zone(name)));
    for (L::IObject* picture : pictures)
      cooker->BindLayoutObject(picture, nullptr);
    cooker->RefreshVisuals();
    cooker->ResetAll();
    cooker->RefreshPresentation();
    return cooker;
  }
  // The fourth step names no ingredient of the fixture and has no order; the recipe is expected to
  // close at Ham all the same.
  CLoc32TwoStepsCooker* Pizzas(int places = 1)
  {
    return Cooker(places, {{"Dough", "1"}, {"Cheese", "2"}, {"Ham", "3"}, {"NoName", ""}});
  }
  // Any name but Dough and Cheese gives Ham's position, so a tap beside the zones needs a point of
  // its own. The zones are 0.5 apart and reach 0.2 to each side, so no two overlap.
  static Vector2 Zone(const std::string& name)
  {
    return {name == "Dough" ? -0.5f : name == "Cheese" ? 0.0f : 0.5f, -0.5f};
  }
  static Vector2 Spot(int place) { return {-0.5f + 0.5f * float(place - 1), 0.5f}; }
  int Tap(CLoc32TwoStepsCooker* cooker, const char* name) { return cooker->OnTap(Zone(name), nullptr); }
  // One digit for each bound picture: "010" means that cheese alone is visible. The list grows
  // with every cooker built, so a test with several must clear it or the string gets longer.
  std::string Shown() const
  {
    std::string shown;
    for (const L::IObject* picture : pictures)
      shown += picture->IsVisible() ? "1" : "0";
    return shown;
  }

  CIngredient* dough = nullptr;
  CIngredient* cheese = nullptr;
  CIngredient* ham = nullptr;
  CDish* pizza = nullptr;
  std::vector<L::IObject*> pictures;
};

TEST_F(Loc32TwoSteps, TheInputStepsAreReadWithTheirOrder)
{
  // Four steps give three inputs. The one with an empty name is dropped, the unknown Olive is kept
  // with a null ingredient and its order 4, and Ham's empty order reads as 0.
  CLoc32TwoStepsCooker* cooker = Cooker(1, {{"Dough", "1"}, {"", "2"}, {"Olive", "4"}, {"Ham", ""}});
  ASSERT_EQ(cooker->m_lInputs.size(), 3u);
  EXPECT_EQ(cooker->m_lInputs[0].ingredient, dough);
  EXPECT_EQ(cooker->m_lInputs[0].order, 1);
  EXPECT_EQ(cooker->m_lInputs[1].ingredient, nullptr);
  EXPECT_EQ(cooker->m_lInputs[1].order, 4);
  EXPECT_EQ(cooker->m_lInputs[2].order, 0);
}

TEST_F(Loc32TwoSteps, TapsFollowTheOrderOneStepAtATime)
{
  struct Case {
    const char* name;
    std::vector<const char*> taps;
    int lastResult;
    int order;
    size_t pending;
    int sounds;
    const char* shown; // dough, cheese, ham
  };
  // An accepted intermediate step also returns kTapNotHandled, so it shows only in the order, the
  // sound and the picture. Dough, Cheese, Ham plays two sounds, as the closing step plays none,
  // and ends at order 0 with nothing pending and Ham's picture shown.
  const Case cases[] = {
      {"order 2 first does nothing", {"Cheese"}, CApparatus::kTapNotHandled, 0, 0, 0, "000"},
      {"order 1 twice is taken once", {"Dough", "Dough"}, CApparatus::kTapNotHandled, 1, 0, 1, "100"},
      {"the base adds no pending record", {"Dough"}, CApparatus::kTapNotHandled, 1, 0, 1, "100"},
      {"an intermediate step", {"Dough", "Cheese"}, CApparatus::kTapNotHandled, 2, 1, 2, "010"},
      {"a tap beside every zone", {"Dough", "Nowhere"}, CApparatus::kTapNotHandled, 1, 0, 1, "100"},
      {"the closing step cooks", {"Dough", "Cheese", "Ham"}, CApparatus::kTapUsed, 0, 0, 2, "001"},
  };
  for (const Case& c : cases) {
    pictures.clear();
    CLoc32TwoStepsCooker* cooker = Pizzas();
    // Compared as a difference, so that plays from before the taps do not count.
    const int before = Plays(*cooker, APPARATUS_SOUND_BROKEN_FINISHED_IDLE);
    int result = -1;
    for (const char* name : c.taps)
      result = std::string(name) == "Nowhere" ? cooker->OnTap({3.0f, 3.0f}, nullptr) : Tap(cooker, name);
    EXPECT_EQ(result, c.lastResult) << c.name;
    EXPECT_EQ(cooker->m_nCurrentOrder, c.order) << c.name;
    EXPECT_EQ(cooker->m_lPendingItems.size(), c.pending) << c.name;
    EXPECT_EQ(Plays(*cooker, APPARATUS_SOUND_BROKEN_FINISHED_IDLE) - before, c.sounds) << c.name;
    EXPECT_EQ(Shown(), c.shown) << c.name;
  }
}

TEST_F(Loc32TwoSteps, TheClosingStepCooksTheRecipeAsItsDish)
{
  CLoc32TwoStepsCooker* cooker = Pizzas();
  // Cleared after the cooker is built, so that the first event belongs to the first tap.
  events.sent.clear();
  for (const char* name : {"Dough", "Cheese", "Ham"})
    Tap(cooker, name);
  CItemNode* place = cooker->FindPlaceNode(1);
  EXPECT_TRUE(place->m_bActive);
  EXPECT_EQ(place->GetItemData().m_pOutputItem, pizza);
  EXPECT_EQ(place->GetItemData().m_eNodeState, ITEM_NODE_PLACED);
  const std::vector<SentEvent> combined = {
      {int(EUserEventType::CombinedIngredient), "Oven", "Dough", -1},
      {int(EUserEventType::CombinedIngredient), "Oven", "Cheese", -1},
  };
  // The events of Dough and Cheese must come first and Ham's last; others may lie between them.
  // All three carry place -1, even the closing one, which does fill a place.
  ASSERT_GE(events.sent.size(), 2u);
  EXPECT_EQ(std::vector<SentEvent>(events.sent.begin(), events.sent.begin() + 2), combined);
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::CombinedIngredient), "Oven", "Ham", -1}));
}

TEST_F(Loc32TwoSteps, TheClosingZoneWaitsForAFreePlace)
{
  CLoc32TwoStepsCooker* cooker = Pizzas();
  for (const char* name : {"Dough", "Cheese", "Ham"})
    ASSERT_NE(Tap(cooker, name), -1);
  // The only place cooks: the next recipe's closing tap keeps it pending.
  for (const char* name : {"Dough", "Cheese"})
    Tap(cooker, name);
  // The refused tap must change nothing: the order stays at 2 and cheese stays pending. Dough is
  // missing from the pending items because the base adds no record.
  EXPECT_EQ(Tap(cooker, "Ham"), CApparatus::kTapNotHandled);
  EXPECT_EQ(cooker->m_nCurrentOrder, 2);
  ASSERT_EQ(cooker->m_lPendingItems.size(), 1u);
  EXPECT_EQ(cooker->m_lPendingItems[0].item, cheese);
  CItemNode* place = cooker->FindPlaceNode(1);
  // The dish was served: the place stands empty with its base again.
  place->Reset();
  place->GetItemData().m_eNodeState = ITEM_NODE_IDLE;
  // Ham alone completes the waiting recipe; Dough and Cheese need not be tapped again.
  EXPECT_EQ(Tap(cooker, "Ham"), CApparatus::kTapUsed);
  EXPECT_EQ(cooker->m_nCurrentOrder, 0);
  EXPECT_TRUE(cooker->m_lPendingItems.empty());
  EXPECT_EQ(place->GetItemData().m_pOutputItem, pizza);
}

TEST_F(Loc32TwoSteps, StepsWithoutOrderOrZoneAreNeverTapped)
{
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> steps;
    bool zones;
  };
  // A step without an order reads as 0 and so is never the next one after the current order 0.
  // Without zones the orders are right, but the taps hit nothing.
  const Case cases[] = {
      {"no Order", {{"Dough", ""}, {"Cheese", ""}, {"Ham", ""}}, true},
      {"no zones", {{"Dough", "1"}, {"Cheese", "2"}, {"Ham", "3"}}, false},
  };
  for (const Case& c : cases) {
    CLoc32TwoStepsCooker* cooker = Cooker(1, c.steps, c.zones);
    for (const char* name : {"Dough", "Cheese", "Ham"})
      EXPECT_EQ(Tap(cooker, name), CApparatus::kTapNotHandled) << c.name;
    EXPECT_EQ(cooker->m_nCurrentOrder, 0) << c.name;
    EXPECT_FALSE(cooker->FindPlaceNode(1)->m_bActive) << c.name;
    const Vector2 at = cooker->GetPartPosition("SelectionZone", 1);
    EXPECT_FLOAT_EQ(at.x + at.y, 0.0f) << c.name;
  }
}

TEST_F(Loc32TwoSteps, APartPositionIsTheZoneOfTheStepOfThatOrder)
{
  CLoc32TwoStepsCooker* cooker = Pizzas();
  struct Case {
    const char* part;
    int key;
    Vector2 expected;
  };
  // Here the key is a step's order, not a place. An order that no step has, and another part name,
  // give the origin. Cheese's zone is at (0, -0.5), so y alone tells it from that answer.
  const Case cases[] = {
      {"SelectionZone", 2, Zone("Cheese")},
      {"SelectionZone", 3, Zone("Ham")},
      {"SelectionZone", 7, {0.0f, 0.0f}},
      {"TableIngredient", 1, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    const Vector2 at = cooker->GetPartPosition(c.part, c.key);
    EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.part << c.key;
    EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.part << c.key;
  }
}

TEST_F(Loc32TwoSteps, APresentationResetDropsTheRecipe)
{
  CLoc32TwoStepsCooker* cooker = Pizzas();
  Tap(cooker, "Dough");
  Tap(cooker, "Cheese");
  // At this point the order is 2 and cheese is pending, so there is a half-made recipe to drop.
  cooker->RefreshPresentation();
  EXPECT_EQ(cooker->m_nCurrentOrder, 0);
  EXPECT_TRUE(cooker->m_lPendingItems.empty());
  EXPECT_EQ(Shown(), "000");
}

TEST_F(Loc32TwoSteps, IdleEffectsOfShownPlacesWarmUpOneAfterAnother)
{
  // Two places but three effects: the one for place 3 is bound as well and has to stay hidden.
  CLoc32TwoStepsCooker* cooker = Cooker(2, {{"Dough", "1"}});
  cooker->m_fWarmUpSpacing = 0.25f;
  std::vector<L::CEffectObject*> idle;
  for (int place = 1; place <= 3; ++place) {
    idle.push_back(Effect({{"ApparatusState", "Idle"}}, {{"PlaceNR", place}}));
    EXPECT_FALSE(cooker->BindLayoutObject(idle.back(), nullptr));
  }
  // Despite its name, this is the call after which the idle effects are shown and warmed up. Each
  // further shown effect gets one spacing more: place 1 starts at 0, place 2 at 0.25.
  cooker->RefreshBreakdownEligibility();
  EXPECT_TRUE(idle[0]->IsVisible());
  EXPECT_TRUE(idle[1]->IsVisible());
  EXPECT_FALSE(idle[2]->IsVisible());
  EXPECT_TRUE(Playing(idle[0]));
  EXPECT_FLOAT_EQ(idle[0]->GetEmitter()->GetProgress(), 0.0f);
  EXPECT_NEAR(idle[1]->GetEmitter()->GetProgress(), 0.25f, 0.01f);
  // Shown effects go on with the frames; the hidden one stays where it is.
  cooker->Update({9.0f, 9.0f}, 0.5f);
  // Half a second moves both on by the same amount, 0 to 0.5 and 0.25 to 0.75, so the effects stay
  // apart by the spacing.
  EXPECT_NEAR(idle[0]->GetEmitter()->GetProgress(), 0.5f, 0.01f);
  EXPECT_NEAR(idle[1]->GetEmitter()->GetProgress(), 0.75f, 0.01f);
}

} // namespace
