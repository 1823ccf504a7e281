/*
 * Exercises a two-place pot cooker by hand and in automatic mode, through taps, pick-ups and the
 * calls that follow them. OnTap tries the places' zones first and falls back to the machine's
 * zone, which puts a new item on a free place. OnTapAutomatic answers to separate output zones,
 * and the machine's flags go from working through taken to finished as the item is dragged and
 * arrives. Cooked makes a place ready directly, so no test has to wait for the 2 s cooking time.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "Src/Apparatus/Location36/ovLoc36Cooker.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Nodes/ovLoc36ItemNodes.h"
#include "Tests/Ovenfly/Loc32Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// Restaurant 36's pot cooker of two places, each hit through its own
// zone in a row at y 0.5, the cooker's own zone lying over place 1's;
// automatic output zones lie above the places.
class Loc36Pots : public Loc32Kitchen {
protected:
  void SetUp() override
  {
    Loc32Kitchen::SetUp();
    game->m_iCurrentLocation = 36;
    beans = LevelledIngredient("Beans", 1, 0);
    Tools::ApparatusXml xml{{{"Name", "Pot"}, {"BaseIngredient", "Beans"}}, {{"Ingredient", "Beans"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "2"}, {"BurnTime", "9"}});
    pot = Create<CLoc36Cooker>("Loc36Cooker", xml);
    for (int place = 1; place <= 2; ++place) {
      pot->BindLayoutObject(Square(Spot(place), {{"ApparatusPart", "SelectionZone"}}, place), nullptr);
      auto* output = Square(Above(place), {{"ApparatusPart", "Output"}}, place);
      AddBool(*output, "ApparatusAutomatic", true);
      pot->BindLayoutObject(output, nullptr);
    }
    pot->BindLayoutObject(Square(kMachine, {{"ApparatusPart", "SelectionZone"}}), nullptr);
    pot->RefreshVisuals();
    pot->ResetAll();
  }
  void TearDown() override
  {
    // The pointer kind is a global that outlives the fixture, and the drag test leaves it false;
    // without this line the tests after it would run with touch input.
    g_bMousePointer = true;
    Loc32Kitchen::TearDown();
  }
  static Vector2 Spot(int place) { return {-0.5f + float(place - 1), 0.5f}; }
  static Vector2 Above(int place) { return {-0.5f + float(place - 1), -0.5f}; }
  CItemNode& Place(int place) { return *pot->FindPlaceNode(place); }
  void Cooked(int place)
  {
    // An active place at cook stage 2 is ready to be picked up; an active one still at stage 0
    // holds a raw item.
    Place(place).m_bActive = true;
    Place(place).GetItemData().m_iCookStage = 2;
  }
  SAutomaticPart& Automatic()
  {
    SAutomaticPart* part = pot->AttachAutomaticPart("AutoPot", "");
    part->flags |= SAutomaticPart::kAutomaticMode;
    part->levelRecord->PlaceCount = 2;
    return *part;
  }

  // How often the automatic machine's row played the sound.
  int AutomaticPlays(int id) const
  {
    // The automatic machine's sounds have the row at index kLevelSoundRows, and a play is
    // recognised by the handle's address, so the same sound id played from another row is not
    // counted.
    const Ulmara::SSoundHandle* handle = &pot->m_asSoundHandle[CApparatus::kLevelSoundRows][id];
    return int(std::count(gameSounds->played.begin(), gameSounds->played.end(), handle));
  }

  // The same point as Spot(1): a tap here lies in place 1's zone and in the machine's zone at
  // once, which puts the order of the two to the test.
  static constexpr Vector2 kMachine{-0.5f, 0.5f};
  CIngredient* beans = nullptr;
  CLoc36Cooker* pot = nullptr;
};

TEST_F(Loc36Pots, ThePlacesAreSpinePlacesWithTheirZones)
{
  ASSERT_EQ(pot->m_lSpinePlaces.size(), 2u);
  EXPECT_EQ(pot->m_lAutomaticOutputZones.size(), 2u);
  EXPECT_NE(pot->m_pSelectionZone, nullptr);
  EXPECT_EQ(pot->m_pDragNode->GetItemData().m_pOutputItem, beans);
}

TEST_F(Loc36Pots, PlacesAreTakenByTheirZonesAndElseTheMachineZoneCooks)
{
  struct Case {
    const char* name;
    std::vector<int> busy;  // places holding a raw item
    std::vector<int> ready; // places holding a cooked one
    Vector2 tap;
    int result;
    int placed; // the place a new item went on; 0 none
    size_t uses;
  };
  // The last number counts the uses told to the tasks: a tap on the machine's zone counts even
  // when no place is free and the tap itself is not handled.
  const Case cases[] = {
      {"a cooked place is picked up", {}, {1}, kMachine, CApparatus::kTapDragStarted, 0, 0},
      {"a raw place falls through to the machine, which fills a free place", {1}, {}, kMachine,
       CApparatus::kTapUsed, 2, 1},
      {"with every place busy the use is still told", {1, 2}, {}, kMachine, CApparatus::kTapNotHandled, 0, 1},
      {"beside every zone", {}, {}, {3.0f, 3.0f}, CApparatus::kTapNotHandled, 0, 0},
  };
  for (const Case& c : cases) {
    pot->ResetAll();
    tasks->used.clear();
    for (int place : c.busy)
      Place(place).m_bActive = true;
    for (int place : c.ready)
      Cooked(place);
    IItemNode* dragged = nullptr;
    EXPECT_EQ(pot->OnTap(c.tap, &dragged), c.result) << c.name;
    EXPECT_EQ(dragged != nullptr, c.result == CApparatus::kTapDragStarted) << c.name;
    EXPECT_EQ(tasks->used.size(), c.uses) << c.name;
    // Both places are compared, so an item on the wrong place fails as well as a missing one. Busy
    // places were merely made active, so they do not read as ITEM_NODE_PLACED.
    for (int place = 1; place <= 2; ++place)
      EXPECT_EQ(Place(place).GetItemData().m_eNodeState == ITEM_NODE_PLACED, place == c.placed) << c.name;
  }
}

TEST_F(Loc36Pots, AMouseDragKeepsTheZonePositionATouchOneIsLifted)
{
  for (bool mouse : {true, false}) {
    g_bMousePointer = mouse;
    pot->ResetAll();
    Cooked(2);
    IItemNode* dragged = nullptr;
    ASSERT_EQ(pot->OnTap(Spot(2), &dragged), CApparatus::kTapDragStarted);
    EXPECT_FLOAT_EQ(pot->m_pDragNode->m_home.x, Spot(2).x) << mouse;
    EXPECT_FLOAT_EQ(pot->m_pDragNode->m_home.y, Spot(2).y) << mouse;
    EXPECT_FLOAT_EQ(pot->m_pDragNode->m_grabOffset.x, 0.0f) << mouse;
    if (mouse) {
      EXPECT_FLOAT_EQ(pot->m_pDragNode->m_grabOffset.y, 0.0f);
    } else {
      // The lift lies between 0.1 and 0.125, widened by 0.0001 at either end for rounding.
      EXPECT_GE(pot->m_pDragNode->m_grabOffset.y, 0.0999f);
      EXPECT_LE(pot->m_pDragNode->m_grabOffset.y, 0.1251f);
    }
  }
}

TEST_F(Loc36Pots, TheAutomaticMachineGoesWorkingTakenPlaced)
{
  SAutomaticPart& part = Automatic();
  // Comparing under a mask of all three bits shows that a step clears the bit of the step before
  // it as well as setting its own.
  const int bits = SAutomaticPart::kWorking | SAutomaticPart::kTaken | SAutomaticPart::kFinished;
  GiveSound(*pot, APPARATUS_SOUND_AUTOMATIC_STARTED);
  pot->StartWorking(true);
  EXPECT_EQ(part.flags & bits, SAutomaticPart::kWorking);
  EXPECT_EQ(AutomaticPlays(APPARATUS_SOUND_AUTOMATIC_STARTED), 0) << "it starts without a sound";
  // A place's zone is no automatic output zone.
  Cooked(1);
  EXPECT_EQ(pot->OnTapAutomatic(Spot(1), nullptr), CApparatus::kTapNotHandled);
  IItemNode* dragged = nullptr;
  ASSERT_EQ(pot->OnTapAutomatic(Above(1), &dragged), CApparatus::kTapDragStarted);
  EXPECT_EQ(dragged, pot->m_pDragNode);
  EXPECT_EQ(part.flags & bits, SAutomaticPart::kTaken);
  EXPECT_TRUE(Place(1).m_bActive) << "the place keeps its portion until it is used";
  EXPECT_TRUE(Place(1).m_bTakeable);
  pot->OnItemArrived(1);
  EXPECT_EQ(part.flags & bits, SAutomaticPart::kFinished);
  EXPECT_FALSE(Place(1).m_bTakeable);
}

TEST_F(Loc36Pots, AnAutomaticPlaceStartsAgainOnceItsItemIsUsed)
{
  Automatic();
  GiveSound(*pot, APPARATUS_SOUND_AUTOMATIC_STARTED);
  Cooked(1);
  ASSERT_EQ(pot->OnTapAutomatic(Above(1), nullptr), CApparatus::kTapDragStarted);
  // Counted from here, so that a sound made by the tap itself would not be taken for the restart.
  const int before = AutomaticPlays(APPARATUS_SOUND_AUTOMATIC_STARTED);
  // Using the portion refills the place at once: a raw item at stage 0 that cannot be taken yet,
  // with the start sound that StartWorking(true) leaves out.
  pot->OnItemUsed(1);
  EXPECT_TRUE(Place(1).m_bActive);
  EXPECT_FALSE(Place(1).m_bTakeable);
  EXPECT_EQ(Place(1).GetItemData().m_iCookStage, 0);
  EXPECT_EQ(Place(1).GetItemData().m_eNodeState, ITEM_NODE_PLACED);
  EXPECT_EQ(AutomaticPlays(APPARATUS_SOUND_AUTOMATIC_STARTED) - before, 1);
}

} // namespace
