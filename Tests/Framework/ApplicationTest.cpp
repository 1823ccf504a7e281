/*
 * Exercises the application's life from construction through Init, passes and state switches to
 * destruction. Most tests set the configuration and states before Init, which is where settings
 * are applied, volumes mounted and states published, and then drive single passes or let
 * RunUntilCurrent carry out a queued switch. What happens inside a pass is observed from within
 * it, through the callbacks of TestState, the shared logs, module update counters and EventProbe.
 * Time comes from the fake clock, so limits and durations can be checked closely without real
 * waiting.
 */
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/AppTestSupport.h"

#include "Framework/Core/Application/ulAS_Start.h"
#include "Framework/Core/Application/ulAppContext.h"
#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Application/ulEnvController.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Application/ulInputModule.h"
#include "Framework/Core/Application/ulKeyReaders.h"
#include "Framework/Core/Application/ulModule.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Core/Script/ulScriptModule.h"
#include "Tools/PkfWriter.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZInput.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <filesystem>
#include <fstream>

#include <map>

namespace {

using Ulmara::CApplicationEvent;
using Ulmara::IApplicationState;
namespace Bridge = Ulmara::EngineBridge;

std::vector<std::string> Names(const std::vector<Ulmara::IModule*>& modules)
{
  // The order of the modules is kept, so comparing the result checks the order as well as the
  // contents.
  std::vector<std::string> names;
  for (const Ulmara::IModule* m : modules)
    names.push_back(m->GetName());
  return names;
}

std::map<std::string, uint64_t> UpdateCounts(const Ulmara::CApplication& app)
{
  // A copy of the counters at one moment. Comparing copies taken inside state callbacks shows
  // which modules had already been updated by then.
  std::map<std::string, uint64_t> counts;
  for (const Ulmara::IModule* m : app.GetModules())
    counts[m->GetName()] = m->m_uUpdateCount;
  return counts;
}

// Records a callback on one event id.
struct EventProbe : Ulmara::IEventHandler {
  // A probe is registered by address, so the tests remove it from the dispatcher before it goes
  // out of scope.
  explicit EventProbe(std::function<void(const Ulmara::SEvent*)> f) : action(std::move(f)) {}
  void OnEvent(const Ulmara::SEvent* event) override { action(event); }
  std::function<void(const Ulmara::SEvent*)> action;
};

TEST_F(AppTest, ConstructionRegistersStartAndExitAndStartsInStart)
{
  EXPECT_EQ(app->GetStartIndex(), 0);
  EXPECT_EQ(app->GetExitIndex(), 1);
  EXPECT_EQ(app->GetCurrent().index, 0);
  EXPECT_EQ(app->GetCurrent().text, "Startup");
  // A negative duration stands for a state without a time limit, and an index of -1 in the next
  // record means that no switch is pending.
  EXPECT_LT(app->GetCurrent().duration, 0.0f);
  EXPECT_EQ(app->GetNext().index, -1);
  EXPECT_EQ(app->FindStateEntry(1)->name, "Exit");
  EXPECT_EQ(app->FindStateEntry(5), nullptr);
  EXPECT_EQ(Ulmara::CApplication::GetInstance(), app);
}

TEST_F(AppTest, ModulesAreOrderedByPriorityAndGroupedForUpdate)
{
  app->Init();
  EXPECT_EQ(Names(app->GetModules()),
            (std::vector<std::string>{"AssetModule", "InputModule", "SaveModule", "ScriptModule", "NetworkModule",
                                      "PhysicsModule", "RenderModule", "SoundModule", "DebugModule"}));
  // The update groups are not simply slices of the priority order: DebugModule comes last in the
  // module list but is updated in the first group, ahead of physics and rendering.
  EXPECT_EQ(Names(app->GetUpdateBefore()), (std::vector<std::string>{"AssetModule", "InputModule", "SaveModule",
                                                                     "ScriptModule", "NetworkModule", "DebugModule"}));
  EXPECT_EQ(Names(app->GetUpdateBetween()), (std::vector<std::string>{"PhysicsModule"}));
  EXPECT_EQ(Names(app->GetUpdateAfter()), (std::vector<std::string>{"RenderModule", "SoundModule"}));
}

TEST_F(AppTest, ResidentModulesStayAndStateModulesFollowTheState)
{
  TestState* physicsOnly = AddState("PhysicsOnly");
  physicsOnly->AddModule(Ulmara::ModuleId::Physics);
  Queue(physicsOnly->GetIndex());
  app->Init();

  // Returns a fresh map, so the result taken at the start is not altered by the switch that
  // follows.
  auto initialised = [&] {
    std::map<std::string, bool> m;
    for (const Ulmara::IModule* module : app->GetModules())
      m[module->GetName()] = module->IsInitialised();
    return m;
  };
  // The start state lists asset, debug, script and render.
  auto atStart = initialised();
  EXPECT_TRUE(atStart["RenderModule"]);
  EXPECT_FALSE(atStart["PhysicsModule"]);
  for (const char* resident : {"AssetModule", "InputModule", "SaveModule", "ScriptModule", "NetworkModule",
                               "SoundModule", "DebugModule"})
    EXPECT_TRUE(atStart[resident]) << resident;

  RunUntilCurrent(physicsOnly->GetIndex());
  // The render module was up for the start state and goes down because the new state lists physics
  // alone. The debug module stays up without being listed, which marks it as resident.
  auto inState = initialised();
  EXPECT_TRUE(inState["PhysicsModule"]);
  EXPECT_FALSE(inState["RenderModule"]);
  EXPECT_TRUE(inState["DebugModule"]);
}

TEST_F(AppTest, OnePassUpdatesModulesAndStateInOrder)
{
  TestState* game = AddState("Game");
  game->AddModule(Ulmara::ModuleId::Physics);
  game->AddModule(Ulmara::ModuleId::Render);
  Queue(game->GetIndex());
  app->Init();
  RunUntilCurrent(game->GetIndex());

  // The baseline is taken just before the pass, as the switch has already run some updates. The
  // other two maps are filled from inside the pass.
  std::map<std::string, uint64_t> before = UpdateCounts(*app), atInput, atUpdate;
  game->onHandleInput = [&] { atInput = UpdateCounts(*app); };
  game->onUpdate = [&] { atUpdate = UpdateCounts(*app); };
  ASSERT_TRUE(app->RunPass());
  std::map<std::string, uint64_t> after = UpdateCounts(*app);

  // The counters since the baseline. The subscript operator inserts missing names as zero, which
  // is why the maps are taken without const.
  auto updated = [&](std::map<std::string, uint64_t>& at, const char* name) { return at[name] - before[name]; };
  for (const char* name : {"AssetModule", "InputModule", "SaveModule", "ScriptModule", "NetworkModule", "DebugModule"})
    EXPECT_EQ(updated(atInput, name), 1u) << name;
  // Input handling comes after the first group and before the other two. Together with the checks
  // below this fixes the order as first group, input, physics, state update, then render and
  // sound.
  for (const char* name : {"PhysicsModule", "RenderModule", "SoundModule"})
    EXPECT_EQ(updated(atInput, name), 0u) << name;
  EXPECT_EQ(updated(atUpdate, "PhysicsModule"), 1u);
  EXPECT_EQ(updated(atUpdate, "RenderModule"), 0u);
  EXPECT_EQ(updated(atUpdate, "SoundModule"), 0u);
  EXPECT_EQ(updated(after, "RenderModule"), 1u);
  EXPECT_EQ(updated(after, "SoundModule"), 1u);
}

TEST_F(AppTest, AFrameIsDrawnInEveryVisiblePass)
{
  app->Init();
  // Frames are counted from here, so the test does not depend on whether Init presents any itself.
  const int start = presenter.FrameCount();
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(app->RunPass());
  EXPECT_EQ(presenter.FrameCount(), start + 3);
  // Cleared to opaque black.
  ASSERT_EQ(presenter.Width(), 1280);
  // The alpha byte of the centre pixel: (360 * 1280 + 640) * 4 + 3 = 1845763.
  EXPECT_EQ(presenter.Pixels()[4 * (360 * 1280 + 640) + 3], 255);
  // With the window hidden a pass still succeeds, but it presents nothing, so the count stays
  // where it was.
  Zarn::g_Engine.windowVisible = false;
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(app->RunPass());
  EXPECT_EQ(presenter.FrameCount(), start + 3);
}

TEST_F(AppTest, FrameDeltaIsClampedBetweenZeroAndATenth)
{
  TestState* game = AddState("Game");
  Queue(game->GetIndex());
  app->Init();
  RunUntilCurrent(game->GetIndex());
  // The table covers a value above the limit, the limit itself, one inside the range, zero and a
  // negative one: 0.25 becomes 0.1, 0.05 is kept and -0.5 becomes 0.
  const struct {
    float engineDelta;
    float passDelta;
  } cases[] = {{0.25f, 0.1f}, {0.1f, 0.1f}, {0.05f, 0.05f}, {0.0f, 0.0f}, {-0.5f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.engineDelta);
    PassWithDelta(c.engineDelta);
    // Input handling and update must receive the same clamped value.
    EXPECT_FLOAT_EQ(game->inputDelta, c.passDelta);
    EXPECT_FLOAT_EQ(game->updateDelta, c.passDelta);
  }
}

TEST_F(AppTest, EnginePumpAnsweringFalseStopsTheRun)
{
  app->Init();
  // Static, so that the lambda can use it without a capture. Its value outlives the test, which is
  // why it is set to zero in a separate statement.
  static int pumps;
  pumps = 0;
  Zarn::g_Engine.platformPump = [] { return ++pumps < 4; };
  app->Run();
  // The pump answers true for calls 1 to 3 and false for the fourth, so Run must stop without
  // asking a fifth time.
  EXPECT_EQ(pumps, 4);
  EXPECT_FALSE(Zarn::g_Engine.running);
  EXPECT_TRUE(Zarn::g_Engine.stopped);
}

// ---- frame-rate limiter ----

struct LimitCase {
  // Passed to SetFPSLimit as a plain int, which allows a case with a value outside the named
  // kinds.
  int kind;
  float customFps;
  // In seconds for one pass. Zero and negative values both mean that the pass must not wait.
  float limit; // expected frameTimeLimit
};

class FrameRateLimit : public AppTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(FrameRateLimit, PassLastsAtLeastTheLimit)
{
  const LimitCase c = GetParam();
  // The configuration has to be complete before Init, after which the resulting frame time limit
  // is checked.
  app->GetConfig()->SetFPSLimit(c.kind);
  app->GetConfig()->SetCustomFps(c.customFps);
  app->Init();
  EXPECT_FLOAT_EQ(app->GetFrameTimeLimit(), c.limit);

