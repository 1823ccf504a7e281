/*
 * Owns the SDL window and turns SDL's events into plain values for the installed callbacks.
 * ProcessEvents drains SDL's queue through Dispatch, then settles a focus gain still waiting for
 * its cause, then shows queued messages. Held mouse buttons, visibility and the pending focus gain
 * are kept between events. The window is also published in an atomic pointer, which the message
 * box and minimum-size functions use without a Window object.
 */
#include "Platform/Window/Window.h"

#include "Platform/System/Log.h"
#include "Platform/System/MessageBox.h"
#include "Platform/Window/VirtualKeys.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace Platform::Window {
namespace {

constexpr int64_t kMousePointerId = 1;
constexpr uint32_t kLeft = 1, kRight = 2, kMiddle = 4;

// The open window, the parent of message boxes.
std::atomic<SDL_Window*> g_messageBoxParent{nullptr};

uint32_t ButtonBit(uint8_t sdlButton)
{
  switch (sdlButton) {
  case SDL_BUTTON_LEFT: return kLeft;
  case SDL_BUTTON_RIGHT: return kRight;
  case SDL_BUTTON_MIDDLE: return kMiddle;
  default: return 0;
  }
}

// Translates the full button state that a motion event carries: left and middle held give 1 | 4 =
// 5.
uint32_t ButtonsFromSdlState(uint32_t state)
{
  return ((state & SDL_BUTTON_LMASK) ? kLeft : 0) | ((state & SDL_BUTTON_RMASK) ? kRight : 0) |
         ((state & SDL_BUTTON_MMASK) ? kMiddle : 0);
}

DisplayOrientation OrientationFromSdl(int orientation)
{
  switch (orientation) {
  case SDL_ORIENTATION_PORTRAIT: return DisplayOrientation::Portrait;
  case SDL_ORIENTATION_PORTRAIT_FLIPPED: return DisplayOrientation::PortraitFlipped;
  case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return DisplayOrientation::LandscapeFlipped;
  default: return DisplayOrientation::Landscape; // desktops mostly report none
  }
}

} // namespace

Window::~Window()
{
  Close();
}

