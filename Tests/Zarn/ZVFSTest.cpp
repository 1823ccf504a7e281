/*
 * Checks the virtual file system from mounting to compressed reads. Volumes over folders or
 * packages form a linked list searched from the most recently mounted one; Open hands out a file
 * object and a handle from fixed pools, and Close returns both. List and pools are global, so the
 * fixture shuts the system down around each test, and many tests count free entries to show that
 * nothing was kept. Test content is written to disk first, loose or through the package and
 * compression tools, and then read back through the mounted volumes. Misuse and damaged data are
 * expected to end in fatal errors with exact texts.
 */
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Zarn/VfsFileText.h"

#include "Platform/System/Log.h"
#include "Tools/PkfWriter.h"
#include "Tools/ZWriter.h"
#include "ZarN/ZVFS/ZVFS.h"
#include "ZarN/ZVFS/ZVFS_Dir.h"
#include "ZarN/ZVFS/ZVFS_Inflate.h"
#include "ZarN/ZVFS/ZVFS_Pkf.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace vfs = Zarn::VirtualFileSystem;
namespace fs = std::filesystem;
using vfs::Volume::CVolumeDir_Win8;
using vfs::Volume::CVolumePkf_Win8;

// Missing parent folders are made first, since a stream does not create them. The stream is a
// temporary, so the file is flushed and closed by the end of the statement and can be opened by a
// volume right after.
void WriteFile(const fs::path& path, const std::string& bytes)
{
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
  WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// Walks the global list from its head, so it counts the volumes of the whole process, not just
// those a test made itself.
int CountMounted()
{
  int n = 0;
  for (auto* v = vfs::Volume::GetFirstMounted(); v; v = v->GetNext())
    ++n;
  return n;
}

class VirtualFileSystem : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Clears whatever is still mounted or open, so that the counts in a test start from full pools
    // and an empty list. The folder is named after the test, which keeps tests out of each other's
    // files.
    vfs::Shutdown();
    m_dir = MakeTestDir(std::string("Vfs") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { vfs::Shutdown(); }

  // A directory volume over a fresh subfolder holding the given files.
  std::unique_ptr<CVolumeDir_Win8> MountDir(const std::string& sub,
                                            std::vector<std::pair<std::string, std::string>> files)
  {
    for (auto& [name, bytes] : files)
      WriteFile(fs::path(m_dir) / sub / name, bytes);
    // With no files given, the loop above creates nothing, and the volume still needs its folder.
    fs::create_directories(fs::path(m_dir) / sub);
    auto volume = std::make_unique<CVolumeDir_Win8>((m_dir + "/" + sub).c_str());
    // Mounting puts the volume at the head of the search. The caller has to keep the returned
    // pointer, because destroying a volume also unmounts it.
    volume->Mount();
    return volume;
  }

  std::string m_dir;
};

TEST_F(VirtualFileSystem, LaterMountedVolumeWins)
{
  auto older = MountDir("old", {{"Configs/Game.xml", "old"}, {"only-old.txt", "o"}});
  auto newer = MountDir("new", {{"Configs/Game.xml", "new"}});

  // The file was written with a forward slash and is opened with a backslash; both separators name
  // the same path.
  vfs::CFile* file = vfs::Open("Configs\\Game.xml");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ReadAll(file), "new");
  EXPECT_EQ(file->GetVolume(), newer.get());
  vfs::Close(file);
  EXPECT_TRUE(vfs::Exists("only-old.txt"));
  EXPECT_FALSE(vfs::Exists("missing.txt"));
  EXPECT_EQ(vfs::Open("missing.txt"), nullptr);
}

TEST_F(VirtualFileSystem, DirectoryVolumeNamesAndSeeks)
{
  auto volume = MountDir("d", {{"a/b.bin", "0123456789"}});
  EXPECT_EQ(std::string(volume->GetName()), "Win8Dir(" + m_dir + "/d)");
  EXPECT_EQ(vfs::Open("a"), nullptr) << "a folder is not a file";

  vfs::CFile* file = vfs::Open("a/b.bin");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetSize(), 10);
  // Reading one byte at 4 moves the position to 5, and skipping 2 more gives 7. One byte before
  // the end of ten is position 9, so a read of 5 bytes gets just 1 and reaches the end.
  file->SeekSet(4);
  EXPECT_EQ(file->ReadInt8(), '4');
  file->SeekCur(2);
  EXPECT_EQ(file->Tell(), 7);
  file->SeekEnd(-1);
  char c;
  EXPECT_EQ(file->Read(&c, 5, false), 1);
  EXPECT_TRUE(file->IsEof());
  vfs::Close(file);
}

