// The interior-upgrade screen: loading, the camera's motions under touch,
// mouse, wheel and scripts, selecting items, and its events.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include <nlohmann/json.hpp>

#include "Src/AppStates/ovLocationEnvironmentScreen.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Interior/ovInfoBottom.h"
#include "Src/Dialogs/Interior/ovInfoFrame.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovWheelInput.h"
#include "Src/Managers/ovOffersManager.h"
#include "Src/Save/ovSaveDataView.h"
#include "Tests/Ovenfly/GameTestSupport.h"
#include "Tests/Ovenfly/InteriorFixture.h"
#include "ZarN/ZInput.h"

#include <tinyxml2.h>

namespace {

using namespace Ovenfly;
using namespace InteriorFixture;
using Strings = std::vector<std::string>;
using Ulmara::Vector2;

// The dialog's strip: a reference object and whether the pointer is over it.
class FakeStrip : public IEnvUpgradeDialog {
public:
  // The strip stays passive: loading, opening, closing and drawing are empty, and both pointer
  // calls return false, so it claims no press. Tests steer it through the two fields alone.
  void Load() override {}
  void Open(float) override {}
  void Close() override {}
  void Draw() override {}
  bool OnPointerDown(const Vector2&) override { return false; }
  bool OnPointerUp(const Vector2&) override { return false; }
  SReference GetReference() const override { return reference; }
  bool IsUnder(const Vector2&) override { return under; }
  // Read by the screen when it works out the edge band, so a test that needs the band fills it in
  // before calling UpdateEdgeBand.
  SReference reference;
  bool under = false;
};

// The stack of open dialogs, with an information frame to find.
class FrameDialogs : public StackDialogs {
public:
  using StackDialogs::StackDialogs;
  // Answers with whatever frame a test has stored and with null for each other kind. With the
  // field left null, the screen finds no information frame either.
  IGamePart* FindDialog(int kind) override { return kind == EDialogID::InfoFrame ? frame : nullptr; }
  IGamePart* frame = nullptr;
};

// The screen over restaurant 4's interior (a table with two places and a
// lamp) on a span from -4 to 4 seen at aspect 2: the camera runs from 2 to
// -2. Items are hit through square zones set here.
class EnvUpgradeScreen : public Interior {
protected:
  // Takes the base fixture's factories and replaces two of them. The dialogs factory also stores
  // the pointer it returns, so the field is filled when the game calls the factory, not when this
  // method returns.
  SGameParts Parts() override
  {
    SGameParts parts = Interior::Parts();
    parts.dialogs = [this](CGameData&) { return dialogs = new FrameDialogs(log, "Dialogs"); };
    parts.restaurantLoader = [this](CGameData&) { return new StepLoader(log, "Loader"); };
    return parts;
  }
  // The base comes first because the game, the dispatcher and the interior used below are its
  // work. The aspect ratio is set by hand and must match the third argument of SetExtent: with 2
  // in both, the scroll limits are 4 - 2 = 2 and -2.
  void SetUp() override
  {
    Interior::SetUp();
    Ulmara::g_pRenderModule = &render;
    game->SetLoadingScreen(&loading);
    dispatcher.AddGlobalHandler(&events);
    screen = std::make_unique<CLocationEnvironmentScreen>(nullptr, nullptr);
    screen->SetUpgradeDialog(&strip);
    screen->m_fAspectRatio = 2.0f;
    interior().SetExtent(-4.0f, 4.0f, 2.0f);
    // Moves the start of the edge zone to the very end of the range, so that springing back does
    // not disturb tests about other motions. Tests of the zone set a smaller value.
    interior().m_fHiddenStart = 1.0f;
    // The wheel state and the input frame are globals that outlive a test. A notch left over from
    // an earlier test would otherwise move the camera in the next one.
    g_wheelInput = {};
    Zarn::g_Input.frame.wheel = 0.0f;
  }
  void TearDown() override
  {
    // The screen goes first, while the game and dispatcher it works with still exist. The render
    // module, loading screen and recorder are members of this fixture, so the global pointer and
    // the registrations to them are undone before the base is torn down.
    screen.reset();
    // Touch tests switch this global off; it is put back here so that the choice does not leak
    // into the next test.
    g_bMouseInput = true;
    g_wheelInput = {};
    Zarn::g_Input.frame.wheel = 0.0f;
    dispatcher.RemoveHandler(&events);
    game->SetLoadingScreen(nullptr);
    Ulmara::g_pRenderModule = nullptr;
    Interior::TearDown();
  }

  // A square zone of side 0.4 around the point.
  static void Zone(CEnvironmentItem* item, Vector2 at)
  {
    // The corners follow the outline round, as a quad needs: listed crosswise, the sides would
    // intersect. Around (0.5, 0) the zone covers x from 0.3 to 0.7.
    item->m_selectionZones.push_back({Vector2{at.x - 0.2f, at.y - 0.2f}, Vector2{at.x + 0.2f, at.y - 0.2f},
                                      Vector2{at.x + 0.2f, at.y + 0.2f}, Vector2{at.x - 0.2f, at.y + 0.2f}});
  }
  // One frame of motion with the pointer at x.
  void Move(float x, float dt = 0.1f)
  {
    // Calls the motion step directly, without HandleInput, so the test alone decides where the
    // pointer is; y stays as it was. The previous pointer is copied afterwards, which makes the
    // next call see just one frame's travel. Skipping that copy would count the same distance
    // again.
    screen->m_currentPointer = {x, screen->m_currentPointer.y};
    screen->UpdateMotion(dt);
    screen->m_previousPointer = screen->m_currentPointer;
  }
  // The camera at normalized position n.
  void Place(float n) { interior().m_fScroll = interior().m_fMaxScroll - (n + 1.0f) / 2.0f * 4.0f; }
  // Normalized position runs against the scroll: with limits of 2 and -2, scroll 2 gives -1,
  // scroll 0 gives 0 and scroll -1.5 gives 0.75. A camera moving towards greater x therefore has a
  // falling N.
  float N() const { return location->m_interior.GetNormalizedPosition(); }
  float X() const { return location->m_interior.m_fScroll; }

