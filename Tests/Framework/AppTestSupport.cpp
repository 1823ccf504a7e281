/*
 * Puts the engine, bridge, resource manager and clock into a known state around each test and
 * offers helpers that queue states and run passes. SetUp resets the globals before it constructs
 * the application; TearDown deletes the application first, while the fake clock is still
 * installed, and then resets them again.
 */
#include "Tests/Framework/AppTestSupport.h"

#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Platform/System/Counter.h"
#include "Platform/System/Wait.h"
#include "ZarN/ZCore.h"

void FakeClock::Install()
{
  now = 1'000'000'000;
  waits.clear();
  Platform::System::SetCounterSource(
      [](uint64_t& value) {
        // Each reading moves time on by a microsecond, so a loop that polls the clock makes
        // progress.
        now += 1000;
        value = now;
        return true;
      },
      [](uint64_t& frequency) {
        frequency = 1'000'000'000;
        return true;
      });
  Platform::System::SetWaitFunction([](unsigned ms) {
    waits.push_back(ms);
    // Widened before multiplying, because 5000 ms is 5,000,000,000 ns and overflows 32 bits.
    now += uint64_t(ms) * 1'000'000;
  });
}

void FakeClock::Remove()
{
  Platform::System::SetCounterSource({}, {});
  Platform::System::SetWaitFunction({});
}

void AppTest::SetUp()
{
  Zarn::ResetEngineStateForTests();
  Ulmara::EngineBridge::ResetForTests();
  Ulmara::CResourceManager::ResetForTests();
  FakeClock::Install();
  app = new Ulmara::CApplication();
}

void AppTest::TearDown()
{
  delete app;
  app = nullptr;
  FakeClock::Remove();
  Ulmara::CResourceManager::ResetForTests();
  Ulmara::EngineBridge::ResetForTests();
  Zarn::ResetEngineStateForTests();
}

TestState* AppTest::AddState(const char* name)
{
  auto* state = new TestState(app, name, log);
  app->RegisterState(name, state);
  return state;
}

void AppTest::Queue(int index, float duration, const char* text)
{
  using Ulmara::CApplicationEvent;
  // Clearing first makes the new record the sole one in the sequence.
  app->OnEvent(CApplicationEvent(CApplicationEvent::ClearStates));
  app->OnEvent(CApplicationEvent(CApplicationEvent::AppendState, index, text, 0, duration));
}

void AppTest::RunUntilCurrent(int index)
{
  for (int pass = 0; pass < 10 && app->GetCurrent().index != index; ++pass)
    ASSERT_TRUE(app->RunPass());
  ASSERT_EQ(app->GetCurrent().index, index);
}

void AppTest::PassWithDelta(float delta)
{
  Zarn::g_Engine.frameDelta = delta;
  ASSERT_TRUE(app->RunPass());
}
