/*
 * Drives a soda machine through its upgrade levels, where a behaviour object chosen by level
 * decides how bottles are filled, taken, returned and used. The fixture binds zones, lights and
 * skeletons for all levels, then Level() switches, refreshes and resets the machine, and Run()
 * advances its animations. Markers inside the animations decide when a bottle is ready, so the
 * tests work out animation time from the playing speed. They share the machine's ready flags,
 * which are indexed by place minus one, and the filling statistic in the save.
 */
#include <string>
#include <type_traits>

#include "Framework/Layout/ulDummyObject.h"
#include "Src/Apparatus/Location25/ovLoc25SodaBehaviours.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemData.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;
using Machine = CLoc25SodaMachine;

static_assert(std::has_virtual_destructor_v<Machine::ApparatusDelegate>,
              "the machine deletes its behaviours through their interface");

constexpr Vector2 kInside{0.0f, 0.0f};
constexpr Vector2 kOutside{1.5f, 1.5f};

// Restaurant 25's soda machine: levels 0 to 3 with 1, 1, 2 and 3 places,
// filling in 4 s (level 1: no time). The filling animation lasts 2 s with a
// squirt from 0.5 s to 1.5 s; a bottle runs 3 s past its positions at 1 s,
// 2 s and 2.5 s; the filling base lasts 1 s. Every level has one tap zone
// around the origin and an "Active" light.
class Loc25Soda : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 25;
    LevelledIngredient("Soda", 1, 0);
    Tools::ApparatusXml xml{{{"Name", "Soda"}, {"BaseIngredient", "Soda"}}, {{"Ingredient", "Soda"}}};
    // Both tables are indexed by level: level 2, for example, has 2 places and a time of 4 s.
    const char* places[] = {"1", "1", "2", "3"};
    const char* times[] = {"4", "0", "4", "4"};
    for (int level = 0; level < 4; ++level)
      xml.upgrades.push_back(
          {{"Level", std::to_string(level)}, {"PlaceCount", places[level]}, {"CookingTime", times[level]}});
    machine = Create<Machine>("Loc25SodaMachine", xml);
    for (int level = 0; level < 4; ++level) {
      // The zones of all levels lie on the same spot, so kInside hits at whichever level is set.
      L::CDummyObject* zone = Object<L::CDummyObject>({}, {{"ApparatusUpgrade", level}}, kInside, {0.4f, 0.4f});
      Bind(zone);
      Bind(Sprite({{"ApparatusState", "Active"}}, {{"ApparatusUpgrade", level}}));
    }
    Bind(Sprite({{"ApparatusPart", "DragableItem"}}, {{"IngredientUpgrade", 0}}));
    // The filler and the bottles share the part name "Apparatus" and differ by place: -1 is the
    // machine itself, 1 to 3 are the bottles. FindSpine needs both values to tell them apart.
    Bind(Spine("Filler", {{"animation", 2.0f, {{0.5f, "squirt"}, {1.5f, "squirt_stop"}}}}, {{"ApparatusPart", "Apparatus"}},
               {{"PlaceNR", -1}}));
    for (int bottle = 1; bottle <= 3; ++bottle)
      Bind(Spine("Bottle" + std::to_string(bottle),
                 {{"bottle", 3.0f, {{1.0f, "1st_position"}, {2.0f, "2nd_position"}, {2.5f, "3rd_position"}}}},
                 {{"ApparatusPart", "Apparatus"}}, {{"PlaceNR", bottle}}));
    Bind(Spine("Track", {{"track", 1.0f}}, {{"ApparatusPart", "Track"}}, {{"PlaceNR", -1}}));
    Bind(Spine("Door", {{"door", 1.0f}}, {{"ApparatusPart", "Door"}}, {{"PlaceNR", -1}}));
    Bind(Spine("Base", {{"filling_bottle", 1.0f, {{0.5f, "bottle_stop"}}}}, {{"ApparatusPart", "Base"}},
               {{"PlaceNR", -1}}));
    Bind(Spine("BackTrack", {{"back_track", 1.0f}}, {{"ApparatusPart", "BackTrack"}}, {{"PlaceNR", -1}}));
    // Comes after the binding, so the refresh and the reset inside it work on the complete set of
    // objects.
    Level(0);
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(machine->BindLayoutObject(object, nullptr)); }
  // The level has to change first, because the refresh and the reset are meant for the new level
  // and its behaviour.
  void Level(int level)
  {
    machine->SetUpgradeLevel(level, true);
    machine->RefreshVisuals();
    machine->ResetAll();
  }
  // Steps of 0.05 s, with a margin that keeps rounding in the sum from adding a step: Run(3.9f)
  // makes 78.
  void Run(float seconds)
  {
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f)
      machine->Update({9.0f, 9.0f}, 0.05f);
  }
  // Looks up the skeleton for the part and place, then reports the running flag of the entry that
  // holds it. An object without an entry counts as not running.
  bool Running(const char* part, int place) const
  {
    for (const Machine::SSpineEntry& entry : machine->m_vecSpines)
      if (entry.object == machine->FindSpine(part, place))
        return entry.running;
    return false;
  }
  // Gives the share of the 3 s bottle animation that has played, so the positions at 1 s and 2 s
  // read as 1/3 and 2/3. It suits the bottles only, as the filler's animation lasts 2 s.
  float Progress(int place) const
  {
    const auto* animation = AnimationOf(machine->FindSpine("Apparatus", place));
    return animation->GetAnimationTime(0) / 3.0f;
  }
  float Filled() const { return game->GetCurrentLocationSave()->levelStatistic3; }

  Machine* machine = nullptr;
  IItemNode* slot = nullptr;
};

