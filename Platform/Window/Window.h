#pragma once
#include "Platform/Window/TextBox.h"
#include "Platform/Window/WindowEvents.h"

struct SDL_Window;
union SDL_Event;

namespace Platform::Window {

// The program's one SDL window. Events are handed to the installed callbacks
// by ProcessEvents, on the thread that opened the window. While the window is
// open, message boxes are shown as SDL message boxes over it.
class Window {
public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // False when no display can be used.
  bool Open(const char* title, int width, int height);
  void Close();
  bool IsOpen() const { return m_window != nullptr; }

  void SetCallbacks(WindowCallbacks callbacks) { m_callbacks = std::move(callbacks); }
  void ProcessEvents();
  // Exposed for tests that feed events without a real display.
  void Dispatch(const SDL_Event& event);

  // Client-area size in window units.
  void Size(float& width, float& height) const;
  // Asks for a new client size; the size-changed event follows as when the
  // player drags the window's edge.
  void SetSize(int width, int height);
  bool IsVisible() const { return m_visible; }
  // The orientation of the window's display; landscape when it has none.
  DisplayOrientation Orientation() const;
  SDL_Window* Handle() const { return m_window; }
  // Typed text and the back key reach it while it is shown.
  TextBox& GetTextBox() { return m_textBox; }

private:
  void SetVisible(bool visible);
  // A gained focus is reported with the event after it: by a pointer when
  // that is a button press, else by code.
  void ReportActivation(bool byPointer);

  TextBox m_textBox;
  bool m_activationPending = false;
  SDL_Window* m_window = nullptr;
  WindowCallbacks m_callbacks;
  bool m_visible = false;
  uint32_t m_buttons = 0; // mouse buttons held, left 1, right 2, middle 4
};

// Shows a message box over the open window; 1 or 2 for the button chosen, 0
// when dismissed otherwise. Answers 1 when no box can be shown.
int ShowSdlMessageBox(const char* title, const char* text, const char* button1, const char* button2);

// Sets the open window's smallest client size, on the thread that opened it;
// nothing without an open window or for sizes below one.
void SetOpenWindowMinimumSize(int width, int height);

} // namespace Platform::Window
