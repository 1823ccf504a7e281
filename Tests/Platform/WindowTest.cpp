/*
 * These tests feed SDL events to a window and check what its callbacks report. Most events are
 * built by the fixture's helpers and handed straight to Dispatch, while ProcessEvents is used
 * where SDL's queue or the end of a pass matters. The fixture's callbacks append to vectors, which
 * the tests compare with the expected reports. Some reports depend on earlier events: held
 * buttons, visibility and a gained focus are remembered from one event to the next.
 */
#include "Platform/System/MessageBox.h"
#include "Platform/Window/Window.h"
#include "Platform/System/SdlLibrary.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace Platform::Window;

// Events posted as the system posts them, through the library the window
// opened.
SR_SDL_FUNCTION(int, SDL_PushEvent, (SDL_Event * event), (event), -1)

namespace {

// SDL's display-less video driver; no message box can appear either.
class WindowTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Set before the window opens, because SDL picks its video driver when video is initialised.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // When this fails GoogleTest skips the test body, so no test runs on a window that did not
    // open.
    ASSERT_TRUE(window.Open("test", 320, 240));
    WindowCallbacks callbacks;
    callbacks.pointer = [this](const PointerEvent& e) { pointers.push_back(e); };
    callbacks.key = [this](const KeyEvent& e) { keys.push_back(e); };
    callbacks.size = [this](float w, float h) { sizes.push_back({w, h}); };
    callbacks.visibility = [this](bool v) { visibility.push_back(v); };
    callbacks.activation = [this](Activation a) { activations.push_back(a); };
    callbacks.close = [this] { ++closes; };
    window.SetCallbacks(callbacks);
  }

  // The last argument is the mouse's id; SDL_TOUCH_MOUSEID there marks a mouse event that SDL made
  // up from a touch.
  SDL_Event Button(uint32_t type, uint8_t button, int x, int y, uint32_t which = 0)
  {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
  }

  // SDL gives finger positions as fractions of the window, from 0 to 1, not in pixels.
  SDL_Event Finger(uint32_t type, int64_t id, float x, float y)
  {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }

  SDL_Event Key(uint32_t type, SDL_Keycode key)
  {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
  }

  // What a and b mean depends on the event: width and height for a size change, the display's
  // index for a display change.
  SDL_Event WindowEvent(uint8_t event, int a = 0, int b = 0)
  {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
  }

  Window window;
  std::vector<PointerEvent> pointers;
  std::vector<KeyEvent> keys;
  std::vector<std::pair<float, float>> sizes;
  std::vector<bool> visibility;
  std::vector<Activation> activations;
  int closes = 0;
};

} // namespace

TEST_F(WindowTest, MouseEventsCarryButtonsPositionAndWheel)
{
  window.Dispatch(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 11;
  motion.motion.y = 21;
  // A motion event carries the state of all the buttons, so the right one becomes known as held
  // although no press of it was dispatched.
  motion.motion.state = SDL_BUTTON_LMASK | SDL_BUTTON_RMASK;
  window.Dispatch(motion);
  window.Dispatch(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 12, 22));
  window.Dispatch(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID)); // from touch: dropped
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  wheel.wheel.mouseX = 5;
  wheel.wheel.mouseY = 6;
  window.Dispatch(wheel);

  // Five events go in and four come out.
  ASSERT_EQ(pointers.size(), 4u);
  const PointerEvent& press = pointers[0];
  EXPECT_EQ(press.device, PointerDevice::Mouse);
  EXPECT_EQ(press.action, PointerAction::Pressed);
  EXPECT_EQ(press.pointerId, 1);
  EXPECT_EQ(press.x, 10.0f);
  EXPECT_EQ(press.y, 20.0f);
  EXPECT_TRUE(press.leftButton && press.inContact);
  EXPECT_FALSE(press.rightButton);
  EXPECT_EQ(pointers[1].action, PointerAction::Moved);
  EXPECT_TRUE(pointers[1].leftButton && pointers[1].rightButton);
  EXPECT_EQ(pointers[2].action, PointerAction::Released);
  EXPECT_FALSE(pointers[2].leftButton);
  EXPECT_TRUE(pointers[2].rightButton); // still held from the motion's state
  EXPECT_EQ(pointers[3].action, PointerAction::Wheel);
  // One wheel step counts as 120, the unit Windows uses, so two steps give 240.
  EXPECT_EQ(pointers[3].wheelDelta, 240);
  EXPECT_EQ(pointers[3].x, 5.0f);
}

