#include "Platform/System/LocalSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/System/DataFolder.h"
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
  const std::string awkward = "tab\there\nnew line \\ back\rslash";
  ASSERT_TRUE(StoreLocalValue("LastOfferPopupShownPriority", "3"));
  ASSERT_TRUE(StoreLocalValue("odd\tkey", awkward));
  ASSERT_TRUE(StoreLocalValue("LastOfferPopupShownPriority", "4"));
  EXPECT_EQ(ReadLocalValue("LastOfferPopupShownPriority"), "4");
  EXPECT_EQ(ReadLocalValue("odd\tkey"), awkward);
  EXPECT_EQ(ReadLocalValue("lastofferpopupshownpriority"), "");

  const std::filesystem::path file = m_dir + "/data/local-settings";
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));

  ASSERT_TRUE(RemoveLocalValue("LastOfferPopupShownPriority"));
  EXPECT_TRUE(RemoveLocalValue("never stored"));
  EXPECT_EQ(ReadLocalValue("LastOfferPopupShownPriority"), "");
  EXPECT_EQ(ReadLocalValue("odd\tkey"), awkward);
}

TEST_F(LocalSettings, ADamagedLineLosesOnlyItself)
{
  std::filesystem::create_directories(m_dir + "/data");
  std::ofstream(m_dir + "/data/local-settings") << "garbage without tab\nkey\tvalue\n\\";
  EXPECT_EQ(ReadLocalValue("key"), "value");
  ASSERT_TRUE(StoreLocalValue("other", "x"));
  EXPECT_EQ(ReadLocalValue("key"), "value");
  EXPECT_EQ(ReadLocalValue("other"), "x");
}

TEST_F(LocalSettings, AnUnwritableFolderKeepsTheOldValues)
{
  ASSERT_TRUE(StoreLocalValue("key", "old"));
  // A folder where the temporary file should go makes the write fail.
  std::filesystem::create_directories(m_dir + "/data/local-settings.tmp");
  EXPECT_FALSE(StoreLocalValue("key", "new"));
  EXPECT_EQ(ReadLocalValue("key"), "old");
}

} // namespace