  // A whole frame in order: input, update, then the queued loads. The loads are committed last so
  // that what this update has queued is ready when the next one looks for it.
  void Frame(float dt = 0.1f)
  {
    screen->HandleInput(dt);
    screen->Update(dt);
    CommitQueuedLoads(Ulmara::CResourceManager::GetInstance());
  }
  // Declares the resources before entering, then runs frames until the screen reports that it has
  // loaded. The limit of ten keeps a load that gets stuck from hanging the test run; the returned
  // count tells how many frames were needed.
  int EnterAndLoad()
  {
    screen->DeclareResources("");
    screen->OnEnter();
    int frames = 0;
    while (screen->IsLoading() && frames < 10) {
      Frame();
      ++frames;
    }
    return frames;
  }
  Strings Layers() { return LayerNames(render); }

  Ulmara::CRenderModule render;
  ShownLoadingScreen loading{log, "Loading"};
  EventRecorder events;
  FakeStrip strip;
  FrameDialogs* dialogs = nullptr; // owned by the central object
  std::unique_ptr<CLocationEnvironmentScreen> screen;
};

TEST_F(EnvUpgradeScreen, LoadsInPhasesBehindTheLoadingScreenAndAnnouncesItselfOnce)
{
  screen->DeclareResources("");
  screen->OnEnter();
  // The screen's own four layers, EnvUpgrades, BlurNode, Dialog and HUD, stand in the list without
  // a star while loading. They gain it once the load is complete, as the second comparison shows.
  EXPECT_EQ(Layers(), (Strings{"Default*", "EnvUpgrades", "BlurNode", "Dialog", "HUD", "InterstitialNode*",
                               "LoadingLayer*", "SystemInfo*", "DebugInfo*"}));
  EXPECT_EQ(game->m_iCurrentAppStateKind, EnvUpgrades);
  // Four phases, then the load completes in the fifth frame.
  for (int frame = 0; frame < 4; ++frame)
    Frame();
  EXPECT_TRUE(screen->IsLoading());
  // The event goes out in the fourth frame, one frame before IsLoading turns false. A listener
  // must not take the event to mean that loading has already ended.
  EXPECT_EQ(events.Count(int(EUserEventType::AppStateLoaded)), 1);
  Frame();
  EXPECT_FALSE(screen->IsLoading());
  EXPECT_EQ(Layers(), (Strings{"Default*", "EnvUpgrades*", "BlurNode*", "Dialog*", "HUD*", "InterstitialNode*",
                               "LoadingLayer*", "SystemInfo*", "DebugInfo*"}));
  // The recorder keeps ids and values in step, so the position of the id also finds the value sent
  // with it.
  const auto loaded = std::find(events.ids.begin(), events.ids.end(), int(EUserEventType::AppStateLoaded));
  EXPECT_EQ(events.values[loaded - events.ids.begin()], -1) << "a screen, not a dialog";
  EXPECT_TRUE(loading.shown);
  // The loading screen outlasts the load by one frame: it is still shown at the end of the fifth
  // and hidden in the sixth. The seventh frame shows that the announcement is not repeated.
  Frame();
  EXPECT_FALSE(loading.shown) << "hidden once nothing loads";
  Frame();
  EXPECT_EQ(events.Count(int(EUserEventType::AppStateLoaded)), 1);
}

// Covers the whole path of a touch fling: press, drag, release, inertia, rest. A step of 0.4 in
// 0.1 s would be 4 per second and is cut to 2.8, in either direction, while a step of 0.1 keeps
// its speed of 1.0.
TEST_F(EnvUpgradeScreen, AFlingIsLimitedThenInertiaLosesSpeedUntilItStops)
{
  g_bMouseInput = false;
  struct Case {
    float step;
    float speed;
  };
  for (const Case& c : {Case{0.4f, 2.8f}, Case{-0.4f, -2.8f}, Case{0.1f, 1.0f}}) {
    SCOPED_TRACE(c.step);
    // The span is widened to scroll limits of 38 and -38, so that neither the drag nor the inertia
    // runs into an end, which would falsify the measured speeds.
    interior().SetExtent(-40.0f, 40.0f, 2.0f);
    interior().m_fScroll = 0.0f;
    screen->TouchPress({0.0f, 0.0f});
    Move(0.08f); // far enough to drag
    ASSERT_EQ(screen->m_eMotion, CLocationEnvironmentScreen::Dragging);
    // Five equal steps give the drag a steady speed before the release, so the expected inertia
    // follows from the step alone and not from the first, shorter move.
    for (int i = 1; i <= 5; ++i)
      Move(0.08f + c.step * float(i));
    screen->TouchRelease(screen->m_currentPointer, 0.1f);
    ASSERT_EQ(screen->m_eMotion, CLocationEnvironmentScreen::Inertia);
    EXPECT_NEAR(screen->m_fInertiaSpeed, c.speed, 1e-4f);
    // Speed falls by 0.35 per frame of 0.1 s until it is below 0.5, and then drops to zero at
    // once. From 1.0 it goes to 0.65, to 0.3 and then to rest.
    while (screen->m_eMotion == CLocationEnvironmentScreen::Inertia) {
      const float speed = screen->m_fInertiaSpeed, x = X();
      Move(screen->m_currentPointer.x);
      if (std::fabs(speed) < 0.5f) {
        EXPECT_EQ(screen->m_fInertiaSpeed, 0.0f);
        EXPECT_EQ(screen->m_eMotion, CLocationEnvironmentScreen::Still);
        // The frame that ends the inertia does not move the camera any more.
        EXPECT_EQ(X(), x);
      } else {
        EXPECT_NEAR(std::fabs(screen->m_fInertiaSpeed), std::fabs(speed) - 0.35f, 1e-4f);
        // The camera moves by the speed after the loss, not before it: coming from 1.0, the first
        // frame covers 0.65 * 0.1 = 0.065.
        EXPECT_NEAR(X() - x, screen->m_fInertiaSpeed * 0.1f, 1e-4f);
      }
    }
  }
}

// Two limits decide what a touch becomes: about 0.075 of travel and 0.1 s of holding. Travel
// beyond the first makes it a drag without a selection; holding past the second selects the item
// under the pointer and then lets the touch drag.
TEST_F(EnvUpgradeScreen, ATouchHeldStillSelectsTheItemUnderItAndAMovedOneOnlyDrags)
{
  g_bMouseInput = false;
  Zone(lamp_, {0.5f, 0.0f});
  struct Case {
    float moveBy;   // within the first 0.1 s
    float holdFor;  // then, still
    bool selected;
  };
  for (const Case& c : {Case{0.0f, 0.15f, true}, Case{0.05f, 0.15f, true}, Case{0.08f, 0.15f, false},
                        Case{0.0f, 0.05f, false}}) {
    SCOPED_TRACE(testing::Message() << c.moveBy << " " << c.holdFor);
    // Selection, scroll and recorded events are cleared for each case, since a lamp still selected
    // from the case before would hide a missing selection.
    interior().DeselectItem();
    interior().m_fScroll = 0.0f;
    sent.ids.clear();
    screen->TouchPress({0.5f, 0.0f});
    Move(0.5f + c.moveBy, 0.05f);
    // Together the two moves last exactly holdFor. In the last case the second one has a length of
    // zero, so the touch is held for 0.05 s and stays short of the limit.
    Move(0.5f + c.moveBy, c.holdFor - 0.05f);
    // A pointer at 0.5 + 0.08 = 0.58 is still inside the lamp's zone, which ends at 0.7. The third
    // case thus fails to select because of the distance moved, not because the pointer left the
    // item.
    EXPECT_EQ(interior().m_pSelected == lamp_, c.selected);
    EXPECT_EQ(std::count(sent.ids.begin(), sent.ids.end(), int(EUserEventType::EnvItemSelected)), c.selected ? 1 : 0);
    const bool drags = c.moveBy >= 0.075f || c.holdFor > 0.1f;
    EXPECT_EQ(screen->m_eMotion, drags ? CLocationEnvironmentScreen::Dragging : CLocationEnvironmentScreen::Still);
    screen->TouchRelease(screen->m_currentPointer, 0.1f);
    // A release out of a drag may start another motion, so the state is forced to rest before the
    // next case.
    screen->m_eMotion = CLocationEnvironmentScreen::Still;
  }
  // A quick tap selects too; one beside every item clears the selection.
  interior().DeselectItem();
  // Press and release without a motion step between them: the selection here comes from the
  // release, not from the hold timer.
  screen->TouchPress({0.5f, 0.0f});
  screen->TouchRelease({0.5f, 0.0f}, 0.1f);
  EXPECT_EQ(interior().m_pSelected, lamp_);
  screen->TouchPress({-1.5f, 0.0f});
  screen->TouchRelease({-1.5f, 0.0f}, 0.1f);
  EXPECT_EQ(interior().m_pSelected, nullptr);
}

// The camera is set into the zone by hand and left to spring back with an unmoving pointer. Mouse
// and touch share the sine curve, but the mouse's factor is half as large.
TEST_F(EnvUpgradeScreen, ACameraInTheEdgeZoneSpringsBackWithTheSineSpeedAndStopsOnATinyStep)
{
  interior().m_fHiddenStart = 0.5f;
  struct Case {
    bool mouse;
    float factor;
  };
  for (const Case& c : {Case{false, 0.5f}, Case{true, 0.25f}}) {
    SCOPED_TRACE(c.mouse);
    g_bMouseInput = c.mouse;
    Place(0.75f);
    screen->m_eMotion = CLocationEnvironmentScreen::SpringBack;
    // Position 0.75 is scroll -1.5, and the zone starts at 0.5, so the depth is (0.75 - 0.5) / (1
    // - 0.5) = 0.5. The sine of half a right angle is 0.7071, which makes the first step 0.0354
    // for touch and 0.0177 for the mouse.
    const float x = X();
    Move(0.0f);
    // Halfway into the zone: sin(pi/4).
    EXPECT_NEAR(X() - x, std::sin(std::numbers::pi_v<float> / 4.0f) * c.factor * 0.1f, 1e-5f);
    float step = X() - x;
    int frames = 1;
    // The nearer the camera is to the zone's edge, the smaller the step, so the edge itself is not
    // reached. What ends the motion is a step below 0.0001; the frame limit guards against a
    // spring that does not end.
    while (screen->m_eMotion == CLocationEnvironmentScreen::SpringBack && frames < 100000) {
      const float before = X();
      Move(0.0f);
      step = X() - before;
      ++frames;
    }
    EXPECT_EQ(screen->m_eMotion, CLocationEnvironmentScreen::Still);
    EXPECT_LT(std::fabs(step), 0.0001f);
    EXPECT_GT(N(), 0.5f) << "it eases into the zone's edge";
  }
}

// With the zone starting at 1.0 its width is 1 - 1 = 0, and a depth relative to that width has no
// meaning. The motion has to end in its first frame and leave the camera exactly where it stood.
TEST_F(EnvUpgradeScreen, AnEdgeZoneOfOnlyTheEndsLeavesNothingToSpringBackFrom)
{
  interior().m_fHiddenStart = 1.0f;
  Place(1.0f);
  screen->m_eMotion = CLocationEnvironmentScreen::SpringBack;
  Move(0.0f);
  EXPECT_EQ(screen->m_eMotion, CLocationEnvironmentScreen::Still);
  EXPECT_EQ(N(), 1.0f);
}

TEST_F(EnvUpgradeScreen, AScriptedMoveAcceleratesToItsTopSpeedBrakesPastItsTargetAndEnds)
{
  // A long span so that the move reaches its top speed.
  interior().SetExtent(-40.0f, 40.0f, 2.0f);
  struct Case {
    float from, target;
    float edge;
    bool endsAtEdge;
  };
  for (const Case& c : {Case{0.0f, 0.5f, 1.0f, false}, Case{0.0f, -0.5f, 1.0f, false},
                        Case{-0.8f, -0.3f, 1.0f, false}, Case{0.0f, 0.9f, 0.6f, true}}) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.target);
    interior().m_fHiddenStart = c.edge;
    // The same mapping as in Place, but for this span's range of 76 units. Half a normalized unit
    // is 19 units here, room enough for the 20 frames it takes to reach a speed of 2; on the usual
    // range of 4 it would be a single unit.
    interior().m_fScroll = interior().m_fMaxScroll - (c.from + 1.0f) / 2.0f * 76.0f;
    events.ids.clear();
    screen->StartAutoMove(c.target);
    // Multiplying by the direction lets moves to either side share the same checks: speeding up is
    // positive, slowing down negative.
    const float sign = c.target > c.from ? 1.0f : -1.0f;
    float top = 0.0f, speed = 0.0f;
    bool braked = false;
    int frames = 0;
    while (screen->m_eMotion == CLocationEnvironmentScreen::AutoMove && frames < 1000) {
      const float before = screen->m_fAutoSpeed;
      Move(0.0f);
      speed = screen->m_fAutoSpeed;
      const float change = (speed - before) * sign;
      // The frame in which braking sets in is left out of the speed checks; from the next one on,
      // the braking rate applies.
      if (screen->m_bAutoBraking && !braked) {
        braked = true;
      } else if (!screen->m_bAutoBraking) {
        // Either the speed has grown by a full step or it is already at the top, where the last
        // step may have been cut short.
        EXPECT_TRUE(std::fabs(change - 0.1f) < 1e-4f || std::fabs(speed) == 2.0f) << frames;
      } else if (std::fabs(speed) > 0.0f) {
        EXPECT_NEAR(change, -0.3f, 1e-4f) << frames;
      }
      top = std::max(top, std::fabs(speed));
      ++frames;
    }
    // The end is announced once however the move finishes, at its target or by running into the
    // edge zone.
    EXPECT_EQ(events.Count(int(EUserEventType::EnvAutoMoveEnded)), 1);
    if (c.endsAtEdge) {
      // Reaching the zone hands the camera over to the spring, so the checks for braking and rest
      // below do not apply to this case.
      EXPECT_EQ(screen->m_eMotion, CLocationEnvironmentScreen::SpringBack);
      EXPECT_GE(N(), c.edge);
      continue;
    }
    EXPECT_FLOAT_EQ(top, 2.0f);
    EXPECT_TRUE(braked);
    EXPECT_LT(std::fabs(speed), 0.01f);
    EXPECT_EQ(screen->m_eMotion, CLocationEnvironmentScreen::Still);
    // Braking starts late enough to carry the camera beyond the target. From a speed of 2 it
    // covers (1.7 + 1.4 + 1.1 + 0.8 + 0.5 + 0.2) * 0.1 = 0.57 units, about 0.015 in normalized
    // terms, well inside the allowed 0.05.
    EXPECT_GT((N() - c.target) * sign, 0.0f) << "it ends just past its target";
    EXPECT_LT((N() - c.target) * sign, 0.05f);
  }
}

