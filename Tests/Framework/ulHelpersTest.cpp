/*
 * Exercises the semicolon-separated list parsers for floats and bytes, and the delete helper that
 * nulls its pointer. Both parser tests run a table of texts over a target prefilled with 9 or 7,
 * so an element the parser leaves alone shows up unchanged in the comparison.
 */
#include "Framework/Core/ulHelpers.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ParseFloatList, WritesPiecesInOrderAndLeavesTheRest)
{
  const struct {
    const char* text;
    std::vector<float> expected; // starting from {9, 9, 9}
  } cases[] = {
      {"1;2", {1, 2, 9}},
      {"0.5;0.5", {0.5f, 0.5f, 9}},
      {"1;2;3;4", {1, 2, 3}},
      {"", {9, 9, 9}},
      {nullptr, {9, 9, 9}},
      {";3", {3, 9, 9}},       // a leading separator makes no piece
      {"1;;2;", {1, 2, 9}},    // nor do doubled or trailing ones
      {"x;-1.5e1", {0, -15, 9}}, // atof of a non-number is 0
  };
  for (const auto& c : cases) {
    std::vector<float> values{9, 9, 9};
    Ulmara::ParseFloatList(c.text, values.data(), 3);
    EXPECT_EQ(values, c.expected) << (c.text ? c.text : "(null text)");
  }

  // With room for one float, the 5 has to be dropped; writing it would go past the variable.
  float one = 9;
  Ulmara::ParseFloatList("4;5", &one, 1);
  EXPECT_EQ(one, 4);
}

TEST(ParseByteList, StoresTheLowByteOfAtMostFourValues)
{
  // Values wrap modulo 256: 300 is stored as 300 - 256 = 44 and -1 as 255.
  const struct {
    const char* text;
    std::vector<uint8_t> expected; // starting from {7, 7, 7, 7, 7}; the fifth is a guard
  } cases[] = {
      {"255;128;0;300", {255, 128, 0, 44, 7}},
      {"1;2;3;4;5", {1, 2, 3, 4, 7}},
      {"-1", {255, 7, 7, 7, 7}},
      {"10;;20", {10, 20, 7, 7, 7}},
      {nullptr, {7, 7, 7, 7, 7}},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes(5, 7);
    Ulmara::ParseByteList(c.text, bytes.data());
    EXPECT_EQ(bytes, c.expected) << (c.text ? c.text : "(null text)");
  }
}

namespace {
struct SBase {
  // Has to be virtual: deleting an SDerived through an SBase pointer is undefined otherwise.
  virtual ~SBase() = default;
};
struct SDerived : SBase {
  explicit SDerived(int* destroyed) : destroyed(destroyed) {}
  ~SDerived() override { ++*destroyed; }
  // Points outside the object, so the count can still be read after the delete.
  int* destroyed;
};
} // namespace

TEST(SafeDelete, DeletesThroughTheBaseAndClearsThePointer)
{
  int destroyed = 0;
  SBase* owner = new SDerived(&destroyed);
  Ulmara::SafeDelete(owner);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(owner, nullptr);
  Ulmara::SafeDelete(owner); // null: nothing happens
  EXPECT_EQ(destroyed, 1);
}
