/*
 * Feeds made-up touch, mouse and key events into the engine's input entry points and checks what
 * the following frames report. Events collect in g_Input's incoming and live state until Frame()
 * turns them into the current records and the frame's keys, so most tests send events, call
 * Frame() and then read g_Input. Time comes from a hand-moved counter, which makes timeouts and
 * speeds exact. The input, engine and timer state is global, so the fixture resets it before and
 * after a test.
 */
#include "Tests/Common/FatalCatcher.h"

#include "Platform/System/Counter.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZInput.h"
#include "ZarN/ZTimer.h"

#include <atomic>
#include <thread>

namespace {

using Zarn::EPointerDevice;
using Zarn::g_Input;
using Zarn::SPointerPoint;

// Ticks per second of the fake clock: one tick is a millisecond.
constexpr uint64_t kFrequency = 1000;
uint64_t g_counter = 0;

// Fixture that replaces the machine's counter with g_counter and offers short helpers for sending
// events and reading the results.
class EngineInput : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The reset comes first so that the viewport values set below are not wiped again. The counter
    // source is in place before InitTimer, so the timer starts on fake time.
    Zarn::ResetEngineStateForTests();
    g_counter = 1000;
    Platform::System::SetCounterSource(
        [](uint64_t& value) { value = g_counter; return true; },
        [](uint64_t& value) { value = kFrequency; return true; });
    Zarn::InitTimer();
    // Pixel positions in the tests are worked out for this 800 x 600 viewport: (400, 300) is its
    // centre.
    Zarn::g_Engine.viewportWidth = 800;
    Zarn::g_Engine.viewportHeight = 600;
  }
  void TearDown() override
  {
    // Empty functions take the lambdas out again, so later tests do not run on g_counter.
    Platform::System::SetCounterSource({}, {});
    Zarn::ResetEngineStateForTests();
  }

  // One engine step of input. Pointers go before keys: a finger also acts as the left mouse
  // button, and the tests expect that button in the key records of the same step.
  static void Frame()
  {
    Zarn::UpdatePointers();
    Zarn::UpdateKeyboard();
  }
  // The product is cut to whole ticks: 0.1 s adds 100, and less than a millisecond adds nothing.
  // The argument must not be negative, since it is converted to an unsigned type.
  static void AdvanceSeconds(double seconds) { g_counter += uint64_t(seconds * kFrequency); }

  static SPointerPoint Touch(int id, float x, float y, bool inContact)
  {
    SPointerPoint point;
    point.device = EPointerDevice::Touch;
    point.id = id;
    point.x = x;
    point.y = y;
    point.inContact = inContact;
    return point;
  }
  static void TouchEvent(int id, float x, float y, bool inContact)
  {
    // The window hands every event to both entry points.
    const SPointerPoint point = Touch(id, x, y, inContact);
    Zarn::OnMousePointer(point);
    Zarn::OnTouchPointer(point);
  }
  // A mouse event carries the state of the three buttons, so a button left out of the call counts
  // as released. The wheel value is the raw delta, 120 to a notch.
  static void MouseEvent(float x, float y, bool left, bool right = false, bool middle = false, int wheel = 0)
  {
    SPointerPoint point;
    point.device = EPointerDevice::Mouse;
    point.id = 1;
    point.x = x;
    point.y = y;
    point.leftButton = left;
    point.rightButton = right;
    point.middleButton = middle;
    point.wheelDelta = wheel;
    Zarn::OnMousePointer(point);
    Zarn::OnTouchPointer(point);
  }

  // Finds a contact by its id, not by its slot, whether it is down or not. The result points into
  // g_Input.current, so the next Frame() can change what it shows; null means that no slot holds
  // the id.
  static const Zarn::SPointerRecord* Contact(int id)
  {
    for (const auto& record : g_Input.current.records)
      if (record.id == id)
        return &record;
    return nullptr;
  }
  // Reads the record made for the frame, not the live one, so it changes with Frame() and not with
  // the event itself.
  static bool LeftButton() { return g_Input.frame.keys[Zarn::kKeyMouseLeft] != 0; }
};

