/*
 * Drives a coffee machine through drops, taps and half-second updates and checks its portions,
 * cups, effects, events and statistic. The fixture binds a layout for two upgrade levels and for
 * the automatic mode; the tests act on the machine and read it back, often through Cups() and
 * Burning(), which turn its state into short strings. Beans arrive on one reused carried node,
 * while a taken cup sits on the machine's own drag node. Tests write the node state of that drag
 * node by hand to play a cup that was served or dropped nowhere, and the next update reacts to it.
 */
#include <algorithm>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location7/ovLoc7CoffeeMaker.h"
#include "Src/Apparatus/ovHeap.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovRandom.h"
#include "Src/Nodes/ovLoc7CoffeeNode.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc7Support.h"
#include "Tests/Ovenfly/SparkEffect.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;
using MP = Ulmara::MagicParticles::CEmitter;


// A coffee machine of cups and beans from the "CoffeePile" heap: level 0
// has two of its four places, level 1 all four; a cup is full 3 s after it
// starts and uses its portion after 1 s. Its body lies below the places,
// which stand in a row at y 0.5. The portion indicators count 0 to 4, and
// the "Active" effects burn by the portions left.
class Loc7CoffeeMakers : public Loc7Kitchen {
protected:
  void SetUp() override
  {
    Loc7Kitchen::SetUp();
    spark = OvenflyTest::LoadSpark(TestDir());
    cup = LevelledIngredient("Cup", 1, 0);
    beans = LevelledIngredient("CoffeeBeans", 1, 1);
    // The order counts: a finished coffee holds the cup at m_held[0] and the beans at m_held[1].
    coffee = Dish("Coffee", {cup, beans});
    Tools::ApparatusXml heap{{{"Name", "CoffeePile"}}, {{"Ingredient", "CoffeeBeans"}}};
    Levels(heap, 1, {});
    pile = Create<CHeap>("Heap", heap);
    pile->BindLayoutObject(Sprite({{"ApparatusPart", "TableIngredient"}}, {}), nullptr);
    pileParts = pile->m_lTableIngredientParts;

    Tools::ApparatusXml xml{{{"Name", "CoffeeMaker"}, {"BaseIngredient", "Cup"}}, {{"Dish", "Coffee"}}};
    // The first character of the place count picks the level: "2" goes with level 0 and "4" with
    // level 1. The times are the same for both, so tests at either level can run the same seconds.
    for (const char* places : {"2", "4"})
      xml.upgrades.push_back({{"Level", places[0] == '2' ? "0" : "1"},
                              {"PlaceCount", places},
                              {"CookingTime", "3"},
                              {"ActivateTime", "1"},
                              {"BurnTime", "9"}});
    maker = Create<CLoc7CoffeeMaker>("Loc7CoffeeMaker", xml);
    GiveSound(*maker, APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS);
    // One body zone per level in the same spot, so a drop on kBody reaches the machine at either
    // level. At 0.5 high it spans y -0.75 to -0.25 and stays clear of the places, which begin at y
    // 0.3.
    for (int level : {0, 1})
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"ApparatusUpgrade", level}}, kBody, {2.0f, 0.5f}));
    for (int place = 1; place <= 4; ++place) {
      for (int level : {0, 1})
        Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}, {"ApparatusUpgrade", level}}, Spot(place), {0.4f, 0.4f}));
      // The automatic zone names no level; its flag is what sets it apart from a zone whose level
      // is missing, which is left out with a log line. The flag is therefore added before Bind
      // hands the zone to the machine.
      L::IObject* automatic = Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}}, Spot(place), {0.4f, 0.4f});
      AddBool(*automatic, "ApparatusAutomatic", true);
      Bind(automatic);
      Bind(Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}}, Spot(place)));
      for (const char* part : {"EmptyCup", "CoffeeInCup"})
        Bind(Sprite({{"ApparatusPart", part}}, {{"PlaceNR", place}, {"ApparatusUpgrade", 0}, {"IngredientUpgrade", 0}}));
    }
    // PlaceNR holds a portion count here, not a place. The effects are pushed in rising order, so
    // active[n] is the effect for n portions, which Burning() relies on.
    for (int portions = 0; portions <= 4; ++portions) {
      Bind(Sprite({{"ApparatusPart", "Indicator"}}, {{"PlaceNR", portions}, {"ApparatusUpgrade", 0}}));
      active.push_back(Effect("Active", portions));
    }
    finishing = Effect("Finishing", 1);
    AddBool(*finishing, "ApparatusAutomatic", true);
    AddBool(*finishing, "RandomStart", true);
    for (const char* state : {"DraggedOn", "DraggedOff"})
      Bind(Sprite({{"ApparatusState", state}}, {{"ApparatusUpgrade", 0}}));
    maker->RegisterSpineEvents();
    maker->RefreshVisuals();
    StartLevel();
    carried = std::make_unique<CItemNode>("Beans", pile, true);
  }
  void TearDown() override
  {
    // Order matters: the carried node was made from the heap and goes before the base tears down,
    // and the layout objects go before spark, because Effect() handed them spark as a bare
    // pointer.
    carried.reset();
    objects.clear();
    spark.reset();
    Loc7Kitchen::TearDown();
  }

  // Place 1 lies at x -0.75 and place 4 at 0.75. Spots are 0.5 apart and zones 0.4 wide, so a tap
  // on one spot never falls in a neighbour's zone.
  static Vector2 Spot(int place) { return {-0.75f + 0.5f * float(place - 1), 0.5f}; }
  // BindLayoutObject is expected to return false even for parts that the machine leaves out, so
  // the result does not tell whether a part was kept.
  void Bind(L::IObject* object) { EXPECT_FALSE(maker->BindLayoutObject(object, nullptr)); }
  // Needs spark to be loaded already. The emitter name and asset are set before Update and Bind,
  // so the machine receives an effect that is ready to play.
  L::CEffectObject* Effect(const char* state, int place)
  {
    auto* effect = Object<L::CEffectObject>({{"ApparatusState", state}}, {{"PlaceNR", place}});
    effect->m_pEmitterName->SetValue("Spark");
    effect->m_pAsset->SetValue(spark.get());
    effect->Update();
    Bind(effect);
    return effect;
  }
  // Clearing the events last drops those the reset itself sends, so a test sees just what its own
  // actions cause.
  void StartLevel()
  {
    maker->ResetAll();
    maker->RefreshBreakdownEligibility();
    events.sent.clear();
  }
  // Attaching the part does not switch the mode; the flag on it does. StartLevel comes last so
  // that the machine starts over with the flag already set. Nothing here undoes the mode, so loops
  // over both modes run the manual pass first.
  void Automatic()
  {
    maker->AttachAutomaticPart("AutoCoffee", "");
    maker->GetAutomaticPart()->flags |= SAutomaticPart::kAutomaticMode;
    StartLevel();
  }
  // Refills the one carried node. A successful drop leaves it ITEM_NODE_USED, so it is cleared and
  // marked as dragged again before each drop; a reference from an earlier call sees the new
  // contents.
  CItemNode& Beans()
  {
    CItemData& item = carried->GetItemData();
    item.Clear();
    item.SetOutputItem(beans, true);
    item.m_eNodeState = ITEM_NODE_DRAGGED;
    return *carried;
  }
  bool DropBeans() { return maker->OnPointerUp(kBody, &Beans()); }
  // Whole steps of 0.5 s: Run(1.0f) makes two updates and Run(3.0f) six. The small margin keeps a
  // rounding error from adding a step. The pointer at (9, 9) is far from the machine and its
  // places.
  void Run(float seconds)
  {
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.5f)
      maker->Update({9.0f, 9.0f}, 0.5f);
  }
  // The place must be 1 to 4, since the found node is dereferenced without a check.
  CItemNode& Node(int place) { return *maker->FindPlaceNode(place); }
  // Each place's state: e empty, b brewing, f full, - not usable.
  std::string Cups()
  {
    std::string cups;
    for (int place = 1; place <= 4; ++place) {
      const CItemData& item = Node(place).GetItemData();
      // The tests go from strongest to weakest: a hidden place reads '-' whatever it holds, and a
      // working one reads 'b' whatever its cook stage. 'e' is what remains.
      cups += !Node(place).m_bShown                        ? '-'
              : item.m_eNodeState == ITEM_NODE_WORKING     ? 'b'
              : item.m_iCookStage == 2                     ? 'f'
                                                           : 'e';
    }
    return cups;
  }
  // Which "Active" effects play, by the portions they stand for.
  std::string Burning() const
  {
    std::string burning;
    for (const L::CEffectObject* effect : active)
      burning += effect->GetEmitter()->m_iState == MP::kPlaying ? '1' : '0';
    return burning;
  }

  static constexpr Vector2 kBody{0.0f, -0.5f};
  static constexpr Vector2 kFar{5.0f, 5.0f};
  std::unique_ptr<Ulmara::CResourceEffect> spark;
  CIngredient* cup = nullptr;
  CIngredient* beans = nullptr;
  CDish* coffee = nullptr;
  CHeap* pile = nullptr;
  std::vector<L::IObject*> pileParts;
  CLoc7CoffeeMaker* maker = nullptr;
  std::vector<L::CEffectObject*> active;
  L::CEffectObject* finishing = nullptr;
  std::unique_ptr<CItemNode> carried;
  // Receives the tapped item's node from OnTap and OnTapAutomatic.
  IItemNode* slot = nullptr;
};

