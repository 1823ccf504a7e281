// What the program tells a newcomer: its help, the options it refuses and a
// start-up log that only speaks of real faults.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lines that read as faults on a first run where nothing is wrong.
const char* const kMessagesFaultLines[] = {"Failed", "failed", "unknown shader interface", "not loaded",
                                          "no loaded", "not found", "Fatal"};

// Expected texts are matched as substrings, so a row may stop short of output that goes on: the
// row for the folder without content ends at "it has no ". All the runs share one data folder and
// go in table order, so a later run starts from what an earlier one left there.
TEST(ProgramMessages, EachMessageComesWithItsStatus)
{
  const std::string dir = MakeTestDir("Messages");
  const std::string notContent = dir + "/not-content";
  fs::create_directories(notContent);
  // Each run's script has its own folder.
  const std::string kitchen = dir + "/kitchen";
  // WriteInput gives each script the name input.txt, and the whole table is built before the first
  // run. With a single folder the restaurant script would overwrite the map script, and both runs
  // would play it.
  fs::create_directories(kitchen);
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    int status;
    std::string out, err; // texts each stream holds
  } cases[] = {
      {"help", {"--help"}, 0, "usage: saucepan", ""},
      {"a missing start-up script",
       {"--startup-script", dir + "/missing.lua"},
       2,
       "",
       "saucepan: no start-up script " + dir + "/missing.lua\n"},
      {"a folder that is not content",
       {"--content", notContent},
       2,
       "",
       "saucepan: " + notContent + " is not a content folder: it has no "},
      {"an unknown option", {"--colour"}, 2, "", "saucepan: unknown option: --colour\nusage: saucepan"},
      {"a first run onto the map", {"--frames", kOnTheMap, "--input", WriteInput(dir, SkipLogos())}, 0, "", ""},
      {"a run into the restaurant", {"--frames", "320", "--input", WriteInput(kitchen, EnterRestaurant())}, 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SRun run = RunHeadless(dir, c.arguments);
    // Without a normal exit there is no status to compare, and the ASSERT ends the whole test, so
    // the rows after this one do not run.
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    // A refusal has to name what is wrong, so only runs that end with status 0 are searched for
    // fault lines.
    if (c.status != 0)
      continue;
    for (const char* fault : kMessagesFaultLines)
      EXPECT_EQ(run.err.find(fault), std::string::npos) << run.err;
  }
}

TEST(ProgramMessages, HelpHasALineForEachOptionTheDefaultFoldersTheKeysAndTheLanguage)
{
  const std::string dir = MakeTestDir("FullHelp");
  // RunHeadless would add --data-dir; the default data folder is under test here, so the program
  // runs bare with XDG_DATA_HOME inside the test's folder.
  const SRun run = RunCommand({SR_SAUCEPAN_PATH, "--help"}, dir, {{"XDG_DATA_HOME", dir + "/xdg"}});
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0);
  std::vector<std::string> lines;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  // The list is kept by hand: an option added to the program is covered once it is named here.
  for (const char* option : {"--help", "--headless", "--frames", "--size", "--data-dir", "--content", "--screenshot",
                             "--input", "--audio-out", "--startup-script", "--store"}) {
    // The option opens its line and a description follows it.
    const bool described = std::any_of(lines.begin(), lines.end(), [option](const std::string& line) {
      const size_t start = line.find_first_not_of(' ');
      const size_t at = line.find(option);
      // For "  -h, --help  text" start is 2 and at is 6, so the short form before the option is
      // what lets it pass. The npos test comes first because compare throws when start lies past
      // the end, as it does for a blank line.
      const bool opens = at != std::string::npos && (at == start || line.compare(start, 4, "-h, ") == 0);
      return opens && line.find_first_not_of(' ', at + std::strlen(option)) != std::string::npos;
    });
    EXPECT_TRUE(described) << option << "\n" << run.out;
  }
  EXPECT_NE(run.out.find(std::string("(default: ") + SR_CONTENT_DIR + ")"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("(default: " + dir + "/xdg/saucepan-rush/)"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Escape"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("LANGUAGE=de saucepan"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("pt-BR"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "");
}

} // namespace
