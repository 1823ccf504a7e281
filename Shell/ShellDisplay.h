#pragma once
#include "Platform/Gfx/HeadlessPresenter.h"
#include "Platform/Gfx/WindowPresenter.h"
#include "Platform/Window/Window.h"

#include <atomic>
#include <memory>
#include <string>

// Where the engine's frames go: a window with its presenter, or nowhere
// (headless). Keeps the last frame when a screenshot is wanted.
class ShellDisplay {
public:
  // Opens the window unless headless; falls back to headless when no window
  // can be opened. Then creates the engine's device on it.
  void Create(bool headless, bool keepLastFrame);
  // The window's event pump (main thread) until done is set.
  void PumpUntil(const std::atomic<bool>& done);
  bool HasFrame() const;
  // False when no frame was kept or the file cannot be written.
  bool WriteScreenshot(const std::string& path) const;
  void Destroy();

private:
  class KeepingPresenter;

  Platform::Window::Window m_window;
  std::unique_ptr<Platform::Gfx::WindowPresenter> m_windowPresenter;
  Platform::Gfx::HeadlessPresenter m_lastFrame;
  std::unique_ptr<Platform::Gfx::Presenter> m_presenter;
};
