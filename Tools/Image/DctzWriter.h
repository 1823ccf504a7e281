#pragma once
#include "Tools/Image/Image.h"

#include <array>

namespace Tools {

constexpr std::array<uint8_t, 64> FinestDctzTable()
{
  std::array<uint8_t, 64> q{};
  for (size_t j = 1; j < 64; ++j)
    q[j] = 2;
  return q;
}

struct SDctzOptions {
  uint16_t version = 0x103;
  // Versions 0x102 and later; earlier ones always store alpha.
  bool hasAlpha = true;
  // Quantiser tables of the versions before 0x103. The default is the
  // finest table in which a zero coefficient is exact (an 8-bit value dequantises
  // to v x (q + 8) / 8 - 127.5 steps, so q 2 puts zero at v 102).
  std::array<uint8_t, 64> q1 = FinestDctzTable();
  std::array<uint8_t, 64> q2 = FinestDctzTable();
  // Quantiser scales of version 0x103, Y, Cb, Cr, alpha.
  uint8_t planeScale[4] = {255, 255, 255, 255};
  // Mask codes in block raster order; empty derives them from alpha (all 0:
  // transparent, all 255: opaque, else stored alpha).
  std::vector<uint8_t> blockCodes;
};

// The buffer size a picture is coded in: 8, or a multiple of 16, per side
// (both planes' sides must be multiples of 8). Version 0x100 stores no
// picture size, so its picture is padded to the buffer.
int DctzBufferSide(int imageSide);

// A DCTZ body (what an MPT "DCTZ" entry holds) and a stand-alone DCTZ file.
std::vector<uint8_t> MakeDctzBody(const SImage& image, const SDctzOptions& options = {});
std::vector<uint8_t> MakeDctz(const SImage& image, const SDctzOptions& options = {});

} // namespace Tools
