/*
 * Checks the engine core: fatal error reports, the clock, start and stop, and the pump. The state
 * under test lives in Zarn::g_Engine and a few globals, so the fixture resets it before and after
 * each test. Clock tests install a counter source first and then call InitTimer, which reads the
 * frequency and the starting value; later readings are relative to that start. A fatal error
 * arrives here as a FatalCaught exception, which lets a test go on and inspect what was reported.
 */
#include "Tests/Common/FatalCatcher.h"

#include "Platform/System/Counter.h"
#include "ZarN/ZAudio.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZOsServices.h"

#include <string>

namespace {

// Holds copies of the strings, so the checks don't depend on the reporter's buffers once the
// callback has returned.
struct ErrorRecord {
  std::string file;
  int line = 0;
  std::string text;
  int calls = 0;
};
// The error callback receives no user pointer, so its record has to be a global.
ErrorRecord g_error;
void RecordError(const char* file, int line, const char* text)
{
  g_error.file = file;
  g_error.line = line;
  g_error.text = text;
  ++g_error.calls;
}

int g_stopCalls = 0;
void CountStop() { ++g_stopCalls; }

class EngineCore : public ::testing::Test {
protected:
  void SetUp() override
  {
    Zarn::ResetEngineStateForTests();
    g_error = {};
    g_stopCalls = 0;
  }
  void TearDown() override
  {
    Zarn::SetErrorCallback(nullptr);
    // The counter lambdas capture locals of the test body, which are gone by now. They are removed
    // before the reset, so nothing can call them afterwards.
    Platform::System::SetCounterSource({}, {});
    Zarn::ResetEngineStateForTests();
  }
};

TEST_F(EngineCore, FatalReportsFileLineAndTextThroughCallbackAndDialog)
{
  Zarn::SetErrorCallback(RecordError);
  Zarn::g_szFatalFile = "ZarN/Win8/Z4A_Win8";
  Zarn::g_iFatalLine = 42;
  try {
    Zarn::FatalError("Bad %s %d", "thing", 7);
    FAIL() << "fatal returned";
  } catch (const FatalCaught& fatal) {
    // The dialog text has the heading and location in front, while the callback gets file, line
    // and message separately.
    EXPECT_STREQ(fatal.what(), "Fatal error at\nZ4A_Win8(42): Bad thing 7");
  }
  EXPECT_EQ(g_error.calls, 1);
  EXPECT_EQ(g_error.file, "Z4A_Win8");
  EXPECT_EQ(g_error.line, 42);
  EXPECT_EQ(g_error.text, "Bad thing 7");
}

TEST_F(EngineCore, FatalCutsLongTextsTo4095Characters)
{
  Zarn::SetErrorCallback(RecordError);
  const std::string longText(5000, 'x');
  try {
    ZARN_FATAL("%s", longText.c_str());
  } catch (const FatalCaught& fatal) {
    // The limit applies to the whole dialog text, so its heading takes room from the message; the
    // callback's text is cut at the same length by itself.
    EXPECT_EQ(std::string(fatal.what()).size(), 4095u);
  }
  EXPECT_EQ(g_error.text.size(), 4095u);
}

// However the build spells the path, the report names the file's base name.
TEST_F(EngineCore, FatalMacroRecordsThisSourceFileByItsBaseName)
{
  // The newline before the name and the bracket after it prove that both directory and extension
  // were removed.
  SR_EXPECT_FATAL(ZARN_FATAL("Data size mismatch!"), "\nZCoreTest(");
  for (const char* path : {"..\\ZarN\\Win8\\ovApparatus.cpp", "/abs/Src/ovApparatus.cpp", "ovApparatus"}) {
    Zarn::g_szFatalFile = path;
    Zarn::g_iFatalLine = 245;
    SR_EXPECT_FATAL(Zarn::FatalError("x"), "Fatal error at\novApparatus(245): x");
  }
}

TEST_F(EngineCore, CounterIntervalKeepsSubSecondPrecisionAndIsZeroBackwards)
{
  Zarn::g_Engine.counterFrequency = 1000;
  // An end before the start gives zero; the unsigned difference would otherwise wrap to a huge
  // interval.
  EXPECT_FLOAT_EQ(Zarn::CounterInterval(10, 5), 0.0f);
  EXPECT_FLOAT_EQ(Zarn::CounterInterval(5, 5), 0.0f);
  EXPECT_FLOAT_EQ(Zarn::CounterInterval(0, 2500), 2.5f);
  // Far into a long run a plain float division would lose the fraction.
  const uint64_t start = 1000ull * 3600 * 24 * 30;
  // The interval is 100000001 ticks at 1000 per second. A float can't hold that many ticks
  // exactly, so whole seconds and remainder have to be kept apart.
  EXPECT_NEAR(Zarn::CounterInterval(start, start + 1000ull * 100000 + 1), 100000.001, 0.01);
}

TEST_F(EngineCore, FailedCounterReadsFallBackToCountingReads)
{
  Platform::System::SetCounterSource([](uint64_t&) { return false; }, [](uint64_t&) { return false; });
  Zarn::InitTimer();
  // With a frequency of 1 and each read counting one up, two readings in a row are one second
  // apart.
  EXPECT_EQ(Zarn::g_Engine.counterFrequency, 1u);
  const float t1 = Zarn::GetTime();
  const float t2 = Zarn::GetTime();
  EXPECT_FLOAT_EQ(t2 - t1, 1.0f);
}

TEST_F(EngineCore, CounterReadsAreRememberedAsTheLastValue)
{
  uint64_t next = 500;
  Platform::System::SetCounterSource([&](uint64_t& v) { v = next; return true; },
                                     [](uint64_t& f) { f = 100; return true; });
  Zarn::InitTimer();
  EXPECT_EQ(Zarn::g_Engine.startCounter, 500u);
  next = 750;
  // (750 - 500) / 100 = 2.5 seconds. Reading the time stores the counter but leaves the frame time
  // alone.
  EXPECT_FLOAT_EQ(Zarn::GetTime(), 2.5f);
  EXPECT_EQ(Zarn::g_Engine.lastCounter, 750u);
  EXPECT_FLOAT_EQ(Zarn::g_Engine.frameTime, 0.0f);
}

TEST_F(EngineCore, FrameTimeAdvancesAndPauses)
{
  uint64_t now = 0;
  Platform::System::SetCounterSource([&](uint64_t& v) { v = now; return true; },
                                     [](uint64_t& f) { f = 10; return true; });
  Zarn::InitTimer();
  now = 5;
  Zarn::UpdateFrameTime();
  EXPECT_FLOAT_EQ(Zarn::GetFrameTime(), 0.5f);
  EXPECT_FLOAT_EQ(Zarn::GetFrameDelta(), 0.5f);
  Zarn::SetTimePaused(true);
  now = 50;
  Zarn::UpdateFrameTime();
  EXPECT_FLOAT_EQ(Zarn::GetFrameTime(), 0.5f);
  EXPECT_FLOAT_EQ(Zarn::GetFrameDelta(), 0.0f);
  // Paused time is not taken out: the first update after the pause jumps from 0.5 to 5.0 seconds,
  // a delta of 4.5.
  Zarn::SetTimePaused(false);
  Zarn::UpdateFrameTime();
  EXPECT_FLOAT_EQ(Zarn::GetFrameDelta(), 4.5f);
}

float g_customNow = 0.0f;
float CustomNow() { return g_customNow; }

TEST_F(EngineCore, CustomTimeSourceDrivesFrameTimeFromEachTimerStart)
{
  g_customNow = 7.0f;
  // Set before InitTimer, which takes the function's current value, 7.0, as the start.
  Zarn::SetCustomTimeFunction(CustomNow);
  Zarn::InitTimer(); // a restart, as after a state switch
  g_customNow = 7.02f;
  Zarn::UpdateFrameTime();
  EXPECT_NEAR(Zarn::GetFrameTime(), 0.02f, 1e-5f);
  EXPECT_NEAR(Zarn::GetFrameDelta(), 0.02f, 1e-5f);
  Zarn::SetCustomTimeFunction(nullptr);
}

TEST_F(EngineCore, InitRunsOnceAndDoesNotResetTheClock)
{
  uint64_t now = 100;
  Platform::System::SetCounterSource([&](uint64_t& v) { v = now; return true; },
                                     [](uint64_t& f) { f = 10; return true; });
  Zarn::Init();
  EXPECT_FALSE(Zarn::g_Engine.initPending);
  EXPECT_TRUE(Zarn::IsAudioStarted());
  // Audio is stopped by hand so that a second start by Init would show.
  Zarn::StopAudio();
  now = 200;
  Zarn::Init();
  EXPECT_EQ(Zarn::g_Engine.startCounter, 100u);
  EXPECT_FALSE(Zarn::IsAudioStarted()) << "a second Init must not restart audio";
}

TEST_F(EngineCore, ShutdownStopsOnceAndRequestsExit)
{
  Zarn::g_Engine.stopCallback = CountStop;
  Zarn::Shutdown();
  EXPECT_EQ(g_stopCalls, 1);
  EXPECT_TRUE(Zarn::IsExitRequested());
  // Stop and Shutdown share one guard, so the callback runs once whichever comes first and however
  // often they are called.
  Zarn::Shutdown();
  Zarn::Stop();
  EXPECT_EQ(g_stopCalls, 1);
}

TEST_F(EngineCore, StopThenShutdownCallsTheCallbackOnce)
{
  Zarn::g_Engine.stopCallback = CountStop;
  // Started by hand, so the check after Stop proves that Stop ended it.
  Zarn::StartAudio();
  Zarn::Stop();
  EXPECT_FALSE(Zarn::IsAudioStarted());
  Zarn::Shutdown();
  EXPECT_EQ(g_stopCalls, 1);
}

TEST_F(EngineCore, PumpFollowsWindowVisibilityWithAudio)
{
  Zarn::g_Engine.windowVisible = true;
  EXPECT_TRUE(Zarn::Pump());
  EXPECT_TRUE(Zarn::IsAudioStarted());
  // Hiding the window takes effect at the next Pump, which compares the flag with the audio state.
  Zarn::g_Engine.windowVisible = false;
  Zarn::Pump();
  EXPECT_FALSE(Zarn::IsAudioStarted());
  Zarn::g_Engine.windowVisible = true;
  Zarn::Pump();
  EXPECT_TRUE(Zarn::IsAudioStarted());
}

TEST_F(EngineCore, PumpCounterWrapsAfterThirtyOne)
{
  // Thirty calls bring the counter from 0 to 30 and the thirty-first returns it to 0, so 31 is
  // never seen.
  for (int i = 0; i < 30; ++i)
    Zarn::Pump();
  EXPECT_EQ(Zarn::g_Engine.pumpCounter, 30);
  Zarn::Pump();
  EXPECT_EQ(Zarn::g_Engine.pumpCounter, 0);
}

} // namespace
