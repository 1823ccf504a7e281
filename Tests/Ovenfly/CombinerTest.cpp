/*
 * Drives a combiner board through taps, pointer moves, releases and time steps, and checks what
 * its plates hold, which dish they have become and which events were posted. The fixture registers
 * ingredients and dishes, and Build then turns a list of dish names into a board with its zones
 * and pictures at fixed spots. From there a test usually serves the base with a tap on the table,
 * drops a carried ingredient on a plate or drags the plate away, and reads the plate back by its
 * place, counted from 1. Dishes have to be registered before the Build that names them, and the
 * event record starts empty after each Build.
 */
#include <fstream>

#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovCombiner.h"
#include "Src/Apparatus/ovHeap.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovMouseInput.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;


using Names = std::vector<std::string>;

// A sandwich board: buns served from the stock on the table (a zone below
// the plates), cheese and ham put on them. Plates stand in a row 0.5 apart
// at y 0.5, each with a raw and a combined picture of every ingredient.
class Combiners : public KitchenNodeTest {
protected:
  void SetUp() override
  {
    // The base fixture goes first: the code below already uses its location, game and dispatcher.
    KitchenNodeTest::SetUp();
    int index = 0;
    for (const char* name : {"Bun", "Cheese", "Ham", "Fish"}) {
      CIngredient* ingredient = Ingredient(name);
      // Indices follow the list: Bun 0, Cheese 1, Ham 2, Fish 3. The expiry test finds the cheese
      // picture by this index.
      location->m_ingredientIndices.Insert(index++, name);
      SIngredientUpgrade first;
      ingredient->AddUpgrade(first);
      ingredient->SetUpgradeLevel(0, true);
      ingredients[name] = ingredient;
    }
    // CheeseBun and CheeseBun2 share their components on purpose, for the test of equal dishes.
    // Fish is in no dish, so it serves as the ingredient that plates refuse.
    Dish("PlainBun", {"Bun"});
    Dish("CheeseBun", {"Bun", "Cheese"});
    Dish("Sandwich", {"Bun", "Cheese", "Ham"});
    Dish("CheeseBun2", {"Bun", "Cheese"});
    // The shelf owns the nodes made by Carried, so a carried ingredient comes from an apparatus
    // other than the board.
    shelf = Add(new CGenericApparatus("Shelf", "", 7, game.get(), &dispatcher));
  }
  void TearDown() override
  {
    // The carried node was built with a pointer to the shelf, so it goes before the base fixture
    // is torn down.
    carried.reset();
    objects.clear();
    KitchenNodeTest::TearDown();
  }

