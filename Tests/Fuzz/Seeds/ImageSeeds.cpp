/*
 * Builds starting inputs for the image loaders: MPT, BMP, DCTZ, JPEG, JPT and WebP. Picture draws
 * a small pattern, and the encoders in Tools turn it into each format with varying sizes, versions
 * and alpha settings. The WebP seeds also include two large ones, the second made by patching the
 * header of the first.
 */
#include "Tests/Fuzz/Seeds/SeedList.h"

#include "Tools/Image/BmpWriter.h"
#include "Tools/Image/DctzWriter.h"
#include "Tools/Image/JpegWriter.h"
#include "Tools/Image/MptWriter.h"

#include <algorithm>

namespace {

// Small pictures keep every run quick; odd sides reach the padding paths.
Tools::SImage Picture(int w, int h, bool translucent)
{
  Tools::SImage image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = image.At(x, y);
      // The casts keep the low eight bits, so the ramps wrap: x = 9 gives 261, stored as 5.
      // Translucent alpha is 0 along the whole first row and column, and 42 at (3, 2).
      p[0] = static_cast<uint8_t>(x * 29);
      p[1] = static_cast<uint8_t>(y * 41);
      p[2] = static_cast<uint8_t>((x + y) * 13);
      p[3] = translucent ? static_cast<uint8_t>(x * y * 7) : 255;
    }
  return image;
}

} // namespace

SR_FUZZ_SEEDS(mpt)
{
  const Tools::SImage image = Picture(8, 8, true);
  // Both pictures have sides that are multiples of 4, matching the 4 x 4 blocks of this
  // compression.
  Tools::SDxtnLevels bc1 = Tools::EncodeDxtn(image, true, true);
  Tools::SDxtnLevels bc3 = Tools::EncodeDxtn(Picture(16, 8, true), false, false);
  // In the last file a "PNG " chunk of three bytes stands before the DCTZ one, so a reader meets
  // it first. Chunk names have four characters, hence the space.
  return {
      Tools::MakeMpt({{"RGBA", Tools::MakeMptRGBA(Picture(5, 3, true), 0x101)}}),
      Tools::MakeMpt({{"RGBA", Tools::MakeMptRGBA(image, 0x100)}}, 0x100),
      Tools::MakeMpt({{"RGBZ", Tools::MakeMptRGBZ(image)}}),
      Tools::MakeMpt({{"RGBS", Tools::MakeMptRGBS(image)}}),
      Tools::MakeMpt({{"DXTN", Tools::MakeMptDXTN(bc1)}}),
      Tools::MakeMpt({{"DXTN", Tools::MakeMptDXTN(bc3)}}),
      Tools::MakeMpt({{"PNG ", {1, 2, 3}}, {"DCTZ", Tools::MakeDctzBody(Picture(12, 10, true))}}),
  };
}

SR_FUZZ_SEEDS(bmp)
{
  const Tools::SImage image = Picture(5, 3, true);
  std::vector<std::array<uint8_t, 4>> palette;
  std::vector<uint8_t> indices;
  // Fills palette and indices for a 3 x 2 picture; the MakeBmp8 calls must give the same size.
  Tools::Palettise(Picture(3, 2, false), palette, indices);
  // BMP rows are padded to four bytes: five 24-bit pixels take 15 bytes and one of padding, three
  // indices take one as well.
  return {
      Tools::MakeBmp(image, 24),
      Tools::MakeBmp(image, 32, true),
      Tools::MakeBmp8(3, 2, palette, indices),
      Tools::MakeBmp8(3, 2, palette, indices, true, static_cast<uint32_t>(palette.size())),
  };
}

SR_FUZZ_SEEDS(dctz)
{
  Tools::SDctzOptions old;
  old.version = 0x100;
  Tools::SDctzOptions opaque;
  opaque.hasAlpha = false;
  opaque.version = 0x102;
  return {
      Tools::MakeDctz(Picture(12, 10, true)),
      Tools::MakeDctz(Picture(8, 8, true), old),
      Tools::MakeDctz(Picture(20, 9, false), opaque),
  };
}

SR_FUZZ_SEEDS(jpg)
{
  // Channel 3 is alpha, which varies only because this picture is translucent.
  return {Tools::EncodeJpeg(Picture(16, 8, false), 75), Tools::EncodeJpegChannel(Picture(9, 7, true), 3)};
}

SR_FUZZ_SEEDS(jpt)
{
  Tools::SJptOptions jpegAlpha;
  jpegAlpha.zlibAlpha = false;
  Tools::SJptOptions plain;
  plain.headerExtension = false;
  plain.zlibAlpha = false;
  return {
      Tools::MakeJpt(Picture(9, 7, true)),
      Tools::MakeJpt(Picture(16, 8, true), jpegAlpha),
      Tools::MakeJpt(Picture(8, 8, true), plain),
  };
}

SR_FUZZ_SEEDS(webp)
{
  // A flat lossless picture of the largest size the loader takes from a
  // file of any length, and the same bytes claiming 8192 x 8192, which it
  // refuses from the header: large headers from the first run on.
  Tools::SImage flat(2048, 2048);
  // A single colour keeps the lossless file small despite its 4,194,304 pixels.
  for (size_t i = 0; i < flat.rgba.size(); i += 4)
    flat.rgba[i] = flat.rgba[i + 3] = 255;
  const std::vector<uint8_t> large = Tools::EncodeWebp(flat, true);
  std::vector<uint8_t> claim = large;
  // VP8L after the RIFF and chunk headers: the signature byte, then 14 bits
  // each of width - 1 and height - 1.
  if (claim.size() > 25 && std::equal(claim.begin() + 12, claim.begin() + 16, "VP8L") && claim[20] == 0x2f) {
    uint32_t bits = uint32_t(claim[21]) | uint32_t(claim[22]) << 8 | uint32_t(claim[23]) << 16 | uint32_t(claim[24]) << 24;
    // Clears the low 28 bits and keeps the four above them. Sizes are stored less one, so 8192
    // becomes 8191, and the low 28 bits end up as 0x7ffdfff.
    bits = (bits & ~0x0fffffffu) | 8191u | 8191u << 14;
    for (int i = 0; i < 4; ++i)
      claim[size_t(21 + i)] = uint8_t(bits >> (8 * i));
  }
  return {Tools::EncodeWebp(Picture(9, 7, true), true), Tools::EncodeWebp(Picture(16, 8, true), false, 60), large,
          claim};
}
