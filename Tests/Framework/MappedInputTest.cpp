/*
 * Drives CMappedInput one update at a time against the engine's global input state. Tests set
 * pointer pixels, a fake key or engine key events, call Update or Resync, and then read the keys,
 * the pointer and its sprite. Engine key events count only after UpdateKeyboard, so that call
 * comes before the input is read. Because the engine state is global, the fixture resets it before
 * and after each test. The last test covers the module that creates and drops such an input.
 */
#include "Framework/Core/Application/ulEngineBridge.h"
#include "Tests/Framework/EngineScreen.h"
#include "Framework/Core/Application/ulInputModule.h"
#include "Framework/Core/Application/ulKeyReaders.h"
#include "Framework/Core/Application/ulMappedInput.h"
#include "Framework/Core/Render/ulSprite2DNode.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using Ulmara::CMappedInput;
namespace Bridge = Ulmara::EngineBridge;

// Key slots take plain functions without a context, so the fake key's state has to be global;
// SetUp releases it for each test.
bool g_keyDown = false;

// Sets the raw position, in pixels from the top left. The pointer follows only at the next Update
// or Resync.
void SetPointerPixels(float x, float y)
{
  Zarn::g_Input.current.records[0].x = x;
  Zarn::g_Input.current.records[0].y = y;
}
bool KeyState() { return g_keyDown; }
float KeyValue() { return 0.75f; }

class MappedInput : public ::testing::Test {
protected:
  void SetUp() override
  {
    Zarn::ResetEngineStateForTests();
    Zarn::ResetInput();
    g_keyDown = false;
  }
  void TearDown() override
  {
    Zarn::ResetInput();
    Zarn::ResetEngineStateForTests();
  }
  CMappedInput input;
};

TEST_F(MappedInput, RecognisedInputsLastOnePassAndRecordsAreFreedByTheirOwner)
{
  // HasFrameInput finds a number in either map, and Update empties both.
  input.m_framePressed[1009] = 1.0f;
  input.m_frameHeld[7] = 0.5f;
  EXPECT_TRUE(input.HasFrameInput(1009));
  EXPECT_TRUE(input.HasFrameInput(7));
  EXPECT_FALSE(input.HasFrameInput(8));
  input.Update(0.1f);
  EXPECT_FALSE(input.HasFrameInput(1009));
  EXPECT_FALSE(input.HasFrameInput(7));

  CMappedInput::SRecogniser* first = input.AddRecogniser();
  CMappedInput::SRecogniser* second = input.AddRecogniser();
  ASSERT_NE(first, second);
  first->keys = {1, 2};
  CMappedInput::SRecogniser stranger;
  // A record that was never handed out, null, and one already removed are all ignored, so the
  // count changes only for a live record.
  input.RemoveRecogniser(&stranger);
  input.RemoveRecogniser(nullptr);
  EXPECT_EQ(input.GetRecogniserCount(), 2u);
  input.RemoveRecogniser(first);
  EXPECT_EQ(input.GetRecogniserCount(), 1u);
  input.RemoveRecogniser(first); // already gone
  EXPECT_EQ(input.GetRecogniserCount(), 1u);
}

TEST_F(MappedInput, KeyIsPressedInTheFirstUpdateOnlyAndCountsItsHeldTime)
{
  CMappedInput::SKey& key = input.Key(20);
  key.stateFunction = KeyState;
  key.valueFunction = KeyValue;
  g_keyDown = true;
  // The update that first sees the key down already counts its whole step, so the held time is
  // 0.25, then 0.25 + 0.5 = 0.75. The 0.75 in value comes from KeyValue and is no time.
  input.Update(0.25f);
  EXPECT_TRUE(key.IsPressed());
  EXPECT_TRUE(input.AnyKeyPressed());
  EXPECT_FLOAT_EQ(key.heldTime, 0.25f);
  EXPECT_FLOAT_EQ(key.value, 0.75f);
  input.Update(0.5f);
  EXPECT_FALSE(key.IsPressed());
  EXPECT_FALSE(input.AnyKeyPressed());
  EXPECT_FLOAT_EQ(key.heldTime, 0.75f);
  g_keyDown = false;
  input.Update(0.5f);
  EXPECT_FALSE(key.down);
  EXPECT_FLOAT_EQ(key.heldTime, 0.0f);
}

