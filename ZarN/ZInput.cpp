#include "ZarN/ZInput.h"

#include "Platform/System/Counter.h"
#include "Platform/System/CriticalSection.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZTimer.h"

#include <algorithm>

namespace Zarn {

SInputState g_Input;

namespace {

// Guards what the entry points share with the frame steps: the incoming
// table, the live and accumulating records and the mouse fields. Held only
// for the length of one step, so an entry point never waits for a frame.
Platform::System::CriticalSection g_inputLock;

constexpr float kNoHoverPosition = -1000000.0f;
constexpr float kWheelDeltaPerNotch = 120.0f;
constexpr uint64_t kContactTimeoutSeconds = 5;

// The raw counter: entry points run on the UI thread and must not touch the
// engine clock's bookkeeping.
uint64_t CounterNow()
{
  uint64_t value = 0;
  if (!Platform::System::QueryPerformanceCounter(value))
    value = 0;
  return value;
}

// A viewport that does not exist yet counts as one pixel, so early events
// give finite positions.
float ViewportWidth() { return float(std::max<uint32_t>(g_Engine.viewportWidth, 1)); }
float ViewportHeight() { return float(std::max<uint32_t>(g_Engine.viewportHeight, 1)); }
float ViewportAspect() { return ViewportWidth() / ViewportHeight(); }
// The viewport's corner in window pixels: past the bars beside the back
// buffer, then its own inside it.
float ViewportLeft() { return float(g_Engine.bufferX + g_Engine.viewportX); }
float ViewportTop() { return float(g_Engine.bufferY + g_Engine.viewportY); }

void SetButton(int code, bool pressed)
{
  g_Input.accumulating.keys[code] = g_Input.accumulating.keys[code] || pressed;
  g_Input.live.keys[code] = pressed;
}

// Pixels per second of a current record against the previous frame, or
// false when it was not down in both frames or no time passed.
bool RecordVelocity(int index, float& dx, float& dy)
{
  if (index < 0 || index >= kMaxPointers)
    return false;
  const SPointerTable& now = g_Input.current;
  const SPointerTable& before = g_Input.previous;
  const SPointerRecord& a = now.records[index];
  const SPointerRecord& b = before.records[index];
  if (!a.down || !b.down || !(before.frameTime < now.frameTime))
    return false;
  const float dt = now.frameTime - before.frameTime;
  dx = (a.x - b.x) / dt;
  dy = (a.y - b.y) / dt;
  return true;
}

} // namespace

void OnMousePointer(const SPointerPoint& point)
{
  if (point.device == EPointerDevice::Touch)
    return;
  Platform::System::CriticalSectionLock lock(g_inputLock);
  SetButton(kKeyMouseLeft, point.leftButton);
  SetButton(kKeyMouseRight, point.rightButton);
  SetButton(kKeyMouseMiddle, point.middleButton);
  g_Input.mouseX = (point.x * g_Engine.scaleX - ViewportLeft()) * 2.0f / ViewportWidth() - 1.0f;
  g_Input.mouseY = (point.y * g_Engine.scaleY - ViewportTop()) * 2.0f / ViewportHeight() - 1.0f;
  g_Input.accumulating.wheel += float(point.wheelDelta) / kWheelDeltaPerNotch;
  g_Input.mouseLeftHeld = point.leftButton;
}

void OnTouchPointer(const SPointerPoint& point)
{
  if (point.device != EPointerDevice::Touch)
    return;
  Platform::System::CriticalSectionLock lock(g_inputLock);
  SPointerRecord* record = FindPointerSlot(point.id);
  if (!record)
    return;
  record->inContact = point.inContact;
  // Down stays set until the frame step, so a tap between frames is seen.
  record->down = record->down || record->inContact;
  record->x = g_Engine.scaleX * point.x - ViewportLeft();
  record->y = g_Engine.scaleY * point.y - ViewportTop();
}

void OnKeyDown(uint32_t virtualKey)
{
  Platform::System::CriticalSectionLock lock(g_inputLock);
  const uint8_t key = uint8_t(virtualKey & 0xFF);
  g_Input.live.keys[key] = 1;
  g_Input.accumulating.keys[key] = 1;
}

void OnKeyUp(uint32_t virtualKey)
{
  Platform::System::CriticalSectionLock lock(g_inputLock);
  g_Input.live.keys[virtualKey & 0xFF] = 0;
}

SPointerRecord* FindPointerSlot(int32_t id)
{
  Platform::System::CriticalSectionLock lock(g_inputLock);
  const uint64_t now = CounterNow();
  SIncomingPointers& incoming = g_Input.incoming;
  for (int i = 0; i < incoming.count; ++i) {
    if (incoming.records[i].id == id) {
      incoming.records[i].timestamp = now;
      return &incoming.records[i];
    }
  }
  if (incoming.count >= kMaxPointers)
    return nullptr;
  SPointerRecord& record = incoming.records[incoming.count++];
  record = SPointerRecord{};
  record.id = id;
  record.timestamp = now;
  return &record;
}

void UpdatePointers()
{
  Platform::System::CriticalSectionLock lock(g_inputLock);
  SPointerTable& current = g_Input.current;

  g_Input.previous = current;

  // A record down last frame stays one more frame, up; the others go.
  for (int i = 0; i < kMaxPointers; ++i) {
    SPointerRecord& record = current.records[i];
    if (i >= current.count)
      record.id = -1;
    else if (record.id != -1) {
      if (g_Input.previous.records[i].down)
        record.down = 0;
      else
        record.id = -1;
    }
  }

  current.frameTime = ReadFrameClock();

  SIncomingPointers& incoming = g_Input.incoming;
  bool consumed[kMaxPointers] = {};
  for (int i = 0; i < incoming.count; ++i) {
    for (SPointerRecord& record : current.records) {
      if (record.id != -1 && record.id == incoming.records[i].id) {
        record = incoming.records[i];
        consumed[i] = true;
        break;
      }
    }
  }
  int slot = 0;
  for (int i = 0; i < incoming.count; ++i) {
    if (consumed[i])
      continue;
    while (slot < kMaxPointers && current.records[slot].id != -1)
      ++slot;
    if (slot >= kMaxPointers)
      break; // no room: the contact comes back with its next event
    current.records[slot++] = incoming.records[i];
  }

  current.count = 0;
  for (int i = 0; i < kMaxPointers; ++i)
    if (current.records[i].id != -1)
      current.count = i + 1;

  // Carry over the contacts still down; a lifted one is down once more (the
  // frame that delivered the lift) and a silent one times out.
  const uint64_t now = CounterNow();
  const uint64_t timeout = kContactTimeoutSeconds * g_Engine.counterFrequency;
  incoming.count = 0;
  for (int i = 0; i < current.count; ++i) {
    const SPointerRecord& record = current.records[i];
    if (record.id == -1 || !record.down)
      continue;
    if (now > record.timestamp && now - record.timestamp >= timeout)
      continue;
    SPointerRecord& carried = incoming.records[incoming.count++];
    carried = record;
    carried.down = record.inContact;
  }
}

void UpdateKeyboard()
{
  Platform::System::CriticalSectionLock lock(g_inputLock);
  const SPointerTable& current = g_Input.current;

  g_Input.activeRecord = 0;
  for (int i = 0; i < current.count; ++i) {
    if (current.records[i].id != -1 && current.records[i].down) {
      g_Input.activeRecord = i;
      break;
    }
  }

  // One finger drives the left button and the mouse position, unless the
  // real left button is held.
  if (!g_Input.mouseLeftHeld) {
    const SPointerRecord& active = current.records[g_Input.activeRecord];
    if (current.count != 0 && active.down) {
      g_Input.accumulating.keys[kKeyMouseLeft] = 1;
      g_Input.touchEmulationCountdown = 2;
      g_Input.mouseX = active.x * 2.0f / ViewportWidth() - 1.0f;
      g_Input.mouseY = active.y * 2.0f / ViewportHeight() - 1.0f;
    } else if (g_Input.touchEmulationCountdown > 0) {
      g_Input.accumulating.keys[kKeyMouseLeft] = 0;
      if (--g_Input.touchEmulationCountdown == 0) {
        g_Input.mouseX = kNoHoverPosition;
        g_Input.mouseY = kNoHoverPosition;
      }
    }
  }

  g_Input.live.wheel = 0.0f;
  g_Input.previousFrame = g_Input.frame;
  g_Input.frame = g_Input.accumulating;
  g_Input.accumulating = g_Input.live;
}

void GetMousePosition(float& x, float& y)
{
  Platform::System::CriticalSectionLock lock(g_inputLock);
  x = g_Input.mouseX;
  y = g_Input.mouseY;
}

void GetPointerPosition(int index, float& x, float& y)
{
  if (index < 0 || index >= kMaxPointers) {
    x = 0.0f;
    y = 0.0f;
    return;
  }
  const SPointerRecord& record = g_Input.current.records[index];
  const float aspect = ViewportAspect();
  x = aspect * (2.0f * record.x / ViewportWidth()) - aspect;
  y = 1.0f - 2.0f * record.y / ViewportHeight();
}

float GetPointerSpeedX(int index)
{
  float dx = 0.0f, dy = 0.0f;
  if (!RecordVelocity(index, dx, dy))
    return 0.0f;
  return dx * 2.0f * ViewportAspect() / ViewportWidth();
}

void GetActivePointerSpeed(float& x, float& y) { GetPointerSpeed(g_Input.activeRecord, x, y); }

void GetPointerSpeed(int index, float& x, float& y)
{
  float dx = 0.0f, dy = 0.0f;
  if (!RecordVelocity(index, dx, dy)) {
    x = 0.0f;
    y = 0.0f;
    return;
  }
  x = dx * 2.0f * ViewportAspect() / ViewportWidth();
  y = dy * (-2.0f / ViewportHeight());
}

void ResetInput()
{
  Platform::System::CriticalSectionLock lock(g_inputLock);
  g_Input = SInputState{};
}

} // namespace Zarn
