#pragma once
#include "Tests/Common/FatalCatcher.h"

#include "Tools/ByteOut.h"
#include "ZarN/ZVFS/ZVFS.h"
#include "ZarN/ZVFS/ZVFS_Dir.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A fresh test folder mounted as a directory volume, for readers of binary
// content files. Files are written below it by name.
class DataFileFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    Zarn::VirtualFileSystem::Shutdown();
    // Suites share test names and ctest runs them side by side.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    m_dir = MakeTestDir(std::string("data_") + test->test_suite_name() + "_" + test->name());
    m_volume = std::make_unique<Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8>(m_dir.c_str());
    m_volume->Mount();
  }

  void TearDown() override
  {
    Zarn::VirtualFileSystem::Shutdown();
    m_volume.reset();
  }

  void Write(const std::string& name, const std::vector<uint8_t>& bytes)
  {
    const std::filesystem::path path = std::filesystem::path(m_dir) / name;
    std::filesystem::create_directories(path.parent_path());
    std::string error;
    ASSERT_TRUE(Tools::WriteFileBytes(path.string(), bytes, error)) << error;
  }

  // Every proper prefix of a well-formed file must be refused through the
  // fatal path naming the volume.
  void ExpectEveryCutFatal(const std::string& name, const std::vector<uint8_t>& bytes,
                           const std::function<void()>& load, const std::string& message = "End of file on \"Win8Dir(")
  {
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
      SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(bytes.size()));
      Write(name, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
      SR_EXPECT_FATAL(load(), message);
    }
    EXPECT_EQ(Zarn::VirtualFileSystem::CountFreeHandles(), Zarn::VirtualFileSystem::kMaxOpenHandles)
        << "a refused file was left open";
  }

  std::string m_dir;
  std::unique_ptr<Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8> m_volume;
};
