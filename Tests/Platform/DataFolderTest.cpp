/*
 * Checks which folder is chosen: an override first, then XDG_DATA_HOME, then HOME, with a single
 * closing slash.
 */
#include "Platform/System/DataFolder.h"
#include "Tests/Common/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using Platform::System::GetDataFolder;
using Platform::System::SetDataFolder;

TEST(DataFolder, FollowsXdgDataHomeThenHome)
{
  // Stays set for the whole test, so each XDG case has something to fall back on.
  ScopedEnv home("HOME", "/home/cook");
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
    EXPECT_EQ(GetDataFolder(), "/data/xdg/saucepan-rush/");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg/");
    EXPECT_EQ(GetDataFolder(), "/data/xdg/saucepan-rush/");
  }
  // A relative or empty value counts as not set.
  for (const char* ignored : {"relative/dir", ""}) {
    ScopedEnv xdg("XDG_DATA_HOME", ignored);
    EXPECT_EQ(GetDataFolder(), "/home/cook/.local/share/saucepan-rush/") << ignored;
  }
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(GetDataFolder(), "/home/cook/.local/share/saucepan-rush/");
}

TEST(DataFolder, OverrideWinsUntilCleared)
{
  ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
  SetDataFolder("/tmp/run1");
  EXPECT_EQ(GetDataFolder(), "/tmp/run1/");
  // Unlike the environment variable, an override may be relative.
  SetDataFolder("relative/");
  EXPECT_EQ(GetDataFolder(), "relative/");
  SetDataFolder("");
  EXPECT_EQ(GetDataFolder(), "/data/xdg/saucepan-rush/");
}
