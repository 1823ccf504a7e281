#include <gtest/gtest.h>

#include "RVS/Utils/ExtractZip.h"
#include "Tests/RVS/RvsFakes.h"
#include "Tools/ZipWriter.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Tools::ZipEntry;

// Bytes that deflate well but not to nothing, longer than one chunk.
std::string ZipLongText(size_t size)
{
  std::string text;
  for (size_t i = 0; text.size() < size; ++i)
    text += "line " + std::to_string(i * 7919 % 1000) + "\n";
  text.resize(size);
  return text;
}

class RvsExtractZipTest : public ::testing::Test {
protected:
  RvsExtractZipTest() { fs::create_directories(Local() + "DLC"); }

  std::string Local() const { return rig.utils->GetLocalFolder(); }
  std::string Archive() const { return Local() + "DLC/pack.zip"; }
  void WriteArchive(const std::vector<uint8_t>& bytes)
  {
    std::ofstream(Archive(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  int Extract(const std::vector<ZipEntry>& entries)
  {
    WriteArchive(Tools::MakeZip(entries));
    return RVS::Utils::ExtractZip(rig.settings, "DLC/pack.zip", "DLC");
  }
  std::string Read(const std::string& path) const
  {
    std::ifstream in(Local() + path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Every file below the local folder, the archive left out.
  std::vector<std::string> Files() const
  {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(Local()))
      if (entry.is_regular_file() && entry.path() != fs::path(Archive()))
        files.push_back(fs::relative(entry.path(), Local()).generic_string());
    std::sort(files.begin(), files.end());
    return files;
  }

  RvsClientRig rig;
};

TEST_F(RvsExtractZipTest, StoredAndDeflatedEntriesAreWrittenAndTheArchiveDeleted)
{
  const std::string longText = ZipLongText(50000);
  { std::ofstream(Local() + "DLC/stored.txt") << "old content that is longer than the new"; }
  fs::create_directories(Local() + "DLC/sub");
  EXPECT_EQ(Extract({{"stored.txt", "plain bytes"},
                     {"sub/deflated.bin", longText, Tools::kZipDeflated},
                     {"trailing.bin", longText, Tools::kZipDeflated, true, "extra field"},
                     {"big.txt", longText}}),
            RVS::Utils::kExtractDone);
  EXPECT_EQ(Read("DLC/stored.txt"), "plain bytes");
  EXPECT_EQ(Read("DLC/sub/deflated.bin"), longText);
  // Sizes only in the trailing descriptor: the stream's end finds the next
  // record.
  EXPECT_EQ(Read("DLC/trailing.bin"), longText);
  EXPECT_EQ(Read("DLC/big.txt"), longText);
  EXPECT_FALSE(fs::exists(Archive()));
}

// A damaged or hostile archive leaves nothing of itself beside the archive,
// so no half of it is ever taken for content.
TEST_F(RvsExtractZipTest, FailuresKeepTheArchiveAndRemoveWhatItWrote)
{
  struct Case {
    const char* what;
    ZipEntry bad;
    int result;
  };
  const std::vector<Case> cases = {
    {"folder that does not exist", {"missing/file.txt", "x"}, RVS::Utils::kExtractCannotCreate},
    {"folder entry", {"folder/", ""}, RVS::Utils::kExtractCannotCreate},
    {"parent folder", {"../outside.txt", "x"}, RVS::Utils::kExtractCannotCreate},
    {"parent folder inside", {"sub/../../outside.txt", "x"}, RVS::Utils::kExtractCannotCreate},
    {"backslash parent", {"..\\outside.txt", "x"}, RVS::Utils::kExtractCannotCreate},
    {"absolute", {"/tmp/outside.txt", "x"}, RVS::Utils::kExtractCannotCreate},
    {"empty name", {"", "x"}, RVS::Utils::kExtractCannotCreate},
    {"NUL in name", {std::string("a\0b", 3), "x"}, RVS::Utils::kExtractCannotCreate},
    {"name past the record window", {std::string(1000, 'n'), "x"}, RVS::Utils::kExtractCannotCreate},
    {"other method", {"shrunk.bin", "xyz", 1}, RVS::Utils::kExtractBadEntryData},
    {"damaged deflate data", {"bad.bin", "\xff\xff\xff\xff", Tools::kZipDeflated, false, "", true}, RVS::Utils::kExtractBadEntryData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Local() + "DLC");
    fs::create_directories(Local() + "DLC/sub");
    const std::vector<uint8_t> bytes = Tools::MakeZip({{"first.txt", "first"}, c.bad, {"last.txt", "last"}});
    WriteArchive(bytes);
    EXPECT_EQ(RVS::Utils::ExtractZip(rig.settings, "DLC/pack.zip", "DLC"), c.result);
    EXPECT_TRUE(fs::exists(Archive()));
    EXPECT_EQ(Files(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists("/tmp/outside.txt"));
  }
}

// An archive is refused once its entries would unpack past the bound in
// all, whether one entry inflates past it or several add up to it, and
// nothing of it stays; an archive that unpacks to the bound exactly is
// taken.
TEST_F(RvsExtractZipTest, EntriesThatUnpackPastTheBoundAreRefusedAndLeaveNoFile)
{
  constexpr unsigned long long kBound = 100000;
  const std::string zeros(kBound + 1, '\0');
  struct Case {
    const char* what;
    std::vector<ZipEntry> entries;
    int result;
  };
  const std::vector<Case> cases = {
    {"one entry inflating past the bound", {{"first.txt", "first"}, {"bomb.bin", zeros, Tools::kZipDeflated}},
     RVS::Utils::kExtractTooLarge},
    {"inflated past the bound with its sizes in the descriptor",
     {{"bomb.bin", zeros, Tools::kZipDeflated, true}}, RVS::Utils::kExtractTooLarge},
    {"stored entries adding up past it",
     {{"a.bin", std::string(kBound / 2, 'a')}, {"b.bin", std::string(kBound / 2, 'b')}, {"c.bin", "c"}},
     RVS::Utils::kExtractTooLarge},
    {"stored and inflated adding up past it",
     {{"a.bin", std::string(kBound - 10, 'a')}, {"b.bin", ZipLongText(11), Tools::kZipDeflated}},
     RVS::Utils::kExtractTooLarge},
    {"exactly the bound", {{"a.bin", std::string(kBound - 10, 'a')}, {"b.bin", ZipLongText(10), Tools::kZipDeflated}},
     RVS::Utils::kExtractDone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Local() + "DLC");
    fs::create_directories(Local() + "DLC");
    const std::vector<uint8_t> bytes = Tools::MakeZip(c.entries);
    WriteArchive(bytes);
    EXPECT_EQ(RVS::Utils::ExtractZip(rig.settings, "DLC/pack.zip", "DLC", kBound), c.result);
    if (c.result == RVS::Utils::kExtractDone) {
      EXPECT_EQ(Files(), (std::vector<std::string>{"DLC/a.bin", "DLC/b.bin"}));
      continue;
    }
    EXPECT_TRUE(fs::exists(Archive()));
    EXPECT_EQ(Files(), std::vector<std::string>{});
  }
  // The program's own bound is far below what a small archive can claim.
  EXPECT_LE(RVS::Utils::kExtractUnpackedLimit, 1ull << 30);
}

TEST_F(RvsExtractZipTest, EmptyMissingAndCutArchives)
{
  WriteArchive({});
  EXPECT_EQ(RVS::Utils::ExtractZip(rig.settings, "DLC/pack.zip", "DLC"), RVS::Utils::kExtractUnknownRecord);
  EXPECT_FALSE(fs::exists(Archive()));
  EXPECT_EQ(RVS::Utils::ExtractZip(rig.settings, "DLC/pack.zip", "DLC"), RVS::Utils::kExtractCannotOpen);

  // A deflated entry cut inside its data.
  const std::vector<uint8_t> whole = Tools::MakeZip({{"deflated.bin", ZipLongText(30000), Tools::kZipDeflated}});
  WriteArchive({whole.begin(), whole.begin() + 200});
  EXPECT_EQ(RVS::Utils::ExtractZip(rig.settings, "DLC/pack.zip", "DLC"), RVS::Utils::kExtractBadEntryData);
  EXPECT_TRUE(fs::exists(Archive()));

  // Cut in each field of the records and along the data (every byte is the
  // fuzz target's): a result of the table, and nothing outside "DLC/".
  const std::vector<uint8_t> two =
    Tools::MakeZip({{"a.txt", "stored"}, {"b.txt", ZipLongText(3000), Tools::kZipDeflated, true}});
  for (size_t cut = 1; cut < two.size(); cut += cut < 80 || cut + 140 > two.size() ? 1 : 9) {
    WriteArchive({two.begin(), two.begin() + ptrdiff_t(cut)});
    const int result = RVS::Utils::ExtractZip(rig.settings, "DLC/pack.zip", "DLC");
    EXPECT_GE(result, RVS::Utils::kExtractDone) << cut;
    EXPECT_LE(result, RVS::Utils::kExtractShortWrite) << cut;
    // 4 is both an unknown record (kept) and an archive without entries.
    if (result != RVS::Utils::kExtractUnknownRecord) {
      EXPECT_EQ(fs::exists(Archive()), result != RVS::Utils::kExtractDone) << cut << " gave " << result;
    }
  }
  for (const std::string& file : Files())
    EXPECT_TRUE(file == "DLC/a.txt" || file == "DLC/b.txt") << file;
}

TEST_F(RvsExtractZipTest, OutputThatCannotBeWrittenWhole)
{
  // A full device behind the entry's name.
  fs::create_symlink("/dev/full", Local() + "DLC/full.bin");
  EXPECT_EQ(Extract({{"full.bin", ZipLongText(40000), Tools::kZipDeflated}}), RVS::Utils::kExtractShortWrite);
  EXPECT_TRUE(fs::exists(Archive()));
  // The failed entry's output, here the link, is removed.
  EXPECT_FALSE(fs::is_symlink(Local() + "DLC/full.bin"));
  fs::create_symlink("/dev/full", Local() + "DLC/full.bin");
  EXPECT_EQ(Extract({{"full.bin", ZipLongText(40000)}}), RVS::Utils::kExtractBadEntryData);
}

} // namespace
