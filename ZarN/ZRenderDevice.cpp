#include "ZarN/ZRenderDevice.h"

#include "Platform/Gfx/Device.h"

#include <atomic>

namespace Zarn {

namespace {
std::atomic<Platform::Gfx::Device*> g_device{nullptr};
std::atomic<int> g_lockCount{0};
// Each thread enters and leaves the device lock itself, so two threads that
// hold the render lock never share one entry.
thread_local int t_lockDepth = 0;
thread_local Platform::Gfx::Device* t_lockedDevice = nullptr;
} // namespace

Platform::Gfx::Device* GetRenderDevice() { return g_device; }
void SetRenderDevice(Platform::Gfx::Device* device) { g_device = device; }

void LockRender()
{
  if (t_lockDepth++ == 0) {
    t_lockedDevice = g_device;
    if (t_lockedDevice)
      t_lockedDevice->Lock().Enter();
  }
  ++g_lockCount;
}

void UnlockRender()
{
  if (t_lockDepth == 0)
    return;
  --g_lockCount;
  if (--t_lockDepth == 0 && t_lockedDevice) {
    t_lockedDevice->Lock().Leave();
    t_lockedDevice = nullptr;
  }
}

int GetRenderLockCount() { return g_lockCount; }

} // namespace Zarn
