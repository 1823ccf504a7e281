/*
 * Builds PKF archives with Tools::PkfWriter and checks what lands on disk: an index in .PK2 and
 * data in numbered parts from .P00 on. Files are added and gaps skipped first, and Write then
 * produces everything under one base path. Some mistakes are refused as soon as a file is added,
 * others only by Write, once the whole set is known. One test also mounts the result in the
 * engine's virtual file system, to show that the written names are found again.
 */
#include "Tests/Common/FatalCatcher.h"

#include "Tools/PkfWriter.h"
#include "ZarN/ZVFS/ZVFS.h"
#include "ZarN/ZVFS/ZVFS_Pkf.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace vfs = Zarn::VirtualFileSystem;
namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A file that cannot be opened reads as an empty vector, so a missing output shows up as a failed
// comparison.
std::vector<uint8_t> ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One file "a.b" of five bytes at offset 300, written in each index version.
TEST(PkfWriter, IndexBytesOfEveryVersion)
{
  const std::string dir = MakeTestDir("PkfWriterIndexBytes");
  const std::vector<std::pair<uint16_t, std::vector<uint8_t>>> cases = {
      {0x0100, {0x00, 0x01, 0x07, 0x00, 'B', 0, 0,                                   // header, table
                12, 'A', 1, 0, 0, 0x2C, 0x01, 0, 0, 5, 0, 0, 0, 0}},                 // tree
      {0x0101, {0x01, 0x01, 0x01, 0x08, 0x00, 'B', 0, 0,
                16, 'A', 1, 0, 0, 0x2C, 0x01, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0}},
      {0x0102, {0x02, 0x01, 0x0C, 0x00, 0x78, 0x56, 0x34, 0x12, 0x01, 'B', 0, 0,
                16, 'A', 1, 0, 0, 0x2C, 0x01, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0}},
      {0x0103, {0x03, 0x01, 0x0C, 0x00, 0x78, 0x56, 0x34, 0x12, 0x01, 'B', 0, 0,
                7, 'A', 1, 0, 0, 0x82, 0x2C, 5, 0}},
  };
  for (auto& [version, expected] : cases) {
    // The trace prints the version in decimal, so 0x0100 appears as 256; the output names below
    // follow the same form, as in V256.
    SCOPED_TRACE(version);
    Tools::PkfWriter writer(version);
    writer.SetReserved(0x12345678);
    std::string error;
    ASSERT_TRUE(writer.SkipTo(300, error));
    ASSERT_TRUE(writer.AddFile("a.b", Bytes("hello"), error)) << error;
    const std::string base = dir + "/V" + std::to_string(version);
    ASSERT_TRUE(writer.Write(base, error)) << error;
    EXPECT_EQ(ReadFile(base + ".PK2"), expected);
    const std::vector<uint8_t> data = ReadFile(base + ".P00");
    // The data file keeps the skipped gap: 300 bytes plus the five of "hello" make 305. The ASSERT
    // guards the iterator arithmetic on the next line.
    ASSERT_EQ(data.size(), 305u);
    EXPECT_EQ(std::string(data.begin() + 300, data.end()), "hello");
  }
}

// As a signed byte 0xE9 is -23, which puts that extension ahead of those starting with ASCII
// letters. Extensions are folded to upper case first, so PNG and png share one entry and the seven
// names give five.
TEST(PkfWriter, ExtensionTableIsSortedAsSignedBytes)
{
  const std::string dir = MakeTestDir("PkfWriterExtensions");
  Tools::PkfWriter writer(0x0103);
  std::string error;
  for (const char* name : {"a.txt", "b.PNG", "c.z", "d.pn", "e.\xE9x", "f.png", "g"})
    ASSERT_TRUE(writer.AddFile(name, Bytes(name), error)) << error;
  ASSERT_TRUE(writer.Write(dir + "/E", error)) << error;
  const std::vector<uint8_t> index = ReadFile(dir + "/E.PK2");
  const std::string table(index.begin() + 9, index.begin() + 9 + 17);
  // The length is given because the literal holds zero bytes; without it the string would end at
  // the first one. The entries take 3 + 3 + 4 + 4 + 2 bytes and the closing zero makes 17.
  EXPECT_EQ(table, std::string("\xE9X\0PN\0PNG\0TXT\0Z\0\0", 17));

  // Exists takes no volume and so depends on state shared by the whole process, which is why
  // Shutdown brackets the mounted part of the test.
  vfs::Shutdown();
  vfs::Volume::CVolumePkf_Win8 volume((dir + "/E").c_str());
  volume.Mount();
  EXPECT_EQ(volume.GetIndex().noExtensionCode, 6);
  for (const char* name : {"A.TXT", "b.png", "c.Z", "d.PN", "e.\xE9X", "f.png", "G"})
    EXPECT_TRUE(vfs::Exists(name)) << name;
  // 0xC9 and 0xE9 differ by 0x20, just as upper and lower case ASCII letters do, so folding beyond
  // A to Z would wrongly match them.
  EXPECT_FALSE(vfs::Exists("e.\xC9X")) << "non-ASCII letters keep their case";
  vfs::Shutdown();
}

