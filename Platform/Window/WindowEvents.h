#pragma once
#include <cstdint>
#include <functional>

// What the window reports to the engine, as plain values.
namespace Platform::Window {

enum class PointerDevice : uint8_t { Touch = 0, Pen = 1, Mouse = 2 };
enum class PointerAction : uint8_t { Pressed, Moved, Released, Wheel };

// Positions are in window units from the top-left corner of the client area.
struct PointerEvent {
  PointerDevice device = PointerDevice::Mouse;
  PointerAction action = PointerAction::Moved;
  int64_t pointerId = 0;  // 1 for the mouse; the finger's id for touch
  float x = 0, y = 0;
  bool inContact = false; // a finger on the surface, or a mouse button held
  bool leftButton = false, rightButton = false, middleButton = false;
  int wheelDelta = 0;     // 120 per notch, positive away from the user
};

// virtualKey: the key's virtual-key code (letters 'A'-'Z', digits '0'-'9',
// Escape 27, arrows 37-40, keypad digits 96-105, ...).
struct KeyEvent {
  uint8_t virtualKey = 0;
  bool down = false;
};

// How the window came to have the focus, or that it lost it.
enum class Activation : uint8_t { ByCode = 0, Deactivated = 1, ByPointer = 2 };

// The display's orientation as the engine keeps it: landscape 1, portrait 2,
// flipped landscape 4, flipped portrait 8.
enum class DisplayOrientation : uint8_t { Landscape = 1, Portrait = 2, LandscapeFlipped = 4, PortraitFlipped = 8 };

struct WindowCallbacks {
  std::function<void(const PointerEvent&)> pointer;
  std::function<void(const KeyEvent&)> key;
  std::function<void(float width, float height)> size;
  std::function<void(bool visible)> visibility;
  std::function<void(Activation)> activation;
  std::function<void()> close;
  // The window moved to a display of another scale.
  std::function<void()> dpi;
  std::function<void(DisplayOrientation)> orientation;
};

} // namespace Platform::Window