// Opening an open window changes nothing and answers true. A failure leaves no window behind, so
// Open can be tried again.
bool Window::Open(const char* title, int width, int height)
{
  if (m_window)
    return true;
  // Only the displays the environment names: SDL would otherwise try others,
  // with library noise, and settle for an off-screen window nobody sees.
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "wayland,x11" : "x11");
  // The game turns with the display between the two landscape sides only.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Platform::System::Log("window: no display: %s\n", SDL_GetError());
    return false;
  }
  m_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!m_window) {
    Platform::System::Log("window: cannot create: %s\n", SDL_GetError());
    // Close returns early without a window, so the subsystem started above has to be released
    // here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // The starting state is read from the window, since SetVisible reports only changes from it.
  m_visible = (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
  m_buttons = 0;
  // The parent is published before the presenter is installed, so a box shown through it finds its
  // window. Close undoes the two in the opposite order, before the window is destroyed.
  g_messageBoxParent = m_window;
  System::SetMessageBoxPresenter(ShowSdlMessageBox, true);
  return true;
}

void Window::Close()
{
  if (!m_window)
    return;
  System::SetMessageBoxPresenter(nullptr);
  g_messageBoxParent = nullptr;
  SDL_DestroyWindow(m_window);
  m_window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::ProcessEvents()
{
  if (!m_window)
    return;
  SDL_Event event;
  while (SDL_PollEvent(&event))
    Dispatch(event);
  // No event followed the focus gain in this batch, so no press caused it and it is reported as by
  // code.
  if (m_activationPending)
    ReportActivation(false);
  // Messages other threads asked for are shown from here.
  System::ShowQueuedMessages();
}

// Several SDL events can tell of the same change, such as shown and then restored; the callback
// hears of it once.
void Window::SetVisible(bool visible)
{
  if (visible == m_visible)
    return;
  m_visible = visible;
  if (m_callbacks.visibility)
    m_callbacks.visibility(visible);
}

void Window::ReportActivation(bool byPointer)
{
  // Cleared before the callback, so events dispatched from inside it do not report the same gain
  // again.
  m_activationPending = false;
  if (m_callbacks.activation)
    m_callbacks.activation(byPointer ? Activation::ByPointer : Activation::ByCode);
}

// Without a window or a known display the orientation passed on is unknown, which maps to
// landscape.
DisplayOrientation Window::Orientation() const
{
  const int display = m_window ? SDL_GetWindowDisplayIndex(m_window) : -1;
  return OrientationFromSdl(display < 0 ? SDL_ORIENTATION_UNKNOWN : SDL_GetDisplayOrientation(display));
}

void Window::Dispatch(const SDL_Event& event)
{
  // Focus events do not settle a pending gain: a loss right after it cancels it, and only the
  // deactivation is reported.
  const bool focusEvent = event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                                            event.window.event == SDL_WINDOWEVENT_FOCUS_LOST);
  // Reported before the event itself is handled, so the engine learns of the activation ahead of
  // the press that caused it.
  if (m_activationPending && !focusEvent)
    ReportActivation(event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN);
  PointerEvent pointer;
  pointer.device = PointerDevice::Mouse;
  pointer.pointerId = kMousePointerId;
  bool isPointer = false;
  switch (event.type) {
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP:
    // SDL can also send mouse events made up from touches; passing them on would report each touch
    // twice.
    if (event.button.which == SDL_TOUCH_MOUSEID)
      break; // the touch events themselves are reported
    if (event.type == SDL_MOUSEBUTTONDOWN)
      m_buttons |= ButtonBit(event.button.button);
    else
      m_buttons &= ~ButtonBit(event.button.button);
    pointer.action = event.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Pressed : PointerAction::Released;
    pointer.x = static_cast<float>(event.button.x);
    pointer.y = static_cast<float>(event.button.y);
    isPointer = true;
    break;
  case SDL_MOUSEMOTION:
    if (event.motion.which == SDL_TOUCH_MOUSEID)
      break;
    // Replaces the held buttons rather than adjusting them, so a release that never arrived is
    // corrected by the next motion.
    m_buttons = ButtonsFromSdlState(event.motion.state);
    pointer.action = PointerAction::Moved;
    pointer.x = static_cast<float>(event.motion.x);
    pointer.y = static_cast<float>(event.motion.y);
    isPointer = true;
    break;
  case SDL_MOUSEWHEEL: {
    if (event.wheel.which == SDL_TOUCH_MOUSEID)
      break;
    // A flipped wheel reports its direction reversed, so it is negated back: y = -2 flipped gives
    // 2 notches and a delta of 240.
    const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
    pointer.action = PointerAction::Wheel;
    pointer.wheelDelta = notches * 120;
    pointer.x = static_cast<float>(event.wheel.mouseX);
    pointer.y = static_cast<float>(event.wheel.mouseY);
    isPointer = true;
    break;
  }
  case SDL_FINGERDOWN:
  case SDL_FINGERMOTION:
  case SDL_FINGERUP: {
    // SDL gives finger positions as fractions of the window, so they are scaled by its size: x =
    // 0.25 in a window 800 wide is 200. Without a window the size is 0 and so is the position.
    float w = 0, h = 0;
    Size(w, h);
    pointer.device = PointerDevice::Touch;
    pointer.pointerId = event.tfinger.fingerId;
    pointer.action = event.type == SDL_FINGERDOWN ? PointerAction::Pressed
                     : event.type == SDL_FINGERUP ? PointerAction::Released
                                                  : PointerAction::Moved;
    pointer.x = event.tfinger.x * w;
    pointer.y = event.tfinger.y * h;
    pointer.inContact = event.type != SDL_FINGERUP;
    // A finger down counts as the left button. Touch is reported from here, with isPointer left
    // false, because the common mouse part below would overwrite these fields with the mouse's
    // buttons.
    pointer.leftButton = pointer.inContact;
    if (m_callbacks.pointer)
      m_callbacks.pointer(pointer);
    break;
  }
  case SDL_TEXTINPUT: m_textBox.Type(event.text.text); break;
  case SDL_KEYDOWN:
  case SDL_KEYUP:
    // Key repeats arrive as further key-down events, so holding the key goes on erasing. The key
    // is still reported below, after the text has changed.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_BACKSPACE)
      m_textBox.EraseLast();
    // Keys without a virtual-key code give 0 and are not reported.
    if (const uint8_t key = VirtualKeyFromSdl(event.key.keysym.sym); key && m_callbacks.key)
      m_callbacks.key({key, event.type == SDL_KEYDOWN});
    break;
  case SDL_WINDOWEVENT:
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (m_callbacks.size)
        m_callbacks.size(static_cast<float>(event.window.data1), static_cast<float>(event.window.data2));
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: SetVisible(true); break;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED: SetVisible(false); break;
    // Only noted here; the next event shows whether a press brought the focus.
    case SDL_WINDOWEVENT_FOCUS_GAINED: m_activationPending = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      m_activationPending = false;
      if (m_callbacks.activation)
        m_callbacks.activation(Activation::Deactivated);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      if (m_callbacks.close)
        m_callbacks.close();
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      if (m_callbacks.dpi)
        m_callbacks.dpi();
      break;
    default: break;
    }
    break;
  case SDL_DISPLAYEVENT:
    // Only the window's own display turning matters.
    if (event.display.event == SDL_DISPLAYEVENT_ORIENTATION && m_callbacks.orientation &&
        (!m_window || int(event.display.display) == SDL_GetWindowDisplayIndex(m_window)))
      m_callbacks.orientation(OrientationFromSdl(event.display.data1));
    break;
  // SDL also sends a quit when its last window is asked to close, so one request can reach the
  // close callback twice.
  case SDL_QUIT:
    if (m_callbacks.close)
      m_callbacks.close();
    break;
  default:
    break;
  }
  // Mouse events share this step, which gives the buttons as they stand after the event. Releasing
  // left while right is held still reports contact; releasing the last button does not.
  if (isPointer) {
    pointer.leftButton = (m_buttons & kLeft) != 0;
    pointer.rightButton = (m_buttons & kRight) != 0;
    pointer.middleButton = (m_buttons & kMiddle) != 0;
    pointer.inContact = m_buttons != 0;
    if (m_callbacks.pointer)
      m_callbacks.pointer(pointer);
  }
}

