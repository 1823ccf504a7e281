#include "Platform/System/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using Platform::System::GetDataFolder;
using Platform::System::SetDataFolder;

namespace {

// Sets or unsets a variable for one test and restores it afterwards.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : m_name(name)
  {
    if (const char* old = std::getenv(name))
      m_old = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv()
  {
    if (m_old)
      setenv(m_name, m_old->c_str(), 1);
    else
      unsetenv(m_name);
  }

private:
  const char* m_name;
  std::optional<std::string> m_old;
};

} // namespace

TEST(DataFolder, FollowsXdgDataHomeThenHome)
{
  ScopedEnv home("HOME", "/home/cook");
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
    EXPECT_EQ(GetDataFolder(), "/data/xdg/saucepan-rush/");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg/");
    EXPECT_EQ(GetDataFolder(), "/data/xdg/saucepan-rush/");
  }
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
  SetDataFolder("relative/");
  EXPECT_EQ(GetDataFolder(), "relative/");
  SetDataFolder("");
  EXPECT_EQ(GetDataFolder(), "/data/xdg/saucepan-rush/");
}
