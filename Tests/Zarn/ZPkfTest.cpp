/*
 * Packs small files with Tools::PkfWriter, mounts the result as a CVolumePkf_Win8 and reads it
 * back through the virtual file system, checking lookup, index versions, part boundaries and fatal
 * errors. A package is a base path with a .PK2 index beside data parts .P00, .P01 and so on.
 * Mounted volumes are shared by the whole process, so the fixture shuts the file system down
 * before and after a test. Damage is made by rewriting the files on disk before a volume opens
 * them, or by handing altered bytes straight to SPkfIndex::Parse.
 */
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Zarn/VfsFileText.h"

#include "Tools/PkfWriter.h"
#include "ZarN/ZVFS/ZVFS.h"
#include "ZarN/ZVFS/ZVFS_Pkf.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace vfs = Zarn::VirtualFileSystem;
namespace fs = std::filesystem;
using vfs::Volume::CVolumePkf_Win8;

using FileList = std::vector<std::pair<std::string, std::string>>;

std::vector<uint8_t> AsBytes(const std::string& text) { return {text.begin(), text.end()}; }

class PkfVolume : public ::testing::Test {
protected:
  void SetUp() override
  {
    vfs::Shutdown();
    m_dir = MakeTestDir(std::string("Pkf") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override
  {
    // The file system lets go of its volumes while m_volume still exists; the other order would
    // destroy a volume that is still mounted.
    vfs::Shutdown();
    m_volume.reset();
  }

  // Returns the base path without an extension, as the volume's constructor takes it. A second
  // call in one test overwrites the first package. Failures use EXPECT because ASSERT cannot
  // return from a function with a result.
  std::string Pack(const FileList& files, uint16_t version = vfs::kPkfVersionBase128)
  {
    Tools::PkfWriter writer(version);
    std::string error;
    for (auto& [name, bytes] : files)
      EXPECT_TRUE(writer.AddFile(name, AsBytes(bytes), error)) << error;
    const std::string base = m_dir + "/Pack";
    EXPECT_TRUE(writer.Write(base, error)) << error;
    return base;
  }

  // The constructor already opens the index and the parts, so a missing file is fatal before Mount
  // is reached. A second call builds the new volume before the old one is destroyed, so a test
  // that mounts twice unmounts the first itself.
  CVolumePkf_Win8& Mount(const std::string& base)
  {
    m_volume = std::make_unique<CVolumePkf_Win8>(base.c_str());
    m_volume->Mount();
    return *m_volume;
  }

  // The file's bytes, or "<none>" when the package does not have it.
  std::string Get(const char* path)
  {
    vfs::CFile* file = vfs::Open(path);
    if (!file)
      return "<none>";
    std::string text = ReadAll(file);
    vfs::Close(file);
    return text;
  }

  std::string m_dir;
  std::unique_ptr<CVolumePkf_Win8> m_volume;
};

TEST_F(PkfVolume, ThreeSpellingsFindOneEntry)
{
  Mount(Pack({{"textures/Logo.png", "logo"}, {"textures/Other.png", "other"}, {"Caf\xC3\xA9.txt", "cafe"}}));
  EXPECT_EQ(Get("textures/Logo.png"), "logo");
  EXPECT_EQ(Get("TEXTURES\\LOGO.PNG"), "logo");
  EXPECT_EQ(Get("Textures/logo.PNG"), "logo");
  EXPECT_EQ(Get("TEXTURES/OTHER.png"), "other");
  // Only ASCII letters fold: an upper-case accented letter is another name.
  EXPECT_EQ(Get("CAF\xC3\xA9.TXT"), "cafe");
  // In UTF-8 the small letter is C3 A9 and the capital C3 89. Neither byte is an ASCII letter, so
  // folding leaves them different.
  EXPECT_EQ(Get("CAF\xC3\x89.TXT"), "<none>");
}

TEST_F(PkfVolume, NamesAndTheirExtensions)
{
  Mount(Pack({{"Data/Logo.png", "png"},
              {"a.b/file.txt", "dotted folder"},
              {"README", "plain"},
              {"Data/Notes", "notes"},
              {"Data/Notes.txt", "notes with extension"}}));
  // A path has to match in both name and extension. README. and README.txt miss although README
  // exists, while Data/Notes and Data/Notes.txt are two entries that must not answer for each
  // other.
  const std::pair<const char*, const char*> cases[] = {
      {"Data/Logo.png", "png"},
      {"Data/Logo.jpg", "<none>"},            // extension not in the table
      {"Data/Logo.dds", "<none>"},            // sorts after every extension
      {"Data/Logo.AAA", "<none>"},            // sorts before every extension
      {"Data/Logo.pn", "<none>"},             // a prefix of a known extension
      {"Data/Logo.pngx", "<none>"},           // a known extension is its prefix
      {"Data/Logo", "<none>"},
      {"a.b/file.txt", "dotted folder"},
      {"a.b/file", "<none>"},                 // looked up with the extension B\FILE
      {"README", "plain"},                    // the no-extension code
      {"README.txt", "<none>"},
      {"README.", "<none>"},
      {"READ", "<none>"},
      {"READMEE", "<none>"},
      {"Data/Notes", "notes"},
      {"Data/Notes.txt", "notes with extension"},
      {"", "<none>"},
  };
  for (auto& [path, expected] : cases)
    EXPECT_EQ(Get(path), expected) << path;
}

TEST_F(PkfVolume, EmptyPackageHoldsNothing)
{
  Mount(Pack({}));
  // Asked with and without an extension, since the two are coded differently in the lookup;
  // neither may match in an index without entries.
  EXPECT_FALSE(vfs::Exists("anything.txt"));
  EXPECT_FALSE(vfs::Exists("anything"));
}

TEST_F(PkfVolume, EveryIndexVersionReadsItsOwnLocations)
{
  for (uint16_t version : {0x0100, 0x0101, 0x0102, 0x0103, 0x0200}) {
    SCOPED_TRACE(version);
    Tools::PkfWriter writer(version);
    // Given to every version, but 0x0100 and 0x0101 read back -1; the later ones return the
    // number.
    writer.SetReserved(0x12345678);
    std::string error;
    ASSERT_TRUE(writer.AddFile("first.bin", AsBytes("one"), error));
    // 300 is above 127, the most one base-128 byte can hold.
    ASSERT_TRUE(writer.SkipTo(300, error)); // several base-128 bytes
    ASSERT_TRUE(writer.AddFile("Sub/second.bin", AsBytes(std::string(200, 's')), error));
    ASSERT_TRUE(writer.SkipTo(70000, error)); // past 16 bits
    ASSERT_TRUE(writer.AddFile("Sub/third", AsBytes("three"), error));
    ASSERT_TRUE(writer.Write(m_dir + "/V", error)) << error;

    CVolumePkf_Win8 volume((m_dir + "/V").c_str());
    volume.Mount();
    const vfs::SPkfIndex& index = volume.GetIndex();
    EXPECT_EQ(index.version, version);
    EXPECT_EQ(index.partCount, 1);
    EXPECT_EQ(index.reserved, version <= 0x0101 ? -1 : 0x12345678);
    EXPECT_EQ(Get("first.bin"), "one");
    EXPECT_EQ(Get("sub/second.bin"), std::string(200, 's'));
    EXPECT_EQ(Get("SUB\\THIRD"), "three");
    uint64_t start = 0, end = 0;
    ASSERT_TRUE(index.Find("Sub/third", &start, &end));
    // The location is a start and an exclusive end: "three" begins at 70000 and has 5 bytes, so it
    // ends at 70005.
    EXPECT_EQ(start, 70000u);
    EXPECT_EQ(end, 70005u);
    // The next round packs the same names under the same path, and this local volume is about to
    // be destroyed, so it must be unmounted here.
    volume.Unmount();
  }
}

TEST_F(PkfVolume, ReadsAreClippedAndSeeksClamped)
{
  // ten.bin lies between two other files, so a read running past either end would bring back X or
  // Y instead of stopping.
  Mount(Pack({{"before", "XXXX"}, {"ten.bin", "0123456789"}, {"after", "YYYY"}}));
  vfs::CFile* file = vfs::OpenOrFail("ten.bin");
  char buf[32];
  EXPECT_EQ(file->Read(buf, 20, false), 10);
  EXPECT_EQ(std::string(buf, 10), "0123456789");
  EXPECT_EQ(file->Read(buf, 20, false), 0) << "at the end a read returns nothing";
  EXPECT_TRUE(file->IsEof());

  file->SeekSet(-5);
  EXPECT_EQ(file->Tell(), 0);
  file->SeekSet(3);
  EXPECT_EQ(file->Read(buf, 2, true), 2);
  EXPECT_EQ(std::string(buf, 2), "34");
  // The position is 5 after the last read; 105 is past the end and is clamped to the size, 10.
  file->SeekCur(100);
  EXPECT_EQ(file->Tell(), 10);
  file->SeekEnd(-3);
  EXPECT_EQ(file->Tell(), 7);
  EXPECT_FALSE(file->IsEof());
  file->SeekEnd(0);
  EXPECT_TRUE(file->IsEof());
  file->SeekEnd(4);
  EXPECT_EQ(file->Tell(), 10);
  // Two bytes remain from position 8 and ReadInt32 needs four, which is fatal instead of a short
  // result.
  file->SeekSet(8);
  SR_EXPECT_FATAL(file->ReadInt32(), "End of file on \"Win8PKF(" + m_dir + "/Pack)://ten.bin\"");
  vfs::Close(file);
}

TEST_F(PkfVolume, ReadAcrossAOneGibibytePartBoundary)
{
  constexpr uint64_t kPart = vfs::kPkfPartSize;
  Tools::PkfWriter writer;
  std::string error;
  ASSERT_TRUE(writer.AddFile("start.txt", AsBytes("start"), error));
  ASSERT_TRUE(writer.SkipTo(kPart - 10, error)); // a hole: the part file stays sparse
  // 20 bytes starting 10 before the boundary: the small letters a to j end .P00 and the capitals K
  // to T begin .P01. With the 4 bytes of tail.txt after them, .P01 holds 14.
  ASSERT_TRUE(writer.AddFile("edge.bin", AsBytes("abcdefghijKLMNOPQRST"), error));
  ASSERT_TRUE(writer.AddFile("tail.txt", AsBytes("tail"), error));
  ASSERT_TRUE(writer.Write(m_dir + "/Big", error)) << error;
  EXPECT_EQ(fs::file_size(m_dir + "/Big.P00"), kPart);
  EXPECT_EQ(fs::file_size(m_dir + "/Big.P01"), 14u);

  CVolumePkf_Win8& volume = Mount(m_dir + "/Big");
  EXPECT_EQ(volume.GetIndex().partCount, 2);
  vfs::CFile* edge = vfs::OpenOrFail("edge.bin");
  char buf[20];
  EXPECT_EQ(edge->Read(buf, 20, true), 20);
  EXPECT_EQ(std::string(buf, 20), "abcdefghijKLMNOPQRST");
  // Bytes 8 to 11 take two from each part, so a short read that starts away from the file's
  // beginning is split as well.
  edge->SeekSet(8);
  EXPECT_EQ(edge->Read(buf, 4, true), 4);
  EXPECT_EQ(std::string(buf, 4), "ijKL");
  vfs::Close(edge);
  EXPECT_EQ(Get("tail.txt"), "tail");
  EXPECT_EQ(Get("start.txt"), "start");
}

TEST_F(PkfVolume, LongKeysAreNotFound)
{
  const std::string longest = std::string(250, 'n') + ".txt"; // key of 251 bytes
  const std::string limit = std::string(248, 'm') + "/abcd.txt"; // key of 254 bytes
  // A key is the name without its extension plus one byte for the extension's code: 250 + 1 = 251,
  // and 248 + 5 + 1 = 254 for the second.
  Mount(Pack({{longest, "long"}, {limit, "limit"}}));
  EXPECT_EQ(Get(longest.c_str()), "long");
  EXPECT_EQ(Get(limit.c_str()), "limit");
  EXPECT_EQ(Get((std::string(254, 'q')).c_str()), "<none>");   // with its code 255 bytes
  // The key is still 254 bytes long; the miss comes from the extension, now txtx, which the
  // package does not have.
  EXPECT_EQ(Get((limit + "x").c_str()), "<none>");
  EXPECT_EQ(Get((std::string(400, 'n') + ".txt").c_str()), "<none>");
  // A long extension does not count against the key.
  EXPECT_EQ(Get((std::string(248, 'm') + "/abcd." + std::string(300, 't')).c_str()), "<none>");
}

TEST_F(PkfVolume, OpeningFailuresAreFatal)
{
  const std::string base = Pack({{"a.txt", "a"}});
  const std::string missing = m_dir + "/Missing";
  // Index and parts are both missing here and the message names the index, so that is looked for
  // first. No Mount call is needed to fail.
  SR_EXPECT_FATAL(CVolumePkf_Win8 v(missing.c_str()), "File " + missing + ".PK2 not found");

  fs::remove(base + ".P00");
  SR_EXPECT_FATAL(CVolumePkf_Win8 v(base.c_str()), "File not found " + base + ".P00");
}

TEST_F(PkfVolume, PartCountsAreChecked)
{
  const std::string base = Pack({{"a.txt", "a"}});
  std::vector<char> index;
  {
    std::ifstream in(base + ".PK2", std::ios::binary);
    index.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::pair<int, const char*> cases[] = {{101, "has 101 parts; at most 100"}, {0, "no data parts"}};
  for (auto& [count, message] : cases) {
    // Byte 8 of the index holds the part count. The cases differ in this byte alone, so the
    // message can come from nothing else.
    index[8] = static_cast<char>(count);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // constructor reads them.
    std::ofstream(base + ".PK2", std::ios::binary).write(index.data(), static_cast<long>(index.size()));
    SR_EXPECT_FATAL(CVolumePkf_Win8 v(base.c_str()), message);
  }
}

TEST_F(PkfVolume, ShortPartIsAReadFailure)
{
  const std::string base = Pack({{"a.txt", "aaaa"}, {"b.txt", "bbbb"}});
  // a.txt fills bytes 0 to 3 and b.txt 4 to 7, so cutting at 6 keeps the first file whole and half
  // of the second.
  fs::resize_file(base + ".P00", 6);
  // Mounting does not notice the short part; the failure comes when the missing bytes are read.
  Mount(base);
  EXPECT_EQ(Get("a.txt"), "aaaa");
  vfs::CFile* b = vfs::OpenOrFail("b.txt");
  char buf[4];
  // Missing data inside a file's range is fatal, unlike a read past the file's end, which is
  // clipped.
  SR_EXPECT_FATAL(b->Read(buf, 4, false), "PKF read fail");
  // The fatal error was caught, so the handle is still taken and has to be given back.
  vfs::Close(b);
}

// A damaged index is fatal with a clear message and never read out of bounds
// (the sanitizer build would report it).
TEST_F(PkfVolume, DamagedIndexesAreFatalNotOverread)
{
  Tools::PkfWriter writer;
  std::string error;
  const char* names[] = {"Configs/Game.xml", "Configs/Gamma.xml", "Logo.png", "README"};
  for (const char* name : names)
    ASSERT_TRUE(writer.AddFile(name, AsBytes(name), error));
  ASSERT_TRUE(writer.SkipTo(1000000, error));
  ASSERT_TRUE(writer.AddFile("far.bin", AsBytes("far"), error));
  ASSERT_TRUE(writer.Write(m_dir + "/D", error));
  std::ifstream in(m_dir + "/D.PK2", std::ios::binary);
  const std::vector<uint8_t> good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

  // Parsing without any error also passes, since a changed byte can leave a readable index. What
  // fails is another message, or a read outside the buffer under the sanitizer.
  auto tryIndex = [&](const std::vector<uint8_t>& bytes) {
    // Its own allocation of exactly this size, so any overread is caught.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size() + (bytes.empty() ? 1 : 0)]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    try {
      vfs::SPkfIndex index;
      index.name = "D";
      index.Parse(copy.get(), bytes.size());
      uint64_t start, end;
      // Some damage is met not by Parse but by the lookup that walks over it, so the names are
      // searched too.
      for (const char* name : names)
        index.Find(name, &start, &end);
      index.Find("far.bin", &start, &end);
    } catch (const FatalCaught& fatal) {
      const std::string text = fatal.what();
      EXPECT_TRUE(text.find("Damaged package index \"D\"") != std::string::npos ||
                  text.find("parts; at most") != std::string::npos)
          << text;
    }
  };
  for (size_t length = 0; length < good.size(); ++length)
    tryIndex(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(length)));
  // One byte at a time is replaced by the lowest and highest values with the top bit clear, then
  // with it set.
  for (size_t i = 0; i < good.size(); ++i)
    for (uint8_t value : {0x00, 0x7F, 0x80, 0xFF}) {
      std::vector<uint8_t> bytes = good;
      bytes[i] = value;
      tryIndex(bytes);
    }

  // Without its last three bytes the index still mounts. The lookup of README runs into the cut
  // and is fatal, instead of reporting the file as absent.
  std::vector<uint8_t> truncated(good.begin(), good.end() - 3);
  std::ofstream(m_dir + "/D.PK2", std::ios::binary)
      .write(reinterpret_cast<const char*>(truncated.data()), static_cast<long>(truncated.size()));
  Mount(m_dir + "/D");
  EXPECT_EQ(Get("far.bin"), "far") << "entries before the damage still read";
  SR_EXPECT_FATAL(vfs::Open("README"), "Damaged package index \"Win8PKF(" + m_dir + "/D)\"");
}

// An index of fixed 8-byte locations may place a file anywhere: one ending
// past what a package's parts hold is refused when it is opened, before a
// seek from its end could overflow.
TEST_F(PkfVolume, AFileLocatedPastWhatThePartsHoldIsRefused)
{
  constexpr uint64_t kMarker = 0x0123456789ull;
  constexpr uint64_t kPast = vfs::kPkfMaxParts * vfs::kPkfPartSize;
  // The file has 3 bytes. At INT64_MAX its end no longer fits a signed number, at kPast it starts
  // beyond the last part, and at kPast - 1 it starts inside but ends 2 bytes past. From -2 the
  // unsigned end wraps round to 1, so checking the end alone would let it through.
  for (const uint64_t offset : {uint64_t(INT64_MAX), kPast, kPast - 1, uint64_t(-2)}) {
    SCOPED_TRACE(offset);
    Tools::PkfWriter writer(0x0102);
    std::string error;
    ASSERT_TRUE(writer.AddFile("first.bin", AsBytes("one"), error));
    ASSERT_TRUE(writer.SkipTo(kMarker, error)); // a hole
    ASSERT_TRUE(writer.AddFile("far.bin", AsBytes("far"), error));
    ASSERT_TRUE(writer.Write(m_dir + "/F", error)) << error;
    std::vector<uint8_t> index;
    {
      std::ifstream in(m_dir + "/F.PK2", std::ios::binary);
      index.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The far file's location, moved.
    std::vector<uint8_t> marker(8), moved(8);
    for (int i = 0; i < 8; ++i) {
      // Lowest byte first, as the index stores it: the marker becomes 89 67 45 23 01 00 00 00.
      marker[size_t(i)] = uint8_t(kMarker >> (8 * i));
      moved[size_t(i)] = uint8_t(offset >> (8 * i));
    }
    const auto at = std::search(index.begin(), index.end(), marker.begin(), marker.end());
    // Without a match the copy below would write past the end of the vector.
    ASSERT_NE(at, index.end());
    std::copy(moved.begin(), moved.end(), at);
    std::ofstream(m_dir + "/F.PK2", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(index.data()), static_cast<long>(index.size()));

    Mount(m_dir + "/F");
    // The range is checked for the file being opened, so the bad entry does not stop the mount or
    // the other file.
    EXPECT_EQ(Get("first.bin"), "one");
    SR_EXPECT_FATAL(
        {
          vfs::CFile* file = vfs::Open("far.bin");
          file->SeekEnd(-1);
          vfs::Close(file);
        },
        "Damaged package index \"Win8PKF(" + m_dir + "/F)\": file location out of range");
    // The next round builds its volume before this one is destroyed, and both use the same names.
    m_volume->Unmount();
  }
}

TEST_F(PkfVolume, FilesReadOnSeveralThreadsAtOnce)
{
  FileList files;
  // A different letter fills each file, so bytes read at another thread's position or from its
  // file show up.
  for (int i = 0; i < 4; ++i)
    files.emplace_back("File" + std::to_string(i) + ".bin", std::string(5000, static_cast<char>('a' + i)));
  Mount(Pack(files));

  std::vector<std::thread> threads;
  // One counter per thread: separate elements can be written at the same time without a lock, and
  // they are read after the joins.
  std::vector<int> failures(files.size(), 0);
  for (size_t t = 0; t < files.size(); ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 50; ++round) {
        vfs::CFile* file = vfs::Open(files[t].first.c_str());
        char buf[100];
        for (int at = 0; at < 5000; at += 100) {
          file->Read(buf, 100, false);
          if (std::string(buf, 100) != files[t].second.substr(static_cast<size_t>(at), 100))
            ++failures[t];
        }
        vfs::Close(file);
      }
    });
  for (std::thread& t : threads)
    t.join();
  for (int f : failures)
    EXPECT_EQ(f, 0);
  // After 200 opens and closes on four threads no handle may be lost.
  EXPECT_EQ(vfs::CountFreeHandles(), vfs::kMaxOpenHandles);
}

} // namespace