// Gives 0 by 0 without a window.
void Window::Size(float& width, float& height) const
{
  int w = 0, h = 0;
  if (m_window)
    SDL_GetWindowSize(m_window, &w, &h);
  width = static_cast<float>(w);
  height = static_cast<float>(h);
}

void Window::SetSize(int width, int height)
{
  if (m_window && width > 0 && height > 0)
    SDL_SetWindowSize(m_window, width, height);
}

int ShowSdlMessageBox(const char* title, const char* text, const char* button1, const char* button2)
{
  SDL_MessageBoxButtonData buttons[2] = {};
  int count = 0;
  // The first button is always present, as "OK" if it has no text, and answers to Return. A second
  // one is added only when it has text, and answers to Escape.
  buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, button1 && *button1 ? button1 : "OK"};
  if (button2 && *button2)
    buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, button2};
  SDL_MessageBoxData data{};
  data.flags = SDL_MESSAGEBOX_INFORMATION;
  data.window = g_messageBoxParent.load();
  data.title = title ? title : "";
  data.message = text ? text : "";
  data.numbuttons = count;
  data.buttons = buttons;
  // SDL leaves -1 when the box is closed without a button, which the last line turns into 0.
  int chosen = -1;
  if (SDL_ShowMessageBox(&data, &chosen) != 0)
    return 1; // no box could be shown: as without a window
  return chosen == 1 || chosen == 2 ? chosen : 0;
}

void SetOpenWindowMinimumSize(int width, int height)
{
  // Read once, so the check and the call use the same pointer.
  SDL_Window* window = g_messageBoxParent.load();
  if (window && width > 0 && height > 0)
    SDL_SetWindowMinimumSize(window, width, height);
}

} // namespace Platform::Window
