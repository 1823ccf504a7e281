/*
 * Tests the FPS counter against a clock that the test moves by hand, and the debug line table on
 * its own. The fixture replaces the platform counter and restarts the engine timer, which must
 * follow every change of counter source.
 */
#include "Framework/Core/Debug/ulDebugRenderers.h"
#include "Framework/Core/Debug/ulFpsCounter.h"
#include "Framework/Core/Debug/ulSystemInfoNode.h"
#include "Platform/System/Counter.h"
#include "ZarN/ZTimer.h"

#include <gtest/gtest.h>

using namespace Ulmara;

namespace {

// The engine clock reads a counter the test sets, in microseconds.
class InjectedClock : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The callbacks capture the fixture, so TearDown has to take them out before it is destroyed.
    Platform::System::SetCounterSource(
        [this](uint64_t& value) {
          value = now;
          return true;
        },
        [](uint64_t& frequency) {
          frequency = 1000000;
          return true;
        });
    Zarn::InitTimer();
  }
  void TearDown() override
  {
    Platform::System::SetCounterSource({}, {});
    Zarn::InitTimer();
  }
  // The offset equals the value of now at InitTimer, so At(0.0) is the timer's start; At(5.0) sets
  // 6000000.
  void At(double seconds) { now = 1000000 + uint64_t(seconds * 1e6); }

  uint64_t now = 1000000;
};

} // namespace

TEST_F(InjectedClock, FpsCountsFramesOverWindowsOfATenthOfASecond)
{
  FpsCounter counter(nullptr);
  At(0.0);
  counter.Update();
  for (int i = 0; i < 9; ++i)
    counter.Render();
  At(0.12);
  counter.Render(); // the tenth frame
  // 10 frames / 0.12 s = 83.33.
  EXPECT_NEAR(counter.GetFps(), 83.33f, 0.01f);

  for (int i = 0; i < 4; ++i)
    counter.Render();
  At(0.17);
  counter.Render(); // 5 frames over 0.05 s: the window goes on
  EXPECT_NEAR(counter.GetFps(), 83.33f, 0.01f);
  // Only the frames since 0.12 s are counted, so the finished window reset the count.
  EXPECT_EQ(counter.m_iFrameCount, 5);
}

TEST_F(InjectedClock, ANegativeElapsedTimeRestartsTheWindowKeepingTheValue)
{
  FpsCounter counter(nullptr);
  At(5.0);
  counter.Update();
  counter.m_fWindowStart = 6.0f; // a clock that went back
  counter.Render();
  // No window was completed, so this is the counter's initial value; the elapsed time was 5 - 6 =
  // -1.
  EXPECT_FLOAT_EQ(counter.GetFps(), 60.0f);
  EXPECT_EQ(counter.m_iFrameCount, 0);
  EXPECT_FLOAT_EQ(counter.m_fWindowStart, 5.0f);
}

TEST(DebugRenderers, ToggleInvertsAndAnswersTheNewState)
{
  Debug::CDR_Line lines;
  EXPECT_FALSE(lines.Toggle());
  EXPECT_FALSE(lines.m_bEnabled);
  EXPECT_TRUE(lines.Toggle());
}

TEST(DebugRenderers, TablesHold255RecordsAndForgetThemOnClear)
{
  Debug::CDR_Line lines;
  for (int i = 0; i < 255; ++i)
    EXPECT_TRUE(lines.Add({}));
  // The 256th record is refused, not written over an older one.
  EXPECT_FALSE(lines.Add({}));
  lines.Clear();
  EXPECT_EQ(lines.GetCount(), 0);
}