TEST(PkfWriter, RefusesNamesTheEngineCannotFindAgain)
{
  const std::pair<const char*, const char*> cases[] = {
      {"", "empty"},
      {"name.", "end with a dot"},
      {"a.b/file", "dot in a folder name"},
      {"tab\there.txt", "control characters"},
  };
  for (auto& [name, message] : cases) {
    Tools::PkfWriter writer;
    std::string error;
    EXPECT_FALSE(writer.AddFile(name, {}, error)) << name;
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }

  Tools::PkfWriter writer;
  std::string error;
  // The limit applies to the name before its extension: 253 characters pass and 254 fail, with or
  // without ".txt". Empty contents are accepted, so the refusals here come from the name alone.
  EXPECT_TRUE(writer.AddFile(std::string(253, 'k') + ".txt", {}, error)) << error;
  EXPECT_FALSE(writer.AddFile(std::string(254, 'k') + ".txt", {}, error));
  EXPECT_TRUE(writer.AddFile(std::string(253, 'm'), {}, error));
  EXPECT_FALSE(writer.AddFile(std::string(254, 'k'), {}, error));
  EXPECT_NE(error.find("too long"), std::string::npos);
}

// Names that differ only in case or in the kind of slash count as the same. Both are accepted when
// added; the clash surfaces in Write, which must then leave no index behind.
TEST(PkfWriter, RefusesNamesThatCollide)
{
  const std::string dir = MakeTestDir("PkfWriterCollide");
  Tools::PkfWriter writer;
  std::string error;
  ASSERT_TRUE(writer.AddFile("Data/File.txt", Bytes("1"), error));
  ASSERT_TRUE(writer.AddFile("DATA\\FILE.TXT", Bytes("2"), error));
  EXPECT_FALSE(writer.Write(dir + "/C", error));
  EXPECT_NE(error.find("cannot be told apart"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir + "/C.PK2"));
}

TEST(PkfWriter, SkipsOnlyForwardAndSplitsLargeDataIntoParts)
{
  const std::string dir = MakeTestDir("PkfWriterParts");
  std::string error;
  {
    Tools::PkfWriter writer;
    ASSERT_TRUE(writer.AddFile("a", Bytes("abc"), error));
    // Three bytes are already placed, so offset 2 would lie inside the first file.
    EXPECT_FALSE(writer.SkipTo(2, error));
  }
  {
    Tools::PkfWriter old(0x0100);
    // The skip fills the first part exactly, and the three bytes that follow need a second one,
    // which version 0x0100 cannot have. Write is the call that refuses.
    ASSERT_TRUE(old.SkipTo(vfs::kPkfPartSize, error));
    ASSERT_TRUE(old.AddFile("a", Bytes("abc"), error));
    EXPECT_FALSE(old.Write(dir + "/Old", error));
    EXPECT_NE(error.find("one part"), std::string::npos);
  }
  // Three parts: two full ones, sparse, and the rest.
  Tools::PkfWriter writer(0x0101);
  // The file starts two bytes before the end of the second part, so "wx" finishes that part and
  // "yz" opens the third.
  ASSERT_TRUE(writer.SkipTo(2 * vfs::kPkfPartSize - 2, error));
  ASSERT_TRUE(writer.AddFile("span.bin", Bytes("wxyz"), error));
  ASSERT_TRUE(writer.Write(dir + "/Three", error)) << error;
  EXPECT_EQ(fs::file_size(dir + "/Three.P00"), vfs::kPkfPartSize);
  EXPECT_EQ(fs::file_size(dir + "/Three.P01"), vfs::kPkfPartSize);
  EXPECT_EQ(fs::file_size(dir + "/Three.P02"), 2u);
  EXPECT_EQ(ReadFile(dir + "/Three.P02"), Bytes("yz"));
  EXPECT_EQ(ReadFile(dir + "/Three.PK2")[2], 3) << "part count";
}

TEST(PkfWriter, FilesFromDiskAreReadWhenWritten)
{
  const std::string dir = MakeTestDir("PkfWriterDisk");
  std::ofstream(dir + "/src.txt") << "from disk";
  Tools::PkfWriter writer;
  std::string error;
  ASSERT_TRUE(writer.AddFileFromDisk("Src.txt", dir + "/src.txt", error)) << error;
  // A missing source is refused when it is added, and the writer stays usable: the Write below
  // holds only the first file.
  EXPECT_FALSE(writer.AddFileFromDisk("Other.txt", dir + "/missing.txt", error));
  ASSERT_TRUE(writer.Write(dir + "/P", error)) << error;
  EXPECT_EQ(ReadFile(dir + "/P.P00"), Bytes("from disk"));
}

} // namespace
