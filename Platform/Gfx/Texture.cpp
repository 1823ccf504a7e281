#include "Platform/Gfx/Dxt.h"
#include "Platform/Gfx/Resources.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace Platform::Gfx {
namespace {

// count words at p set to value. The processor's string store writes whole
// cache lines without reading them first, which a loop of vector stores
// does not: a target's clear takes a quarter less. The sanitizers see
// only the loop's stores.
void FillWords(uint32_t* p, size_t count, uint32_t value)
{
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
  asm volatile("rep stosl" : "+D"(p), "+c"(count) : "a"(value) : "memory");
#else
  std::fill(p, p + count, value);
#endif
}

uint32_t SwapRedBlue(uint32_t t)
{
  return (t & 0xFF00FF00u) | ((t & 0xFFu) << 16) | ((t >> 16) & 0xFFu);
}

int BlockBytes(Format format)
{
  return format == Format::BC1_UNORM ? 8 : 16;
}

// Fills, for a width × height picture in blocks of the given size, row by
// row, each block's opaque lines as lines(x0, x1, y0, y1) answers them (bit
// y - y0 for a row opaque across the block, 16 + x - x0 for a column down
// it) and the count of wholly opaque blocks in a row ending at it.
template <typename Lines>
void FillOpaqueBlocks(int width, int height, int block, std::vector<uint32_t>& blocks, std::vector<uint32_t>& runs,
                      Lines lines)
{
  const int columns = (width + block - 1) / block;
  const int rows = (height + block - 1) / block;
  blocks.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
  runs.assign(blocks.size(), 0);
  for (int by = 0; by < rows; ++by)
    for (int bx = 0; bx < columns; ++bx) {
      const int x0 = bx * block, x1 = std::min(width, x0 + block);
      const int y0 = by * block, y1 = std::min(height, y0 + block);
      const size_t at = static_cast<size_t>(by) * columns + bx;
      blocks[at] = lines(x0, x1, y0, y1);
      const uint32_t whole = (1u << (y1 - y0)) - 1;
      if ((blocks[at] & whole) == whole)
        runs[at] = (bx > 0 ? runs[at - 1] : 0) + 1;
    }
}

} // namespace

size_t Texture::StoreSize(int width, int height) const
{
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Bytes in whole words, with one more so that a lane may read a word at
  // the last byte.
  return HoldsBytes() ? count / 4 + 1 : count;
}

bool IsBlockCompressed(Format format)
{
  return format == Format::BC1_UNORM || format == Format::BC2_UNORM || format == Format::BC3_UNORM;
}

void Texture::Changed()
{
  static std::atomic<uint64_t> versions{0};
  m_version = ++versions;
}

Texture::Texture(const TextureDesc& desc) : m_desc(desc)
{
  Changed();
  const int levels = std::max(desc.mipLevels, 1);
  m_desc.mipLevels = levels;
  m_levels.resize(static_cast<size_t>(levels));
  for (int l = 0; l < levels; ++l) {
    Level& level = m_levels[static_cast<size_t>(l)];
    level.width = level.storedWidth = std::max(desc.width >> l, 1);
    level.height = level.storedHeight = std::max(desc.height >> l, 1);
    // Opaque black, depth 0; bytes of 0 for an 8-bit texture.
    const uint32_t fill = desc.format == Format::D24_UNORM_S8_UINT || HoldsBytes() ? 0u : 0xFF000000u;
    const size_t count = StoreSize(level.width, level.height);
    if (l > 0) {
      level.texels.Assign(count, fill);
      continue;
    }
    // Zeroed pages are only given memory once touched: a target or a depth
    // buffer costs none until drawn with, its black waiting as a fill.
    OwnedTexels zeroed(static_cast<uint32_t*>(std::calloc(std::max<size_t>(count, 1), sizeof(uint32_t))));
    if (!zeroed)
      throw std::bad_alloc();
    level.texels.Adopt(std::move(zeroed), count);
    if (fill != 0)
      Fill(0, fill);
  }
}

Texture::Texture(const TextureDesc& desc, OwnedTexels texels, int storedWidth, int storedHeight) : m_desc(desc)
{
  Changed();
  m_desc.mipLevels = 1;
  Level& level = m_levels.emplace_back();
  level.width = desc.width;
  level.height = desc.height;
  level.storedWidth = storedWidth > 0 ? std::min(storedWidth, desc.width) : desc.width;
  level.storedHeight = storedHeight > 0 ? std::min(storedHeight, desc.height) : desc.height;
  m_storedInPart = level.storedWidth != level.width || level.storedHeight != level.height;
  level.texels.Adopt(std::move(texels), static_cast<size_t>(level.storedWidth) * static_cast<size_t>(level.storedHeight));
}

