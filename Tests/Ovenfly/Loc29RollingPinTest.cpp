/*
 * Tests the rolling pin's working cycle by hand and by machine. By hand, a tap on the heap lays
 * dough balls, a tap on the board arms a swipe, and a long enough drag starts the cooking; a roll
 * line then climbs the board, flattens the balls it reaches, and the flat dough can be dragged
 * from the take area. In automatic mode, events in the machine's animation bring in the output
 * sprites instead. A running pin animation blocks taps and swipes, which is why tests call
 * LetPinRest before working the pin.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "Framework/Layout/ulSpriteObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location29/ovLoc29RollingPin.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/Loc29Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;

// The bakery's rolling pin: three spots up the board at y 0, 0.2 and 0.4,
// a roll area from y -0.1 to 0.5, the dough heap to the right and the take
// area to the left; a roll takes 2 s and the pin's own animation 1 s.
class Loc29RollingPins : public Loc29Kitchen {
protected:
  void SetUp() override
  {
    Loc29Kitchen::SetUp();
    dough = LevelledIngredient("Dough", 1, 0);
  }
  void TearDown() override
  {
    // The machine was given the game pointer and is attached to the pin, so it goes before the
    // base class takes the kitchen down.
    machine.reset();
    Loc29Kitchen::TearDown();
  }

  CLoc29RollingPin* Build(const char* outputCount = "3", bool automatic = false)
  {
    Tools::ApparatusXml xml{{{"Name", "RollingPin"}, {"BaseIngredient", "Dough"}}, {{"Ingredient", "Dough"}}};
    Levels(xml, 1, {{"PlaceCount", "3"}, {"CookingTime", "2"}, {"OutputCount", outputCount}});
    pin = Create<CLoc29RollingPin>("Loc29RollingPin", xml);
    // The zone reaches 0.3 to either side of the board's middle and from y -0.2 to 0.6. The swipe
    // cases count on these edges to be on or off the pin.
    pin->BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, {boardX, 0.2f}, {0.6f, 0.8f}), nullptr);
    L::CSpineAnimObject* rolling = Spine("Pin", {{"Rolling", 1.0f}}, {}, {}, {"LVL0"});
    rolling->m_pAnimationName->SetValue("Rolling");
    pin->BindLayoutObject(rolling, nullptr);
    for (int place = 1; place <= 3; ++place) {
      balls.push_back(Spine("Ball" + std::to_string(place), {{"Flatted", 0.5f}}, {}, {{"PlaceNR", place}}));
      balls.back()->m_pAnimationName->SetValue("Flatted");
      pin->BindLayoutObject(balls.back(), nullptr);
      pin->BindLayoutObject(Area(Spot(place), {0.4f, 0.1f}, {{"ApparatusPart", "Output"}}, {{"PlaceNR", place}}),
                            nullptr);
    }
    pin->BindLayoutObject(Area({boardX, 0.2f}, {0.4f, 0.6f}, {{"ObjectDepiction", "RollArea"}}), nullptr);
    // Taps land off the areas' diagonals, where their triangles meet.
    pin->BindLayoutObject(Area({kHeap.x + 0.05f, kHeap.y - 0.05f}, {0.3f, 0.3f}, {{"ApparatusPart", "Input"}}),
                          nullptr);
    pin->BindLayoutObject(Area({kTake.x + 0.05f, kTake.y - 0.05f}, {0.3f, 0.3f}, {{"ApparatusPart", "Output"}}),
                          nullptr);
    // The machine's layout objects are bound here, ahead of RegisterSpineEvents, so that its
    // animation with the spot events is already in place when events are registered.
    if (automatic)
      GoAutomatic();
    GiveSound(*pin, APPARATUS_SOUND_HEAP_OBJ_DROPED_ON_COMBINER);
    pin->RegisterSpineEvents();
    pin->RefreshVisuals();
    pin->ResetAll();
    return pin;
  }
  // A machine of 4 s whose "Working" (2 s) marks the three spots at 0.5,
  // 1.0 and 1.5 s, with one output sprite per spot.
  void GoAutomatic()
  {
    pin->AttachAutomaticPart("AutoPin", "AUTO_PIN");
    machine = std::make_unique<SAutomaticMachine>("AutomaticAutoCooker", "AUTO_PIN", 29, 0, 0, 10, 5, 0, 1, 24, 4.0f, 3,
                                                  game.get(), false, false);
    // This matches the Name attribute of the pin's XML and has to be filled in before
    // AttachToApparatus, which is called without naming an apparatus.
    machine->apparatusNames = {"RollingPin"};
    machine->AttachToApparatus();
    pin->SetAutomaticMode(true);
    L::CSpineAnimObject* working =
        Spine("Machine", {{"Working", 2.0f, {{0.5f, "Spot_1"}, {1.0f, "Spot_2"}, {1.5f, "Spot_3"}}}, {"Ready", 1.0f}},
              {}, {});
    AddBool(*working, "ApparatusAutomatic", true);
    pin->BindLayoutObject(working, nullptr);
    for (int place = 1; place <= 3; ++place) {
      L::CSpriteObject* sprite = Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}});
      // These sprites carry the same part name and place numbers as the areas of the manual pin.
      // The flag is what tells the two sets apart.
      AddBool(*sprite, "ApparatusAutomatic", true);
      pin->BindLayoutObject(sprite, nullptr);
      automaticOutputs.push_back(sprite);
    }
  }
  Vector2 Spot(int place) const { return {boardX + 0.1f, 0.2f * float(place - 1)}; }
  // Places count from 1, the spot list from 0.
  CLoc29RollingPin::DoughtBallSpot& SpotOf(int place) const { return *pin->m_lSpots[size_t(place - 1)]; }
  // The pin's own animation after a presentation refresh has run out.
  void LetPinRest() { pin->Update({9.0f, 9.0f}, 1.1f); }
  void LayAll()
  {
    for (int place = 1; place <= 3; ++place)
      SpotOf(place).PlaceBall();
  }
  int HeapSounds() const { return Plays(*pin, APPARATUS_SOUND_HEAP_OBJ_DROPED_ON_COMBINER); }

  float boardX = 0.0f; // the board's middle
  static constexpr Vector2 kHeap{1.0f, 0.0f};
  static constexpr Vector2 kTake{-1.0f, 0.0f};
  CIngredient* dough = nullptr;
  CLoc29RollingPin* pin = nullptr;
  std::vector<L::CSpineAnimObject*> balls;
  std::vector<L::IObject*> automaticOutputs;
  std::unique_ptr<SAutomaticMachine> machine;
};

TEST_F(Loc29RollingPins, TheHeapLaysTheMissingBallsPostsEverySpotAndSoundsOnlyWhenOneWasLaid)
{
  Build();
  LetPinRest();
  struct Case {
    std::vector<int> laid;
    int sounds;
  };
  // With balls on 1 and 3 the heap adds the one on 2 and sounds once. With all three laid it adds
  // nothing and stays silent, yet still posts an event for every place.
  for (const Case& c : {Case{{1, 3}, 1}, Case{{1, 2, 3}, 0}}) {
    pin->RefreshPresentation();
    for (int place : c.laid)
      SpotOf(place).PlaceBall();
    events.sent.clear();
    const int before = HeapSounds();
    // The tap counts as not handled even though it lays dough, so the balls and the events show
    // the effect, not the return value.
    EXPECT_EQ(pin->OnTap(kHeap, nullptr), CApparatus::kTapNotHandled);
    for (int place = 1; place <= 3; ++place)
      EXPECT_TRUE(balls[size_t(place - 1)]->IsVisible()) << place;
    const int placed = int(EUserEventType::Placed);
    EXPECT_EQ(events.sent, (std::vector<SentEvent>{{placed, "RollingPin", "Dough", 1},
                                                   {placed, "RollingPin", "Dough", 2},
                                                   {placed, "RollingPin", "Dough", 3}}));
    EXPECT_EQ(HeapSounds() - before, c.sounds) << c.laid.size();
  }
}

TEST_F(Loc29RollingPins, WhileThePinAnimationRunsTapsNeitherArmASwipeNorLayDough)
{
  Build();
  ASSERT_LT(pin->m_fPinTimer, pin->m_fPinLength) << "a fresh presentation runs the pin once";
  SpotOf(1).PlaceBall();
  EXPECT_EQ(pin->OnTap({0.0f, 0.1f}, nullptr), CApparatus::kTapNotHandled);
  EXPECT_FALSE(pin->m_bSwipeArmed);
  EXPECT_EQ(pin->OnTap(kHeap, nullptr), CApparatus::kTapNotHandled);
  EXPECT_FALSE(balls[1]->IsVisible());
  LetPinRest();
  // The same point that was refused above now arms the swipe, with a single ball on the board, so
  // only the finished animation makes the difference.
  EXPECT_EQ(pin->OnTap({0.0f, 0.1f}, nullptr), CApparatus::kTapUsed);
  EXPECT_TRUE(pin->m_bSwipeArmed);
}

TEST_F(Loc29RollingPins, ASwipeUpOrAnyLongDragOverThePinRollsButASidewaysExitCancels)
{
  Build();
  LetPinRest();
  struct Case {
    Vector2 from;
    std::vector<Vector2> moves;
    bool rolls;
  };
  // A move of 0.2 is too short, while 0.33 upwards is enough. The last two cases both leave the
  // pin at x 0.3: the first has gained no height by then and is cancelled for good, so its later
  // climb does not count; the second has already risen 0.33 and rolls.
  const Case cases[] = {
      {{0.0f, -0.1f}, {{0.0f, 0.25f}}, true},                    // 0.35 up
      {{0.0f, -0.1f}, {{0.0f, 0.1f}}, false},                    // too short yet
      {{0.0f, 0.5f}, {{0.0f, 0.15f}}, true},                     // 0.35 down, still over the pin
      {{0.0f, 0.0f}, {{0.5f, 0.0f}, {0.5f, 0.5f}}, false},       // sideways off the pin, then up
      {{0.25f, 0.0f}, {{0.45f, 0.33f}}, true},                   // up and off the pin
  };
  for (const Case& c : cases) {
    // The cases share one pin, so a roll started by one has to be reset before the next. The
    // animation must also have run out, or the tap would not arm a swipe.
    pin->ResetAll();
    LetPinRest();
    LayAll();
    // The statistic adds up over rolls. Three unflattened balls at 0.2 each give the 0.6 expected
    // below, which holds only when counting starts from zero.
    Block().levelStatistic = 0.0f;
    ASSERT_EQ(pin->OnTap(c.from, nullptr), CApparatus::kTapUsed);
    // A move returns false even when it is the one that starts the roll, so the cooking state is
    // checked instead.
    for (const Vector2& move : c.moves)
      EXPECT_FALSE(pin->OnPointerMove(move, nullptr));
    EXPECT_EQ(pin->m_eCookState == CBatchApparatus::COOK_COOKING, c.rolls) << c.from.x << " " << c.from.y;
    EXPECT_NEAR(Block().levelStatistic, c.rolls ? 0.6f : 0.0f, 1e-5f) << "0.2 per unflattened spot";
  }
}

TEST_F(Loc29RollingPins, BallsFlattenAsTheRollLinePassesAndTheLineReachesTheTopAtTheCookingTime)
{
  Build();
  LetPinRest();
  LayAll();
  pin->StartCooking(true);
  struct Case {
    float dt;
    std::vector<bool> flattening;
    std::vector<bool> flattened;
  };
  // The timer reads 0.2, 0.6 and 1.2 s after the three steps, which puts the line at about y
  // -0.01, 0.17 and 0.39, in reach of balls 1, 2 and 3 in turn. Flattening takes 0.5 s: at 0.6 s
  // ball 1 has had only 0.4 s, and at 1.2 s balls 1 and 2 are done while ball 3 has just begun.
  const Case cases[] = {{0.2f, {true, false, false}, {false, false, false}},
                        {0.4f, {true, true, false}, {false, false, false}},
                        {0.6f, {true, true, true}, {true, true, false}}};
  float timer = 0.0f;
  for (const Case& c : cases) {
    pin->Update({9.0f, 9.0f}, c.dt);
    timer += c.dt;
    // The line follows a quarter sine wave over the 2 s cooking time, scaled to the roll area's
    // height of 0.6 and starting at its lower edge, -0.1. It is fast at first and slows towards
    // the top.
    EXPECT_NEAR(pin->m_rollPoint.y, std::sin(timer / 2.0f * std::numbers::pi_v<float> / 2.0f) * 0.6f - 0.1f, 1e-5f);
    for (int place = 1; place <= 3; ++place) {
      EXPECT_EQ(Track(balls[size_t(place - 1)], 0) == "Flatted", c.flattening[size_t(place - 1)]) << timer << place;
      EXPECT_EQ(SpotOf(place).IsFlattened(), c.flattened[size_t(place - 1)]) << timer << place;
    }
  }
  // Setting the timer and moving the line directly checks the end point without an Update, which
  // could finish the cooking. The sine is 1 here, so y is 0.6 - 0.1 = 0.5.
  pin->m_fCookTimer = 2.0f;
  pin->UpdateRollLine(0.0f);
  EXPECT_FLOAT_EQ(pin->m_rollPoint.y, 0.5f);
}

// The refresh after binding keeps the roll line over the board wherever the
// board stands.
TEST_F(Loc29RollingPins, ABoardLeftOfTheKitchensMiddleStillFlattensItsBallsAfterARefresh)
{
  // Must be set before Build, since the board's areas and the spots take their x from it. The area
  // of ball 1 then spans x -1.3 to -0.9, so a roll line left at the kitchen's middle would miss
  // it.
  boardX = -1.2f;
  Build();
  pin->RefreshPresentation();
  LetPinRest();
  LayAll();
  pin->StartCooking(true);
  pin->Update({9.0f, 9.0f}, 0.2f);
  EXPECT_FLOAT_EQ(pin->m_rollPoint.x, -1.2f);
  EXPECT_EQ(Track(balls[0], 0), "Flatted");
}

TEST_F(Loc29RollingPins, OutputCountZeroFillsEveryPlaceAndOnlyFlattenedDoughIsTakenLowestFirst)
{
  Build("0");
  LetPinRest();
  pin->StartCooking(true);
  // Passing the 2 s cooking time in one step ends the roll and fills the place nodes, although no
  // ball was laid. A filled node alone is not enough to take dough; its spot must be flattened
  // too.
  pin->Update({9.0f, 9.0f}, 2.1f);
  ASSERT_EQ(pin->m_eCookState, CBatchApparatus::COOK_IDLE);
  for (int place = 1; place <= 3; ++place)
    EXPECT_TRUE(pin->FindPlaceNode(place)->m_bActive) << "no ball was laid on " << place;
  EXPECT_EQ(tasks->dishes, (std::vector<std::string>{"Dough", "Dough", "Dough"}));
  IItemNode* slot = nullptr;
  EXPECT_EQ(pin->OnTap(kTake, &slot), CApparatus::kTapNotHandled) << "nothing is flat";
  SpotOf(2).ShowFlattened();
  SpotOf(2).SetFlattened(true);
  SpotOf(3).SetFlattened(true);
  ASSERT_EQ(pin->OnTap(kTake, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(slot, pin->m_pDragNode);
  EXPECT_EQ(pin->m_pDragNode->m_iPlace, 2);
  EXPECT_FALSE(balls[1]->IsVisible()) << "the taken dough leaves its spot";
  // Spot 2 keeps its flattened flag while its dough is being dragged, so it is still the first
  // flat spot and blocks spot 3. OnItemUsed clears the flag, and the next tap then reaches spot 3.
  EXPECT_EQ(pin->OnTap(kTake, &slot), CApparatus::kTapNotHandled) << "only the first flat spot is tried";
  pin->OnItemUsed(2);
  pin->m_pDragNode->Reset();
  EXPECT_FALSE(SpotOf(2).IsFlattened());
  ASSERT_EQ(pin->OnTap(kTake, &slot), CApparatus::kTapDragStarted);
  EXPECT_EQ(pin->m_pDragNode->m_iPlace, 3);
}

TEST_F(Loc29RollingPins, AutomaticModeFadesOneOutputInFromTheSpotEventsAndWaitsUntilItIsUsed)
{
  Build("3", true);
  ASSERT_TRUE(pin->IsAutomatic());
  ASSERT_EQ(pin->m_eCookState, CBatchApparatus::COOK_COOKING);
  EXPECT_FLOAT_EQ(pin->m_fWorkingLength, 2.0f);
  // The working animation lasts 2 s and has to end with the 4 s cycle, so it starts at 4 - 2 = 2
  // s. At 1.9 s it must not have begun.
  pin->Update({9.0f, 9.0f}, 1.9f);
  EXPECT_FALSE(pin->m_bWorkingStarted);
  pin->Update({9.0f, 9.0f}, 0.1f);
  ASSERT_TRUE(pin->m_bWorkingStarted);
  EXPECT_EQ(tasks->used, (std::vector<std::string>{"RollingPin"}));
  // The event lies 0.5 s into an animation that began at 2 s. Its sprite becomes visible at once
  // but with alpha 0, and is half opaque 0.5 s later, when the second sprite begins its own fade.
  pin->Update({9.0f, 9.0f}, 0.5f); // "Spot_1" at 2.5 s
  EXPECT_FLOAT_EQ(pin->m_lOutputStart[0], 2.5f);
  EXPECT_TRUE(automaticOutputs[0]->IsVisible());
  EXPECT_EQ(automaticOutputs[0]->GetAlphaI(), 0);
  EXPECT_FALSE(automaticOutputs[1]->IsVisible());
  pin->Update({9.0f, 9.0f}, 0.5f); // 3.0 s, "Spot_2"
  EXPECT_NEAR(automaticOutputs[0]->GetAlphaF(), 0.5f, 0.01f);
  EXPECT_TRUE(automaticOutputs[1]->IsVisible());
  EXPECT_EQ(automaticOutputs[1]->GetAlphaI(), 0);
  EXPECT_FALSE(automaticOutputs[2]->IsVisible());
  // Reaches the full 4 s. All three spots have their events, yet only the first place node is
  // filled, so the number of sprites shown does not tell how much can be taken.
  pin->Update({9.0f, 9.0f}, 1.0f); // the cycle ends
  EXPECT_EQ(pin->m_eCookState, CBatchApparatus::COOK_IDLE);
  EXPECT_EQ(Track(pin->GetAutomaticPart()->mainObject, 0), "Ready");
  std::vector<bool> filled;
  for (int place = 1; place <= 3; ++place)
    filled.push_back(pin->FindPlaceNode(place)->m_bActive);
  EXPECT_EQ(filled, (std::vector<bool>{true, false, false})) << "one output per cycle";
  pin->Update({9.0f, 9.0f}, 5.0f);
  EXPECT_EQ(pin->m_eCookState, CBatchApparatus::COOK_IDLE) << "no restart before the output is used";
  EXPECT_FALSE(pin->FindPlaceNode(2)->m_bActive);
  // Using the output is what starts the next cycle; the 5 s that passed before it did not.
  pin->OnItemUsed(1);
  EXPECT_EQ(pin->m_eCookState, CBatchApparatus::COOK_COOKING);
}

TEST_F(Loc29RollingPins, MissingLayoutPartsAreLoggedAndTheirStepsSkipped)
{
  Tools::ApparatusXml xml{{{"Name", "RollingPin"}, {"BaseIngredient", "Dough"}}, {{"Ingredient", "Dough"}}};
  Levels(xml, 1, {{"PlaceCount", "1"}, {"CookingTime", "1"}});
  pin = Create<CLoc29RollingPin>("Loc29RollingPin", xml);
  LogLines().clear();
  // The sink is a lambda without captures, so it writes to the shared list from LogLines, which is
  // cleared first. It is removed right after the call, so only lines logged during registration
  // are searched.
  Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
  pin->RegisterSpineEvents();
  Platform::System::SetLogSink(nullptr);
  for (const char* part : {"no pin", "no input area", "no take area"})
    EXPECT_TRUE(std::any_of(LogLines().begin(), LogLines().end(),
                            [part](const std::string& line) { return line.find(part) != std::string::npos; }))
        << part;
  pin->RefreshVisuals();
  pin->ResetAll();
  EXPECT_EQ(pin->OnTap(kHeap, nullptr), CApparatus::kTapNotHandled);
  EXPECT_EQ(pin->OnTap(kTake, nullptr), CApparatus::kTapNotHandled);
  // Without a pin, a roll area or balls the cooking still runs on its timer: 1.5 s is past the
  // cooking time of 1 s, and the place is filled.
  pin->StartCooking(true);
  pin->Update({9.0f, 9.0f}, 1.5f);
  EXPECT_TRUE(pin->FindPlaceNode(1)->m_bActive);
}

TEST_F(Loc29RollingPins, ACookingStateOtherThanIdleOrCookingStopsTheProgram)
{
  Build();
  // The value must be neither of the two states the update accepts, idle and cooking.
  pin->m_eCookState = 2;
  SR_EXPECT_FATAL(pin->Update({0.0f, 0.0f}, 0.1f), "RollingPin m_pcItemData->m_eState not defined");
  // Puts back a valid state so that the broken one does not outlive the check and reach TearDown.
  pin->m_eCookState = CBatchApparatus::COOK_IDLE;
}

} // namespace
