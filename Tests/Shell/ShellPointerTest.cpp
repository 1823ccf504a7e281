#include "Shell/InputScript.h"
#include "Shell/ShellPointer.h"

#include "Src/Game/ovMouseInput.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZInput.h"

#include <gtest/gtest.h>

namespace {

using Platform::Window::PointerDevice;

class ShellPointer : public ::testing::Test {
protected:
  void SetUp() override
  {
    Zarn::ResetEngineStateForTests();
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

} // namespace
