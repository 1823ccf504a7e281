/*
 * Decodes a picture from block-transform planes into RGBA. DecodeDCTZ reads a header whose fields
 * grow with the version, then one inflated stream in a fixed order: two quantiser tables (before
 * 0x103), the block mask if there is one, luma, two chroma planes and alpha. Each plane goes
 * through DecodePlane, which picks the coded blocks, and DecodeBlock, which dequantises and
 * inverts them. One coefficient buffer and one plane buffer serve the planes in turn, so each
 * plane must be copied into the output before the next one is decoded.
 */
#include "ZarN/VideoMemory/ZVM_DecodeDCTZ.h"

#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"
#include "ZarN/ZVFS/ZVFS_Inflate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Zarn::VideoMemory {

namespace {

struct STables {
  float scale[64];
  float bias[64];
  int32_t weight[8][8]; // [frequency][position]

  STables()
  {
    // The format's own single-precision row 0, 8 x a(c); its last digits
    // differ from a fresh computation, and pictures are coded with these.
    static const float kRow0[8] = {8.0f, 7.249018f, 7.391035f, 7.249019f, 8.0f, 7.249018f, 7.391034f, 7.249018f};
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        scale[r * 8 + c] = kRow0[r] * kRow0[c] / 8.0f; // 8 x a(r) x a(c)
        bias[r * 8 + c] = 127.5f * scale[r * 8 + c];
      }
    // Coefficient 0 carries the block's mean and is stored without an offset; the other 63 lie
    // around 127.5, which the bias takes off again.
    bias[0] = 0;
    for (int f = 0; f < 8; ++f)
      for (int n = 0; n < 8; ++n) {
        const double cf = f == 0 ? 1 / std::sqrt(2.0) : 1.0;
        // Fixed point with 10 fraction bits, cut toward zero: 1024 / sqrt(2) = 724.08 becomes 724.
        weight[f][n] = static_cast<int32_t>(1024 * cf * std::cos((2 * n + 1) * f * M_PI / 16));
      }
  }
};

const STables& Tables()
{
  // Built on the first call; the language runs this initialisation once even when several threads
  // arrive together.
  static const STables tables;
  return tables;
}

// Dequantises one block and writes its inverse transform into the plane.
// Sums are kept in 64 bits so that hostile coefficients cannot overflow.
void DecodeBlock(const float* values, const float t[64], uint8_t* out, int stride)
{
  const STables& tab = Tables();
  int32_t f[64];
  for (int j = 0; j < 64; ++j)
    f[j] = static_cast<int32_t>(values[j] * t[j] - tab.bias[j]);
  int64_t cols[8][8]; // [y][c]
  // Vertical pass first: each column's eight frequencies become eight rows of partial sums, which
  // the second pass combines across x.
  for (int y = 0; y < 8; ++y)
    for (int c = 0; c < 8; ++c) {
      int64_t s = 0;
      for (int r = 0; r < 8; ++r)
        s += static_cast<int64_t>(tab.weight[r][y]) * f[r * 8 + c];
      cols[y][c] = s;
    }
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      int64_t s = 0;
      for (int c = 0; c < 8; ++c)
        s += tab.weight[c][x] * cols[y][c];
      // The shift removes two 10-bit weights and the transform's factor of 1/4. A block with only
      // f[0] = 2040 gives 724 x 724 x 2040 >> 22 = 254 in all its pixels. Sums outside a byte are
      // clamped, not wrapped.
      out[y * stride + x] = static_cast<uint8_t>(std::clamp<int64_t>(s >> 22, 0, 255));
    }
}

// Walks the plane's blocks in raster order; getBlock(n, values) fills the
// n-th coded block's 64 values.
template <typename GetBlock>
void DecodePlane(int w, int h, const float t[64], int valueCount, const uint8_t* codes,
                 uint8_t bitTest, uint8_t* plane, GetBlock getBlock)
{
  const int coded = valueCount / 64;
  // n counts coded blocks and b counts all blocks, so the mask is indexed by position while the
  // values stay packed.
  int n = 0;
  int b = 0;
  float values[64];
  for (int by = 0; by < h / 8; ++by)
    for (int bx = 0; bx < w / 8; ++bx, ++b) {
      // A skipped block uses up no values and leaves the plane's old bytes in place; the caller
      // has to overwrite them.
      if (codes && !(codes[b] & bitTest))
        continue;
      // Keeps getBlock within the values that were read, even if the mask selects more blocks.
      if (n >= coded)
        return;
      getBlock(n++, values);
      DecodeBlock(values, t, plane + by * 8 * w + bx * 8, w);
    }
}

