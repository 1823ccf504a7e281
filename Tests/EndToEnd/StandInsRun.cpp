/*
 * Runs a helper server process and headless game runs that end once files show the expected
 * evidence, not after a set number of frames. The constructor writes the servers' settings, spawns
 * them and reads their ports from the same output that serves as the journal. WriteOnlineSettings
 * passes those ports on to the program, so it has to come before the run. The RunUntil overloads
 * all lead to the last one, which spawns the program, feeds it answers at given screenshots and
 * polls the journal and the final screenshot.
 */
#include "Tests/EndToEnd/StandInsRun.h"

#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Written both to the servers' settings and to the program's online.json, so the two sides agree.
constexpr const char* kSigningKey = "r8Vt2kQp5Zx1Lm7w";
constexpr const char* kBackendKey = "n4Hc9sJd3Fy6Tb0e";

// Waits up to a few minutes for the file to hold the text that many times.
bool WaitForCount(const std::string& path, const std::string& text, size_t count)
{
  // 2400 polls 100 ms apart make about four minutes; the file is read afresh each time because
  // another process is still writing it.
  for (int i = 0; i < 2400; ++i) {
    if (CountOf(ReadText(path), text) >= count)
      return true;
    usleep(100000);
  }
  return false;
}

} // namespace

// How many times the text occurs.
size_t CountOf(const std::string& text, const std::string& part)
{
  size_t count = 0;
  // Stepping on by one character counts overlapping matches too: "aa" occurs twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

StandIns::StandIns(const std::string& dir, const nlohmann::json& extra) : m_dir(dir + "/standins")
{
  std::filesystem::create_directories(m_dir);
  nlohmann::json settings = extra;
  // Set after the copy, so extra cannot replace the keys.
  settings["signingKey"] = kSigningKey;
  settings["backendKey"] = kBackendKey;
  std::ofstream(m_dir + "/settings.json") << settings.dump();
  m_child = Spawn({SR_STANDINS_PATH, "--settings", m_dir + "/settings.json"}, m_dir);
  // Without "ready" both ports stay 0, and IsReady answers false.
  if (WaitForText(Journal(), "ready\n")) {
    m_wallet = PortAfter("wallet 127.0.0.1:");
    m_backend = PortAfter("backend 127.0.0.1:");
  }
}

void StandIns::WriteOnlineSettings(const std::string& dir, int probePort) const
{
  std::filesystem::create_directories(dir + "/data");
  const std::string wallet = "127.0.0.1:" + std::to_string(m_wallet);
  std::ofstream(dir + "/data/online.json")
      << "{\"walletAddress\": \"" << wallet << "\", \"signingKey\": \"" << kSigningKey << "\", \"probeHosts\": [\""
      << wallet << "\"], \"networkAvailable\": true, \"backendProductionHost\": \"127.0.0.1\", "
      << "\"backendProductionPort\": " << m_backend << ", \"backendKey\": \"" << kBackendKey << "\""
      << (probePort ? ", \"connectivityProbe\": \"127.0.0.1:" + std::to_string(probePort) + "\"" : std::string())
      << "}";
}

std::string StandIns::Text() const { return ReadText(Journal()); }

bool StandIns::Stop()
{
  if (m_child <= 0)
    return true;
  kill(m_child, SIGTERM);
  int status = 0;
  const bool ended = WaitForEnd(m_child, status);
  // Forgetting the process makes a second Stop, such as the destructor's, return true without
  // signalling a pid that may be reused.
  m_child = -1;
  // Death by the signal itself counts as a failure: the servers must catch SIGTERM and exit with
  // 0.
  return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int StandIns::PortAfter(const std::string& prefix) const
{
  const std::string text = Text();
  const size_t at = text.find(prefix);
  // atoi stops at the first character that is no digit, so the rest of the journal does no harm.
  return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + prefix.size());
}

int RunUntil(const std::string& dir, const StandIns& servers, const std::string& input, const std::string& shot,
             const std::string& text, size_t count)
{
  return RunUntil(dir, servers, input, SMidwayAnswers{}, shot, text, count);
}

int RunUntil(const std::string& dir, const StandIns& servers, const std::string& input, const SMidwayAnswers& midway,
             const std::string& shot, const std::string& text, size_t count, const std::vector<std::string>& arguments)
{
  std::vector<SMidwayAnswers> midways;
  // An empty afterShot means no midway point.
  if (!midway.afterShot.empty())
    midways.push_back(midway);
  return RunUntil(dir, servers, input, midways, shot, text, count, arguments);
}

int RunUntil(const std::string& dir, const StandIns& servers, const std::string& input,
             const std::vector<SMidwayAnswers>& midways, const std::string& shot, const std::string& text,
             size_t count, const std::vector<std::string>& arguments)
{
  // Set frames keep each frame's game time whatever the machine's speed;
  // the signal ends the run long before them.
  std::vector<std::string> command = {"--frames", "1000000", "--input", WriteInput(dir, input)};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const pid_t child = Spawn(HeadlessCommand(dir, command), dir,
                            {{"LANGUAGE", "en"}, {"LC_ALL", ""}, {"LANG", ""}});
  for (const SMidwayAnswers& midway : midways) {
    const bool reached = WaitForCount(midway.afterShot, "IEND", 1);
    EXPECT_TRUE(reached) << midway.afterShot;
    if (reached)
      std::ofstream(dir + "/data/companion-answers", std::ios::app) << midway.answers;
    if (reached && midway.holdMs > 0) {
      kill(child, SIGSTOP);
      if (midway.whileHeld)
        midway.whileHeld();
      // Counted after whileHeld returns, so the stop lasts holdMs plus the callback's own time.
      usleep(useconds_t(midway.holdMs) * 1000);
      kill(child, SIGCONT);
    }
  }
  // Counts over the whole journal: a second run against the same servers must include the first
  // run's occurrences in count.
  const bool seen = WaitForCount(servers.Journal(), text, count);
  // A PNG is whole once its last chunk is written.
  const bool shown = shot.empty() || WaitForText(shot, "IEND");
  // Sent even when a wait timed out, so the expectations are checked only after the program was
  // told to end.
  kill(child, SIGTERM);
  int status = 0;
  const bool ended = WaitForEnd(child, status);
  EXPECT_TRUE(seen) << "the stand-ins never saw " << text << ":\n" << servers.Text();
  EXPECT_TRUE(shown) << shot;
  return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