TEST_F(MappedInput, SlotWithoutStateFunctionIsNeverPolled)
{
  CMappedInput::SKey& key = input.Key(21);
  key.down = true; // written by hand: not a press
  input.Update(0.1f);
  EXPECT_TRUE(key.down);
  // A polled slot would have taken over the earlier down state here; false shows that Update
  // passed it by.
  EXPECT_FALSE(key.prevDown);
  EXPECT_FALSE(input.AnyKeyPressed());
}

TEST_F(MappedInput, AfterResyncAHeldKeyIsNotPressed)
{
  CMappedInput::SKey& key = input.Key(22);
  key.stateFunction = KeyState;
  key.heldTime = 3.0f;
  g_keyDown = true;
  // Resync sets both the present and the previous state from the key function, so the next Update
  // sees no change from up to down. The 3.0 set above shows that the held time is cleared.
  input.Resync();
  EXPECT_TRUE(key.down);
  EXPECT_TRUE(key.prevDown);
  EXPECT_FLOAT_EQ(key.heldTime, 0.0f);
  input.Update(0.1f);
  EXPECT_FALSE(key.IsPressed());
  EXPECT_FALSE(input.AnyKeyPressed());
}

TEST_F(MappedInput, ResyncPumpsTheEngineOnce)
{
  static int pumps;
  // The counter is static so that the lambda can use it without a capture, and it is set back here
  // in case the test runs more than once in a process.
  pumps = 0;
  Zarn::g_Engine.platformPump = [] {
    ++pumps;
    return true;
  };
  input.Resync();
  EXPECT_EQ(pumps, 1);
}

TEST_F(MappedInput, ListenerIdsAreReused)
{
  int calls = 0;
  auto listener = [&](CMappedInput&) { ++calls; };
  EXPECT_EQ(input.AddListener(listener), 0);
  EXPECT_EQ(input.AddListener(listener), 1);
  EXPECT_EQ(input.AddListener(listener), 2);
  input.RemoveListener(0);
  input.RemoveListener(7); // unknown: nothing
  EXPECT_EQ(input.GetListenerCount(), 2u);
  // The lowest free id is handed out first: 0 was given back, while 1 and 2 are still taken, so
  // the one after is 3.
  EXPECT_EQ(input.AddListener(listener), 0);
  EXPECT_EQ(input.AddListener(listener), 3);
  input.Update(0.1f);
  EXPECT_EQ(calls, 0); // the input update keeps the registry but does not call it
}

TEST_F(MappedInput, PointerFollowsTheEngineInSceneUnits)
{
  SetEngineBackBuffer(800, 400);
  CMappedInput::SPointer& pointer = input.Pointer();
  // Follow alone switches off the default smoothing and dead zone, which would change the numbers
  // below.
  pointer.flags = CMappedInput::SPointer::Follow;
  SetPointerPixels(600, 100);
  input.Update(0.1f);
  // 600 of 800 pixels gives 2 x 0.75 - 1 = 0.5, and 100 of 400 gives 2 x 0.25 - 1 = -0.5. Scene y
  // points up, so its sign is turned.
  EXPECT_FLOAT_EQ(pointer.nx, 0.5f);
  EXPECT_FLOAT_EQ(pointer.ny, -0.5f);
  EXPECT_FLOAT_EQ(pointer.x, 1.0f); // aspect 2 x 0.5
  EXPECT_FLOAT_EQ(pointer.y, 0.5f);
}

