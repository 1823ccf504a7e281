#pragma once
#include "Shell/LifecycleHooks.h"
#include "Shell/MainPage.h"
#include "Shell/ShellOptions.h"

#include "Platform/Audio/Pacer.h"
#include "Platform/Window/UiDispatcher.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class CInputScript;
struct SScriptedInput;

// The program's application object. It lives on the UI thread: the launch
// makes the page, the device and the game thread; the lifecycle handlers
// forward suspension, resumption, visibility and activation to the engine
// and to the game's hooks. The terminal's stop (SIGTSTP) suspends the
// program before it stops, and its continue (SIGCONT) resumes it.
class App {
public:
  // The platform's previous execution states a launch may report.
  enum EPreviousState { NotRunning = 0, Running = 1, Suspended = 2, Terminated = 3, ClosedByUser = 4 };

  App(ILifecycleHooks& hooks, const ShellOptions& options, CInputScript& input);
  virtual ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  void OnLaunched(int previousState);
  // The deferral is completed once the engine's suspend step has returned.
  void OnSuspending(std::function<void()> deferral);
  void OnResuming();
  void OnWindowVisibilityChanged(bool visible);
  void OnWindowActivated(Platform::Window::Activation state);
  void OnUnhandledException(const std::exception& error);

  // Runs the UI thread's passes until the game thread has ended.
  void RunUiThread();
  // Set when an exception ended the game thread: its message.
  const std::string& GetGameFailure() const { return m_gameFailure; }

  // The terminal's stop and continue set flags that the UI thread takes up.
  static void WatchTerminalStop();

  Platform::Window::UiDispatcher& GetDispatcher() { return *m_ui; }
  MainPage* GetPage() { return m_page.get(); }
  // In a run of set frames, each counted pass lets the clock's sound output
  // take one frame time of sound, so a recording follows game time.
  void SetGameTimeAudioClock(std::shared_ptr<Platform::Audio::StepClock> clock) { m_audioClock = std::move(clock); }
  // A page or lifecycle line of an input script, from the game thread: runs
  // on the UI thread and returns once done (a suspension once its deferral
  // has completed; the process is not stopped).
  void RunScriptedPageEvent(const SScriptedInput& event);

protected:
  // The game thread: the game's start-up, the main loop, then the game data
  // and the application are deleted in that order.
  virtual void RunGame();

private:
  void RunSuspendStep(const std::function<void()>& deferral);
  void TakeTerminalStop();

  ILifecycleHooks& m_hooks;
  const ShellOptions& m_options;
  CInputScript& m_input;
  // Shared so that the game's UI-thread work can tell when it is gone.
  std::shared_ptr<Platform::Window::UiDispatcher> m_ui = std::make_shared<Platform::Window::UiDispatcher>();
  std::shared_ptr<MainPage> m_page;
  std::shared_ptr<Platform::Audio::StepClock> m_audioClock;
  std::thread m_game;
  std::atomic<bool> m_gameDone{false};
  std::string m_gameFailure;
  std::thread m_suspendTask;
  bool m_visibleBeforeSuspend = true;
};
