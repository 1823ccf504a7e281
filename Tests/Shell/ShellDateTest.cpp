// The shell's --date: the game's clock starts at that local date and runs
// on; a date the calendar lacks is refused before anything starts.
#include "Platform/System/Clock.h"
#include "Shell/ShellOptions.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

// The pointers in argv point into the strings of words, so they are taken only once that list is
// complete, and the list lives until parsing is done.
bool ParseDateOption(const std::string& date, ShellOptions& options, std::string& error)
{
  std::vector<std::string> words = {"saucepan", "--headless", "--date", date};
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  return ParseShellOptions(int(argv.size()), argv.data(), options, error);
}

// std::tm counts years from 1900 and months from zero, so December 2024 is stored as 124 and 11.
// The seconds stay zero.
int64_t LocalSecond(int year, int month, int day, int hour, int minute)
{
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  return Platform::System::FromLocalCalendar(fields);
}

// A date without a time means noon; a time after the T replaces it, and midnight is accepted.
TEST(ShellDate, ADateStartsTheGamesClockAtItsLocalNoonOrGivenTime)
{
  const struct {
    const char* text;
    int64_t start;
  } cases[] = {
      {"2024-12-24", LocalSecond(2024, 12, 24, 12, 0)},
      {"2024-02-29T07:30", LocalSecond(2024, 2, 29, 7, 30)},
      {"2030-01-01T00:00", LocalSecond(2030, 1, 1, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ShellOptions options;
    std::string error;
    ASSERT_TRUE(ParseDateOption(c.text, options, error)) << error;
    EXPECT_EQ(options.clockStart, c.start);
  }
  ShellOptions none;
  std::string error;
  std::vector<std::string> words = {"saucepan", "--headless"};
  std::vector<char*> argv = {words[0].data(), words[1].data()};
  ASSERT_TRUE(ParseShellOptions(2, argv.data(), none, error));
  EXPECT_EQ(none.clockStart, -1) << "the machine's clock unless told";

  // The clock reads that second and runs on from it.
  const int64_t start = LocalSecond(2024, 12, 24, 12, 0);
  Platform::System::StartWallClockAt(start);
  const int64_t now = Platform::System::WallClockMicroseconds() / 1000000;
  // The clock source is global, so it is put back before the checks. The hour of slack below lets
  // a slow run pass while a wrong date still fails.
  Platform::System::SetWallClockSource(nullptr);
  EXPECT_GE(now, start);
  EXPECT_LT(now, start + 3600);
}

// The texts cover days and months that don't exist, hours and minutes out of range, other
// notations, a time without minutes, an empty text and a date before 1970. Each must give a
// message that begins with "bad date: ".
TEST(ShellDate, DatesTheCalendarLacksOrOtherTextsAreRefused)
{
  for (const char* text : {"2023-02-29", "2024-13-01", "2024-04-31", "2024-12-24T24:00", "2024-12-24T12:60",
                           "24.12.2024", "2024-12-24 12:00", "2024-12-24T12", "christmas", "", "1969-12-31"}) {
    SCOPED_TRACE(text);
    ShellOptions options;
    std::string error;
    EXPECT_FALSE(ParseDateOption(text, options, error));
    EXPECT_EQ(error.rfind("bad date: ", 0), 0u) << error;
  }
  ShellOptions options;
  std::string error;
  // With no word after the option the message differs from that for an empty date, which counts as
  // a bad one.
  std::vector<std::string> words = {"saucepan", "--date"};
  std::vector<char*> argv = {words[0].data(), words[1].data()};
  EXPECT_FALSE(ParseShellOptions(2, argv.data(), options, error));
  EXPECT_EQ(error, "missing value for --date");
}

} // namespace
