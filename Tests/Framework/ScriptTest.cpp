/*
 * Tests loading and running script text, plain, zipped or read directly from disk, and the
 * constants that the script module puts into its Lua state. Files are written into a test
 * directory and read back through a disk volume mounted by the fixture. A script then needs a
 * state set before Execute does anything, and its effects are read from Lua globals or from the
 * collected errors. Corrupt zipped files must end in a fatal error with no text kept and no file
 * handle left open.
 */
#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Framework/LuaTestSupport.h"

#include "Framework/Core/Script/ulScript.h"
#include "Framework/Core/Script/ulScriptModule.h"
#include "Tools/ZWriter.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <cstring>
#include <fstream>

using namespace Ulmara;

namespace {

class ScriptText : public LuaFixture {
protected:
  void SetUp() override
  {
    LuaFixture::SetUp();
    // Shutting the file system down first gives the test a clean start, whatever an earlier test
    // left mounted. The disk volume can be added only after that.
    Zarn::VirtualFileSystem::Shutdown();
    m_pDisk = std::make_unique<ScopedDiskVolume>();
    dir = MakeTestDir(std::string("Script") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override
  {
    // The volume goes before the file system it is mounted in, the reverse of SetUp.
    m_pDisk.reset();
    Zarn::VirtualFileSystem::Shutdown();
    LuaFixture::TearDown();
  }

  std::string Write(const char* name, const std::string& bytes)
  {
    const std::string path = dir + "/" + name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is used. Binary mode keeps "\n" a single byte, on which the size checks rely.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Reads the global that the test scripts increment. An unset global is nil and converts to 0, so
  // 0 also means that no script has run. The pop keeps the Lua stack balanced.
  int Count()
  {
    lua_getglobal(L(), "count");
    const int value = int(lua_tointeger(L(), -1));
    lua_pop(L(), 1);
    return value;
  }

  std::string dir;
  std::unique_ptr<ScopedDiskVolume> m_pDisk;
};

} // namespace

TEST_F(ScriptText, LoadReadsTheWholeFileThroughTheVolumes)
{
  const std::string path = Write("Boot.lua", "count = 1\n-- end");
  CScript script;
  EXPECT_EQ(script.GetText(), nullptr);
  EXPECT_EQ(script.GetTextSize(), 0u);
  ASSERT_TRUE(script.Load(path.c_str()));
  EXPECT_STREQ(script.GetText(), "count = 1\n-- end");
  // The size counts the terminating zero: 9 + 1 + 6 characters and one more make 17. Before
  // loading it is 0, and for an empty file it is 1.
  EXPECT_EQ(script.GetTextSize(), 17u);
  EXPECT_STREQ(script.GetName(), path.c_str());
  EXPECT_STREQ(script.GetFileName(), "");
  // The chunk is named by the script name here because the file name is empty; after LoadFromFile
  // the file name is set and serves instead.
  EXPECT_STREQ(script.GetChunkName(), path.c_str());
  EXPECT_FALSE(script.IsExecuted());

  // A path no volume has reads nothing and leaves the script as it was.
  EXPECT_FALSE(script.Load((dir + "/Missing.lua").c_str()));
  EXPECT_STREQ(script.GetText(), "count = 1\n-- end");
  EXPECT_STREQ(script.GetName(), path.c_str());
}

TEST_F(ScriptText, AnEmptyFileLoadsAsAnEmptyText)
{
  CScript script;
  ASSERT_TRUE(script.Load(Write("Empty.lua", "").c_str()));
  EXPECT_STREQ(script.GetText(), "");
  EXPECT_EQ(script.GetTextSize(), 1u);
}

TEST_F(ScriptText, LoadFromFileReadsOutsideTheVolumesAndNamesTheChunkByTheFile)
{
  m_pDisk.reset(); // nothing mounted
  const std::string path = Write("Debug.lua", "error('from the file')");
  CScript script;
  EXPECT_FALSE(script.LoadFromFile((dir + "/Missing.lua").c_str()));
  ASSERT_TRUE(script.LoadFromFile(path.c_str()));
  EXPECT_STREQ(script.GetFileName(), path.c_str());
  EXPECT_STREQ(script.GetChunkName(), path.c_str());

  script.SetState(&State());
  script.Execute(false);
  EXPECT_TRUE(script.IsExecuted()); // also after an error
  ASSERT_EQ(errors.size(), 1u);
  // Lua puts the chunk name in front as [string "..."] and shortens long ones, so only the end of
  // the message is predictable.
  const std::string tail = "]:1: from the file (in " + path + ")";
  // Guards the subtraction below, which would wrap around for a message shorter than the tail.
  ASSERT_GT(errors[0].size(), tail.size());
  EXPECT_EQ(errors[0].substr(errors[0].size() - tail.size()), tail) << errors[0];
}

TEST_F(ScriptText, ExecuteRunsOnceUnlessForcedAndLoadingAgainAllowsOneMoreRun)
{
  const std::string path = Write("Count.lua", "count = (count or 0) + 1");
  CScript script;
  ASSERT_TRUE(script.Load(path.c_str()));
  // A call without a state does not mark the script as executed; otherwise the first real run
  // further down would be skipped.
  script.Execute(false); // no state yet: nothing runs
  EXPECT_EQ(Count(), 0);
  EXPECT_FALSE(script.IsExecuted());

  script.SetState(&State());
  script.Execute(false);
  script.Execute(false);
  EXPECT_EQ(Count(), 1);
  script.Execute(true);
  EXPECT_EQ(Count(), 2);
  // Loading clears the executed mark even though the file is the same, so the unforced call brings
  // the count from 2 to 3.
  ASSERT_TRUE(script.Load(path.c_str()));
  EXPECT_FALSE(script.IsExecuted());
  script.Execute(false);
  EXPECT_EQ(Count(), 3);
  EXPECT_TRUE(errors.empty()) << LastError();
}

TEST_F(ScriptText, ExecuteMakesTheScriptsStateCurrent)
{
  CScriptManager other;
  CScript script;
  ASSERT_TRUE(script.Load(Write("Mark.lua", "marked = true").c_str()));
  script.SetState(&State());
  // Makes a different state current, so that the check below can pass only if Execute switches
  // back.
  other.GetState().MakeCurrent();
  script.Execute(false);
  EXPECT_EQ(CLuaState::GetCurrent(), &State());
  EXPECT_EQ(Eval("marked"), "true");
}

TEST_F(ScriptText, AZippedScriptOfLengthNLoadsAsNCharacters)
{
  std::string text = "count = 40 + 2 -- ";
  // The padding sits behind "--" and is a Lua comment, so the text stays runnable: 18 + 3000
  // characters, reported as 3019 with the terminator.
  text.append(3000, 'x');
  std::string error;
  ASSERT_TRUE(Tools::WriteZFile(dir + "/Packed.lua.z", text.data(), text.size(), error)) << error;

  CScript script;
  EXPECT_FALSE(script.LoadZipped((dir + "/Plain.lua").c_str()));
  // The caller passes the name without ".z"; the loader adds it for the file it opens, and GetName
  // keeps the plain form.
  ASSERT_TRUE(script.LoadZipped((dir + "/Packed.lua").c_str()));
  EXPECT_EQ(script.GetTextSize(), text.size() + 1);
  EXPECT_EQ(std::strlen(script.GetText()), text.size());
  EXPECT_EQ(std::string(script.GetText()), text);
  EXPECT_STREQ(script.GetName(), (dir + "/Packed.lua").c_str());
  script.SetState(&State());
  script.Execute(false);
  EXPECT_EQ(Count(), 42);
}

TEST_F(ScriptText, AZippedScriptWithABadLengthOrStreamIsRefused)
{
  const std::string text = "count = 1";
  const std::vector<uint8_t> good = Tools::MakeZ(text.data(), text.size());
  // Overwrites the four-byte length at the start of a valid file and keeps the first `keep` bytes.
  // This way each case spoils one thing: the announced length or the amount of data.
  auto withLength = [&](uint32_t length, size_t keep) {
    std::string bytes(reinterpret_cast<const char*>(good.data()), good.size());
    std::memcpy(bytes.data(), &length, 4);
    return bytes.substr(0, keep);
  };
  // The text has 9 characters, so the announced lengths 10 and 8 contradict the stream in both
  // directions. 0xFFFFFFFF would wrap to 0 if one were added for the terminator in 32 bits.
  // "NoLength" has 3 bytes, too few for the length itself, and so ends in the read error instead.
  const struct {
    const char* name;
    std::string bytes;
    const char* fatal;
  } cases[] = {
      {"Huge", withLength(0xFFFFFFFFu, good.size()), "Corrupt compressed data"},
      {"Longer", withLength(uint32_t(text.size() + 1), good.size()), "Corrupt compressed data"},
      {"Shorter", withLength(uint32_t(text.size() - 1), good.size()), "Corrupt compressed data"},
      {"Cut", withLength(uint32_t(text.size()), good.size() - 6), "Corrupt compressed data"},
      {"NoLength", withLength(uint32_t(text.size()), 3), "End of file on"},
  };
  for (const auto& c : cases) {
    Write((std::string(c.name) + ".lua.z").c_str(), c.bytes);
    CScript script;
    SR_EXPECT_FATAL(script.LoadZipped((dir + "/" + c.name + ".lua").c_str()), c.fatal);
    EXPECT_EQ(script.GetText(), nullptr) << c.name;
  }
  // Counted after all the cases, so a handle left open by any of the fatal paths would show up
  // here.
  EXPECT_EQ(Zarn::VirtualFileSystem::CountFreeHandles(), Zarn::VirtualFileSystem::kMaxOpenHandles);
}

TEST(ScriptModule, SystemTableCarriesTheConstantsAndTables)
{
  CScriptModule module;
  EXPECT_STREQ(module.GetName(), "ScriptModule");
  EXPECT_EQ(module.GetId(), 4);
  EXPECT_EQ(module.GetPriority(), 5);
  CLuaState& state = module.GetManager().GetState();
  // Execute answers false when the chunk ran without an error, so a failing assert turns into
  // true. The screen edges follow from the centre and half the extent: 2048 - 256 = 1792 and 2048
  // + 256 = 2304. StartStateFlag uses the single bits 1, 2, 4 and 8 so that flags can be combined.
  // The math.type check makes sure a constant arrives as a Lua integer, since 2 and 2.0 compare
  // equal and the other asserts would not notice.
  EXPECT_FALSE(state.Execute(
      "assert(system.SCR_CENTER == 2048 and system.SCR_WD == 512 and system.SCR_HT == 512)\n"
      "assert(system.SCR_LEFT == 1792 and system.SCR_TOP == 1792)\n"
      "assert(system.SCR_RIGHT == 2304 and system.SCR_BOTTOM == 2304)\n"
      "assert(system.FPS_LIMIT_HIGH == 0 and system.FPS_LIMIT_LOW == 1)\n"
      "assert(system.FPS_LIMIT_CUSTOM == 2 and system.FPS_LIMIT_NONE == 3)\n"
      "assert(system.MOUNT_DIR == 0 and system.MOUNT_PKF == 1 and system.MOUNT_PKF_ASYNC == 2)\n"
      "assert(system.LANG_US == 0 and system.LANG_DE == 2 and system.LANG_JP == 10)\n"
      "assert(system.LANG_ZH_HANS == 18 and system.LANG_ZH_HANT == 19 and system.LANG_LT == 22)\n"
      "assert(math.type(system.LANG_KO) == 'integer')\n"
      "local f = system.StartStateFlag\n"
      "assert(f.None == 0 and f.UnmountVolumes == 1 and f.PreloadResources == 2)\n"
      "assert(f.WaitForSave == 4 and f.CleanSaveIfNeeded == 8)\n"
      "local t = system.LayoutObjectType\n"
      "assert(t.Dummy == 0 and t.SpineAnimation == 9 and t.Xml == 11 and t.Reserved_3 == 14)\n"
      "assert(t.Container == 15 and t.UserObject == 16)\n"
      "local s = system.TextSourceType\n"
      "assert(s.Plain == 0 and s.Phrase == 1 and s.User == 2)",
      "constants"));
}
