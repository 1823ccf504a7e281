/*
 * Exercises two coffee machines fed by the same cup heap: one that brews on several places, and an
 * iced one that carries a single cup along a belt. A tap on the heap sends a cup to the machine, a
 * drop of beans on the body supplies the input, and Run advances the time until the cup becomes a
 * Latte. The shared fixture holds the ingredients, the dish, the heap and the one carried item.
 * The two derived fixtures add the machine and its layout objects, register its Spine events and
 * then call StartLevel.
 */
#include <algorithm>
#include <array>

#include "Framework/Layout/ulSpineAnimObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location21/ovLoc21IcedCoffeeMaker.h"
#include "Src/Apparatus/ovHeap.h"
#include "Src/Game/ovGameData.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc21Support.h"
#include "Tests/Ovenfly/SpineFixture.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;


// Restaurant 21's coffee: cups from the click heap "CupHeap", beans (levels
// 0 to 4, the machine's input) dropped on the machine's body, and the dish
// Latte of a cup and beans. Level 0 has two places, level 1 four; a cup is
// done 3 s after it starts and uses its portion after 1 s.
class Loc21Coffee : public Loc21Kitchen {
protected:
  void SetUp() override
  {
    Loc21Kitchen::SetUp();
    cup = LevelledIngredient("HotCup", 1, 0);
    // Five levels are needed because the coffee counted for a cup depends on the level of the
    // beans.
    beans = LevelledIngredient("CoffeeBeans", 5, 1);
    latte = Dish("Latte", {cup, beans});
    carried = std::make_unique<CItemNode>("Carried", nullptr, true);
  }
  void TearDown() override
  {
    // The carried node refers to an ingredient of the kitchen, so it goes before the kitchen is
    // torn down.
    carried.reset();
    objects.clear();
    Loc21Kitchen::TearDown();
  }

