/*
 * Answers the screens' pointer questions from the mouse button or from one followed touch slot. In
 * touch mode an update calls BeginTouchFrame() first and then asks for presses, releases and
 * positions; an accepted press or release is held until the next BeginTouchFrame(), so later
 * callers in that frame get the same answer. The answers share g_tracker, in which a new touch
 * counts as a press only in the expected slot. UpdatePointerMotion() feeds a short speed history
 * that is cleared when the followed finger goes.
 */
#include "Src/Game/ovPointerInput.h"

#include <algorithm>
#include <array>
#include <utility>

#include "Framework/Core/Application/ulInputModule.h"
#include "Framework/Core/Application/ulMappedInput.h"
#include "Src/Game/ovMouseInput.h"
#include "ZarN/ZInput.h"

namespace Ovenfly {

// Binding pairs key i with reader i. The values are constexpr because MakeReaders() uses them as
// template arguments.
constexpr int kGameKeys[kGameKeyCount] = {37, 39, 38, 40, 27, 'C', 'D', 'L', 'N', 'O', 'R', 'S',
                                          'U', 96, 97, 98, 99, 100, 101, 102, 103, 104, 105};

namespace {

using Ulmara::Vector2;

constexpr int kTouchSlots = 6;
constexpr int kHistory = 5;

struct STouchTracker {
  bool tracking = false;
  // Stays set after tracking ends, so that SetPointerCaptured() can take the same finger back; -1
  // until a press is accepted after a reset.
  int trackedSlot = -1;
  int expectedSlot = 0;
  // Slots whose touch has been dealt with. ExpectLowestFreeSlot() passes over them, so a finger
  // resting in slot 0 does not block a press in slot 1.
  bool seen[kTouchSlots] = {};
  bool pressPending = false;
  bool releasePending = false;
  Vector2 stored;
};

STouchTracker g_tracker;
Vector2 g_history[kHistory]; // newest first
Vector2 g_smoothed;

bool DownNow(int slot) { return Zarn::g_Input.current.records[slot].down != 0; }
bool DownBefore(int slot) { return Zarn::g_Input.previous.records[slot].down != 0; }

Vector2 SlotPosition(int slot)
{
  Vector2 position;
  Zarn::GetPointerPosition(slot, position.x, position.y);
  return position;
}

bool MouseLeftNow() { return Zarn::g_Input.frame.keys[Zarn::kKeyMouseLeft] != 0; }
bool MouseLeftBefore() { return Zarn::g_Input.previousFrame.keys[Zarn::kKeyMouseLeft] != 0; }

Vector2 MousePosition()
{
  Vector2 position;
  Ulmara::CMappedInput::GetMousePosition(position.x, position.y);
  return position;
}

// The lowest slot without a known touch; unchanged when all are known.
void ExpectLowestFreeSlot()
{
  for (int slot = 0; slot < kTouchSlots; ++slot)
    if (!g_tracker.seen[slot]) {
      g_tracker.expectedSlot = slot;
      return;
    }
}

void ClearMotion()
{
  std::fill(std::begin(g_history), std::end(g_history), Vector2{});
  g_smoothed = {};
}

// The key is a template argument because a state function takes no parameters, so each key needs a
// function of its own.
template <int Key>
bool ReadKey()
{
  return Zarn::g_Input.frame.keys[Key] != 0;
}

template <int... Index>
constexpr auto MakeReaders(std::integer_sequence<int, Index...>)
{
  return std::array<Ulmara::CMappedInput::StateFunction, sizeof...(Index)>{&ReadKey<kGameKeys[Index]>...};
}

} // namespace

// With the mouse, position is written even when the answer is false; with touch, only a press
// writes it.
bool IsPointerPressed(Vector2& position)
{
  bool pressed = false;
  if (!g_bMouseInput) {
    pressed = IsTouchPressed(position);
  } else {
    position = MousePosition();
    pressed = MouseLeftNow() && !MouseLeftBefore();
  }
  if (pressed)
    g_bMousePointer = g_bMouseInputActive.load(std::memory_order_relaxed);
  return pressed;
}

bool IsPointerReleased(Vector2& position)
{
  if (!g_bMouseInput)
    return IsTouchReleased(position);
  position = MousePosition();
  return !MouseLeftNow() && MouseLeftBefore();
}

Vector2 GetPointerPosition() { return g_bMouseInput ? MousePosition() : GetTouchPosition(); }

// Letting go leaves the slot marked as seen and trackedSlot in place: the finger still down cannot
// press again, but it can be captured again.
void SetPointerCaptured(bool captured)
{
  if (g_bMouseInput)
    return;
  // Let go and taken back by another handler of the same press (the coins
  // after the appliances): keep following the finger that pressed, or its
  // release would never be seen.
  if (captured && !g_tracker.tracking && g_tracker.trackedSlot >= 0 && DownNow(g_tracker.trackedSlot))
    g_tracker.expectedSlot = g_tracker.trackedSlot;
  g_tracker.tracking = captured;
  if (!captured)
    ExpectLowestFreeSlot();
}

void BeginTouchFrame()
{
  g_tracker.pressPending = g_tracker.releasePending = false;
  if (g_tracker.tracking)
    g_tracker.stored = SlotPosition(g_tracker.trackedSlot);
  else
    g_smoothed = {};
}

void ResetPointerTracking()
{
  g_tracker.pressPending = g_tracker.releasePending = false;
  g_tracker.tracking = false;
  g_tracker.trackedSlot = -1;
  g_tracker.expectedSlot = 0;
  // Runs downwards so that the lowest free slot is written last: with fingers in slots 0 and 1 the
  // result is 2, and with all six down it stays 0.
  for (int slot = kTouchSlots - 1; slot >= 0; --slot) {
    g_tracker.seen[slot] = DownNow(slot);
    if (!g_tracker.seen[slot])
      g_tracker.expectedSlot = slot;
  }
  ClearMotion();
}

void UpdatePointerMotion()
{
  // Shifts from the end because the two ranges overlap; the oldest speed drops out.
  std::copy_backward(std::begin(g_history), std::end(g_history) - 1, std::end(g_history));
  g_history[0] = {};
  if (!g_tracker.tracking) {
    g_smoothed = {};
    return;
  }
  Zarn::GetPointerSpeed(g_tracker.trackedSlot, g_history[0].x, g_history[0].y);
  Vector2 sum;
  int count = 0;
  // Resting frames are left out of the average: x speeds of 4, 0, 2, 0, 0 give 6 / 2 = 3.
  for (const Vector2& entry : g_history)
    if (entry.x != 0.0f || entry.y != 0.0f) {
      sum.x += entry.x;
      sum.y += entry.y;
      ++count;
    }
  g_smoothed = count ? Vector2{sum.x / float(count), sum.y / float(count)} : Vector2{};
}

Vector2 GetSmoothedPointerMotion() { return g_smoothed; }

bool IsTouchPressed(Vector2& position)
{
  // Tested before tracking, which the accepted press has already set.
  if (g_tracker.pressPending) {
    position = g_tracker.stored;
    return true;
  }
  if (g_tracker.tracking)
    return false;
  for (int slot = 0; slot < kTouchSlots; ++slot) {
    if (!DownNow(slot) || DownBefore(slot) || g_tracker.seen[slot])
      continue;
    g_tracker.seen[slot] = true;
    if (slot == g_tracker.expectedSlot) {
      g_tracker.trackedSlot = slot;
      g_tracker.pressPending = g_tracker.tracking = true;
      g_tracker.stored = position = SlotPosition(slot);
      RefreshExpectedTouch();
      return true;
    }
    RefreshExpectedTouch();
  }
  return false;
}

bool IsTouchReleased(Vector2& position)
{
  if (g_tracker.releasePending) {
    position = g_tracker.stored;
    return true;
  }
  bool released = false;
  for (int slot = 0; slot < kTouchSlots; ++slot) {
    if (DownNow(slot) || !DownBefore(slot))
      continue;
    // Freed before RefreshExpectedTouch(), which looks for the lowest slot not seen.
    g_tracker.seen[slot] = false;
    // An accepted press made expectedSlot the tracked slot, so another finger lifting does not end
    // the drag.
    if (slot == g_tracker.expectedSlot && g_tracker.tracking) {
      released = true;
      position = g_tracker.stored;
      g_tracker.tracking = false;
      g_tracker.releasePending = true;
    }
    RefreshExpectedTouch();
  }
  return released;
}

Vector2 GetTouchPosition()
{
  // Also refreshes the position that a later release reports.
  if (g_tracker.tracking)
    return g_tracker.stored = SlotPosition(g_tracker.trackedSlot);
  for (int slot = 0; slot < kTouchSlots; ++slot)
    if (DownNow(slot) && !DownBefore(slot))
      return g_tracker.stored = SlotPosition(slot);
  return g_tracker.stored;
}

void RefreshExpectedTouch()
{
  if (g_tracker.tracking) {
    g_tracker.expectedSlot = g_tracker.trackedSlot;
    return;
  }
  ExpectLowestFreeSlot();
  ClearMotion();
}

void BindGameKeys(Ulmara::CMappedInput& input)
{
  static constexpr auto kReaders = MakeReaders(std::make_integer_sequence<int, kGameKeyCount>{});
  for (int i = 0; i < kGameKeyCount; ++i) {
    Ulmara::CMappedInput::SKey& key = input.Key(kGameKeys[i]);
    key.stateFunction = kReaders[i];
    key.valueFunction = nullptr;
  }
}

bool IsEscapePressed()
{
  constexpr int kEscapeKey = 27;
  Ulmara::CMappedInput* input = Ulmara::GetMappedInput();
  return input && input->Key(kEscapeKey).IsPressed();
}

void UnbindGameKeys(Ulmara::CMappedInput& input)
{
  for (int key : kGameKeys)
    input.Key(key) = Ulmara::CMappedInput::SKey{};
}

} // namespace Ovenfly
