/*
 * Creates textures from decoded pictures, as render targets or around the swap chain's buffer, and
 * moves pixels into and out of them. A CTexture holds a colour texture and, when it can be drawn
 * to, a depth texture of the same size. BindRenderTarget directs drawing to one of them, or back
 * to the back buffer for null, and records the choice in g_Device. CopyScreenRegion builds on it
 * to draw part of the back buffer into a texture.
 */
#include "ZarN/VideoMemory/ZVM_Texture.h"

#include "ZarN/SimpleGeometry.h"
#include "ZarN/ZShaderProgram.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/SwapChain.h"
#include "ZarN/VideoMemory/ZVM_DXTN.h"
#include "ZarN/SimpleGeometry.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZViewport.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace Zarn::VideoMemory {

namespace Gfx = Platform::Gfx;

namespace {

// Ends in a fatal error instead of returning null, so callers use the result unchecked.
Gfx::Device& Device()
{
  Gfx::Device* device = GetRenderDevice();
  if (!device)
    ZARN_FATAL("%s", "No graphics device");
  return *device;
}

} // namespace

// The image may fill only part of the texture: 100 used columns of 128 give u = 0.78125. Sampling
// beyond these limits would show the padding.
void CTextureBase::GetMaxUV(float& u, float& v) const
{
  u = static_cast<float>(imageWidth) / static_cast<float>(textureWidth);
  v = static_cast<float>(imageHeight) / static_cast<float>(textureHeight);
}

CTexture::CTexture(CData* data)
{
  // Takes over the data object and frees it when the constructor ends. The pointers handed to
  // CreateTexture below point into it, so it has to outlive the switch.
  std::unique_ptr<CData> owned(data);
  flags = data->mipmapFlag ? static_cast<uint32_t>(kTextureMipmaps) : 0u;
  textureWidth = data->width;
  textureHeight = data->height;
  imageWidth = data->imageWidth;
  imageHeight = data->imageHeight;

  // Declared after the owner, so the lock is released before the pixel data is freed.
  SRenderLock lock;
  switch (data->format) {
  case kFormatRGBA:
    if (flags & kTextureMipmaps) {
      // Mipmapped pictures go through Create, which uploads the pixels and derives the smaller
      // levels from them.
      Create(false, false, static_cast<CDataRGBA*>(data)->pixels);
    } else {
      // The decoded pixels become the texture's storage, padding and all.
      auto* rgba = static_cast<CDataRGBA*>(data);
      Gfx::TextureDesc desc;
      desc.width = textureWidth;
      desc.height = textureHeight;
      desc.format = Gfx::Format::R8G8B8A8_UNORM;
      desc.bindFlags = Gfx::BindShaderResource | Gfx::BindRenderTarget;
      const int storedWidth = rgba->storedWidth, storedHeight = rgba->storedHeight;
      m_texture = Device().CreateTexture(
          desc, Gfx::OwnedTexels(reinterpret_cast<uint32_t*>(rgba->TakePixels().release())), storedWidth,
          storedHeight);
      // An opaque width of 0 means that nothing is known about opacity, and the texture is not
      // told anything.
      if (m_texture && rgba->opaqueWidth > 0)
        m_texture->KnowOpaque(rgba->opaqueWidth, rgba->opaqueHeight);
    }
    break;
  case kFormatAlpha: {
    flags |= kTextureAlpha;
    Gfx::TextureDesc desc;
    desc.width = data->width;
    desc.height = data->height;
    desc.format = Gfx::Format::R8_UNORM;
    // One byte per texel, so the row pitch equals the width.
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
    // One entry per level, in level order, to match desc.mipLevels.
    for (int i = 0; i < desc.mipLevels; ++i)
      initial.push_back({dxtn->levels[i].data, dxtn->levels[i].rowPitch});
    m_texture = Device().CreateTexture(desc, initial.data());
    break;
  }
  default:
    ZARN_FATAL("Unsupported format %d", data->format);
  }
}

// An empty texture to draw into, with the image filling it completely. The mipmap flag stays
// unset, so Create makes a single level.
CTexture::CTexture(int width, int height)
{
  flags = kTextureRenderTarget;
  textureWidth = imageWidth = width;
  textureHeight = imageHeight = height;
  SRenderLock lock;
  Create(true, false, nullptr);
}

// Removes the pointers that the shader programs and the simple geometry state may still hold to
// this texture. The dirty mark makes the change of texture known to the next draw.
CTextureBase::~CTextureBase()
{
  CShaderProgram::ForgetTexture(this);
  if (SimpleGeometry::g_State.texture == this) {
    SimpleGeometry::g_State.texture = nullptr;
    SimpleGeometry::g_State.textureDirty = true;
  }
}