TEST_F(VirtualFileSystem, DirectoryVolumesFindNamesWhateverTheirCase)
{
  // As package volumes do, so content made where case is ignored runs.
  auto volume = MountDir("c", {{"Configs/Game.XML", "game"}, {"Configs/game.xml", "exact"}, {"Data/Logo.bmp", "bmp"}});
  // Two files match this name once case is ignored, and Game.XML is the one expected. The set-up
  // relies on a file system that tells the two spellings apart.
  vfs::CFile* file = vfs::Open("configs\\GAME.xml");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ReadAll(file), "game");
  vfs::Close(file);
  // An exact match wins over other spellings.
  file = vfs::Open("Configs/game.xml");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ReadAll(file), "exact");
  vfs::Close(file);
  EXPECT_TRUE(vfs::Exists("DATA/logo.BMP"));
  EXPECT_FALSE(vfs::Exists("data/logo.bm"));
  EXPECT_FALSE(vfs::Exists("DATA")) << "a folder is not a file";
}

// The log sink is set as a plain function, so the lines it receives are kept in a global, which
// has to be cleared before use.
std::vector<std::string> g_logLines;
void KeepLogLine(const char* line) { g_logLines.emplace_back(line); }

TEST_F(VirtualFileSystem, PathsThatLeaveTheVolumesRootAreRefusedWithALogLine)
{
  // A real file lies one level above the directory volume, and the package holds an entry with the
  // very name "../secret.txt". A negative answer therefore comes from the refusal and not from a
  // missing file.
  WriteFile(fs::path(m_dir) / "secret.txt", std::string("secret"));
  auto dir = MountDir("d", {{"a/b.txt", "b"}});
  Tools::PkfWriter writer;
  std::string error;
  ASSERT_TRUE(writer.AddFile("../secret.txt", {'p'}, error)) << error;
  ASSERT_TRUE(writer.AddFile("a/c.txt", {'c'}, error)) << error;
  ASSERT_TRUE(writer.Write(m_dir + "/Pack", error)) << error;
  CVolumePkf_Win8 pack((m_dir + "/Pack").c_str());
  pack.Mount();

  g_logLines.clear();
  Platform::System::SetLogSink(KeepLogLine);
  EXPECT_FALSE(vfs::Exists("../secret.txt"));
  // One step down and two up ends above the root, although the path starts inside the volume.
  EXPECT_FALSE(vfs::Exists("a/../../secret.txt"));
  EXPECT_FALSE(vfs::Exists("..\\secret.txt"));
  // Climbing inside the volume is fine.
  EXPECT_TRUE(vfs::Exists("a/../a/./b.txt"));
  EXPECT_TRUE(vfs::Exists("a/c.txt"));
  // The sink is removed before the checks, so later log output no longer reaches the list.
  Platform::System::SetLogSink(nullptr);
  // Three refused paths times two volumes make six lines; the two paths that stay inside add none.
  ASSERT_EQ(g_logLines.size(), 6u); // each refusal, by both volumes
  EXPECT_NE(g_logLines[0].find("refused \"../secret.txt\", which leaves the volume's root"), std::string::npos);
  pack.Unmount();
}

