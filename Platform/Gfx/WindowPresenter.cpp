/*
 * Passes frames from drawing threads to an SDL window through one mutex-guarded slot. Storing a
 * frame overwrites one not yet shown, so frames can be skipped but don't queue up. The showing
 * side empties the slot, then creates its renderer and texture on demand and draws outside the
 * lock.
 */
#include "Platform/Gfx/WindowPresenter.h"

#include "Platform/Gfx/Resources.h"
#include "Platform/Gfx/Warn.h"

#include <SDL2/SDL.h>

namespace Platform::Gfx {

WindowPresenter::WindowPresenter(SDL_Window* window) : m_window(window) { RefreshOutputSize(); }

WindowPresenter::~WindowPresenter()
{
  // The texture goes first: destroying a renderer also frees its textures, which would leave this
  // pointer dangling.
  if (m_texture)
    SDL_DestroyTexture(m_texture);
  if (m_renderer)
    SDL_DestroyRenderer(m_renderer);
}

void WindowPresenter::Present(const Texture& frame) { PresentPixels(frame.Texels(), frame.Width(), frame.Height()); }

void WindowPresenter::PresentPixels(const uint32_t* texels, int width, int height)
{
  std::lock_guard<std::mutex> lock(m_frameMutex);
  m_frameWidth = width;
  m_frameHeight = height;
  m_frame.assign(texels, texels + size_t(width) * size_t(height));
  m_frameIsNew = true;
}

void WindowPresenter::ShowLatest()
{
  int width = 0, height = 0;
  {
    std::lock_guard<std::mutex> lock(m_frameMutex);
    if (!m_frameIsNew)
      return;
    m_frameIsNew = false;
    // Swapping copies no texels and hands the old buffer back for the next frame to reuse.
    m_showing.swap(m_frame);
    width = m_frameWidth;
    height = m_frameHeight;
  }
  if (!m_renderer) {
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!m_renderer) {
      Warn("no renderer for the window: %s", SDL_GetError());
      return;
    }
  }
  if (!m_texture || m_width != width || m_height != height) {
    if (m_texture)
      SDL_DestroyTexture(m_texture);
    m_width = width;
    m_height = height;
    // Texels are R, G, B, A bytes in memory.
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, m_width, m_height);
    // The frame is already taken, so a failure drops it; the next new frame tries again.
    if (!m_texture) {
      Warn("no window texture: %s", SDL_GetError());
      return;
    }
  }
  // The pitch is in bytes: 7680 for a width of 1920.
  SDL_UpdateTexture(m_texture, nullptr, m_showing.data(), m_width * 4);
  SDL_RenderClear(m_renderer);
  SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
  SDL_RenderPresent(m_renderer);
}

void WindowPresenter::RefreshOutputSize()
{
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(m_window);
  // A failed display lookup (negative) falls back to display 0; an unreadable mode gives 0 × 0.
  if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0)
    mode.w = mode.h = 0;
  m_outputWidth.store(mode.w);
  m_outputHeight.store(mode.h);
}

void WindowPresenter::OutputSize(int& width, int& height) const
{
  width = m_outputWidth.load();
  height = m_outputHeight.load();
}

} // namespace Platform::Gfx
