#pragma once
#include <cstddef>

#include <zlib.h>

namespace Ulmara {

// Decompresses one zlib stream (with its header) held in memory into an output
// buffer of the exact uncompressed size. Input that is truncated, corrupt, or
// that ends before the output is full is a fatal error.
void InflateFromMemory(const void* source, size_t sourceLength, void* output, size_t outputLength);

// The allocation callbacks of every zlib stream of the framework. A request
// whose size does not fit in 32 bits fails.
voidpf ZAlloc(voidpf opaque, uInt items, uInt size);
void ZFree(voidpf opaque, voidpf pointer);

} // namespace Ulmara