TEST_F(VirtualFileSystem, SeventeenthOpenIsFatalUntilOneCloses)
{
  auto volume = MountDir("d", {{"f", "x"}});
  std::vector<vfs::CFile*> files;
  for (int i = 0; i < vfs::kMaxOpenHandles; ++i)
    files.push_back(vfs::Open("f"));
  EXPECT_EQ(vfs::CountFreeHandles(), 0);
  const int freeFiles = vfs::CountFreeFileObjects();
  // The failing open must not use up a file object, so the free count is taken just before it and
  // compared just after.
  SR_EXPECT_FATAL(vfs::Open("f"), "Too many opened files");
  EXPECT_EQ(vfs::CountFreeFileObjects(), freeFiles) << "the file object goes back";

  vfs::Close(files.back());
  files.pop_back();
  vfs::CFile* again = vfs::Open("f");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(ReadAll(again), "x");
  files.push_back(again);
  for (vfs::CFile* f : files)
    vfs::Close(f);
  EXPECT_EQ(vfs::CountFreeHandles(), vfs::kMaxOpenHandles);
  EXPECT_EQ(vfs::CountFreeFileObjects(), vfs::kMaxFileObjects);
}

TEST_F(VirtualFileSystem, SecondCloseAndCloseAfterShutdownDoNothing)
{
  auto volume = MountDir("d", {{"f", "x"}});
  vfs::CFile* first = vfs::Open("f");
  vfs::Close(first);
  vfs::Close(first);
  // A second Close that returned the handle again would push the free count above the maximum.
  EXPECT_EQ(vfs::CountFreeHandles(), vfs::kMaxOpenHandles);
  EXPECT_FALSE(first->IsOpen());
  SR_EXPECT_FATAL(first->ReadInt8(), "File is not open");

  vfs::CFile* second = vfs::Open("f");
  // Shutdown takes back the file that is still open and empties the list while the volume object
  // itself lives on. The late Close must then leave the file object pool at its full size, and the
  // volume is destroyed while unmounted.
  vfs::Shutdown();
  EXPECT_EQ(vfs::CountFreeHandles(), vfs::kMaxOpenHandles);
  EXPECT_EQ(CountMounted(), 0);
  vfs::Close(second);
  EXPECT_EQ(vfs::CountFreeFileObjects(), vfs::kMaxFileObjects);
}

TEST_F(VirtualFileSystem, ClosedFileObjectsAreReusedLast)
{
  auto volume = MountDir("d", {{"f", "x"}});
  vfs::CFile* first = vfs::Open("f");
  vfs::Close(first);
  vfs::CFile* second = vfs::Open("f");
  // A closed object goes behind the other free ones, so a stale pointer does not at once point at
  // somebody else's open file.
  EXPECT_NE(first, second);
  EXPECT_FALSE(first->IsOpen());
  vfs::Close(first); // stale: must not close the other file
  EXPECT_TRUE(second->IsOpen());
  vfs::Close(second);
}

TEST_F(VirtualFileSystem, ExistsInPackageLeavesPoolsUnchanged)
{
  Tools::PkfWriter writer;
  std::string error;
  ASSERT_TRUE(writer.AddFile("Data/Level.xml", {'<', '/', '>'}, error)) << error;
  ASSERT_TRUE(writer.Write(m_dir + "/Pack", error)) << error;
  CVolumePkf_Win8 package((m_dir + "/Pack").c_str());
  package.Mount();

  EXPECT_TRUE(vfs::Exists("data/level.xml"));
  // The lookup above may not keep a handle or a file object, whatever it takes while it searches
  // the package.
  EXPECT_EQ(vfs::CountFreeHandles(), vfs::kMaxOpenHandles);
  EXPECT_EQ(vfs::CountFreeFileObjects(), vfs::kMaxFileObjects);
}

TEST_F(VirtualFileSystem, ShaderPathsMountThePackageFolderOnceAtTheHead)
{
  WriteFile(fs::path(m_dir) / "System/Shaders/Simple.vs", "shader");
  WriteFile(fs::path(m_dir) / "same.txt", "folder");
  vfs::MountPackageFolder(m_dir.c_str());
  auto content = MountDir("content", {{"same.txt", "content"}});
  // The count is taken before the first shader path is opened. Three opens then raise it by one in
  // total, so the extra volume is mounted once and reused.
  const int mounted = CountMounted();

  for (int i = 0; i < 3; ++i) {
    vfs::CFile* shader = vfs::Open("System\\Shaders\\Simple.vs");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(ReadAll(shader), "shader");
    vfs::Close(shader);
  }
  EXPECT_EQ(CountMounted(), mounted + 1);
  // Before the shader opens, "content" was mounted last and would have won; the volume added at
  // the head now answers with the folder's own file.
  vfs::CFile* same = vfs::Open("same.txt");
  EXPECT_EQ(ReadAll(same), "folder") << "the shader volume now leads the search";
  vfs::Close(same);

  // The rule is byte for byte; other spellings take the normal search.
  content->Mount();
  same = vfs::Open("System/Shaders/Simple.vs");
  EXPECT_NE(same, nullptr);
  vfs::Close(same);
  // Mounting "content" again brought it to the head, and the path with forward slashes did not
  // bring the shader volume back in front of it.
  EXPECT_EQ(vfs::Volume::GetFirstMounted(), content.get());
}

