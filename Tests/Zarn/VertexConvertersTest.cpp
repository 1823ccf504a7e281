/*
 * Checks the VertexConverters table, which is indexed by source format and then destination format
 * and holds null for pairs that have no converter. An entry takes the source and its stride, the
 * destination and its stride, and the number of elements.
 */
#include <gtest/gtest.h>

#include "ZarN/ZVertexConverters.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using Zarn::Render::VertexConverters;

TEST(VertexConverters, OnlyTheNineKnownPairsExist)
{
  // Six pairs are plain copies of a format to itself and three are real conversions.
  const std::vector<std::pair<int, int>> known = {{0, 0}, {1, 1},   {2, 2},   {3, 3},  {2, 14},
                                                  {2, 16}, {4, 15}, {15, 15}, {16, 16}};
  for (int from = 0; from < Zarn::Render::kVertexDataFormats; ++from)
    for (int to = 0; to < Zarn::Render::kVertexDataFormats; ++to) {
      const bool expected = std::find(known.begin(), known.end(), std::make_pair(from, to)) != known.end();
      EXPECT_EQ(VertexConverters[from][to] != nullptr, expected) << from << " -> " << to;
    }
}

// Copies step each side by its own stride and leave the gaps alone.
TEST(VertexConverters, CopiesMoveTheirElementSizeBetweenStrides)
{
  struct SCase {
    int format;
    size_t bytes;
  };
  for (const SCase c : {SCase{0, 4}, SCase{1, 8}, SCase{2, 12}, SCase{3, 16}, SCase{15, 4}, SCase{16, 4}}) {
    std::vector<uint8_t> source(3 * 20);
    for (size_t i = 0; i < source.size(); ++i)
      source[i] = uint8_t(i + 1);
    // Source bytes run from 1 to 60, so 0xEE can't come from a copy and shows whether the gap was
    // touched.
    std::vector<uint8_t> out(3 * 24, 0xEE);
    VertexConverters[c.format][c.format](source.data(), 20, out.data(), 24, 3);
    for (int e = 0; e < 3; ++e) {
      EXPECT_EQ(std::memcmp(out.data() + 24 * e, source.data() + 20 * e, c.bytes), 0) << c.format;
      EXPECT_EQ(out[24 * e + c.bytes], 0xEE) << c.format;
    }
  }
}

TEST(VertexConverters, FloatsBecomeNormalisedBytesClampedAndTruncated)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct SCase {
    float value;
    int8_t signedByte;
    uint8_t unsignedByte;
  };
  // The signed byte is the value times 127 and the unsigned one adds 127 to that, both cut towards
  // zero and clamped. 0.5 gives 63.5 and 190.5, so 63 and 190; -1.01 gives -128.27, so -128 and 0.
  // NaN ends at the lower limit.
  const SCase cases[] = {
      {0.0f, 0, 127},     {1.0f, 127, 254},   {-1.0f, -127, 0},  {0.5f, 63, 190},
      {-0.5f, -63, 63},   {2.0f, 127, 255},   {-2.0f, -128, 0},  {1.004f, 127, 254},
      {-1.01f, -128, 0},  {nan, -128, 0},
  };
  for (const SCase& c : cases) {
    const float in[3] = {c.value, c.value, c.value};
    // The nines make sure that the zero in the fourth byte was written by the converter.
    uint8_t out[4] = {9, 9, 9, 9};
    VertexConverters[2][14](in, 12, out, 4, 1);
    EXPECT_EQ(int8_t(out[0]), c.signedByte) << c.value;
    EXPECT_EQ(out[3], 0);
    VertexConverters[2][16](in, 12, out, 4, 1);
    EXPECT_EQ(out[2], c.unsignedByte) << c.value;
    EXPECT_EQ(out[3], 0);
  }
}

TEST(VertexConverters, IntegersKeepTheirLowByte)
{
  // Values wrap instead of clamping: 256 becomes 0 and 0x10203 becomes 3.
  const int32_t in[8] = {0x1234, -1, 256, 7, 0x7f, 0x80, 0, 0x10203};
  uint8_t out[8] = {};
  VertexConverters[4][15](in, 16, out, 4, 2);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 8), (std::vector<uint8_t>{0x34, 0xff, 0, 7, 0x7f, 0x80, 0, 3}));
}

} // namespace