TEST_F(EngineInput, TablesStartEmpty)
{
  EXPECT_EQ(g_Input.current.count, 0);
  EXPECT_EQ(g_Input.incoming.count, 0);
  // -1 means that no finger has driven the mouse yet. After a finger has come and gone the
  // countdown rests at 0 instead.
  EXPECT_EQ(g_Input.touchEmulationCountdown, -1);
  for (const auto& record : g_Input.current.records)
    EXPECT_EQ(record.id, -1);
}

// Nine ids, 100 to 108, compete for eight slots. The ninth must be dropped without pushing out an
// earlier contact, both when it arrives with the others and when it comes a frame later.
TEST_F(EngineInput, EightContactsAreTrackedAndANinthIsIgnored)
{
  for (int id = 100; id < 109; ++id)
    TouchEvent(id, float(id), 50.0f, true);
  Frame();

  EXPECT_EQ(g_Input.current.count, 8);
  for (int id = 100; id < 108; ++id) {
    ASSERT_NE(Contact(id), nullptr) << id;
    EXPECT_TRUE(Contact(id)->down);
    EXPECT_FLOAT_EQ(Contact(id)->x, float(id));
  }
  EXPECT_EQ(Contact(108), nullptr);

  // While eight are carried over, the ninth still finds no slot.
  EXPECT_EQ(Zarn::FindPointerSlot(108), nullptr);
  TouchEvent(108, 1.0f, 1.0f, true);
  Frame();
  EXPECT_EQ(Contact(108), nullptr);
  EXPECT_EQ(g_Input.current.count, 8);
}

// Press and lift both arrive before the first frame, yet the press must not be lost. Frame one
// reads down although inContact is already false, frame two reads up with the record still
// present, and frame three frees the slot.
TEST_F(EngineInput, ATapBetweenFramesIsDownForExactlyOneFrame)
{
  TouchEvent(7, 200.0f, 150.0f, true);
  TouchEvent(7, 200.0f, 150.0f, false);

  Frame();
  ASSERT_NE(Contact(7), nullptr);
  EXPECT_TRUE(Contact(7)->down);
  EXPECT_FALSE(Contact(7)->inContact);
  EXPECT_EQ(g_Input.current.count, 1);

  Frame();
  ASSERT_NE(Contact(7), nullptr);
  EXPECT_FALSE(Contact(7)->down);

  Frame();
  EXPECT_EQ(Contact(7), nullptr);
  EXPECT_EQ(g_Input.current.count, 0);
}

// Four frames of 0.1 s stay well below the five second timeout, so the contact lives on without
// new events. The lift moves it to (30, 40), and that last down frame already shows the new place.
TEST_F(EngineInput, AHeldContactStaysDownWithoutEventsAndReadsDownOnceMoreOnLift)
{
  TouchEvent(3, 10.0f, 20.0f, true);
  for (int frame = 0; frame < 4; ++frame) {
    AdvanceSeconds(0.1);
    Frame();
    ASSERT_NE(Contact(3), nullptr);
    EXPECT_TRUE(Contact(3)->down) << frame;
  }
  TouchEvent(3, 30.0f, 40.0f, false);
  Frame();
  ASSERT_NE(Contact(3), nullptr);
  EXPECT_TRUE(Contact(3)->down);
  EXPECT_FLOAT_EQ(Contact(3)->x, 30.0f);
  Frame();
  ASSERT_NE(Contact(3), nullptr);
  EXPECT_FALSE(Contact(3)->down);
  Frame();
  EXPECT_EQ(Contact(3), nullptr);
}

