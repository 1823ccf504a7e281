#include "Platform/Gfx/SwapChain.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Presenter.h"
#include "Platform/Gfx/Resources.h"

#include <algorithm>

namespace Platform::Gfx {

SwapChain::SwapChain(Device& device, int width, int height, Presenter& presenter)
    : m_device(device), m_presenter(presenter)
{
  ResizeBuffers(width, height);
}

void SwapChain::ResizeBuffers(int width, int height)
{
  TextureDesc desc;
  desc.width = std::clamp(width, 1, Device::kMaxTextureSize);
  desc.height = std::clamp(height, 1, Device::kMaxTextureSize);
  desc.format = Format::B8G8R8A8_UNORM;
  desc.bindFlags = BindRenderTarget | BindShaderResource;
  m_buffer = std::make_shared<Texture>(desc);
  // Most of a frame is the frame before: only what changed is drawn again.
  m_buffer->KeepFrames();
}

PresentResult SwapChain::Present()
{
  if (m_device.IsRemoved())
    return PresentResult::DeviceRemoved;
  m_device.ImmediateContext().FinishFrame(*m_buffer);
  m_presenter.Present(*m_buffer);
  return PresentResult::Ok;
}

} // namespace Platform::Gfx
