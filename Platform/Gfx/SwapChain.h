#pragma once
#include "Platform/Gfx/GfxTypes.h"

#include <memory>

namespace Platform::Gfx {

class Device;
class Presenter;
class Texture;

// One B8G8R8A8 buffer that is drawn into and handed to a presenter.
class SwapChain {
public:
  SwapChain(Device& device, int width, int height, Presenter& presenter);

  // Usable as render target and as shader resource. Resizing replaces it.
  const std::shared_ptr<Texture>& Buffer() const { return m_buffer; }
  void ResizeBuffers(int width, int height);
  // Answers DeviceRemoved, without presenting, once the device is removed.
  PresentResult Present();

private:
  Device& m_device;
  Presenter& m_presenter;
  std::shared_ptr<Texture> m_buffer;
};

} // namespace Platform::Gfx
