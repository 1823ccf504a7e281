#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/System/CriticalSection.h"

namespace Platform::Gfx {
class Context;
class Device;
class Presenter;
class SwapChain;
} // namespace Platform::Gfx

namespace Zarn {

namespace VideoMemory {
class CTexture;
}

// Reads the window's client size in window units (UI thread).
using WindowBoundsSource = std::function<void(float& width, float& height)>;

// The graphics device, its swap chain and back buffer, and the sizes that
// drive them. The shell sets presenter and window bounds before CreateDevice.
struct SDeviceState {
  std::unique_ptr<Platform::Gfx::Device> device;
  // Devices replaced after a loss: threads may still be waiting on their lock.
  std::vector<std::unique_ptr<Platform::Gfx::Device>> retired;
  Platform::Gfx::Context* context = nullptr;
  std::unique_ptr<Platform::Gfx::SwapChain> swapChain;
  Platform::Gfx::Presenter* presenter = nullptr; // where the swap chain shows its frames
  WindowBoundsSource windowBounds;

  VideoMemory::CTexture* backBuffer = nullptr;
  VideoMemory::CTexture* currentRenderTarget = nullptr; // the back buffer between frames

  // Written on the UI thread, read at the next frame start.
  std::atomic<int> pendingWidth{0};
  std::atomic<int> pendingHeight{0};
  std::atomic<int> pendingOrientation{1};

  // What the game draws and reads as its screen.
  int backBufferWidth = 0;
  int backBufferHeight = 0;
  // The window's size the back buffer was last made for: larger than it,
  // with bars, when the window's shape is not the drawing shape.
  int windowWidth = 0;
  int windowHeight = 0;
  int orientation = 1; // landscape
  float panelWidth = 320.0f;
  float panelHeight = 240.0f;
  int outputWidth = 0;
  int outputHeight = 0;

  std::atomic<bool> lifecycleChanged{false};
  // Set by the pump every 31 calls; the shell's UI thread then runs
  // UpdateDisplayMetrics.
  std::atomic<bool> metricsRefreshPosted{false};
  bool inFrame = false;

  Platform::System::CriticalSection renderLock;
  int renderLockCount = 0;
};

extern SDeviceState g_Device;

// Creates (or re-creates) device, context and swap chain. Always true.
bool CreateDevice();
// Releases swap chain, back buffer, state tables and device (program end, tests).
void DestroyDevice();
// Null until the shell has made a device.
Platform::Gfx::Device* GetRenderDevice();

// UI thread: reads the window size into the pending fields.
void UpdateDisplayMetrics();
// Brings the swap chain in line with the pending fields.
void ResizeBuffers();
// False when nothing may be drawn this frame (window hidden). Otherwise the
// device lock is held until PlatformPresent.
bool PlatformBeginFrame();
void PlatformPresent();
// The window counts as hidden; audio stops; the device is flushed.
void Suspend();

// Counted render lock around device use outside a frame (texture creation
// on any thread). A thread's first lock enters the device lock and its last
// unlock leaves it; an unlock without a lock does nothing.
void LockRender();
void UnlockRender();
int GetRenderLockCount();

struct SRenderLock {
  SRenderLock() { LockRender(); }
  ~SRenderLock() { UnlockRender(); }
  SRenderLock(const SRenderLock&) = delete;
  SRenderLock& operator=(const SRenderLock&) = delete;
};

} // namespace Zarn