TEST_F(WindowTest, TouchEventsAreInWindowUnitsByFinger)
{
  // In the window of 320 × 240 this is (0.5 * 320, 0.25 * 240) = (160, 60); the move to 0.75 gives
  // x = 240.
  window.Dispatch(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  window.Dispatch(Finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f));
  window.Dispatch(Finger(SDL_FINGERUP, 7, 0.75f, 0.5f));
  ASSERT_EQ(pointers.size(), 3u);
  EXPECT_EQ(pointers[0].device, PointerDevice::Touch);
  EXPECT_EQ(pointers[0].pointerId, 7);
  EXPECT_EQ(pointers[0].x, 160.0f);
  EXPECT_EQ(pointers[0].y, 60.0f);
  EXPECT_TRUE(pointers[0].inContact);
  EXPECT_EQ(pointers[1].action, PointerAction::Moved);
  EXPECT_EQ(pointers[1].x, 240.0f);
  EXPECT_EQ(pointers[2].action, PointerAction::Released);
  EXPECT_FALSE(pointers[2].inContact);
}

TEST_F(WindowTest, KeysArriveAsVirtualKeyCodes)
{
  // Letters and digits have the ASCII code of their upper-case character, so SDLK_c, which is
  // lower case in SDL, must give 67. The keypad's digits have codes of their own, from 96 on.
  const std::pair<SDL_Keycode, uint8_t> table[] = {
      {SDLK_LEFT, 37}, {SDLK_RIGHT, 39}, {SDLK_UP, 38}, {SDLK_DOWN, 40}, {SDLK_ESCAPE, 27}, {SDLK_c, 67},
      {SDLK_u, 85},    {SDLK_KP_0, 96},  {SDLK_KP_9, 105}, {SDLK_7, 55},  {SDLK_F1, 112}};
  for (const auto& [sdl, vk] : table) {
    // Emptied for each key, so that the press and release are at 0 and 1.
    keys.clear();
    window.Dispatch(Key(SDL_KEYDOWN, sdl));
    window.Dispatch(Key(SDL_KEYUP, sdl));
    ASSERT_EQ(keys.size(), 2u) << vk;
    EXPECT_EQ(keys[0].virtualKey, vk);
    EXPECT_TRUE(keys[0].down);
    EXPECT_FALSE(keys[1].down);
  }
  keys.clear();
  window.Dispatch(Key(SDL_KEYDOWN, SDLK_F13)); // no code of its own
  EXPECT_TRUE(keys.empty());
}