  ASSERT_TRUE(app->RunPass()); // start -> exit; a switch pass restarts the clock
  FakeClock::waits.clear();
  const uint64_t t0 = FakeClock::now;
  ASSERT_TRUE(app->RunPass());
  // The fake clock counts nanoseconds.
  const double passSeconds = double(FakeClock::now - t0) / 1e9;
  // Waits are given in whole milliseconds and each clock reading costs a microsecond, so a pass
  // may overshoot a little. With a limit of 0.02 it has to take at least 0.02 and less than 0.022
  // seconds.
  if (c.limit > 0.0f) {
    EXPECT_GE(passSeconds, c.limit);
    EXPECT_LT(passSeconds, c.limit + 0.002);
    EXPECT_FALSE(FakeClock::waits.empty());
  } else {
    EXPECT_TRUE(FakeClock::waits.empty());
    // Without waits time moves only through clock readings, so this bound leaves room for just
    // under a thousand of them.
    EXPECT_LT(passSeconds, 0.001);
  }
}

// A custom rate of 30 gives 1/30 of a second, while 0 and -5 switch the limit off with -1. The
// last case shows that an unknown kind ignores the custom rate: the limit is 0 and not 1/25 =
// 0.04.
INSTANTIATE_TEST_SUITE_P(Kinds, FrameRateLimit,
                         ::testing::Values(LimitCase{Ulmara::FPS_LIMIT_HIGH, -1.0f, 0.02f},
                                           LimitCase{Ulmara::FPS_LIMIT_LOW, -1.0f, 0.04f},
                                           LimitCase{Ulmara::FPS_LIMIT_CUSTOM, 30.0f, 1.0f / 30.0f},
                                           LimitCase{Ulmara::FPS_LIMIT_CUSTOM, 0.0f, -1.0f},
                                           LimitCase{Ulmara::FPS_LIMIT_CUSTOM, -5.0f, -1.0f},
                                           LimitCase{Ulmara::FPS_LIMIT_NONE, -1.0f, -1.0f},
                                           LimitCase{7, 25.0f, 0.0f}));

TEST_F(AppTest, AnUnlimitedRunNeverWaits)
{
  app->GetConfig()->SetFPSLimit(Ulmara::FPS_LIMIT_LOW);
  app->Init();
  // The limit of 0.04 seconds stays configured; this switch alone has to keep the pass from
  // waiting.
  app->SetFrameLimiterEnabled(false);
  ASSERT_TRUE(app->RunPass());
  FakeClock::waits.clear();
  const uint64_t t0 = FakeClock::now;
  ASSERT_TRUE(app->RunPass());
  EXPECT_TRUE(FakeClock::waits.empty());
  EXPECT_LT(double(FakeClock::now - t0) / 1e9, 0.001);
}

TEST_F(AppTest, LimiterEndsAtOnceOnANegativeElapsedTime)
{
  app->GetConfig()->SetFPSLimit(Ulmara::FPS_LIMIT_LOW);
  app->Init();
  FakeClock::waits.clear();
  // The fake clock starts at one second, so the elapsed time is far below zero. A limiter that
  // waited for it to reach the limit would wait for close to a thousand seconds.
  app->LimitFrameRate(1000.0f, 0.0f); // a pass start in the future
  EXPECT_TRUE(FakeClock::waits.empty());
}

// ---- state commands ----

TEST_F(AppTest, StateCommandsBuildTheSequence)
{
  const int a = AddState("A")->GetIndex();
  const int b = AddState("B")->GetIndex();
  const int c = AddState("C")->GetIndex();
  // Lists the queued records only. A record taken for a pending switch has left the sequence and
  // is found through GetNext.
  auto sequence = [&] {
    std::vector<int> indices;
    for (const auto& record : app->GetSequence())
      indices.push_back(record.index);
    return indices;
  };

  app->OnEvent(CApplicationEvent(CApplicationEvent::AppendState, a, "ta", 3, 2.5f));
  app->OnEvent(CApplicationEvent(CApplicationEvent::AppendState, b));
  EXPECT_EQ(sequence(), (std::vector<int>{a, b}));
  EXPECT_EQ(app->GetSequence().front().text, "ta");
  EXPECT_EQ(app->GetSequence().front().parameter, 3);
  EXPECT_FLOAT_EQ(app->GetSequence().front().duration, 2.5f);
  EXPECT_EQ(app->GetSequence().front().entry->name, "A");

  // Push goes in front and is taken at once.
  app->OnEvent(CApplicationEvent(CApplicationEvent::PushState, c));
  EXPECT_EQ(app->GetNext().index, c);
  EXPECT_EQ(sequence(), (std::vector<int>{a, b}));

  // Next while a switch is pending replaces the pending record.
  app->OnEvent(CApplicationEvent(CApplicationEvent::NextState));
  // The record of c is dropped and not put back into the sequence, which now holds b alone.
  EXPECT_EQ(app->GetNext().index, a);
  EXPECT_EQ(sequence(), (std::vector<int>{b}));

  // Exit goes in front of what is left.
  app->OnEvent(CApplicationEvent(CApplicationEvent::Exit));
  EXPECT_EQ(app->GetNext().index, app->GetExitIndex());
  EXPECT_EQ(sequence(), (std::vector<int>{b}));

  // Type 4 and unknown types do nothing.
  app->OnEvent(CApplicationEvent(4, a));
  app->OnEvent(CApplicationEvent(42, a));
  EXPECT_EQ(sequence(), (std::vector<int>{b}));

  // Clear empties the sequence and cancels the pending switch.
  app->OnEvent(CApplicationEvent(CApplicationEvent::ClearStates));
  EXPECT_TRUE(app->GetSequence().empty());
  EXPECT_EQ(app->GetNext().index, -1);
  EXPECT_EQ(app->GetNext().entry, nullptr);
  EXPECT_TRUE(app->GetNext().text.empty());

  // An unregistered index gives a record without an entry.
  app->OnEvent(CApplicationEvent(CApplicationEvent::AppendState, 99));
  // Queuing such an index is accepted; it becomes fatal when a pass tries to switch to it.
  EXPECT_EQ(app->GetSequence().front().entry, nullptr);
}

TEST_F(AppTest, NextStateWithAnEmptySequenceGoesToExitWhereCommandsStop)
{
  app->Init();
  // Nothing was queued, so the application falls back to the exit state.
  app->OnEvent(CApplicationEvent(CApplicationEvent::NextState));
  EXPECT_EQ(app->GetNext().index, app->GetExitIndex());
  RunUntilCurrent(app->GetExitIndex());

  // Once exit is current, neither append, next nor exit leaves a switch pending, even with a valid
  // registered state. The pass below confirms that the application stays there.
  const int a = AddState("A")->GetIndex();
  app->OnEvent(CApplicationEvent(CApplicationEvent::AppendState, a));
  app->OnEvent(CApplicationEvent(CApplicationEvent::NextState));
  app->OnEvent(CApplicationEvent(CApplicationEvent::Exit));
  EXPECT_EQ(app->GetNext().index, -1);
  ASSERT_TRUE(app->RunPass());
  EXPECT_EQ(app->GetCurrent().index, app->GetExitIndex());
}

TEST_F(AppTest, ClearStatesAfterNextStateInTheSamePassCancelsTheSwitch)
{
  TestState* a = AddState("A");
  TestState* b = AddState("B");
  Queue(a->GetIndex());
  app->Init();
  RunUntilCurrent(a->GetIndex());
  // Appended after A has become current, because Queue clears the sequence.
  app->OnEvent(CApplicationEvent(CApplicationEvent::AppendState, b->GetIndex()));
  // Both events arrive during the state's update, before the pass has carried out the switch.
  // NextState makes B pending, and ClearStates has to withdraw it in time.
  a->onUpdate = [&] {
    app->OnEvent(CApplicationEvent(CApplicationEvent::NextState));
    app->OnEvent(CApplicationEvent(CApplicationEvent::ClearStates));
  };
  ASSERT_TRUE(app->RunPass());
  EXPECT_EQ(app->GetCurrent().index, a->GetIndex());
}

TEST_F(AppTest, SwitchingToAnUnregisteredStateIsFatal)
{
  // Queue takes the index without complaint. The first pass is called directly because it is the
  // one expected to fail.
  Queue(42);
  app->Init();
  SR_EXPECT_FATAL(app->RunPass(), "Unknown application state 42");
}

TEST_F(AppTest, AStateWithADurationIsLeftAfterItsTimeRunsOut)
{
  TestState* timed = AddState("Timed");
  TestState* after = AddState("After");
  Queue(timed->GetIndex(), 0.25f);
  // Appended by an event of its own, since a second Queue would discard the timed state.
  app->OnEvent(CApplicationEvent(CApplicationEvent::AppendState, after->GetIndex(), "", 0, -1.0f));
  app->Init();
  RunUntilCurrent(timed->GetIndex());
  // The deltas are set by hand, because the fake clock alone would move a pass by microseconds.
  // The time in the state goes 0.1, 0.2, 0.3 against a duration of 0.25, and the third pass
  // already completes the switch.
  PassWithDelta(0.1f);
  PassWithDelta(0.1f);
  EXPECT_EQ(app->GetCurrent().index, timed->GetIndex());
  PassWithDelta(0.1f); // 0.3 > 0.25
  EXPECT_EQ(app->GetCurrent().index, after->GetIndex());
  for (int i = 0; i < 5; ++i)
    PassWithDelta(0.1f); // no duration: stays
  EXPECT_EQ(app->GetCurrent().index, after->GetIndex());
}

// ---- switching ----

TEST_F(AppTest, SwitchReleasesAndRequestsGroupsByMode)
{
  TestState* a = AddState("A");
  TestState* b = AddState("B");
  // The two states share one group to load during the switch and one to load in the background.
  // Each also has groups of its own, so keeping, releasing and loading can be told apart.
  a->SetGroup("Shared", IApplicationState::LoadDuringSwitch);
  a->SetGroup("OnlyA", IApplicationState::LoadDuringSwitch);
  a->SetGroup("BackA", IApplicationState::LoadInBackground);
  b->onDeclare = [&] {
    // Written in lower case on purpose: group names match without regard to case, so this is the
    // same group as A's "Shared".
    b->SetGroup("shared", IApplicationState::LoadDuringSwitch);
    b->SetGroup("BackA", IApplicationState::LoadInBackground);
    b->SetGroup("OnlyB", IApplicationState::LoadDuringSwitch);
    b->SetGroup("BackB", IApplicationState::LoadInBackground);
    // The mode is neither of the two named ones, and the group must stay unloaded.
    b->SetGroup("Unused", 3);
  };
  Queue(a->GetIndex());
  app->OnEvent(CApplicationEvent(CApplicationEvent::AppendState, b->GetIndex(), "", 0, -1.0f));
  app->Init();
  std::map<std::string, Ulmara::CResourceBase*> groups;
  for (const char* name : {"Shared", "OnlyA", "BackA", "OnlyB", "BackB", "Unused"})
    groups[name] = MakeGroup(name);
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  RunUntilCurrent(a->GetIndex());
  // Lets A's background group finish first, so that its load cannot appear in the log of the next
  // switch.
  RunUntilResourcesIdle();
  EXPECT_TRUE(manager->IsGroupRequested("system"));
  EXPECT_TRUE(manager->IsGroupRequested("BACKA"));
  EXPECT_TRUE(groups["BackA"]->IsLoaded());

  resourceLog.entries.clear();
  app->OnEvent(CApplicationEvent(CApplicationEvent::NextState));
  ASSERT_TRUE(app->RunPass());
  ASSERT_EQ(app->GetCurrent().index, b->GetIndex());
  // OnlyA is unloaded before OnlyB loads on the switch; BackB follows on
  // the loader's thread.
  EXPECT_EQ(resourceLog.entries, (std::vector<std::string>{"unload OnlyA", "load OnlyB"}));
  // Already requested at this point although its load is not in the log yet.
  EXPECT_TRUE(manager->IsGroupRequested("BackB"));
  RunUntilResourcesIdle();
  EXPECT_EQ(resourceLog.entries, (std::vector<std::string>{"unload OnlyA", "load OnlyB", "load BackB"}));
  EXPECT_TRUE(groups["Shared"]->IsLoaded());
  EXPECT_FALSE(groups["Unused"]->IsLoaded());
  EXPECT_EQ(b->GetGroupMode("System"), IApplicationState::LoadDuringSwitch);
  // The state never declared this group itself, yet it comes first in the list, with its name
  // stored in upper case.
  EXPECT_EQ(b->GetGroups().front().name, "SYSTEM");
  EXPECT_FALSE(manager->IsGroupRequested("OnlyA"));
}

TEST_F(AppTest, SwitchLeavesEntersThenAnnouncesAndRestartsTheClock)
{
  TestState* a = AddState("A");
  Queue(a->GetIndex(), -1.0f, "level-3");
  app->Init();

  bool enteredBeforeEvent = false;
  int switchedEvents = 0;
  EventProbe probe([&](const Ulmara::SEvent*) {
    ++switchedEvents;
    // Evaluated while the event is being delivered. Checking after the pass could not tell whether
    // the state was entered before or after the announcement.
    enteredBeforeEvent = !log.empty() && log.back() == "A:Enter" && app->GetCurrent().index == a->GetIndex();
  });
  app->GetDispatcher()->AddHandler(&probe, int(Ulmara::EFrameworkEvent::AppStateSwitched));

  // Loading in OnEnter takes five seconds of engine time.
  a->onEnter = [] { FakeClock::Advance(5.0); };
  Zarn::UpdateFrameTime();
  // Drops earlier entries so that the comparison below covers this one switch. The text given to
  // Queue is what Declare receives.
  log.clear();
  ASSERT_TRUE(app->RunPass());
  EXPECT_EQ(log, (std::vector<std::string>{"A:Declare:level-3", "A:Enter"}));
  EXPECT_EQ(switchedEvents, 1);
  EXPECT_TRUE(enteredBeforeEvent);
  // The five seconds spent in onEnter must not count as time in the state, nor show up in the next
  // delta.
  EXPECT_FLOAT_EQ(app->GetTimeInState(), 0.0f);
  EXPECT_FLOAT_EQ(Zarn::GetFrameTime(), 0.0f);
  EXPECT_FLOAT_EQ(Zarn::GetFrameDelta(), 0.0f);

  // The first passes afterwards see only their own time.
  ASSERT_TRUE(app->RunPass());
  EXPECT_FLOAT_EQ(a->updateDelta, 0.0f);
  ASSERT_TRUE(app->RunPass());
  // What remains is the microseconds of the clock readings, so anything near 0.1 would mean that
  // loading time had leaked through the clamp.
  EXPECT_LT(a->updateDelta, 0.001f);
  app->GetDispatcher()->RemoveHandler(&probe);
}

TEST_F(AppTest, SwitchPassesANonZeroParameterAndRegistersTheInputListener)
{
  struct Config : Ulmara::CAppStateConfig {
    void SetParameter(int value) override { *seen = value; }
    // Points at the test's own variable and has to be set before the switch, as SetParameter
    // writes through it.
    int* seen;
  };
  int seen = 0;
  TestState* a = AddState("A");
  auto* config = new Config();
  config->seen = &seen;
  a->m_pStateConfig = config;
  app->OnEvent(CApplicationEvent(CApplicationEvent::ClearStates));
  // Sent directly because Queue has no argument for the parameter and passes 0.
  app->OnEvent(CApplicationEvent(CApplicationEvent::AppendState, a->GetIndex(), "", 7, -1.0f));
  app->Init();
  Ulmara::CMappedInput* input = Ulmara::g_pInputModule->GetInput();
  // Taken after Init so that listeners added there do not count towards the difference.
  const size_t listenersBefore = input->GetListenerCount();
  RunUntilCurrent(a->GetIndex());
  EXPECT_EQ(seen, 7);
  EXPECT_EQ(input->GetListenerCount(), listenersBefore + 1);
  app->OnEvent(CApplicationEvent(CApplicationEvent::NextState));
  ASSERT_TRUE(app->RunPass());
  EXPECT_EQ(input->GetListenerCount(), listenersBefore + 1); // the exit state's replaced it
}

TEST_F(AppTest, AHeldKeyIsPressedOnlyInTheFirstUpdateAfterItWentDown)
{
  TestState* a = AddState("A");
  // The readers are installed on entry, when the input module has been through Init.
  a->onEnter = [] { Ulmara::InstallKeyReaders(*Ulmara::g_pInputModule->GetInput()); };
  Queue(a->GetIndex());
  app->Init();
  RunUntilCurrent(a->GetIndex());

  std::vector<bool> pressed;
  std::vector<float> held;
  // Takes one sample in each update, so five passes give five entries in both vectors.
  a->onUpdate = [&] {
    const auto& key = Ulmara::g_pInputModule->GetInput()->Key(37);
    pressed.push_back(key.IsPressed());
    held.push_back(key.heldTime);
  };
  // The key goes down before the first of three passes and up before the last two. A press is
  // therefore seen in sample 0 alone, while the held time grows through samples 0, 1 and 2.
  Zarn::OnKeyDown(37);
  for (int i = 0; i < 3; ++i)
    PassWithDelta(0.05f);
  Zarn::OnKeyUp(37);
  // The engine's frame record still has the key for one frame after release.
  PassWithDelta(0.05f);
  PassWithDelta(0.05f);
  EXPECT_EQ(pressed, (std::vector<bool>{true, false, false, false, false}));
  EXPECT_GT(held[1], held[0]);
  EXPECT_GT(held[2], held[1]);
  // The last sample is the second one after the release, where the engine's record no longer has
  // the key.
  EXPECT_FLOAT_EQ(held[4], 0.0f);
}

// ---- initialisation ----

TEST_F(AppTest, InitPublishesTheStatesRegisteredBeforeIt)
{
  AddState("Game");
  app->Init();
  // This state gets a valid index in the application, but the script table was filled during Init,
  // so looking up its name gives -1.
  AddState("Late");
  EXPECT_EQ(LuaInteger("Start", "system"), 0);
  EXPECT_EQ(LuaInteger("Exit", "system"), 1);
  EXPECT_EQ(LuaInteger("Game", "system"), 2);
  EXPECT_EQ(LuaInteger("Late", "system"), -1);
}

TEST_F(AppTest, InitAppliesLanguagePointerRootAndAspectRange)
{
  int pointerEvents = 0;
  EventProbe probe([&](const Ulmara::SEvent*) { ++pointerEvents; });
  // Added before Init, because the event is sent while Init runs.
  app->GetDispatcher()->AddHandler(&probe, int(Ulmara::EFrameworkEvent::AppSystemPointerToggled));
  app->GetConfig()->SetSystemPointerFlag(true);
  app->GetConfig()->SetRootPath("Data/");
  app->GetConfig()->AddLanguage("en");
  app->GetConfig()->AddLanguage("de");
  app->GetConfig()->SetAspectRatioUnlimitedFlag(false);
  app->GetConfig()->SetAspectRatioMin(1.25f);
  app->GetConfig()->SetAspectRatioMax(2.0f);
  app->GetStartState()->SetStartupLanguage("de");
  app->Init();

  EXPECT_EQ(pointerEvents, 1);
  EXPECT_TRUE(app->GetContext()->m_bSystemPointer);
  EXPECT_EQ(Ulmara::CResourceManager::GetInstance()->GetRootPath(), "Data/");
  EXPECT_EQ(app->GetContext()->m_languages, (std::vector<std::string>{"en", "de"}));
  EXPECT_FLOAT_EQ(Zarn::g_Engine.minAspect, 1.25f);
  EXPECT_FLOAT_EQ(Zarn::g_Engine.maxAspect, 2.0f);
  // Language numbers count from one in the order of adding: "en" is 1 and "de" is 2.
  EXPECT_EQ(Bridge::GetCurrentLanguage(), 2);
  EXPECT_EQ(app->GetContext()->m_sLanguageCode, "de");
  app->GetDispatcher()->RemoveHandler(&probe);
}

TEST_F(AppTest, InitDeclaresThePreloadStateWhenAsked)
{
  TestState* a = AddState("A");
  Ulmara::CResourceBase* level = nullptr;
  // The group is made while the state declares itself, so it exists by the time Init requests it.
  a->onDeclare = [&] {
    a->SetGroup("Level", IApplicationState::LoadDuringSwitch);
    level = MakeGroup("Level");
  };
  Queue(a->GetIndex(), -1.0f, "first");
  app->GetStartState()->SetFlags(Ulmara::StartFlag_PreloadResources);
  app->Init();
  EXPECT_EQ(app->GetStartState()->GetPreloadState(), a);
  // The state is declared with its queued text during Init, without having been entered by a
  // switch.
  EXPECT_EQ(log.front(), "A:Declare:first");
  // Requested and handed to the loader's thread, not loaded on the spot.
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  EXPECT_TRUE(manager->IsGroupRequested("Level"));
  ASSERT_NE(level, nullptr);
  // The work is pending and nothing has been logged, which shows that Init did not load the group
  // itself.
  EXPECT_TRUE(manager->IsAsyncPending());
  EXPECT_TRUE(resourceLog.entries.empty());
}

TEST_F(AppTest, ASwitchHandsTheResourceContextToWhatItLoads)
{
  TestState* a = AddState("A");
  a->onDeclare = [&] {
    a->SetGroup("Now", IApplicationState::LoadDuringSwitch);
    a->SetGroup("Later", IApplicationState::LoadInBackground);
  };
  Queue(a->GetIndex());
  app->Init();
  Ulmara::CResourceBase* now = MakeGroup("Now");
  Ulmara::CResourceBase* later = MakeGroup("Later");
  Ulmara::CResourceBase* elsewhere = MakeGroup("Elsewhere");
  Ulmara::CSceneManager& scene = Ulmara::g_pRenderModule->GetSceneManager();
  // Set before the switch, since the switch hands on the context that is current when it requests
  // its groups.
  app->SetResourceContext(&scene);
  RunUntilCurrent(a->GetIndex());
  const auto context = reinterpret_cast<uintptr_t>(&scene);
  EXPECT_EQ(now->m_context, context);
  // The background group has the context as soon as the switch is done, without waiting for its
  // load to finish.
  EXPECT_EQ(later->m_context, context);
  EXPECT_EQ(elsewhere->m_context, 0u) << "not loaded by the switch";
  // Lets the background load finish before the test ends and the application is deleted.
  RunUntilResourcesIdle();
}

// ---- volumes ----

// A folder with a file and a package with a file of the same name.
class Volumes : public AppTest {
protected:
  void SetUp() override
  {
    // The base class comes first because it creates the application that the tests configure.
    AppTest::SetUp();
    // Named after the running test, so the tests of this fixture do not share files.
    m_dir = MakeTestDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir + "/loose");
    std::ofstream(m_dir + "/loose/same.txt") << "from the folder";
    std::ofstream(m_dir + "/loose/only-loose.txt") << "loose";
    Tools::PkfWriter writer;
    std::string error;
    const std::string text = "from the package";
    ASSERT_TRUE(writer.AddFile("same.txt", std::vector<uint8_t>(text.begin(), text.end()), error)) << error;
    ASSERT_TRUE(writer.Write(m_dir + "/game", error)) << error;
  }
  static std::string ReadVfs(const char* path)
  {
    Zarn::VirtualFileSystem::CFile* file = Zarn::VirtualFileSystem::Open(path);
    // Gives a missing file a text of its own, so it cannot be confused with an empty one.
    if (!file)
      return "<none>";
    std::string text(size_t(file->GetSize()), '\0');
    file->Read(text.data(), int(text.size()), true);
    Zarn::VirtualFileSystem::Close(file);
    return text;
  }
  std::string m_dir;
};