// Averages two neighbours, rounding up, unless they differ by 16 or more; then the first is kept
// so that a hard edge stays sharp. 100 and 110 give 105, but 100 and 116 give 100, so the argument
// order matters.
uint8_t Interpolate(uint8_t a, uint8_t b)
{
  return std::abs(a - b) >= 16 ? a : static_cast<uint8_t>((a + b + 1) / 2);
}

} // namespace

const float* GetDctzScaleTable() { return Tables().scale; }
const float* GetDctzBiasTable() { return Tables().bias; }

void DecodeDCTZPlane8(const uint8_t* values, int w, int h, const uint8_t q[64], int valueCount,
                      const uint8_t* codes, uint8_t bitTest, uint8_t* plane)
{
  float t[64];
  // An entry of 0 leaves the plain scale and 8 doubles it. The bias does not follow q, so with q =
  // 8 a stored 63.75 stands for zero instead of 127.5.
  for (int j = 0; j < 64; ++j)
    t[j] = static_cast<float>(q[j] + 8) * Tables().scale[j] * 0.125f;
  const int coded = valueCount / 64;
  DecodePlane(w, h, t, valueCount, codes, bitTest, plane, [&](int n, float* v) {
    // With two coded blocks, coefficient 3 of block 1 is at 3 x 2 + 1 = 7.
    for (int j = 0; j < 64; ++j)
      v[j] = values[j * coded + n];
  });
}

void DecodeDCTZPlane16(const uint16_t* values, int w, int h, uint8_t scale, int valueCount,
                       const uint8_t* codes, uint8_t bitTest, uint8_t* plane)
{
  float t[64];
  // A larger scale byte makes smaller steps: 0 keeps the table's scale, 255 halves it.
  for (int j = 0; j < 64; ++j)
    t[j] = Tables().scale[j] * 255.0f / (scale + 255.0f);
  DecodePlane(w, h, t, valueCount, codes, bitTest, plane, [&](int n, float* v) {
    for (int j = 0; j < 64; ++j)
      v[j] = values[n * 64 + j];
  });
}

int DctzChromaRowStart(int width, int iw, int ih, int chromaWidth, int chromaHeight)
{
  const int used = iw > 8 ? (iw + 1) / 2 : iw;
  const int rowStep = ih > 8 ? 2 : 1;
  const int rows = (ih + rowStep - 1) / rowStep;
  // For images wider than 8 this comes to width / 2: width 64 and image width 51 give 26 + 6 = 32.
  const int rowStart = used + (width - iw) / 2;
  // Width 16 with an 8 x 16 image gives a step of 8 + 4 = 12; eight rows would need 7 x 12 + 8 =
  // 92 samples of a plane of 64, so the plane's own 8 is used.
  if (rows > 0 && int64_t(rows - 1) * rowStart + used > int64_t(chromaWidth) * chromaHeight)
    return chromaWidth;
  return rowStart;
}

void UpsampleChroma(const uint8_t* chroma, int chromaWidth, int chromaHeight, uint8_t* out, int iw, int ih,
                    int outStride)
{
  // A side of 8 or less has full-resolution chroma and is copied without interpolation in that
  // direction.
  const bool halfX = iw > 8;
  const bool halfY = ih > 8;
  const int rowStep = halfY ? 2 : 1;
  const int rowStart = DctzChromaRowStart(outStride / 4, iw, ih, chromaWidth, chromaHeight);
  for (int y = 0, row = 0; y < ih; y += rowStep, ++row) {
    const uint8_t* in = chroma + row * rowStart;
    uint8_t* o = out + y * outStride;
    if (!halfX) {
      for (int x = 0; x < iw; ++x)
        o[x * 4] = in[x];
      continue;
    }
    // Even columns take the samples themselves and must be complete first, since the odd columns
    // are made from them.
    for (int x = 0; x < iw; x += 2)
      o[x * 4] = in[x / 2];
    for (int x = 1; x < iw; x += 2)
      o[x * 4] = x + 1 < iw ? Interpolate(o[(x - 1) * 4], o[(x + 1) * 4]) : o[(x - 1) * 4];
  }
  if (!halfY)
    return;
  // Odd rows wait until all even rows are written because they read the row below; a last row
  // without one repeats the row above.
  for (int y = 1; y < ih; y += 2) {
    uint8_t* o = out + y * outStride;
    const uint8_t* above = o - outStride;
    if (y + 1 < ih) {
      const uint8_t* below = o + outStride;
      for (int x = 0; x < iw; ++x)
        o[x * 4] = Interpolate(above[x * 4], below[x * 4]);
    } else {
      for (int x = 0; x < iw; ++x)
        o[x * 4] = above[x * 4];
    }
  }
}

