/*
 * Drops filled cups on a one-place cream dispenser, lets its time run and checks the chosen input,
 * the finished dish and the pictures shown. A single carried node stands for the cup brought from
 * another apparatus; Drop refills it and releases it over the place, and Run advances the
 * dispenser to the end of its 2 s. The input picked at the drop decides both which scene is shown
 * and which output is made. It outlives the dish, so tests that need a fresh start reset the
 * dispenser first, while one test depends on the input being kept.
 */
#include <algorithm>

#include "Src/Apparatus/Location21/ovLoc21CreamDispenser.h"
#include "Src/Game/ovGameData.h"
#include "Tests/Ovenfly/Loc21Support.h"
#include "Tests/Ovenfly/SpriteScreen.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// A dispenser adding cream in 2 s to cups of espresso, mocha, both (mocha
// first in the recipe) or milk; espresso and mocha are its inputs. Its
// outputs, in equipment order: CreamEspressoA, CreamMocha, CreamBoth,
// CreamEspressoB, CreamMilk. Each input has an output scene with its own
// picture and its cream picture.
class Loc21CreamDispensers : public Loc21Kitchen {
protected:
  void SetUp() override
  {
    Loc21Kitchen::SetUp();
    cup = LevelledIngredient("Cup", 1, 0);
    espresso = LevelledIngredient("Espresso", 1, 1);
    mocha = LevelledIngredient("Mocha", 1, 2);
    milk = LevelledIngredient("Milk", 1, 3);
    cream = LevelledIngredient("Cream", 1, 4);
    espressoCup = Dish("EspressoCup", {cup, espresso});
    mochaCup = Dish("MochaCup", {cup, mocha});
    // Mocha stands before espresso here, and that order decides which of the two inputs is chosen.
    bothCup = Dish("BothCup", {cup, mocha, espresso});
    milkCup = Dish("MilkCup", {cup, milk});
    creamEspressoA = Dish("CreamEspressoA", {cup, espresso, cream});
    creamBoth = Dish("CreamBoth", {cup, mocha, espresso, cream});
    creamEspressoB = Dish("CreamEspressoB", {cup, espresso, cream});
    creamMilk = Dish("CreamMilk", {cup, milk, cream});
    // Not kept in a member because no test compares with it: a mocha cup ends as CreamBoth, which
    // comes later in the equipment.
    Dish("CreamMocha", {cup, mocha, cream});
    Tools::ApparatusXml xml{{{"Name", "CreamDispenser"}, {"BaseIngredient", "Cream"}},
                            {{"Dish", "CreamEspressoA"},
                             {"Dish", "CreamMocha"},
                             {"Dish", "CreamBoth"},
                             {"Dish", "CreamEspressoB"},
                             {"Dish", "CreamMilk"}}};
    xml.extra = {Tools::MakeInputNode({"Espresso", "Mocha"})};
    Levels(xml, 1, {{"PlaceCount", "1"}, {"CookingTime", "2"}});
    dispenser = Create<CLoc21CreamDispenser>("Loc21CreamDispenser", xml);
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}, {"ApparatusUpgrade", 0}}, {}, {0.4f, 0.4f}));
    for (const char* input : {"Espresso", "Mocha"})
      Bind(Scene(std::string(input) + "Parts",
                 {Picture(input, input, {{"IngredientUpgrade", 0}}),
                  Picture(std::string(input) + "Cream", "Cream", {{"IngredientUpgrade", 0}})},
                 {{"ApparatusPart", "string", "Output"}, {"Ingredient_Loc21", "string", input},
                  {"ApparatusUpgrade", "int", "0"}}));
    dispenser->RefreshVisuals();
    dispenser->ResetAll();
    // Gives the carried node an apparatus of origin other than the dispenser.
    machine = Add(new CGenericApparatus("CoffeeMaker", "", 3, game.get(), &dispatcher));
    carried = std::make_unique<CItemNode>("Coffee", machine, true);
  }
  void TearDown() override
  {
    // The node was built with a pointer to the coffee maker, so it goes before the kitchen is torn
    // down.
    carried.reset();
    objects.clear();
    Loc21Kitchen::TearDown();
  }

  void Bind(L::IObject* object) { EXPECT_FALSE(dispenser->BindLayoutObject(object, nullptr)); }
  // Reuses the one carried node, so everything left from an earlier drop is cleared before the new
  // dish is set. The node has to be in the dragged state when it is released. Returns whether the
  // dispenser took it.
  bool Drop(CDish* dish)
  {
    CItemData& data = carried->GetItemData();
    data.Clear();
    data.m_held.clear();
    data.SetOutputItem(dish, true);
    data.m_eNodeState = ITEM_NODE_DRAGGED;
    return dispenser->OnPointerUp({0.0f, 0.0f}, carried.get());
  }
  // Advances in steps of 0.5 s with the pointer far from the place. The small margin keeps
  // rounding from adding a step: 2 s gives four updates, at t = 0, 0.5, 1 and 1.5. A time that is
  // no multiple of 0.5 is rounded up, so 0.7 s would run 1 s.
  void Run(float seconds)
  {
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.5f)
      dispenser->Update({9.0f, 9.0f}, 0.5f);
  }
  CItemData& Place() { return dispenser->FindPlaceNode(1)->GetItemData(); }
  // The shown pictures of the shown input scenes.
  std::vector<std::string> ShownPictures() const
  {
    std::vector<std::string> shown;
    // Pictures inside a hidden scene are left out even if their own flag says visible, since the
    // scene hides them.
    for (const auto& [input, scenes] : dispenser->m_mInputParts)
      for (const L::IObject* scene : scenes)
        if (scene->IsVisible())
          for (const L::IObject* child : Children(scene))
            if (child->IsVisible())
              shown.emplace_back(child->GetName());
    return shown;
  }

  CIngredient *cup = nullptr, *espresso = nullptr, *mocha = nullptr, *milk = nullptr, *cream = nullptr;
  CDish *espressoCup = nullptr, *mochaCup = nullptr, *bothCup = nullptr, *milkCup = nullptr;
  CDish *creamEspressoA = nullptr, *creamBoth = nullptr, *creamEspressoB = nullptr, *creamMilk = nullptr;
  CLoc21CreamDispenser* dispenser = nullptr;
  CGenericApparatus* machine = nullptr;
  std::unique_ptr<CItemNode> carried;
};