// Compares the exact dynamic type, so a level 3 behaviour is not taken for the level 2 one it
// derives from. A null behaviour gives false.
template <class T>
bool Is(Machine::ApparatusDelegate* behaviour)
{
  return behaviour && typeid(*behaviour) == typeid(T);
}

// SetUp leaves the machine at level 0, so going to 1 first makes the later step to 0 a real
// change. Levels 0 and 1 share one behaviour type; 2 and 3 have their own, the second derived from
// the first.
TEST_F(Loc25Soda, EachLevelHasItsBehaviourAndLevelThreeTakesLikeLevelTwo)
{
  Level(1);
  EXPECT_TRUE(Is<Machine::DefaultApparatusImpl>(machine->GetBehaviour()));
  Level(0);
  EXPECT_TRUE(Is<Machine::DefaultApparatusImpl>(machine->GetBehaviour()));
  Level(2);
  EXPECT_TRUE(Is<Machine::Lvl2ApparatusImpl>(machine->GetBehaviour()));
  Level(3);
  auto* third = dynamic_cast<Machine::Lvl3ApparatusImpl*>(machine->GetBehaviour());
  ASSERT_NE(third, nullptr);
  using Lvl2 = Machine::Lvl2ApparatusImpl;
  using Lvl3 = Machine::Lvl3ApparatusImpl;
  static_assert(std::is_base_of_v<Lvl2, Lvl3>);
  // Taking, returning and using are level 2's: bottle 1 posed empty on a take.
  machine->m_abBottleReady[0] = true;
  // Called on the level 3 behaviour with the bottle marked ready by hand, which spares the filling
  // and shows that the bottle goes back to time 0 and stands still.
  machine->GetBehaviour()->OnTaken();
  EXPECT_FLOAT_EQ(Progress(1), 0.0f);
  EXPECT_FALSE(Running("Apparatus", 1));
}

// One value just above the range and one just below it, as the level picks the behaviour.
TEST_F(Loc25Soda, ALevelOutsideZeroToThreeIsFatal)
{
  for (int level : {4, -1})
    SR_EXPECT_FATAL(machine->SetUpgradeLevel(level, true), "Bad Soda apparatus level");
}

TEST_F(Loc25Soda, OneFillingTakesTheCookingTimeAndTheDrinkIsTakenAtPositionOne)
{
  // The speed stretches the 2 s filling animation over the 4 s cooking time: 2 / 4 = 0.5.
  EXPECT_FLOAT_EQ(machine->m_fAnimationSpeed, 0.5f);
  EXPECT_EQ(machine->OnTap(kInside, &slot), CApparatus::kTapNotHandled) << "not filled yet";
  // 3.9 s at half speed is 1.95 s of the 2 s animation, so the bottle is not ready; 4.05 s in all
  // gives 2.025 s and passes the end.
  Run(3.9f);
  EXPECT_FALSE(machine->m_abBottleReady[0]);
  Run(0.15f);
  ASSERT_TRUE(machine->m_abBottleReady[0]);
  EXPECT_EQ(machine->OnTap(kOutside, &slot), CApparatus::kTapNotHandled);
  events.sent.clear();
  ASSERT_EQ(machine->OnTap(kInside, &slot), CApparatus::kTapDragStarted);
  ASSERT_EQ(slot, machine->m_pDragNode);
  const CItemData& drink = slot->GetItemData();
  EXPECT_EQ(drink.m_iCookStage, 2);
  EXPECT_EQ(drink.m_eNodeState, ITEM_NODE_DRAGGED);
  EXPECT_STREQ(drink.m_pOutputItem->GetName(), "Soda");
  EXPECT_FLOAT_EQ(machine->m_pDragNode->m_grabOffset.y, 0.065f + 0.035f);
  ASSERT_FALSE(events.sent.empty());
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::DragStarted), "Soda", "Soda", 1}));
}

