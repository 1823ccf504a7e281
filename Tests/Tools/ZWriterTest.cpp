/*
 * Feeds text to the two packers in Tools and unpacks the result with zlib and zstd directly, so
 * the layout is checked against the libraries themselves. Both layouts begin with a little-endian
 * 32-bit length, but the zlib form stores the unpacked length and the zstd block the packed one.
 */
#include "Tests/Common/FatalCatcher.h"

#include "Tools/ZWriter.h"

#include <string>
#include <vector>

#include <zlib.h>
#include <zstd.h>

namespace {

TEST(ZWriter, LengthThenOneZlibStream)
{
  const std::string text(10000, 'r');
  const std::vector<uint8_t> z = Tools::MakeZ(text.data(), text.size());
  ASSERT_GT(z.size(), 6u);
  EXPECT_EQ(z[0] | z[1] << 8 | z[2] << 16 | z[3] << 24, 10000);
  EXPECT_EQ(z[4], 0x78) << "a zlib header";
  std::string out(text.size(), '\0');
  uLongf outSize = static_cast<uLongf>(out.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &outSize, z.data() + 4, static_cast<uLong>(z.size() - 4)), Z_OK);
  EXPECT_EQ(out, text);
}

TEST(ZWriter, ZstdBlockHoldsItsCompressedLength)
{
  const std::string text = "one two three one two three one two three";
  const std::vector<uint8_t> block = Tools::MakeZstdBlock(text.data(), text.size());
  // The top byte is cast first because uint8_t promotes to signed int.
  const uint32_t packed = block[0] | block[1] << 8 | block[2] << 16 | static_cast<uint32_t>(block[3]) << 24;
  EXPECT_EQ(packed, block.size() - 4);
  std::string out(text.size(), '\0');
  EXPECT_EQ(ZSTD_decompress(out.data(), out.size(), block.data() + 4, packed), text.size());
  EXPECT_EQ(out, text);
}

} // namespace
