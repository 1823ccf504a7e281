/*
 * Exercises a machine that cooks one recipe on all its free places at once. Ingredient taps move
 * an order counter and fill a pending list, a tap on the fitting dish zone turns that list into a
 * batch, and Update runs one timer for the whole machine. When it is over, the places hold stage 2
 * portions, which leave through a shared pick-up area. The counter, both lists and the machine's
 * state change together, so the tests read them side by side. The last tests follow the pictures
 * that go with a portion into the hand and back.
 */
#include <string>
#include <vector>

#include "Platform/System/Log.h"
#include "Src/Apparatus/Location36/ovLoc36TwoStepsCooker.h"
#include "Src/Game/ovItemObject.h"
#include "Tests/Ovenfly/Loc32Support.h"
#include "Tests/Common/FatalCatcher.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// The log sink below is a lambda without captures and cannot reach a test's local variables, so
// the lines go to static storage. They outlive the test, which is why a test clears them before it
// sets the sink.
std::vector<std::string>& SinkLines()
{
  static std::vector<std::string> lines;
  return lines;
}

// A rice cooker whose recipes start from rice (the base ingredient, order
// 1) and take egg or shrimp (both order 2); each dish has its picture zone
// in a row under the ingredient zones, the shrimp dish's zone lying over
// the egg's ingredient zone. Cooked portions leave through one pick-up
// area below the places.
class Loc36TwoSteps : public Loc32Kitchen {
protected:
  void SetUp() override
  {
    Loc32Kitchen::SetUp();
    game->m_iCurrentLocation = 36;
    // Save indices of their own: the kitchen's other ingredients hold 0 to 2.
    rice = LevelledIngredient("Rice", 1, 10);
    egg = LevelledIngredient("Egg", 1, 11);
    shrimp = LevelledIngredient("Shrimp", 1, 12);
    plain = Dish("PlainRice", {rice});
    eggRice = Dish("EggRice", {rice, egg});
    shrimpRice = Dish("ShrimpRice", {rice, shrimp});
  }
  void TearDown() override
  {
    // Done here and not in the test, because a failed ASSERT leaves the test body early while
    // TearDown still runs.
    Platform::System::SetLogSink(nullptr);
    Loc32Kitchen::TearDown();
  }

  // Builds a machine ready for taps: zones are bound first, then the machine is refreshed and
  // reset. The dishes and the output kind decide what it can make; the ingredient steps are the
  // same in all machines.
  CLoc36TwoStepsCooker* Cooker(int places, std::vector<std::string> dishes = {"PlainRice", "EggRice", "ShrimpRice"},
                               const char* outputKind = "Dish")
  {
    Tools::ApparatusXml xml{{{"Name", "RiceCooker"}, {"BaseIngredient", "Rice"}}, {}};
    for (const std::string& dish : dishes)
      xml.outputs.push_back({outputKind, dish});
    Levels(xml, 1, {{"PlaceCount", std::to_string(places)}, {"CookingTime", "2"}, {"BurnTime", "9"}});
    // Egg and shrimp share step 2, which makes them alternatives: a recipe takes one of them after
    // the rice.
    xml.extra = {Tools::MakeOrderedInputNode({{"Rice", "1"}, {"Egg", "2"}, {"Shrimp", "2"}})};
    auto* cooker = Create<CLoc36TwoStepsCooker>("Loc36TwoStepsCooker", xml);
    for (int place = 1; place <= places; ++place)
      cooker->BindLayoutObject(Square(Spot(place), {{"ApparatusPart", "SelectionZone"}}, place), nullptr);
    for (const char* name : {"Rice", "Egg", "Shrimp"})
      cooker->BindLayoutObject(Square(Zone(name), {{"ApparatusPart", "SelectionZone"}, {"Ingredient_Loc36", name}}),
                               nullptr);
    // All three dish zones are bound whatever the dishes argument holds, so a machine can have a
    // zone for a dish that it does not make.
    for (const char* dish : {"PlainRice", "EggRice", "ShrimpRice"})
      cooker->BindLayoutObject(Square(DishZone(dish), {{"ApparatusPart", "SelectionZone"}, {"Dish", dish}}), nullptr);
    cooker->BindLayoutObject(Square(kPickUp, {{"ObjectDepiction", "IngredientSelection"}}), nullptr);
    cooker->RefreshVisuals();
    cooker->ResetAll();
    cooker->RefreshPresentation();
    return cooker;
  }
  static Vector2 Zone(const std::string& name)
  {
    return {name == "Rice" ? -1.0f : name == "Egg" ? 0.0f : 1.0f, -1.0f};
  }
  static Vector2 DishZone(const std::string& dish)
  {
    // The shrimp dish's picture covers the egg's zone.
    return dish == "ShrimpRice" ? Zone("Egg") : Vector2{dish == "PlainRice" ? -1.0f : 1.0f, -2.0f};
  }
  // Four places, the most used here, spread evenly from x -1.5 to 1.5.
  static Vector2 Spot(int place) { return {-1.5f + float(place - 1), 1.0f}; }
  // Passes no place to store a dragged node, so it suits taps that are not meant to lift a
  // portion.
  int Tap(CLoc36TwoStepsCooker* cooker, const Vector2& at) { return cooker->OnTap(at, nullptr); }
  // Rice, then the ingredient, then the dish's picture.
  int Cook(CLoc36TwoStepsCooker* cooker, const char* ingredient, const char* dish)
  {
    Tap(cooker, Zone("Rice"));
    if (ingredient)
      Tap(cooker, Zone(ingredient));
    return Tap(cooker, DishZone(dish));
  }
  // Keeps the order of sending and repeated places, so a comparison also checks the sequence of
  // the events.
  std::vector<int> EventPlaces(EUserEventType id) const
  {
    std::vector<int> places;
    for (const SentEvent& e : events.sent)
      if (e.id == int(id))
        places.push_back(e.place);
    return places;
  }

