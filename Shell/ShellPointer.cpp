/*
 * Converts a window pointer event into the engine's point, then hands that point to the engine's
 * mouse and touch handlers and records for the game which kind of device sent it.
 */
#include "Shell/ShellPointer.h"

#include "Src/Game/ovMouseInput.h"

Zarn::SPointerPoint ToEnginePoint(const Platform::Window::PointerEvent& event)
{
  using Platform::Window::PointerDevice;
  Zarn::SPointerPoint point;
  point.device = event.device == PointerDevice::Touch ? Zarn::EPointerDevice::Touch
                 : event.device == PointerDevice::Pen ? Zarn::EPointerDevice::Pen
                                                       : Zarn::EPointerDevice::Mouse;
  point.id = int32_t(event.pointerId);
  point.x = event.x;
  point.y = event.y;
  point.leftButton = event.leftButton;
  point.rightButton = event.rightButton;
  point.middleButton = event.middleButton;
  point.inContact = event.inContact;
  point.wheelDelta = event.wheelDelta;
  return point;
}

void HandPointerToEngine(const Zarn::SPointerPoint& point)
{
  Zarn::OnMousePointer(point);
  Zarn::OnTouchPointer(point);
  // A pen counts as a mouse here. Relaxed order keeps the store atomic but orders no other memory
  // around it.
  Ovenfly::g_bMouseInputActive.store(point.device != Zarn::EPointerDevice::Touch, std::memory_order_relaxed);
}
