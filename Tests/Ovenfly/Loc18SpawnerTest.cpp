/*
 * Fills milk containers under taps, lets them overflow and counts the coins lost, first by hand
 * and then under an automatic machine. The manual fixture sets time and coins and lays out a tap
 * zone and a container zone per place; a test taps a zone, advances time with Update and reads the
 * place, the level state and the events. The automatic fixture builds on it by attaching an
 * automatic part and a machine, switching the mode and resetting again, after which places fill
 * with no tap.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "Framework/Layout/ulTextObject.h"
#include "Src/Apparatus/Location18/ovLoc18Spawner.h"
#include "Src/Apparatus/ovAutomaticMachine.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLevelState.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc18Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;


// A milk dispenser of four taps, two of them in play; a container fills in
// 1 s and overflows 1.5 s after that. Each tap's zone lies in a row at the
// top, each container's below it.
class Loc18Taps : public Loc18Kitchen {
protected:
  void SetUp() override
  {
    Loc18Kitchen::SetUp();
    milk = LevelledIngredient("Milk", 1, 0);
    Tools::ApparatusXml xml{{{"Name", "Taps"}, {"BaseIngredient", "Milk"}, {"OverflowTime", "1.5"}},
                            {{"Ingredient", "Milk"}}};
    Levels(xml, 1, {{"PlaceCount", "2"}, {"CookingTime", "1"}});
    taps = Create<CLoc18Spawner>("Loc18Spawner", xml);
    // All four places are bound though PlaceCount is 2, which gives the tests a tap outside play
    // in manual mode and two extra places in automatic mode.
    for (int place = 1; place <= 4; ++place) {
      Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", place}, {"ApparatusUpgrade", 0}}, Tap(place),
                  {0.2f, 0.2f}));
      L::IObject* cup = Sprite({{"ApparatusPart", "Output"}}, {{"PlaceNR", place}}, Cup(place), {0.2f, 0.2f});
      AddBool(*cup, "SelectionZone", true);
      Bind(cup);
    }
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 5}, {"ApparatusUpgrade", 0}}, {0.0f, 0.0f}));
    text = Object<L::CTextObject>({}, {});
    Bind(text);
    taps->RefreshVisuals();
    taps->ResetAll();
    taps->RefreshBreakdownEligibility();
    level().timeLeft = 100.0f;
    level().coins = level().total = 50;
    events.sent.clear();
  }

  void Bind(L::IObject* object) { taps->BindLayoutObject(object, nullptr); }
  static Vector2 Tap(int place) { return {-0.75f + 0.5f * float(place - 1), 0.6f}; }
  static Vector2 Cup(int place) { return {-0.75f + 0.5f * float(place - 1), 0.0f}; }
  SLevelState& level() { return *location->GetLevelState(); }
  int TapAt(const Vector2& point) { return taps->OnTap(point, &slot); }
  void Run(float seconds, float step = 0.25f)
  {
    for (float t = 0.0f; t < seconds - 1e-4f; t += step)
      taps->Update({0.0f, 0.0f}, step);
  }
  bool Full(int place) { return taps->FindPlaceNode(place)->GetItemData().m_iCookStage == 2; }
  CLoc18Spawner::SPlace& Place(int place) { return taps->m_aPlaces[place - 1]; }

  CIngredient* milk = nullptr;
  CLoc18Spawner* taps = nullptr;
  L::CTextObject* text = nullptr;
  IItemNode* slot = nullptr;
};

TEST_F(Loc18Taps, AZoneTapOpensOrClosesItsTapWhileThePlaceIsInPlay)
{
  EXPECT_EQ(Place(1).bStopped, 1) << "closed at the start";
  // Turning a tap reports kTapNotHandled just like a tap that did nothing, so the test goes by
  // bStopped and the events.
  EXPECT_EQ(TapAt(Tap(1)), CApparatus::kTapNotHandled);
  EXPECT_EQ(Place(1).bStopped, 0);
  EXPECT_EQ(events.sent.back(), (SentEvent{kTurnedOn, "Taps", "Milk", 1}));
  EXPECT_EQ(TapAt(Tap(1)), CApparatus::kTapNotHandled);
  EXPECT_EQ(Place(1).bStopped, 1);
  EXPECT_EQ(events.sent.back(), (SentEvent{kTurnedOff, "Taps", "Milk", 1}));

  events.sent.clear();
  TapAt(Tap(3));
  EXPECT_EQ(Place(3).bStopped, 1) << "beyond PlaceCount";
  taps->SetPartPaused("Tap", 2, true);
  TapAt(Tap(2));
  EXPECT_EQ(Place(2).bStopped, 1) << "paused";
  // Lifting the pause must not open the tap by itself: the next tap on the zone would then close
  // it again and the check for 0 would fail.
  taps->SetPartPaused("Tap", 2, false);
  TapAt(Tap(2));
  EXPECT_EQ(Place(2).bStopped, 0);
  Run(0.75f);
  EXPECT_FALSE(Full(2));
  EXPECT_FALSE(Full(1)) << "a closed tap fills nothing";
  Run(0.25f);
  EXPECT_TRUE(Full(2));
}

// The empty container stays drawn while its tap fills it; once full, the
// full one takes its place.
TEST_F(Loc18Taps, TheEmptyContainerIsDrawnWhileItFillsAndTheFullOneOnceFull)
{
  L::IObject* pictures[2] = {};
  const char* states[2] = {"Active", "Idle"};
  for (int i = 0; i < 2; ++i) {
    pictures[i] = Sprite({{"ApparatusState", states[i]}}, {{"PlaceNR", 1}, {"IngredientUpgrade", 0}}, Cup(1));
    Bind(pictures[i]);
  }
  // The pictures were bound after SetUp had reset the machine, so it is reset once more for place
  // 1 to start with them.
  taps->ResetAll();
  // Looks the picture up in the records of place 1. One that isn't there adds a failure, since a
  // plain false would satisfy the checks that expect a hidden picture.
  auto shown = [this](const L::IObject* picture) {
    for (const SItemObject* record : taps->FindPlaceNode(1)->GetItemData().m_objects)
      if (record->object == picture)
        return record->visible;
    ADD_FAILURE() << "not a picture of place 1";
    return false;
  };
  ASSERT_TRUE(shown(pictures[0])) << "an empty container stands under the closed tap";
  TapAt(Tap(1));
  Run(0.5f);
  EXPECT_TRUE(shown(pictures[0])) << "filling";
  EXPECT_FALSE(shown(pictures[1]));
  Run(0.5f);
  ASSERT_TRUE(Full(1));
  EXPECT_FALSE(shown(pictures[0]));
  EXPECT_TRUE(shown(pictures[1])) << "full";
}

TEST_F(Loc18Taps, AFullContainerUnderAnOpenTapOverflowsAndThenCostsACoinPerSecond)
{
  struct Case {
    const char* what;
    float timeLeft;
    int phase;
    int lost;
  };
  const Case cases[] = {{"running", 100.0f, 0, 2}, {"time out", 0.0f, 0, 0}, {"finishing", 100.0f, 1, 0}};
  for (const Case& c : cases) {
    // A zone tap toggles, so each case relies on this reset leaving the tap closed.
    taps->ResetAll();
    level().timeLeft = c.timeLeft;
    game->m_iLevelPhase = c.phase;
    level().coins = level().total = 50;
    TapAt(Tap(1));
    Run(1.0f);
    ASSERT_TRUE(Full(1)) << c.what;
    // The fourth step of 0.25 s fills the container and already counts towards the full time. Four
    // more steps give 1.25 and one more gives 1.5, where the value stays.
    EXPECT_FLOAT_EQ(Place(1).fFullTime, 0.25f) << "full in that frame: " << c.what;
    Run(1.0f);
    EXPECT_FLOAT_EQ(Place(1).fFullTime, 1.25f) << c.what;
    EXPECT_EQ(level().coins, 50) << "not yet overflowing: " << c.what;
    Run(0.25f);
    EXPECT_FLOAT_EQ(Place(1).fFullTime, 1.5f) << "at its limit: " << c.what;
    // The first coin goes once a whole interval has passed, the next one
    // interval later.
    Run(2.25f);
    // The 2.25 s hold two whole seconds, so 50 coins become 48. With no time left, or in phase 1,
    // the container still fills and reaches its limit, but no coin goes and no text appears.
    EXPECT_EQ(level().coins, 50 - c.lost) << c.what;
    EXPECT_FLOAT_EQ(Place(1).fFullTime, 1.5f) << c.what;
    EXPECT_EQ(Place(1).Text.active, c.lost > 0) << c.what;
    if (c.lost > 0) {
      EXPECT_EQ(Place(1).Text.text, "-1");
    }
  }
  game->m_iLevelPhase = 0;
}

TEST_F(Loc18Taps, TakingTheContainerClosesTheTapAndReopeningStartsAfresh)
{
  TapAt(Tap(1));
  Run(2.0f);
  EXPECT_FLOAT_EQ(Place(1).fFullTime, 1.25f);
  EXPECT_EQ(TapAt(Cup(1)), CApparatus::kTapDragStarted) << "a full container is taken";
  EXPECT_EQ(slot, taps->m_pcDragNode);
  EXPECT_EQ(Place(1).bStopped, 1) << "taking it closes the tap";
  // Left open, the tap would reach the limit after 0.25 s and cost a coin within these 2 s, so an
  // unchanged 50 shows that the overflow stopped.
  Run(2.0f);
  EXPECT_EQ(level().coins, 50) << "taken before it overflowed";

  // Served: a new empty container stands there.
  taps->m_pDragNode->GetItemData().m_eNodeState = ITEM_NODE_USED;
  Run(0.25f);
  EXPECT_FALSE(Full(1));
  EXPECT_EQ(TapAt(Cup(1)), CApparatus::kTapNotHandled) << "nothing to take";

  // An overflow, closed and reopened, starts with both timers at 0.
  TapAt(Tap(1));
  // Full after 1 s and at the limit after 2.25 s; the remaining 1.25 s hold one whole second, so
  // one coin goes.
  Run(3.5f);
  EXPECT_EQ(level().coins, 49);
  TapAt(Tap(1));
  EXPECT_EQ(Place(1).bStopped, 1);
  TapAt(Tap(1));
  EXPECT_EQ(Place(1).fFullTime, 0.0f);
  EXPECT_EQ(Place(1).fLossTime, 0.0f);
  // From 0 the full time only gets to 1.25, below the limit of 1.5. Had it stayed at the limit,
  // this stretch would cost another coin.
  Run(1.25f);
  EXPECT_EQ(level().coins, 49) << "the overflow begins again";
}

TEST_F(Loc18Taps, WithoutOverflowTimeOnlyAFullContainerCostsCoins)
{
  // A full time of 0 already equals a limit of 0, so the check at 0.75 s makes sure that a
  // container still filling doesn't count as overflowing.
  taps->m_fOverflowTime = 0.0f;
  TapAt(Tap(1));
  Run(0.75f);
  EXPECT_EQ(level().coins, 50) << "still filling";
  Run(1.5f);
  EXPECT_EQ(level().coins, 49) << "full at 1 s, one coin 1 s later";
}

TEST_F(Loc18Taps, ThePositionOfATapIsTheMiddleOfItsZone)
{
  const Vector2 at = taps->GetPartPosition("Anything", 2);
  EXPECT_FLOAT_EQ(at.x, Tap(2).x);
  EXPECT_FLOAT_EQ(at.y, Tap(2).y);
}

// The taps above under an automatic machine: every place is in play and
// fills by itself. Place 1 has an indicator of level 0 and an automatic one,
// each showing "Idle" and "Active"; a picture of the automatic part stands
// beside them.
class Loc18AutomaticTaps : public Loc18Taps {
protected:
  // The base fixture has already reset the taps in manual mode. The indicators are bound only
  // after the automatic part is attached, and the refresh and reset are repeated once the mode is
  // switched, so the tests start from the automatic state.
  void SetUp() override
  {
    Loc18Taps::SetUp();
    for (bool automatic : {false, true})
      for (const char* state : {"Idle", "Active"}) {
        L::IObject* indicator = Sprite({{"ApparatusPart", "Indicator"}, {"ApparatusState", state}},
                                       {{"PlaceNR", 1}, {"ApparatusUpgrade", automatic ? -1 : 0}});
        AddBool(*indicator, "ApparatusAutomatic", automatic);
        indicators[automatic].push_back(indicator);
      }
    taps->AttachAutomaticPart("AutoTaps", "AUTO");
    for (const auto& [automatic, list] : indicators)
      for (L::IObject* indicator : list)
        Bind(indicator);
    picture = Sprite({}, {});
    AddBool(*picture, "ApparatusAutomatic", true);
    Bind(picture);
    machine = std::make_unique<SAutomaticMachine>("AutomaticAutoCooker", "AUTO_TAPS", 18, 0, 0, 10, 5, 0, 1, 24, 1.0f,
                                                  1, game.get(), false, false);
    machine->apparatusNames = {"Taps"};
    machine->AttachToApparatus();
    taps->SetAutomaticMode(true);
    taps->RefreshVisuals();
    taps->RegisterSpineEvents();
    taps->ResetAll();
    taps->RefreshBreakdownEligibility();
    events.sent.clear();
  }
  void TearDown() override
  {
    // The machine was built with the game pointer and attached to the taps, so it goes before the
    // base fixture is torn down.
    machine.reset();
    Loc18Taps::TearDown();
  }
  // Visibility of place 1's indicators: Idle, Active.
  std::string Shown(bool automatic)
  {
    std::string shown;
    for (const L::IObject* indicator : indicators[automatic])
      shown += indicator->IsVisible() ? "1" : "0";
    return shown;
  }

  std::map<bool, std::vector<L::IObject*>> indicators;
  L::IObject* picture = nullptr;
  std::unique_ptr<SAutomaticMachine> machine;
};

TEST_F(Loc18AutomaticTaps, EveryPlaceFillsByItselfAndItsAutomaticIndicatorShowsTheState)
{
  EXPECT_TRUE(picture->IsVisible()) << "the automatic part shows";
  EXPECT_FALSE(taps->m_bCanBreak);
  EXPECT_EQ(Shown(true), "10") << "idle while filling";
  EXPECT_EQ(Shown(false), "00") << "the level's indicator is not of this mode";
  for (int place = 1; place <= 4; ++place)
    EXPECT_TRUE(Place(place).bActive) << "beyond PlaceCount too: " << place;
  // bStopped stays 1 in this mode and no longer holds back the filling, as the next second shows.
  EXPECT_EQ(TapAt(Tap(1)), CApparatus::kTapNotHandled);
  EXPECT_EQ(Place(1).bStopped, 1) << "no tap to turn";
  Run(1.0f);
  for (int place = 1; place <= 2; ++place)
    EXPECT_TRUE(Full(place)) << place;
  EXPECT_EQ(Shown(true), "01") << "done";
}

TEST_F(Loc18AutomaticTaps, AFullContainerNeverOverflowsAndAServedOneIsRefilledAtOnce)
{
  Run(6.0f);
  // Under an open tap in manual mode, 6 s would be long enough to cost coins, since the limit
  // comes at 2.25 s. Here the full time doesn't even start.
  EXPECT_EQ(level().coins, 50);
  EXPECT_FLOAT_EQ(Place(1).fFullTime, 0.0f);
  EXPECT_FALSE(Place(1).Text.active);

  ASSERT_EQ(TapAt(Cup(1)), CApparatus::kTapDragStarted);
  EXPECT_EQ(std::count_if(events.sent.begin(), events.sent.end(),
                          [](const SentEvent& e) { return e.id == kTurnedOff; }),
            0)
      << "no tap closes";
  taps->m_pDragNode->GetItemData().m_eNodeState = ITEM_NODE_USED;
  // One update after the container is used up, a new one is already at work; in manual mode it
  // would wait under a closed tap.
  Run(0.25f);
  EXPECT_FALSE(Full(1)) << "a new container fills";
  EXPECT_EQ(taps->FindPlaceNode(1)->GetItemData().m_eNodeState, ITEM_NODE_WORKING);
  Run(1.0f);
  EXPECT_TRUE(Full(1));
}

} // namespace
