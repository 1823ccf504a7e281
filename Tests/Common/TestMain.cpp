#include "Tests/Common/FatalCatcher.h"

#include "Platform/Audio/NullSink.h"
#include "ZarN/ZFatal.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
[[noreturn]] void ThrowFatal(const char* dialogText)
{
  throw FatalCaught(dialogText);
}

// The folder of this process's tests, made on first use. Runs of these tests
// in other checkouts, or a second run here, may share the temporary folder
// and run the same test at once: a folder named by the test alone would be
// written by both.
const std::filesystem::path& ProcessTestDir()
{
  static const std::filesystem::path dir = [] {
    const char* root = std::getenv("SR_TEST_TMP");
    const std::filesystem::path base = root ? root : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(base);
    std::string pattern = (base / "sr-tests-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror(pattern.c_str());
      std::abort();
    }
    return std::filesystem::path(pattern);
  }();
  return dir;
}
} // namespace

std::string MakeTestDir(const std::string& name)
{
  namespace fs = std::filesystem;
  std::string owner = "global";
  if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info())
    owner = std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : owner)
    if (c == '/')
      c = '_';
  fs::path dir = ProcessTestDir() / owner / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

int main(int argc, char** argv)
{
  ::testing::InitGoogleTest(&argc, argv);
  Zarn::SetFatalEndHandler(ThrowFatal);
  // No test needs a sound card; suites that check the output install a WAV sink.
  Platform::Audio::SetSinkFactory([] { return std::make_unique<Platform::Audio::NullSink>(); });
  // A test that leaves the data folder unset must never reach the saves and
  // purchases of whoever runs the tests, nor share them with other runs.
  setenv("XDG_DATA_HOME", (ProcessTestDir() / "data-home").c_str(), 1);
  const int failed = RUN_ALL_TESTS();
  // A failed run leaves its files to be looked at, and so does a run asked
  // to keep them (the sheets of screenshots lay out what the plays took).
  if (failed || std::getenv("SR_TEST_KEEP"))
    std::printf("The tests' files are kept in %s\n", ProcessTestDir().c_str());
  else if (std::error_code ignored; std::filesystem::remove_all(ProcessTestDir(), ignored) == std::uintmax_t(-1))
    std::printf("The tests' files in %s could not all be removed\n", ProcessTestDir().c_str());
  return failed;
}
