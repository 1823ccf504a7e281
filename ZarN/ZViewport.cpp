#include "ZarN/ZViewport.h"

#include "Platform/Gfx/Context.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZRenderState.h"

#include <algorithm>
#include <cmath>

namespace Zarn {

void FitToAspectRange(int width, int height, int& fittedWidth, int& fittedHeight)
{
  // In floats: an unlimited range would overflow the pixel counts.
  const float w = float(std::max(width, 0)), h = float(std::max(height, 0));
  const float fitted = std::min(std::floor(w / g_Engine.minAspect + 0.5f), h);
  fittedHeight = int(fitted);
  fittedWidth = int(std::min(std::floor(fitted * g_Engine.maxAspect + 0.5f), w));
}

void UpdateViewport()
{
  const uint32_t bufferWidth = uint32_t(std::max(g_Device.backBufferWidth, 0));
  const uint32_t bufferHeight = uint32_t(std::max(g_Device.backBufferHeight, 0));
  int width = 0, height = 0;
  FitToAspectRange(int(bufferWidth), int(bufferHeight), width, height);
  g_Engine.viewportWidth = uint32_t(width);
  g_Engine.viewportHeight = uint32_t(height);
  g_Engine.viewportX = (bufferWidth - uint32_t(width)) / 2;
  g_Engine.viewportY = (bufferHeight - uint32_t(height)) / 2;
  if (g_Engine.viewportResizedCallback)
    g_Engine.viewportResizedCallback();
}

void SetAspectRange(float minAspect, float maxAspect)
{
  const bool minMoved = std::fabs(minAspect - g_Engine.minAspect) > 1e-4f;
  g_Engine.minAspect = minAspect;
  if (minMoved)
    UpdateViewport();
  const bool maxMoved = std::fabs(maxAspect - g_Engine.maxAspect) > 1e-4f;
  g_Engine.maxAspect = maxAspect;
  if (maxMoved)
    UpdateViewport();
  // The back buffer takes the new shape now, so that what the game lays out
  // next reads it as its screen; a frame being drawn keeps its buffer, and
  // the next one takes it.
  if ((minMoved || maxMoved) && g_Device.swapChain && !g_Device.inFrame) {
    SRenderLock lock;
    ResizeBuffers();
  }
}

float GetViewportAspect() { return float(g_Engine.viewportWidth) / float(g_Engine.viewportHeight); }

namespace Render {

void ApplyViewport()
{
  if (!g_Device.context)
    return;
  Platform::Gfx::Viewport viewport;
  viewport.x = float(g_Engine.viewportX);
  viewport.y = float(g_Engine.viewportY);
  viewport.width = float(g_Engine.viewportWidth);
  viewport.height = float(g_Engine.viewportHeight);
  g_Device.context->SetViewport(viewport);
}

void SetScissor(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
  VideoMemory::CTexture* target = g_Device.currentRenderTarget;
  const bool onBackBuffer = !target || target == g_Device.backBuffer;
  const uint32_t W = onBackBuffer ? g_Engine.viewportWidth : uint32_t(target->textureWidth);
  const uint32_t H = onBackBuffer ? g_Engine.viewportHeight : uint32_t(target->textureHeight);
  uint32_t left = W ? std::min(x, W - 1) : 0;
  uint32_t top = H ? std::min(y, H - 1) : 0;
  const uint32_t w = std::min(width, W - left);
  const uint32_t h = std::min(height, H - top);
  if (onBackBuffer) {
    left += g_Engine.viewportX;
    top += g_Engine.viewportY;
  }
  if (g_Device.context)
    g_Device.context->SetScissorRect({int(left), int(top), int(left + w), int(top + h)});
  g_RenderState.scissorEnabled = 1;
  // A program stays bound across draws (the text and line drawing keep
  // theirs), so the state is bound now rather than at the next program.
  if (g_Device.context)
    g_Device.context->SetRasterizerState(GetRasterizerState());
}

void EndScissor()
{
  g_RenderState.scissorEnabled = 0;
  if (g_Device.context)
    g_Device.context->SetRasterizerState(GetRasterizerState());
}

} // namespace Render
} // namespace Zarn
