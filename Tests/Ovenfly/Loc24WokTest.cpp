/*
 * Tests the stir recognizer by itself and then the wok that uses it. The recognizer is given
 * points of a circle: the first steps settle the turning sense and a centre, later ones add up the
 * angle until a full turn completes it or a bad stroke fails it. In the wok, a tap arms that
 * gesture, pointer updates feed it, and completion makes a portion ready for a limited time,
 * during which taps hand it out. The remaining tests cover freezing, gas counting, automatic mode
 * and the reading of level settings.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulDummyObject.h"
#include "Src/Apparatus/Location24/ovLoc24Wok.h"
#include "Src/Apparatus/ovApparatusFactory.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Nodes/ovLoc24WokNode.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Ovenfly/EventIds.h"
#include "Tests/Ovenfly/Loc20Support.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;
namespace L = Ulmara::Layout;
using WokStirGesture = CLoc24Wok::SStirGesture;

constexpr float kWokPi = 3.1415927f;
constexpr Vector2 kWokCentre{0.0f, 0.0f};
constexpr float kWokStirRadius = 0.2f;

// A point of a circle around the wok's centre, 15 degrees a step, turning
// counter-clockwise (positive) or clockwise.
Vector2 WokCirclePoint(int step, bool clockwise)
{
  // Step 3 is at 45 degrees and step 24 closes the circle; negating the angle mirrors the path.
  const float angle = (clockwise ? -1.0f : 1.0f) * float(step) * kWokPi / 12.0f;
  return {kWokCentre.x + kWokStirRadius * std::cos(angle), kWokCentre.y + kWokStirRadius * std::sin(angle)};
}

// The recognizer with InitializationSteps 3, a full turn required and at
// most 45 degrees a step.
WokStirGesture WokGesture(int maxInvalid = 2)
{
  WokStirGesture gesture;
  gesture.AngleRequired = 2.0f * kWokPi;
  gesture.MaxAngle = kWokPi / 4.0f;
  gesture.CircleRadius = 0.05f;
  gesture.CircleDistance = 0.0f;
  gesture.MinStepLength = 0.01f;
  gesture.MaxInvalidSteps = maxInvalid;
  gesture.InitializationSteps = 3;
  return gesture;
}

TEST(Loc24StirGesture, TheFirstStepRecordsTheNextTwoFixSenseAndCentre)
{
  for (const bool clockwise : {false, true}) {
    WokStirGesture gesture = WokGesture();
    gesture.Start(WokCirclePoint(0, clockwise));
    EXPECT_EQ(gesture.Step(WokCirclePoint(1, clockwise)), WokStirGesture::STIR_GOING);
    EXPECT_FLOAT_EQ(gesture.initialTurn, 0.0f) << "the first step has nothing to turn from";
    EXPECT_EQ(gesture.Step(WokCirclePoint(2, clockwise)), WokStirGesture::STIR_GOING);
    EXPECT_EQ(gesture.Step(WokCirclePoint(3, clockwise)), WokStirGesture::STIR_GOING);
    EXPECT_EQ(gesture.negative, clockwise);
    // Steps 2 and 3 each turn by 15 degrees, which makes 30 with the sign of the sense.
    EXPECT_NEAR(gesture.initialTurn, (clockwise ? -2.0f : 2.0f) * kWokPi / 12.0f, 1e-4f);
    // The centre lies inside the circle, on the chord's inner side.
    EXPECT_LT(std::hypot(gesture.centre.x - kWokCentre.x, gesture.centre.y - kWokCentre.y), kWokStirRadius);
    // The initial 30 degrees are kept apart: the total starts at 0 and step 4 is the first to add
    // its 15.
    EXPECT_FLOAT_EQ(gesture.turned, 0.0f);
    EXPECT_EQ(gesture.Step(WokCirclePoint(4, clockwise)), WokStirGesture::STIR_GOING);
    EXPECT_NEAR(gesture.turned, (clockwise ? -1.0f : 1.0f) * kWokPi / 12.0f, 1e-4f);
  }
}

TEST(Loc24StirGesture, AFullCircleCompletesAndShortStepsAreIgnored)
{
  WokStirGesture gesture = WokGesture();
  gesture.Start(WokCirclePoint(0, false));
  int result = WokStirGesture::STIR_GOING;
  int step = 1;
  // Each pass takes an odd step, a jitter and then an even step; the bound of 40 leaves room for
  // the 24 steps of a circle and the initial ones.
  for (; step < 40 && result == WokStirGesture::STIR_GOING; ++step) {
    // This has to leave the gesture going, so completion may not fall on an odd step.
    EXPECT_EQ(gesture.Step(WokCirclePoint(step, false)), WokStirGesture::STIR_GOING);
    // A jitter shorter than MinStepLength changes nothing.
    const Vector2 p = WokCirclePoint(step, false);
    result = gesture.Step({p.x + 0.001f, p.y});
    if (result == WokStirGesture::STIR_GOING)
      result = gesture.Step(WokCirclePoint(++step, false));
  }
  EXPECT_EQ(result, WokStirGesture::STIR_COMPLETE);
  EXPECT_FALSE(gesture.active);
  EXPECT_EQ(gesture.steps, 0);
}

TEST(Loc24StirGesture, StrokesThroughTheCentreTooSharpOrAgainstTheSenseFail)
{
  struct Case {
    const char* what;
    std::vector<Vector2> after; // after three steps round
    int failsAt;                // index into after
  };
  const Vector2 p3 = WokCirclePoint(3, false);
  // The last step round heads at 127.5 degrees. The second case heads at 225, a turn of 97.5
  // against a limit of 45. The third starts with a slight left turn to 135, which is allowed, then
  // bends right to about 124, 113 and 104; with two invalid steps allowed, index 3 fails.
  const std::vector<Case> cases = {
      {"into the centre", {kWokCentre}, 0},
      {"a turn of 90 degrees the same way", {{p3.x - 0.06f, p3.y - 0.06f}}, 0},
      // Three slight right turns: the third is one more than MaxInvalidSteps.
      {"against the sense",
       {{p3.x - 0.05f, p3.y + 0.05f}, {p3.x - 0.09f, p3.y + 0.11f}, {p3.x - 0.12f, p3.y + 0.18f},
        {p3.x - 0.14f, p3.y + 0.26f}},
       3},
  };
  for (const Case& c : cases) {
    WokStirGesture gesture = WokGesture();
    gesture.Start(WokCirclePoint(0, false));
    // Three steps complete the initialization, so the strokes that follow are judged against a
    // settled sense and centre.
    for (int step = 1; step <= 3; ++step)
      ASSERT_EQ(gesture.Step(WokCirclePoint(step, false)), WokStirGesture::STIR_GOING) << c.what;
    for (size_t i = 0; i < c.after.size(); ++i) {
      const int expected = int(i) == c.failsAt ? WokStirGesture::STIR_FAILED : WokStirGesture::STIR_GOING;
      ASSERT_EQ(gesture.Step(c.after[i]), expected) << c.what << " step " << i;
      if (expected == WokStirGesture::STIR_FAILED)
        break;
    }
    EXPECT_FALSE(gesture.active) << c.what;
    EXPECT_EQ(gesture.steps, 0) << c.what;
  }
}

// The restaurant 24 wok of two levels in a 0.8 square around the origin;
// ready for 2.5 s (7.9 s at level 1) after a full circle; level 5 sets only
// its ActiveDuration.
class Loc24Woks : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 24;
    noodles = LevelledIngredient("Noodles", 2, 0);
    Tools::ApparatusXml xml{{{"Name", "Wok"}, {"BaseIngredient", "Noodles"}}, {{"Ingredient", "Noodles"}}};
    Levels(xml, 2, {{"PlaceCount", "1"}, {"CookingTime", "1"}});
    xml.upgrades[0].push_back({"ActiveDuration", "2.5"});
    xml.upgrades[0].push_back({"ThermsPerSecond", "2"});
    xml.upgrades[1].push_back({"ActiveDuration", "7.9"});
    xml.upgrades.push_back({{"Level", "5"}, {"ActiveDuration", "9"}});
    xml.extra.push_back({"Stiring",
                         {{"InitializationSteps", "3"},
                          {"MaxInvalidSteps", "2"},
                          {"MinStepLength", "0.01"},
                          {"CircleDistance", "0"},
                          {"CircleRadius", "0.05"},
                          {"MaxAngle", "45"},
                          {"AngleRequired", "360"}},
                         {},
                         ""});
    wok = Create<CLoc24Wok>("Loc24Wok", xml);
    for (int id : {APPARATUS_SOUND_WORKING, APPARATUS_SOUND_OBJ_PICKED_UP, APPARATUS_SOUND_OBJ_DROPED})
      GiveSound(*wok, id);
    indicator = Spine("WokPan", {{"idle"}, {"idle_rev"}, {"ready"}, {"ready_rev"}}, {{"ApparatusPart", "Indicator"}},
                      {{"ApparatusUpgrade", 0}});
    Bind(indicator);
    effect = Effect({{"ApparatusState", "Active"}}, {{"ApparatusUpgrade", 0}});
    Bind(effect);
    // This picture's position is what the drag node later takes as its anchor.
    Bind(Sprite({{"ApparatusState", "Idle"}}, {{"ApparatusUpgrade", 0}}, kWokScoop));
    Bind(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kWokCentre, {0.8f, 0.8f}));
    Bind(Object<L::CDummyObject>({{"ApparatusPart", "SelectionZone"}}, {{"PlaceNR", 1}, {"ApparatusUpgrade", 0}},
                                 {0.3f, 0.1f}, {0.2f, 0.2f}));
    portion = Sprite({{"ApparatusPart", "DragableItem"}}, {{"ApparatusUpgrade", 0}, {"IngredientUpgrade", 0}},
                     {0.1f, 0.1f}, {0.1f, 0.2f});
    Bind(portion);
    wok->RegisterSpineEvents();
    wok->RefreshVisuals();
    wok->ResetAll();
  }
  void TearDown() override
  {
    g_bMousePointer = true;
    Loc20Kitchen::TearDown();
  }
  void Bind(L::IObject* object) { EXPECT_FALSE(wok->BindLayoutObject(object, nullptr)); }
  // A tap on the idle wok arms the gesture; the pointer then circles.
  void Stir(bool clockwise)
  {
    ASSERT_EQ(wok->OnTap(WokCirclePoint(0, clockwise), &slot), CApparatus::kTapUsed);
    // The circle ends as soon as the wok turns active; 39 steps of 0.01 s stay far below the ready
    // time of 2.5 s.
    for (int step = 1; step < 40 && wok->m_eApparatusState != APPARATUS_STATE_ACTIVE; ++step)
      wok->Update(WokCirclePoint(step, clockwise), 0.01f);
    ASSERT_EQ(wok->m_eApparatusState, APPARATUS_STATE_ACTIVE);
  }
  void Wait(float seconds)
  {
    // The pointer stays off the wok so no stroke is fed. The small margin keeps rounding in t from
    // adding a frame: 0.3 s is exactly three.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f)
      wok->Update({9.0f, 9.0f}, 0.1f);
  }
  CItemNode& Place() { return *wok->FindPlaceNode(1); }

  static constexpr Vector2 kWokScoop{-0.2f, 0.25f};
  CIngredient* noodles = nullptr;
  CLoc24Wok* wok = nullptr;
  L::IObject* indicator = nullptr;
  L::CEffectObject* effect = nullptr;
  L::IObject* portion = nullptr;
  IItemNode* slot = nullptr;
};

TEST_F(Loc24Woks, TheStirSenseChoosesTheReadyPictureAndIsCounted)
{
  struct Case {
    bool clockwise;
    const char* animation;
  };
  for (const Case& c : {Case{true, "ready"}, Case{false, "ready_rev"}}) {
    wok->ResetForLevel();
    // The idle picture follows the sense the recognizer holds, which an earlier pass may have
    // changed, so the expected name is read from there.
    EXPECT_EQ(Track(indicator, 0), wok->m_pStirGesture->negative ? "idle" : "idle_rev");
    Block().levelStatistic = 0.0f;
    events.sent.clear();
    Stir(c.clockwise);
    EXPECT_EQ(Track(indicator, 0), c.animation) << c.clockwise;
    EXPECT_TRUE(Playing(effect)) << c.clockwise;
    EXPECT_FLOAT_EQ(Block().levelStatistic, 1.0f) << c.clockwise;
    // The stir alone finishes the portion: stage 2 at once, without waiting for the level's
    // CookingTime of 1 s.
    EXPECT_EQ(Place().GetItemData().m_iCookStage, 2);
    EXPECT_TRUE(Place().m_bActive);
    ASSERT_EQ(events.sent.size(), 1u);
    EXPECT_EQ(events.sent[0], (SentEvent{int(EUserEventType::Cooked), "Wok", "Wok_1", 1}));
  }
}

TEST_F(Loc24Woks, AFailedStrokeOnTheWokStartsANewGestureAtOnce)
{
  ASSERT_EQ(wok->OnTap(WokCirclePoint(0, false), &slot), CApparatus::kTapUsed);
  for (int step = 1; step <= 3; ++step)
    wok->Update(WokCirclePoint(step, false), 0.01f);
  const WokStirGesture& gesture = *wok->m_pStirGesture;
  // Copied, because the gesture is a reference and the next update restarts it.
  const Vector2 through = gesture.centre;
  wok->Update(through, 0.01f);
  // The failing point becomes the start of the next gesture, with no steps taken yet, so the
  // player need not tap again.
  EXPECT_TRUE(gesture.active);
  EXPECT_EQ(gesture.steps, 0);
  EXPECT_FLOAT_EQ(gesture.startPoint.x, through.x);
  // Off the wok nothing starts; a release disarms.
  wok->OnPointerUp(through, nullptr);
  EXPECT_FALSE(gesture.active);
}

TEST_F(Loc24Woks, AReadyWokHandsOutPortionsByMouseAndTouchAndRefillsAtOnce)
{
  struct Case {
    const char* what;
    bool mouse;
    float lift;
  };
  for (const Case& c : {Case{"mouse", true, 0.0f}, Case{"touch", false, 0.1f}}) {
    wok->ResetForLevel();
    Stir(false);
    g_bMousePointer = c.mouse;
    events.sent.clear();
    ASSERT_EQ(wok->OnTap(kWokCentre, &slot), CApparatus::kTapDragStarted) << c.what;
    EXPECT_EQ(slot, wok->m_pDragNode);
    auto* drag = static_cast<CLoc24WokNode*>(wok->m_pDragNode);
    EXPECT_NEAR(drag->m_grabOffset.y, c.lift, 1e-5f) << c.what;
    EXPECT_FLOAT_EQ(drag->m_anchor.x, kWokScoop.x);
    EXPECT_FLOAT_EQ(drag->m_anchor.y, kWokScoop.y);
    EXPECT_EQ(drag->GetItemData().m_eNodeState, ITEM_NODE_DRAGGED);
    EXPECT_EQ(drag->GetItemData().m_pOutputObject, portion);
    EXPECT_FALSE(Place().m_bActive);
    // The wok is still active, but its one place is empty while the portion is being dragged.
    EXPECT_EQ(wok->OnTap(kWokCentre, &slot), CApparatus::kTapNotHandled) << "the place is busy";
    EXPECT_EQ(events.sent[0].id, int(EUserEventType::DragStarted));
    // Using the portion refills the place directly at stage 2, with no second stir, while the wok
    // is still ready.
    wok->OnItemUsed(1);
    EXPECT_TRUE(Place().m_bActive) << c.what;
    EXPECT_FALSE(Place().m_bTakeable);
    EXPECT_EQ(Place().GetItemData().m_iCookStage, 2);
  }
}

TEST_F(Loc24Woks, TheReadyTimeRunsOutUnlessCookingIsFrozen)
{
  Stir(false);
  wok->SetCookingFrozen(true);
  // Twice the ready time of 2.5 s passes here without using up any of it, as the 2.4 s below still
  // fit.
  Wait(5.0f);
  EXPECT_EQ(wok->m_eApparatusState, APPARATUS_STATE_ACTIVE);
  wok->SetCookingFrozen(false);
  Wait(2.4f);
  EXPECT_EQ(wok->m_eApparatusState, APPARATUS_STATE_ACTIVE);
  Wait(0.3f);
  EXPECT_EQ(wok->m_eApparatusState, APPARATUS_STATE_IDLE);
  // Running out takes the unsold portion away and puts the item back to stage 0, so a new stir is
  // needed.
  EXPECT_FALSE(Place().m_bActive);
  EXPECT_EQ(Place().GetItemData().m_iCookStage, 0);
  EXPECT_EQ(Track(indicator, 0), "idle_rev");
  EXPECT_EQ(wok->OnTap(kWokCentre, &slot), CApparatus::kTapUsed) << "an idle wok arms the gesture";
}

TEST_F(Loc24Woks, GasIsCountedInStepsAfterHalfASecond)
{
  Block().levelStatistic3 = 0.0f;
  // The wok has not been stirred, so gas counts while it is idle too. Time is gathered first: at
  // 0.5 s nothing is written, and the next frame books all 0.6 s at once, 0.6 x 2 therms = 1.2.
  Wait(0.5f);
  EXPECT_FLOAT_EQ(Block().levelStatistic3, 0.0f);
  Wait(0.1f);
  EXPECT_NEAR(Block().levelStatistic3, 2.0f * 0.6f, 1e-4f);
}

TEST_F(Loc24Woks, AnAutomaticWokIsAlwaysReadyAndRefillsItself)
{
  wok->AttachAutomaticPart("AutoWok", "");
  // The flag has to be set before the reset, which is where the wok becomes active without a stir.
  wok->GetAutomaticPart()->flags |= SAutomaticPart::kAutomaticMode;
  wok->ResetForLevel();
  EXPECT_EQ(wok->m_eApparatusState, APPARATUS_STATE_ACTIVE);
  ASSERT_EQ(wok->OnTapAutomatic(kWokCentre, &slot), CApparatus::kTapDragStarted);
  // The drag node is reset by hand and OnItemUsed is not called, so the refill has to come from
  // the update.
  wok->m_pDragNode->Reset();
  Wait(0.1f);
  EXPECT_TRUE(Place().m_bActive);
  // Twelve times the ready time of level 0, which does not apply in this mode.
  Wait(30.0f);
  EXPECT_EQ(wok->m_eApparatusState, APPARATUS_STATE_ACTIVE);
}

TEST_F(Loc24Woks, LevelValuesTruncateAndUnknownLevelsReadZero)
{
  struct Case {
    int what;
    int level;
    int value;
  };
  // Level 5 raises the highest level: 2 to 4 were never given.
  const Case cases[] = {{1, 0, 2}, {1, 1, 7}, {1, 5, 9}, {1, 3, 0}, {1, 6, 0}, {1, -1, 0}, {2, 0, 0}};
  // Selector 1 reads ActiveDuration cut to a whole number, 2.5 as 2 and 7.9 as 7. Levels in the
  // gap, above the highest and below zero give 0, as does selector 2 at level 0.
  for (const Case& c : cases)
    EXPECT_EQ(wok->GetLevelValue(c.what, c.level), c.value) << c.what << " " << c.level;
  // Only level 0 sets ThermsPerSecond; the automatic level and one past the end read 0.
  EXPECT_FLOAT_EQ(wok->LevelEntry(wok->m_vecThermsPerSecond, CLoc24Wok::kAutomaticLevel), 0.0f);
  EXPECT_FLOAT_EQ(wok->LevelEntry(wok->m_vecThermsPerSecond, 9), 0.0f);
}

TEST_F(Loc24Woks, AWokWithoutStirringSettingsIgnoresTapsWhileIdle)
{
  Tools::ApparatusXml xml{{{"Name", "PlainWok"}, {"BaseIngredient", "Noodles"}}, {{"Ingredient", "Noodles"}}};
  Levels(xml, 1, {{"PlaceCount", "1"}, {"CookingTime", "1"}});
  // No Stiring block is given, so the gesture pointer stays null, and both the tap and the update
  // have to cope with that.
  auto* plain = Create<CLoc24Wok>("Loc24Wok", xml);
  plain->BindLayoutObject(Sprite({{"ApparatusPart", "SelectionZone"}}, {}, kWokCentre, {0.8f, 0.8f}), nullptr);
  plain->ResetAll();
  EXPECT_EQ(plain->m_pStirGesture, nullptr);
  EXPECT_EQ(plain->OnTap(kWokCentre, &slot), CApparatus::kTapNotHandled);
  plain->Update(WokCirclePoint(1, false), 0.1f);
  EXPECT_EQ(plain->m_eApparatusState, APPARATUS_STATE_IDLE);
}

TEST_F(Loc24Woks, StirringAnglesAreReadInDegreesAndStoredInRadians)
{
  EXPECT_NEAR(wok->m_pStirGesture->MaxAngle, kWokPi / 4.0f, 1e-6f);
  EXPECT_NEAR(wok->m_pStirGesture->AngleRequired, 2.0f * kWokPi, 1e-5f);
  EXPECT_EQ(wok->m_pStirGesture->InitializationSteps, 3);
}

TEST_F(Loc24Woks, AWokWhoseOnlyLevelIsNegativeStopsAndOneWithALevelZeroReadsOn)
{
  struct Case {
    std::vector<const char*> levels;
    bool fatal;
  };
  // The highest level decides: -1 alone and -2 with -1 stop the parse, while -1 with 0 has 0 as
  // its highest.
  const Case cases[] = {{{"-1"}, true}, {{"-1", "0"}, false}, {{"-2", "-1"}, true}};
  for (const Case& c : cases) {
    Tools::ApparatusXml xml{{{"Name", "ColdWok"}, {"BaseIngredient", "Noodles"}}, {{"Ingredient", "Noodles"}}};
    for (const char* level : c.levels)
      xml.upgrades.push_back({{"Level", level}, {"PlaceCount", "1"}, {"ActiveDuration", "3"}});
    const SApparatusFactoryEntry* row = FindApparatusFactoryEntry("Loc24Wok");
    ASSERT_NE(row, nullptr);
    // Made through the factory row and parsed as a separate step, so the fatal stop can be caught
    // around the parse alone; made owns the wok and cold only points to it.
    std::unique_ptr<IApparatus> made(row->create("ColdWok", "", row->kind, game.get(), game->GetDispatcher()));
    auto* cold = dynamic_cast<CLoc24Wok*>(made.get());
    ASSERT_NE(cold, nullptr);
    if (c.fatal) {
      SR_EXPECT_FATAL(ParseInto(*cold, xml), "Wok's max upgrade level is negative!");
    } else {
      ParseInto(*cold, xml);
      // The size is the highest level plus one, so the negative level gets no slot.
      ASSERT_EQ(cold->m_vecActiveDuration.size(), 1u);
      EXPECT_FLOAT_EQ(cold->m_vecActiveDuration[0], 3.0f);
    }
  }
}

} // namespace