  // The machine of that type with its zones, after the cup heap.
  template <class T>
  T* Build(const char* type, std::vector<Tools::XmlAttributes> levels)
  {
    // The heap passes its cups to the apparatus named in TargetApparatus, so that name has to
    // match the machine's Name below.
    Tools::ApparatusXml heapXml{{{"Name", "CupHeap"},
                                 {"BaseIngredient", "HotCup"},
                                 {"Action", "Click"},
                                 {"TargetApparatus", "CoffeeMaker"}}};
    Levels(heapXml, 1, {});
    heap = Create<CHeap>("Heap", heapXml);
    heap->BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kHeapSpot, {0.2f, 0.2f}), nullptr);
    Tools::ApparatusXml xml{{{"Name", "CoffeeMaker"}}, {{"Dish", "Latte"}}};
    xml.extra = {Tools::MakeInputNode({"CoffeeBeans"})};
    xml.upgrades = std::move(levels);
    auto* maker = Create<T>(type, xml);
    // Both levels get zones for all four places, even where PlaceCount is 2. How many places can
    // be used therefore follows from the level's PlaceCount and not from a lack of zones.
    for (int level : {0, 1}) {
      Bind(*maker, Sprite({{"ApparatusPart", "SelectionZone"}}, {{"ApparatusUpgrade", level}}, kBody, {2.0f, 0.5f}));
      for (int place = 1; place <= 4; ++place)
        Bind(*maker, Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}, {"ApparatusUpgrade", level}},
                            Spot(place), {0.4f, 0.4f}));
    }
    return maker;
  }
  static Tools::XmlAttributes Level(int level, int places, std::vector<std::pair<std::string, std::string>> more = {})
  {
    Tools::XmlAttributes attributes{{"Level", std::to_string(level)},
                                    {"PlaceCount", std::to_string(places)},
                                    {"CookingTime", "3"},
                                    {"ActivateTime", "1"},
                                    {"BurnTime", "9"}};
    attributes.insert(attributes.end(), more.begin(), more.end());
    return attributes;
  }
  void Bind(CApparatus& apparatus, L::IObject* object) { EXPECT_FALSE(apparatus.BindLayoutObject(object, nullptr)); }
  // The place's output scene: the empty cup, the cup and the beans at level 0.
  L::IObject* OutputScene(int place)
  {
    const std::string name = "Output" + std::to_string(place);
    return Scene(name,
                 {Picture("Empty", "HotCup", {{"IngredientUpgrade", 0}}, {{"ApparatusPart", "string", "EmptyCup"}}),
                  Picture("Cup", "HotCup", {{"IngredientUpgrade", 0}}),
                  Picture("Beans", "CoffeeBeans", {{"IngredientUpgrade", 0}})},
                 {{"ApparatusPart", "string", "Output"}, {"PlaceNR", "int", std::to_string(place)},
                  {"ApparatusUpgrade", "int", "0"}});
  }
  void StartLevel(CApparatus& maker)
  {
    heap->RefreshVisuals();
    maker.ResetAll();
    maker.RefreshBreakdownEligibility();
    // Resetting may send events too, so the list is emptied last and a test sees what its own
    // actions cause.
    events.sent.clear();
  }
  int TapHeap() { return heap->OnTap(kHeapSpot, &slot); }
  CItemNode& Beans()
  {
    CItemData& item = carried->GetItemData();
    // There is one carried node for the whole fixture. It is emptied and refilled on each call, so
    // the reference returned earlier shows the new content as well.
    item.Clear();
    item.SetOutputItem(beans, true);
    item.m_eNodeState = ITEM_NODE_DRAGGED;
    return *carried;
  }
  static void Run(CApparatus& maker, float seconds, float step = 0.25f)
  {
    // The slack below the target time stops rounding from adding a step: Run(maker, 3.0f) makes
    // twelve steps of 0.25 s, which ends exactly at the cooking time.
    for (float t = 0.0f; t < seconds - 1e-4f; t += step)
      maker.Update({9.0f, 9.0f}, step);
  }
  // The fixture does not set this counter to zero, so tests compare the values before and after.
  float Statistic() const { return game->GetCurrentLocationSave()->kitchenCounter; }

  static Vector2 Spot(int place) { return {-0.75f + 0.5f * float(place - 1), 0.5f}; }

  static constexpr Vector2 kBody{0.0f, -0.5f};
  // The heap's spot lies to the right of the machine's zones, so a tap there cannot also hit the
  // body or a place.
  static constexpr Vector2 kHeapSpot{1.5f, 0.5f};
  CIngredient* cup = nullptr;
  CIngredient* beans = nullptr;
  CDish* latte = nullptr;
  CHeap* heap = nullptr;
  std::unique_ptr<CItemNode> carried;
  IItemNode* slot = nullptr;
};

class Loc21CoffeeMakers : public Loc21Coffee {
protected:
  void SetUp() override
  {
    Loc21Coffee::SetUp();
    maker = Build<CLoc21CoffeeMaker>("Loc21CoffeeMaker", {Level(0, 2), Level(1, 4)});
    // The scenes carry ApparatusUpgrade 0, so the machine has no output pictures of its own for
    // level 1.
    for (int place = 1; place <= 2; ++place)
      Bind(*maker, OutputScene(place));
    maker->RegisterSpineEvents();
    StartLevel(*maker);
  }
  CItemData& Place(int place) { return maker->FindPlaceNode(place)->GetItemData(); }
  bool DropBeans() { return maker->OnPointerUp(kBody, &Beans()); }

  CLoc21CoffeeMaker* maker = nullptr;
};