// The touch arrives at tick 1000. At 5900 it is 4.9 s old and still held; at 6000 it reaches 5 s
// and is let go, passing through the same down, up and freed steps as a real lift.
TEST_F(EngineInput, AContactSilentForFiveSecondsIsReleased)
{
  TouchEvent(4, 10.0f, 20.0f, true);
  Frame();
  AdvanceSeconds(4.9);
  Frame();
  EXPECT_TRUE(Contact(4)->down);
  AdvanceSeconds(0.1);
  Frame(); // carried in from the frame before, but no further
  EXPECT_TRUE(Contact(4)->down);
  Frame();
  ASSERT_NE(Contact(4), nullptr);
  EXPECT_FALSE(Contact(4)->down);
  Frame();
  EXPECT_EQ(Contact(4), nullptr);
}

// The ids 0 to 7 fill the slots in order, so contact 5 sits in records[5]. With the other seven
// still held, that is the one place left for id 42.
TEST_F(EngineInput, AFreedSlotTakesANewContact)
{
  for (int id = 0; id < 8; ++id)
    TouchEvent(id, 1.0f, 1.0f, true);
  Frame();
  TouchEvent(5, 1.0f, 1.0f, false);
  Frame(); // the lift
  Frame(); // up
  Frame(); // freed
  EXPECT_EQ(Contact(5), nullptr);
  TouchEvent(42, 9.0f, 9.0f, true);
  Frame();
  ASSERT_NE(Contact(42), nullptr);
  EXPECT_EQ(Contact(42), &g_Input.current.records[5]);
}

// A position is multiplied by the scale and then loses the viewport offset: 100 x 2 - 100 = 100
// and 60 x 1.5 - 30 = 60.
TEST_F(EngineInput, TouchPositionsUseScaleAndViewportOffset)
{
  Zarn::g_Engine.scaleX = 2.0f;
  Zarn::g_Engine.scaleY = 1.5f;
  Zarn::g_Engine.viewportX = 100;
  Zarn::g_Engine.viewportY = 30;
  TouchEvent(1, 100.0f, 60.0f, true);
  Frame();
  ASSERT_NE(Contact(1), nullptr);
  EXPECT_FLOAT_EQ(Contact(1)->x, 100.0f);
  EXPECT_FLOAT_EQ(Contact(1)->y, 60.0f);
}

// Screen units put the origin at the centre with y upwards: y runs from 1 to -1 and x from -aspect
// to aspect. For (600, 450), x is 600 x 2 x 4/3 / 800 - 4/3 = 2/3, half the aspect, and y is 1 - 2
// x 450 / 600 = -0.5.
TEST_F(EngineInput, PointerPositionInScreenUnits)
{
  struct Case {
    float px, py, x, y;
  };
  const float aspect = 800.0f / 600.0f;
  const Case cases[] = {
      {400, 300, 0, 0}, {0, 0, -aspect, 1}, {800, 600, aspect, -1}, {600, 450, aspect / 2, -0.5f},
  };
  for (const Case& c : cases) {
    // Clears the previous case's contact so that the new one lands in record 0. The 0 passed to
    // GetPointerPosition is that record index, while the touch's id is 1.
    Zarn::ResetInput();
    TouchEvent(1, c.px, c.py, true);
    Frame();
    float x = 0, y = 0;
    Zarn::GetPointerPosition(0, x, y);
    EXPECT_NEAR(x, c.x, 1e-5) << c.px << "," << c.py;
    EXPECT_NEAR(y, c.y, 1e-5) << c.px << "," << c.py;
  }
}

// A speed needs the pointer down in two frames running and time between them. Here 80 pixels right
// and 60 up in 0.5 s are 160 and 120 pixels per second, or about 0.533 and 0.4 units.
TEST_F(EngineInput, PointerSpeedsInScreenUnitsPerSecond)
{
  TouchEvent(1, 100.0f, 300.0f, true);
  Frame();
  EXPECT_EQ(Zarn::GetPointerSpeedX(0), 0.0f); // not down the frame before

  AdvanceSeconds(0.5);
  TouchEvent(1, 180.0f, 240.0f, true);
  Frame();
  // 160 pixels per second across 800 pixels that span 2 x 4/3 units.
  EXPECT_NEAR(Zarn::GetPointerSpeedX(0), 160.0f * 2.0f * (4.0f / 3.0f) / 800.0f, 1e-4);
  float vx = 0, vy = 0;
  Zarn::GetActivePointerSpeed(vx, vy);
  EXPECT_NEAR(vx, 160.0f * 2.0f * (4.0f / 3.0f) / 800.0f, 1e-4);
  EXPECT_NEAR(vy, 0.4f, 1e-4); // moved up 120 px/s over 600 px = 2 units

  // No time passed: no speed.
  Frame();
  EXPECT_EQ(Zarn::GetPointerSpeedX(0), 0.0f);
}