void Texture::StoreWhole() const
{
  m_storedInPart = false;
  m_opacityKnown = false; // its blocks were counted in the stored rows
  for (size_t l = 0; l < m_levels.size(); ++l) {
    Level& level = Resolved(static_cast<int>(l));
    const int sw = level.storedWidth, sh = level.storedHeight, w = level.width;
    if (sw == w && sh == level.height)
      continue;
    TexelStore whole;
    whole.Assign(static_cast<size_t>(w) * static_cast<size_t>(level.height), 0);
    for (int y = 0; y < level.height; ++y) {
      uint32_t* row = whole.data() + static_cast<size_t>(y) * w;
      if (y >= sh) {
        std::copy_n(row - w, w, row);
        continue;
      }
      const uint32_t* stored = level.texels.data() + static_cast<size_t>(y) * sw;
      std::copy_n(stored, sw, row);
      std::fill(row + sw, row + w, stored[sw - 1]);
    }
    level.texels = std::move(whole);
    level.storedWidth = w;
    level.storedHeight = level.height;
  }
}

void Texture::TexelStore::Assign(size_t count, uint32_t value)
{
  m_texels.reset(static_cast<uint32_t*>(std::malloc(std::max<size_t>(count, 1) * sizeof(uint32_t))));
  if (!m_texels)
    throw std::bad_alloc();
  m_size = count;
  std::fill(m_texels.get(), m_texels.get() + count, value);
}

