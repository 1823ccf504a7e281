#pragma once
#include <cstdint>

// Decoders for 4×4 blocks of the DXT (BC1 to BC3) formats. Each writes 16
// texels, row by row, with red in the lowest byte.
namespace Platform::Gfx {

void DecodeBC1Block(const uint8_t* block, uint32_t texels[16]); // 8 bytes
void DecodeBC2Block(const uint8_t* block, uint32_t texels[16]); // 16 bytes
void DecodeBC3Block(const uint8_t* block, uint32_t texels[16]); // 16 bytes

} // namespace Platform::Gfx
