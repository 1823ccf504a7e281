/*
 * Runs the program headless under strace without writing any online settings, then checks the
 * trace for internet sockets and the screenshot for the level.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/ProgramRun.h"

namespace {

// Every network socket the traced run opened, one line each.
std::vector<std::string> NetworkSockets(const std::string& trace)
{
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < trace.size()) {
    size_t end = trace.find('\n', start);
    // A last line with no newline runs to the end of the text; start then passes the size and the
    // loop ends.
    if (end == std::string::npos)
      end = trace.size();
    const std::string line = trace.substr(start, end - start);
    // With no comma after it, the pattern matches AF_INET6 as well, while AF_UNIX sockets are left
    // out.
    if (line.find("socket(AF_INET") != std::string::npos)
      lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

TEST(OfflineWallet, WithoutOnlineSettingsTheLevelPlaysAndNoSocketOpens)
{
  if (RunCommand({"strace", "-V"}, MakeTestDir("OfflineWalletProbe")).status != 0)
    GTEST_SKIP() << "strace is not installed";
  const std::string dir = MakeTestDir("OfflineWallet");
  // -f also follows threads and child processes, and -o keeps the trace out of the program's own
  // stderr.
  std::vector<std::string> command = {"strace", "-f", "-qq", "-e", "trace=socket", "-o", dir + "/sockets"};
  const std::vector<std::string> program = HeadlessCommand(
      dir, {"--frames", "640", "--screenshot", dir + "/shot.png", "--input", WriteInput(dir, EnterLevelOne())});
  // strace's own options must come first: what follows them is the command it traces.
  command.insert(command.end(), program.begin(), program.end());
  // The leak check cannot run under a tracer.
  const SRun run = RunCommand(command, dir, {{"LANGUAGE", "en"}, {"LC_ALL", ""}, {"LANG", ""},
                                             {"ASAN_OPTIONS", "detect_leaks=0"}});
  // strace exits with the traced program's status, so this covers the program too.
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  EXPECT_EQ(NetworkSockets(ReadText(dir + "/sockets")), std::vector<std::string>{});
  // The level, with no dialog over it.
  ExpectSpots(dir + "/shot.png", {{200, 100, {240, 225, 190, 255}},
                                  {460, 300, {60, 90, 200, 255}},
                                  {568, 110, {235, 190, 110, 255}}});
}

} // namespace