  // A picture of the place's item, of an ingredient at its level and
  // condition, for a machine level; "DragableItem" when carried.
  SItemObject* Picture(CItemNode* node, Vector2 at, const char* ingredient, int ingredientLevel, int machineLevel,
                       const char* condition, bool carried, bool shown)
  {
    std::vector<std::pair<const char*, const char*>> texts = {{"IngredientCondition", condition}};
    if (carried)
      texts.push_back({"ApparatusPart", "DragableItem"});
    if (ingredient)
      texts.push_back({"Ingredient_Loc36", ingredient});
    auto* object = Square(at, texts);
    AddInt(*object, "IngredientUpgrade", ingredientLevel);
    AddInt(*object, "ApparatusUpgrade", machineLevel);
    object->SetVisible(shown);
    // The attributes have to be on the object before this line, since the record takes its
    // ingredient and levels from the object. The node's list holds the record; the returned
    // pointer is for looking at it later.
    auto* record = new SItemObject(shown, object, object->GetTypeID(), {}, {1.0f, 1.0f}, 0.0f);
    node->GetItemData().m_objects.push_back(record);
    return record;
  }

  static constexpr Vector2 kPickUp{0.0f, 2.0f};
  CIngredient* rice = nullptr;
  CIngredient* egg = nullptr;
  CIngredient* shrimp = nullptr;
  CDish* plain = nullptr;
  CDish* eggRice = nullptr;
  CDish* shrimpRice = nullptr;
};

TEST_F(Loc36TwoSteps, TheMachineMakesItsDishesAndItsPlacesNeverCookAlone)
{
  CLoc36TwoStepsCooker* cooker = Cooker(1);
  EXPECT_TRUE(cooker->IsCookingFrozen());
  EXPECT_EQ(eggRice->m_pProducer, cooker);
  // Switching the machine off and on must not thaw its places. The machine's own timer decides
  // when a batch is done, and a place that cooked by itself would run beside it.
  cooker->SetEnabled(false, 0);
  cooker->SetEnabled(true, 0);
  EXPECT_TRUE(cooker->IsCookingFrozen());
  ASSERT_EQ(cooker->m_lInputs.size(), 3u);
  EXPECT_EQ(cooker->m_lDishZones.size(), 3u);
  EXPECT_NE(cooker->m_pIngredientSelection, nullptr);
}

TEST_F(Loc36TwoSteps, ADishWithoutTheBaseIngredientIsFatal)
{
  // EggRice, listed first, has its rice, so the parser must check the later dishes too and name
  // the one that fails.
  Dish("Omelette", {egg});
  Tools::ApparatusXml xml{{{"Name", "RiceCooker"}, {"BaseIngredient", "Rice"}}, {{"Dish", "EggRice"}, {"Dish", "Omelette"}}};
  SR_EXPECT_FATAL(Parse<CLoc36TwoStepsCooker>(xml), "\nParseEquipmentXML(): Rice doesn't exist in Omelette");
}