TEST_F(VirtualFileSystem, ReadStringKeepsAtMostSizeMinusOne)
{
  // The length is given because the text holds zero bytes. The strings start at 0, 6 and 12, and
  // the last has no terminator before the end at 16.
  auto volume = MountDir("d", {{"s", std::string("Hello\0World\0Tail", 16)}});
  vfs::CFile* file = vfs::Open("s");
  char buf[8];
  file->ReadString(buf, 1);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(file->Tell(), 6) << "the whole string is consumed";
  // A size of 4 keeps three letters and the zero, yet the position moves past all of "World" and
  // its terminator to 12.
  file->ReadString(buf, 4);
  EXPECT_STREQ(buf, "Wor");
  EXPECT_EQ(file->Tell(), 12);
  file->ReadString(buf, sizeof buf);
  EXPECT_STREQ(buf, "Tail") << "the end of the file ends the string";
  file->ReadString(buf, sizeof buf);
  EXPECT_STREQ(buf, "");
  vfs::Close(file);
}

TEST_F(VirtualFileSystem, CheckedReadsAndTheirFatalTexts)
{
  auto volume = MountDir("d", {{"n", std::string("\x01\x02\x03\x04\xFE\xFF\x80", 7)}});
  vfs::CFile* file = vfs::Open("n");
  // Numbers are little-endian and signed: 01 02 03 04 reads as 0x04030201, FE FF as -2 and 80 as
  // -128. That uses up all seven bytes, so the next read runs into the end.
  EXPECT_EQ(file->ReadInt32(), 0x04030201);
  EXPECT_EQ(file->ReadInt16(), -2);
  EXPECT_EQ(file->ReadInt8(), -128);
  // The message names the file by its volume's name, then "://", then the path inside the volume.
  const std::string expected = "End of file on \"Win8Dir(" + m_dir + "/d)://n\"";
  SR_EXPECT_FATAL(file->ReadInt8(), expected);
  // From position 5 two of the seven bytes remain, too few for a 32-bit number, so even a partly
  // available value is fatal.
  file->SeekSet(5);
  SR_EXPECT_FATAL(file->ReadInt32(), expected);
  char buf[4];
  file->SeekSet(5);
  EXPECT_EQ(file->Read(buf, 4, false), 2) << "without mustRead a short count is fine";
  vfs::Close(file);

  // The message repeats the path as the caller wrote it, with its backslash.
  SR_EXPECT_FATAL(vfs::OpenOrFail("Nope\\x.txt"), "Failed to open \"Nope\\x.txt\"");
  const std::string missing = m_dir + "/none.PK2";
  SR_EXPECT_FATAL(vfs::LoadWholeFile(missing.c_str()), "File " + missing + " not found");
}

TEST_F(VirtualFileSystem, ReadErrorOfADirectoryFileIsFatal)
{
  // Reading this process's memory at address 0 fails with EIO.
  if (!fs::exists("/proc/self/mem"))
    GTEST_SKIP() << "no /proc";
  CVolumeDir_Win8 proc("/proc/self");
  proc.Mount();
  vfs::CFile* file = vfs::Open("mem");
  if (!file)
    GTEST_SKIP() << "/proc/self/mem cannot be opened here";
  char c;
  // The 5 is the error number of EIO. Passing false for mustRead excuses a short count at the end
  // of the file, but not a read error.
  SR_EXPECT_FATAL(file->Read(&c, 1, false), "ferror() 5\n");
  vfs::Close(file);
}

