/*
 * Tests the stored key and value settings through their public calls and through the file they
 * leave on disk. The fixture gives each test its own folder, and the tests then cover ordinary
 * storing and removing, a damaged file, and a write that fails.
 */
#include "Platform/System/LocalSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/System/DataFolder.h"
#include "Platform/System/Log.h"
#include "Tests/Common/FatalCatcher.h"

namespace {

using namespace Platform::System;

class LocalSettings : public ::testing::Test {
protected:
  void SetUp() override
  {
    m_dir = MakeTestDir("local_settings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A folder not made yet: the first store makes it.
    SetDataFolder(m_dir + "/data");
  }
  void TearDown() override { SetDataFolder(""); }
  std::string m_dir;
};

TEST_F(LocalSettings, ValuesPersistInOneFileReplacedWhole)
{
  EXPECT_EQ(ReadLocalValue("LastOfferPopupShownPriority"), "");
  // Tab and newline separate keys, values and entries in the file, so these characters come back
  // intact only if they are escaped.
  const std::string awkward = "tab\there\nnew line \\ back\rslash";
  ASSERT_TRUE(StoreLocalValue("LastOfferPopupShownPriority", "3"));
  ASSERT_TRUE(StoreLocalValue("odd\tkey", awkward));
  ASSERT_TRUE(StoreLocalValue("LastOfferPopupShownPriority", "4"));
  EXPECT_EQ(ReadLocalValue("LastOfferPopupShownPriority"), "4");
  EXPECT_EQ(ReadLocalValue("odd\tkey"), awkward);
  // Keys are case-sensitive.
  EXPECT_EQ(ReadLocalValue("lastofferpopupshownpriority"), "");

  const std::filesystem::path file = m_dir + "/data/local-settings";
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));

  ASSERT_TRUE(RemoveLocalValue("LastOfferPopupShownPriority"));
  // Removing a key that was never stored counts as success.
  EXPECT_TRUE(RemoveLocalValue("never stored"));
  EXPECT_EQ(ReadLocalValue("LastOfferPopupShownPriority"), "");
  EXPECT_EQ(ReadLocalValue("odd\tkey"), awkward);
}

// At namespace scope because the log sink below is a lambda without captures.
std::vector<std::string> g_localSettingsLog;

// One bad line discards the whole file: key reads as empty although its own line is well formed.
// The second text is damaged only by its last line lacking a newline, as after an interrupted
// write.
TEST_F(LocalSettings, ADamagedFileIsKeptAsideAndReadsAsEmpty)
{
  const std::string file = m_dir + "/data/local-settings";
  const std::string damaged[] = {"garbage without tab\nkey\tvalue\n", "key\tvalue\nother\tcut sh"};
  for (const std::string& text : damaged) {
    std::filesystem::create_directories(m_dir + "/data");
    // Clears the copy kept in the previous round, so the one checked below must come from this
    // text.
    std::filesystem::remove(file + ".damaged");
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the read.
    std::ofstream(file) << text;
    g_localSettingsLog.clear();
    SetLogSink([](const char* line) { g_localSettingsLog.push_back(line); });
    EXPECT_EQ(ReadLocalValue("key"), "") << text;
    SetLogSink(nullptr);
    ASSERT_EQ(g_localSettingsLog.size(), 1u) << text;
    EXPECT_NE(g_localSettingsLog[0].find("damaged"), std::string::npos);
    std::ifstream kept(file + ".damaged");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text);

    // The next store starts a sound file.
    ASSERT_TRUE(StoreLocalValue("other", "x"));
    EXPECT_EQ(ReadLocalValue("other"), "x");
    // The sound entry from the damaged file is not merged back by the new store.
    EXPECT_EQ(ReadLocalValue("key"), "");
  }
}

TEST_F(LocalSettings, AnUnwritableFolderKeepsTheOldValues)
{
  ASSERT_TRUE(StoreLocalValue("key", "old"));
  // A folder where the temporary file should go makes the write fail.
  std::filesystem::create_directories(m_dir + "/data/local-settings.tmp");
  // The failed store must report false and leave the old value readable, neither touching the real
  // file nor showing the unsaved value to later reads.
  EXPECT_FALSE(StoreLocalValue("key", "new"));
  EXPECT_EQ(ReadLocalValue("key"), "old");
}

} // namespace