TEST_F(Loc21CoffeeMakers, HeapTapsFillTheUsablePlacesInOrderUntilEveryOneHoldsACup)
{
  struct Case {
    int level;
    int usable;
  };
  for (const Case c : {Case{0, 2}, Case{1, 4}}) {
    SCOPED_TRACE(c.level);
    maker->SetUpgradeLevel(c.level, true);
    StartLevel(*maker);
    // The taps fill the places in ascending order. At level 1 that means places 1 to 4, and the
    // fifth tap is refused and sends no event, which the event count below confirms.
    for (int place = 1; place <= c.usable; ++place) {
      EXPECT_EQ(TapHeap(), CApparatus::kTapUsed);
      EXPECT_EQ(Place(place).m_pOutputItem, cup);
      EXPECT_TRUE(maker->FindPlaceNode(place)->m_bActive);
    }
    EXPECT_EQ(TapHeap(), CApparatus::kTapNotHandled) << "no free place";
    ASSERT_EQ(events.sent.size(), size_t(c.usable));
    EXPECT_EQ(events.sent.back(), (SentEvent{kPlaced, "CoffeeMaker", "HotCup", c.usable}));
    // The machine's own empty-cup picture of its level shows on place 1.
    const L::IObject* empty = Place(1).m_pOutputObject;
    // Both sides have to agree: at level 0 the object must exist, be visible and be the picture
    // named "Empty"; at level 1 at least one of these must fail. The null test comes first because
    // a place may have no output object.
    EXPECT_EQ(empty && empty->IsVisible() && std::string(empty->GetName()) == "Empty", c.level == 0);
  }
}

TEST_F(Loc21CoffeeMakers, ADoneCupBecomesItsDishAndCountsCoffeeByTheInputLevelInRestaurant21Only)
{
  struct Case {
    int restaurant;
    int beansLevel;
    float coffee;
  };
  // The amount starts at 0.2, grows by 0.1 a level and stops at 0.5, so levels 3 and 4 give the
  // same. The last row would be worth 0.4 at its level but counts nothing in restaurant 20.
  const Case cases[] = {{21, 0, 0.2f}, {21, 1, 0.3f}, {21, 2, 0.4f}, {21, 3, 0.5f}, {21, 4, 0.5f}, {20, 2, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.restaurant << " level " << c.beansLevel);
    game->m_iCurrentLocation = c.restaurant;
    beans->SetUpgradeLevel(c.beansLevel, true);
    StartLevel(*maker);
    ASSERT_EQ(TapHeap(), CApparatus::kTapUsed);
    EXPECT_EQ(Place(1).m_eNodeState, ITEM_NODE_IDLE) << "no beans yet";
    ASSERT_TRUE(DropBeans());
    EXPECT_EQ(Place(1).m_eNodeState, ITEM_NODE_WORKING);
    const float before = Statistic();
    Run(*maker, 3.0f);
    EXPECT_EQ(Place(1).m_pOutputItem, latte);
    EXPECT_EQ(Place(1).m_iCookStage, 2);
    EXPECT_NEAR(Statistic() - before, c.coffee, 1e-5f);
    // Place 1 still holds the finished Latte, and it has to be given up here so that the next
    // case's cup lands on place 1 again.
    maker->OnItemUsed(1);
  }
}

TEST_F(Loc21CoffeeMakers, ACupWithoutADishKeepsItsStateWhenItsTimeEnds)
{
  CIngredient* odd = LevelledIngredient("OddCup", 1, 2);
  CItemData& offered = carried->GetItemData();
  offered.SetOutputItem(odd, true);
  // This cup belongs to no dish and is handed over directly, without the heap. DropBeans then
  // refills the same carried node, so the place must keep its own record of the cup.
  ASSERT_TRUE(maker->ReceiveItemNode(carried.get()));
  ASSERT_TRUE(DropBeans());
  Run(*maker, 3.0f);
  EXPECT_EQ(Place(1).m_pOutputItem, odd);
  ASSERT_EQ(Place(1).m_held.size(), 1u) << "no beans were added";
  EXPECT_TRUE(Place(1).m_possibleOutputs.empty());
}