TEST_F(VirtualFileSystem, UnmountingAnUnmountedVolumeIsFatal)
{
  CVolumeDir_Win8 volume(m_dir.c_str());
  // Constructing a volume does not mount it, so the first Unmount fails just like the one after a
  // complete mount and unmount.
  SR_EXPECT_FATAL(volume.Unmount(), "This volume is not in the list of mounted volumes");
  volume.Mount();
  volume.Unmount();
  SR_EXPECT_FATAL(volume.Unmount(), "This volume is not in the list of mounted volumes");
}

TEST_F(VirtualFileSystem, DestroyingAMountedVolumeUnmountsIt)
{
  auto a = MountDir("a", {});
  auto b = MountDir("b", {});
  auto c = MountDir("c", {});
  // The list runs c, b, a. Taking out the middle one must leave c at the head and link it to a.
  b.reset();
  EXPECT_EQ(CountMounted(), 2);
  EXPECT_EQ(vfs::Volume::GetFirstMounted(), c.get());
  EXPECT_EQ(c->GetNext(), a.get());
}

TEST_F(VirtualFileSystem, PackageFolderAndSystemDataBelowIt)
{
  WriteFile(fs::path(m_dir) / "Root.txt", "root");
  Tools::PkfWriter writer;
  std::string error;
  ASSERT_TRUE(writer.AddFile("System/Configs/SystemResources.res", {'r', 'e', 's'}, error)) << error;
  fs::create_directories(fs::path(m_dir) / "VFS");
  ASSERT_TRUE(writer.Write(m_dir + "/VFS/SystemData", error)) << error;

  vfs::MountPackageFolder(m_dir.c_str());
  EXPECT_STREQ(vfs::GetPackageFolder(), m_dir.c_str());
  // The system data is looked for as VFS/SystemData below the package folder, so that folder has
  // to be set first. The volume's name shows the path relative to it.
  vfs::MountSystemData();
  vfs::CFile* res = vfs::OpenOrFail("System\\Configs\\SystemResources.res");
  EXPECT_EQ(ReadAll(res), "res");
  EXPECT_STREQ(res->GetVolumeName(), "Win8PKF(VFS/SystemData)");
  vfs::Close(res);
  // A loose file in the package folder is still found with the system data mounted in addition.
  vfs::CFile* root = vfs::OpenOrFail("Root.txt");
  EXPECT_EQ(ReadAll(root), "root");
  vfs::Close(root);
}

// ---------------------------------------------------------------------------
// Compressed reads

