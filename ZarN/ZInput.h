#pragma once
#include <cstdint>

// Input: the window's entry points (UI thread) and the per-frame input state
// the frame steps build from them (game thread).
namespace Zarn {

constexpr int kMaxPointers = 8;

// Virtual-key codes of the mouse buttons in the key-state records.
constexpr int kKeyMouseLeft = 1;
constexpr int kKeyMouseRight = 2;
constexpr int kKeyMouseMiddle = 4;

// One touch contact. x and y are back-buffer pixels from the viewport's
// top-left corner; the timestamp is the counter value of the last event.
struct SPointerRecord {
  uint8_t down = 0;
  uint8_t inContact = 0;
  int32_t id = -1; // -1: free
  float x = 0.0f;
  float y = 0.0f;
  uint64_t timestamp = 0;
};

struct SIncomingPointers {
  SPointerRecord records[kMaxPointers];
  int count = 0;
};

struct SPointerTable {
  float frameTime = 0.0f;
  SPointerRecord records[kMaxPointers];
  int count = 0; // highest used index + 1
};

// Indexed by the low byte of the virtual-key code: 1 while held.
struct SKeyState {
  uint8_t keys[256] = {};
  float wheel = 0.0f; // notches
};

struct SInputState {
  SIncomingPointers incoming;
  SPointerTable current;
  SPointerTable previous;

  SKeyState live;          // held right now
  SKeyState accumulating;  // down at any moment since the last frame step
  SKeyState frame;         // this frame's keys, read by the game
  SKeyState previousFrame; // the frame before

  // Normalized to -1..+1 across the viewport, +1 right and bottom; written
  // by the entry points, so other threads read it with GetMousePosition.
  float mouseX = 0.0f;
  float mouseY = 0.0f;
  bool mouseLeftHeld = false;
  int touchEmulationCountdown = -1;
  int activeRecord = 0; // first current record that is down, else 0
};

extern SInputState g_Input;

enum class EPointerDevice { Touch, Mouse, Pen };

// One pointer event as the window reports it; position in panel units.
struct SPointerPoint {
  EPointerDevice device = EPointerDevice::Mouse;
  int32_t id = 0;
  float x = 0.0f;
  float y = 0.0f;
  bool leftButton = false;
  bool rightButton = false;
  bool middleButton = false;
  bool inContact = false;
  int wheelDelta = 0; // 120 per notch
};

// Entry points (UI thread). Every pointer event goes to both pointer entry
// points; each ignores the devices that are not its own.
void OnMousePointer(const SPointerPoint& point);
void OnTouchPointer(const SPointerPoint& point);
void OnKeyDown(uint32_t virtualKey);
void OnKeyUp(uint32_t virtualKey);

// The incoming record for a contact (found or appended), or null when eight
// are in use. The caller holds the input lock (OnTouchPointer does).
SPointerRecord* FindPointerSlot(int32_t id);

// Frame steps, run by the pump: pointers first, then keyboard.
void UpdatePointers();
void UpdateKeyboard();

// The mouse position, read under the input lock (the entry points write it).
void GetMousePosition(float& x, float& y);

// Position of a current record in screen units: y up, x spanning
// -aspect..+aspect.
void GetPointerPosition(int index, float& x, float& y);
// Horizontal speed of a current record in screen units per second.
float GetPointerSpeedX(int index);
// Speed of a current record in screen units per second, y up; 0 unless it
// was down at both frame steps and time advanced.
void GetPointerSpeed(int index, float& x, float& y);
// Speed of the active record in screen units per second, y up.
void GetActivePointerSpeed(float& x, float& y);

// Returns the input state to its start (tests and a new engine life).
void ResetInput();

} // namespace Zarn
