#include "ZarN/ZRenderDevice.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Presenter.h"
#include "Platform/Gfx/SwapChain.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/ZAudio.h"
#include "ZarN/ZAudioController.h"
#include "ZarN/ZBuffers.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZViewport.h"

namespace Zarn {

namespace Gfx = Platform::Gfx;

SDeviceState g_Device;

namespace {

// Render-lock depth of this thread: only its first lock and last unlock
// touch the device lock, so a thread never leaves an entry another made.
thread_local int t_renderDepth = 0;
thread_local Gfx::Device* t_lockedDevice = nullptr;

void ReleaseStateTables()
{
  Render::ReleaseBlendStates();
  Render::ReleaseDepthStencilStates();
  Render::ReleaseRasterizerStates();
  Render::ReleaseSamplerStates();
}

// Device, context and state tables; the swap chain follows the size.
void BuildDevice()
{
  ReleaseStateTables();
  ReleaseTransientPool(); // its buffers belong to the old device
  g_Device.context = nullptr;
  g_Device.device = std::make_unique<Gfx::Device>();
  g_Device.context = &g_Device.device->ImmediateContext();
  Render::CreateBlendStates();
  Render::CreateRasterizerStates();
  Render::CreateSamplerStates();
  Render::CreateDepthStencilStates();
}

void SetFullViewport()
{
  Gfx::Viewport viewport;
  viewport.width = float(g_Device.backBufferWidth);
  viewport.height = float(g_Device.backBufferHeight);
  g_Device.context->SetViewport(viewport);
}

} // namespace

bool CreateDevice()
{
  if (!g_Device.presenter)
    ZARN_FATAL("D3D11CreateDevice failed: %s\n", "no presenter to show the frames");
  BuildDevice();
  UpdateDisplayMetrics();
  ResizeBuffers();
  return true;
}

void DestroyDevice()
{
  delete g_Device.backBuffer;
  g_Device.backBuffer = nullptr;
  g_Device.currentRenderTarget = nullptr;
  g_Device.swapChain.reset();
  ReleaseStateTables();
  ReleaseTransientPool();
  g_Device.context = nullptr;
  g_Device.device.reset();
  g_Device.retired.clear();
  g_Device.backBufferWidth = g_Device.backBufferHeight = 0;
  g_Device.windowWidth = g_Device.windowHeight = 0;
  g_Engine.bufferX = g_Engine.bufferY = 0;
  g_Device.pendingWidth = g_Device.pendingHeight = 0;
  g_Device.inFrame = false;
}

Gfx::Device* GetRenderDevice() { return g_Device.device.get(); }

void UpdateDisplayMetrics()
{
  if (!g_Device.windowBounds)
    return;
  float width = 0.0f, height = 0.0f;
  g_Device.windowBounds(width, height);
  // The back buffer has the window's logical size, in whole pixels.
  g_Device.pendingWidth = int(width);
  g_Device.pendingHeight = int(height);
}

void ResizeBuffers()
{
  const int width = g_Device.pendingWidth, height = g_Device.pendingHeight;
  const int orientation = g_Device.pendingOrientation;
  // The game draws, and reads as its screen, the largest picture of its
  // drawing shape the window holds; a window of another shape, first or
  // resized, shows it centred between bars.
  int pictureWidth = 0, pictureHeight = 0;
  FitToAspectRange(width, height, pictureWidth, pictureHeight);
  if (width == g_Device.windowWidth && height == g_Device.windowHeight && pictureWidth == g_Device.backBufferWidth &&
      pictureHeight == g_Device.backBufferHeight && orientation == g_Device.orientation && g_Device.swapChain)
    return;

  Gfx::Context& context = *g_Device.context;
  context.SetRenderTarget(nullptr, nullptr);
  delete g_Device.backBuffer;
  g_Device.backBuffer = nullptr;
  g_Device.currentRenderTarget = nullptr;

  g_Device.windowWidth = width;
  g_Device.windowHeight = height;
  g_Engine.bufferX = uint32_t(std::max(width - pictureWidth, 0) / 2);
  g_Engine.bufferY = uint32_t(std::max(height - pictureHeight, 0) / 2);
  if (pictureWidth != g_Device.backBufferWidth || pictureHeight != g_Device.backBufferHeight) {
    g_Device.backBufferWidth = pictureWidth;
    g_Device.backBufferHeight = pictureHeight;
    UpdateViewport();
  }
  g_Device.orientation = orientation;
  g_Engine.scaleX = float(width) / g_Device.panelWidth;
  g_Engine.scaleY = float(height) / g_Device.panelHeight;

  if (!g_Device.swapChain) {
    g_Device.presenter->OutputSize(g_Device.outputWidth, g_Device.outputHeight);
    g_Device.swapChain = g_Device.device->CreateSwapChain(width, height, *g_Device.presenter);
  }
  g_Device.swapChain->ResizeBuffers(width, height, pictureWidth, pictureHeight);
  CreateBackBufferTexture();
  g_Device.currentRenderTarget = g_Device.backBuffer;
  SetFullViewport();
}

bool PlatformBeginFrame()
{
  if (!g_Engine.windowVisible || !g_Device.device)
    return false;
  g_Device.device->Lock().Enter();
  ResizeBuffers();
  g_Device.backBuffer->BindAsTarget();
  g_Device.currentRenderTarget = g_Device.backBuffer;
  Render::ApplyViewport();
  return true;
}

// The software device queues no frames and keeps no views in video memory:
// a frame latency limit, discarding the views after a present and trimming
// on suspend would have nothing to act on, so none is done.
void PlatformPresent()
{
  Gfx::Device* device = g_Device.device.get();
  if (!device)
    return;
  if (g_Device.swapChain->Present() == Gfx::PresentResult::DeviceRemoved) {
    // A new device gets a swap chain of the last known window size.
    g_Device.backBufferWidth = g_Device.backBufferHeight = 0;
    delete g_Device.backBuffer;
    g_Device.backBuffer = nullptr;
    g_Device.currentRenderTarget = nullptr;
    g_Device.swapChain.reset();
    g_Device.retired.push_back(std::move(g_Device.device));
    BuildDevice();
    ResizeBuffers();
    device->Lock().Leave();
    return;
  }
  device->Lock().Leave();
}

void Suspend()
{
  g_Engine.windowVisible = false;
  g_Device.lifecycleChanged = true;
  SuspendAudio();
  StopAudio();
  if (g_Device.device) {
    // A frame may be drawing on the game thread: wait for it to end.
    SRenderLock lock;
    g_Device.context->ClearState();
  }
}

void LockRender()
{
  {
    Platform::System::CriticalSectionLock lock(g_Device.renderLock);
    ++g_Device.renderLockCount;
  }
  if (t_renderDepth++ == 0) {
    t_lockedDevice = g_Device.device.get();
    if (t_lockedDevice)
      t_lockedDevice->Lock().Enter();
  }
}

void UnlockRender()
{
  if (t_renderDepth == 0)
    return; // an unlock without a lock
  {
    Platform::System::CriticalSectionLock lock(g_Device.renderLock);
    if (g_Device.renderLockCount > 0)
      --g_Device.renderLockCount;
  }
  if (--t_renderDepth == 0 && t_lockedDevice) {
    t_lockedDevice->Lock().Leave();
    t_lockedDevice = nullptr;
  }
}

int GetRenderLockCount()
{
  Platform::System::CriticalSectionLock lock(g_Device.renderLock);
  return g_Device.renderLockCount;
}

} // namespace Zarn
