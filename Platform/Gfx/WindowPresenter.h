#pragma once
#include "Platform/Gfx/Presenter.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace Platform::Gfx {

// Shows frames in an SDL window, stretched over its client area and synced
// to the display's refresh. Frames must be presented from one thread.
class WindowPresenter : public Presenter {
public:
  explicit WindowPresenter(SDL_Window* window) : m_window(window) {}
  ~WindowPresenter() override;
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

  void Present(const Texture& frame) override;
  void OutputSize(int& width, int& height) const override;

private:
  SDL_Window* m_window;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_texture = nullptr;
  int m_width = 0, m_height = 0;
};

} // namespace Platform::Gfx
