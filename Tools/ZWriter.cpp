/*
 * Packs bytes with zlib or Zstandard into buffers sized for the worst case, then cuts them to the
 * length really produced. The two framed forms keep four bytes free at the front for a length, and
 * a codec failure leaves as an exception, not as a short result.
 */
#include "Tools/ZWriter.h"

#include "Tools/ByteOut.h"

#include <stdexcept>

#include <zlib.h>
#include <zstd.h>

namespace Tools {

namespace {

// Little-endian, so 258 is stored as 02 01 00 00. The four bytes at the offset must already exist
// in the buffer.
void PutU32(std::vector<uint8_t>& out, size_t at, uint64_t value)
{
  if (value > UINT32_MAX)
    throw std::length_error("compressed data of 4 GiB or more");
  for (int i = 0; i < 4; ++i)
    out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

std::vector<uint8_t> MakeZ(const void* data, size_t size)
{
  uLongf packedSize = compressBound(static_cast<uLong>(size));
  std::vector<uint8_t> out(4 + packedSize);
  PutU32(out, 0, size);
  // packedSize goes in as the room available and comes back as the bytes written.
  if (compress2(out.data() + 4, &packedSize, static_cast<const Bytef*>(data), static_cast<uLong>(size),
                Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("zlib compression failed");
  out.resize(4 + packedSize);
  return out;
}

bool WriteZFile(const std::string& path, const void* data, size_t size, std::string& error)
{
  return WriteFileBytes(path, MakeZ(data, size), error);
}

std::vector<uint8_t> MakeZstdBlock(const void* data, size_t size)
{
  std::vector<uint8_t> out(4 + ZSTD_compressBound(size));
  const size_t packed = ZSTD_compress(out.data() + 4, out.size() - 4, data, size, 19);
  if (ZSTD_isError(packed))
    throw std::runtime_error(ZSTD_getErrorName(packed));
  PutU32(out, 0, packed);
  out.resize(4 + packed);
  return out;
}

std::vector<uint8_t> MakeRawDeflate(const void* data, size_t size)
{
  z_stream stream{};
  // The minus sign in -15 selects raw deflate; the window is still 32 KB.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("zlib compression failed");
  std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(size)));
  stream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
  stream.avail_in = static_cast<uInt>(size);
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  // total_out is read before deflateEnd, and the stream is freed before the result is checked so
  // that the throw below does not leak it.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END)
    throw std::runtime_error("zlib compression failed");
  return out;
}

} // namespace Tools
