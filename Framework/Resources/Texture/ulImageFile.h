#pragma once
#include <cstdint>
#include <vector>

// Helpers shared by the framework's image loaders.
namespace Ulmara {

// A whole file of the virtual file system; fatal "No such file: %s" when no
// volume has it, and the end-of-file error on a short read.
std::vector<uint8_t> ReadImageFile(const char* path);

// Reverses the row order of 4-byte pixels in place: the framework's loaders
// hand on their pixels bottom row first.
void FlipRows(uint8_t* pixels, int width, int height);

} // namespace Ulmara
