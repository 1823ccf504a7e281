#pragma once
#include "Platform/Gfx/GfxTypes.h"

#include <memory>

namespace Platform::Gfx {

class Device;
class Presenter;
class Texture;

// One B8G8R8A8 buffer that is drawn into and handed to a presenter: the
// window's picture, or a smaller one shown centred in the window's size
// between black bars.
class SwapChain {
public:
  SwapChain(Device& device, int width, int height, Presenter& presenter);

  // Usable as render target and as shader resource. Resizing replaces it.
  const std::shared_ptr<Texture>& Buffer() const { return m_buffer; }
  // The window's size; the picture drawn, when given, no larger than it.
  void ResizeBuffers(int width, int height, int pictureWidth = 0, int pictureHeight = 0);
  // Answers DeviceRemoved, without presenting, once the device is removed.
  PresentResult Present();

private:
  Device& m_device;
  Presenter& m_presenter;
  std::shared_ptr<Texture> m_buffer;
  // The window's frame around a smaller picture; empty while they are one.
  std::shared_ptr<Texture> m_framed;
};

} // namespace Platform::Gfx