// Back in the application, an item caught playing starts its playing
// phase over; an idle one stays as it was.
TEST_F(EnvUpgradeScreen, ResumingTheApplicationReplaysItemsCaughtPlaying)
{
  // The lamp is put in the middle of its active phase but with the stopped animation, so that both
  // the reset loop count and the changed animation prove the restart. The table gets a loop count
  // without an active phase and has to keep it.
  lamp_->m_pCurrentLevel = lamp_->FindLevel(1);
  lamp_->m_iActiveTime = 2;
  lamp_->m_iIdleTime = 3;
  lamp_->m_bActivePhase = true;
  lamp_->m_iLoopCount = 1;
  lamp_->m_sAnimation = "Lamp_lvl1_Stopped";
  tableOne->m_iLoopCount = 2;
  screen->OnResume();
  EXPECT_EQ(lamp_->m_iLoopCount, 0);
  EXPECT_EQ(lamp_->m_sAnimation, "Lamp_lvl1_Playing");
  EXPECT_EQ(tableOne->m_iLoopCount, 2);
}

// The band has a width and a top, and the pointer must be inside both to scroll. With a half width
// of 2, a band of 0.2 begins at x = 1.6: 1.9 is inside and 1.0 is not, while y = 0.6 lies above
// the top at 0.5.
TEST_F(EnvUpgradeScreen, AMouseAboveTheEdgeBandsTopNeverScrollsTheInterior)
{
  g_bMouseInput = true;
  strip.reference = {0.4f, 0.2f, 0.4f}; // band 0.2 of the half width, top 0.5
  screen->UpdateEdgeBand();
  EXPECT_FLOAT_EQ(screen->m_fEdgeBandWidth, 0.2f);
  EXPECT_FLOAT_EQ(screen->m_fEdgeBandTop, 0.5f);
  struct Case {
    Vector2 pointer;
    int motion;
    float direction; // of the camera's x
  };
  for (const Case& c : {Case{{1.9f, 0.6f}, CLocationEnvironmentScreen::Still, 0.0f},
                        Case{{-1.9f, 0.6f}, CLocationEnvironmentScreen::Still, 0.0f},
                        Case{{1.0f, 0.0f}, CLocationEnvironmentScreen::Still, 0.0f},
                        Case{{1.9f, 0.4f}, CLocationEnvironmentScreen::EdgeScroll, -1.0f},
                        Case{{-1.9f, 0.4f}, CLocationEnvironmentScreen::EdgeScroll, 1.0f}}) {
    SCOPED_TRACE(testing::Message() << c.pointer.x << "," << c.pointer.y);
    interior().m_fScroll = 0.0f;
    screen->m_eMotion = CLocationEnvironmentScreen::Still;
    // Edge scrolling builds up speed over several frames and keeps it in these fields. Clearing
    // them gives each case a start from rest, so the direction found is its own.
    screen->m_fEdgeSpeed = screen->m_fEdgeAcceleration = screen->m_fPreviousEdgeDepth = 0.0f;
    screen->m_currentPointer = c.pointer;
    for (int frame = 0; frame < 5; ++frame)
      Move(c.pointer.x);
    EXPECT_EQ(screen->m_eMotion, c.motion);
    // Reduces the position to its sign. The pointer at the right edge drives the camera's x down,
    // the one at the left edge drives it up.
    EXPECT_EQ(X() > 0.0f ? 1.0f : X() < 0.0f ? -1.0f : 0.0f, c.direction);
  }
  // Leaving the band brakes.
  Move(0.0f);
  EXPECT_EQ(screen->m_eMotion, CLocationEnvironmentScreen::EdgeBrake);
}

