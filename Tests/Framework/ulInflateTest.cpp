/*
 * Feeds zlib streams to the in-memory inflater and checks that it restores the bytes, stops once
 * the output is full, and ends in a fatal error when the data is cut short, corrupt or smaller
 * than the output. SampleData makes repeatable bytes and Deflate packs them, so the tests know
 * what to compare with. The last test covers the allocation callbacks on their own.
 */
#include "Framework/Core/ulInflate.h"

#include "Tests/Common/FatalCatcher.h"

#include <cstdint>
#include <vector>

namespace {
std::vector<uint8_t> SampleData(size_t size)
{
  // Mixed text and noise so the stream spans many 256-byte input chunks.
  std::vector<uint8_t> data(size);
  uint32_t x = 12345;
  for (size_t i = 0; i < size; ++i) {
    // Unsigned wraparound is well defined, so the fixed start value gives the same bytes on every
    // run; the top byte is used below because the low bits of such a generator repeat quickly.
    x = x * 1103515245u + 12345u;
    data[i] = (i % 3 == 0) ? uint8_t(x >> 24) : uint8_t('a' + i % 7);
  }
  return data;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data)
{
  // compress2 takes the capacity in size and returns the packed length there, hence the resize
  // afterwards.
  uLongf size = compressBound(uLong(data.size()));
  std::vector<uint8_t> out(size);
  EXPECT_EQ(compress2(out.data(), &size, data.data(), uLong(data.size()), Z_BEST_COMPRESSION), Z_OK);
  out.resize(size);
  return out;
}
} // namespace

TEST(InflateFromMemory, RestoresTheExactBytes)
{
  for (size_t size : {size_t(1), size_t(255), size_t(256), size_t(4096), size_t(100000)}) {
    const std::vector<uint8_t> data = SampleData(size);
    const std::vector<uint8_t> packed = Deflate(data);
    std::vector<uint8_t> out(size, 0xCC);
    Ulmara::InflateFromMemory(packed.data(), packed.size(), out.data(), out.size());
    EXPECT_EQ(out, data) << size;
  }
}

TEST(InflateFromMemory, StopsWhenTheOutputIsFull)
{
  const std::vector<uint8_t> data = SampleData(5000);
  const std::vector<uint8_t> packed = Deflate(data);
  std::vector<uint8_t> out(1000);
  Ulmara::InflateFromMemory(packed.data(), packed.size(), out.data(), out.size());
  EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin()));

  // Nothing to fill: the source is not even read.
  Ulmara::InflateFromMemory(nullptr, 0, nullptr, 0);
}

TEST(InflateFromMemory, TruncatedDataIsFatal)
{
  const std::vector<uint8_t> data = SampleData(20000);
  const std::vector<uint8_t> packed = Deflate(data);
  std::vector<uint8_t> out(data.size());
  // 0 and 1 cut inside the two-byte header, 2 leaves just the header, and the last drops the
  // four-byte checksum plus six bytes before it.
  for (size_t keep : {size_t(0), size_t(1), size_t(2), packed.size() / 2, packed.size() - 10}) {
    SCOPED_TRACE(keep);
    SR_EXPECT_FATAL(Ulmara::InflateFromMemory(packed.data(), keep, out.data(), out.size()),
                    "Compressed data is truncated");
  }
}

TEST(InflateFromMemory, CorruptDataIsFatal)
{
  const std::vector<uint8_t> data = SampleData(20000);
  std::vector<uint8_t> out(data.size());

  std::vector<uint8_t> badHeader = Deflate(data);
  // The two header bytes, read as one big-endian number, must be a multiple of 31; 0x00DA is 218 =
  // 7 * 31 + 1.
  badHeader[0] = 0x00;
  SR_EXPECT_FATAL(Ulmara::InflateFromMemory(badHeader.data(), badHeader.size(), out.data(), out.size()),
                  "Compressed data is corrupt: incorrect header check");

  const std::vector<uint8_t> noise = SampleData(3000);
  SR_EXPECT_FATAL(Ulmara::InflateFromMemory(noise.data(), noise.size(), out.data(), out.size()),
                  "Compressed data is corrupt");

  // A valid header followed by a reserved block type.
  const uint8_t badBlock[] = {0x78, 0x9C, 0x07, 0x00, 0x00, 0x00};
  // 0x07 is binary 111: the final-block bit is set and the two type bits hold 3, which deflate
  // reserves.
  SR_EXPECT_FATAL(Ulmara::InflateFromMemory(badBlock, sizeof badBlock, out.data(), out.size()),
                  "Compressed data is corrupt: invalid block type");
}

TEST(InflateFromMemory, StreamShorterThanTheOutputIsFatal)
{
  const std::vector<uint8_t> data = SampleData(300);
  const std::vector<uint8_t> packed = Deflate(data);
  std::vector<uint8_t> out(301);
  SR_EXPECT_FATAL(Ulmara::InflateFromMemory(packed.data(), packed.size(), out.data(), out.size()),
                  "Compressed data ends after 300 of 301 bytes");
}

TEST(ZAlloc, RequestsBeyond32BitsFail)
{
  // The product is 2^32, which would wrap to 0 in 32 bits.
  EXPECT_EQ(Ulmara::ZAlloc(nullptr, 0x10000, 0x10000), nullptr);
  void* block = Ulmara::ZAlloc(nullptr, 16, 1024);
  ASSERT_NE(block, nullptr);
  static_cast<uint8_t*>(block)[16 * 1024 - 1] = 1;
  Ulmara::ZFree(nullptr, block);
}
