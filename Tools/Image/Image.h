#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Tools/ByteOut.h" // WriteFileBytes puts the writers' bytes in a file

namespace Tools {

// A picture the image writers take: R, G, B, A bytes, rows top to bottom.
struct SImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  SImage() = default;
  SImage(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4) {}
  uint8_t* At(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
  const uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// Reads an image source for the content build: an SVG file (".svg", drawn
// at its own pixel size), a netpbm file (P3 or P6 colour, P7 with TUPLTYPE
// RGB_ALPHA or RGB) or "solid:WxH:RRGGBBAA".
bool ReadImageSource(const std::string& source, SImage& image, std::string& error);

// Little-endian appends shared by the writers.
void PutU8(std::vector<uint8_t>& out, unsigned value);
void PutU16(std::vector<uint8_t>& out, unsigned value);
void PutU32(std::vector<uint8_t>& out, uint32_t value);
void PutBytes(std::vector<uint8_t>& out, const void* data, size_t size);
// One zlib stream (header and trailer).
std::vector<uint8_t> Deflate(const void* data, size_t size);

} // namespace Tools
