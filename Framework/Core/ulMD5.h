#pragma once
#include <cstddef>
#include <cstdint>

namespace Ulmara {

// The MD5 digest of a byte block (RFC 1321). Used to recognise identical
// content, never for security.
void ComputeMD5(const void* data, size_t length, uint8_t digest[16]);

} // namespace Ulmara
