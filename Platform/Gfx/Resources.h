#pragma once
#include "Platform/Gfx/GfxTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Platform::Gfx {

// Texels in malloc'd memory, which a texture can take over as its storage:
// a decoder's buffer becomes the texture without a copy.
struct FreeTexels {
  void operator()(uint32_t* texels) const { std::free(texels); }
};
using OwnedTexels = std::unique_ptr<uint32_t[], FreeTexels>;

// A 2D texture. Colour texels are kept as 32-bit values with red in the lowest
// byte, block-compressed ones decoded at creation and B8G8R8A8 reordered only
// where bytes cross the device boundary (initial data, updates, mapping);
// 8-bit textures keep a byte a texel (Bytes), which samples as (r, 0, 0, 1).
// Depth-stencil texels hold the 24-bit depth in the low bits, stencil on top.
class Texture {
public:
  explicit Texture(const TextureDesc& desc);
  // Level 0 (desc's only level) is the texels given: its top-left
  // storedWidth × storedHeight, rows storedWidth apart, every texel past the
  // last stored column or row reading as that column's or row's (0: the
  // whole level). Padding to a power of two then costs no memory.
  Texture(const TextureDesc& desc, OwnedTexels texels, int storedWidth = 0, int storedHeight = 0);

  const TextureDesc& Desc() const { return m_desc; }
  int Width(int level = 0) const { return m_levels[level].width; }
  int Height(int level = 0) const { return m_levels[level].height; }
  int LevelCount() const { return static_cast<int>(m_levels.size()); }
  // Every texel of the level, rows Width apart, for the 32-bit formats: a
  // texture stored in part is stored whole from then on (writing or copying
  // it, never sampling it).
  uint32_t* Texels(int level = 0)
  {
    if (level == 0 && m_opacityKnown) // read first: raster threads share targets
      m_opacityKnown = false;           // may be written
    return Whole(level).texels.data();
  }
  const uint32_t* Texels(int level = 0) const { return Whole(level).texels.data(); }
  // The texels in memory, rows StoredWidth apart, for sampling: a texel
  // (x, y) of the level reads as the stored one at (min(x, StoredWidth − 1),
  // min(y, StoredHeight − 1)).
  const uint32_t* StoredTexels(int level = 0) const { return Resolved(level).texels.data(); }
  int StoredWidth(int level = 0) const { return m_levels[level].storedWidth; }
  // An 8-bit texture's texels, a byte each, rows Width apart (it is never
  // stored in part).
  bool HoldsBytes() const { return m_desc.format == Format::R8_UNORM; }
  const uint8_t* Bytes(int level = 0) const { return reinterpret_cast<const uint8_t*>(Resolved(level).texels.data()); }
  uint8_t* Bytes(int level = 0) { return reinterpret_cast<uint8_t*>(Resolved(level).texels.data()); }
  int StoredHeight(int level = 0) const { return m_levels[level].storedHeight; }

  // Sets every texel of level 0 to (texel & keep) | set, at the latest when
  // its texels are next used: depth buffers are cleared every frame and often
  // never drawn with. Threads sharing the texture must use it once first.
  void Fill(uint32_t keep, uint32_t set);
  // Gives the memory of level 0's texels back to the system: they read as
  // the texture's first contents (opaque black, depth 0) until written, and
  // cost memory again only as they are touched.
  void Discard();

  // Works out which blocks of level 0 are wholly opaque, if not known since
  // the texels last changed.
  void FindOpaqueBlocks() const;
  // What FindOpaqueBlocks would find, told by whoever made the texels: the
  // stored texels of level 0 in [0, width) × [0, height) are opaque and no
  // other is. A decoder that knows its picture is opaque saves the scan.
  void KnowOpaque(int width, int height) const;
  // Whether every texel of level 0 in [x0, x1) × [y0, y1) has alpha 255, as
  // FindOpaqueBlocks last found (false when it has not run since a change).
  bool IsOpaque(int x0, int y0, int x1, int y1) const;

