// A rig test that fails while its transfers are still under way ends its
// process: the rigs stop their servers and wait for their transfers' ends,
// so no worker thread is left to post into the companion at exit.
#include "Tests/RVS/DlcRig.h"
#include "Tests/RVS/RvsSenderRig.h"

#include "Platform/Companion/DownloaderCSharp.h"
#include "Platform/Companion/RequestCSharp.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr char kFailingRigTest[] = "RvsRigTeardown.DISABLED_FailsWithItsTransfersUnderway";

HttpScriptedAnswer StallEveryRequest(const HttpServedRequest&)
{
  HttpScriptedAnswer answer;
  answer.stall = true;
  return answer;
}

// Both rigs with their transfers under way: a backend request waits on a
// stalled server and a download is just starting. Each step that fails
// leaves at once, as a failed assertion does.
void LeaveRigsWithTheirTransfersUnderway()
{
  DlcRig dlcRig;
  dlcRig.http.SetScript(StallEveryRequest);
  RvsSenderRig net;
  net.StartSender();
  net.Stall();
  net.sender->Enqueue(net.Builder());
  net.rig->manager.Update(0.0f);
  ASSERT_TRUE(net.sender->HasCurrentRequest());
  ASSERT_TRUE(PumpCompanionUntil([&] { return net.server.Requests().size() == 1; }));
  ASSERT_TRUE(dlcRig.Parse(R"({"cid":"c1","href":["127.0.0.1:)" + std::to_string(dlcRig.http.Port()) +
                           R"("],"files":{"a.zip":{}}})"));
  ASSERT_EQ(dlcRig.dlc.StartDownload("a.zip", std::make_shared<DlcHeard>()), RVS::Context::DLC::Started);
  ASSERT_EQ(Platform::Companion::RequestCSharp::InFlight(), 1);
}

// Run only by the test below it, in a process of its own.
TEST(RvsRigTeardown, DISABLED_FailsWithItsTransfersUnderway)
{
  LeaveRigsWithTheirTransfersUnderway();
  FAIL() << "failing on purpose, with a request stalled and a download starting";
}

TEST(RvsRigTeardown, ARigTestThatFailsWithItsTransfersUnderwayEndsItsProcess)
{
  const std::string dir = MakeTestDir("rig-teardown");
  const std::string output = dir + "/output.txt";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string filter = std::string("--gtest_filter=") + kFailingRigTest;
  std::vector<std::string> arguments = {self, "--gtest_also_run_disabled_tests", filter};
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  // The child fails, so it keeps its files: in this test's folder.
  std::vector<std::string> environment = {"SR_TEST_TMP=" + dir};
  for (char** variable = environ; *variable; ++variable)
    if (std::string(*variable).rfind("SR_TEST_TMP=", 0) != 0)
      environment.push_back(*variable);
  std::vector<char*> envp;
  for (std::string& variable : environment)
    envp.push_back(variable.data());
  envp.push_back(nullptr);
  pid_t child = -1;
  ASSERT_EQ(posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);

  // A minute is far more than the child's test takes; a child that hangs in
  // its teardown is ended after it.
  int status = 0;
  bool ended = false;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!(ended = waitpid(child, &status, WNOHANG) == child) && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  std::ostringstream text;
  text << std::ifstream(output).rdbuf();
  ASSERT_TRUE(ended) << "the failed test's process never ended:\n" << text.str();
  // Its own failure, reported as such, and nothing after it.
  ASSERT_TRUE(WIFEXITED(status)) << text.str();
  EXPECT_EQ(WEXITSTATUS(status), 1) << text.str();
  EXPECT_NE(text.str().find(std::string("[  FAILED  ] ") + kFailingRigTest), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("failing on purpose"), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find("Sanitizer"), std::string::npos) << text.str();
}


// When the rigs are gone, so is everything they had under way: no handler
// of theirs is left to run, nor a worker thread to post one.
TEST(RvsRigTeardown, RigsLeftWithTheirTransfersUnderwayEndThemAsTheyGo)
{
  LeaveRigsWithTheirTransfersUnderway();
  EXPECT_EQ(Platform::Companion::RequestCSharp::InFlight(), 0);
  EXPECT_EQ(Platform::Companion::DownloaderCSharp::InFlight(), 0);
}

} // namespace