TEST_F(MappedInput, ThePointersSpriteFollowsWithItsOffsetAngleSizeAndImage)
{
  SetEngineBackBuffer(800, 400);
  Ulmara::CSprite2DNode sprite;
  Ulmara::CResourceTexture image("Pointer", nullptr, Ulmara::CResourceTexture::CParams(), 0);
  CMappedInput::SPointer& pointer = input.Pointer();
  pointer.flags = CMappedInput::SPointer::Follow;
  pointer.sprite = &sprite;
  pointer.offsetX = 0.1f;
  pointer.offsetY = 0.2f;
  pointer.angle = float(M_PI / 2);
  SetPointerPixels(600, 100);
  // The sprite lands at the pointer's (1.0, 0.5) plus the turned offset, which is (1.2, 0.4).
  input.Update(0.1f);
  // A quarter turn: the offset (0.1, 0.2) becomes (0.2, -0.1).
  EXPECT_NEAR(sprite.m_fX, 1.2f, 1e-6f);
  EXPECT_NEAR(sprite.m_fY, 0.4f, 1e-6f);
  EXPECT_FLOAT_EQ(sprite.m_data.m_fAngle, float(M_PI / 2));
  EXPECT_FLOAT_EQ(sprite.m_data.m_fWidth, 0.05859375f);
  EXPECT_FLOAT_EQ(sprite.m_data.m_fHeight, 0.05859375f);

  // An animated pointer keeps its frames; otherwise the image shows whole.
  pointer.flags |= CMappedInput::SPointer::KeepSpriteRotation | CMappedInput::SPointer::Animated;
  // The new angle differs from the sprite's, so a sprite that still shows a quarter turn was left
  // alone.
  pointer.angle = 0.0f;
  pointer.image = &image;
  // A value that the whole image does not use, so that the later change to (0, 1) can be seen.
  sprite.m_data.m_uv[0] = {0.5f, 0.5f};
  input.Update(0.1f);
  EXPECT_FLOAT_EQ(sprite.m_data.m_fAngle, float(M_PI / 2)) << "rotation kept";
  EXPECT_EQ(sprite.m_data.m_pTexture, nullptr);
  pointer.flags &= ~CMappedInput::SPointer::Animated;
  input.Update(0.1f);
  EXPECT_EQ(sprite.m_data.m_pTexture, &image);
  EXPECT_EQ(sprite.m_data.m_uv[0].x, 0.0f);
  EXPECT_EQ(sprite.m_data.m_uv[0].y, 1.0f);
}

TEST_F(MappedInput, VisibilityRequestsReachThePointersSpriteAtTheNextUpdate)
{
  Ulmara::CSprite2DNode sprite;
  input.Pointer().sprite = &sprite;
  ASSERT_TRUE(sprite.IsDrawn());
  input.SetPointerVisible(false);
  EXPECT_TRUE(sprite.IsDrawn());
  input.Update(0.1f);
  EXPECT_FALSE(sprite.IsDrawn());
  // Drawn again by hand: if the old request were still pending, the next Update would hide the
  // sprite once more.
  sprite.m_uFlags |= Ulmara::ISceneNode::Flag_Drawn;
  input.Update(0.1f);
  EXPECT_TRUE(sprite.IsDrawn()) << "a request is taken once";
  // Of two requests before one Update, the later wins.
  input.SetPointerVisible(false);
  input.SetPointerVisible(true);
  input.Update(0.1f);
  EXPECT_TRUE(sprite.IsDrawn());
  EXPECT_EQ(sprite.m_uFlags & Ulmara::ISceneNode::Flag_Visible0, Ulmara::ISceneNode::Flag_Visible0);
}

TEST_F(MappedInput, DeadZoneIgnoresSmallMoves)
{
  SetEngineBackBuffer(1000, 1000);
  CMappedInput::SPointer& pointer = input.Pointer();
  pointer.flags = CMappedInput::SPointer::Follow | CMappedInput::SPointer::DeadZone;
  SetPointerPixels(500, 500);
  // Starts the pointer at the centre, scene 0, from which the moves below are measured.
  input.Resync();
  ASSERT_FLOAT_EQ(pointer.x, 0.0f);
  // 0.01 scene units is 5 pixels here; 0.02 is 10.
  SetPointerPixels(505, 500);
  input.Update(0.1f);
  EXPECT_FLOAT_EQ(pointer.x, 0.0f);
  SetPointerPixels(510, 500);
  input.Update(0.1f);
  // The distance is taken from the last accepted position, 0, and not from the ignored 505; from
  // there the move would be only 0.01 and be ignored too.
  EXPECT_NEAR(pointer.x, 0.02f, 1e-6f);
}

TEST_F(MappedInput, SmoothingMovesHalfWay)
{
  SetEngineBackBuffer(1000, 1000);
  CMappedInput::SPointer& pointer = input.Pointer();
  ASSERT_EQ(pointer.flags, 7); // smoothing, dead zone and follow by default
  SetPointerPixels(500, 500);
  input.Resync();
  SetPointerPixels(1000, 500);
  input.Update(0.1f);
  // The target is 1.0 and the pointer was at 0.0, so one update covers half of the way.
  EXPECT_FLOAT_EQ(pointer.x, 0.5f);
  EXPECT_FLOAT_EQ(pointer.prevX, 0.0f);
}

