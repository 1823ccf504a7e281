/*
 * Checks the text helpers and the version readers by their exact results, with null, empty and odd
 * input beside the usual. The tests share no objects. The package version is the one setting that
 * reaches beyond a test, so the last test puts it back.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/System/Package.h"
#include "Src/Game/ovAppInfo.h"
#include "Src/Game/ovFormat.h"

namespace {

using namespace Ovenfly;

TEST(FormatString, GivesTheCompleteTextAtEveryLength)
{
  // The old content has to be replaced, not appended to.
  std::string out = "old";
  FormatString(out, "%d", 42);
  EXPECT_EQ(out, "42");
  // Each total includes the final 'y': 64 means 63 times 'x' and one 'y', so a text cut short by a
  // single character would lose it.
  for (size_t length : {size_t(63), size_t(64), size_t(200)}) {
    const std::string text(length - 1, 'x');
    FormatString(out, "%s%c", text.c_str(), 'y');
    EXPECT_EQ(out, text + "y") << length;
    EXPECT_EQ(out.size(), length);
  }
  FormatString(out, nullptr);
  EXPECT_EQ(out, "");
}

TEST(CheckedFormat, FillsOnlyTheExpectedConversions)
{
  struct Case {
    const char* format;
    std::string numbers;
    std::string text;
  };
  // FormatNumbers gets 1234 and 5, FormatText gets "Oven". A conversion without a value left, or
  // of a kind the function does not fill, stays as written: in "%08d|%ld|%-5d" only the first is
  // filled, although the 5 is still unused.
  const Case cases[] = {
      {"You got %d coins and %d gems", "You got 1234 coins and 5 gems", "You got %d coins and %d gems"},
      {"%d %d %d", "1234 5 %d", "%d %d %d"},
      {"%s ends soon", "%s ends soon", "Oven ends soon"},
      {"%s and %s", "%s and %s", "Oven and %s"},
      {"100%% sure %x %n %p %", "100% sure %x %n %p %", "100% sure %x %n %p %"},
      {"%08d|%ld|%-5d", "00001234|%ld|%-5d", "%08d|%ld|%-5d"},
      {"%d:%02d", "1234:05", "%d:%02d"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(FormatNumbers(c.format, {1234, 5}), c.numbers);
    EXPECT_EQ(FormatText(c.format, "Oven"), c.text);
  }
  EXPECT_EQ(FormatNumbers(nullptr, {1}), "");
  EXPECT_EQ(FormatText("%s!", nullptr), "!");
}

TEST(Parsers, ReadWhatTheTextStartsWith)
{
  EXPECT_TRUE(ParseBool("1"));
  EXPECT_TRUE(ParseBool("true"));
  // The match is exact, so case and surrounding blanks count.
  for (const char* text : {"True", "0", "yes", "", " 1", "1 "})
    EXPECT_FALSE(ParseBool(text)) << text;
  EXPECT_FALSE(ParseBool(nullptr));

  EXPECT_EQ(ParseInt("  12abc", 5), 12);
  EXPECT_EQ(ParseInt("abc", 5), 5);
  EXPECT_EQ(ParseInt("-7", 5), -7);
  EXPECT_EQ(ParseIntOrMinusOne(""), -1);
  EXPECT_EQ(ParseIntOrMinusOne(nullptr), -1);
  EXPECT_EQ(ParseIntOrMinusOne("+30 coins"), 30);
  // A value too large for 32 bits stops at the largest int instead of wrapping.
  EXPECT_EQ(ParseIntOrMinusOne("99999999999"), 2147483647);

  EXPECT_EQ(ToLower("Font:GUI.Main_[JP]"), "font:gui.main_[jp]");
}

TEST(AppInfo, VersionReadsMajorMinorBuild)
{
  const Platform::System::SPackageVersion version{1, 4, 7};
  Platform::System::SetPackageVersion(&version);
  std::string text;
  GetAppVersionString(text);
  EXPECT_EQ(text, "1.4.7");
  EXPECT_EQ(GetAppVersion(), "1.4");
  EXPECT_EQ(GetAppBuildNumberValue(), 7);
  EXPECT_EQ(GetStoreName(), "winstore");
  // Null brings back the built-in version, whose numbers are read at run time so that a new
  // version does not break the test.
  Platform::System::SetPackageVersion(nullptr);
  const Platform::System::SPackageVersion built = Platform::System::GetPackageVersion();
  GetAppVersionString(text);
  EXPECT_EQ(text, std::to_string(built.major) + "." + std::to_string(built.minor) + "." + std::to_string(built.build));
}

} // namespace