// Notches do not move the camera directly: they shift a target, and each frame the camera covers a
// part of the remaining way, ten times the frame's length. The wheel must be updated before the
// motion step that uses it.
TEST_F(EnvUpgradeScreen, WheelNotchesMoveTheWheelTargetAndTheCameraEasesTowardIt)
{
  g_bMouseInput = true;
  interior().m_fScroll = 0.0f;
  Zarn::g_Input.frame.wheel = 1.0f;
  UpdateWheelInput(0.1f);
  Move(0.0f);
  EXPECT_FLOAT_EQ(screen->m_fWheelTarget, 0.1f) << "the first notch is not accelerated";
  EXPECT_FLOAT_EQ(X(), 0.1f) << "all the way at 10 per second in 0.1 s";
  UpdateWheelInput(0.1f);
  Move(0.0f, 0.05f);
  // Turning on: acceleration 0.4.
  EXPECT_FLOAT_EQ(screen->m_fWheelTarget, 0.1f + 0.1f * 1.4f);
  EXPECT_NEAR(X(), 0.1f + 0.14f * 0.5f, 1e-5f) << "half the way at 10 per second in 0.05 s";
  Zarn::g_Input.frame.wheel = 0.0f;
  // Each frame of 0.05 s halves the rest of the way, so the 0.07 still missing has all but
  // vanished after twenty frames and the camera stands at the target of 0.24.
  for (int frame = 0; frame < 20; ++frame) {
    UpdateWheelInput(0.05f);
    Move(0.0f, 0.05f);
  }
  EXPECT_NEAR(X(), 0.24f, 0.002f);
  EXPECT_FLOAT_EQ(g_wheelInput.acceleration, 0.0f) << "it fades while the wheel rests";
}