TEST_F(MappedInput, PointerAnimationWrapsWhenLoopingAndStopsOtherwise)
{
  CMappedInput::SPointerAnimation anim;
  anim.speed = 2.0f;
  anim.playing = true;
  anim.loop = true;
  CMappedInput::SPointer& pointer = input.Pointer();
  pointer.flags = CMappedInput::SPointer::Animated;
  pointer.animation = &anim;
  input.Update(0.75f); // t = 1.5 -> 0.5
  EXPECT_FLOAT_EQ(anim.t, 0.5f);
  anim.loop = false;
  // t goes from 0.5 by 2 x 0.5 to 1.5. Without looping the animation stops past the end, and t is
  // neither wrapped nor cut to 1.
  input.Update(0.5f);
  EXPECT_FALSE(anim.playing);
  EXPECT_FLOAT_EQ(anim.t, 1.5f);
}

TEST_F(MappedInput, PointerPositionOnlyOnTheFrameOfALeftClick)
{
  SetEngineBackBuffer(1600, 800);
  Zarn::g_Input.mouseX = 0.5f;
  Zarn::g_Input.mouseY = -0.25f;
  float x = 9.0f, y = 9.0f;
  EXPECT_FALSE(input.GetPointerPosition(x, y));
  // On false the outputs keep their old values, so callers must check the result first.
  EXPECT_FLOAT_EQ(x, 9.0f);
  Zarn::OnKeyDown(Zarn::kKeyMouseLeft);
  Zarn::UpdateKeyboard();
  ASSERT_TRUE(input.GetPointerPosition(x, y));
  // The back buffer's aspect is 2, so 0.5 becomes 1.0, and y changes sign from -0.25 to 0.25.
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_FLOAT_EQ(y, 0.25f);
  Zarn::UpdateKeyboard(); // still held: no new click
  EXPECT_FALSE(input.GetPointerPosition(x, y));
}

TEST_F(MappedInput, KeyReadersCoverTheGameKeysAndComeOffAgain)
{
  std::set<int> codes;
  for (const Ulmara::SKeyReader& reader : Ulmara::g_KeyReaders)
    codes.insert(reader.virtualKey);
  std::set<int> expected{37, 39, 38, 40, 27, 67, 68, 76, 78, 79, 82, 83, 85};
  for (int code = 96; code <= 105; ++code)
    expected.insert(code);
  // Sets ignore order and duplicates, so the place of the first entry is checked separately.
  EXPECT_EQ(codes, expected);
  EXPECT_EQ(Ulmara::g_KeyReaders[0].virtualKey, 37);

  Ulmara::InstallKeyReaders(input);
  Zarn::OnKeyDown(83);
  // The event must pass through the engine's keyboard update before the input's Update can see it.
  Zarn::UpdateKeyboard();
  input.Update(0.1f);
  EXPECT_TRUE(input.Key(83).IsPressed());
  EXPECT_FALSE(input.Key(82).down);
  Ulmara::RemoveKeyReaders(input);
  EXPECT_EQ(input.Key(83).stateFunction, nullptr);
  // The engine still has the key down, so removal must clear the flag itself; with no state
  // function left, no later Update would.
  EXPECT_FALSE(input.Key(83).down);
}

TEST(Module, InitAndShutdownAnswerWhetherTheyChangedAnything)
{
  Ulmara::CInputModule module;
  EXPECT_STREQ(module.GetName(), "InputModule");
  EXPECT_EQ(module.GetId(), 3);
  EXPECT_EQ(module.GetPriority(), 7);
  // Shutdown before any Init has nothing to drop and gives false, as does a second Init while the
  // input exists.
  EXPECT_FALSE(module.Shutdown());
  EXPECT_TRUE(module.Init());
  ASSERT_NE(module.GetInput(), nullptr);
  EXPECT_FALSE(module.Init());
  EXPECT_TRUE(module.Shutdown());
  EXPECT_EQ(module.GetInput(), nullptr);
  EXPECT_FALSE(module.IsInitialised());
  // Enabling is separate from initialising: both calls work here after Shutdown.
  module.Disable();
  EXPECT_FALSE(module.IsEnabled());
  module.Enable();
  EXPECT_TRUE(module.IsEnabled());
}

} // namespace