  CDish* Dish(const char* name, std::vector<const char*> components)
  {
    // Components must be names that SetUp has put in the map: operator[] on an unknown name would
    // add a null ingredient to the list.
    std::vector<CIngredient*> list;
    for (const char* component : components)
      list.push_back(ingredients[component]);
    // The index is the size before the push, so it equals the dish's position in the vector; SetUp
    // takes 0 to 3 and the next dish gets 4.
    location->m_dishIndices.Insert(int(dishes.size()), name);
    dishes.push_back(ApparatusTest::Dish(name, list));
    return dishes.back();
  }
  // A combiner of those dishes with places plates; the table stock serves
  // one plate per tap unless the attributes say otherwise.
  CCombiner* Build(Names outputs, int places = 3, Tools::XmlAttributes extra = {})
  {
    Tools::ApparatusXml xml{{{"Name", "Board"}, {"BaseIngredient", "Bun"}}};
    for (const auto& attribute : extra)
      xml.attributes.push_back(attribute);
    // The order of the outputs is kept, because it decides between dishes of equal size.
    for (const std::string& output : outputs)
      xml.outputs.push_back({"Dish", output});
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", std::to_string(places)}});
    // A test may build several boards; this pointer then means the latest one, and the helpers
    // below work on that board.
    combiner = Add(Parse<CCombiner>(xml, 2).release());
    combiner->CreateItemNodes();
    combiner->SetUpgradeLevel(0, true);
    GiveSound(*combiner, APPARATUS_SOUND_OBJ_DRAGED);
    // This zone has no PlaceNR and stands for the table; the zones in the loop carry a PlaceNR and
    // belong to the plates.
    Bind(Object<L::CSpriteObject>({{"ApparatusPart", "SelectionZone"}}, {}, kTable, {2.0f, 0.4f}));
    for (int place = 1; place <= places; ++place) {
      Bind(Object<L::CSpriteObject>({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, Spot(place), {0.3f, 0.3f}));
      // Six pictures per plate: three ingredients in two conditions. Fish gets none, as no plate
      // shows it.
      for (const char* name : {"Bun", "Cheese", "Ham"})
        for (const char* condition : {"Raw", "Combined"}) {
          std::vector<std::pair<const char*, const char*>> texts = {
              {"ApparatusPart", "Output"}, {"Ingredient_Loc01", name}, {"IngredientCondition", condition}};
          // The bun's pictures alone are marked as a bottom part.
          if (std::string(name) == "Bun")
            texts.push_back({"IngredientPart", "Bottom"});
          Bind(Object<L::CSpriteObject>(texts, {{"PlaceNR", place}}, Spot(place)));
        }
    }
    combiner->RefreshVisuals();
    // The reset leaves every plate empty with its full list of possible dishes. Events are cleared
    // last, so a test sees those it caused itself.
    combiner->ResetAll();
    events.sent.clear();
    return combiner;
  }
  // Place 1 is at x -1.0, place 2 at -0.5, place 3 at 0.0 and place 5 at 1.0.
  static Vector2 Spot(int place) { return {-1.0f + 0.5f * float(place - 1), 0.5f}; }
  static constexpr Vector2 kTable{0.0f, -0.5f};

  // Binding is expected to return false for each object handed over here.
  void Bind(L::IObject* object) { EXPECT_FALSE(combiner->BindLayoutObject(object, nullptr)); }
  // The result of FindPlate is dereferenced unchecked, so the place must lie between 1 and the
  // count given to the last Build.
  CItemNode& Plate(int place) { return *combiner->FindPlate(place); }
  CItemData& Item(int place) { return Plate(place).GetItemData(); }
  std::string Output(int place)
  {
    // The output item can be a plain ingredient as well as a dish: a cleared plate answers "Bun".
    // An empty name means no output item is set.
    const COutputItem* output = Item(place).m_pOutputItem;
    return output ? output->GetName() : "";
  }
  Names Candidates(int place)
  {
    // These are the dishes the plate can still become; a dish that has been completed is no longer
    // among them.
    Names names;
    for (const CDish* dish : Item(place).m_possibleOutputs)
      names.push_back(dish->GetName());
    return names;
  }
  Names Held(int place)
  {
    Names names;
    for (const SItemRecord& held : Item(place).m_held)
      names.push_back(held.item->GetName());
    return names;
  }
  // The dishes named in the events of that id, in order.
  Names Posted(int id)
  {
    Names names;
    for (const SentEvent& e : events.sent)
      if (e.id == id)
        names.push_back(e.item);
    return names;
  }
  // A raw ingredient carried from the shelf, in its Dragged state.
  CItemNode& Carried(const char* name)
  {
    // Each call destroys the node of the call before, so a reference from an earlier call must not
    // be used afterwards.
    carried = std::make_unique<CItemNode>("Carried", shelf, true);
    carried->GetItemData().SetOutputItem(ingredients[name], true);
    // No gesture picks this node up, so the state and flags of a running drag are set by hand.
    carried->GetItemData().m_eNodeState = ITEM_NODE_DRAGGED;
    carried->m_bActive = carried->m_bShown = true;
    return *carried;
  }
  void Serve(int taps = 1)
  {
    // Every tap must find at least one empty plate; with all plates busy the board answers
    // kTapNotHandled and the assertion fails.
    for (int tap = 0; tap < taps; ++tap)
      ASSERT_EQ(combiner->OnTap(kTable, &slot), CApparatus::kTapUsed);
  }
  // Presses the plate and moves the pointer by the offset.
  void PressAndMove(int place, Vector2 by)
  {
    // Cleared first, so that a node in the slot afterwards proves that this press began a drag.
    // The slot is a member because the node may arrive during the move, after OnTap has returned.
    slot = nullptr;
    ASSERT_EQ(combiner->OnTap(Spot(place), &slot), CApparatus::kTapDragStarted);
    combiner->OnPointerMove({Spot(place).x + by.x, Spot(place).y + by.y}, nullptr);
  }

  // Filled by SetUp; Dish and Carried look ingredients up here by name.
  std::map<std::string, CIngredient*> ingredients;
  // In order of registration, so dishes[0] is PlainBun.
  std::vector<CDish*> dishes;
  CCombiner* combiner = nullptr; // the restaurant's
  CApparatus* shelf = nullptr;
  std::unique_ptr<CItemNode> carried;
  IItemNode* slot = nullptr;
};

// An absent, zero or negative count becomes 1 and a count above 10 becomes 10, so 15 gives 10
// while 4 stays as it is.
TEST_F(Combiners, PlatesOfTheLargestLevelAreMadeAndTheTableStockCountIsClamped)
{
  const struct {
    const char* count; // "" absent
    int expected;
  } cases[] = {{"", 1}, {"0", 1}, {"-3", 1}, {"4", 4}, {"10", 10}, {"15", 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    Tools::XmlAttributes extra;
    // For the empty case the attribute is left out altogether, not written with an empty value.
    if (*c.count)
      extra.push_back({"TableIngredientOutputCount", c.count});
    Build({"PlainBun"}, 2, extra);
    EXPECT_EQ(combiner->m_iTableIngredientOutputCount, c.expected);
  }
  // These checks look at the last board of the loop. Plate names are built from the board's name,
  // "Node" and the place.
  ASSERT_EQ(combiner->m_lPlates.size(), 2u);
  EXPECT_EQ(Plate(2).GetName(), "BoardNode2");
  EXPECT_EQ(combiner->m_pcDragNode, combiner->m_pcKindDragNode);
  EXPECT_EQ(combiner->m_pcKindDragNode->GetName(), "Combiner_Dragable");
  // Every Build lists PlainBun again, and its producer is the board built last.
  EXPECT_EQ(dishes[0]->m_pProducer, combiner);
}

TEST_F(Combiners, AClearedPlateListsEveryDishAndServingTheBaseCompletesABaseOnlyDishAtOnce)
{
  Build({"PlainBun", "CheeseBun", "Sandwich"});
  EXPECT_EQ(Candidates(1), (Names{"PlainBun", "CheeseBun", "Sandwich"}));
  // The base ingredient is the output of a cleared plate even though the plate holds nothing yet.
  EXPECT_EQ(Output(1), "Bun");
  Serve();
  EXPECT_EQ(Held(1), Names{"Bun"});
  EXPECT_EQ(Output(1), "PlainBun");
  EXPECT_EQ(Item(1).m_iCookStage, 1);
  // PlainBun needs only the bun, so it is complete and leaves the list; the two larger dishes stay
  // within reach.
  EXPECT_EQ(Candidates(1), (Names{"CheeseBun", "Sandwich"}));
  EXPECT_TRUE(Plate(1).m_bBasePlaced);
  // The finished dish is announced before its ingredient, and the placing comes last. Reordering
  // these posts would break this check.
  EXPECT_EQ(events.Ids(), (std::vector<int>{kCombined, kCombinedIngredient, kPlaced}));
  EXPECT_EQ(tasks->dishes, Names{"PlainBun"});
  EXPECT_EQ(tasks->places, std::vector<int>{1});

  // The drop adds the cheese to the bun: CheeseBun is complete, Sandwich still lacks ham, and the
  // carried node is marked used so that it cannot be dropped again.
  combiner->OnPointerUp(Spot(1), &Carried("Cheese"));
  EXPECT_EQ(Held(1), (Names{"Bun", "Cheese"}));
  EXPECT_EQ(Output(1), "CheeseBun");
  EXPECT_EQ(Candidates(1), Names{"Sandwich"});
  EXPECT_EQ(carried->GetItemData().m_eNodeState, ITEM_NODE_USED);
  EXPECT_EQ(Posted(kCombined), (Names{"PlainBun", "CheeseBun"}));
}

TEST_F(Combiners, OfTwoDishesOfEqualSizeTheLaterInTheOutputListWinsAndBothPost)
{
  // Both orders are tried, so the winner follows from the position in the list and not from the
  // name or the order of registration.
  for (const Names& outputs : {Names{"CheeseBun", "CheeseBun2"}, Names{"CheeseBun2", "CheeseBun"}}) {
    SCOPED_TRACE(outputs.back());
    Build(outputs);
    Serve();
    combiner->OnPointerUp(Spot(1), &Carried("Cheese"));
    EXPECT_EQ(Output(1), outputs.back());
    // Serving the bun posts no combined event here, as neither dish is made of a bun alone. The
    // cheese completes both, and they post in list order.
    EXPECT_EQ(Posted(kCombined), outputs);
  }
}

TEST_F(Combiners, OneTapServesUpToTheCountOfEmptyPlatesInPlaceOrderAndABusyTableIsNotForIt)
{
  // With 3 per tap and 5 plates the first tap fills places 1 to 3 and the second the remaining
  // two.
  Build({"PlainBun"}, 5, {{"TableIngredientOutputCount", "3"}});
  Serve();
  for (int place = 1; place <= 5; ++place)
    EXPECT_EQ(Plate(place).m_bActive, place <= 3) << place;
  // The placed events name PlainBun and not Bun, because the dish is already complete when they
  // are posted.
  EXPECT_EQ(Posted(kPlaced), (Names{"PlainBun", "PlainBun", "PlainBun"}));
  Serve();
  EXPECT_TRUE(Plate(5).m_bActive);
  EXPECT_EQ(tasks->places, (std::vector<int>{1, 2, 3, 4, 5}));
  events.sent.clear();
  EXPECT_EQ(combiner->OnTap(kTable, &slot), CApparatus::kTapNotHandled) << "the next appliance is asked";
  EXPECT_TRUE(events.sent.empty());
  EXPECT_EQ(combiner->OnTap({0.0f, -0.95f}, &slot), CApparatus::kTapNotHandled) << "off the table";
}

// With the combine action, 0.2 downwards combines even when the pointer strays 0.09 sideways,
// while 0.1 is too short and leaves the plate held. A sideways move of 0.04 drags and 0.02 upwards
// does not. Without the action even 0.001 starts a drag.
TEST_F(Combiners, ACompletePlateWaitsForTheCombineSwipeAndAnyOtherMoveDragsIt)
{
  const struct {
    bool combineAction;
    Vector2 move;
    const char* outcome; // "combined", "held" or "dragged"
  } cases[] = {
      {true, {0.0f, -0.2f}, "combined"}, {true, {0.09f, -0.2f}, "combined"}, {true, {0.0f, -0.1f}, "held"},
      {true, {0.04f, 0.0f}, "dragged"},  {true, {0.0f, 0.02f}, "held"},      {false, {0.0f, -0.2f}, "dragged"},
      {false, {0.001f, 0.0f}, "dragged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.combineAction << " " << c.move.x << "," << c.move.y);
    Build({"PlainBun", "CheeseBun"}, 2, {{"RequiresCombineAction", c.combineAction ? "true" : "false"}});
    Serve();
    // Serving already gives the plate all it needs, but with the combine action the dish is not
    // announced until the swipe.
    EXPECT_EQ(Posted(kCombined).size(), c.combineAction ? 0u : 1u);
    EXPECT_EQ(Plate(1).m_bReadyToCombine, c.combineAction);
    events.sent.clear();
    PressAndMove(1, c.move);
    // Combined is asked first; after that the slot, emptied by PressAndMove, separates a drag from
    // a plate that is merely held.
    const std::string outcome = Plate(1).m_bCombined ? "combined" : slot ? "dragged" : "held";
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(combiner->m_pcHeldPlate != nullptr, outcome == "held");
    if (outcome == "combined") {
      EXPECT_EQ(Posted(kCombined), Names{"PlainBun"});
      EXPECT_EQ(Item(1).m_iCookStage, 1);
      ASSERT_EQ(Item(1).m_held.size(), 1u);
      EXPECT_EQ(Item(1).m_held[0].order, 1) << "the dish's components at stack level 1";
      // This move is shorter than the 0.02 that left an uncombined plate held, yet it now starts a
      // drag.
      PressAndMove(1, {0.0f, 0.001f});
      EXPECT_EQ(slot, combiner->m_pcKindDragNode) << "a combined plate drags on any move";
      EXPECT_EQ(Posted(kCombined), Names{"PlainBun"}) << "posted once";
    }
    if (outcome == "dragged") {
      EXPECT_EQ(Posted(kDragStarted), Names{"PlainBun"});
    }
  }
}

TEST_F(Combiners, APickedUpPlateRidesUnderTheMouseAndAboveAFinger)
{
  Build({"PlainBun"}, 1);
  // Build binds no picture for the dragged item, so the test adds one.
  auto* picture = Object<L::CSpriteObject>({{"ApparatusPart", "DragableItem"}, {"Ingredient_Loc01", "Bun"}}, {});
  Bind(picture);
  for (const bool mouse : {true, false}) {
    g_bMousePointer = mouse;
    // The single plate has to be emptied between the rounds, or the tap in Serve would find no
    // free plate.
    combiner->ResetForLevel();
    Serve();
    PressAndMove(1, {0.1f, 0.1f});
    CItemNode& drag = *combiner->m_pcKindDragNode;
    ASSERT_EQ(slot, &drag);
    EXPECT_EQ(drag.GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
    // While its content is being dragged the plate is inactive but takeable; releasing the drag
    // node reverses both flags.
    EXPECT_TRUE(Plate(1).m_bTakeable);
    EXPECT_FALSE(Plate(1).m_bActive);
    EXPECT_FLOAT_EQ(drag.m_grabOffset.x, 0.0f);
    EXPECT_FLOAT_EQ(drag.m_grabOffset.y, mouse ? 0.0f : 0.1f);
    combiner->OnItemReleased(&drag);
    EXPECT_TRUE(Plate(1).m_bActive) << "the content is back on its plate";
    EXPECT_FALSE(Plate(1).m_bTakeable);
  }
  // The pointer kind is a global, so it is set back for the tests that follow.
  g_bMousePointer = true;
}

TEST_F(Combiners, AUsedPlateContentClearsItsPlate)
{
  Build({"PlainBun"}, 1);
  Serve();
  PressAndMove(1, {0.1f, 0.1f});
  // Setting the state by hand stands in for a target that accepted the dish. The board acts on it
  // in its next Update, not at once.
  combiner->m_pcKindDragNode->GetItemData().m_eNodeState = ITEM_NODE_USED;
  combiner->Update({0.0f, 0.0f}, 0.1f);
  EXPECT_FALSE(Plate(1).m_bActive);
  EXPECT_FALSE(Plate(1).m_bTakeable);
  EXPECT_TRUE(Item(1).m_held.empty());
  // The board has one plate, so this tap succeeds only if that plate was really freed.
  Serve();
  EXPECT_EQ(Output(1), "PlainBun") << "the plate is served again";
}

// A finished dish may move to an empty plate unless placing back is prevented. Cheese alone is
// refused for lack of a bun, and either of two flags lifts that. Fish stays refused even then,
// since no dish contains it.
TEST_F(Combiners, DropsOnAnEmptyPlateFollowTheBoardsFlags)
{
  const struct {
    const char* flag; // "" none
    const char* carried; // "dish" or an ingredient
    bool taken;
  } cases[] = {
      {"", "dish", true},          {"PreventPlacingBackDish", "dish", false},
      {"", "Cheese", false},       {"BaseIngredientOptional", "Cheese", true},
      {"PlaceDishLayoutDiffers", "Cheese", true}, {"PlaceDishLayoutDiffers", "Fish", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.flag << " " << c.carried);
    Tools::XmlAttributes extra;
    if (*c.flag)
      extra.push_back({c.flag, "true"});
    Build({"PlainBun", "CheeseBun"}, 2, extra);
    CItemNode* dragged = nullptr;
    if (std::string(c.carried) == "dish") {
      // One tap fills plate 1 only, which leaves plate 2 empty as the target of the drop.
      Serve();
      PressAndMove(1, {0.1f, 0.1f});
      dragged = combiner->m_pcKindDragNode;
    } else {
      dragged = &Carried(c.carried);
    }
    ASSERT_EQ(dragged->GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
    // The dragged node sits at the pointer plus its grab offset, so the offset is taken off to
    // land the node on the plate. With an offset of 0.1 in y the pointer would be at 0.4 for a
    // plate at 0.5.
    const Vector2 at{Spot(2).x - dragged->m_grabOffset.x, Spot(2).y - dragged->m_grabOffset.y};
    EXPECT_EQ(combiner->OnPointerUp(at, dragged), c.taken);
    EXPECT_EQ(Plate(2).m_bActive, c.taken);
    if (c.taken && std::string(c.carried) == "dish") {
      EXPECT_EQ(Output(2), "PlainBun");
      EXPECT_EQ(dragged->GetItemData().m_eNodeState, ITEM_NODE_USED);
    }
    if (c.taken && std::string(c.carried) == "Cheese") {
      // Only the last item is compared, so the check does not depend on whether a base is listed
      // before the cheese.
      EXPECT_EQ(Held(2).back(), "Cheese");
    }
  }
}

TEST_F(Combiners, TheHighlightSitsOnOnePlateThatTakesTheCarriedItem)
{
  // Two plates per tap: places 1 and 2 get a bun and place 3 stays empty for the check below.
  Build({"PlainBun", "CheeseBun"}, 3, {{"TableIngredientOutputCount", "2"}});
  Serve();
  CItemNode& cheese = Carried("Cheese");
  auto scales = [&] {
    std::vector<float> list;
    for (int place = 1; place <= 3; ++place)
      list.push_back(Plate(place).m_fDrawScale);
    return list;
  };
  combiner->OnPointerMove(Spot(1), &cheese);
  EXPECT_EQ(scales(), (std::vector<float>{1.1f, 1.0f, 1.0f}));
  combiner->OnPointerMove(Spot(2), &cheese);
  EXPECT_EQ(scales(), (std::vector<float>{1.0f, 1.1f, 1.0f}));
  // One sound for each plate that lit up: first plate 1, then plate 2.
  EXPECT_EQ(Plays(*combiner, APPARATUS_SOUND_OBJ_DRAGED), 2);
  combiner->OnPointerMove(Spot(3), &cheese);
  EXPECT_EQ(scales(), (std::vector<float>{1.0f, 1.0f, 1.0f})) << "an empty plate is never lit";
  combiner->OnPointerMove(Spot(2), &Carried("Fish"));
  EXPECT_EQ(scales(), (std::vector<float>{1.0f, 1.0f, 1.0f})) << "no dish takes fish";
  // The fish left nothing lit, so the cheese has to light plate 2 again before the move without an
  // item can show that the light goes out.
  combiner->OnPointerMove(Spot(2), &Carried("Cheese"));
  combiner->OnPointerMove(Spot(2), nullptr);
  EXPECT_EQ(scales(), (std::vector<float>{1.0f, 1.0f, 1.0f}));
}

// The click heap passes its cheese straight to the board it names as target. Its tap answers
// kTapNotHandled whether or not the cheese was taken, so success shows in the plate's content and
// the placed event, and no node enters the slot.
TEST_F(Combiners, AClickHeapHandsItsIngredientToTheFirstPlate)
{
  Build({"PlainBun", "CheeseBun"}, 2);
  Tools::ApparatusXml heapXml{{{"Name", "CheeseBox"}, {"BaseIngredient", "Cheese"}, {"Action", "Click"},
                               {"TargetApparatus", "Board"}}};
  heapXml.upgrades.push_back({{"Level", "0"}});
  auto* heap = Add(Parse<CHeap>(heapXml, 1).release());
  heap->CreateItemNodes();
  heap->SetUpgradeLevel(0, true);
  auto* zone = Object<L::CSpriteObject>({{"ApparatusPart", "SelectionZone"}}, {}, {1.0f, -0.5f}, {0.2f, 0.2f});
  heap->BindLayoutObject(zone, nullptr);
  heap->RefreshVisuals();
  EXPECT_EQ(heap->OnTap({1.0f, -0.5f}, &slot), CApparatus::kTapNotHandled) << "an empty plate takes no cheese";
  EXPECT_TRUE(Item(1).m_held.empty());
  // With the bun on the plate the same tap now delivers.
  Serve();
  EXPECT_EQ(heap->OnTap({1.0f, -0.5f}, &slot), CApparatus::kTapNotHandled);
  EXPECT_EQ(Held(1), (Names{"Bun", "Cheese"}));
  EXPECT_EQ(Posted(kPlaced).back(), "Cheese");
  EXPECT_EQ(slot, nullptr);
}

TEST_F(Combiners, OnlyTheFirstHundredDishesOfARestaurantAreRegisteredAndOnlyWithASaveRecord)
{
  // These names come after the four dishes of SetUp, so Bun0 is inserted under index 4 and Bun99
  // under 103.
  for (int n = 0; n < 120; ++n)
    Dish(("Bun" + std::to_string(n)).c_str(), {"Bun"});
  Names many;
  for (int n = 0; n < 60; ++n)
    many.push_back("Bun" + std::to_string(n));
  Names more;
  for (int n = 60; n < 120; ++n)
    more.push_back("Bun" + std::to_string(n));
  // The cursor is shared by all boards and was moved by earlier builds, so it starts from 0 here.
  g_iDishTableCursor = 0;
  // -7 marks an entry as untouched, since no dish is registered under that index.
  for (SDishSave& entry : Block().dishes)
    entry.saveIndex = -7;
  Build(many, 1);
  Build(more, 1);
  // The cursor counts all 120 dishes although the checks on the records stop at entry 99. The
  // first board fills entries 0 to 59 and the second goes on from 60.
  EXPECT_EQ(g_iDishTableCursor, 120);
  EXPECT_EQ(Block().dishes[0].saveIndex, location->GetDishIndex("Bun0"));
  EXPECT_EQ(Block().dishes[99].saveIndex, location->GetDishIndex("Bun99"));

  game->m_iCurrentLocation = 0; // no restaurant block to write to
  g_iDishTableCursor = 0;
  for (SDishSave& entry : data->locations[0].dishes)
    entry.saveIndex = -7;
  Build(many, 1);
  // Without a restaurant block the cursor still advances by 60, but the record keeps its marker.
  EXPECT_EQ(g_iDishTableCursor, 60);
  EXPECT_EQ(data->locations[0].dishes[0].saveIndex, -7);
  g_iDishTableCursor = 0;
}

TEST_F(Combiners, AnIngredientWithAnExpirationTimeFadesOffItsPlate)
{
  // The time is set before the board is built. The cheese lasts 2.0 s and then fades for 0.3 s, so
  // it is gone after 2.3 s.
  ingredients["Cheese"]->FindUpgrade(0)->ExpirationTime = 2.0f;
  Build({"PlainBun", "CheeseBun"}, 1);
  Serve();
  combiner->OnPointerUp(Spot(1), &Carried("Cheese"));
  ASSERT_EQ(Output(1), "CheeseBun");
  SItemObject* cheesePicture = nullptr;
  // The plate has a raw and a combined picture of the cheese; the visible one is the one that will
  // fade.
  for (SItemObject* record : Item(1).m_objects)
    if (record->visible && record->ingredientIndex == location->GetIngredientIndex("Cheese"))
      cheesePicture = record;
  ASSERT_NE(cheesePicture, nullptr);

  combiner->Update({0.0f, 0.0f}, 1.9f);
  EXPECT_EQ(Held(1), (Names{"Bun", "Cheese"}));
  // The total is now 2.15 s: halfway through the fade, alpha is about half of 255, and the cheese
  // still counts as held.
  combiner->Update({0.0f, 0.0f}, 0.25f); // 0.15 s into the 0.3 s fade
  EXPECT_EQ(Held(1), (Names{"Bun", "Cheese"}));
  EXPECT_NEAR(cheesePicture->object->GetAlphaI(), 127, 2);
  // At 2.35 s the fade is over. The picture is hidden and its alpha is back at 255, so the next
  // cheese on this plate does not start transparent.
  combiner->Update({0.0f, 0.0f}, 0.2f);
  EXPECT_EQ(Held(1), Names{"Bun"}) << "the cheese left the plate";
  EXPECT_FALSE(cheesePicture->visible);
  EXPECT_EQ(cheesePicture->object->GetAlphaI(), 255);
  EXPECT_EQ(Output(1), "PlainBun");
  // With the cheese gone the plate is a PlainBun again and CheeseBun is once more within reach.
  EXPECT_EQ(Candidates(1), Names{"CheeseBun"});

  combiner->Update({0.0f, 0.0f}, 1000.0f);
  EXPECT_EQ(Held(1), Names{"Bun"}) << "a bun without an expiration time never spoils";
}

TEST_F(Combiners, ABoardWithoutExpiryKeepsItsIngredients)
{
  ingredients["Cheese"]->FindUpgrade(0)->ExpirationTime = 2.0f;
  Build({"PlainBun", "CheeseBun"}, 1, {{"IngredientsExpirationDisabled", "true"}});
  Serve();
  combiner->OnPointerUp(Spot(1), &Carried("Cheese"));
  // Ten seconds are well past the 2.3 s after which the cheese would otherwise be gone.
  combiner->Update({0.0f, 0.0f}, 10.0f);
  EXPECT_EQ(Held(1), (Names{"Bun", "Cheese"}));
}

} // namespace

TEST_F(Combiners, InRestaurantTenTheMatRollsTheFinishedDishAndSoundsWhenItRollsBack)
{
  // A mat whose roll animation says when the mat rolls back open.
  std::ofstream(TestDir() + "/mat.json")
      << R"({"skeleton":{"spine":"3.8.99"},"bones":[{"name":"root"}],"events":{"Rolling_Back":{}},)"
         R"("animations":{"PlainBun_Rolled":{"bones":{"root":{"rotate":[{"time":0,"angle":0},{"time":1,"angle":90}]}},)"
         R"("events":[{"time":0.5,"name":"Rolling_Back"}]}}})";
  Ulmara::CSpineAnimation skeleton("mat.json", nullptr, 0, false);
  Build({"PlainBun"}, 1, {{"RequiresCombineAction", "true"}});
  // This picture carries the same tags as the combined bun that Build has bound, but it is an
  // animated object.
  auto* mat = Object<L::CSpineAnimObject>(
      {{"ApparatusPart", "Output"}, {"Ingredient_Loc01", "Bun"}, {"IngredientCondition", "Combined"}},
      {{"PlaceNR", 1}}, Spot(1));
  Bind(mat);
  // The instance is entered by hand, so that the lookup by object on the next line finds it.
  Item(1).m_spineObjects.push_back({mat, skeleton.CreateInstance()});
  Ulmara::CSpineAnimation* pose = Item(1).SpineInstance(mat);
  // The restaurant is chosen before the spine events are registered and before the swipe, as the
  // mat's behaviour is tested for number 10.
  game->m_iCurrentLocation = 10;
  combiner->RegisterSpineEvents();
  Serve();
  // Sounds of building and serving are dropped, so the counts below begin with the swipe.
  log.lines.clear();
  PressAndMove(1, {0.0f, -0.2f});
  ASSERT_TRUE(Plate(1).m_bCombined);
  EXPECT_STREQ(pose->GetCurrentAnimationName(0), "PlainBun_Rolled");
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "SoundLoader.Play 59"), 1) << "the wrap";
  // The event sits at 0.5 s: 0.4 s does not reach it, and another 0.2 s passes it at 0.6 s.
  pose->Update(0.4f);
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "SoundLoader.Play 60"), 0);
  pose->Update(0.2f);
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "SoundLoader.Play 60"), 1) << "the roll back";
  game->m_iCurrentLocation = 1;
  // The instance goes before the skeleton it was made from.
  delete pose;
  // The list still has the pointer just deleted, so it is emptied before anything uses the plate
  // again.
  Item(1).m_spineObjects.clear();
}