void Texture::Fill(uint32_t keep, uint32_t set)
{
  Changed();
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

void Texture::Discard()
{
  if (m_isMapped)
    return;
  Level& level = m_levels[0];
  if (HoldsBytes()) {
    std::fill_n(Bytes(0), static_cast<size_t>(level.width) * level.height, uint8_t{0});
    Changed();
    return;
  }
  if (!m_storedInPart) {
    // Only whole pages inside the texels go; the rest is written by the fill.
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<uintptr_t>(level.texels.data());
    const uintptr_t end = begin + level.texels.size() * sizeof(uint32_t);
    const uintptr_t first = (begin + page - 1) / page * page, last = end / page * page;
    if (last > first)
      madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
  }
  m_fillPending = false;
  Fill(0, m_desc.format == Format::D24_UNORM_S8_UINT ? 0u : 0xFF000000u);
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
    FillWords(texels + first, end - first, m_fillSet);
  else
    for (size_t i = first; i < end; ++i)
      texels[i] = (texels[i] & m_fillKeep) | m_fillSet;
}

void Texture::FindOpaqueBlocks() const
{
  if (m_opacityKnown || m_desc.format == Format::D24_UNORM_S8_UINT || HoldsBytes())
    return;
  // Counted over the stored texels: the rest repeat them.
  const Level& level = Resolved(0);
  const int width = level.storedWidth;
  FillOpaqueBlocks(width, level.storedHeight, kOpaqueBlock, m_opaqueBlocks, m_opaqueRuns,
                   [&](int x0, int x1, int y0, int y1) {
                     uint32_t down[kOpaqueBlock];
                     std::fill(down, down + kOpaqueBlock, 0xFF000000u);
                     uint32_t lines = 0;
                     for (int y = y0; y < y1; ++y) {
                       const uint32_t* row = level.texels.data() + static_cast<size_t>(y) * width;
                       uint32_t across = 0xFF000000u;
                       for (int x = x0; x < x1; ++x) {
                         across &= row[x];
                         down[x - x0] &= row[x];
                       }
                       if (across >= 0xFF000000u)
                         lines |= 1u << (y - y0);
                     }
                     for (int x = x0; x < x1; ++x)
                       if (down[x - x0] >= 0xFF000000u)
                         lines |= 1u << (16 + x - x0);
                     return lines;
                   });
  m_opacityKnown = true;
}

void Texture::KnowOpaque(int opaqueWidth, int opaqueHeight) const
{
  if (m_desc.format == Format::D24_UNORM_S8_UINT || HoldsBytes() || m_fillPending)
    return;
  const Level& level = m_levels[0];
  const int width = level.storedWidth, height = level.storedHeight;
  const int w = std::clamp(opaqueWidth, 0, width), h = std::clamp(opaqueHeight, 0, height);
  // A row is opaque across a block when the block lies left of the edge, a
  // column down it when the block lies above.
  FillOpaqueBlocks(width, height, kOpaqueBlock, m_opaqueBlocks, m_opaqueRuns, [&](int x0, int x1, int y0, int y1) {
    uint32_t lines = 0;
    if (x1 <= w)
      for (int y = y0; y < std::min(y1, h); ++y)
        lines |= 1u << (y - y0);
    if (y1 <= h)
      for (int x = x0; x < std::min(x1, w); ++x)
        lines |= 1u << (16 + x - x0);
    return lines;
  });
  m_opacityKnown = true;
}

// A block's part in the box is opaque when its rows there are opaque across
// the block, or its columns down it; else its texels there are read, once
// no block the box covers whole has failed.
bool Texture::IsOpaque(int x0, int y0, int x1, int y1) const
{
  if (!m_opacityKnown || x0 < 0 || y0 < 0 || x1 > Width() || y1 > Height() || x0 >= x1 || y0 >= y1)
    return false;
  const Level& level = m_levels[0];
  const int width = level.storedWidth, height = level.storedHeight;
  // Texels past the stored ones repeat the last stored column or row.
  x0 = std::min(x0, width - 1);
  y0 = std::min(y0, height - 1);
  x1 = std::min(x1, width);
  y1 = std::min(y1, height);
  const int columns = (width + kOpaqueBlock - 1) / kOpaqueBlock;
  // Bits first … end − 1 of the block's 16 starting at offset.
  auto bits = [](int first, int end, int offset) {
    return ((1u << (end - offset)) - (1u << (first - offset))) & 0xFFFFu;
  };
  const int first = x0 / kOpaqueBlock, last = (x1 - 1) / kOpaqueBlock;
  bool read = false;
  for (const bool reading : {false, true}) {
    for (int by = y0 / kOpaqueBlock; by <= (y1 - 1) / kOpaqueBlock; ++by) {
      const int blockTop = by * kOpaqueBlock, blockBottom = std::min(height, blockTop + kOpaqueBlock);
      const int top = std::max(y0, blockTop), bottom = std::min(y1, blockBottom);
      const uint32_t rows = bits(top, bottom, blockTop);
      // Wholly opaque blocks between the first and the last pass at once.
      const uint32_t run = last - first >= 2 ? m_opaqueRuns[static_cast<size_t>(by) * columns + last - 1] : 0;
      const bool between = run >= static_cast<uint32_t>(last - 1 - first);
      for (int bx = first; bx <= last; bx = between && bx == first ? last : bx + 1) {
        const uint32_t lines = m_opaqueBlocks[static_cast<size_t>(by) * columns + bx];
        if ((lines & rows) == rows)
          continue;
        const int blockLeft = bx * kOpaqueBlock, blockRight = std::min(width, blockLeft + kOpaqueBlock);
        const int left = std::max(x0, blockLeft), right = std::min(x1, blockRight);
        const uint32_t cols = bits(left, right, blockLeft);
        if (((lines >> 16) & cols) == cols)
          continue;
        if (!reading) {
          if (top == blockTop && bottom == blockBottom && left == blockLeft && right == blockRight)
            return false;
          read = true;
          continue;
        }
        for (int y = top; y < bottom; ++y) {
          const uint32_t* row = level.texels.data() + static_cast<size_t>(y) * width;
          for (int x = left; x < right; ++x)
            if (row[x] < 0xFF000000u)
              return false;
        }
      }
    }
    if (!read)
      return true;
  }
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
  Changed();
  const auto* src = static_cast<const uint8_t*>(bytes);
  Level& dst = Whole(level);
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
  if (HoldsBytes()) {
    uint8_t* const bytes = Bytes(level);
    for (int row = 0; row < h; ++row)
      std::memcpy(bytes + static_cast<size_t>(y + row) * dst.width + x, src + static_cast<size_t>(row) * rowPitch,
                  static_cast<size_t>(w));
    return;
  }
  for (int row = 0; row < h; ++row) {
    const uint8_t* s = src + static_cast<size_t>(row) * rowPitch;
    uint32_t* d = dst.texels.data() + static_cast<size_t>(y + row) * dst.width + x;
    switch (m_desc.format) {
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
  const Level& src = Whole(level);
  auto* dst = static_cast<uint8_t*>(bytes);
  if (HoldsBytes()) {
    const uint8_t* const stored = Bytes(level);
    for (int row = 0; row < h; ++row)
      std::memcpy(dst + static_cast<size_t>(row) * rowPitch, stored + static_cast<size_t>(y + row) * src.width + x,
                  static_cast<size_t>(w));
    return;
  }
  for (int row = 0; row < h; ++row) {
    uint8_t* d = dst + static_cast<size_t>(row) * rowPitch;
    const uint32_t* s = src.texels.data() + static_cast<size_t>(y + row) * src.width + x;
    switch (m_desc.format) {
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
