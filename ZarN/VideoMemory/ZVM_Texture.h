#pragma once
#include "ZarN/VideoMemory/ZVM_Data.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform::Gfx {
class Texture;
}

namespace Zarn::VideoMemory {

enum ETextureFlags : uint32_t {
  kTextureRenderTarget = 1,
  kTextureMipmaps = 2,
  // Made from alpha data: a byte of coverage a pixel, which the simple
  // geometry draws as white of that alpha.
  kTextureAlpha = 4,
};

// What every texture shares: its sizes, its owning groups and the texture
// drawn in its place.
class CTextureBase {
public:
  // Drops the texture from every shader program and from simple geometry.
  virtual ~CTextureBase();
  // Draws the part of the current viewport between the fractions left, top,
  // right and bottom into this render target.
  virtual void CopyScreenRegion(float left, float top, float right, float bottom) = 0;
  // The pixels as tightly packed R, G, B, A rows (malloc'd, the caller frees
  // them), or null when they cannot be read.
  virtual uint8_t* ReadPixels(int& width, int& height) = 0;
  // The contents are no longer needed: their memory goes back to the system
  // until the texture is drawn to again (a render target between uses).
  virtual void Discard() = 0;

  // Texture coordinates of the picture's right and bottom edges.
  void GetMaxUV(float& u, float& v) const;

  // Drawn instead of this texture when set.
  CTextureBase* substitute = nullptr;
  // Groups holding a reference, newest last; a group may appear many times.
  std::vector<int32_t> owners;
  uint32_t flags = 0;
  int32_t textureWidth = 0, textureHeight = 0;
  int32_t imageWidth = 0, imageHeight = 0;
};

// A texture of the graphics device: made from pixel data, or a render target
// (the back buffer among them) with its own depth-stencil buffer.
class CTexture : public CTextureBase {
public:
  // Sizes 0: the caller sets them and calls Create (the back buffer).
  CTexture() = default;
  // Takes the data and deletes it once uploaded. Kinds other than RGBA,
  // alpha and block-compressed are fatal.
  explicit CTexture(CData* data);
  // A render target.
  CTexture(int width, int height);
  ~CTexture() override;

  // 32-bit RGBA textures, render targets and the back buffer (fromSwapChain:
  // over the swap chain's buffer). pixels: width x height RGBA texels or null.
  void Create(bool renderTarget, bool fromSwapChain, const void* pixels);
  // Makes the texture the output of drawing, with a viewport over all of it.
  void BindAsTarget();

  void CopyScreenRegion(float left, float top, float right, float bottom) override;
  uint8_t* ReadPixels(int& width, int& height) override;
  void Discard() override;
  // Replaces the w x h rectangle at (x, y) of the top level with bytes of
  // the texture's own format, rows pitch bytes apart.
  void UpdateRegion(int x, int y, int w, int h, const void* bytes, uint32_t pitch);

  const std::shared_ptr<Platform::Gfx::Texture>& GetTexture() const { return m_texture; }
  const std::shared_ptr<Platform::Gfx::Texture>& GetDepthTexture() const { return m_depth; }

protected:
  std::shared_ptr<Platform::Gfx::Texture> m_texture;
  std::shared_ptr<Platform::Gfx::Texture> m_depth;
};

} // namespace Zarn::VideoMemory

namespace Zarn {
// Replaces the back-buffer texture object with one over the swap chain's buffer.
void CreateBackBufferTexture();
} // namespace Zarn

namespace Zarn::Render {
// Makes the texture the current render target, its viewport over all of it;
// null binds the back buffer again with the engine's viewport.
void BindRenderTarget(VideoMemory::CTexture* target);
} // namespace Zarn::Render