CTexture::~CTexture() = default;

// Reads the size and flags from the members, so these must be set before the call. With
// fromSwapChain the colour texture is the swap chain's own buffer and pixels is ignored.
void CTexture::Create(bool renderTarget, bool fromSwapChain, const void* pixels)
{
  Gfx::Device& device = Device();
  if (fromSwapChain) {
    m_texture = g_Device.swapChain->Buffer();
  } else {
    Gfx::TextureDesc desc;
    desc.width = textureWidth;
    desc.height = textureHeight;
    desc.format = Gfx::Format::R8G8B8A8_UNORM;
    desc.bindFlags = Gfx::BindShaderResource | Gfx::BindRenderTarget;
    const Gfx::SubresourceData initial{pixels, uint32_t(textureWidth) * 4};
    if (flags & kTextureMipmaps) {
      // Every level, made from the pixels, so that minified draws sample smaller ones.
      desc.mipLevels = 0;
      desc.miscFlags = Gfx::MiscGenerateMips;
      m_texture = device.CreateTexture(desc, nullptr);
      if (m_texture && pixels) {
        // The top level has to be filled first, since the smaller ones are computed from it.
        // Without pixels the levels stay unfilled.
        device.ImmediateContext().UpdateSubresource(*m_texture, 0, nullptr, pixels, initial.rowPitch);
        device.ImmediateContext().GenerateMips(*m_texture);
      }
    } else {
      m_texture = device.CreateTexture(desc, pixels ? &initial : nullptr);
    }
  }
  // The depth size comes from the texture itself rather than the members, as the two attachments
  // must match. CopyScreenRegion later takes a present depth texture as the sign that it can draw
  // here.
  if (renderTarget && m_texture) {
    Gfx::TextureDesc depth;
    depth.width = m_texture->Width();
    depth.height = m_texture->Height();
    depth.format = Gfx::Format::D24_UNORM_S8_UINT;
    depth.bindFlags = Gfx::BindDepthStencil;
    m_depth = device.CreateTexture(depth, nullptr);
  }
}

// Tells the device that the contents of colour and depth are no longer needed; the textures
// themselves remain. Without a context there is nothing to do.
void CTexture::Discard()
{
  if (!g_Device.context)
    return;
  Gfx::Context& context = *g_Device.context;
  for (const std::shared_ptr<Gfx::Texture>& texture : {m_texture, m_depth})
    if (texture)
      context.DiscardResource(*texture);
}

// The viewport covers the whole texture, padding included. The context is used unchecked here;
// BindRenderTarget tests it first.
void CTexture::BindAsTarget()
{
  Gfx::Context& context = *g_Device.context;
  context.SetRenderTarget(m_texture, m_depth);
  Gfx::Viewport viewport;
  viewport.width = float(textureWidth);
  viewport.height = float(textureHeight);
  context.SetViewport(viewport);
}

// Draws a part of the back buffer into this texture. The arguments are left, top, right and bottom
// as fractions of the engine's viewport, not of the back buffer.
void CTexture::CopyScreenRegion(float a, float b, float c, float d)
{
  CTexture* backBuffer = g_Device.backBuffer;
  if (!backBuffer || !m_depth)
    return;
  Render::BindRenderTarget(this);

  const float W = float(g_Device.backBufferWidth), H = float(g_Device.backBufferHeight);
  const float x = float(g_Engine.viewportX), y = float(g_Engine.viewportY);
  const float w = float(g_Engine.viewportWidth), h = float(g_Engine.viewportHeight);
  // With a back buffer 800 wide and a viewport at x = 100 of width 600, uLeft is 0.125 and uSpan
  // 0.75, so a = 0.5 samples at 0.5.
  const float uLeft = x / W, uSpan = (x + w) / W - uLeft;
  const float vTop = y / H, vSpan = (y + h) / H - vTop;
  const float uA = uLeft + uSpan * a, uC = uLeft + uSpan * c;
  const float vB = vTop + vSpan * b, vD = vTop + vSpan * d;

  Render::SRenderState& state = Render::g_RenderState;
  state.depthTest = false;
  state.depthWrite = 0;
  state.cullMode = 0;
  state.blendEnabled = false;
  SimpleGeometry::SState& geometry = SimpleGeometry::g_State;
  SimpleGeometry::SetTransformMode(1);
  geometry.texture = backBuffer;
  geometry.textureDirty = true;
  // The corners at 2304 take the region's lower edge vD and those at 1792 its upper edge vB, which
  // decides which way up the copy is.
  const SimpleGeometry::SVertex quad[4] = {
      {1792, 2304, 0, 255, 255, 255, 255, uA, vD},
      {2304, 2304, 0, 255, 255, 255, 255, uC, vD},
      {2304, 1792, 0, 255, 255, 255, 255, uC, vB},
      {1792, 1792, 0, 255, 255, 255, 255, uA, vB},
  };
  // The states changed: bind again so they apply.
  if (g_pCurrentProgram)
    g_pCurrentProgram->UnbindRenderTargetTextures();
  g_pCurrentProgram = nullptr;
  SimpleGeometry::Draw(SimpleGeometry::prim_QuadList, quad, 4);

  // Also brings back the engine's viewport, which binding this texture had replaced. The depth
  // states get fixed values, not the ones found on entry, while culling, blending and the
  // transform mode stay as set above.
  Render::BindRenderTarget(nullptr);
  state.depthTest = true;
  state.depthWrite = 1;
}