TEST_F(Loc21CoffeeMakers, AServedCupLeavesThePlaceEmptyAndFreeForTheNextCup)
{
  ASSERT_EQ(TapHeap(), CApparatus::kTapUsed);
  ASSERT_TRUE(DropBeans());
  Run(*maker, 3.0f);
  ASSERT_EQ(maker->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(maker->m_pDragNode->GetItemData().m_pOutputItem, latte);
  // Marking the dragged node as used stands for a served cup. The machine notices this in its
  // updates, so time has to pass before place 1 is cleared and can take another.
  maker->m_pDragNode->GetItemData().m_eNodeState = ITEM_NODE_USED;
  Run(*maker, 0.5f);
  EXPECT_FALSE(maker->FindPlaceNode(1)->m_bActive);
  EXPECT_TRUE(Place(1).m_held.empty());
  EXPECT_EQ(TapHeap(), CApparatus::kTapUsed);
  EXPECT_EQ(Place(1).m_pOutputItem, cup) << "the freed place takes the next cup";
}

// The kitchen hides every object before it binds them; a place's output
// scene is shown again, or none of its cup pictures would ever be drawn.
TEST_F(Loc21CoffeeMakers, AnOutputSceneHiddenBeforeBindingIsShownAgain)
{
  L::IObject* scene = Scene("HiddenOutput", {Picture("Cup", "HotCup", {{"IngredientUpgrade", 0}})},
                            {{"ApparatusPart", "string", "Output"}, {"PlaceNR", "int", "2"},
                             {"ApparatusUpgrade", "int", "0"}});
  scene->SetVisible(false);
  Bind(*maker, scene);
  EXPECT_TRUE(scene->IsVisible());
  EXPECT_FALSE(Children(scene).front()->IsVisible()) << "its pictures wait for a cup";
}

} // namespace

namespace {

// The iced machine: level 0 works 6 s with two places and three portions a
// drop, level 1 works 2 s; its belt animation lasts 2 s, pours at 0.5 s and
// hands the cup over at 1.5 s.
class Loc21IcedCoffeeMakers : public Loc21Coffee {
protected:
  void SetUp() override
  {
    Loc21Coffee::SetUp();
    maker = Build<CLoc21IcedCoffeeMaker>("Loc21IcedCoffeeMaker", {Iced(0, "6", "3"), Iced(1, "2", "2")});
    Ulmara::CResourceBase* animation =
        LoadSpineResource(TestDir(), "Belt", {{"belt", 2.0f, {{0.5f, "coffeesquirt"}, {1.5f, "taken"}}}});
    for (int level : {0, 1}) {
      // The two belts share one loaded animation resource, but each has its own object and level.
      auto* belt = MakeSpineObject(animation);
      objects.emplace_back(belt);
      AddInt(*belt, "ApparatusUpgrade", level);
      Bind(*maker, belt);
    }
    // The belts are bound before this call, since their "coffeesquirt" and "taken" events are what
    // move the machine from step to step.
    maker->RegisterSpineEvents();
    StartLevel(*maker);
  }
  static Tools::XmlAttributes Iced(int level, const char* seconds, const char* portions)
  {
    return {{"Level", std::to_string(level)}, {"PlaceCount", "2"},          {"CookingTime", seconds},
            {"ActivateTime", "1"},            {"BurnTime", "20"},           {"InputCount", portions}};
  }
  CItemData& Place(int place) { return maker->FindPlaceNode(place)->GetItemData(); }
  bool DropBeans() { return maker->OnPointerUp(kBody, &Beans()); }

