/*
 * Polls key slots through installed functions and turns the engine's pointer into a filtered
 * software pointer in scene units. Update does this for the slots and pointer of device 0, then
 * places the pointer's sprite; Resync rereads each device in the count without any filtering.
 * Listener and recogniser records are kept here as well. Code that needs the unfiltered mouse uses
 * the two position getters, which read the engine directly.
 */
#include "Framework/Core/Application/ulMappedInput.h"

#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Application/ulEnginePump.h"
#include "Framework/Core/Render/ulSprite2DNode.h"
#include "ZarN/ZInput.h"
#include "ZarN/ZTimer.h"

#include <cmath>

namespace Ulmara {

CMappedInput::CMappedInput()
{
  // These three vectors are sized once from m_iDeviceCount, while Resync loops to the current
  // count. Raising the count later means growing them too.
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
      // The old state must be saved before polling, since IsPressed compares the two. Held time
      // starts with the first pass that finds the key down: at a delta of 0.02, three such passes
      // give 0.06, and release returns it to 0.
      key.prevDown = key.down;
      key.down = key.stateFunction();
      key.heldTime = key.down ? key.heldTime + delta : 0.0f;
    }
    if (key.valueFunction)
      key.value = key.valueFunction();
  }
  UpdatePointer(m_pointers[0], delta);
  if (m_visibilityChanged[0]) {
    if (CSprite2DNode* sprite = m_pointers[0].sprite) {
      if (m_pointerVisible[0])
        sprite->m_uFlags |= ISceneNode::Flag_Drawn;
      else
        sprite->m_uFlags &= ~uint32_t(ISceneNode::Flag_Drawn);
    }
    m_visibilityChanged[0] = false;
  }
  m_framePressed.clear();
  m_frameHeld.clear();
}

CMappedInput::SRecogniser* CMappedInput::AddRecogniser()
{
  // The list holds pointers, so the address handed out stays valid while other records come and
  // go.
  m_recognisers.push_back(std::make_unique<SRecogniser>());
  return m_recognisers.back().get();
}

void CMappedInput::RemoveRecogniser(SRecogniser* record)
{
  m_recognisers.remove_if([record](const std::unique_ptr<SRecogniser>& held) { return held.get() == record; });
}

void CMappedInput::SetPointerVisible(bool visible, int device)
{
  // Out-of-range devices are ignored; the casts below rely on this check.
  if (device < 0 || device >= m_iDeviceCount)
    return;
  m_pointerVisible[size_t(device)] = visible;
  m_visibilityChanged[size_t(device)] = true;
}

void CMappedInput::ReadEnginePointer(float& x, float& y, float& nx, float& ny)
{
  const float px = Zarn::g_Input.current.records[0].x;
  const float py = Zarn::g_Input.current.records[0].y;
  const float width = float(EngineBridge::GetScreenWidth());
  const float height = float(EngineBridge::GetScreenHeight());
  // Maps pixels to -1..1 with y down, then to scene units with y up. On a 1280 by 720 screen,
  // pixel (960, 180) gives nx 0.5 and ny -0.5, so x is about 0.889 and y is 0.5.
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
        // Looping carries the overshoot over: 0.9 plus a step of 0.2 gives 1.1, which becomes 0.1;
        // in reverse, -0.1 becomes 0.9. Without looping t stays where it ended and playing stops.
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
    // Compared with the pointer's own last position, not the last raw reading, so a slow drift
    // adds up until it passes the dead zone. Each axis is tested alone.
    if (pointer.flags & SPointer::DeadZone) {
      if (std::fabs(x - pointer.prevX) < pointer.deadZone)
        x = pointer.prevX;
      if (std::fabs(y - pointer.prevY) < pointer.deadZone)
        y = pointer.prevY;
    }
    // Covers a fixed share of the remaining distance per pass, regardless of delta. With the
    // defaults, a gap of 0.04 shrinks to 0.02, then 0.01, which is inside the dead zone, so the
    // pointer rests there.
    if (pointer.flags & SPointer::Smoothing) {
      x = pointer.prevX + (x - pointer.prevX) * pointer.smoothing;
      y = pointer.prevY + (y - pointer.prevY) * pointer.smoothing;
    }
    pointer.x = x;
    pointer.y = y;
  }
  if (pointer.sprite)
    PlaceSprite(pointer);
}

void CMappedInput::PlaceSprite(const SPointer& pointer)
{
  CSprite2DNode& sprite = *pointer.sprite;
  // The offset turns with the pointer.
  const float c = std::cos(pointer.angle), s = std::sin(pointer.angle);
  // A positive angle turns the offset clockwise with y up: an offset of (0.1, 0) at a quarter turn
  // ends up 0.1 below the pointer.
  sprite.m_fX = pointer.x + pointer.offsetX * c + pointer.offsetY * s;
  sprite.m_fY = pointer.y - pointer.offsetX * s + pointer.offsetY * c;
  if (!(pointer.flags & SPointer::KeepSpriteRotation))
    sprite.m_data.m_fAngle = pointer.angle;
  sprite.m_data.m_fWidth = pointer.sizeX;
  sprite.m_data.m_fHeight = pointer.sizeY;
  if (!(pointer.flags & SPointer::Animated) && pointer.image) {
    sprite.m_data.SetTexture(pointer.image);
    sprite.m_data.SetTexCoords({0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f});
  }
}

void CMappedInput::Resync()
{
  // Pumped before the reads below, which take the engine's current input.
  PumpEngine();
  for (int d = 0; d < m_iDeviceCount; ++d) {
    for (int i = 0; i < kKeysPerDevice; ++i) {
      SKey& key = m_keys[d * kKeysPerDevice + i];
      // Setting both states alike keeps a held key from counting as pressed, now or at the next
      // Update.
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
    // With the previous position equal to the new one, the pointer jumps there instead of gliding
    // from its old place.
    pointer.prevX = pointer.x;
    pointer.prevY = pointer.y;
  }
}

bool CMappedInput::AnyKeyPressed() const
{
  // Looks at device 0. Slots without a state function are skipped because Update never refreshes
  // their states, so an old press could linger.
  for (int i = 0; i < kKeysPerDevice; ++i)
    if (m_keys[i].stateFunction && m_keys[i].IsPressed())
      return true;
  return false;
}

int CMappedInput::AddListener(Listener callback)
{
  // Takes the lowest free id: with 0, 1 and 2 given out and 1 removed, the next listener gets 1
  // and the one after gets 3. A caller must forget its id after removal, as it may soon name
  // another listener.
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
    // Ids in the list came from AddListener, so a match is a valid slot index; an unknown id
    // changes nothing.
    if (it->id == id) {
      m_listeners.erase(it);
      m_listenerSlotFree[id] = true;
      return;
    }
  }
}

bool CMappedInput::GetPointerPosition(float& x, float& y) const
{
  // True just in the frame the button goes down; otherwise x and y are left untouched.
  if (!Zarn::g_Input.frame.keys[Zarn::kKeyMouseLeft] || Zarn::g_Input.previousFrame.keys[Zarn::kKeyMouseLeft])
    return false;
  GetMousePosition(x, y);
  return true;
}

void CMappedInput::GetMousePosition(float& x, float& y)
{
  float mx = 0.0f, my = 0.0f;
  Zarn::GetMousePosition(mx, my);
  // Before the first frame the screen has no size yet: no aspect to apply.
  const float height = float(EngineBridge::GetScreenHeight());
  x = height > 0.0f ? mx * (float(EngineBridge::GetScreenWidth()) / height) : mx;
  y = -my;
}

} // namespace Ulmara
