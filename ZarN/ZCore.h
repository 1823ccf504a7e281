#pragma once
#include <atomic>
#include <cstdint>
#include <thread>

#include "ZarN/ZFatal.h"
#include "ZarN/ZTimer.h"

// Process-wide engine state and the once-only start-up, stop and shutdown.
namespace Zarn {

using StopCallback = void (*)();
using ViewportResizedCallback = void (*)();
// The platform's word on whether the program goes on: false once its window
// has closed or the shell has decided to end the run.
using PlatformPumpCallback = bool (*)();

// A flag the shell's thread writes and the game thread reads. Copyable so the
// engine state can still be reset as a whole.
class CSharedFlag {
public:
  CSharedFlag(bool value = false) : m_value(value) {}
  CSharedFlag(const CSharedFlag& other) : m_value(other.m_value.load()) {}
  CSharedFlag& operator=(const CSharedFlag& other)
  {
    m_value.store(other.m_value.load());
    return *this;
  }
  CSharedFlag& operator=(bool value)
  {
    m_value.store(value);
    return *this;
  }
  operator bool() const { return m_value.load(); }

private:
  std::atomic<bool> m_value;
};

struct SEngineState {
  StopCallback stopCallback = nullptr;
  ViewportResizedCallback viewportResizedCallback = nullptr;
  PlatformPumpCallback platformPump = nullptr;

  bool initPending = true;
  bool shutdownPending = true;
  bool stopped = false;
  bool audioStartPending = true;
  bool audioStopPending = true;
  bool running = true;
  std::thread::id engineThread;

  uint64_t counterFrequency = 1;
  uint64_t lastCounter = 0;
  uint64_t startCounter = 0;
  float timeBase = 0.0f;
  float frameTime = 0.0f;
  float frameDelta = 0.0f;
  TimeFunction customTime = nullptr;
  bool timePaused = false;
  float frozenTime = 0.0f;

  int pumpCounter = 0;
  CSharedFlag windowVisible{true}; // written by the shell's visibility handler and by Suspend
  bool lastAudioActive = false;
  CSharedFlag inputRefreshRequested{false};

  // Display metrics: window pixels per panel unit, where the back buffer
  // stands in the window (beside it, bars), and the viewport inside the
  // back buffer.
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  uint32_t bufferX = 0;
  uint32_t bufferY = 0;
  uint32_t viewportX = 0;
  uint32_t viewportY = 0;
  uint32_t viewportWidth = 0;
  uint32_t viewportHeight = 0;
  // The viewport keeps width / height inside this range (unlimited at start).
  float minAspect = 1e-6f;
  float maxAspect = 1e6f;
  // Screen width / height as the framework computed it last.
  float screenAspect = 1.0f;
  // Nesting depth of BeginAltTextMode.
  int altTextDepth = 0;
};

extern SEngineState g_Engine;

void Init();
bool Pump();
void Stop();
void Shutdown();
// Frees the engine's shared objects (the global shader parameters' instancer);
// a second call finds nothing to free.
void ReleaseSharedObjects();

// Restores the pristine process state; only tests need a second engine life.
void ResetEngineStateForTests();

} // namespace Zarn