TEST_F(Loc36TwoSteps, OneDishTapStartsEveryFreePlaceAndTheyTurnCookedTogether)
{
  CLoc36TwoStepsCooker* cooker = Cooker(4);
  // The active flag marks the place as taken. The batch has to pass over it, so the events name
  // places 1, 3 and 4.
  cooker->FindPlaceNode(2)->m_bActive = true; // still holds its last portion
  events.sent.clear();
  EXPECT_EQ(Cook(cooker, "Egg", "EggRice"), CApparatus::kTapUsed);
  EXPECT_EQ(cooker->m_eApparatusState, APPARATUS_STATE_ACTIVE);
  EXPECT_EQ(EventPlaces(EUserEventType::Placed), (std::vector<int>{1, 3, 4}));
  // The dish tap empties the order and the pending list for the next recipe and hands the
  // ingredients to the batch. That holds one record, the egg, because the base ingredient never
  // leaves one.
  EXPECT_EQ(cooker->m_nCurrentOrder, 0);
  EXPECT_TRUE(cooker->m_lPendingItems.empty());
  ASSERT_EQ(cooker->m_lCookingItems.size(), 1u);
  for (int place : {1, 3, 4}) {
    EXPECT_EQ(cooker->FindPlaceNode(place)->GetItemData().m_eNodeState, ITEM_NODE_PLACED) << place;
    // A place in a batch is marked as placed but not active. It becomes active when the portion is
    // cooked.
    EXPECT_FALSE(cooker->FindPlaceNode(place)->m_bActive) << place;
  }
  // The timer must pass the cooking time, not only reach it.
  cooker->Update({9.0f, 9.0f}, 1.0f);
  cooker->Update({9.0f, 9.0f}, 1.0f);
  EXPECT_TRUE(EventPlaces(EUserEventType::Cooked).empty());
  // The timer stood at exactly 2 s, which was not enough, and 2.25 s is past it. The cooked events
  // come in place order, followed by one with -1, which is no place number.
  cooker->Update({9.0f, 9.0f}, 0.25f);
  EXPECT_EQ(EventPlaces(EUserEventType::Cooked), (std::vector<int>{1, 3, 4, -1}));
  EXPECT_EQ(cooker->m_eApparatusState, APPARATUS_STATE_IDLE);
  // The 0.25 s beyond the cooking time are dropped and do not shorten the next batch.
  EXPECT_FLOAT_EQ(cooker->m_fCookingTimer, 0.0f);
  EXPECT_TRUE(cooker->m_lCookingItems.empty());
  for (int place : {1, 3, 4}) {
    CItemNode* node = cooker->FindPlaceNode(place);
    EXPECT_TRUE(node->m_bActive) << place;
    EXPECT_EQ(node->GetItemData().m_iCookStage, 2) << place;
    EXPECT_EQ(node->GetItemData().m_pOutputItem, eggRice) << place;
    EXPECT_EQ(node->GetItemData().m_eNodeState, ITEM_NODE_IDLE) << place;
  }
}

TEST_F(Loc36TwoSteps, ADishTapWhileABatchCooksSendsNothing)
{
  CLoc36TwoStepsCooker* cooker = Cooker(2);
  ASSERT_EQ(Cook(cooker, nullptr, "PlainRice"), CApparatus::kTapUsed);
  events.sent.clear();
  // A dish of rice alone needs no ingredient taps, so this tap would start a batch at rest. The
  // running one turns it away before any event is sent.
  EXPECT_EQ(Tap(cooker, DishZone("PlainRice")), CApparatus::kTapNotHandled);
  EXPECT_TRUE(events.sent.empty());
  EXPECT_EQ(cooker->m_eApparatusState, APPARATUS_STATE_ACTIVE);
}

