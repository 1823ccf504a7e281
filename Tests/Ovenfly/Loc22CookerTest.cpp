/*
 * Checks a grill of two places from the outside: drops, taps and pointer moves go in, and door
 * pictures, Spine tracks, sounds, events and a save counter are read back. SetUp makes the
 * ingredients, the dish and the door sounds; the grill itself is null until a test calls Build.
 * Time passes only through Run, so a test drops a sandwich, runs past 2 s for cooked or 4 s for
 * burned, and then looks at the place. Places are numbered from 1, while the door arrays start at
 * 0.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulSoundObject.h"
#include "Src/Apparatus/Location22/ovLoc22Cooker.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovApparatusSounds.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovGameData.h"
#include "Src/Nodes/ovItemNode.h"
#include "Tests/Ovenfly/Loc20Support.h"
#include "Tools/GameXmlWriter.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

constexpr Vector2 kGrillPlace1{-0.3f, 0.0f};
constexpr Vector2 kGrillPlace2{0.3f, 0.0f};

// Restaurant 22's grill of two places toasting ham sandwiches: each place a
// Spine picture over a zone turned by a quarter of a right angle, doors
// with "Closed", "HalfOpen" and "Open" pictures, and the grill's own door
// sounds. Cooking takes 2 s, burning 2 s more.
class Loc22Grills : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 22;
    bread = LevelledIngredient("SandwichBread", 1, 0);
    ham = LevelledIngredient("Ham", 1, 1);
    toast = Dish("HamToast", {bread, ham});
    location->m_pSoundObjects = std::make_unique<CApparatusSounds>(game.get());
    // The order of the names fixes the indexes DoorSounds compares with: 0 is "Open" and 1 is
    // "Close". The sound list is given plain pointers; doorSounds holds the ownership.
    for (const char* name : {"Open", "Close"}) {
      doorSounds.push_back(std::make_unique<L::CSoundObject>(nullptr));
      AddText(*doorSounds.back(), "Apparatus_Loc22", "Grill");
      AddText(*doorSounds.back(), "ApparatusSound", name);
      location->m_pSoundObjects->Add(doorSounds.back().get());
    }
  }
  void TearDown() override
  {
    // The touch test leaves this global false, and without the reset later tests in the same
    // process would run as touch input.
    g_bMousePointer = true;
    Loc20Kitchen::TearDown();
  }

  // spinePlaces: the places that get a Spine picture.
  void Build(std::vector<int> spinePlaces = {1, 2})
  {
    Tools::ApparatusXml xml{{{"Name", "Grill"}, {"BaseIngredient", "SandwichBread"}}, {{"Dish", "HamToast"}}};
    xml.outputAttributes = {{"Preparation", "Grill"}};
    xml.extra = {Tools::MakeInputNode({"SandwichBread"})};
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "2"}, {"CookingTime", "2"}, {"BurnTime", "2"}});
    grill = Create<CLoc22Cooker>("Loc22Cooker", xml);
    int place = 1;
    for (const Vector2 at : {kGrillPlace1, kGrillPlace2}) {
      L::CDummyObject* zone = Zone(at, {0.4f, 0.2f}, float(M_PI) / 8.0f);
      AddInt(*zone, "PlaceNR", place);
      AddInt(*zone, "ApparatusUpgrade", 0);
      grill->BindLayoutObject(zone, nullptr);
      // A place left out of spinePlaces still gets its zone and its doors, so it can be used, but
      // FindPlaceSpine returns null for it.
      if (std::find(spinePlaces.begin(), spinePlaces.end(), place) != spinePlaces.end())
        grill->BindLayoutObject(Spine("Toast" + std::to_string(place), {{"Add_SandwichBread"}, {"Add_Ham"}, {"Grill_Ham"}, {"Burn_Ham"}}, {},
                                      {{"PlaceNR", place}, {"ApparatusUpgrade", 0}}),
                                nullptr);
      for (const char* state : {"Closed", "HalfOpen", "Open"}) {
        doors[place - 1].push_back(Sprite({{"Oven", state}}, {{"PlaceNR", place}, {"ApparatusUpgrade", 0}}));
        grill->BindLayoutObject(doors[place - 1].back(), nullptr);
      }
      ++place;
    }
    // These calls follow the binding of both places, so the starting state is applied to the zones
    // and pictures just bound. Sounds played on the way are dropped, and a test hears only what it
    // causes itself.
    grill->RegisterSpineEvents();
    grill->RefreshVisuals();
    grill->ResetAll();
    grill->ResetForLevel();
    grill->RefreshPresentation();
    Played().clear();
  }
  // The static_cast is valid only while gameSounds is the fake loader; a loader of another type
  // here would be undefined behaviour.
  std::vector<L::CSoundObject*>& Played() { return static_cast<FakeSoundLoader*>(gameSounds)->played; }
  std::vector<std::string> DoorSounds()
  {
    std::vector<std::string> names;
    for (const L::CSoundObject* sound : Played())
      names.push_back(sound == doorSounds[0].get() ? "Open" : sound == doorSounds[1].get() ? "Close" : "other");
    return names;
  }
  // Joins the names of the visible door pictures, so a comparison with "Open" also proves that the
  // other two are hidden. Two pictures shown at once would give a text such as "ClosedOpen", and
  // none gives "".
  std::string Door(int place)
  {
    std::string shown;
    for (const L::IObject* part : doors[place - 1])
      if (part->IsVisible())
        shown += part->GetStringPropertyValue("Oven");
    return shown;
  }
  // Stage 1 is a combined sandwich, the state the grill accepts; a test passes 0 for a raw one.
  bool Drop(const Vector2& at, int stage = 1) { return grill->OnPointerUp(at, Carried(grill, toast, stage)); }
  void Run(float seconds)
  {
    // Run(2.1f) makes 21 updates of 0.1 s. The margin of 1e-4 keeps rounding in the summed t from
    // adding another step. The pointer stays at (9, 9), far from both zones, so running time never
    // counts as hovering.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f)
      grill->Update({9.0f, 9.0f}, 0.1f);
  }
  int Stage(int place) { return grill->FindPlaceNode(place)->GetItemData().m_iCookStage; }
  float Counter22() const { return game->GetLocationSave(22)->levelStatistic; }

  CIngredient* bread = nullptr;
  CIngredient* ham = nullptr;
  CDish* toast = nullptr;
  CLoc22Cooker* grill = nullptr;
  std::vector<std::unique_ptr<L::CSoundObject>> doorSounds;
  // Index is the place number minus 1; each entry holds the pictures in the order closed, half
  // open, open.
  std::vector<L::IObject*> doors[2];
  IItemNode* slot = nullptr;
};

TEST_F(Loc22Grills, OnlyClosedToOpenAndAnythingToClosedSoundTheirDoor)
{
  Build();
  struct Step {
    int state;
    const char* heard; // "" none
    const char* shown;
  };
  // The steps build on each other, since the sound depends on the state before. Closed to half
  // open to open is silent, while closed straight to open sounds "Open". Repeating the open state
  // is silent too, and the unknown state 7 hides the three pictures without a sound.
  const Step steps[] = {{COOKER_DOOR_HALF_OPEN, "", "HalfOpen"}, {COOKER_DOOR_OPEN, "", "Open"},
                        {COOKER_DOOR_CLOSED, "Close", "Closed"}, {COOKER_DOOR_OPEN, "Open", "Open"},
                        {COOKER_DOOR_OPEN, "", "Open"},           {COOKER_DOOR_HALF_OPEN, "", "HalfOpen"},
                        {COOKER_DOOR_CLOSED, "Close", "Closed"},  {7, "", ""}};
  for (const Step& step : steps) {
    Played().clear();
    grill->SetDoorState(step.state, 1, true);
    EXPECT_EQ(DoorSounds(), step.heard[0] ? std::vector<std::string>{step.heard} : std::vector<std::string>{})
        << step.state;
    EXPECT_EQ(Door(1), step.shown) << step.state;
    EXPECT_EQ(Door(2), "Closed") << "the other door stays";
  }
}

// The refused point is off centre by (0.19, -0.09), inside an unturned zone of half size 0.2 by
// 0.1. Turned by 22.5 degrees one way it becomes about (0.14, -0.16), the other way about (0.21,
// -0.01), so it misses the zone in both cases.
TEST_F(Loc22Grills, CombinedSandwichesGoOnThroughTheTurnedZonesAndCountInRestaurant22Only)
{
  Build();
  EXPECT_FALSE(Drop(kGrillPlace1, 0)) << "raw";
  // Inside the zone's bounding box but outside the turned zone.
  EXPECT_FALSE(Drop({kGrillPlace1.x + 0.19f, kGrillPlace1.y - 0.09f}));
  ASSERT_TRUE(Drop(kGrillPlace1));
  EXPECT_EQ(carried->GetItemData().m_eNodeState, ITEM_NODE_USED);
  EXPECT_FALSE(Drop(kGrillPlace1)) << "taken";
  ASSERT_TRUE(Drop(kGrillPlace2));
  // Only the two accepted drops count; the raw, missed and occupied attempts before them add
  // nothing.
  EXPECT_FLOAT_EQ(Counter22(), 2.0f);
  EXPECT_EQ(tasks->places, (std::vector<int>{1, 2}));
  EXPECT_EQ(Door(1), "Closed");
  const L::IObject* spine = grill->FindPlaceSpine(1);
  ASSERT_NE(spine, nullptr);
  EXPECT_TRUE(spine->IsVisible());
  EXPECT_EQ(Track(spine, 0), "Add_SandwichBread") ;
  EXPECT_EQ(Track(spine, 1), "Add_Ham");

  // The reset empties place 1, so the same drop is accepted again, yet the counter of restaurant
  // 22 stays at 2 because another restaurant is current.
  game->m_iCurrentLocation = 21;
  grill->ResetForLevel();
  grill->RefreshPresentation();
  ASSERT_TRUE(Drop(kGrillPlace1));
  EXPECT_FLOAT_EQ(Counter22(), 2.0f);
}

TEST_F(Loc22Grills, ACookingPlaceIgnoresTapsAndACookedOneGlowsUntilTaken)
{
  Build();
  ASSERT_TRUE(Drop(kGrillPlace1));
  Run(0.1f);
  EXPECT_EQ(grill->OnTap(kGrillPlace1, &slot), CApparatus::kTapNotHandled);
  // Together with the first step this makes 2.2 s, past the cooking time of 2 s but well before
  // burning at 4 s.
  Run(2.1f);
  ASSERT_EQ(Stage(1), 2);
  const L::IObject* spine = grill->FindPlaceSpine(1);
  EXPECT_EQ(Track(spine, 1), "Grill_Ham");
  const Ulmara::RGBA before = spine->GetColor();
  Run(0.5f);
  EXPECT_NE(spine->GetColor().g, before.g) << "glowing towards red";
  EXPECT_EQ(grill->OnTap(kGrillPlace1, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, grill->m_pDragNode);
  EXPECT_EQ(Door(1), "Open");
  const Ulmara::RGBA taken = spine->GetColor();
  Run(0.5f);
  EXPECT_EQ(spine->GetColor().g, taken.g) << "no glow while carried";
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::DragStarted), "Grill", "HamToast", 1}));
}

TEST_F(Loc22Grills, AMouseOverACookedPlaceOpensItsDoorFullyButATouchNever)
{
  Build();
  ASSERT_TRUE(Drop(kGrillPlace1));
  Run(2.1f);
  ASSERT_EQ(Stage(1), 2);
  // Hovering by mouse opens the half open door of the cooked place, and moving away brings it back
  // to half open. The touch round runs second and expects no change at all.
  for (const bool mouse : {true, false}) {
    g_bMousePointer = mouse;
    grill->OnPointerMove(kGrillPlace1, nullptr);
    EXPECT_EQ(Door(1), mouse ? "Open" : "HalfOpen") << mouse;
    EXPECT_EQ(Door(2), "Closed");
    grill->OnPointerMove({5.0f, 5.0f}, nullptr);
    EXPECT_EQ(Door(1), "HalfOpen") << mouse;
  }
  // The total is now 4.2 s, past 2 s of cooking plus 2 s of burning.
  Run(2.1f);
  ASSERT_EQ(Stage(1), 3);
  EXPECT_EQ(Track(grill->FindPlaceSpine(1), 1), "Burn_Ham");
  EXPECT_EQ(grill->OnTap(kGrillPlace1, &slot), CApparatus::kTapDragStarted) << "a burned item is taken too";
}

TEST_F(Loc22Grills, ACookedPlaceStopsGlowingOnceBurned)
{
  Build();
  ASSERT_TRUE(Drop(kGrillPlace1));
  Run(2.1f);
  ASSERT_EQ(Stage(1), 2);
  const L::IObject* spine = grill->FindPlaceSpine(1);
  const Ulmara::RGBA cooked = spine->GetColor();
  Run(0.5f);
  EXPECT_NE(spine->GetColor().g, cooked.g) << "glowing";
  // 2.1 + 0.5 + 1.6 makes 4.2 s, so the place burns during this run. The colour is read after that
  // and must then hold still.
  Run(1.6f);
  ASSERT_EQ(Stage(1), 3);
  const Ulmara::RGBA burned = spine->GetColor();
  Run(0.5f);
  EXPECT_EQ(spine->GetColor().g, burned.g) << "no glow once burned";
}

TEST_F(Loc22Grills, APlaceWithoutItsPictureCooksAndIsTakenWithoutIt)
{
  Build({1});
  ASSERT_EQ(grill->FindPlaceSpine(2), nullptr);
  ASSERT_TRUE(Drop(kGrillPlace2));
  Run(2.1f);
  ASSERT_EQ(Stage(2), 2);
  ASSERT_EQ(grill->OnTap(kGrillPlace2, &slot), CApparatus::kTapDragStarted);
  EXPECT_FLOAT_EQ(grill->m_pDragNode->m_grabOffset.x, 0.0f);
  EXPECT_FLOAT_EQ(grill->m_pDragNode->m_grabOffset.y, 0.065f + 0.035f) << "lifted by the rule without a picture";
  EXPECT_EQ(events.sent.back(), (SentEvent{int(EUserEventType::DragStarted), "Grill", "HamToast", 2}));
  // Arrival puts the item back on its place, still cooked, so it can be taken again. Only
  // OnItemUsed frees the place for a new drop.
  grill->OnItemArrived(2);
  grill->m_pDragNode->Reset();
  EXPECT_EQ(Stage(2), 2) << "back on its place";
  ASSERT_EQ(grill->OnTap(kGrillPlace2, &slot), CApparatus::kTapDragStarted);
  grill->OnItemUsed(2);
  grill->m_pDragNode->Reset();
  EXPECT_TRUE(Drop(kGrillPlace2)) << "free again";
}

} // namespace
