/*
 * Builds the bytes of MPT containers and of the picture entries that go into them. A caller
 * encodes a picture with one of the entry makers, pairs the result with a tag and hands the list
 * to MakeMpt, which lays out the table and the data. The raw, deflated and zstd entries start from
 * the RGBA pixels. The block-compressed entry takes two steps: EncodeDxtn cuts a picture and its
 * halved levels into 4 x 4 blocks, then MakeMptDXTN packs those levels.
 */
#include "Tools/Image/MptWriter.h"

#include "Tools/ZWriter.h"
#include "ZarN/VideoMemory/ZVM_DXTN.h"

#include <algorithm>
#include <stdexcept>

namespace Tools {

namespace {

std::vector<uint8_t> DeltaCoded(const SImage& image)
{
  std::vector<uint8_t> bytes = image.rgba;
  // Runs from the end so that bytes[i - 4], the same channel of the pixel before, still holds its
  // original value. Red values 10, 12, 15 become 10, 2, 3, and a fall wraps modulo 256. The first
  // pixel stays as it is; a row's first pixel is taken against the last one of the row above.
  for (size_t i = bytes.size(); i-- > 4;)
    bytes[i] = static_cast<uint8_t>(bytes[i] - bytes[i - 4]);
  return bytes;
}

void PutSize(std::vector<uint8_t>& out, const SImage& image)
{
  PutU32(out, static_cast<uint32_t>(image.width));
  PutU32(out, static_cast<uint32_t>(image.height));
}

uint16_t To565(const uint8_t* p)
{
  // Keeps the top 5, 6 and 5 bits: 255, 128, 0 packs to 0xFC00, which From565 expands to 255, 129,
  // 0.
  return static_cast<uint16_t>((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3);
}

void From565(uint16_t c, int out[3])
{
  out[0] = (c >> 11) * 255 / 31;
  out[1] = (c >> 5 & 63) * 255 / 63;
  out[2] = (c & 31) * 255 / 31;
}

// A plain BC1 colour block: the two extreme colours by luminance as end
// points, every pixel to the nearest of the four palette colours.
void EncodeColourBlock(const uint8_t px[16][4], std::vector<uint8_t>& out)
{
  int lo = 0, hi = 0;
  auto luma = [&](int i) { return px[i][0] * 2 + px[i][1] * 4 + px[i][2]; };
  for (int i = 1; i < 16; ++i) {
    if (luma(i) < luma(lo)) lo = i;
    if (luma(i) > luma(hi)) hi = i;
  }
  uint16_t c0 = To565(px[hi]), c1 = To565(px[lo]);
  // BC1 reads c0 > c1 as the four-colour mode and anything else as three colours plus black, so
  // the larger value must come first.
  if (c0 < c1)
    std::swap(c0, c1);
  int pal[4][3];
  From565(c0, pal[0]);
  From565(c1, pal[1]);
  for (int k = 0; k < 3; ++k) {
    pal[2][k] = (2 * pal[0][k] + pal[1][k]) / 3;
    pal[3][k] = (pal[0][k] + 2 * pal[1][k]) / 3;
  }
  uint32_t bits = 0;
  for (int i = 0; i < 16; ++i) {
    int best = 0, bestErr = 1 << 30;
    // Equal end points select the three-colour mode, so only index 0 is offered then.
    for (int p = 0; p < (c0 == c1 ? 1 : 4); ++p) {
      int err = 0;
      for (int k = 0; k < 3; ++k)
        err += (px[i][k] - pal[p][k]) * (px[i][k] - pal[p][k]);
      if (err < bestErr) { bestErr = err; best = p; }
    }
    bits |= static_cast<uint32_t>(best) << (2 * i);
  }
  PutU16(out, c0);
  PutU16(out, c1);
  PutU32(out, bits);
}

// BC3's alpha half: 8 interpolated levels between the extremes.
void EncodeAlphaBlock(const uint8_t px[16][4], std::vector<uint8_t>& out)
{
  // Starting at the opposite extremes lets the first pixel set both. With a0 > a1 BC3 decodes
  // eight levels; when they are equal, index 0 still means a0.
  uint8_t a0 = 0, a1 = 255;
  for (int i = 0; i < 16; ++i) {
    a0 = std::max(a0, px[i][3]);
    a1 = std::min(a1, px[i][3]);
  }
  int levels[8] = {a0, a1};
  // For ends 255 and 0, index 2 is (6 * 255) / 7 = 218 and index 7 is 255 / 7 = 36.
  for (int k = 1; k < 7; ++k)
    levels[k + 1] = ((7 - k) * a0 + k * a1) / 7;
  uint64_t bits = 0;
  for (int i = 0; i < 16; ++i) {
    int best = 0;
    for (int k = 1; k < 8; ++k)
      if (std::abs(px[i][3] - levels[k]) < std::abs(px[i][3] - levels[best]))
        best = k;
    bits |= static_cast<uint64_t>(a0 == a1 ? 0 : best) << (3 * i);
  }
  PutU8(out, a0);
  PutU8(out, a1);
  for (int i = 0; i < 6; ++i)
    PutU8(out, static_cast<unsigned>(bits >> (8 * i)));
}

SImage HalfSize(const SImage& image)
{
  SImage half(std::max(image.width / 2, 1), std::max(image.height / 2, 1));
  for (int y = 0; y < half.height; ++y)
    for (int x = 0; x < half.width; ++x)
      for (int k = 0; k < 4; ++k) {
        int sum = 0;
        // Averages a 2 x 2 square, rounding to nearest. The clamp makes a side of 1 read its
        // single row or column twice.
        for (int d = 0; d < 4; ++d)
          sum += image.At(std::min(2 * x + d % 2, image.width - 1), std::min(2 * y + d / 2, image.height - 1))[k];
        half.At(x, y)[k] = static_cast<uint8_t>((sum + 2) / 4);
      }
  return half;
}

} // namespace

std::vector<uint8_t> MakeMpt(const std::vector<SMptEntry>& entries, uint16_t version)
{
  std::vector<uint8_t> out = {'M', 'P', 'T', ' '};
  PutU16(out, version);
  PutU16(out, static_cast<unsigned>(entries.size()));
  // The header and each table row take 8 bytes, and offsets count from the container's start: two
  // entries of 10 and 5 bytes begin at 24 and 34.
  uint32_t offset = static_cast<uint32_t>(8 + 8 * entries.size());
  for (const SMptEntry& e : entries) {
    if (e.tag.size() != 4)
      throw std::invalid_argument("MPT tags have 4 characters");
    PutBytes(out, e.tag.data(), 4);
    PutU32(out, offset);
    offset += static_cast<uint32_t>(e.data.size());
  }
  for (const SMptEntry& e : entries)
    PutBytes(out, e.data.data(), e.data.size());
  return out;
}

std::vector<uint8_t> MakeMptRGBA(const SImage& image, uint16_t containerVersion)
{
  std::vector<uint8_t> out;
  PutSize(out, image);
  // This extra word depends on the container, so pass the same version here as to MakeMpt.
  if (containerVersion == 0x101)
    PutU32(out, 0);
  PutBytes(out, image.rgba.data(), image.rgba.size());
  return out;
}

std::vector<uint8_t> MakeMptRGBZ(const SImage& image)
{
  std::vector<uint8_t> out;
  PutSize(out, image);
  const std::vector<uint8_t> delta = DeltaCoded(image);
  const std::vector<uint8_t> packed = Deflate(delta.data(), delta.size());
  PutBytes(out, packed.data(), packed.size());
  return out;
}

std::vector<uint8_t> MakeMptRGBS(const SImage& image)
{
  std::vector<uint8_t> out;
  PutSize(out, image);
  const std::vector<uint8_t> delta = DeltaCoded(image);
  const std::vector<uint8_t> block = MakeZstdBlock(delta.data(), delta.size());
  PutBytes(out, block.data(), block.size());
  return out;
}

std::vector<uint8_t> MakeMptDXTN(const SDxtnLevels& d)
{
  std::vector<uint8_t> out;
  PutU16(out, 0);
  PutU16(out, static_cast<unsigned>(d.textureWidth));
  PutU16(out, static_cast<unsigned>(d.textureHeight));
  PutU16(out, static_cast<unsigned>(d.imageWidth));
  PutU16(out, static_cast<unsigned>(d.imageHeight));
  PutU8(out, d.bc1 ? 0 : 2);
  PutU8(out, static_cast<unsigned>(d.levels.size()));
  std::vector<uint8_t> all;
  for (size_t i = 0; i < d.levels.size(); ++i) {
    // Pitches and sizes stay outside the deflated stream, which holds the levels back to back. The
    // clamp keeps the width at 1 once the shift reaches 0.
    const int w = std::max(d.textureWidth >> i, 1);
    PutU32(out, Zarn::VideoMemory::DxtnRowPitch(d.bc1, w));
    PutU32(out, static_cast<uint32_t>(d.levels[i].size()));
    PutBytes(all, d.levels[i].data(), d.levels[i].size());
  }
  const std::vector<uint8_t> packed = Deflate(all.data(), all.size());
  PutBytes(out, packed.data(), packed.size());
  return out;
}

SDxtnLevels EncodeDxtn(const SImage& image, bool bc1, bool mipmaps)
{
  // Refuses 0 too, so the level loop never meets an empty picture.
  const auto isPow2 = [](int v) { return v > 0 && !(v & (v - 1)); };
  if (!isPow2(image.width) || !isPow2(image.height))
    throw std::invalid_argument("block-compressed pictures need power-of-two sides");
  SDxtnLevels d;
  d.textureWidth = d.imageWidth = image.width;
  d.textureHeight = d.imageHeight = image.height;
  d.bc1 = bc1;
  SImage level = image;
  for (;;) {
    std::vector<uint8_t> bytes;
    for (int by = 0; by < (level.height + 3) / 4; ++by)
      for (int bx = 0; bx < (level.width + 3) / 4; ++bx) {
        uint8_t px[16][4];
        for (int i = 0; i < 16; ++i) {
          // Levels smaller than a block repeat their last column and row to fill it.
          const uint8_t* p = level.At(std::min(bx * 4 + i % 4, level.width - 1),
                                      std::min(by * 4 + i / 4, level.height - 1));
          std::copy(p, p + 4, px[i]);
        }
        // A BC3 block is the 8 alpha bytes followed by the 8 colour bytes.
        if (!bc1)
          EncodeAlphaBlock(px, bytes);
        EncodeColourBlock(px, bytes);
      }
    d.levels.push_back(std::move(bytes));
    if (!mipmaps || (level.width == 1 && level.height == 1))
      break;
    // Halves the previous level, one side resting at 1 while the other shrinks: 8 x 2, 4 x 1, 2 x
    // 1, 1 x 1.
    level = HalfSize(level);
  }
  return d;
}

} // namespace Tools