// A run of set frames times its frames by its own clock: a pointer's speed
// is the distance over that clock's time, however long the machine took.
float g_frameClock = 0.0f;
float FrameClockForTest() { return g_frameClock; }

// By the wall clock the 8 pixels would take 3 s and give a speed near 0.009; by the frames' clock
// they take 0.02 s and give about 1.333.
TEST_F(EngineInput, PointerSpeedsFollowTheFramesClockWhileOneIsSet)
{
  g_frameClock = 10.0f;
  Zarn::SetCustomTimeFunction(FrameClockForTest);
  TouchEvent(1, 100.0f, 300.0f, true);
  Frame();
  // Three wall seconds while the frames' clock moves on by a fiftieth.
  AdvanceSeconds(3.0);
  g_frameClock += 0.02f;
  TouchEvent(1, 108.0f, 300.0f, true);
  Frame();
  // Removing the function before the check is harmless to the result: the time step was already
  // taken in Frame(). It also keeps the global hook from outliving the test.
  Zarn::SetCustomTimeFunction(nullptr);
  // 8 pixels in 0.02 s: 400 pixels per second across 800 pixels of 2 x 4/3 units.
  EXPECT_NEAR(Zarn::GetPointerSpeedX(0), 400.0f * 2.0f * (4.0f / 3.0f) / 800.0f, 1e-2);
}

// activeRecord is a slot index, not an id. The first frame after the lift still reads contact 1 as
// down, so it takes the second one for the choice to move on to slot 1.
TEST_F(EngineInput, ActiveRecordIsTheFirstOneDown)
{
  TouchEvent(1, 10.0f, 10.0f, true);
  TouchEvent(2, 20.0f, 20.0f, true);
  Frame();
  EXPECT_EQ(g_Input.activeRecord, 0);
  TouchEvent(1, 10.0f, 10.0f, false);
  Frame();
  Frame();
  EXPECT_EQ(g_Input.activeRecord, 1);
}

// The mouse position is updated by the event itself, before a frame runs, and spans -1 to 1 with y
// downwards, unlike GetPointerPosition: 150 of 600 pixels gives 150 x 2 / 600 - 1 = -0.5.
TEST_F(EngineInput, MouseButtonsPositionAndEntryPointKinds)
{
  MouseEvent(400.0f, 150.0f, true, false, true);
  EXPECT_EQ(g_Input.incoming.count, 0); // the touch entry point ignores mice
  EXPECT_FLOAT_EQ(g_Input.mouseX, 0.0f);
  EXPECT_FLOAT_EQ(g_Input.mouseY, -0.5f);
  EXPECT_TRUE(g_Input.mouseLeftHeld);
  Frame();
  EXPECT_EQ(g_Input.frame.keys[Zarn::kKeyMouseLeft], 1);
  EXPECT_EQ(g_Input.frame.keys[Zarn::kKeyMouseRight], 0);
  EXPECT_EQ(g_Input.frame.keys[Zarn::kKeyMouseMiddle], 1);

  MouseEvent(800.0f, 600.0f, false, true, false);
  // The held flag follows the event at once, while the frame's key record keeps the button down
  // for one more frame.
  EXPECT_FALSE(g_Input.mouseLeftHeld);
  Frame();
  // Released since the last frame, but down at some moment of it.
  EXPECT_EQ(g_Input.frame.keys[Zarn::kKeyMouseLeft], 1);
  EXPECT_EQ(g_Input.frame.keys[Zarn::kKeyMouseRight], 1);
  Frame();
  EXPECT_EQ(g_Input.frame.keys[Zarn::kKeyMouseLeft], 0);
  EXPECT_EQ(g_Input.frame.keys[Zarn::kKeyMouseRight], 1);
}