TEST_F(WindowTest, SizeVisibilityFocusAndClose)
{
  window.Dispatch(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480));
  window.Dispatch(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  window.Dispatch(WindowEvent(SDL_WINDOWEVENT_HIDDEN)); // already hidden: no second report
  window.Dispatch(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  window.Dispatch(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  // This is not reported at once, but held until the next event shows what brought the focus. The
  // close that follows is no pointer press, so it settles as ByCode.
  window.Dispatch(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  window.Dispatch(WindowEvent(SDL_WINDOWEVENT_CLOSE)); // the gained focus came by code
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0], std::make_pair(640.0f, 480.0f));
  // Three events make two reports: minimized hides, hidden changes nothing, restored shows.
  EXPECT_EQ(visibility, (std::vector<bool>{false, true}));
  EXPECT_EQ(activations, (std::vector<Activation>{Activation::Deactivated, Activation::ByCode}));
  EXPECT_EQ(closes, 1);
}

// The window's own display turning is reported in the engine's values;
// another display's is not. Moving to another display asks for new metrics.
TEST_F(WindowTest, DisplayTurnsAndChangesReachTheirCallbacks)
{
  std::vector<DisplayOrientation> turns;
  int displayChanges = 0;
  WindowCallbacks callbacks;
  callbacks.orientation = [&](DisplayOrientation o) { turns.push_back(o); };
  callbacks.dpi = [&] { ++displayChanges; };
  window.SetCallbacks(callbacks);
  EXPECT_EQ(window.Orientation(), DisplayOrientation::Landscape);

  // Each pair is a display's index and its new orientation. The window is on display 0, so the
  // turn of display 7 is dropped; the unknown orientation is reported as Landscape. Four events
  // thus make three reports.
  const std::pair<uint32_t, int> events[] = {{0, SDL_ORIENTATION_PORTRAIT},
                                             {0, SDL_ORIENTATION_LANDSCAPE_FLIPPED},
                                             {7, SDL_ORIENTATION_PORTRAIT_FLIPPED},
                                             {0, SDL_ORIENTATION_UNKNOWN}};
  for (const auto& [display, orientation] : events) {
    SDL_Event e{};
    e.type = SDL_DISPLAYEVENT;
    e.display.event = SDL_DISPLAYEVENT_ORIENTATION;
    e.display.display = display;
    e.display.data1 = orientation;
    window.Dispatch(e);
  }
  EXPECT_EQ(turns, (std::vector<DisplayOrientation>{DisplayOrientation::Portrait, DisplayOrientation::LandscapeFlipped,
                                                    DisplayOrientation::Landscape}));
  // The 1 is the index of the display the window has moved to.
  window.Dispatch(WindowEvent(SDL_WINDOWEVENT_DISPLAY_CHANGED, 1));
  EXPECT_EQ(displayChanges, 1);
}

TEST_F(WindowTest, AFocusGainedByAClickIsReportedBeforeTheClick)
{
  window.Dispatch(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(activations.empty()) << "how the focus came is known from the next event";
  // The press settles the focus still pending from the event before, and is reported as a press as
  // well.
  window.Dispatch(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5));
  EXPECT_EQ(activations, (std::vector<Activation>{Activation::ByPointer}));
  ASSERT_EQ(pointers.size(), 1u);
  window.Dispatch(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  // The end of a pass settles a pending focus too; otherwise it would stay unreported until the
  // user did something.
  window.ProcessEvents(); // nothing follows it in this pass
  EXPECT_EQ(activations, (std::vector<Activation>{Activation::ByPointer, Activation::ByCode}));
}

TEST_F(WindowTest, TheTextBoxTakesTypedTextAndTheBackKeyOnlyWhileShown)
{
  std::vector<std::u32string> changes;
  window.GetTextBox().SetChangedCallback([&](const std::u32string& text) { changes.push_back(text); });
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  // The letter a followed by the two UTF-8 bytes of U+00E9: three bytes, but two characters.
  std::strcpy(typed.text.text, "a\xC3\xA9");
  window.Dispatch(typed);
  EXPECT_TRUE(changes.empty()) << "a hidden box takes nothing";
  window.GetTextBox().Show(true);
  window.Dispatch(typed);
  window.Dispatch(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
  window.GetTextBox().Show(false);
  window.Dispatch(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
  // Only the two events sent while the box was shown made a change. The back key removed the whole
  // U+00E9, not just its last byte, because the text is kept as code points.
  EXPECT_EQ(changes, (std::vector<std::u32string>{U"a\u00E9", U"a"}));
  // Hiding the box keeps its text.
  EXPECT_EQ(window.GetTextBox().Text(), U"a");
}

TEST_F(WindowTest, EventsQueuedInSdlReachTheCallbacks)
{
  SDL_Event e = Key(SDL_KEYDOWN, SDLK_s);
  // SDL answers 1 when the event was queued, 0 when it was filtered out and a negative number on
  // an error.
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  window.ProcessEvents();
  ASSERT_FALSE(keys.empty());
  // The last key is checked rather than the only one, so other key events in the queue do no harm.
  // The code is that of an upper-case S.
  EXPECT_EQ(keys.back().virtualKey, 83);
}

// Without any display a box cannot be shown: the first button counts as chosen.
TEST_F(WindowTest, MessageBoxWithoutDisplayChoosesTheFirstButton)
{
  // Buttons are counted from 1, so 1 stands for Yes.
  EXPECT_EQ(Platform::System::ShowMessageBox("Title", "Text", "Yes", "No"), 1);
  // The answer must be the same once the window is closed, as a message may have to be shown
  // without one.
  window.Close();
  EXPECT_EQ(Platform::System::ShowMessageBox("Title", "Text", "Yes", "No"), 1);
}
