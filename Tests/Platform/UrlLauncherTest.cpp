/*
 * These tests check which addresses LaunchUrl hands to an opener program and what it answers when
 * it cannot. SetUrlOpener first points it at a FakeOpener, whose recorded runs are then compared
 * with the address given.
 */
#include "Tests/Common/FakeOpener.h"
#include "Tests/Common/FatalCatcher.h"

#include "Platform/System/UrlLauncher.h"

#include <filesystem>

using Platform::System::LaunchUrl;
using Platform::System::SetUrlOpener;
using Args = std::vector<std::string>;

namespace {

class UrlLauncher : public ::testing::Test {
protected:
  // The opener set here outlasts a single test, so it is dropped after each. No value is not the
  // same as an empty string, which stands for having no opener.
  void TearDown() override { SetUrlOpener(std::nullopt); }
};

TEST_F(UrlLauncher, AddressReachesTheOpenerAsOneArgumentWithoutAShell)
{
  const std::string dir = MakeTestDir("UrlLauncherNoShell");
  FakeOpener opener(dir);
  SetUrlOpener(opener.Path());

  // Each touch sits behind a different piece of shell syntax. Were a shell to read the address, it
  // would leave a file named after that syntax in the test's folder.
  const std::string url = "https://example.test/a b?x=1&y=2;touch " + dir + "/semicolon;$(touch " + dir +
                          "/dollar)`touch " + dir + "/backtick`|touch " + dir + "/pipe'\"*";
  ASSERT_TRUE(LaunchUrl(url));
  const auto runs = opener.WaitForRuns(1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], (Args{"1", url}));
  for (const char* name : {"semicolon", "dollar", "backtick", "pipe"})
    EXPECT_FALSE(std::filesystem::exists(dir + "/" + name)) << name;
}

TEST_F(UrlLauncher, RefusesAddressesAnOpenerWouldMisread)
{
  const std::string dir = MakeTestDir("UrlLauncherRefused");
  FakeOpener opener(dir);
  SetUrlOpener(opener.Path());

  // Refused are the empty address, those an opener would take for options because of the leading
  // dash, and those with control characters: newline, tab and delete.
  for (const char* url : {"", "--help", "-x", "https://a.test/\nline", "https://a.test/\tx", "https://a.test/\x7f"})
    EXPECT_FALSE(LaunchUrl(url)) << url;
  // An accepted address comes last, so that the wait has something to end on; a refused one that
  // had been launched would make the count more than one.
  ASSERT_TRUE(LaunchUrl("mailto:cook@example.test?subject=Hi"));
  const auto runs = opener.WaitForRuns(1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], (Args{"1", "mailto:cook@example.test?subject=Hi"}));
}

TEST_F(UrlLauncher, WithoutAnOpenerTheAddressIsOnlyLogged)
{
  SetUrlOpener(std::string());
  EXPECT_FALSE(LaunchUrl("https://example.test/"));
}

TEST_F(UrlLauncher, AMissingOpenerProgramIsReportedNotFatal)
{
  const std::string dir = MakeTestDir("UrlLauncherMissing");
  // The path names a program that does not exist, so the failure to start it must come back as
  // false.
  SetUrlOpener(dir + "/no-such-opener");
  EXPECT_FALSE(LaunchUrl("https://example.test/"));
}

} // namespace
