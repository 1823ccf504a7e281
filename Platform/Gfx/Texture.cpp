#include "Platform/Gfx/Dxt.h"
#include "Platform/Gfx/Resources.h"

#include <algorithm>
#include <cstring>

namespace Platform::Gfx {
namespace {

uint32_t SwapRedBlue(uint32_t t)
{
  return (t & 0xFF00FF00u) | ((t & 0xFFu) << 16) | ((t >> 16) & 0xFFu);
}

int BlockBytes(Format format)
{
  return format == Format::BC1_UNORM ? 8 : 16;
}

} // namespace

bool IsBlockCompressed(Format format)
{
  return format == Format::BC1_UNORM || format == Format::BC2_UNORM || format == Format::BC3_UNORM;
}

Texture::Texture(const TextureDesc& desc) : m_desc(desc)
{
  const int levels = std::max(desc.mipLevels, 1);
  m_desc.mipLevels = levels;
  m_levels.resize(static_cast<size_t>(levels));
  for (int l = 0; l < levels; ++l) {
    Level& level = m_levels[static_cast<size_t>(l)];
    level.width = std::max(desc.width >> l, 1);
    level.height = std::max(desc.height >> l, 1);
    // Opaque black, depth 0.
    const uint32_t fill = desc.format == Format::D24_UNORM_S8_UINT ? 0u : 0xFF000000u;
    level.texels.assign(static_cast<size_t>(level.width) * static_cast<size_t>(level.height), fill);
  }
}

void Texture::Fill(uint32_t keep, uint32_t set)
{
  m_opacityKnown = false;
  // Two fills in a row make one: ((t & k1) | s1) & k2 | s2.
  if (m_fillPending) {
    m_fillSet = (m_fillSet & keep) | set;
    m_fillKeep &= keep;
  } else {
    m_fillKeep = keep;
    m_fillSet = set;
    m_fillPending = true;
  }
}

void Texture::ApplyFill() const
{
  m_fillPending = false;
  ApplyFill(0, m_levels[0].texels.size());
}

void Texture::ApplyFill(size_t first, size_t end) const
{
  uint32_t* const texels = m_levels[0].texels.data();
  if (m_fillKeep == 0)
    std::fill(texels + first, texels + end, m_fillSet);
  else
    for (size_t i = first; i < end; ++i)
      texels[i] = (texels[i] & m_fillKeep) | m_fillSet;
}

void Texture::FindOpaqueBlocks() const
{
  if (m_opacityKnown || m_desc.format == Format::D24_UNORM_S8_UINT)
    return;
  const Level& level = Resolved(0);
  const int columns = (level.width + kOpaqueBlock - 1) / kOpaqueBlock;
  const int rows = (level.height + kOpaqueBlock - 1) / kOpaqueBlock;
  m_opaqueBlocks.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
  for (int by = 0; by < rows; ++by)
    for (int bx = 0; bx < columns; ++bx) {
      uint32_t all = 0xFF000000u;
      for (int y = by * kOpaqueBlock; y < std::min(level.height, (by + 1) * kOpaqueBlock); ++y) {
        const uint32_t* row = level.texels.data() + static_cast<size_t>(y) * level.width;
        for (int x = bx * kOpaqueBlock; x < std::min(level.width, (bx + 1) * kOpaqueBlock); ++x)
          all &= row[x];
      }
      m_opaqueBlocks[static_cast<size_t>(by) * columns + bx] = all == 0xFF000000u;
    }
  m_opacityKnown = true;
}

bool Texture::IsOpaque(int x0, int y0, int x1, int y1) const
{
  if (!m_opacityKnown || x0 < 0 || y0 < 0 || x1 > Width() || y1 > Height() || x0 >= x1 || y0 >= y1)
    return false;
  const int columns = (Width() + kOpaqueBlock - 1) / kOpaqueBlock;
  for (int by = y0 / kOpaqueBlock; by <= (y1 - 1) / kOpaqueBlock; ++by)
    for (int bx = x0 / kOpaqueBlock; bx <= (x1 - 1) / kOpaqueBlock; ++bx)
      if (!m_opaqueBlocks[static_cast<size_t>(by) * columns + bx])
        return false;
  return true;
}

uint32_t Texture::RowPitch(int level) const
{
  const int w = Width(level);
  if (IsBlockCompressed(m_desc.format))
    return static_cast<uint32_t>((w + 3) / 4 * BlockBytes(m_desc.format));
  return static_cast<uint32_t>(m_desc.format == Format::R8_UNORM ? w : w * 4);
}

void Texture::Store(int level, int x, int y, int w, int h, const void* bytes, uint32_t rowPitch)
{
  const auto* src = static_cast<const uint8_t*>(bytes);
  Level& dst = Resolved(level);
  if (level == 0)
    m_opacityKnown = false;
  if (IsBlockCompressed(m_desc.format)) {
    // x and y fall on block boundaries; blocks hanging over the level's edge are cut.
    const int blockBytes = BlockBytes(m_desc.format);
    for (int by = 0; by < (h + 3) / 4; ++by) {
      for (int bx = 0; bx < (w + 3) / 4; ++bx) {
        const uint8_t* block = src + static_cast<size_t>(by) * rowPitch + static_cast<size_t>(bx) * blockBytes;
        uint32_t texels[16];
        if (m_desc.format == Format::BC1_UNORM)
          DecodeBC1Block(block, texels);
        else if (m_desc.format == Format::BC2_UNORM)
          DecodeBC2Block(block, texels);
        else
          DecodeBC3Block(block, texels);
        for (int j = 0; j < 4; ++j) {
          const int ty = y + by * 4 + j;
          if (ty >= dst.height)
            break;
          for (int i = 0; i < 4; ++i) {
            const int tx = x + bx * 4 + i;
            if (tx < dst.width)
              dst.texels[static_cast<size_t>(ty) * dst.width + tx] = texels[j * 4 + i];
          }
        }
      }
    }
    return;
  }
  for (int row = 0; row < h; ++row) {
    const uint8_t* s = src + static_cast<size_t>(row) * rowPitch;
    uint32_t* d = dst.texels.data() + static_cast<size_t>(y + row) * dst.width + x;
    switch (m_desc.format) {
    case Format::R8_UNORM:
      for (int i = 0; i < w; ++i)
        d[i] = s[i] | 0xFF000000u;
      break;
    case Format::B8G8R8A8_UNORM:
      std::memcpy(d, s, static_cast<size_t>(w) * 4);
      for (int i = 0; i < w; ++i)
        d[i] = SwapRedBlue(d[i]);
      break;
    default: // R8G8B8A8 and D24S8 are stored as they come
      std::memcpy(d, s, static_cast<size_t>(w) * 4);
      break;
    }
  }
}

void Texture::Load(int level, int x, int y, int w, int h, void* bytes, uint32_t rowPitch) const
{
  if (IsBlockCompressed(m_desc.format))
    return;
  const Level& src = Resolved(level);
  auto* dst = static_cast<uint8_t*>(bytes);
  for (int row = 0; row < h; ++row) {
    uint8_t* d = dst + static_cast<size_t>(row) * rowPitch;
    const uint32_t* s = src.texels.data() + static_cast<size_t>(y + row) * src.width + x;
    switch (m_desc.format) {
    case Format::R8_UNORM:
      for (int i = 0; i < w; ++i)
        d[i] = static_cast<uint8_t>(s[i]);
      break;
    case Format::B8G8R8A8_UNORM:
      for (int i = 0; i < w; ++i) {
        const uint32_t t = SwapRedBlue(s[i]);
        std::memcpy(d + 4 * i, &t, 4);
      }
      break;
    default:
      std::memcpy(d, s, static_cast<size_t>(w) * 4);
      break;
    }
  }
}

} // namespace Platform::Gfx