TEST_F(Volumes, MountInOrderWithLaterOnesSearchedFirst)
{
  app->GetConfig()->AddVolume(Ulmara::MOUNT_DIR, (m_dir + "/loose").c_str());
  app->GetConfig()->AddVolume(Ulmara::MOUNT_PKF, (m_dir + "/game").c_str(), "second");
  app->GetConfig()->AddVolume(9, "skipped");
  app->Init();
  EXPECT_EQ(app->GetVolumes().size(), 2u);
  // Both volumes hold this file, and the package mounted second wins. The next file is missing
  // from the package, so the search goes on to the folder.
  EXPECT_EQ(ReadVfs("same.txt"), "from the package");
  EXPECT_EQ(ReadVfs("only-loose.txt"), "loose");
  EXPECT_EQ(app->GetConfig()->GetVolumes()[1]->name, "second");
}

TEST_F(Volumes, AVolumeMountedOnceIsNotMountedAgainAfterUnmounting)
{
  app->GetConfig()->AddVolume(Ulmara::MOUNT_DIR, (m_dir + "/loose").c_str());
  // With this flag Init ends with no volumes mounted, and the file from the folder can no longer
  // be opened.
  app->GetStartState()->SetFlags(Ulmara::StartFlag_UnmountVolumes);
  app->Init();
  EXPECT_TRUE(app->GetVolumes().empty());
  EXPECT_EQ(ReadVfs("only-loose.txt"), "<none>");
}

