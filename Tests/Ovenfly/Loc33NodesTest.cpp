/*
 * Tests three place nodes on their own: a cup that is filled by hand, a cream dispenser and a milk
 * steamer. Loc33Kitchen supplies the ingredients, PlaceNode makes the node on its appliance, and
 * the derived fixtures add the appliance and its dishes or timings. Instead of playing through the
 * kitchen, the tests write a node state into the item data, call Update, and look at the state,
 * cook stage, events and counters that follow. A state the node does not accept must stop the
 * program.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Apparatus/ovCombiner.h"
#include "Src/Apparatus/ovDispenser.h"
#include "Src/Apparatus/ovSpawner.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Nodes/ovLoc33CombinerNode.h"
#include "Src/Nodes/ovLoc33DispenserNode.h"
#include "Src/Nodes/ovLoc33SteamerNode.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc7Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;


// The coffee shop, with its ingredients.
class Loc33Kitchen : public Loc7Kitchen {
protected:
  void SetUp() override
  {
    Loc7Kitchen::SetUp();
    game->m_iCurrentLocation = 33;
    cup = LevelledIngredient("Cup", 1, 0);
    espresso = LevelledIngredient("Espresso", 1, 1);
    milk = LevelledIngredient("Milk", 1, 2);
    cream = LevelledIngredient("Cream", 1, 3);
    sugar = LevelledIngredient("Sugar", 1, 4);
  }
  // Letters let a test write a filling as a short string. Sugar is the default, so 'S' and any
  // mistyped letter both give sugar, and the cup has no letter.
  CIngredient* ByName(char name)
  {
    switch (name) {
    case 'E':
      return espresso;
    case 'M':
      return milk;
    case 'C':
      return cream;
    default:
      return sugar;
    }
  }
  // A node of a place of the appliance, shown and in play.
  template <class Node, class Owner>
  std::unique_ptr<Node> PlaceNode(Owner* owner)
  {
    auto node = std::make_unique<Node>("Place", owner, false);
    node->m_iPlace = 1;
    // The tests set item states directly, so the node has to be in play from the start instead of
    // being activated by an item.
    node->m_bShown = node->m_bActive = true;
    return node;
  }
  void Run(CApparatusNode& node, float seconds, float step = 0.25f)
  {
    // The small margin stops a rounding error in t from adding a frame: one second at 0.25 is four
    // updates, at t = 0, 0.25, 0.5 and 0.75.
    for (float t = 0.0f; t < seconds - 1e-4f; t += step)
      node.Update({0.0f, 0.0f}, step);
  }
  int Sent(int id) const
  {
    const std::vector<int> ids = events.Ids();
    return int(std::count(ids.begin(), ids.end(), id));
  }

  CIngredient *cup = nullptr, *espresso = nullptr, *milk = nullptr, *cream = nullptr, *sugar = nullptr;
};

// A tabletop whose cups make a latte of espresso and milk, or a cappuccino
// with cream on top.
class Loc33Cups : public Loc33Kitchen {
protected:
  void SetUp() override
  {
    Loc33Kitchen::SetUp();
    Dish("Latte", {espresso, milk});
    Dish("Cappuccino", {espresso, milk, cream});
    Tools::ApparatusXml xml{{{"Name", "Tabletop"}},
                            {{"Dish", "Latte"}, {"Dish", "Cappuccino"}}};
    Levels(xml, 1, {{"PlaceCount", "1"}});
    tabletop = Create<CCombiner>("Loc33Tabletop", xml);
    node = PlaceNode<CLoc33CombinerNode>(tabletop);
  }
  // Adds to what the node already has; a test that wants a fresh cup clears m_addedIngredients
  // first. The order of the letters is the order of adding, which the recipe key depends on.
  void Fill(const std::string& names)
  {
    for (char name : names)
      node->AddIngredient(ByName(name));
  }

  CCombiner* tabletop = nullptr;
  std::unique_ptr<CLoc33CombinerNode> node;
};

// For "MEC" the earlier M and E are sorted into Espresso_Milk and the cream, added last, follows.
// In "SCE" the espresso stays at the end although it would sort between the other two.
TEST_F(Loc33Cups, TheRecipeKeyIsTheEarlierItemsByNameThenTheLastOneAdded)
{
  struct Case {
    const char* added;
    const char* key;
  };
  const Case cases[] = {{"MEC", "Espresso_Milk_Cream"}, {"SCE", "Cream_Sugar_Espresso"}, {"ME", "Milk_Espresso"},
                        {"M", "Milk"},                  {"", ""}};
  for (const Case& c : cases) {
    node->m_addedIngredients.clear();
    Fill(c.added);
    EXPECT_EQ(node->GetRecipeKey(), c.key) << c.added;
    // A second call has to give the same key, so building it must not disturb the list of added
    // items.
    EXPECT_EQ(node->GetRecipeKey(), c.key) << "asked again: " << c.added;
  }
}

// The order of adding does not matter here, only the exact set: "E" lacks the milk, "EMCS" has
// sugar too many, and "ES" has the right number but the wrong item.
TEST_F(Loc33Cups, ACupHoldingExactlyADishsComponentsNamesIt)
{
  struct Case {
    const char* added;
    const char* dish;
  };
  const Case cases[] = {{"EM", "Latte"}, {"ME", "Latte"}, {"MCE", "Cappuccino"}, {"E", ""},
                        {"EMCS", ""},    {"ES", ""},      {"", ""}};
  for (const Case& c : cases) {
    node->m_addedIngredients.clear();
    Fill(c.added);
    EXPECT_EQ(node->FindDishName(), c.dish) << c.added;
  }
}

// Placed and working are valid states for other nodes, yet a cup rejects them just like the
// unknown 7.
TEST_F(Loc33Cups, AStateTheCupNeverTakesIsFatal)
{
  for (int state : {int(ITEM_NODE_PLACED), int(ITEM_NODE_WORKING), 7}) {
    node->GetItemData().m_eNodeState = state;
    SR_EXPECT_FATAL(node->Update({0.0f, 0.0f}, 0.1f), "BAD EItemNodeState");
  }
}

// A cream dispenser that fills a cup in 1 s.
class Loc33Cream : public Loc33Kitchen {
protected:
  void SetUp() override
  {
    Loc33Kitchen::SetUp();
    Tools::ApparatusXml xml{{{"Name", "CreamDispenser"}, {"BaseIngredient", "Cream"}}};
    Levels(xml, 1, {{"PlaceCount", "1"}, {"CookingTime", "1"}, {"BurnTime", "5"}});
    dispenser = Create<CDispenser>("Loc33CreamDispenser", xml);
    node = PlaceNode<CLoc33DispenserNode>(dispenser);
    picture = Sprite({}, {});
    // The node moves this picture while its item is dragged or flies home, so its offset shows
    // where the item is.
    node->GetItemData().m_pSecondVisual = picture;
    events.sent.clear();
  }

  CDispenser* dispenser = nullptr;
  std::unique_ptr<CLoc33DispenserNode> node;
  L::CSpriteObject* picture = nullptr;
};

// The duration of the flight is worked out during the drag, so the dragged Update has to come
// before the state is set to returning.
TEST_F(Loc33Cream, AnItemReleasedOverNothingJumpsByTheGrabOffsetAndFliesHomeOnce)
{
  CItemData& item = node->GetItemData();
  node->m_grabOffset = {0.1f, 0.0f};
  item.m_eNodeState = ITEM_NODE_DRAGGED;
  node->Update({0.5f, 0.0f}, 0.025f);
  EXPECT_FLOAT_EQ(picture->GetOffset().x, 0.6f) << "pointer plus grab offset";
  EXPECT_FLOAT_EQ(node->m_fFlightDuration, 0.1f) << "0.6 at speed 6";

  item.m_eNodeState = ITEM_NODE_RETURNING;
  node->Update({0.5f, 0.0f}, 0.025f);
  // A quarter of the 0.1 s flight has passed: three quarters of 0.6 is 0.45, and taking off the
  // grab offset of 0.1 leaves 0.35.
  EXPECT_NEAR(picture->GetOffset().x, 0.45f - 0.1f, 1e-5f) << "a quarter of the way, less the grab offset";
  node->Update({0.5f, 0.0f}, 0.05f);
  EXPECT_EQ(item.m_eNodeState, ITEM_NODE_RETURNING) << "still in flight at 0.075 s";
  EXPECT_EQ(Sent(kItemReturned), 0);
  // The flight ends early in these four frames; the rest check that no second return event
  // follows.
  for (int frame = 0; frame < 4; ++frame)
    node->Update({0.5f, 0.0f}, 0.025f);
  EXPECT_EQ(item.m_eNodeState, ITEM_NODE_IDLE);
  EXPECT_FALSE(node->m_bActive);
  EXPECT_EQ(Sent(kItemReturned), 1);
}

TEST_F(Loc33Cream, AFinishedPlaceRestsAtStageTwoWithoutAddingTheBaseAgain)
{
  CItemData& item = node->GetItemData();
  // The cream is put in by hand because the test starts in the working state, past the step that
  // would have filled the place.
  item.AddItem(SItemRecord{cream, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f});
  item.m_eNodeState = ITEM_NODE_WORKING;
  Run(*node, 0.75f);
  EXPECT_EQ(item.m_eNodeState, ITEM_NODE_WORKING);
  // Completes the cooking time of 1 s, far from the burn time of 5 s.
  Run(*node, 0.25f);
  EXPECT_EQ(item.m_eNodeState, ITEM_NODE_IDLE);
  EXPECT_EQ(item.m_iCookStage, 2);
  EXPECT_EQ(item.m_held.size(), 1u) << "the cream is not added twice";
  EXPECT_EQ(dispenser->m_eApparatusState, APPARATUS_STATE_FINISHED);
  EXPECT_EQ(Sent(kCooked), 1);
}

TEST_F(Loc33Cream, HeldItemsSortByNameAndJoinIntoTheirKey)
{
  CItemData& item = node->GetItemData();
  for (CIngredient* held : {sugar, milk, cream, espresso})
    item.AddItem(SItemRecord{held, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f});
  // Joining keeps the order of adding and does not sort; only SortHeldItems changes the order, and
  // it does so in the item itself.
  EXPECT_EQ(node->JoinHeldNames(), "Sugar_Milk_Cream_Espresso");
  node->SortHeldItems();
  EXPECT_EQ(node->JoinHeldNames(), "Cream_Espresso_Milk_Sugar");
}

// A milk steamer whose drinks take 1 s; it notes its over-working
// animations.
class NotingSteamer : public CSpawner, public ISteamerPlaces {
public:
  using CSpawner::CSpawner;
  // Records the place number instead of playing an animation, so a test can count the calls and
  // see which place they were for.
  void PlayOverWorking(int place) override { overWorking.push_back(place); }
  std::vector<int> overWorking;
};

class Loc33Steamer : public Loc33Kitchen {
protected:
  void SetUp() override
  {
    Loc33Kitchen::SetUp();
    Tools::ApparatusXml xml{{{"Name", "MilkSteamer"}}, {{"Ingredient", "Milk"}}};
    Levels(xml, 1, {{"PlaceCount", "1"}, {"CookingTime", "1"}});
    // Add takes a plain pointer, so it is released from the one Parse returns. Item nodes and
    // level are then set up by hand in the two calls below.
    steamer = Add(Parse<NotingSteamer>(xml, 7).release());
    steamer->CreateItemNodes();
    steamer->SetUpgradeLevel(0, true);
    node = PlaceNode<CLoc33SteamerNode>(steamer);
    // Sets the finished product beforehand; its name is what the tasks receive as the dish.
    node->GetItemData().SetOutputItem(milk, true);
    events.sent.clear();
  }
  float Counter() const { return game->GetCurrentLocationSave()->kitchenCounter; }

  NotingSteamer* steamer = nullptr;
  std::unique_ptr<CLoc33SteamerNode> node;
};

TEST_F(Loc33Steamer, EveryDrinkCountsATenthAndLeavesTheSteamerOverWorking)
{
  CItemData& item = node->GetItemData();
  const float before = Counter();
  for (int drink = 1; drink <= 2; ++drink) {
    item.m_eNodeState = ITEM_NODE_WORKING;
    // The drink before left the stage at 2, so it has to go back to 0 for another round of work.
    item.m_iCookStage = 0;
    Run(*node, 0.75f);
    EXPECT_NEAR(Counter(), before + 0.1f * float(drink - 1), 1e-5f) << drink;
    Run(*node, 0.25f);
    EXPECT_NEAR(Counter(), before + 0.1f * float(drink), 1e-5f) << drink;
    EXPECT_EQ(item.m_eNodeState, ITEM_NODE_IDLE);
    EXPECT_EQ(item.m_iCookStage, 2);
  }
  EXPECT_EQ(steamer->overWorking, (std::vector<int>{1, 1}));
  EXPECT_EQ(tasks->used, (std::vector<std::string>{"MilkSteamer", "MilkSteamer"}));
  EXPECT_EQ(tasks->dishes, (std::vector<std::string>{"Milk", "Milk"}));
  EXPECT_EQ(Sent(kCooked), 2);
}

TEST_F(Loc33Steamer, AStateAboveTrashedIsFatal)
{
  node->GetItemData().m_eNodeState = 7;
  SR_EXPECT_FATAL(node->Update({0.0f, 0.0f}, 0.1f), "BAD EItemNodeState");
}

} // namespace
