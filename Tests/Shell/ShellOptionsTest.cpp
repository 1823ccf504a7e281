// The shell's command line, read by the program's own parser.
#include "Shell/ShellOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ShellOptionsCases {

// The words after the program's name, parsed as main() parses them.
bool Parse(std::vector<std::string> words, ShellOptions& options, std::string& error)
{
  // Parsing takes the program's name as the first word, so it is put in front before any pointers
  // are taken; inserting later could move the strings.
  words.insert(words.begin(), "saucepan");
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  // The list ends with a null pointer, as main's does. The count passed on comes from words and
  // leaves it out.
  argv.push_back(nullptr);
  return ParseShellOptions(int(words.size()), argv.data(), options, error);
}

TEST(ShellOptionsSize, WithoutTheOptionTheScreenIs1280By720)
{
  ShellOptions options;
  std::string error;
  ASSERT_TRUE(Parse({"--headless", "--frames", "3"}, options, error)) << error;
  EXPECT_EQ(options.width, 1280);
  EXPECT_EQ(options.height, 720);
}

// Each side runs from 1 to kMaxScreenSide, both included. Signs, spaces, fractions, a capital X
// and a third number are refused, and so is a number too large for an int, which must not wrap
// round to a valid size.
TEST(ShellOptionsSize, TakesWholePixelsWidthByHeightAndRefusesAnythingElse)
{
  struct SCase {
    std::vector<std::string> words;
    bool taken;
    int width, height;
  };
  // The limits come from the constant, so the table still tests the exact edge when the constant
  // changes.
  const std::string max = std::to_string(kMaxScreenSide), over = std::to_string(kMaxScreenSide + 1);
  const SCase cases[] = {
      {{"--size", "960x720"}, true, 960, 720},
      {{"--headless", "--size", "1024x768", "--frames", "2"}, true, 1024, 768},
      {{"--size", max + "x1"}, true, kMaxScreenSide, 1},
      {{"--size", "800x600", "--size", "1280x960"}, true, 1280, 960}, // the last one given
      {{"--size", "960"}, false, 0, 0},
      {{"--size", "x720"}, false, 0, 0},
      {{"--size", "960x"}, false, 0, 0},
      {{"--size", "0x720"}, false, 0, 0},
      {{"--size", "960x0"}, false, 0, 0},
      {{"--size", over + "x720"}, false, 0, 0},
      {{"--size", "-960x720"}, false, 0, 0},
      {{"--size", "+960x720"}, false, 0, 0},
      {{"--size", "96.5x720"}, false, 0, 0},
      {{"--size", "960X720"}, false, 0, 0},
      {{"--size", "960x720x2"}, false, 0, 0},
      {{"--size", " 960x720"}, false, 0, 0},
      {{"--size", "99999999999x720"}, false, 0, 0},
      {{"--size", ""}, false, 0, 0},
  };
  for (const SCase& c : cases) {
    // In the refused rows the size is the last word, which the expected message repeats. In an
    // accepted row it may be another word, such as "2", and serves only as a label.
    const std::string shown = c.words.back();
    ShellOptions options;
    std::string error;
    EXPECT_EQ(Parse(c.words, options, error), c.taken) << shown;
    // The zeros in refused rows are fillers and are not compared.
    if (c.taken) {
      EXPECT_EQ(options.width, c.width) << shown;
      EXPECT_EQ(options.height, c.height) << shown;
      EXPECT_EQ(error, "") << shown;
    } else {
      EXPECT_EQ(error, "bad size (WxH, each 1 to " + max + "): " + shown) << shown;
    }
  }
}

// An option at the end of the line without its value is an error and leaves the default size in
// place.
TEST(ShellOptionsSize, AMissingSizeIsNamed)
{
  ShellOptions options;
  std::string error;
  EXPECT_FALSE(Parse({"--headless", "--size"}, options, error));
  EXPECT_EQ(error, "missing value for --size");
  EXPECT_EQ(options.width, 1280);
  EXPECT_EQ(options.height, 720);
}

} // namespace ShellOptionsCases