TEST_F(Loc21CreamDispensers, TheFirstRecipeIngredientThatIsAnInputIsChosen)
{
  struct Case {
    CDish* dish;
    CIngredient* input;
    const char* picture;
  };
  // BothCup is searched as cup, mocha, espresso: the cup is no input, mocha is, so the search ends
  // before espresso.
  for (const Case& c : {Case{espressoCup, espresso, "Espresso"}, Case{mochaCup, mocha, "Mocha"},
                        Case{bothCup, mocha, "Mocha"}}) {
    SCOPED_TRACE(c.dish->GetName());
    // Clears the previous case, so each cup is dropped on an empty place.
    dispenser->ResetAll();
    dispenser->OnItemUsed(1);
    ASSERT_TRUE(Drop(c.dish));
    EXPECT_EQ(dispenser->m_pCurrentInput, c.input);
    // Checked before any time has run, so the input's own picture shows and its cream picture does
    // not yet.
    EXPECT_EQ(ShownPictures(), std::vector<std::string>{c.picture});
  }
}

TEST_F(Loc21CreamDispensers, TheLastOutputMadeFromTheInputInEquipmentOrderWins)
{
  struct Case {
    CDish* dish;
    CDish* made;
  };
  // Espresso is in CreamEspressoA, CreamBoth and CreamEspressoB, and the last wins. Mocha is in
  // CreamMocha and CreamBoth, so a cup with mocha alone still ends as CreamBoth.
  for (const Case& c : {Case{espressoCup, creamEspressoB}, Case{mochaCup, creamBoth}}) {
    SCOPED_TRACE(c.dish->GetName());
    dispenser->ResetAll();
    dispenser->OnItemUsed(1);
    ASSERT_TRUE(Drop(c.dish));
    Run(2.0f);
    EXPECT_EQ(Place().m_pOutputItem, c.made);
    EXPECT_EQ(Place().m_held.back().item, cream);
  }
  EXPECT_EQ(ShownPictures(), std::vector<std::string>{"MochaCream"}) << "the cream of the input";
}

TEST_F(Loc21CreamDispensers, ADishWithoutAnInputIsDispensedWithThePreviousInputsParts)
{
  ASSERT_TRUE(Drop(espressoCup));
  Run(2.0f);
  // Frees the place without ResetAll, because the test needs the input of the first cup to be
  // still set when the milk cup lands.
  dispenser->OnItemUsed(1);
  ASSERT_TRUE(Drop(milkCup));
  EXPECT_EQ(dispenser->m_pCurrentInput, espresso) << "kept";
  Run(2.0f);
  EXPECT_EQ(Place().m_pOutputItem, creamMilk) << "not an espresso dish: it holds no espresso";
  // The dish comes from the milk, but the scene belongs to the kept input, so espresso's cream
  // picture is shown.
  EXPECT_EQ(ShownPictures(), std::vector<std::string>{"EspressoCream"});
}

TEST_F(Loc21CreamDispensers, PickingTheDishUpCarriesItAndHidesTheInputScene)
{
  ASSERT_TRUE(Drop(espressoCup));
  Run(2.0f);
  dispenser->TakeItem(dispenser->FindPlaceNode(1));
  // This local name hides the fixture's carried node; it is the data of the dispenser's own drag
  // node, which TakeItem fills.
  const CItemData& carried = dispenser->m_pDragNode->GetItemData();
  EXPECT_EQ(carried.m_pOutputItem, creamEspressoB);
  EXPECT_EQ(carried.m_eNodeState, ITEM_NODE_DRAGGED);
  EXPECT_FALSE(dispenser->FindPlaceNode(1)->m_bActive);
  EXPECT_TRUE(ShownPictures().empty());
}

TEST_F(Loc21CreamDispensers, ReleasingTwiceReleasesTheHeldPicturesOnce)
{
  // Counts its own requests, which makes every acquire and release visible. It lives on the stack,
  // so the picture that refers to it must be gone before the test returns.
  PlainResource resource;
  auto* picture = Sprite({{"ApparatusPart", "DragableItem"}, {"Ingredient_Loc21", "Espresso"}},
                         {{"IngredientUpgrade", 0}});
  auto* image = new WhitePicture(nullptr);
  picture->SetImageSource(image);
  image->SetAsset(&resource);
  Bind(picture);
  location->m_bBuilt = true;
  dispenser->AcquireResources();
  EXPECT_GT(resource.m_iRequestCount, 0);
  EXPECT_FALSE(dispenser->m_lHeldResources.empty());
  dispenser->ReleaseResources();
  EXPECT_EQ(resource.m_iRequestCount, 0);
  EXPECT_TRUE(dispenser->m_lHeldResources.empty());
  // The second call finds an empty list of held resources, so the count stays at 0 and does not
  // drop below it.
  dispenser->ReleaseResources();
  EXPECT_EQ(resource.m_iRequestCount, 0) << "nothing is let go twice";
  location->m_bBuilt = false;
  // Done here and not left to TearDown, which runs after the local resource has been destroyed.
  objects.clear();
}

} // namespace