TEST_F(EnvUpgradeScreen, AMouseDragPansTheInteriorAndSelectsNothingWhileAClickStillSelects)
{
  g_bMouseInput = true;
  Zone(lamp_, {0.5f, 0.0f});
  interior().DeselectItem();
  interior().m_fScroll = 0.0f;
  // Both pointers are set, because a previous position left elsewhere would turn the first move
  // into a long jump and start a drag at once.
  screen->m_currentPointer = screen->m_previousPointer = {0.5f, 0.0f};
  screen->MousePress({0.5f, 0.0f});
  Move(0.55f);
  EXPECT_FLOAT_EQ(X(), 0.0f) << "within a tap's reach nothing moves";
  Move(0.8f);
  Move(1.0f);
  EXPECT_EQ(screen->m_eMotion, CLocationEnvironmentScreen::Dragging);
  // Travel made before the drag began is not caught up: the camera moves by 0.25 and then 0.2,
  // together 0.45, and the first 0.05 is lost.
  EXPECT_NEAR(X(), 1.0f - 0.55f, 1e-5f) << "the camera follows the pointer once it left a tap's reach";
  screen->MouseRelease({1.0f, 0.0f});
  EXPECT_EQ(interior().m_pSelected, nullptr) << "a drag is no click";
  EXPECT_NE(screen->m_eMotion, CLocationEnvironmentScreen::Dragging);
  // The pointer jumps by a whole unit here. A drag still active, or inertia as after a touch,
  // would show up as a changed position.
  Move(0.0f);
  EXPECT_NEAR(X(), 1.0f - 0.55f, 1e-5f) << "released, the pointer no longer moves it";

  interior().m_fScroll = 0.0f;
  // Press and release at the same point, the opposite of the drag above, with the scroll back at 0
  // so that the pointer is over the lamp's zone again.
  screen->MousePress({0.5f, 0.0f});
  screen->MouseRelease({0.5f, 0.0f});
  EXPECT_EQ(interior().m_pSelected, lamp_) << "a click selects";
}

TEST_F(EnvUpgradeScreen, TheWheelTurnedOverAnOpenDialogLeavesTheInteriorAlone)
{
  g_bMouseInput = true;
  interior().m_fScroll = 0.0f;
  dialogs->ShowDialog(EDialogID::InfoFrame, true, 0);
  Zarn::g_Input.frame.wheel = 1.0f;
  UpdateWheelInput(0.1f);
  Move(0.0f);
  Zarn::g_Input.frame.wheel = 0.0f;
  // Frames with a resting wheel follow the notch, since a target shifted in secret would pull the
  // camera along later and not in the first frame.
  for (int frame = 0; frame < 10; ++frame) {
    UpdateWheelInput(0.05f);
    Move(0.0f, 0.05f);
  }
  EXPECT_FLOAT_EQ(X(), 0.0f);
  dialogs->CloseTopDialog();
  Zarn::g_Input.frame.wheel = 1.0f;
  UpdateWheelInput(0.1f);
  Move(0.0f);
  EXPECT_GT(X(), 0.0f) << "with the dialog closed the wheel scrolls";
}

