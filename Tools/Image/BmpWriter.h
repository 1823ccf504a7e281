#pragma once
#include "Tools/Image/Image.h"

#include <array>

namespace Tools {

// Uncompressed Windows bitmaps with 4-byte aligned rows. Rows are written
// bottom-up (positive height) unless topDown is set.
std::vector<uint8_t> MakeBmp(const SImage& image, int bitsPerPixel, bool topDown = false);

// An 8-bit bitmap from a palette of R, G, B, A entries (A is stored in the
// fourth byte) and one index per pixel. coloursUsed 0 writes 256 entries.
std::vector<uint8_t> MakeBmp8(int width, int height, const std::vector<std::array<uint8_t, 4>>& palette,
                              const std::vector<uint8_t>& indices, bool topDown = false,
                              uint32_t coloursUsed = 0);

// For an 8-bit bitmap: the image's distinct colours as a palette and its
// indices. False when it has more than 256 colours.
bool Palettise(const SImage& image, std::vector<std::array<uint8_t, 4>>& palette,
               std::vector<uint8_t>& indices);

} // namespace Tools
