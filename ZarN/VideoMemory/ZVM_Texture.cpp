#include "ZarN/VideoMemory/ZVM_Texture.h"

#include "Platform/Gfx/Device.h"
#include "ZarN/VideoMemory/ZVM_DXTN.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZRenderDevice.h"

#include <cstdlib>
#include <cstring>

namespace Zarn::VideoMemory {

namespace Gfx = Platform::Gfx;

namespace {

Gfx::Device& Device()
{
  Gfx::Device* device = GetRenderDevice();
  if (!device)
    ZARN_FATAL("No graphics device");
  return *device;
}

} // namespace

void CTextureBase::GetMaxUV(float& u, float& v) const
{
  u = static_cast<float>(imageWidth) / static_cast<float>(textureWidth);
  v = static_cast<float>(imageHeight) / static_cast<float>(textureHeight);
}

CTexture::CTexture(CData* data)
{
  std::unique_ptr<CData> owned(data);
  flags = data->mipmapFlag ? static_cast<uint32_t>(kTextureMipmaps) : 0u;
  textureWidth = data->width;
  textureHeight = data->height;
  imageWidth = data->imageWidth;
  imageHeight = data->imageHeight;

  SRenderLock lock;
  switch (data->format) {
  case kFormatRGBA:
    Create(false, static_cast<CDataRGBA*>(data)->pixels);
    break;
  case kFormatAlpha: {
    Gfx::TextureDesc desc;
    desc.width = data->width;
    desc.height = data->height;
    desc.format = Gfx::Format::R8_UNORM;
    const Gfx::SubresourceData initial{static_cast<CDataAlpha*>(data)->pixels.get(),
                                       static_cast<uint32_t>(data->width)};
    m_texture = Device().CreateTexture(desc, &initial);
    break;
  }
  case kFormatDXTN: {
    auto* dxtn = static_cast<CDataDXTN*>(data);
    Gfx::TextureDesc desc;
    desc.width = data->width;
    desc.height = data->height;
    desc.mipLevels = dxtn->CreatedLevelCount();
    desc.format = dxtn->bc1 ? Gfx::Format::BC1_UNORM : Gfx::Format::BC3_UNORM;
    desc.usage = Gfx::Usage::Immutable;
    std::vector<Gfx::SubresourceData> initial;
    for (int i = 0; i < desc.mipLevels; ++i)
      initial.push_back({dxtn->levels[i].data, dxtn->levels[i].rowPitch});
    m_texture = Device().CreateTexture(desc, initial.data());
    break;
  }
  default:
    ZARN_FATAL("Unsupported format %d", data->format);
  }
}

CTexture::CTexture(int width, int height)
{
  flags = kTextureRenderTarget;
  textureWidth = imageWidth = width;
  textureHeight = imageHeight = height;
  SRenderLock lock;
  Create(true, nullptr);
}

CTexture::~CTexture() = default;

void CTexture::Create(bool renderTarget, const void* pixels)
{
  Gfx::TextureDesc desc;
  desc.width = textureWidth;
  desc.height = textureHeight;
  desc.bindFlags = Gfx::BindShaderResource | Gfx::BindRenderTarget;
  const Gfx::SubresourceData initial{pixels, static_cast<uint32_t>(textureWidth) * 4};
  m_texture = Device().CreateTexture(desc, pixels ? &initial : nullptr);
  if (!renderTarget)
    return;
  // Every render target has its own depth-stencil buffer.
  Gfx::TextureDesc depth = desc;
  depth.format = Gfx::Format::D24_UNORM_S8_UINT;
  depth.bindFlags = Gfx::BindDepthStencil;
  m_depth = Device().CreateTexture(depth, nullptr);
}

void CTexture::BindAsTarget()
{
  Gfx::Context& context = Device().ImmediateContext();
  context.SetRenderTarget(m_texture, m_depth);
  Gfx::Viewport viewport;
  viewport.width = static_cast<float>(textureWidth);
  viewport.height = static_cast<float>(textureHeight);
  context.SetViewport(viewport);
}

uint8_t* CTexture::ReadPixels(int& width, int& height)
{
  // Only 32-bit colour reads back as bytes.
  if (!m_texture || m_texture->Desc().format != Gfx::Format::R8G8B8A8_UNORM)
    return nullptr;
  SRenderLock lock;
  Gfx::TextureDesc desc = m_texture->Desc();
  desc.usage = Gfx::Usage::Staging;
  desc.bindFlags = 0;
  desc.mipLevels = 1;
  std::shared_ptr<Gfx::Texture> staging = Device().CreateTexture(desc, nullptr);
  if (!staging)
    return nullptr;
  Gfx::Context& context = Device().ImmediateContext();
  context.CopySubresourceRegion(*staging, 0, 0, 0, *m_texture, 0, nullptr);
  Gfx::MappedSubresource mapped;
  if (!context.Map(*staging, Gfx::MapMode::Read, mapped))
    return nullptr;
  width = desc.width;
  height = desc.height;
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  auto* pixels = static_cast<uint8_t*>(std::malloc(rowBytes * height + 1));
  if (pixels)
    for (int y = 0; y < height; ++y)
      std::memcpy(pixels + y * rowBytes, static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch, rowBytes);
  context.Unmap(*staging);
  return pixels;
}

} // namespace Zarn::VideoMemory