// Replaces a rectangle of the top level; smaller mipmap levels are not rebuilt.
void CTexture::UpdateRegion(int x, int y, int w, int h, const void* bytes, uint32_t pitch)
{
  if (!m_texture)
    return;
  SRenderLock lock;
  // The box holds edges, not a size: x = 10 and w = 5 give a right edge of 15.
  const Gfx::Rect box{x, y, x + w, y + h};
  Device().ImmediateContext().UpdateSubresource(*m_texture, 0, &box, bytes, pitch);
}

// Returns the top level as tightly packed RGBA rows in memory from malloc, which the caller must
// release with free. On failure it returns null and leaves width and height untouched.
uint8_t* CTexture::ReadPixels(int& width, int& height)
{
  // Only 32-bit colour reads back as bytes.
  if (!m_texture || (m_texture->Desc().format != Gfx::Format::R8G8B8A8_UNORM &&
                     m_texture->Desc().format != Gfx::Format::B8G8R8A8_UNORM))
    return nullptr;
  SRenderLock lock;
  // Read straight from the texture: a staging copy and its mapping would
  // each hold the picture once more (a screen's worth when a background is
  // drawn off screen).
  const int w = m_texture->Width(), h = m_texture->Height();
  const size_t rowBytes = size_t(w) * 4;
  // The extra byte keeps the request above zero even for an empty texture.
  auto* pixels = static_cast<uint8_t*>(std::malloc(rowBytes * size_t(h) + 1));
  if (!pixels || !Device().ImmediateContext().ReadTexels(*m_texture, pixels, uint32_t(rowBytes))) {
    std::free(pixels);
    return nullptr;
  }
  if (m_texture->Desc().format == Gfx::Format::B8G8R8A8_UNORM) // read back as R, G, B, A like every texture
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i)
      std::swap(pixels[i * 4], pixels[i * 4 + 2]);
  width = w;
  height = h;
  return pixels;
}

} // namespace Zarn::VideoMemory

namespace Zarn {

void CreateBackBufferTexture()
{
  // The old wrapper goes first, and its destructor clears the references to it. Deleting null on
  // the first call does nothing.
  delete g_Device.backBuffer;
  auto* texture = new VideoMemory::CTexture();
  // The default constructor is used here, so the members that Create and BindAsTarget read are
  // filled in by hand. Nothing is bound yet; BindRenderTarget(nullptr) does that.
  texture->flags = VideoMemory::kTextureRenderTarget;
  texture->textureWidth = texture->imageWidth = g_Device.backBufferWidth;
  texture->textureHeight = texture->imageHeight = g_Device.backBufferHeight;
  texture->Create(true, true, nullptr);
  g_Device.backBuffer = texture;
}

} // namespace Zarn

namespace Zarn::Render {

void BindRenderTarget(VideoMemory::CTexture* target)
{
  if (!g_Device.context)
    return;
  // Null selects the back buffer, and ApplyViewport then replaces the full-size viewport that
  // BindAsTarget has just set. Any other target keeps the full-size one.
  if (!target) {
    if (!g_Device.backBuffer)
      return;
    g_Device.backBuffer->BindAsTarget();
    g_Device.currentRenderTarget = g_Device.backBuffer;
    ApplyViewport();
    return;
  }
  target->BindAsTarget();
  g_Device.currentRenderTarget = target;
}

} // namespace Zarn::Render
