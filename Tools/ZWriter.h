#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tools {

// A compressed content file (stored under its name with ".z" appended): a
// 32-bit uncompressed length, then one zlib stream.
std::vector<uint8_t> MakeZ(const void* data, size_t size);
bool WriteZFile(const std::string& path, const void* data, size_t size, std::string& error);

// A compressed block inside other formats: a 32-bit compressed length, then
// one Zstandard frame.
std::vector<uint8_t> MakeZstdBlock(const void* data, size_t size);

// A raw deflate stream (no zlib header or checksum), as ZIP entries hold.
std::vector<uint8_t> MakeRawDeflate(const void* data, size_t size);

} // namespace Tools