TEST_F(Loc7CoffeeMakers, BeansFillThePortionsOfTheLevelAndTheUsablePlacesBrew)
{
  EXPECT_EQ(maker->m_iMaxPlaceCount, 4);
  EXPECT_EQ(Cups(), "ee--") << "two of four places at level 0";
  EXPECT_EQ(maker->m_iPortions, 0);
  // Level 0 has two usable places, so one drop gives two portions, and both cups start within the
  // drop, before any update runs.
  ASSERT_TRUE(DropBeans());
  EXPECT_EQ(carried->GetItemData().m_eNodeState, ITEM_NODE_USED);
  EXPECT_EQ(events.sent, (std::vector<SentEvent>{{kPlaced, "CoffeeMaker", "CoffeeBeans", 0}}));
  EXPECT_EQ(maker->m_iPortions, 2);
  EXPECT_EQ(Cups(), "bb--");
  EXPECT_EQ(Burning(), "00100") << "the effect of two portions";

  // Two updates reach the activation time of 1 s. Both cups take a portion, 2 - 1 - 1 = 0, yet
  // they go on brewing until 3 s.
  Run(1.0f);
  EXPECT_EQ(maker->m_iPortions, 0) << "each brewing cup used its portion";
  EXPECT_EQ(maker->m_iBrewing, 0);
  Run(2.0f);
  EXPECT_EQ(Cups(), "ff--");
  const CItemData& full = Node(1).GetItemData();
  EXPECT_EQ(full.m_pOutputItem, coffee);
  ASSERT_EQ(full.m_held.size(), 2u);
  EXPECT_EQ(full.m_held[1].item, beans);

  ASSERT_FALSE(maker->OnPointerUp({5.0f, 5.0f}, &Beans())) << "outside the machine";
  ASSERT_EQ(maker->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  carried->GetItemData().m_eNodeState = ITEM_NODE_DRAGGED;
  // Stands in for a customer taking the cup. The next update finds the drag node used and puts a
  // fresh cup on place 1, which stays empty because no portion is left.
  maker->m_pDragNode->GetItemData().m_eNodeState = ITEM_NODE_USED;
  Run(0.5f);
  EXPECT_EQ(Cups(), "ef--") << "no portion left for the fresh cup";
  ASSERT_TRUE(DropBeans());
  EXPECT_EQ(maker->m_iPortions, 2) << "a drop sets the portions, it never adds";
  EXPECT_EQ(Cups(), "bf--");
  // No time has passed since the previous drop, so the cup on place 1 has not used its portion
  // yet. If drops added up, this one would leave 4.
  ASSERT_TRUE(DropBeans());
  EXPECT_EQ(maker->m_iPortions, 2);
  EXPECT_EQ(Burning(), "00100") << "no new cup: the effects move to the portions left";
}

TEST_F(Loc7CoffeeMakers, OnlyAFullCupIsTakenAndOneDroppedNowhereComesBack)
{
  // By hand comes first, because Automatic() is not undone. It also resets the machine, so the
  // second pass begins with fresh cups and needs no beans.
  for (bool automatic : {false, true}) {
    SCOPED_TRACE(automatic ? "automatic" : "by hand");
    if (automatic)
      Automatic();
    else
      ASSERT_TRUE(DropBeans());
    EXPECT_EQ(maker->OnTap(Spot(1), &slot), CApparatus::kTapNotHandled) << "an empty cup stays";
    Run(3.0f);
    ASSERT_EQ(Node(1).GetItemData().m_iCookStage, 2);
    ASSERT_EQ(maker->OnTapAutomatic(Spot(1), &slot), CApparatus::kTapDragStarted);
    EXPECT_EQ(slot, maker->m_pDragNode);
    EXPECT_FALSE(Node(1).m_bActive);
    // Cleared here so that the front event below is the first one sent after the drop failed, not
    // one from brewing or from the tap.
    events.sent.clear();
    // A cup dropped nowhere is returning. Updates bring it back to place 1, which becomes active
    // again with the cook stage it had.
    maker->m_pDragNode->GetItemData().m_eNodeState = ITEM_NODE_RETURNING;
    Run(1.0f);
    EXPECT_TRUE(Node(1).m_bActive);
    EXPECT_EQ(Node(1).GetItemData().m_iCookStage, 2) << "still full";
    EXPECT_EQ(events.sent.front(), (SentEvent{kTurnedOn, "CoffeeMaker", "Coffee", 1}));
  }
}

// The carried cup's pictures are the layout's carried ones: a full cup
// taken shows its cup and its coffee while it is carried.
TEST_F(Loc7CoffeeMakers, ATakenCupShowsTheCarriedPicturesOfWhatItHolds)
{
  std::vector<L::IObject*> carriedPictures;
  // Bound in the order in which the coffee holds its ingredients, since the comparison at the end
  // is by order as well as by content.
  for (const char* ingredient : {"Cup", "CoffeeBeans"}) {
    carriedPictures.push_back(Sprite({{"ApparatusPart", "DragableItem"}, {"Ingredient_Loc07", ingredient}}, {}));
    Bind(carriedPictures.back());
  }
  ASSERT_TRUE(DropBeans());
  Run(3.0f);
  ASSERT_EQ(maker->OnTap(Spot(1), &slot), CApparatus::kTapDragStarted);
  std::vector<const L::IObject*> shown;
  // The list also has records that are not showing, so only the visible ones are collected.
  for (const SItemObject* record : maker->m_pDragNode->GetItemData().m_objects)
    if (record->visible)
      shown.push_back(record->object);
  EXPECT_EQ(shown, (std::vector<const L::IObject*>{carriedPictures.begin(), carriedPictures.end()}));
}

TEST_F(Loc7CoffeeMakers, AServedCupIsReplacedByAnEmptyOneThatBrewsWhilePortionsRemain)
{
  // Level 1 makes all four places usable. StartLevel then lets the machine begin with four cups.
  maker->SetUpgradeLevel(1, true);
  StartLevel();
  ASSERT_TRUE(DropBeans());
  EXPECT_EQ(Cups(), "bbbb");
  Run(3.0f);
  // The first four portions went into the four full cups. This drop refills them while no cup is
  // free to brew, so they wait for the replacement.
  ASSERT_TRUE(DropBeans());
  ASSERT_EQ(maker->OnTap(Spot(2), &slot), CApparatus::kTapDragStarted);
  maker->m_pDragNode->GetItemData().m_eNodeState = ITEM_NODE_USED;
  // A single update both replaces the served cup and starts the new one. At 0.5 s it is short of
  // the activation time, so its output is still the bare cup.
  Run(0.5f);
  EXPECT_EQ(Cups(), "fbff") << "brews at once";
  EXPECT_EQ(Node(2).GetItemData().m_pOutputItem, cup);
}

TEST_F(Loc7CoffeeMakers, TheAutomaticMachineNeverRunsOutAndTakesNoBeans)
{
  Automatic();
  EXPECT_EQ(maker->m_iPortions, 666);
  // With no need for beans, the heap is switched off and its picture hidden along with it.
  EXPECT_FALSE(pile->m_bEnabled);
  EXPECT_FALSE(pileParts[0]->IsVisible());
  // A refused drop must leave the item dragged, or the beans would count as used up.
  EXPECT_FALSE(DropBeans());
  EXPECT_EQ(carried->GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
  for (const L::IObject* part : maker->m_mStateParts["DraggedOff"])
    EXPECT_FALSE(part->IsVisible());
  // The machine is still at level 0, where two places are usable by hand; the automatic mode opens
  // all four.
  EXPECT_EQ(Cups(), "bbbb") << "every place is usable and brews";
}

TEST_F(Loc7CoffeeMakers, RandomStartEffectsPreRunOnTheSeededGenerator)
{
  // The draws the pre-run makes: one more than the steps it runs.
  SeedRandom(7);
  // Replays the pre-run's draws by hand. Each draw lies between 0 and 1 and must exceed x, which
  // grows by 0.1 per step, so the loop ends at the latest when x reaches about 1. If three steps
  // pass, total is 0 + 0.1 + 0.2 = 0.3 and four draws were made.
  float total = 0.0f;
  float x = 0.0f;
  while (float(Random() & 0x7FFF) / 32767.0f > x) {
    total += x;
    x += 0.1f;
  }
  const int next = Random();
  // The same seed again, so the machine sees the same sequence. Any other draw between here and
  // the last Random() would shift it and fail the comparison.
  SeedRandom(7);
  maker->AttachAutomaticPart("AutoCoffee", "");
  maker->GetAutomaticPart()->flags |= SAutomaticPart::kAutomaticMode;
  maker->ResetAll();
  maker->OnItemUsed(1); // place 1 brews, its finishing effect starts
  EXPECT_EQ(finishing->GetEmitter()->m_iState, MP::kPlaying);
  EXPECT_EQ(Random(), next) << "the pre-run drew from the game's generator";
  // The first step adds 0, so this proves that the seed gives at least two steps and the pre-run
  // is not trivial.
  EXPECT_GT(total, 0.0f);
}

TEST_F(Loc7CoffeeMakers, TheCoffeeStatisticCountsOnlyInRestaurantSeven)
{
  for (int restaurant : {7, 21}) {
    game->m_iCurrentLocation = restaurant;
    SLocationSave* block = game->GetCurrentLocationSave();
    ASSERT_NE(block, nullptr);
    // The statistic may already hold a value, so the gain is measured. Two cups fill in the 3 s
    // run below.
    const float before = block->levelStatistic;
    StartLevel();
    ASSERT_TRUE(DropBeans());
    Run(3.0f);
    EXPECT_FLOAT_EQ(block->levelStatistic - before, restaurant == 7 ? 150.0f : 0.0f) << restaurant;
  }
}

} // namespace

namespace {

TEST_F(Loc7CoffeeMakers, PartsOutsideItsTablesAreLeftOutWithALogLine)
{
  // The sink is a plain function pointer, so the lambda cannot capture and collects into the
  // shared LogLines() instead.
  Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  struct Case {
    L::IObject* object;
    const char* line;
  };
  auto* spine = Object<L::CSpineAnimObject>({}, {{"PlaceNR", 5}});
  // Levels and places beyond the machine's tables, and zones without a level, which is read as -1.
  // The last two name a valid place and lie at kFar, so a quad wrongly kept would show up in the
  // hit test at the end.
  const Case cases[] = {
      {Sprite({{"ApparatusPart", "SelectionZone"}}, {{"ApparatusUpgrade", 4}}), "selection zone of level 4"},
      {Sprite({{"ApparatusPart", "SelectionZone"}}, {}), "selection zone of level -1"},
      {spine, "Spine object of place 5"},
      {Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", 9}}), "output of place 9"},
      {Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}, {"ApparatusUpgrade", 4}}, kFar),
       "selection zone of level 4 has no quad"},
      {Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}}, kFar), "selection zone of level -1 has no quad"},
  };
  for (const Case& c : cases) {
    LogLines().clear();
    Bind(c.object);
    const bool logged = std::any_of(LogLines().begin(), LogLines().end(),
                                    [&c](const std::string& line) { return line.find(c.line) != std::string::npos; });
    EXPECT_TRUE(logged) << c.line;
  }
  Platform::System::SetLogSink(nullptr);
  EXPECT_TRUE(maker->HitTest(kBody)) << "the machine's own quads stay";
  Automatic();
  EXPECT_TRUE(Node(1).HitTest(Spot(1))) << "the place's automatic quad stays";
  EXPECT_FALSE(Node(1).HitTest(kFar));
}