  CLoc21IcedCoffeeMaker* maker = nullptr;
};

TEST_F(Loc21IcedCoffeeMakers, ASecondCupIsRefusedUntilTheBeltIsEmpty)
{
  ASSERT_EQ(TapHeap(), CApparatus::kTapUsed);
  EXPECT_EQ(maker->m_eBeltState, CLoc21IcedCoffeeMaker::BELT_COMING_IN);
  // Place 2 is free, but a cup is accepted only while the belt is empty. OnItemUsed for place 1
  // empties the belt, and the next tap works at once.
  EXPECT_EQ(TapHeap(), CApparatus::kTapNotHandled) << "a free place, but the belt is busy";
  EXPECT_FALSE(maker->FindPlaceNode(2)->m_bActive);
  maker->OnItemUsed(1);
  EXPECT_EQ(maker->m_eBeltState, CLoc21IcedCoffeeMaker::BELT_EMPTY);
  EXPECT_EQ(TapHeap(), CApparatus::kTapUsed);
}

TEST_F(Loc21IcedCoffeeMakers, TheBeltSpeedMakesBothTimedPhasesAndTheAnimationLastTheWorkTime)
{
  struct Case {
    int level;
    float speed;
  };
  // 2T / (T - A); with T - A below 0.01 the divisor is 0.01.
  for (const Case c : {Case{0, 3.0f}, Case{1, 400.0f}}) {
    SCOPED_TRACE(c.level);
    maker->SetUpgradeLevel(c.level, true);
    StartLevel(*maker);
    ASSERT_EQ(TapHeap(), CApparatus::kTapUsed);
    EXPECT_FLOAT_EQ(maker->m_fBeltSpeed, c.speed);
    maker->OnItemUsed(1);
  }
  maker->SetUpgradeLevel(0, true);
  StartLevel(*maker);
  ASSERT_EQ(TapHeap(), CApparatus::kTapUsed);
  // Coming in, the 2 s clip and the second timed phase take 2 s each and fill the 6 s of work.
  // After exactly 2 s the state has not changed yet; the next step moves it on.
  Run(*maker, 2.0f);
  EXPECT_EQ(maker->m_eBeltState, CLoc21IcedCoffeeMaker::BELT_COMING_IN) << "(6 - 2) / 2 s coming in";
  Run(*maker, 0.25f);
  EXPECT_EQ(maker->m_eBeltState, CLoc21IcedCoffeeMaker::BELT_RUNNING);
}

TEST_F(Loc21IcedCoffeeMakers, BeansBeforeThePourOnlyLoadPortionsAndTheCupIsReadyWhenTaken)
{
  ASSERT_EQ(TapHeap(), CApparatus::kTapUsed);
  ASSERT_TRUE(DropBeans());
  EXPECT_EQ(maker->m_iPortions, 3) << "the level's InputCount";
  EXPECT_EQ(maker->m_iBrewing, 0);
  EXPECT_NE(Place(1).m_eNodeState, ITEM_NODE_WORKING);
  // The first 2.25 s bring the cup in and start the clip, and a further 0.5 s reaches the pouring
  // event. Beans loaded earlier are used from that moment, not from the drop.
  Run(*maker, 2.25f + 0.5f);
  EXPECT_EQ(maker->m_eBeltState, CLoc21IcedCoffeeMaker::BELT_POURING);
  EXPECT_EQ(maker->m_iBrewing, 1) << "the cup starts at the pouring point";
  EXPECT_EQ(Place(1).m_eNodeState, ITEM_NODE_WORKING);
  // Clearing here lets the later comparison require exactly one event, the finished Latte on place
  // 1.
  events.sent.clear();
  const float before = Statistic();
  // These 4.25 s cover the 1.5 s left of the clip and the second timed phase of 2 s, with some to
  // spare for state changes. One cup has used one portion, so 3 become 2.
  Run(*maker, 1.0f + 2.25f + 1.0f);
  EXPECT_EQ(maker->m_eBeltState, CLoc21IcedCoffeeMaker::BELT_AT_END);
  EXPECT_EQ(maker->m_iPortions, 2);
  EXPECT_EQ(Place(1).m_iCookStage, 2);
  EXPECT_EQ(Place(1).m_pOutputItem, latte);
  EXPECT_EQ(Place(1).m_held.size(), 2u) << "the dish's recipe";
  EXPECT_EQ(Place(1).m_pOutputObject, maker->m_apCupZone[0]);
  EXPECT_EQ(events.sent, (std::vector<SentEvent>{{kCooked, "CoffeeMaker", "Latte", 1}}));
  EXPECT_NEAR(Statistic() - before, 0.2f, 1e-5f);
}

TEST_F(Loc21IcedCoffeeMakers, WithoutBeansTheBeltWaitsAtThePouringPoint)
{
  ASSERT_EQ(TapHeap(), CApparatus::kTapUsed);
  // Ten seconds beyond the pouring point change nothing without beans. The drop then starts the
  // cup immediately, with no update in between.
  Run(*maker, 2.75f + 10.0f);
  EXPECT_EQ(maker->m_eBeltState, CLoc21IcedCoffeeMaker::BELT_POURING);
  EXPECT_EQ(maker->m_iBrewing, 0);
  ASSERT_TRUE(DropBeans());
  EXPECT_EQ(maker->m_iBrewing, 1);
  EXPECT_EQ(Place(1).m_eNodeState, ITEM_NODE_WORKING);
}

TEST_F(Loc21IcedCoffeeMakers, TheInputCountScanStopsAtTheFirstBadLevel)
{
  struct Case {
    std::vector<std::pair<int, int>> levels; // Level, InputCount
    std::array<int, 4> counts;
  };
  // The table has four entries, for levels 0 to 3. A skipped level leaves a 0 and the scan goes
  // on, as in the first row. A count of 0, or a level of 4 or -1, ends it, and the rows after that
  // are not read: in the third row the 4 of level 1 is never stored.
  const Case cases[] = {
      {{{0, 3}, {1, 2}, {3, 5}}, {3, 2, 0, 5}},
      {{{0, 3}, {1, 0}, {2, 4}}, {3, 0, 0, 0}},
      {{{0, 3}, {4, 2}, {1, 4}}, {3, 0, 0, 0}},
      {{{-1, 3}, {0, 2}}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Tools::ApparatusXml xml{{{"Name", "Iced"}}};
    for (const auto& [level, count] : c.levels)
      xml.upgrades.push_back({{"Level", std::to_string(level)}, {"InputCount", std::to_string(count)}});
    auto iced = Parse<CLoc21IcedCoffeeMaker>(xml);
    // std::to_array turns the built-in array into a std::array, which can be compared as a whole.
    EXPECT_EQ(std::to_array(iced->m_aiInputCount), c.counts);
  }
}

TEST_F(Loc21IcedCoffeeMakers, PartsOutsideTheFixedTablesAreLeftOutWithALogLine)
{
  // The sink is a lambda without captures and stores the lines through LogLines.
  Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  auto* belt = Object<L::CSpineAnimObject>({}, {{"ApparatusUpgrade", 4}});
  // Levels 4 and 7 lie past the last level, 3, and place 5 lies past the fourth place.
  const std::pair<L::IObject*, const char*> cases[] = {
      {belt, "belt of level 4"},
      {Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}, {"ApparatusUpgrade", 7}}), "cup zone of level 7"},
      {Scene("Far", {Picture("Cup", "HotCup")}, {{"ApparatusPart", "string", "Output"}, {"PlaceNR", "int", "5"}}),
       "output of place 5"},
  };
  for (const auto& [object, expected] : cases) {
    // Each case starts with an empty list, so a line logged for an earlier part cannot satisfy it.
    LogLines().clear();
    Bind(*maker, object);
    const std::string line = expected;
    EXPECT_TRUE(std::any_of(LogLines().begin(), LogLines().end(),
                            [&line](const std::string& l) { return l.find(line) != std::string::npos; }))
        << line;
  }
  // The sink is process-wide state and is removed before the final checks, so later tests do not
  // log into this list.
  Platform::System::SetLogSink(nullptr);
  EXPECT_EQ(maker->m_mOutputParts.count(5), 0u);
  EXPECT_NE(maker->CurrentBelt(), belt);
}

} // namespace
