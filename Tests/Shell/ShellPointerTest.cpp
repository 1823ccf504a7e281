#include "Shell/InputScript.h"
#include "Shell/ShellPointer.h"

#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovPointerInput.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Platform::Window::PointerDevice;

class ShellPointer : public ::testing::Test {
protected:
  void SetUp() override
  {
    Zarn::ResetEngineStateForTests();
    // The program's clock: without its frequency every contact would time
    // out at the next input step.
    Zarn::InitTimer();
    Zarn::ResetInput();
  }
  void TearDown() override
  {
    Zarn::ResetInput();
    Ovenfly::g_bMouseInputActive = true;
    Ovenfly::TakeMouseInputMode();
  }
};

TEST_F(ShellPointer, EachEventTellsTheGameItsDeviceAndTheGameTakesItOverWhenAsked)
{
  const struct {
    PointerDevice device;
    bool mouse;
  } cases[] = {{PointerDevice::Touch, false}, {PointerDevice::Mouse, true},
               {PointerDevice::Touch, false}, {PointerDevice::Pen, true}};
  for (const auto& c : cases) {
    const bool before = Ovenfly::g_bMouseInput;
    Platform::Window::PointerEvent event;
    event.device = c.device;
    event.pointerId = 4;
    event.inContact = event.leftButton = true;
    HandPointerToEngine(ToEnginePoint(event));
    EXPECT_EQ(Ovenfly::g_bMouseInputActive.load(), c.mouse) << int(c.device);
    EXPECT_EQ(Ovenfly::g_bMouseInput, before) << "the game's copy waits for its frame";
    Ovenfly::TakeMouseInputMode();
    EXPECT_EQ(Ovenfly::g_bMouseInput, c.mouse) << int(c.device);
  }
  // Every event still reached the contact table; the touches never held the mouse button.
  ASSERT_EQ(Zarn::g_Input.incoming.count, 1);
  EXPECT_EQ(Zarn::g_Input.incoming.records[0].id, 4);
}

TEST_F(ShellPointer, ScriptedTouchesAndClicksSetTheFlagAsTheWindowsDo)
{
  CInputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("1 touch-down 2 5 5\n"
                           "2 touch-up 2 5 5\n"
                           "3 mouse-down 10 10\n",
                           error))
      << error;
  script.Feed(1);
  EXPECT_FALSE(Ovenfly::g_bMouseInputActive.load());
  EXPECT_FALSE(Zarn::g_Input.mouseLeftHeld) << "a touch reaches only the contacts";
  script.Feed(2);
  EXPECT_FALSE(Ovenfly::g_bMouseInputActive.load());
  script.Feed(3);
  EXPECT_TRUE(Ovenfly::g_bMouseInputActive.load());
  EXPECT_TRUE(Zarn::g_Input.mouseLeftHeld);
}

// What the game's screens read of one pointer step.
struct SShellPointerAnswer {
  bool pressed = false, released = false;
  Ulmara::Vector2 at, pressedAt, releasedAt;
};

// A press, a drag and a release in the window, each followed by an engine
// input step and the start of a screen update, as the screens ask.
std::vector<SShellPointerAnswer> ShellPointerPlay(PointerDevice device)
{
  Zarn::ResetInput();
  Ovenfly::g_bMouseInput = device != PointerDevice::Touch;
  Ovenfly::ResetPointerTracking();
  const struct {
    float x, y;
    bool down;
  } steps[] = {{320, 180, true}, {640, 360, true}, {960, 540, true}, {960, 540, false}, {960, 540, false}};
  std::vector<SShellPointerAnswer> answers;
  for (const auto& step : steps) {
    Platform::Window::PointerEvent event;
    event.device = device;
    event.pointerId = device == PointerDevice::Touch ? 9 : 1;
    event.x = step.x;
    event.y = step.y;
    event.inContact = event.leftButton = step.down;
    HandPointerToEngine(ToEnginePoint(event));
    Zarn::UpdatePointers();
    Zarn::UpdateKeyboard();
    Ovenfly::TakeMouseInputMode();
    if (!Ovenfly::g_bMouseInput)
      Ovenfly::BeginTouchFrame();
    SShellPointerAnswer answer;
    answer.pressed = Ovenfly::IsPointerPressed(answer.pressedAt);
    answer.at = Ovenfly::GetPointerPosition();
    answer.released = Ovenfly::IsPointerReleased(answer.releasedAt);
    if (answer.pressed)
      Ovenfly::SetPointerCaptured(true);
    answers.push_back(answer);
  }
  return answers;
}

// A left click and a drag with the window's mouse are the game's press, drag
// and release where a finger's tap and drag are, at the same places in scene
// units.
TEST_F(ShellPointer, AClickAndADragInTheWindowPlayAsAFingersTapAndDragDo)
{
  Zarn::g_Engine.viewportWidth = 1280;
  Zarn::g_Engine.viewportHeight = 720;
  const float aspect = 1280.0f / 720.0f;
  const std::vector<SShellPointerAnswer> touch = ShellPointerPlay(PointerDevice::Touch);
  ASSERT_EQ(touch.size(), 5u);
  EXPECT_TRUE(touch[0].pressed);
  EXPECT_FLOAT_EQ(touch[0].pressedAt.x, -aspect / 2);
  EXPECT_FLOAT_EQ(touch[0].pressedAt.y, 0.5f);
  EXPECT_FLOAT_EQ(touch[1].at.x, 0.0f);
  EXPECT_FLOAT_EQ(touch[2].at.x, aspect / 2);
  EXPECT_FLOAT_EQ(touch[2].at.y, -0.5f);
  EXPECT_FLOAT_EQ(touch[4].releasedAt.x, aspect / 2);

  // A lifted contact reads down once more, and a released button's press
  // still counts in the step that brings the release: both end one step
  // after the lift.
  const auto releaseStep = [](const std::vector<SShellPointerAnswer>& answers) {
    std::vector<size_t> steps;
    for (size_t i = 0; i < answers.size(); ++i)
      if (answers[i].released)
        steps.push_back(i);
    return steps;
  };
  for (const PointerDevice device : {PointerDevice::Mouse, PointerDevice::Pen}) {
    const std::vector<SShellPointerAnswer> other = ShellPointerPlay(device);
    ASSERT_EQ(other.size(), touch.size());
    for (size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(testing::Message() << "device " << int(device) << ", step " << i);
      EXPECT_EQ(other[i].pressed, touch[i].pressed);
      EXPECT_FALSE(other[i].released);
      EXPECT_FLOAT_EQ(other[i].at.x, touch[i].at.x);
      EXPECT_FLOAT_EQ(other[i].at.y, touch[i].at.y);
    }
    EXPECT_FLOAT_EQ(other[0].pressedAt.x, touch[0].pressedAt.x);
    EXPECT_FLOAT_EQ(other[0].pressedAt.y, touch[0].pressedAt.y);
    EXPECT_EQ(releaseStep(other), std::vector<size_t>{4}) << int(device);
    EXPECT_FLOAT_EQ(other[4].releasedAt.x, touch[4].releasedAt.x);
    EXPECT_FLOAT_EQ(other[4].releasedAt.y, touch[4].releasedAt.y);
  }
  EXPECT_EQ(releaseStep(touch), std::vector<size_t>{4});
  Ovenfly::g_bMouseInput = true;
  Ovenfly::ResetPointerTracking();
}

} // namespace
