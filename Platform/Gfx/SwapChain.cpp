/*
 * Sizes the drawing buffer and delivers each finished frame to the presenter. ResizeBuffers
 * decides whether a separate frame texture exists, and Present follows that choice: it hands over
 * the buffer itself, or first copies it into the frame.
 */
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

void SwapChain::ResizeBuffers(int width, int height, int pictureWidth, int pictureHeight)
{
  TextureDesc desc;
  desc.width = std::clamp(width, 1, Device::kMaxTextureSize);
  desc.height = std::clamp(height, 1, Device::kMaxTextureSize);
  desc.format = Format::B8G8R8A8_UNORM;
  desc.bindFlags = BindRenderTarget | BindShaderResource;
  m_framed.reset();
  // One shorter side is enough to need a frame; the default zeros mean the picture fills the
  // window.
  if (pictureWidth > 0 && pictureHeight > 0 && (pictureWidth < desc.width || pictureHeight < desc.height)) {
    TextureDesc frame = desc;
    frame.bindFlags = 0;
    m_framed = std::make_shared<Texture>(frame);
    // The bars: opaque black, drawn once.
    std::fill_n(m_framed->Texels(), size_t(frame.width) * size_t(frame.height), 0xFF000000u);
    // Capping at the frame's size keeps Present's offsets from going negative and its row copies
    // inside the frame.
    desc.width = std::min(pictureWidth, desc.width);
    desc.height = std::min(pictureHeight, desc.height);
  }
  m_buffer = std::make_shared<Texture>(desc);
  // Most of a frame is the frame before: only what changed is drawn again.
  m_buffer->KeepFrames();
}

PresentResult SwapChain::Present()
{
  if (m_device.IsRemoved())
    return PresentResult::DeviceRemoved;
  m_device.ImmediateContext().FinishFrame(*m_buffer);
  if (!m_framed) {
    m_presenter.Present(*m_buffer);
    return PresentResult::Ok;
  }
  // Centred as the engine places the picture for its input.
  const int width = m_buffer->Width(), height = m_buffer->Height(), frameWidth = m_framed->Width();
  // A 1440×1080 picture in a 1920×1080 frame gets left 240, top 0; an odd spare pixel falls right
  // or below.
  const int left = (frameWidth - width) / 2, top = (m_framed->Height() - height) / 2;
  const uint32_t* from = static_cast<const Texture&>(*m_buffer).Texels();
  uint32_t* to = m_framed->Texels();
  // Only the picture's rectangle is overwritten, so the bars last until the next resize.
  for (int y = 0; y < height; ++y)
    std::copy_n(from + size_t(y) * size_t(width), width, to + size_t(top + y) * size_t(frameWidth) + size_t(left));
  m_presenter.Present(*m_framed);
  return PresentResult::Ok;
}

} // namespace Platform::Gfx