TEST_F(VirtualFileSystem, ZFilesRoundTripThroughTheInflateReader)
{
  std::string text;
  for (int i = 0; i < 5000; ++i)
    text += "line " + std::to_string(i) + "\n";
  auto volume = MountDir("d", {});
  WriteFile(fs::path(m_dir) / "d/Script.lua.z", Tools::MakeZ(text.data(), text.size()));
  WriteFile(fs::path(m_dir) / "d/Empty.z", Tools::MakeZ("", 0));

  std::vector<unsigned char> out;
  ASSERT_TRUE(vfs::LoadZFile("Script.lua.z", out));
  EXPECT_EQ(std::string(out.begin(), out.end()), text);
  // The same vector is used again, so an empty result also shows that the earlier contents were
  // thrown away.
  ASSERT_TRUE(vfs::LoadZFile("Empty.z", out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(vfs::LoadZFile("Missing.z", out));
  EXPECT_EQ(vfs::CountFreeHandles(), vfs::kMaxOpenHandles);

  // The reader hands out exactly what is asked, piece by piece.
  vfs::CFile* file = vfs::Open("Script.lua.z");
  // The file starts with the unpacked size as a 32-bit number. It has to be read first, since the
  // reader expects to begin at the compressed stream behind it.
  EXPECT_EQ(file->ReadInt32(), static_cast<int32_t>(text.size()));
  {
    // The inner block ends the reader's life before the file it reads from is closed.
    vfs::CInflateReader reader(file);
    std::string a(7, '\0'), b(text.size() - 7, '\0');
    reader.Read(a.data(), 7);
    reader.Read(b.data(), static_cast<int>(b.size()));
    EXPECT_EQ(a + b, text);
  }
  vfs::Close(file);
}

TEST_F(VirtualFileSystem, BrokenZFilesAreFatalNotEndless)
{
  const std::string text(20000, 'q');
  // 20000 is 0x4E20, so the size field begins with 0x20. Changing that byte by one either way
  // needs no carry and moves the claimed size by exactly one.
  std::vector<uint8_t> good = Tools::MakeZ(text.data(), text.size());
  auto volume = MountDir("d", {});

  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  // Byte 6 lies behind the four size bytes, so the damage is in the stream itself and the claimed
  // size stays right.
  std::vector<uint8_t> corrupt = good;
  corrupt[6] ^= 0x55;
  // Only the last byte changes, so the damage shows at the very end of the stream.
  std::vector<uint8_t> badCheck = good;
  badCheck.back() ^= 0x01;
  std::vector<uint8_t> longer = good;
  longer[0] = static_cast<uint8_t>(longer[0] - 1); // the stream holds one byte more than claimed
  std::vector<uint8_t> shorter = good;
  shorter[0] = static_cast<uint8_t>(shorter[0] + 1); // claims one byte more than the stream holds
  // This is the top byte of the size, which becomes 0x7F004E20, over two billion bytes and still
  // positive as a signed 32-bit number.
  std::vector<uint8_t> huge = good;
  huge[3] = 0x7F;
  const std::pair<const char*, std::vector<uint8_t>*> cases[] = {
      {"truncated.z", &truncated}, {"corrupt.z", &corrupt}, {"badcheck.z", &badCheck},
      {"longer.z", &longer},       {"shorter.z", &shorter},   {"huge.z", &huge}};
  for (auto& [name, bytes] : cases) {
    WriteFile(fs::path(m_dir) / "d" / name, *bytes);
    std::vector<unsigned char> out;
    SCOPED_TRACE(name);
    SR_EXPECT_FATAL(vfs::LoadZFile(name, out), "Corrupt compressed data on \"Win8Dir(");
    EXPECT_EQ(vfs::CountFreeHandles(), vfs::kMaxOpenHandles) << "the file is closed on the way out";
  }
}

TEST_F(VirtualFileSystem, ZstdBlocksDecompressExactly)
{
  std::string data;
  for (int i = 0; i < 3000; ++i)
    data += static_cast<char>('a' + i % 7);
  std::vector<uint8_t> block = Tools::MakeZstdBlock(data.data(), data.size());
  // Three bytes are put behind the block; reading them afterwards shows that the block read
  // stopped exactly at its end.
  std::vector<uint8_t> file = block;
  file.insert(file.end(), {'E', 'N', 'D'});
  std::vector<uint8_t> corrupt = block;
  corrupt[block.size() / 2] ^= 0xFF;
  std::vector<uint8_t> lying = block;
  lying[2] = 0x40; // a compressed length beyond the file
  auto volume = MountDir("d", {});
  WriteFile(fs::path(m_dir) / "d/good", file);
  WriteFile(fs::path(m_dir) / "d/corrupt", corrupt);
  WriteFile(fs::path(m_dir) / "d/lying", lying);

  vfs::CFile* f = vfs::Open("good");
  std::string out(data.size(), '\0');
  f->ReadZstdBlock(out.data(), static_cast<int>(out.size()));
  EXPECT_EQ(out, data);
  char tail[3];
  f->Read(tail, 3, true);
  EXPECT_EQ(std::string(tail, 3), "END");
  // The same intact block is read again with a request one byte larger than it unpacks to. The
  // wanted size must match exactly, so this counts as corrupt too.
  f->SeekSet(0);
  std::string bigger(data.size() + 1, '\0');
  SR_EXPECT_FATAL(f->ReadZstdBlock(bigger.data(), static_cast<int>(bigger.size())), "Corrupt Zstandard block");
  vfs::Close(f);

  for (const char* name : {"corrupt", "lying"}) {
    vfs::CFile* bad = vfs::Open(name);
    SR_EXPECT_FATAL(bad->ReadZstdBlock(out.data(), static_cast<int>(out.size())), "Corrupt Zstandard block on \"Win8Dir(");
    vfs::Close(bad);
  }
}

} // namespace