// If the touch at (0, 0) without contact were taken for a mouse event, it would release the left
// button and move mouseX to -1.
TEST_F(EngineInput, TheMouseEntryPointIgnoresTouches)
{
  MouseEvent(400.0f, 300.0f, true);
  TouchEvent(9, 0.0f, 0.0f, false);
  EXPECT_EQ(g_Input.live.keys[Zarn::kKeyMouseLeft], 1);
  EXPECT_TRUE(g_Input.mouseLeftHeld);
  EXPECT_FLOAT_EQ(g_Input.mouseX, 0.0f);
}

// 250 x 2 - 100 = 400 and 150 x 2 - 0 = 300, the centre of the viewport, which is 0 on both axes.
TEST_F(EngineInput, MousePositionUsesScaleAndViewport)
{
  Zarn::g_Engine.scaleX = 2.0f;
  Zarn::g_Engine.scaleY = 2.0f;
  Zarn::g_Engine.viewportX = 100;
  Zarn::g_Engine.viewportY = 0;
  MouseEvent(250.0f, 150.0f, false);
  EXPECT_FLOAT_EQ(g_Input.mouseX, 0.0f);
  EXPECT_FLOAT_EQ(g_Input.mouseY, 0.0f);
}

TEST_F(EngineInput, WheelCountsNotchesOf120)
{
  MouseEvent(0, 0, false, false, false, 240);
  Frame();
  EXPECT_FLOAT_EQ(g_Input.frame.wheel, 2.0f);
  // The wheel is a sum per frame: without new events it falls back to 0, and the old value moves
  // to previousFrame.
  Frame();
  EXPECT_FLOAT_EQ(g_Input.frame.wheel, 0.0f);
  EXPECT_FLOAT_EQ(g_Input.previousFrame.wheel, 2.0f);

  // Events of one frame add up, and parts of a notch are kept: 120 + 120 - 360 + 60 = -60, or -0.5
  // notches.
  MouseEvent(0, 0, false, false, false, 120);
  MouseEvent(0, 0, false, false, false, 120);
  MouseEvent(0, 0, false, false, false, -360);
  MouseEvent(0, 0, false, false, false, 60);
  Frame();
  EXPECT_FLOAT_EQ(g_Input.frame.wheel, -0.5f);
}

// live holds the state after the latest event, while frame also remembers a press that ended
// before the frame ran. Without that memory a quick key stroke would be lost.
TEST_F(EngineInput, KeyRecords)
{
  // Pressed and released between two frames: one frame down.
  Zarn::OnKeyDown(0x41);
  Zarn::OnKeyUp(0x41);
  Frame();
  EXPECT_EQ(g_Input.frame.keys[0x41], 1);
  EXPECT_EQ(g_Input.live.keys[0x41], 0);
  Frame();
  EXPECT_EQ(g_Input.frame.keys[0x41], 0);
  EXPECT_EQ(g_Input.previousFrame.keys[0x41], 1);

  // Held across frames, then released: down up to the frame after release.
  Zarn::OnKeyDown(0x1B);
  Frame();
  Frame();
  EXPECT_EQ(g_Input.frame.keys[0x1B], 1);
  Zarn::OnKeyUp(0x1B);
  Frame();
  EXPECT_EQ(g_Input.frame.keys[0x1B], 1);
  Frame();
  EXPECT_EQ(g_Input.frame.keys[0x1B], 0);

  // Only the low byte of the key code counts.
  Zarn::OnKeyDown(0x1A0);
  Frame();
  EXPECT_EQ(g_Input.frame.keys[0xA0], 1);
}

