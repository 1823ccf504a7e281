#pragma once
#include "ZarN/VideoMemory/ZVM_Data.h"

#include <cstdint>

namespace Zarn::VirtualFileSystem {
class CFile;
}

// The engine's lossy picture codec: a luma plane, two chroma planes at half
// resolution and an optional alpha plane, each coded as 8 x 8 blocks of
// transform coefficients inside one zlib stream.
namespace Zarn::VideoMemory {

constexpr uint16_t kDctzFirstVersion = 0x100;
constexpr uint16_t kDctzLastVersion = 0x103;
// Largest buffer side a DCTZ body may declare.
constexpr int kDctzMaxSide = 4096;

// Block codes of the mask.
enum EDctzBlock : uint8_t {
  kDctzTransparent = 0,
  kDctzOpaque = 1,
  kDctzWithAlpha = 2,
};

// Reads a DCTZ body (without the magic) at the file's position.
CDataRGBA* DecodeDCTZ(VirtualFileSystem::CFile* file, bool mipmapFlag);

// The fixed per-coefficient scale S and bias tables, row-major (row =
// vertical frequency).
const float* GetDctzScaleTable();
const float* GetDctzBiasTable();

// Coefficient-major 8-bit values (every block's coefficient 0, then 1...)
// dequantised with table q.
void DecodeDCTZPlane8(const uint8_t* values, int planeWidth, int planeHeight, const uint8_t q[64],
                      int valueCount, const uint8_t* blockCodes, uint8_t bitTest, uint8_t* plane);
// Block-major 16-bit values dequantised with a scale byte.
void DecodeDCTZPlane16(const uint16_t* values, int planeWidth, int planeHeight, uint8_t scale,
                       int valueCount, const uint8_t* blockCodes, uint8_t bitTest, uint8_t* plane);

// Where each used chroma row starts, in samples after the one before: the
// samples a row uses plus (width - imageWidth) / 2, or the plane's own row
// length when that would read past the plane (a narrow picture in a wide
// buffer).
int DctzChromaRowStart(int width, int imageWidth, int imageHeight, int chromaWidth, int chromaHeight);

// Spreads a chroma plane of chromaWidth x chromaHeight samples into every
// fourth byte of the RGBA output, starting at out; outStride is 4 x the
// buffer width.
void UpsampleChroma(const uint8_t* chroma, int chromaWidth, int chromaHeight, uint8_t* out, int imageWidth,
                    int imageHeight, int outStride);

} // namespace Zarn::VideoMemory
