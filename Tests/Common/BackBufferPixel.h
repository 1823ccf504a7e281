#pragma once
#include "Platform/Gfx/Context.h"
#include "Platform/Gfx/Resources.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/ZRenderDevice.h"

#include <cstdint>
#include <vector>

// The engine's back buffer as the frame drawn so far leaves it: the context
// holds a frame's draws back until the buffer is presented or read through it.
inline const Platform::Gfx::Texture& FinishedBackBuffer()
{
  Platform::Gfx::Texture& buffer = *Zarn::g_Device.backBuffer->GetTexture();
  Zarn::g_Device.context->FinishFrame(buffer);
  return buffer;
}

// A back-buffer pixel as R | G << 8 | B << 16 | A << 24.
inline uint32_t BackBufferPixel(int x, int y)
{
  const Platform::Gfx::Texture& buffer = FinishedBackBuffer();
  return buffer.Texels()[y * buffer.Width() + x];
}
