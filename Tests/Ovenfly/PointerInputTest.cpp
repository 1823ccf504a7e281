#include <gtest/gtest.h>

#include "Framework/Core/Application/ulMappedInput.h"
#include "Platform/System/Counter.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovPointerInput.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZInput.h"
#include "ZarN/ZTimer.h"

namespace {

using namespace Ovenfly;
using Ulmara::Vector2;

uint64_t g_counter = 0;

// An 800 x 400 viewport (aspect 2), one second per frame step.
class PointerInput : public ::testing::Test {
protected:
  void SetUp() override
  {
    Zarn::ResetEngineStateForTests();
    g_counter = 1000;
    Platform::System::SetCounterSource([](uint64_t& value) { value = g_counter; return true; },
                                       [](uint64_t& value) { value = 1000; return true; });
    Zarn::InitTimer();
    Zarn::g_Engine.viewportWidth = 800;
    Zarn::g_Engine.viewportHeight = 400;
    g_bMouseInput = false;
    ResetPointerTracking();
  }
  void TearDown() override
  {
    g_bMouseInput = false;
    ResetPointerTracking();
    Platform::System::SetCounterSource({}, {});
    Zarn::ResetEngineStateForTests();
  }

  static void Finger(int id, float x, float y, bool down)
  {
    Zarn::SPointerPoint point;
    point.device = Zarn::EPointerDevice::Touch;
    point.id = id;
    point.x = x;
    point.y = y;
    point.inContact = down;
    Zarn::OnMousePointer(point);
    Zarn::OnTouchPointer(point);
  }
  // A lift shows at the second input update: the first still sees the
  // contact that was down since the last one.
  static void Lift(int id, float x, float y)
  {
    Finger(id, x, y, false);
    Frame();
    Frame();
  }
  // One engine input update and the start of a screen update.
  static void Frame()
  {
    g_counter += 1000;
    Zarn::UpdatePointers();
    Zarn::UpdateKeyboard();
    BeginTouchFrame();
  }
  static bool Pressed()
  {
    Vector2 position;
    return IsPointerPressed(position);
  }
  static bool Released()
  {
    Vector2 position;
    return IsPointerReleased(position);
  }
};

TEST_F(PointerInput, AFingerDownOnEntryPressesOnlyAfterLandingAgain)
{
  // The screen is entered in the frame the finger lands.
  Finger(1, 400, 200, true);
  Frame();
  ResetPointerTracking();
  EXPECT_FALSE(Pressed());
  Frame();
  EXPECT_FALSE(Pressed());
  Lift(1, 400, 200);
  EXPECT_FALSE(Released()) << "its release frees the slot only";
  Frame();
  Finger(2, 600, 100, true);
  Frame();
  Vector2 first, second;
  EXPECT_TRUE(IsPointerPressed(first));
  EXPECT_TRUE(IsPointerPressed(second)) << "asked twice in one frame";
  EXPECT_FLOAT_EQ(first.x, 1.0f);
  EXPECT_FLOAT_EQ(first.y, 0.5f);
  EXPECT_FLOAT_EQ(second.x, first.x);
  EXPECT_FLOAT_EQ(second.y, first.y);
  Frame();
  EXPECT_FALSE(Pressed()) << "answered again the next frame";
}

TEST_F(PointerInput, OnlyTheFollowedFingerPressesAndReleases)
{
  // Two fingers land together in slots 0 and 1.
  Finger(1, 0, 0, true);
  Finger(2, 800, 400, true);
  Frame();
  Vector2 position;
  ASSERT_TRUE(IsPointerPressed(position));
  EXPECT_FLOAT_EQ(position.x, -2.0f);
  EXPECT_FLOAT_EQ(position.y, 1.0f);
  Frame();
  EXPECT_FALSE(Pressed());
  // A third finger while the first is followed.
  Finger(3, 400, 200, true);
  Frame();
  EXPECT_FALSE(Pressed());
  Lift(2, 800, 400);
  EXPECT_FALSE(Released()) << "an unfollowed finger";
  // The followed one moves and lifts: the release reports where it was.
  Finger(1, 200, 100, true);
  Frame();
  EXPECT_FLOAT_EQ(GetPointerPosition().x, -1.0f);
  Lift(1, 200, 100);
  ASSERT_TRUE(IsPointerReleased(position));
  EXPECT_TRUE(Released()) << "latched for the frame";
  EXPECT_FLOAT_EQ(position.x, -1.0f);
  EXPECT_FLOAT_EQ(position.y, 0.5f);
  // The third finger stays ignored until it lands again.
  Frame();
  EXPECT_FALSE(Pressed());
}

TEST_F(PointerInput, LettingGoEndsTheFollowing)
{
  Finger(1, 0, 0, true);
  Frame();
  ASSERT_TRUE(Pressed());
  SetPointerCaptured(false);
  Frame();
  Lift(1, 0, 0);
  EXPECT_FALSE(Released());
  Finger(2, 0, 0, true);
  Frame();
  EXPECT_TRUE(Pressed()) << "slot 0 is free again";
}

// The kitchen lets a press go when no appliance takes it, and the coins on
// a table take it back in the same frame: the finger's release still counts.
TEST_F(PointerInput, AFingerLetGoAndTakenBackInOnePressStillReleases)
{
  Finger(1, 100, 100, true);
  Frame();
  ASSERT_TRUE(Pressed());
  SetPointerCaptured(false);
  SetPointerCaptured(true);
  Frame();
  Lift(1, 100, 100);
  EXPECT_TRUE(Released());
  Finger(2, 0, 0, true);
  Frame();
  EXPECT_TRUE(Pressed()) << "the next finger presses in the same slot";
}

TEST_F(PointerInput, TheMouseAnswersFromItsLeftButton)
{
  g_bMouseInput = true;
  Zarn::OnKeyDown(Zarn::kKeyMouseLeft);
  Frame();
  EXPECT_TRUE(Pressed());
  EXPECT_FALSE(Released());
  SetPointerCaptured(false);
  SetPointerCaptured(true);
  Zarn::OnKeyUp(Zarn::kKeyMouseLeft);
  Frame(); // a key down since the last update still shows
  Frame();
  EXPECT_FALSE(Pressed());
  EXPECT_TRUE(Released());
  // Capturing in mouse mode left the touch tracker alone.
  g_bMouseInput = false;
  Finger(1, 0, 0, true);
  Frame();
  EXPECT_TRUE(Pressed());
}

// A click and a drag with the mouse answer where the mouse is, as a finger's
// tap and drag do: unsmoothed, in the frame it moves.
TEST_F(PointerInput, TheMouseClicksAndDragsWhereItIs)
{
  g_bMouseInput = true;
  auto mouse = [](float x, float y, bool left) {
    Zarn::SPointerPoint point;
    point.x = x;
    point.y = y;
    point.leftButton = point.inContact = left;
    Zarn::OnMousePointer(point);
    Zarn::OnTouchPointer(point);
  };
  const struct {
    float px, py;
    bool left, pressed, released;
    float x, y;
  } steps[] = {
      {200, 100, true, true, false, -1.0f, 0.5f},   // pressed where it landed
      {400, 200, true, false, false, 0.0f, 0.0f},   // dragged one frame on
      {700, 350, true, false, false, 1.5f, -0.75f}, //
      {600, 300, false, false, true, 1.0f, -0.5f},  // let go there
  };
  for (const auto& step : steps) {
    mouse(step.px, step.py, step.left);
    Frame();
    if (!step.left)
      Frame(); // a button down since the last update still shows
    Vector2 pressedAt, releasedAt;
    EXPECT_EQ(IsPointerPressed(pressedAt), step.pressed) << step.px;
    EXPECT_EQ(IsPointerReleased(releasedAt), step.released) << step.px;
    const Vector2 at = GetPointerPosition();
    EXPECT_FLOAT_EQ(at.x, step.x) << step.px;
    EXPECT_FLOAT_EQ(at.y, step.y) << step.px;
    if (step.pressed) {
      EXPECT_FLOAT_EQ(pressedAt.x, step.x);
      EXPECT_FLOAT_EQ(pressedAt.y, step.y);
    }
    if (step.released) {
      EXPECT_FLOAT_EQ(releasedAt.x, step.x);
      EXPECT_FLOAT_EQ(releasedAt.y, step.y);
    }
  }
}

TEST_F(PointerInput, SmoothingAveragesTheFramesWithMovement)
{
  // Speeds in scene units per second: x = px / 200, y = -py / 200.
  Finger(1, 100, 300, true);
  Frame();
  ASSERT_TRUE(Pressed());
  UpdatePointerMotion();
  EXPECT_FLOAT_EQ(GetSmoothedPointerMotion().x, 0.0f) << "no movement yet";
  const struct {
    float dx, dy;
  } moves[] = {{60, -40}, {0, 0}, {20, 0}};
  float x = 100, y = 300;
  for (const auto& move : moves) {
    Finger(1, x += move.dx, y += move.dy, true);
    Frame();
    UpdatePointerMotion();
  }
  // (0.1, 0), (0, 0), (0.3, 0.2), (0, 0), (0, 0): only two entries count.
  EXPECT_FLOAT_EQ(GetSmoothedPointerMotion().x, 0.2f);
  EXPECT_FLOAT_EQ(GetSmoothedPointerMotion().y, 0.1f);
  SetPointerCaptured(false);
  UpdatePointerMotion();
  EXPECT_FLOAT_EQ(GetSmoothedPointerMotion().x, 0.0f);
}

TEST_F(PointerInput, GameKeysReadTheEngineOnlyWhileBound)
{
  Ulmara::CMappedInput input;
  BindGameKeys(input);
  for (int key : {37, int('C'), int('U'), 96, 105})
    Zarn::OnKeyDown(key);
  Zarn::OnKeyDown('A');
  Frame();
  input.Update(0.5f);
  for (int key : kGameKeys)
    EXPECT_EQ(input.Key(key).down, key == 37 || key == 'C' || key == 'U' || key == 96 || key == 105) << key;
  EXPECT_FALSE(input.Key('A').down) << "not a game key";
  EXPECT_FLOAT_EQ(input.Key('C').heldTime, 0.5f);

  UnbindGameKeys(input);
  input.Update(0.5f);
  for (int key : kGameKeys) {
    EXPECT_FALSE(input.Key(key).down) << key;
    EXPECT_EQ(input.Key(key).stateFunction, nullptr) << key;
  }
}

} // namespace

namespace {

TEST_F(PointerInput, APressTakesTheShellsDeviceFlagAndNothingElseDoes)
{
  g_bMouseInputActive = false;
  g_bMousePointer = true;
  Frame();
  EXPECT_FALSE(Pressed());
  EXPECT_TRUE(g_bMousePointer) << "no press, no copy";
  Finger(1, 400, 200, true);
  Frame();
  EXPECT_TRUE(Pressed());
  EXPECT_FALSE(g_bMousePointer) << "a touch press";
  g_bMouseInputActive = true;
  Frame();
  EXPECT_FALSE(Pressed());
  EXPECT_FALSE(g_bMousePointer) << "kept until the next press";
  g_bMousePointer = true;
}

} // namespace
