/*
 * Checks that two digests match only when their lengths and all their characters agree, empty
 * texts included.
 */
#include "Platform/Companion/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DigestsMatch, OnlyEqualTextsOfEqualLengthMatch)
{
  const std::string digest = Platform::Companion::Sha256Hex("app-key{}");
  std::string lastDiffers = digest;
  // Picks a character sure to differ: '0' becomes '1', and anything else becomes '0'.
  lastDiffers.back() = lastDiffers.back() == '0' ? '1' : '0';
  const struct {
    std::string other;
    bool match;
  } cases[] = {
      {digest, true},
      {lastDiffers, false},
      {digest.substr(0, digest.size() - 1), false},
      {digest + "0", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Platform::Companion::DigestsMatch(c.other, digest), c.match) << c.other;
  EXPECT_TRUE(Platform::Companion::DigestsMatch("", ""));
}

} // namespace