// The event closes the top dialog at once but merely queues the grant, which the next update
// carries out. The balances are therefore compared before that frame, after it, and after one more
// to see that the command has been used up.
TEST_F(EnvUpgradeScreen, BuyMoreGrantsCoinsGemsAndExperienceAndClosesTheTopDialog)
{
  EnterAndLoad();
  Frame();
  SSaveDataView* save = game->GetSaveView();
  const uint32_t coins = save->Coins(), gems = save->Gems();
  const int xp = game->GetSaveData()->xp;
  dialogs->open = {14};
  events.ids.clear();
  dispatcher.Send(int(EUserEventType::BuyMore));
  EXPECT_TRUE(dialogs->open.empty());
  EXPECT_EQ(save->Coins(), coins) << "at the next update";
  Frame();
  EXPECT_EQ(save->Coins(), coins + 5000);
  EXPECT_EQ(save->Gems(), gems + 50);
  EXPECT_EQ(game->GetSaveData()->xp, xp + 677);
  EXPECT_EQ(events.Count(int(EUserEventType::CoinsAddedToBalance)), 1);
  EXPECT_EQ(events.Count(int(EUserEventType::EarnedGems)), 1);
  EXPECT_TRUE(game->IsSaveDirty());
  Frame();
  EXPECT_EQ(save->Coins(), coins + 5000) << "once";
}

// Requests that cannot be followed must leave the state untouched: unknown or unregistered screens
// do not start a leave, and a move asked for with an integer argument does not begin. The float
// argument of 0.5 becomes the target as it is.
TEST_F(EnvUpgradeScreen, ScreensWithoutARegisteredStateAreIgnoredAndOnlyAFloatStartsAMove)
{
  EnterAndLoad();
  for (int kind : {-1, 0, int(GameScreen), int(LocationScreen), 77}) {
    CDialogArg arg;
    arg.m_iStateId = kind;
    dispatcher.Send(int(EUserEventType::ShowAppState), &arg);
  }
  EXPECT_EQ(screen->m_iLeaveMode, 0);
  CIntArg wrong(1);
  dispatcher.Send(int(EUserEventType::EnvAutoMoveStart), &wrong);
  EXPECT_EQ(screen->m_eMotion, CLocationEnvironmentScreen::Still);
  CFloatArg target(0.5f);
  dispatcher.Send(int(EUserEventType::EnvAutoMoveStart), &target);
  EXPECT_EQ(screen->m_eMotion, CLocationEnvironmentScreen::AutoMove);
  EXPECT_FLOAT_EQ(screen->m_fAutoTarget, 0.5f);
}

// Saved entries refer to items by save index: 3 is the lamp, and 9 belongs to nothing in this
// interior. The count starts at a wrong 7 to show that restoring counts afresh instead of adding
// to it.
TEST_F(EnvUpgradeScreen, RestoringSkipsSavedEntriesThatNameNoItem)
{
  SEnvTimerSave& lampEntry = block->envTimers[0];
  lampEntry.saveIndex = 3;
  lampEntry.level = 1;
  SEnvTimerSave& stranger = block->envTimers[1];
  stranger.saveIndex = 9;
  stranger.level = 2;
  block->envTimers[2].saveIndex = 0;
  interior().m_iUpgradesDone = 7;
  screen->RestoreEnvUpgrades();
  EXPECT_EQ(lamp_->GetLevelNumber(), 1);
  EXPECT_EQ(interior().m_iUpgradesDone, 1) << "counted again, without the stranger";
}

TEST_F(EnvUpgradeScreen, CollectingTheLayoutSetsTheThresholdsUnlessItHasNoWidth)
{
  struct Case {
    const char* width;
    float damping, edge;
  };
  // The directory is read when the list is added; each case rewrites the file.
  std::ofstream(TestDir() + "/Interior.2dl") << Tools::MakeLayoutDescriptor({});
  std::ofstream(TestDir() + "/Interior.res") << "<R><Layout2D Name='Layout2D:04_EnvUpgrades' FileName='Interior'/></R>";
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  manager->AddResourceList("Interior.res", nullptr);
  Ulmara::CResourceBase* layout = manager->FindResource("Layout2D:04_EnvUpgrades");
  ASSERT_NE(layout, nullptr);
  for (const Case& c : {Case{"8;2", 0.5f, 0.75f}, Case{"0;2", 1.0f, 0.0f}}) {
    SCOPED_TRACE(c.width);
    // Starts each case from a cleared interior, so the layout without a width cannot pass or fail
    // on the thresholds of the case before.
    interior().Reset();
    Tools::SLayoutFile file;
    file.xmlObjects = {
        LObject("Dummy", 0, "Width", {{"EnvUpgradeScreenPart", "string", "EnvironmentWidth"}, {"Size", "Vector2", c.width}}),
        LObject("Dummy", 0, "Damping",
                {{"EnvUpgradeScreenPart", "string", "EnvironmentDampingDummy"}, {"Size", "Vector2", "2;2"}}),
        LObject("Dummy", 0, "Hidden",
                {{"EnvUpgradeScreenPart", "string", "EnvironmentHiddenWidth"}, {"Size", "Vector2", "1;2"}})};
    // The file has to be written before BeginLoad, and the Unload at the end of the loop is what
    // makes the next case read the new contents.
    std::ofstream(TestDir() + "/Interior.2dl") << Tools::MakeLayoutDescriptor(file);
    layout->BeginLoad();
    layout->EndLoad();
    screen->CollectEnvItems();
    // With a width of 8 the results equal 1 - 2 / 4 = 0.5 for damping and 1 - 1 / 4 = 0.75 for the
    // edge zone: a larger dummy makes its zone start earlier. A width of 0 leaves 1.0 and 0.0.
    EXPECT_FLOAT_EQ(interior().m_fDampingStart, c.damping);
    EXPECT_FLOAT_EQ(interior().m_fHiddenStart, c.edge);
    EXPECT_EQ(screen->m_bEnvironmentLoaded, true);
    layout->Unload();
  }
}

