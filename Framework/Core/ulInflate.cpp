/*
 * Inflates a zlib stream from memory by feeding it to zlib through a 256-byte buffer until the
 * output is full. An empty input buffer calls for a refill, and free output space calls for
 * another pass of the loop.
 */
#include "Framework/Core/ulInflate.h"

#include "ZarN/ZFatal.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Ulmara {

namespace {
constexpr size_t kChunkSize = 256;

// The source is offered to the stream in small chunks.
struct SReader {
  const uint8_t* source;
  size_t sourceLength;
  size_t offset;
  z_stream stream;
  uint8_t chunk[kChunkSize];
};
} // namespace

voidpf ZAlloc(voidpf /*opaque*/, uInt items, uInt size)
{
  // The product is formed in 64 bits because 65536 items of 65536 bytes would wrap to 0 in 32
  // bits. Here it is 4294967296, over the limit, and zlib takes the null as out of memory.
  const uint64_t bytes = uint64_t(items) * uint64_t(size);
  if (bytes > UINT32_MAX)
    return nullptr;
  return std::malloc(size_t(bytes));
}

void ZFree(voidpf /*opaque*/, voidpf pointer) { std::free(pointer); }

void InflateFromMemory(const void* source, size_t sourceLength, void* output, size_t outputLength)
{
  // The zeroing matters: zlib reads next_in, avail_in and opaque at start-up, and an avail_in of 0
  // makes the first pass load a chunk.
  SReader reader{};
  reader.source = static_cast<const uint8_t*>(source);
  reader.sourceLength = sourceLength;
  z_stream& stream = reader.stream;
  stream.zalloc = ZAlloc;
  stream.zfree = ZFree;
  if (inflateInit2(&stream, 15) != Z_OK)
    ZARN_FATAL("Cannot start inflating compressed data");

  uint8_t* out = static_cast<uint8_t*>(output);
  size_t written = 0;
  while (written < outputLength) {
    if (stream.avail_in == 0) {
      const size_t left = reader.sourceLength - reader.offset;
      if (left == 0) {
        inflateEnd(&stream);
        ZARN_FATAL("Compressed data is truncated: %zu of %zu bytes inflated", written, outputLength);
      }
      // 600 source bytes arrive as 256, 256 and 88.
      const size_t take = left < kChunkSize ? left : kChunkSize;
      std::memcpy(reader.chunk, reader.source + reader.offset, take);
      reader.offset += take;
      stream.next_in = reader.chunk;
      stream.avail_in = uInt(take);
    }

    const size_t space = outputLength - written;
    stream.next_out = out + written;
    // avail_out is a uInt, so a larger output is offered over several passes.
    stream.avail_out = uInt(space < UINT32_MAX ? space : UINT32_MAX);
    const uInt offered = stream.avail_out;
    const int result = inflate(&stream, Z_NO_FLUSH);
    written += offered - stream.avail_out;

    if (result == Z_STREAM_END && written < outputLength) {
      inflateEnd(&stream);
      ZARN_FATAL("Compressed data ends after %zu of %zu bytes", written, outputLength);
    }
    // Z_BUF_ERROR with the input used up only asks for more; the next pass refills it.
    const bool wantsInput = result == Z_BUF_ERROR && stream.avail_in == 0;
    if (result != Z_OK && result != Z_STREAM_END && !wantsInput) {
      const char* reason = stream.msg ? stream.msg : zError(result);
      char text[256];
      // The text is taken while the stream is still open, since inflateEnd comes before the
      // report.
      std::snprintf(text, sizeof text, "%s", reason);
      inflateEnd(&stream);
      ZARN_FATAL("Compressed data is corrupt: %s", text);
    }
  }
  inflateEnd(&stream);
}

} // namespace Ulmara