CDataRGBA* DecodeDCTZ(VirtualFileSystem::CFile* file, bool mipmapFlag)
{
  const uint16_t version = static_cast<uint16_t>(file->ReadInt16());
  if (version < kDctzFirstVersion || version > kDctzLastVersion)
    ZARN_FATAL("Unsupported version");
  const int w = static_cast<uint16_t>(file->ReadInt16());
  const int h = static_cast<uint16_t>(file->ReadInt16());
  int iw = w;
  int ih = h;
  // Older versions have no separate image size, so the image fills the whole buffer.
  if (version >= 0x101) {
    iw = static_cast<uint16_t>(file->ReadInt16());
    ih = static_cast<uint16_t>(file->ReadInt16());
  }
  bool hasAlpha = true;
  if (version >= 0x102)
    hasAlpha = file->ReadInt8() != 0;
  uint8_t planeScale[4] = {255, 255, 255, 255};
  if (version >= 0x103)
    file->Read(planeScale, 4, true);

  // Halving must still leave whole blocks, so the check below accepts a side of 8 or a multiple of
  // 16: 24 would give 12 and is rejected.
  const int cw = w <= 8 ? w : w / 2;
  const int ch = h <= 8 ? h : h / 2;
  if (w <= 0 || h <= 0 || w > kDctzMaxSide || h > kDctzMaxSide || w % 8 || h % 8 || cw % 8 ||
      ch % 8 || iw > w || ih > h)
    ZARN_FATAL("Corrupt DCTZ data on \"%s://%s\"", file->GetVolumeName(), file->GetPath());
  const bool wide = version >= 0x103;
  // Both chroma planes are stored whatever the mask says: a stream too short
  // to inflate to them cannot hold the picture it claims.
  const int64_t left = static_cast<int64_t>(file->GetSize()) - file->Tell();
  if (left < 0 ||
      uint64_t(cw) * ch * 2 * (wide ? 2 : 1) > VirtualFileSystem::MostInflatedFrom(static_cast<uint64_t>(left)))
    ZARN_FATAL("Corrupt DCTZ data on \"%s://%s\"", file->GetVolumeName(), file->GetPath());

  const size_t pixelCount = static_cast<size_t>(w) * h;
  PixelBuffer out = AllocPixels(pixelCount * 4);
  // Two bytes per pixel, because wide values take 16 bits each.
  std::vector<uint8_t> coeffs(pixelCount * 2);
  std::vector<uint8_t> plane(pixelCount * 2);
  VirtualFileSystem::CInflateReader stream(file);

  uint8_t q1[64] = {};
  uint8_t q2[64] = {};
  if (!wide) {
    stream.Read(q1, 64);
    stream.Read(q2, 64);
  }

  const int blockCount = static_cast<int>(pixelCount / 64);
  std::vector<uint8_t> codes;
  int colourValues = static_cast<int>(pixelCount);
  int alphaValues = static_cast<int>(pixelCount);
  const bool masked = version >= 0x102 && hasAlpha;
  if (masked) {
    // Four 2-bit codes per byte; a count that is not a multiple of four
    // still gets its last, partly used byte.
    std::vector<uint8_t> mask(static_cast<size_t>((blockCount + 3) / 4));
    stream.Read(mask.data(), static_cast<int>(mask.size()));
    codes.resize(static_cast<size_t>(blockCount));
    colourValues = alphaValues = 0;
    for (int b = 0; b < blockCount; ++b) {
      // The lowest bits belong to the first block: 0xE4 holds codes 0, 1, 2, 3, which adds 192
      // colour values and 128 alpha values.
      codes[b] = (mask[b / 4] >> (2 * (b % 4))) & 3;
      colourValues += codes[b] ? 64 : 0;
      alphaValues += codes[b] & 2 ? 64 : 0;
    }
  }
  const uint8_t* codePtr = masked ? codes.data() : nullptr;

  // Reads count values into the coefficient buffer and decodes them as one
  // plane.
  auto decodePlane = [&](int count, int pw, int ph, const uint8_t* q, uint8_t scale,
                         uint8_t bitTest, const uint8_t* planeCodes) {
    // With a mask a plane may have no coded block; nothing is read then and the buffer keeps the
    // previous plane.
    if (count == 0)
      return;
    if (wide) {
      std::vector<uint16_t> values(static_cast<size_t>(count));
      stream.Read(coeffs.data(), count * 2);
      // Values are stored low byte first, so 0x34, 0x12 is 0x1234 on any machine.
      for (int i = 0; i < count; ++i)
        values[i] = static_cast<uint16_t>(coeffs[2 * i] | coeffs[2 * i + 1] << 8);
      DecodeDCTZPlane16(values.data(), pw, ph, scale, count, planeCodes, bitTest, plane.data());
    } else {
      stream.Read(coeffs.data(), count);
      DecodeDCTZPlane8(coeffs.data(), pw, ph, q, count, planeCodes, bitTest, plane.data());
    }
  };

  uint8_t* rgba = out.get();
  // Bit test 3 accepts every nonzero code and the alpha plane's test 2 accepts codes 2 and 3,
  // matching how the value counts were summed.
  decodePlane(colourValues, w, h, q1, planeScale[0], 3, codePtr);
  for (size_t i = 0; i < pixelCount; ++i)
    rgba[4 * i] = plane[i];
  decodePlane(cw * ch, cw, ch, q2, planeScale[1], 0, nullptr);
  UpsampleChroma(plane.data(), cw, ch, rgba + 1, iw, ih, w * 4);
  decodePlane(cw * ch, cw, ch, q2, planeScale[2], 0, nullptr);
  UpsampleChroma(plane.data(), cw, ch, rgba + 2, iw, ih, w * 4);
  if (hasAlpha) {
    decodePlane(alphaValues, w, h, q1, planeScale[3], 2, codePtr);
    for (size_t i = 0; i < pixelCount; ++i)
      rgba[4 * i + 3] = plane[i];
  } else {
    for (size_t i = 0; i < pixelCount; ++i)
      rgba[4 * i + 3] = 255;
  }

  for (size_t i = 0; i < pixelCount; ++i) {
    uint8_t* p = rgba + 4 * i;
    // Copied out first because the results overwrite the same bytes. The constants centre chroma
    // near 128 in 8-bit fixed point: 128, 128, 128 becomes 127, 127, 127.
    const int y = p[0], cb = p[1], cr = p[2];
    p[0] = static_cast<uint8_t>(std::clamp((256 * y + 360 * cr - 46121) >> 8, 0, 255));
    p[1] = static_cast<uint8_t>(std::clamp((256 * y - 88 * cb - 184 * cr + 34813) >> 8, 0, 255));
    p[2] = static_cast<uint8_t>(std::clamp((256 * y + 455 * cb - 58294) >> 8, 0, 255));
  }

  // Has to follow the colour conversion, which would turn cleared pixels into a colour again. It
  // also replaces the stale alpha left in blocks that have no alpha values.
  if (masked)
    for (int b = 0; b < blockCount; ++b) {
      if (codes[b] > kDctzOpaque)
        continue;
      const int bx = b % (w / 8), by = b / (w / 8);
      for (int y = 0; y < 8; ++y) {
        uint8_t* p = rgba + ((by * 8 + y) * static_cast<size_t>(w) + bx * 8) * 4;
        for (int x = 0; x < 8; ++x, p += 4) {
          if (codes[b] == kDctzTransparent)
            std::memset(p, 0, 4);
          else
            p[3] = 255;
        }
      }
    }

  return new CDataRGBA(out.release(), true, w, h, iw, ih, mipmapFlag);
}

} // namespace Zarn::VideoMemory