// A single finger moves the mouse to -1..1 coordinates: 200 of 800 is -0.5 and 450 of 600 is 0.5.
// The button goes up while the mouse is still at the lift point, and one frame later the position
// jumps far off the screen, so nothing stays under a finger that has gone.
TEST_F(EngineInput, OneFingerDrivesTheLeftButtonAndMousePosition)
{
  TouchEvent(1, 200.0f, 450.0f, true);
  Frame();
  EXPECT_TRUE(LeftButton());
  EXPECT_FLOAT_EQ(g_Input.mouseX, -0.5f);
  EXPECT_FLOAT_EQ(g_Input.mouseY, 0.5f);

  TouchEvent(1, 600.0f, 150.0f, false);
  Frame(); // the lift still reads down
  EXPECT_TRUE(LeftButton());
  EXPECT_FLOAT_EQ(g_Input.mouseX, 0.5f);

  Frame();
  EXPECT_FALSE(LeftButton());
  EXPECT_FLOAT_EQ(g_Input.mouseX, 0.5f);

  Frame();
  EXPECT_FALSE(LeftButton());
  EXPECT_FLOAT_EQ(g_Input.mouseX, -1000000.0f);
  EXPECT_FLOAT_EQ(g_Input.mouseY, -1000000.0f);
  EXPECT_EQ(g_Input.touchEmulationCountdown, 0);
}

// The mouse button holds the position at the corner (-1, -1); the touch at the centre would
// otherwise set it to 0. The countdown stays at -1 because the emulation did not start.
TEST_F(EngineInput, WithTheMouseButtonHeldTouchesDoNotMoveTheMouse)
{
  MouseEvent(0.0f, 0.0f, true);
  TouchEvent(1, 400.0f, 300.0f, true);
  Frame();
  EXPECT_FLOAT_EQ(g_Input.mouseX, -1.0f);
  EXPECT_FLOAT_EQ(g_Input.mouseY, -1.0f);
  EXPECT_EQ(g_Input.touchEmulationCountdown, -1);
}

// A tap normally reads down in its first frame. The requested refresh ages it once more within the
// same Pump, so it is already up after the first call and gone after the second. The request is
// used up by that Pump.
TEST_F(EngineInput, InputRefreshAgesContactsOneExtraStep)
{
  TouchEvent(5, 10.0f, 10.0f, true);
  TouchEvent(5, 10.0f, 10.0f, false);
  Zarn::g_Engine.inputRefreshRequested = true;
  Zarn::Pump();
  EXPECT_FALSE(Zarn::g_Engine.inputRefreshRequested);
  ASSERT_NE(Contact(5), nullptr);
  EXPECT_FALSE(Contact(5)->down);
  Zarn::Pump();
  EXPECT_EQ(Contact(5), nullptr);
}

// One thread sends events while the other runs frames. Twelve ids share eight slots, so arrivals
// are also refused along the way. g_counter is not atomic and must stay untouched while the thread
// runs.
TEST_F(EngineInput, EventsFromAnotherThreadWhileFramesRun)
{
  std::atomic<bool> done{false};
  std::thread ui([&] {
    for (int i = 0; i < 2000; ++i) {
      TouchEvent(i % 12, float(i % 800), float(i % 600), i % 3 != 0);
      Zarn::OnKeyDown(uint32_t(i));
      Zarn::OnKeyUp(uint32_t(i));
    }
    done = true;
  });
  int frames = 0;
  // Runs until the sender is finished, and for at least ten frames even if it finishes first.
  while (!done.load() || frames < 10) {
    Frame();
    ++frames;
    ASSERT_LE(g_Input.current.count, Zarn::kMaxPointers);
  }
  ui.join();
  // The fake clock stands still here, so held contacts do not time out and must be lifted by hand.
  // Three frames then take them through down, up and freed.
  for (int id = 0; id < 12; ++id)
    TouchEvent(id, 0.0f, 0.0f, false);
  for (int i = 0; i < 3; ++i)
    Frame();
  EXPECT_EQ(g_Input.current.count, 0);
}

} // namespace
