#include "Tests/Common/FatalCatcher.h"

#include "Platform/Audio/NullSink.h"
#include "ZarN/ZFatal.h"

#include <cstdlib>
#include <filesystem>

namespace {
[[noreturn]] void ThrowFatal(const char* dialogText)
{
  throw FatalCaught(dialogText);
}
} // namespace

std::string MakeTestDir(const std::string& name)
{
  namespace fs = std::filesystem;
  const char* root = std::getenv("SR_TEST_TMP");
  // Tests run in parallel processes: the folder is the running test's own.
  std::string owner = "global";
  if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info())
    owner = std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : owner)
    if (c == '/')
      c = '_';
  fs::path dir = fs::path(root ? root : fs::temp_directory_path().string()) / owner / name;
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
  return RUN_ALL_TESTS();
}
