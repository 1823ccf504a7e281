// The demo skeletons' description: one line naming the skeleton, comments
// and blank lines around it.
#include "Tools/Spine/SkeletonDescription.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Returns some text for a name it knows and an empty string for others, which is how
// ParseSkeletonName learns that "whisk" must be refused.
std::string Known(const std::string& name)
{
  return name == "pin" || name == "ball" ? "{}" : "";
}

TEST(SkeletonDescription, OneLineNamesOneKnownSkeleton)
{
  std::string name, error;
  ASSERT_TRUE(Tools::ParseSkeletonName("# the pin\n\n  pin  # rolling\n", Known, "a dough tool", name, error)) << error;
  EXPECT_EQ(name, "pin");
  const struct {
    const char* text;
    const char* error;
  } bad[] = {
      {"", "no skeleton named"},
      {"# only a comment\n", "no skeleton named"},
      {"whisk\n", "line 1: expected a dough tool, once"},
      {"pin ball\n", "line 1: expected a dough tool, once"},
      {"pin\n# again\nball\n", "line 3: expected a dough tool, once"},
  };
  for (const auto& c : bad) {
    EXPECT_FALSE(Tools::ParseSkeletonName(c.text, Known, "a dough tool", name, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    // The name still held "pin" from the successful parse above, so this shows that a failure
    // clears it.
    EXPECT_TRUE(name.empty()) << c.text;
  }
}

TEST(SkeletonDescription, TheLinesWordsGoToTheCheckAndComeBackWhole)
{
  std::vector<std::string> words, seen;
  std::string error;
  // The check keeps a copy of what it was given, to be compared with the words handed back. It
  // accepts only two words, so "tank" alone is refused below and the word list comes back empty.
  auto check = [&seen](const std::vector<std::string>& line) {
    seen = line;
    return line.size() == 2;
  };
  ASSERT_TRUE(Tools::ParseSkeletonLine("\n  tank\t3 # cups\n", check, "a tank", words, error)) << error;
  EXPECT_EQ(words, (std::vector<std::string>{"tank", "3"}));
  EXPECT_EQ(seen, words);
  EXPECT_FALSE(Tools::ParseSkeletonLine("tank\n", check, "a tank", words, error));
  EXPECT_EQ(error, "line 1: expected a tank, once");
  EXPECT_TRUE(words.empty());
}

} // namespace
