/*
 * Runs the built srtool as a separate process and checks its results with the engine's own file
 * system. The first test packs a folder, mounts the package and reads files back through the
 * engine, then mounts the plain folder to load a file the tool compressed. The second checks exit
 * statuses: 2 when the command line itself is wrong, 1 when a well-formed command fails at its
 * work.
 */
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Tools/SrtoolRunner.h"

#include "ZarN/ZVFS/ZVFS.h"
#include "ZarN/ZVFS/ZVFS_Dir.h"
#include "ZarN/ZVFS/ZVFS_Pkf.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace vfs = Zarn::VirtualFileSystem;
namespace fs = std::filesystem;

TEST(Srtool, PacksAFolderTheEngineCanMount)
{
  const std::string dir = MakeTestDir("SrtoolPack");
  fs::create_directories(dir + "/in/System/Configs");
  fs::create_directories(dir + "/in/Textures");
  std::ofstream(dir + "/in/System/Configs/SystemResources.res") << "<Resources/>";
  std::ofstream(dir + "/in/Textures/Logo.mpt", std::ios::binary) << std::string(3000, '\x7F');
  std::ofstream(dir + "/in/LICENSE") << "text";

  ASSERT_EQ(RunSrtool("pack --version 0x0102 " + dir + "/in " + dir + "/out/VFS/Data"), 0);
  // Leaves LICENSE.z beside its input, where the folder volume finds it below. It runs after the
  // packing, so the package doesn't contain it.
  ASSERT_EQ(RunSrtool("z " + dir + "/in/LICENSE"), 0);

  vfs::Shutdown();
  {
    vfs::Volume::CVolumePkf_Win8 package((dir + "/out/VFS/Data").c_str());
    package.Mount();
    EXPECT_EQ(package.GetIndex().version, 0x0102);
    vfs::CFile* res = vfs::OpenOrFail("System\\Configs\\SystemResources.res");
    std::string text(static_cast<size_t>(res->GetSize()), '\0');
    res->Read(text.data(), res->GetSize(), true);
    EXPECT_EQ(text, "<Resources/>");
    vfs::Close(res);
    // Packed as Textures/Logo.mpt: the lookup has to ignore case, and it takes forward slashes as
    // well as the backslashes used above.
    EXPECT_TRUE(vfs::Exists("textures/logo.mpt"));
    EXPECT_TRUE(vfs::Exists("LICENSE"));

    vfs::Volume::CVolumeDir_Win8 folder((dir + "/in").c_str());
    folder.Mount();
    std::vector<unsigned char> license;
    ASSERT_TRUE(vfs::LoadZFile("LICENSE.z", license));
    EXPECT_EQ(std::string(license.begin(), license.end()), "text");
    vfs::Shutdown();
  }
}

TEST(Srtool, ReportsBadUse)
{
  const std::string dir = MakeTestDir("SrtoolBadUse");
  EXPECT_EQ(RunSrtool(""), 2);
  EXPECT_EQ(RunSrtool("unknown"), 2);
  EXPECT_EQ(RunSrtool("pack " + dir), 2);
  EXPECT_EQ(RunSrtool("pack " + dir + "/missing " + dir + "/out"), 1);
  // The dot is in a folder's name, not the file's, and that alone must make the packing fail.
  fs::create_directories(dir + "/in/a.b");
  std::ofstream(dir + "/in/a.b/file") << "x";
  EXPECT_EQ(RunSrtool("pack " + dir + "/in " + dir + "/out"), 1) << "a name the engine cannot find";
  EXPECT_EQ(RunSrtool("help"), 0);
}

} // namespace