  // Converts between the declared format's bytes and the stored texels for
  // the rectangle [x, x + w) × [y, y + h) of a level.
  void Store(int level, int x, int y, int w, int h, const void* bytes, uint32_t rowPitch);
  void Load(int level, int x, int y, int w, int h, void* bytes, uint32_t rowPitch) const;
  // Bytes per row of the level in the declared format (32-bit and 8-bit formats only).
  uint32_t RowPitch(int level) const;

  // A target whose frames the context keeps (see Context::FinishFrame): the
  // swap chain's buffer.
  void KeepFrames() { m_keepsFrames = true; }
  // Changes, to a value no texture had before, whenever the texels may have
  // changed through the context.
  uint64_t Version() const { return m_version; }

private:
  friend class Context;
  // A level's texels, in memory of its own or taken over.
  class TexelStore {
  public:
    void Assign(size_t count, uint32_t value);
    void Adopt(OwnedTexels texels, size_t count)
    {
      m_texels = std::move(texels);
      m_size = count;
    }
    uint32_t* data() { return m_texels.get(); }
    const uint32_t* data() const { return m_texels.get(); }
    size_t size() const { return m_size; }
    uint32_t& operator[](size_t i) { return m_texels[i]; }

  private:
    OwnedTexels m_texels;
    size_t m_size = 0;
  };
  struct Level {
    int width = 0, height = 0;
    int storedWidth = 0, storedHeight = 0;
    TexelStore texels;
  };
  Level& Resolved(int level) const
  {
    if (level == 0 && m_fillPending)
      ApplyFill();
    return m_levels[static_cast<size_t>(level)];
  }
  Level& Whole(int level) const
  {
    if (m_storedInPart)
      StoreWhole();
    return Resolved(level);
  }
  void StoreWhole() const;
  // Words of storage for a level of this size.
  size_t StoreSize(int width, int height) const;
  mutable bool m_storedInPart = false;
  void ApplyFill() const;
  // Texels [first, end) of level 0, the fill staying pending: threads share
  // a large fill out this way.
  void ApplyFill(size_t first, size_t end) const;

  TextureDesc m_desc;
  mutable std::vector<Level> m_levels;
  mutable bool m_fillPending = false;
  uint32_t m_fillKeep = 0, m_fillSet = 0;
  // Per block of kOpaqueBlock × kOpaqueBlock texels of level 0, row by row:
  // bit r set where the block's row r is opaque across the block, bit 16 + c
  // where its column c is opaque down it (only bits of texels in the level).
  static constexpr int kOpaqueBlock = 16;
  mutable std::vector<uint32_t> m_opaqueBlocks;
  // Per block: how many wholly opaque blocks end at it in its row.
  mutable std::vector<uint32_t> m_opaqueRuns;
  mutable bool m_opacityKnown = false;
  uint64_t m_version;
  bool m_keepsFrames = false;
  void Changed();
  std::vector<uint8_t> m_mapped; // the declared format's bytes while mapped
  MapMode m_mapMode = MapMode::Read;
  bool m_isMapped = false;
};

class Buffer {
public:
  explicit Buffer(const BufferDesc& desc) : m_desc(desc), m_bytes(desc.byteWidth, 0) {}
  const BufferDesc& Desc() const { return m_desc; }
  uint8_t* Data() { return m_bytes.data(); }
  const uint8_t* Data() const { return m_bytes.data(); }
  uint32_t Size() const { return static_cast<uint32_t>(m_bytes.size()); }

private:
  BufferDesc m_desc;
  std::vector<uint8_t> m_bytes;
};

// State objects are immutable descriptions.
struct BlendState {
  BlendDesc desc;
};
struct DepthStencilState {
  DepthStencilDesc desc;
};
struct RasterizerState {
  RasterizerDesc desc;
};
struct SamplerState {
  SamplerDesc desc;
};

} // namespace Platform::Gfx
