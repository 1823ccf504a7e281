// The folders the tests write in: their own, never another run's nor the
// user's data folder.
#include "Platform/System/DataFolder.h"
#include "Tests/Common/FatalCatcher.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kFolderWriter = "TestFolders.DISABLED_WritesItsFolder";

// Run only by the test below it, in a process of its own.
TEST(TestFolders, DISABLED_WritesItsFolder)
{
  const char* out = std::getenv("SR_TEST_FOLDER_OUT");
  ASSERT_NE(out, nullptr);
  std::ofstream(out) << MakeTestDir("probe");
}

// The same test run by two processes at once, as by two checkouts on one
// machine: each writes in a folder of its own.
TEST(TestFolders, TheSameTestInTwoProcessesWritesInTwoFolders)
{
  const std::string dir = MakeTestDir("processes");
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<std::string> arguments = {self, "--gtest_also_run_disabled_tests",
                                        std::string("--gtest_filter=") + kFolderWriter};
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::string folders[2];
  for (int run = 0; run < 2; ++run) {
    const std::string out = dir + "/folder" + std::to_string(run) + ".txt";
    // Both under one root, as a shared temporary folder is; not sharded as
    // this run may be, or the child would run none of what it is asked.
    std::vector<std::string> environment = {"SR_TEST_TMP=" + dir + "/root", "SR_TEST_FOLDER_OUT=" + out};
    for (char** variable = environ; *variable; ++variable) {
      const std::string text = *variable;
      if (text.rfind("SR_TEST_", 0) != 0 && text.rfind("GTEST_", 0) != 0)
        environment.push_back(text);
    }
    std::vector<char*> envp;
    for (std::string& variable : environment)
      envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::ostringstream text;
    text << std::ifstream(out).rdbuf();
    folders[run] = text.str();
    EXPECT_EQ(folders[run].rfind(dir + "/root/", 0), 0u) << folders[run];
  }
  EXPECT_NE(folders[0], folders[1]);
}

TEST(TestFolders, ADataFolderLeftUnsetIsThisProcessesOwn)
{
  Platform::System::SetDataFolder("");
  const std::string folder = Platform::System::GetDataFolder();
  // Two levels up from a test's folder is the process's.
  const std::string process = std::filesystem::path(MakeTestDir("unset")).parent_path().parent_path().string();
  EXPECT_EQ(folder.rfind(process + "/", 0), 0u) << folder;
}

} // namespace