TEST_F(Volumes, DestructionUnmountsWhatTheApplicationMounted)
{
  app->GetConfig()->AddVolume(Ulmara::MOUNT_DIR, (m_dir + "/loose").c_str());
  app->Init();
  delete app;
  // TearDown deletes app again, which does nothing for a null pointer.
  app = nullptr;
  EXPECT_EQ(Zarn::VirtualFileSystem::Volume::GetFirstMounted(), nullptr);
}

TEST_F(AppTest, AnAsyncVolumeIsFatal)
{
  app->GetConfig()->AddVolume(Ulmara::MOUNT_PKF_ASYNC, "async.PK2");
  SR_EXPECT_FATAL(app->Init(), "Async volume is not supported on this platform");
}

// ---- environment through the application ----

TEST_F(AppTest, AResizeUpdatesAspectsBeforeAnnouncingIt)
{
  app->Init();
  // Static for the hook, which captures nothing, and reset here because the value outlives the
  // test.
  static int hookCalls;
  hookCalls = 0;
  Ulmara::CApplication::SetResizeHook([] { ++hookCalls; });
  float aspectSeen = 0.0f, invAspectSeen = 0.0f;
  int resizeEvents = 0;
  // The aspects are read inside the handler, since reading them after the pass would not show that
  // they were updated before the announcement. 1024 / 768 gives 1.3333 and its inverse 0.75.
  EventProbe probe([&](const Ulmara::SEvent*) {
    ++resizeEvents;
    aspectSeen = Bridge::GetScreenAspect();
    invAspectSeen = Ulmara::g_pRenderModule->GetSceneManager().GetInverseAspect();
  });
  app->GetDispatcher()->AddHandler(&probe, int(Ulmara::EFrameworkEvent::AppScreenResized));

  // The window shrinks: the next frame's new swap chain refits the viewport,
  // which announces the resize.
  Zarn::g_Device.pendingWidth = 1024;
  Zarn::g_Device.pendingHeight = 768;
  ASSERT_TRUE(app->RunPass());
  EXPECT_EQ(resizeEvents, 1);
  EXPECT_FLOAT_EQ(aspectSeen, 1.3333334f);
  EXPECT_FLOAT_EQ(invAspectSeen, 0.75f);
  EXPECT_EQ(app->GetContext()->m_iWidth, 1024);
  EXPECT_EQ(app->GetContext()->m_iHeight, 768);
  EXPECT_EQ(hookCalls, 1);
  // The hook is set on the class and not on this application, so it would otherwise stay in place
  // for later tests.
  Ulmara::CApplication::SetResizeHook(nullptr);
  app->GetDispatcher()->RemoveHandler(&probe);
}

TEST_F(AppTest, DestructionClearsTheProcessWidePointersAndEngineCallbacks)
{
  app->Init();
  // Deleted inside the test so that the pointers can be checked before TearDown resets the engine
  // and the bridge.
  delete app;
  app = nullptr;
  EXPECT_EQ(Ulmara::CApplication::GetInstance(), nullptr);
  EXPECT_EQ(Ulmara::g_pInputModule, nullptr);
  EXPECT_EQ(Ulmara::g_pRenderModule, nullptr);
  EXPECT_EQ(Ulmara::g_pEnvController, nullptr);
  EXPECT_EQ(Zarn::g_Engine.stopCallback, nullptr);
  EXPECT_TRUE(Zarn::g_Engine.stopped);
}

} // namespace