TEST_F(Loc7CoffeeMakers, AnAutomaticPlaceTakesTapsInItsOwnQuadWhileItsCentreFollowsTheLevel)
{
  const Vector2 levelSpot{2.0f, 2.0f};
  const Vector2 automaticSpot{-2.0f, 2.0f};
  // Bound after SetUp's zones for place 1, these two move its level quad and its automatic quad to
  // spots far apart, so a hit tells which quad is in use.
  Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}, {"ApparatusUpgrade", 0}}, levelSpot, {0.4f, 0.4f}));
  L::IObject* automatic = Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}}, automaticSpot, {0.4f, 0.4f});
  AddBool(*automatic, "ApparatusAutomatic", true);
  Bind(automatic);
  for (const bool automaticMode : {false, true}) {
    SCOPED_TRACE(automaticMode ? "automatic" : "manual");
    if (automaticMode)
      Automatic();
    EXPECT_EQ(Node(1).HitTest(levelSpot), !automaticMode);
    EXPECT_EQ(Node(1).HitTest(automaticSpot), automaticMode);
    // The centre stays at the level's zone in both modes, even when taps count at (-2, 2).
    const Vector2 centre = maker->GetPartPosition("SelectionZone", 1);
    EXPECT_NEAR(centre.x, levelSpot.x, 1e-5f);
    EXPECT_NEAR(centre.y, levelSpot.y, 1e-5f);
  }
}

} // namespace
