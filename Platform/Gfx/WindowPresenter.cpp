#include "Platform/Gfx/WindowPresenter.h"

#include "Platform/Gfx/Resources.h"
#include "Platform/Gfx/Warn.h"

#include <SDL2/SDL.h>

namespace Platform::Gfx {

WindowPresenter::~WindowPresenter()
{
  if (m_texture)
    SDL_DestroyTexture(m_texture);
  if (m_renderer)
    SDL_DestroyRenderer(m_renderer);
}

void WindowPresenter::Present(const Texture& frame)
{
  if (!m_renderer) {
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!m_renderer) {
      Warn("no renderer for the window: %s", SDL_GetError());
      return;
    }
  }
  if (!m_texture || m_width != frame.Width() || m_height != frame.Height()) {
    if (m_texture)
      SDL_DestroyTexture(m_texture);
    m_width = frame.Width();
    m_height = frame.Height();
    // Texels are R, G, B, A bytes in memory.
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, m_width, m_height);
    if (!m_texture) {
      Warn("no window texture: %s", SDL_GetError());
      return;
    }
  }
  SDL_UpdateTexture(m_texture, nullptr, frame.Texels(), m_width * 4);
  SDL_RenderClear(m_renderer);
  SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
  SDL_RenderPresent(m_renderer);
}

void WindowPresenter::OutputSize(int& width, int& height) const
{
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(m_window);
  if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) {
    width = height = 0;
    return;
  }
  width = mode.w;
  height = mode.h;
}

} // namespace Platform::Gfx
