#pragma once
#include "Platform/Gfx/HeadlessPresenter.h"
#include "Platform/Gfx/WindowPresenter.h"
#include "Platform/Window/UiDispatcher.h"
#include "Platform/Window/Window.h"
#include "ZarN/ZTextInput.h"

#include <memory>
#include <string>

// The program's one page: the window with its panel, where the engine's
// frames go (nowhere when headless), the start-up overlay and the text box.
// Its handlers pass the window's input and size into the engine's state and
// run on the UI thread.
class MainPage : public Zarn::ITextInputPage {
public:
  struct SSettings {
    bool headless = false;
    int width = 1280, height = 720; // the window's first size, the headless screen's
    bool keepLastFrame = false; // for screenshots
    std::string splashPicture;  // shown until the first frame; none when empty
  };

  explicit MainPage(Platform::Window::UiDispatcher& ui);
  MainPage(const MainPage&) = delete;
  MainPage& operator=(const MainPage&) = delete;

  // Opens the window unless headless (falling back to headless when none can
  // be opened) and shows the overlay on it. The application's handlers get
  // the window's visibility and activation; close ends the program.
  void Create(const SSettings& settings, Platform::Window::WindowCallbacks application);
  // One pass of the UI thread: the window's events and the page's upkeep.
  void Pump();
  bool IsWindowVisible() const;
  bool HasFrame() const;
  // False when no frame was kept or the file cannot be written.
  bool WriteScreenshot(const std::string& path) const;
  void Destroy();

  // Handlers.
  static void OnPointer(const Platform::Window::PointerEvent& event);
  static void OnKeyDown(uint8_t virtualKey);
  static void OnKeyUp(uint8_t virtualKey);
  static void OnPanelSizeChanged(float width, float height);
  // The engine turns its back buffer at its next frame.
  static void OnOrientationChanged(Platform::Window::DisplayOrientation orientation);
  void OnPageLostFocus();
  // The window's activation: a lost focus is the page's, then the
  // application's handler hears of it.
  void OnWindowActivation(Platform::Window::Activation state);
  // Keeps the longest prefix of whole characters that fits the text-input
  // line and tells the game.
  static void OnTextChanged(const std::u32string& text);
  // The drawable area resized to that many pixels: the window's own when
  // one is open (its size-changed event follows), else the headless
  // screen's, handed on as the window's event is.
  void Resize(int width, int height);
  // Typed text, as the window's text input hands it over.
  void TypeText(const char* utf8) { m_window.GetTextBox().Type(utf8); }

  // The text box as the game drives it.
  bool RunOnUiThread(const std::function<void()>& change) override { return m_ui.PostAndWait(change); }
  void ShowTextBox(bool show) override;
  void SetTextBoxText(const std::u32string& text) override { m_window.GetTextBox().SetText(text); }

private:
  class KeepingPresenter;

  Platform::Window::UiDispatcher& m_ui;
  std::function<void(Platform::Window::Activation)> m_activated;
  Platform::Window::Window m_window;
  std::unique_ptr<Platform::Gfx::WindowPresenter> m_windowPresenter;
  Platform::Gfx::HeadlessPresenter m_lastFrame;
  std::unique_ptr<Platform::Gfx::Presenter> m_presenter;
  float m_headlessWidth = 0.0f, m_headlessHeight = 0.0f;
};
