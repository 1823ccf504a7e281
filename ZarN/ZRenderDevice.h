#pragma once

namespace Platform::Gfx {
class Device;
}

// The graphics device the engine draws with, and the render lock that
// texture creation on any thread takes around its use of the device.
namespace Zarn {

// Null until the shell has made a device.
Platform::Gfx::Device* GetRenderDevice();
void SetRenderDevice(Platform::Gfx::Device* device);

// Counted: a thread's first lock enters the device lock and its last unlock
// leaves it; an unlock without a lock does nothing.
void LockRender();
void UnlockRender();
// How many render locks are held over all threads.
int GetRenderLockCount();

// Holds the render lock for a scope.
struct SRenderLock {
  SRenderLock() { LockRender(); }
  ~SRenderLock() { UnlockRender(); }
  SRenderLock(const SRenderLock&) = delete;
  SRenderLock& operator=(const SRenderLock&) = delete;
};

} // namespace Zarn