TEST_F(Loc36TwoSteps, OnlyTheCandidateDishZoneStartsABatch)
{
  const std::vector<std::string> all = {"PlainRice", "EggRice", "ShrimpRice"};
  struct Case {
    const char* name;
    std::vector<std::string> dishes;
    std::vector<const char*> before; // ingredient taps
    Vector2 tap;
    int result;
    bool cooking;
    std::vector<const COutputItem*> pending;
  };
  // In the third case the tap at (0, -1) hits both the shrimp dish and the egg zone. Rice alone
  // does not make that dish, so the egg gets the tap and becomes pending, even though the result
  // says not handled. In the fourth case nothing is pending after the rice, because the base
  // leaves no record. In the last one the machine has no shrimp dish, and the shrimp simply stays
  // pending.
  const Case cases[] = {
      {"nothing pending: the one-component dish", all, {}, DishZone("PlainRice"), CApparatus::kTapUsed, true, {}},
      {"the pending ingredients' dish", all, {"Rice", "Egg"}, DishZone("EggRice"), CApparatus::kTapUsed, true, {}},
      {"another dish's zone falls through to the egg", all, {"Rice"}, DishZone("ShrimpRice"),
       CApparatus::kTapNotHandled, false, {egg}},
      {"a dish needing more than is pending", all, {"Rice"}, DishZone("EggRice"), CApparatus::kTapNotHandled, false,
       {}},
      {"no dish of the pending ingredients", {"PlainRice", "EggRice"}, {"Rice", "Shrimp"}, DishZone("EggRice"),
       CApparatus::kTapNotHandled, false, {shrimp}},
  };
  for (const Case& c : cases) {
    CLoc36TwoStepsCooker* cooker = Cooker(1, c.dishes);
    for (const char* name : c.before)
      Tap(cooker, Zone(name));
    EXPECT_EQ(Tap(cooker, c.tap), c.result) << c.name;
    EXPECT_EQ(cooker->m_eApparatusState == APPARATUS_STATE_ACTIVE, c.cooking) << c.name;
    std::vector<const COutputItem*> pending;
    for (const SItemRecord& record : cooker->m_lPendingItems)
      pending.push_back(record.item);
    EXPECT_EQ(pending, c.pending) << c.name;
  }
}

TEST_F(Loc36TwoSteps, IngredientTapsFollowTheOrder)
{
  struct Case {
    const char* name;
    std::vector<const char*> taps;
    int order;
    size_t pending;
  };
  // The order is the step taken last, and a tap counts only if it belongs to the step after it.
  // After Rice (1) both Egg and Shrimp fit; after either of them (2) nothing does. As the base
  // leaves no record, Rice and Shrimp give order 2 with one pending item.
  const Case cases[] = {
      {"order 2 first does nothing", {"Egg"}, 0, 0},
      {"the base advances without a record", {"Rice"}, 1, 0},
      {"rice twice looks for order 2", {"Rice", "Rice"}, 1, 0},
      {"one of the order-2 steps", {"Rice", "Shrimp"}, 2, 1},
      {"a second order-2 step is out of order", {"Rice", "Egg", "Shrimp"}, 2, 1},
  };
  for (const Case& c : cases) {
    CLoc36TwoStepsCooker* cooker = Cooker(1);
    events.sent.clear();
    // An accepted ingredient also returns kTapNotHandled, so it can be told from a refused one
    // only by the order, the pending list and the events.
    for (const char* name : c.taps)
      EXPECT_EQ(Tap(cooker, Zone(name)), CApparatus::kTapNotHandled) << c.name;
    EXPECT_EQ(cooker->m_nCurrentOrder, c.order) << c.name;
    EXPECT_EQ(cooker->m_lPendingItems.size(), c.pending) << c.name;
    // One event for each accepted step, the base included, which makes the count equal to the
    // order.
    EXPECT_EQ(EventPlaces(EUserEventType::CombinedIngredient).size(), size_t(c.order)) << c.name;
  }
}

TEST_F(Loc36TwoSteps, TheSharedPickUpAreaTakesTheLowestReadyPlace)
{
  struct Case {
    const char* name;
    std::vector<int> cooked;
    std::vector<int> away;
    int result;
    int taken;
  };
  const Case cases[] = {
      {"all ready", {1, 2, 3}, {}, CApparatus::kTapDragStarted, 1},
      {"the first one away", {1, 2, 3}, {1}, CApparatus::kTapDragStarted, 2},
      {"only the last", {3}, {}, CApparatus::kTapDragStarted, 3},
      {"none ready", {}, {}, CApparatus::kTapNotHandled, 0},
  };
  for (const Case& c : cases) {
    CLoc36TwoStepsCooker* cooker = Cooker(3);
    for (int place : c.cooked) {
      CItemNode* node = cooker->FindPlaceNode(place);
      node->m_bActive = true;
      node->GetItemData().m_iCookStage = 2;
    }
    // A portion out on a drag is still active and at stage 2, so the machine must look at this
    // flag as well. With 1, 2 and 3 cooked and 1 away, the tap takes place 2.
    for (int place : c.away)
      cooker->FindPlaceNode(place)->m_bTakeable = true;
    IItemNode* dragged = nullptr;
    EXPECT_EQ(cooker->OnTap(kPickUp, &dragged), c.result) << c.name;
    EXPECT_EQ(cooker->m_iLastTappedPlace, c.taken) << c.name;
    // The dragged node answers with the number of the place it was lifted from. With nothing ready
    // there is no node, and the last tapped place stays 0.
    EXPECT_EQ(dragged ? dragged->GetPlaceNumber() : 0, c.taken) << c.name;
  }
}

