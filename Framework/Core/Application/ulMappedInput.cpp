#include "Framework/Core/Application/ulMappedInput.h"

#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Application/ulEnginePump.h"
#include "ZarN/ZTimer.h"

#include <cmath>

namespace Ulmara {

namespace {
constexpr int kMouseLeft = 1;
}

CMappedInput::CMappedInput()
{
  m_pointers.resize(m_iDeviceCount);
  for (int d = 0; d < m_iDeviceCount; ++d)
    m_pointers[d].device = d;
  m_pointerVisible.assign(m_iDeviceCount, false);
  m_visibilityChanged.assign(m_iDeviceCount, false);
}

void CMappedInput::Update(float delta)
{
  for (int i = 0; i < kKeysPerDevice; ++i) {
    SKey& key = m_keys[i];
    if (key.stateFunction) {
      key.prevDown = key.down;
      key.down = key.stateFunction();
      key.heldTime = key.down ? key.heldTime + delta : 0.0f;
    }
    if (key.valueFunction)
      key.value = key.valueFunction();
  }
  UpdatePointer(m_pointers[0], delta);
  // The pointer's sprite takes the visibility once sprites exist.
  m_visibilityChanged[0] = false;
}

void CMappedInput::ReadEnginePointer(float& x, float& y, float& nx, float& ny)
{
  float px = 0.0f, py = 0.0f;
  EngineBridge::GetPointerPixels(px, py);
  const float width = float(EngineBridge::GetScreenWidth());
  const float height = float(EngineBridge::GetScreenHeight());
  nx = px * 2.0f / width - 1.0f;
  ny = py * 2.0f / height - 1.0f;
  x = (width / height) * nx;
  y = -ny;
}

void CMappedInput::UpdatePointer(SPointer& pointer, float delta)
{
  if ((pointer.flags & SPointer::Animated) && pointer.animation) {
    SPointerAnimation& anim = *pointer.animation;
    if (anim.playing && !anim.paused) {
      anim.t += (anim.reverse ? -anim.speed : anim.speed) * delta;
      if (anim.t >= 1.0f || anim.t < 0.0f) {
        if (anim.loop)
          anim.t += anim.reverse ? 1.0f : -1.0f;
        else
          anim.playing = false;
      }
    }
  }
  if (pointer.flags & SPointer::Follow) {
    pointer.prevX = pointer.x;
    pointer.prevY = pointer.y;
    float x = 0.0f, y = 0.0f;
    ReadEnginePointer(x, y, pointer.nx, pointer.ny);
    if (pointer.flags & SPointer::DeadZone) {
      if (std::fabs(x - pointer.prevX) < pointer.deadZone)
        x = pointer.prevX;
      if (std::fabs(y - pointer.prevY) < pointer.deadZone)
        y = pointer.prevY;
    }
    if (pointer.flags & SPointer::Smoothing) {
      x = pointer.prevX + (x - pointer.prevX) * pointer.smoothing;
      y = pointer.prevY + (y - pointer.prevY) * pointer.smoothing;
    }
    pointer.x = x;
    pointer.y = y;
  }
}

void CMappedInput::Resync()
{
  PumpEngine();
  for (int d = 0; d < m_iDeviceCount; ++d) {
    for (int i = 0; i < kKeysPerDevice; ++i) {
      SKey& key = m_keys[d * kKeysPerDevice + i];
      key.down = key.prevDown = key.stateFunction ? key.stateFunction() : false;
      key.value = 0.0f;
      key.heldTime = 0.0f;
    }
    SDeviceTime& times = m_deviceTimes[d];
    times.flag = false;
    times.resetTime = 0.0f;
    times.sinceReset = Zarn::GetTime() - times.resetTime;

    SPointer& pointer = m_pointers[d];
    ReadEnginePointer(pointer.x, pointer.y, pointer.nx, pointer.ny);
    pointer.prevX = pointer.x;
    pointer.prevY = pointer.y;
  }
}

bool CMappedInput::AnyKeyPressed() const
{
  for (int i = 0; i < kKeysPerDevice; ++i)
    if (m_keys[i].stateFunction && m_keys[i].IsPressed())
      return true;
  return false;
}

int CMappedInput::AddListener(Listener callback)
{
  int id = 0;
  while (id < int(m_listenerSlotFree.size()) && !m_listenerSlotFree[id])
    ++id;
  if (id == int(m_listenerSlotFree.size()))
    m_listenerSlotFree.push_back(false);
  else
    m_listenerSlotFree[id] = false;
  m_listeners.push_back({std::move(callback), id});
  return id;
}

void CMappedInput::RemoveListener(int id)
{
  for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
    if (it->id == id) {
      m_listeners.erase(it);
      m_listenerSlotFree[id] = true;
      return;
    }
  }
}

bool CMappedInput::GetPointerPosition(float& x, float& y) const
{
  if (!EngineBridge::IsKeyDown(kMouseLeft) || EngineBridge::WasKeyDown(kMouseLeft))
    return false;
  float mx = 0.0f, my = 0.0f;
  EngineBridge::GetMouseNormalized(mx, my);
  x = mx * (float(EngineBridge::GetScreenWidth()) / float(EngineBridge::GetScreenHeight()));
  y = -my;
  return true;
}

} // namespace Ulmara
