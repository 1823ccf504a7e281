/*
 * Pins down the exact bytes of a track pack and of animator entries: names end in a zero byte,
 * numbers are little-endian, and a change of field order or width fails here.
 */
#include "Tools/AnimationWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(AnimationWriter, TrackPackLayout)
{
  Tools::TrackPackWriter pack;
  pack.AddFloatTrack("a", {{0, 1}});
  pack.AddRotationTrack("q", {{0, 0, 0, 0, 1}, {1, 0, 0, 1, 0}});
  const std::vector<uint8_t> bytes = pack.Build();

  const std::vector<uint8_t> header = {'A', 'T', 'P', 0, 0x00, 0x01, 2, 0};
  ASSERT_GE(bytes.size(), header.size());
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), header);
  // "a\0", type 1, count 1, (time, value); "q\0", type 20, count 2, 2 x 5 floats.
  EXPECT_EQ(bytes.size(), 8u + (2 + 1 + 4 + 8) + (2 + 1 + 4 + 40));
  EXPECT_EQ(bytes[8], 'a');
  EXPECT_EQ(bytes[10], 1);
  EXPECT_EQ(bytes[11], 1);
  // The first track takes 15 bytes after the 8-byte header, so the second starts at 23, with its
  // type at 25 and its count from 26.
  EXPECT_EQ(bytes[8 + 15 + 2], 20);
  EXPECT_EQ(bytes[8 + 15 + 3], 2);

  const std::vector<uint8_t> other = pack.Build(0x0101);
  EXPECT_EQ(other[4], 0x01);
  EXPECT_EQ(other[5], 0x01);
}

TEST(AnimationWriter, AnimatorEntrySizeCountsVersionAndBody)
{
  const Tools::AnimatorEntry tracks = Tools::MakeTracksEntry("Run");
  const std::vector<uint8_t> expected = {'T', 'r', 'a', 'c', 'k', 's', 0, 6, 0, 0, 0, 0x00, 0x01, 'R', 'u', 'n', 0};
  EXPECT_EQ(tracks, expected);

  const Tools::AnimatorEntry mix = Tools::MakeMixByHandEntry(true, {{0.5f, "W", 2, tracks}});
  // "MixByHand\0", size, version, sync, count, weight, "W\0", scale, child.
  const size_t body = 1 + 4 + 4 + 2 + 4 + tracks.size();
  ASSERT_EQ(mix.size(), 10 + 4 + 2 + body);
  // The size counts neither the name nor itself: 2 version bytes plus a body of 32, whose child
  // takes 17, give 34.
  EXPECT_EQ(mix[10], 2 + body);
  EXPECT_EQ(mix[16], 1);
  EXPECT_EQ(mix[17], 1);
}

} // namespace
