#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "Platform/Gfx/Presenter.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace Platform::Gfx {

// Shows frames in an SDL window, stretched over its client area and synced
// to the display's refresh. X11 and SDL's video calls belong to the window's
// thread: Present only keeps a copy of the frame, and the window's thread
// puts the newest one on screen with ShowLatest.
class WindowPresenter : public Presenter {
public:
  // On the window's thread.
  explicit WindowPresenter(SDL_Window* window);
  ~WindowPresenter() override;
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

  // Any thread.
  void Present(const Texture& frame) override;
  // A picture given as R, G, B, A bytes, shown as a frame is.
  void PresentPixels(const uint32_t* texels, int width, int height);
  void OutputSize(int& width, int& height) const override;

  // On the window's thread.
  void ShowLatest();
  void RefreshOutputSize();

private:
  SDL_Window* m_window;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_texture = nullptr;
  int m_width = 0, m_height = 0;

  std::mutex m_frameMutex;
  std::vector<uint32_t> m_frame;
  int m_frameWidth = 0, m_frameHeight = 0;
  bool m_frameIsNew = false;
  std::vector<uint32_t> m_showing; // the window thread's copy while uploading

  std::atomic<int> m_outputWidth{0}, m_outputHeight{0};
};

} // namespace Platform::Gfx
