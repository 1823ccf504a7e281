#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Framework/Core/Application/ulApplication.h"
#include "Framework/Core/Application/ulApplicationState.h"
#include "Framework/Core/Assets/ulResourceBase.h"
#include "Platform/Gfx/HeadlessPresenter.h"
#include "ZarN/ZVFS/ZVFS_Dir.h"

// Writes text to path, making its folders.
void WriteText(const std::string& path, const std::string& text);

// A clock the tests drive: each counter read on the test's thread moves it on
// by one microsecond (so a spin-wait ends) and each wait moves it on by the
// time waited. Reads on other threads (the audio ticker) leave it alone.
struct FakeClock {
  static inline std::atomic<uint64_t> now{0};
  static inline std::thread::id owner;
  static inline std::vector<unsigned> waits; // under waitsMutex
  static inline std::mutex waitsMutex;
  static void Install();
  static void Remove();
  static void Advance(double seconds) { now += uint64_t(seconds * 1e9); }
};

// A state that logs its calls as "name:Call" and runs optional actions.
class TestState : public Ulmara::IApplicationState {
public:
  TestState(Ulmara::CApplication* application, std::string name, std::vector<std::string>& log)
    : IApplicationState(application, application->GetConfig()), m_name(std::move(name)), m_log(log)
  {
  }
  void DeclareResources(const char* text) override
  {
    m_log.push_back(m_name + ":Declare:" + text);
    if (onDeclare)
      onDeclare();
  }
  void OnEnter() override
  {
    m_log.push_back(m_name + ":Enter");
    if (onEnter)
      onEnter();
  }
  void OnLeave() override { m_log.push_back(m_name + ":Leave"); }
  void HandleInput(float delta) override
  {
    inputDelta = delta;
    if (onHandleInput)
      onHandleInput();
  }
  void Update(float delta) override
  {
    updateDelta = delta;
    if (onUpdate)
      onUpdate();
  }

  std::string m_name;
  std::vector<std::string>& m_log;
  float inputDelta = -1.0f;
  float updateDelta = -1.0f;
  std::function<void()> onDeclare, onEnter, onHandleInput, onUpdate;
};

// Integer value of a Lua global, or of a field of the global table `table`;
// -1 when it is not an integer.
int LuaInteger(const char* name, const char* table = nullptr);

// Notes each committed load and each unload of the resources it listens to
// as "load NAME" and "unload NAME".
struct ResourceLog : Ulmara::ResourceLoadingListener {
  void OnLoadBegin(Ulmara::CResourceBase*) override {}
  void OnLoadEnd(Ulmara::CResourceBase* r) override { entries.push_back(std::string("load ") + r->m_szName); }
  void OnUnloadBegin(Ulmara::CResourceBase*) override {}
  void OnUnloadEnd(Ulmara::CResourceBase* r) override { entries.push_back(std::string("unload ") + r->m_szName); }
  std::vector<std::string> entries;
};

// Fresh engine, clock and content folder for each test; the application is
// deleted before they are reset. The content folder is the package folder and
// holds an empty system resource list, an empty system-data package and the
// simple-geometry program files; the engine draws headless into a 1280 x 720
// back buffer.
class AppTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Registers a logging state under the name and answers it.
  TestState* AddState(const char* name);
  // Queues the state as the first one after the start state.
  void Queue(int index, float duration = -1.0f, const char* text = "");
  // Runs passes until the state with this index is current (at most 10).
  void RunUntilCurrent(int index);
  // One pass with this engine frame delta.
  void PassWithDelta(float delta);
  // Runs passes, pausing a millisecond between them, until the resource
  // manager is idle (at most five seconds).
  void RunUntilResourcesIdle();
  // Makes the group hold one small XML resource named like the group, read
  // from its own list in the content folder; the resource log listens to it.
  // Needs the asset module (after CreateModules).
  Ulmara::CResourceBase* MakeGroup(const char* group);

  Ulmara::CApplication* app = nullptr;
  std::vector<std::string> log;
  ResourceLog resourceLog;
  std::string contentDir;
  Platform::Gfx::HeadlessPresenter presenter;
};