TEST_F(Loc36TwoSteps, LevelSpinesOutsideTheFourLevelsAreIgnoredWithALogLine)
{
  CLoc36TwoStepsCooker* cooker = Cooker(1);
  SinkLines().clear();
  Platform::System::SetLogSink([](const char* line) { SinkLines().push_back(line); });
  // 3 is the last level with a slot and 4 the first without one; 7 lies further out. Levels 4 and
  // 7 are logged in binding order, so the first line names level 4.
  for (int level : {0, 3, 4, 7})
    cooker->BindLayoutObject(Spine("Body" + std::to_string(level), {{"Idle"}, {"Active"}}, {}, {{"ApparatusUpgrade", level}}),
                             nullptr);
  EXPECT_NE(cooker->m_apLevelAnimations[0], nullptr);
  EXPECT_EQ(cooker->m_apLevelAnimations[1], nullptr);
  EXPECT_NE(cooker->m_apLevelAnimations[3], nullptr);
  std::vector<std::string> ignored;
  for (const std::string& line : SinkLines())
    if (line.find("ignored") != std::string::npos)
      ignored.push_back(line);
  ASSERT_EQ(ignored.size(), 2u);
  EXPECT_NE(ignored[0].find("RiceCooker: Spine object of level 4"), std::string::npos) << ignored[0];
  // The level's body idles, plays "Active" while a batch cooks and idles again.
  cooker->RefreshPresentation();
  // Both bodies are bound, but the machine is at level 0, so the one of level 3 has to stay
  // hidden.
  EXPECT_TRUE(cooker->m_apLevelAnimations[0]->IsVisible());
  EXPECT_FALSE(cooker->m_apLevelAnimations[3]->IsVisible());
  EXPECT_EQ(Track(cooker->m_apLevelAnimations[0], 0), "Idle");
  ASSERT_EQ(Cook(cooker, nullptr, "PlainRice"), CApparatus::kTapUsed);
  EXPECT_EQ(Track(cooker->m_apLevelAnimations[0], 0), "Active");
  // A single frame of 2.5 s passes the 2 s of cooking and ends the batch, which brings the idle
  // animation back in the same call.
  cooker->Update({9.0f, 9.0f}, 2.5f);
  EXPECT_EQ(Track(cooker->m_apLevelAnimations[0], 0), "Idle");
}

} // namespace

TEST_F(Loc36TwoSteps, APortionIsCarriedWithItsBaseIngredientLevelsPicturesOnly)
{
  struct Case {
    const char* name;
    bool draggableParts; // the place draws its portion through "DragableItem" parts
  };
  for (const Case& c : {Case{"cooked parts", true}, Case{"shown pictures", false}}) {
    CLoc36TwoStepsCooker* cooker = Cooker(1);
    CItemNode* node = cooker->FindPlaceNode(1);
    node->m_bActive = true;
    CItemData& item = node->GetItemData();
    item.m_iCookStage = 2;
    item.m_bHasDraggablePart = c.draggableParts;
    // Both pictures are cooked and visible on the place and differ only in the ingredient's level.
    // The hand must show the one at the rice's level and no other, whichever way the place draws
    // its portion.
    for (int level : {0, 1}) {
      auto* picture = Square(Spot(1), {{"ApparatusPart", "DragableItem"}, {"IngredientCondition", "Cooked"}});
      AddInt(*picture, "IngredientUpgrade", level);
      item.m_objects.push_back(new SItemObject(true, picture, picture->GetTypeID(), {}, {1.0f, 1.0f}, 0.0f));
    }
    IItemNode* dragged = nullptr;
    ASSERT_EQ(cooker->OnTap(kPickUp, &dragged), CApparatus::kTapDragStarted) << c.name;
    std::vector<int> shown;
    for (const SItemObject* record : cooker->m_pDragNode->GetItemData().m_objects)
      if (record->visible)
        shown.push_back(record->ingredientUpgrade);
    EXPECT_EQ(shown, std::vector<int>{rice->GetUpgradeLevel()}) << c.name;
  }
}