// An upgrade marked as finishing is already paid for, so leaving must complete it before the
// places are dropped. The event sent afterwards would queue a command if the screen were still
// registered as a listener.
TEST_F(EnvUpgradeScreen, LeavingSettlesPaidUpgradesDropsTheInteriorAndStopsListening)
{
  EnterAndLoad();
  Buy(lamp_, 1);
  lamp_->m_bFinishing = true;
  events.ids.clear();
  screen->OnLeave();
  EXPECT_EQ(events.Count(int(EUserEventType::EnvPreEndUpgrade)), 1) << "the paid upgrade ends";
  EXPECT_TRUE(interior().GetPlaces().empty());
  dispatcher.Send(int(EUserEventType::BuyMore));
  EXPECT_EQ(screen->GetPendingCommand(), kNoCommand);
}

TEST_F(EnvUpgradeScreen, ALanguageChangeRereadsTheItemsDisplayNames)
{
  for (const auto& item : interior().GetItems())
    item->m_sDisplayName = "stale";
  // The screen has not been entered in this test, so the names are read again without it being
  // active.
  dispatcher.Send(int(EUserEventType::LanguageChanged));
  // No dictionary holds the phrases: the names are empty, not the ids.
  for (const auto& item : interior().GetItems())
    EXPECT_EQ(item->m_sDisplayName, "") << item->m_sName;
}

// The restaurant screen gives the restaurant's texts up as it leaves for
// this screen, whose item names come from them.
TEST_F(EnvUpgradeScreen, LoadingBringsBackTheRestaurantsTexts)
{
  const std::string name = "Configs.4_Location.4_Dictionary";
  Ulmara::CResourceDictionary* texts = LoadDictionary(name, {{"ENV_TABLE", "Corner table"}});
  // Unloading leaves the dictionary known but without its texts, the state in which the screen
  // finds it on entering. The null check confirms that the later text comes from the load.
  texts->Unload();
  CDictionaryList* list = game->GetDictionaryList();
  ASSERT_EQ(list->GetText("ENV_TABLE"), nullptr);
  EnterAndLoad();
  EXPECT_TRUE(texts->IsLoaded());
  ASSERT_NE(list->GetText("ENV_TABLE"), nullptr);
  EXPECT_STREQ(list->GetText("ENV_TABLE"), "Corner table");
  // Entering again adds them once.
  const int count = list->GetCount();
  screen->OnLeave();
  EnterAndLoad();
  // The dictionary is already in the list on the second entry; adding it again would raise the
  // count with each visit.
  EXPECT_EQ(list->GetCount(), count);
  list->Unload(("Dictionary:" + name).c_str());
}

// The demo's interior of restaurant 1: every item its layout names is in its
// interior file, and the layout spans more than the screen.
TEST_F(EnvUpgradeScreen, TheInformationFrameOnTopShowsItsItemAgainOnceLoaded)
{
  // The frame lives on the stack of this test, and the dialogs hold a plain pointer to it. That is
  // why the pointer is taken back at the end, before the frame is destroyed.
  CInfoFrame frame(game.get());
  dialogs->frame = &frame;
  frame.SetItem(tableOne);
  dialogs->open = {EDialogID::InfoFrame};
  EnterAndLoad();
  EXPECT_TRUE(frame.m_Root.m_bVisible) << "shown again by the end of the load";

  // Made from the lamp's own data but not placed in the interior, so it differs from a real item
  // by nothing except its membership.
  CEnvironmentItem outsider(game.get(), interior().FindItemData("Lamp"), 2);
  // The frame is shown when it is the topmost dialog, the last in the list, and its item is one of
  // the interior's places. Each of the other cases breaks one of these conditions.
  const struct {
    std::vector<int> open;
    CEnvironmentItem* item;
    bool shown;
  } cases[] = {
      {{EDialogID::InfoFrame}, tableOne, true},
      {{EDialogID::InfoFrame, EDialogID::InfoFrame + 1}, tableOne, false},
      {{}, tableOne, false},
      {{EDialogID::InfoFrame}, &outsider, false},
      {{EDialogID::InfoFrame}, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.open.size() << " open, item " << c.item);
    frame.SetItem(c.item);
    // Hidden first, so that a visible frame can come from nothing but the refresh.
    frame.m_Root.SetVisible(false);
    dialogs->open = c.open;
    screen->RefreshTopInfoFrame();
    EXPECT_EQ(frame.m_Root.m_bVisible, c.shown);
  }
  dialogs->frame = nullptr;
}

// The companion's interior offer ("env") lowers the interior's coin prices
// by its percentage once the screen has loaded; gem prices stay.
TEST_F(EnvUpgradeScreen, TheInteriorOfferOfTheCompanionsOffersLowersTheCoinPrices)
{
  // Offers come to a player who has won ten levels.
  for (int level = 0; level < 10; ++level)
    data->locations[0].bestResult[level] = 1;
  // The offer is in place before the screen is entered, because the prices are lowered in the
  // course of the load. The first level's 101 coins less 20 percent are 80.8, which becomes 81.
  COffersManager offers(game.get());
  const nlohmann::json root = nlohmann::json::parse(R"({"env": 20})");
  offers.ApplyOffers(&root, 600, 0, 1);
  EnterAndLoad();
  const SEnvUpgrade* next = tableOne->m_pNextLevel;
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->discounted);
  EXPECT_EQ(next->discountPercent, 20);
  EXPECT_EQ(next->costCoins, 81) << "101 less a fifth, rounded up";
  EXPECT_EQ(lamp_->m_pNextLevel->costGems, 2);
}

