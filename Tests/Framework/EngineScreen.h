#pragma once
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZViewport.h"

// Gives the engine a back buffer of this size, as a new swap chain does, and
// fits the viewport (and so the framework's screen) to it.
inline void SetEngineBackBuffer(int width, int height)
{
  Zarn::g_Device.backBufferWidth = width;
  Zarn::g_Device.backBufferHeight = height;
  Zarn::UpdateViewport();
}