// Returning a drink restores the full picture without running the animation, so it can be taken
// again at once and the filling statistic does not move.
TEST_F(Loc25Soda, AReturnedDrinkShowsFullAndIsTakenAgainWithoutANewFill)
{
  Run(4.05f);
  ASSERT_EQ(machine->OnTap(kInside, &slot), CApparatus::kTapDragStarted);
  const auto* filler = AnimationOf(machine->FindSpine("Apparatus", -1));
  EXPECT_FLOAT_EQ(filler->GetAnimationTime(0), 0.0f) << "the machine shows empty while the drink is away";
  // Read while the drink is away, so that the fill counted earlier stays out of the comparison.
  const float filled = Filled();
  machine->OnItemArrived(1);
  EXPECT_FLOAT_EQ(filler->GetAnimationTime(0), 2.0f) << "full at once";
  EXPECT_FALSE(Running("Apparatus", -1));
  EXPECT_EQ(machine->OnTap(kInside, &slot), CApparatus::kTapDragStarted);
  EXPECT_FLOAT_EQ(Filled(), filled) << "no filling counted";
}

// Unlike a return, a use clears the ready flag and starts the filler over, which needs the whole 4
// s again.
TEST_F(Loc25Soda, AUsedDrinkClearsItsPositionAndTheMachineFillsAgain)
{
  Run(4.05f);
  ASSERT_EQ(machine->OnTap(kInside, &slot), CApparatus::kTapDragStarted);
  machine->OnItemUsed(1);
  EXPECT_FALSE(machine->m_abBottleReady[0]);
  EXPECT_TRUE(Running("Apparatus", -1));
  Run(4.05f);
  EXPECT_TRUE(machine->m_abBottleReady[0]);
}

TEST_F(Loc25Soda, AtLevelTwoTheFirstBottleStopsAtTheSecondPositionAndTheSecondAtTheFirst)
{
  Level(2);
  auto* behaviour = dynamic_cast<Machine::Lvl2ApparatusImpl*>(machine->GetBehaviour());
  ASSERT_NE(behaviour, nullptr);
  // From level 2 on it is the 3 s bottle animation that is stretched over the 4 s cooking time: 3
  // / 4 = 0.75.
  EXPECT_FLOAT_EQ(machine->m_fAnimationSpeed, 0.75f);
  EXPECT_TRUE(Running("Apparatus", 1));
  EXPECT_TRUE(Running("Track", -1));
  Run(2.0f); // bottle time 1.5 s: one position passed
  // The pass counter is what lets bottle 1 run through the first marker and stop at the second.
  EXPECT_EQ(behaviour->m_aiPasses[0], 1);
  EXPECT_FALSE(machine->m_abBottleReady[0]);
  Run(0.7f); // bottle time about 2.03 s: the second position
  ASSERT_TRUE(machine->m_abBottleReady[0]);
  EXPECT_FALSE(Running("Apparatus", 1));
  EXPECT_NEAR(Progress(1), 2.0f / 3.0f, 0.02f);
  EXPECT_TRUE(Running("Apparatus", 2)) << "the next bottle starts";
  Run(1.4f); // bottle 2 time about 1.05 s: the first position
  EXPECT_TRUE(machine->m_abBottleReady[1]);
  EXPECT_NEAR(Progress(2), 1.0f / 3.0f, 0.03f) << "at the first position";
  EXPECT_FALSE(Running("Apparatus", 2));
  // With both bottles of this level standing, the track has nothing left to move.
  EXPECT_FALSE(Running("Track", -1));
  EXPECT_NEAR(Progress(1), 2.0f / 3.0f, 0.02f) << "the stopped bottle stays put";
}

// Fillings count in restaurant 25's statistics only.
TEST_F(Loc25Soda, FinishedFillingsCountInRestaurantTwentyFiveOnly)
{
  struct Case {
    int restaurant;
    float counted;
  };
  // Setting the level again resets the machine, so the bottle filled in the first case does not
  // stand ready in the second. The statistic is read after that and compared as a difference.
  for (const Case& c : {Case{25, 1.0f}, Case{24, 0.0f}}) {
    game->m_iCurrentLocation = c.restaurant;
    Level(0);
    const float before = Filled();
    Run(4.05f);
    EXPECT_FLOAT_EQ(Filled() - before, c.counted) << c.restaurant;
  }
}

// With a time of 0 there is nothing to stretch the animation over, so the speed stays 1 and the 2
// s filling animation ends after 2 s.
TEST_F(Loc25Soda, ACookingTimeOfZeroKeepsTheAnimationSpeed)
{
  Level(1);
  EXPECT_FLOAT_EQ(machine->m_fAnimationSpeed, 1.0f);
  Run(2.05f);
  EXPECT_TRUE(machine->m_abBottleReady[0]);
}

} // namespace