TEST_F(EnvUpgradeScreen, TheGamesMapNodeIsDrawnInTheDialogLayerAndEmptiedOnLeaving)
{
  Ulmara::CRenderNode& map = game->GetMapNode();
  struct : Ulmara::IRenderer {
    void Render() override {}
  } picture;
  // The node starts hidden and with something to draw, so being drawn after the load is the
  // screen's doing. It has to be the first entry of the layer, as later entries lie over it.
  map.Hide();
  map.m_renderers.push_back(&picture);
  EnterAndLoad();
  const Ulmara::CSceneManager::SLayer* layer = render.GetSceneManager().FindLayer("Dialog");
  ASSERT_NE(layer, nullptr);
  ASSERT_FALSE(layer->entries.empty());
  EXPECT_EQ(layer->entries.front().node, &map) << "under the dialogs";
  EXPECT_TRUE(map.IsDrawn());
  screen->OnLeave();
  // Emptying the node also drops its pointer to the local picture, which ceases to exist when the
  // test ends.
  EXPECT_TRUE(map.m_renderers.empty());
}

TEST_F(EnvUpgradeScreen, TheDemoInteriorOfTheFirstRestaurantIsCollected)
{
  const std::string demo = std::string(SR_SOURCE_DIR) + "/Content/Data/";
  tinyxml2::XMLDocument file;
  ASSERT_EQ(file.LoadFile((demo + "Configs/Environment_Loc01.xml").c_str()), tinyxml2::XML_SUCCESS);
  // The fixture's own items are cleared out and replaced by those listed in the demo's file, so
  // that the layout is matched against real names.
  interior().Reset();
  const tinyxml2::XMLElement* items = file.RootElement()->FirstChildElement("UpgradableItems");
  ASSERT_NE(items, nullptr);
  for (const tinyxml2::XMLElement* item = items->FirstChildElement("Item"); item; item = item->NextSiblingElement("Item"))
    interior().AddItem(std::make_unique<CEnvironmentItemData>(item->Attribute("Name"), item->Attribute("NameID"), ""));
  std::ifstream layoutFile(demo + "Layouts/01_EnvUpgrades.2dl");
  std::ofstream(TestDir() + "/Interior01.2dl") << std::string(std::istreambuf_iterator<char>(layoutFile), {});
  std::ofstream(TestDir() + "/Interior01.res") << "<R><Layout2D Name='Layout2D:01_EnvUpgrades' FileName='Interior01'/></R>";
  // The table's panel and its buttons, which the layout names.
  std::filesystem::create_directories(TestDir() + "/Layouts");
  for (const char* name : {"EnvInfoBottom", "EnvPanelInfoButton", "EnvPanelPriceButton", "EnvPanelFinishNowButton"}) {
    std::ifstream in(demo + "Layouts/" + name + ".2dl");
    ASSERT_TRUE(in.good()) << name;
    std::ofstream(TestDir() + "/Layouts/" + name + ".2dl") << std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream(TestDir() + "/InteriorPanel.res")
      << "<R><Directory Path='Layouts' ExplicitDir='True'>"
         "<Layout2D Name='Layout2D:EnvPanel.InfoButton' FileName='EnvPanelInfoButton'/>"
         "<Layout2D Name='Layout2D:EnvPanel.PriceButton' FileName='EnvPanelPriceButton'/>"
         "<Layout2D Name='Layout2D:EnvPanel.FinishNowButton' FileName='EnvPanelFinishNowButton'/>"
         "<Layout2D Name='Layout2D:EnvInfoBottom' FileName='EnvInfoBottom'/></Directory></R>";
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  manager->AddResourceList("Interior01.res", nullptr);
  manager->AddResourceList("InteriorPanel.res", nullptr);
  // The panel's layouts are loaded before the interior's layout that uses them and remembered in
  // that order, so they can be unloaded in reverse at the end.
  std::vector<Ulmara::CResourceBase*> nested;
  for (const char* name : {"Layout2D:EnvPanel.InfoButton", "Layout2D:EnvPanel.PriceButton",
                           "Layout2D:EnvPanel.FinishNowButton", "Layout2D:EnvInfoBottom"}) {
    Ulmara::CResourceBase* resource = manager->FindResource(name);
    ASSERT_NE(resource, nullptr) << name;
    resource->BeginLoad();
    resource->EndLoad();
    nested.push_back(resource);
  }
  Ulmara::CResourceBase* layout = manager->FindResource("Layout2D:01_EnvUpgrades");
  ASSERT_NE(layout, nullptr);
  layout->BeginLoad();
  layout->EndLoad();
  ASSERT_TRUE(layout->IsLoaded());
  // The current restaurant decides which layout is collected, here the one whose name starts with
  // 01. It is set back to 4 right away, since the rest of the fixture is built for that
  // restaurant.
  game->m_iCurrentLocation = 1;
  screen->CollectEnvItems();
  game->m_iCurrentLocation = 4;
  // An item the file lacks would be skipped.
  ASSERT_EQ(interior().GetPlaces().size(), 1u);
  EXPECT_EQ(interior().GetPlaces()[0]->GetName(), std::string("Table"));
  // Its panel carries the three buttons a player meets: info, price and finish now.
  const CInfoBottom* panel = interior().GetPlaces()[0]->GetPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(panel->m_pInfoButton, nullptr);
  EXPECT_NE(panel->m_pPriceButton, nullptr);
  EXPECT_NE(panel->m_pFinishNowButton, nullptr);
  EXPECT_FALSE(panel->m_vSelectionQuads.empty());
  EXPECT_NE(panel->m_apTimerText[0], nullptr);
  EXPECT_NE(panel->m_apTimerText[1], nullptr);
  EXPECT_GT(interior().m_fMaxScroll, interior().m_fMinScroll) << "wider than the screen, so it pans";
  EXPECT_LT(interior().m_fDampingStart, 1.0f);
  EXPECT_LT(interior().m_fHiddenStart, 1.0f);
  // The places are dropped before the layouts they were built from are unloaded; the interior's
  // layout then goes before the nested ones.
  interior().Reset();
  layout->Unload();
  for (auto resource = nested.rbegin(); resource != nested.rend(); ++resource)
    (*resource)->Unload();
}

} // namespace