TEST_F(Loc36TwoSteps, APortionIsLiftedFromThePictureItsWellShows)
{
  CLoc36TwoStepsCooker* cooker = Cooker(1);
  CItemNode* node = cooker->FindPlaceNode(1);
  node->m_bActive = true;
  CItemData& item = node->GetItemData();
  item.m_iCookStage = 2;
  item.m_bHasDraggablePart = true;
  // An upgraded machine's portion comes first in the list and lies
  // elsewhere; the hand carries both, the well shows this level's.
  const int rices = rice->GetUpgradeLevel();
  Picture(node, {3.0f, 3.0f}, "Rice", rices, cooker->GetUpgradeLevel() + 1, "Cooked", true, false);
  Picture(node, Spot(1), "Rice", rices, cooker->GetUpgradeLevel(), "Cooked", true, true);
  IItemNode* dragged = nullptr;
  ASSERT_EQ(cooker->OnTap(kPickUp, &dragged), CApparatus::kTapDragStarted);
  // The drag node's home is where the visible picture lies, (-1.5, 1). Taking the first record in
  // the list would put it at (3, 3).
  EXPECT_FLOAT_EQ(cooker->m_pDragNode->m_home.x, Spot(1).x);
  EXPECT_FLOAT_EQ(cooker->m_pDragNode->m_home.y, Spot(1).y);
  EXPECT_EQ(EventPlaces(EUserEventType::DragStarted), std::vector<int>{1});
}

TEST_F(Loc36TwoSteps, AnItemBackOnItsPlaceShowsItsBaseLevelOrItsDishesCarriedLook)
{
  struct Case {
    const char* name;
    const char* outputKind;
    const char* output;
    // The pictures selected afterwards, by their order below.
    std::vector<int> selected;
  };
  // 0: a raw base-level picture, 1: a cooked carried base-level one, 2: a
  // cooked carried picture of another rice level, 3: a raw carried one.
  const Case cases[] = {
      {"a plain portion: every picture of its base level", "Ingredient", "Rice", {0, 1, 3}},
      {"a dish: its current component's cooked carried look", "Dish", "EggRice", {1}},
  };
  for (const Case& c : cases) {
    // The machine makes a single output, so the first one in its list further down is the case's
    // own.
    CLoc36TwoStepsCooker* cooker = Cooker(1, {c.output}, c.outputKind);
    CItemNode* place = cooker->FindPlaceNode(1);
    CItemNode* drag = cooker->m_pDragNode;
    const int rices = rice->GetUpgradeLevel();
    const int level = cooker->GetUpgradeLevel();
    std::vector<SItemObject*> pictures = {
        Picture(place, Spot(1), "Rice", rices, level, "Raw", false, false),
        Picture(place, Spot(1), "Rice", rices, level, "Cooked", true, false),
        Picture(place, Spot(1), "Rice", rices + 1, level, "Cooked", true, false),
        Picture(place, Spot(1), "Rice", rices, level, "Raw", true, false),
    };
    SItemObject* carried = Picture(drag, Spot(1), "Rice", rices, level, "Cooked", true, true);
    CItemData& from = drag->GetItemData();
    from.SetOutputItem(cooker->m_lOutputs.front(), true);
    from.m_iCookStage = 2;
    // The rice was the last ingredient shown.
    ASSERT_NE(pictures[1]->ingredientIndex, -1);
    // A dish finds its picture through this index. The check above makes sure that it names a real
    // ingredient, as -1 would stand for none.
    from.m_iCurrentIngredientIndex = pictures[1]->ingredientIndex;
    place->GetItemData().m_pOutputItem = from.m_pOutputItem;
    // Marks the item as out on a drag. The move back has to clear the flag, or the pick-up area
    // would go on passing over this place.
    place->m_bTakeable = true;
    events.sent.clear();
    cooker->MoveItemVisual(drag, place, false);
    std::vector<int> selected;
    // All four pictures were made hidden, so the visible ones were switched on by the move.
    for (size_t i = 0; i < pictures.size(); ++i)
      if (pictures[i]->visible)
        selected.push_back(int(i));
    EXPECT_EQ(selected, c.selected) << c.name;
    EXPECT_FALSE(carried->visible) << c.name;
    EXPECT_FALSE(place->m_bTakeable) << c.name;
    EXPECT_EQ(place->GetItemData().m_iCurrentIngredientIndex, pictures[1]->ingredientIndex) << c.name;
    EXPECT_EQ(EventPlaces(EUserEventType::Placed), std::vector<int>{1}) << c.name;
    EXPECT_EQ(EventPlaces(EUserEventType::ApparatusTurnedOn), std::vector<int>{1}) << c.name;
  }
}
