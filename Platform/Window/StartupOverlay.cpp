/*
 * Loads a BMP through SDL into a tightly packed pixel array.
 */
#include "Platform/Window/StartupOverlay.h"

#include "Platform/System/Log.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace Platform::Window {

bool StartupOverlay::Load(const std::string& path)
{
  SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
  // A failed load leaves rgba null as well, so the one check below covers both steps.
  SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (loaded)
    SDL_FreeSurface(loaded);
  if (!rgba) {
    System::Log("window: no splash picture %s: %s\n", path.c_str(), SDL_GetError());
    return false;
  }
  m_width = rgba->w;
  m_height = rgba->h;
  m_pixels.resize(size_t(m_width) * size_t(m_height));
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may exceed width * 4 bytes, while m_pixels has no
  // padding.
  for (int y = 0; y < m_height; ++y)
    std::memcpy(&m_pixels[size_t(y) * size_t(m_width)], static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                size_t(m_width) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

} // namespace Platform::Window
