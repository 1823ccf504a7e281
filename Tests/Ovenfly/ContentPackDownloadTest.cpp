// Content packs fetched from the backend's content list over loopback HTTP,
// checked, unpacked into the data folder and mounted by the server manager.
#include "Platform/Companion/Sha256.h"
#include "Platform/System/Log.h"
#include "Src/Managers/ovServerManager.h"
#include "Tests/Common/LogLines.h"
#include "Tests/RVS/DlcRig.h"
#include "Tools/ContentPackWriter.h"
#include "Tools/ZipWriter.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Ovenfly::CServerManager;

// The archives take their names from this one: DEMO_PACK.PK2.zip and DEMO_PACK.P00.zip, each
// unpacking to a file of the same name without .zip.
constexpr char kPack[] = "DEMO_PACK";
constexpr char kPackText[] = "shown from the downloaded pack";

// The sink is a plain function pointer and can carry no fixture state, so the lines go to the
// shared LogLines() list, which SetUp empties before each test.
void PackDownloadLogSink(const char* line) { LogLines().emplace_back(line); }

class ContentPackDownload : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Drops volumes that an earlier test may have left mounted; otherwise Offer.txt could be found
    // without any download.
    Zarn::VirtualFileSystem::Shutdown();
    LogLines().clear();
    Platform::System::SetLogSink(&PackDownloadLogSink);
    std::string error;
    // Builds the good archives once per test. ListPack takes the hashes and sizes from them, while
    // the server hands out the copies in served.
    ASSERT_TRUE(Tools::MakeContentPackArchives(kPack, {{"Offer.txt", kPackText}}, rig.Local() + "../scratch",
                                               archives, error))
      << error;
    for (const Tools::ContentPackArchive& archive : archives)
      served[archive.name] = std::string(archive.zip.begin(), archive.zip.end());
    // The script looks into served when a request comes in, so a test can swap an archive's bytes
    // after SetUp and the next fetch gets the new ones.
    rig.http.SetScript([this](const HttpServedRequest& request) {
      HttpScriptedAnswer answer;
      const std::string prefix = "/dlc/packs/";
      // rfind with position 0 is a starts-with check. "/dlc/packs/DEMO_PACK.PK2.zip" looks up
      // "DEMO_PACK.PK2.zip"; a target with another prefix or an unknown name is answered with 404.
      const auto found = request.target.rfind(prefix, 0) == 0 ? served.find(request.target.substr(prefix.size()))
                                                              : served.end();
      if (found == served.end())
        answer.status = 404;
      else
        answer.body = found->second;
      return answer;
    });
    manager = std::make_unique<CServerManager>(nullptr);
    // The manager is given a pointer to the rig's list, so a later ListPack changes what this
    // manager may download without a second call here.
    manager->SetContentList(&rig.dlc);
  }
  void TearDown() override
  {
    // The manager goes first, while the list, the log sink and the file system it works with are
    // still in place.
    manager.reset();
    Platform::System::SetLogSink(nullptr);
    Zarn::VirtualFileSystem::Shutdown();
  }

  // The list offering the pack's archives with the hashes and sizes of the
  // good ones; sizes maps an archive to another size.
  void ListPack(const std::map<std::string, uint32_t>& sizes = {})
  {
    nlohmann::json files = nlohmann::json::object();
    for (const Tools::ContentPackArchive& archive : archives) {
      // An archive without an entry in sizes is listed with its true zip size. Note that the hash
      // covers the unpacked content, but the size covers the zip as it is sent.
      const auto size = sizes.find(archive.name);
      files[archive.name] = {
        {"p", "packs"},
        {"h", Platform::Companion::Sha256Hex(std::string(archive.content.begin(), archive.content.end()))},
        {"s", size == sizes.end() ? archive.zip.size() : size->second}};
    }
    // The base address ends in "dlc" and each file has the path "packs", which together give the
    // "/dlc/packs/" prefix the server script expects.
    const nlohmann::json list = {{"cid", "c1"}, {"href", {rig.http.Url("dlc")}}, {"files", files}};
    ASSERT_TRUE(rig.dlc.ParseDLC(list, false));
  }
  bool Fetch()
  {
    // True means the download started and came to an end, not that the pack was accepted. The
    // refusal test relies on this and checks the outcome itself.
    return manager->DownloadContentPack(kPack) &&
           rig.RunUntil([&] { return !manager->IsDownloadingContentPack(kPack); });
  }
  std::string ReadFromFileSystem(const char* name)
  {
    Zarn::VirtualFileSystem::CScopedFile file(Zarn::VirtualFileSystem::Open(name));
    // A missing file gives this marker instead of a failure, so a test can also expect that
    // nothing was mounted.
    if (!file.Get())
      return "(not found)";
    std::string text(size_t(file->GetSize()), '\0');
    file->Read(text.data(), int(text.size()), true);
    return text;
  }
  bool LogHas(const std::string& part) const
  {
    for (const std::string& line : LogLines())
      if (line.find(part) != std::string::npos)
        return true;
    return false;
  }
  // Paths are relative to the local folder with forward slashes, and sorted because directory
  // iteration has no fixed order. The DLC folder must exist, or the iterator throws.
  std::vector<std::string> DownloadedFiles() const
  {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(rig.Local() + "DLC"))
      if (entry.is_regular_file())
        files.push_back(fs::relative(entry.path(), rig.Local()).generic_string());
    std::sort(files.begin(), files.end());
    return files;
  }

  // Declared first and so destroyed last: the manager holds a pointer to rig.dlc.
  DlcRig rig;
  std::vector<Tools::ContentPackArchive> archives;
  std::map<std::string, std::string> served;
  std::unique_ptr<CServerManager> manager;
};

TEST_F(ContentPackDownload, APackOfTheContentListIsFetchedMountedAndStillThereAfterARestart)
{
  EXPECT_FALSE(manager->CanDownloadContentPack(kPack)) << "not listed yet";
  ListPack();
  EXPECT_TRUE(manager->CanDownloadContentPack(kPack));
  EXPECT_FALSE(manager->CanDownloadContentPack("OTHER_PACK"));
  // The listed name behind a path step is not the listed pack.
  EXPECT_FALSE(manager->CanDownloadContentPack("../DEMO_PACK"));
  EXPECT_FALSE(manager->ContentPackExists(kPack));

  ASSERT_TRUE(manager->DownloadContentPack(kPack));
  EXPECT_TRUE(manager->IsDownloadingContentPack(kPack));
  EXPECT_TRUE(manager->IsDownloadingAnyContentPack());
  // A second call during the download reports success but starts nothing new, as the count of two
  // requests further down shows.
  EXPECT_TRUE(manager->DownloadContentPack(kPack)) << "already under way";
  EXPECT_FALSE(manager->IsContentPackReady(kPack));
  ASSERT_TRUE(rig.RunUntil([&] { return !manager->IsDownloadingContentPack(kPack); }));

  EXPECT_TRUE(manager->ContentPackExists(kPack));
  EXPECT_TRUE(manager->IsContentPackReady(kPack));
  // Each archive was fetched once and is gone; the pack's two files stay.
  EXPECT_EQ(rig.http.Requests().size(), 2u);
  EXPECT_EQ(DownloadedFiles(), (std::vector<std::string>{"DLC/DEMO_PACK.P00", "DLC/DEMO_PACK.PK2"}));
  EXPECT_TRUE(LogHas("content pack DEMO_PACK is ready"));
  manager->MountContentPack(kPack);
  EXPECT_EQ(manager->GetOfferVolumeCount(), 1u);
  EXPECT_EQ(ReadFromFileSystem("Offer.txt"), kPackText);
  // A mounted pack's files are never fetched over again.
  EXPECT_FALSE(manager->DownloadContentPack(kPack));
  EXPECT_EQ(rig.http.Requests().size(), 2u);
  EXPECT_EQ(ReadFromFileSystem("Offer.txt"), kPackText);

  // The next run finds it on disk before any list arrives.
  manager.reset();
  // Unmounts the pack, so the text read below can come only from the mount made by the new
  // manager.
  Zarn::VirtualFileSystem::Shutdown();
  // This manager gets no content list. It therefore cannot download the pack, yet finds it ready
  // from the files on disk.
  manager = std::make_unique<CServerManager>(nullptr);
  EXPECT_FALSE(manager->CanDownloadContentPack(kPack));
  EXPECT_TRUE(manager->IsContentPackReady(kPack));
  manager->MountContentPack(kPack);
  EXPECT_EQ(ReadFromFileSystem("Offer.txt"), kPackText);
}

// Whatever arrives damaged, hostile, too large or not as listed is refused
// with a log line, leaves no file of the pack and is never mounted.
TEST_F(ContentPackDownload, ArchivesThatAreDamagedEscapeTooLargeOrUnlistedAreRefusedAndNeverMounted)
{
  const std::string pk2 = std::string(kPack) + ".PK2.zip";
  const std::string p00 = std::string(kPack) + ".P00.zip";
  // Packs one entry into a well-formed zip, so that such a case fails for its entry name or
  // content and not for a broken archive.
  const auto zip = [](const std::string& name, const std::string& data) {
    const std::vector<uint8_t> bytes = Tools::MakeZip({{name, data, Tools::kZipDeflated}});
    return std::string(bytes.begin(), bytes.end());
  };
  struct Case {
    const char* what;
    std::string archive;
    std::string bytes;
    // 0 lists the size of the good archive, even when other bytes are served in its place.
    uint32_t listedSize;
  };
  const std::string good = served[pk2];
  const std::string content(archives[0].content.begin(), archives[0].content.end());
  const std::vector<Case> cases = {
    // Inside the entry's data, past its header and name.
    {"cut short", pk2, good.substr(0, 50), 0},
    {"name out of the folder", pk2, zip("../" + std::string(kPack) + ".PK2", content), 0},
    {"name into another folder", pk2, zip("../../DEMO_PACK.PK2", content), 0},
    {"larger than listed", pk2, good, uint32_t(good.size() - 1)},
    {"not the listed content", pk2, zip(std::string(kPack) + ".PK2", content + "x"), 0},
    {"another file's name", p00, zip("OTHER.P00", "other"), 0},
  };
  const std::map<std::string, std::string> goodArchives = served;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case damages one archive and leaves the other good, so the refusal must also clear away
    // the half that arrived intact.
    served = goodArchives;
    served[c.archive] = c.bytes;
    LogLines().clear();
    if (c.listedSize)
      ListPack({{c.archive, c.listedSize}});
    else
      ListPack();
    ASSERT_TRUE(Fetch());
    EXPECT_FALSE(manager->ContentPackExists(kPack));
    EXPECT_FALSE(manager->IsContentPackReady(kPack));
    EXPECT_FALSE(manager->IsDownloadingAnyContentPack());
    EXPECT_TRUE(LogHas("not mounted")) << "the refusal is logged";
    manager->MountContentPack(kPack);
    EXPECT_EQ(manager->GetOfferVolumeCount(), 0u);
    EXPECT_EQ(ReadFromFileSystem("Offer.txt"), "(not found)");
    for (const std::string& file : DownloadedFiles())
      EXPECT_TRUE(file.rfind("DLC/", 0) != 0 || file.find(kPack) == std::string::npos) << file;
    // The two places the escaping names aim at: from DLC, "../" leads to the local folder and
    // "../../" to the one above it.
    EXPECT_FALSE(fs::exists(rig.Local() + "DEMO_PACK.PK2"));
    EXPECT_FALSE(fs::exists(rig.Local() + "../DEMO_PACK.PK2"));
    // Nothing half is kept for the next try, which then succeeds.
    served = goodArchives;
    ListPack();
    ASSERT_TRUE(Fetch());
    EXPECT_TRUE(manager->IsContentPackReady(kPack));
    // The same manager and folder serve the next case, which must start with no pack on disk.
    // Removing a file that is not there does no harm.
    fs::remove(rig.Local() + "DLC/DEMO_PACK.PK2");
    fs::remove(rig.Local() + "DLC/DEMO_PACK.P00");
    fs::remove(rig.Local() + "DLC/OTHER.P00");
  }
}

// A pack without a hash in the list is never fetched: its content could not
// be told from anything a server sends.
TEST_F(ContentPackDownload, APackListedWithoutHashesIsNotFetched)
{
  nlohmann::json files = nlohmann::json::object();
  for (const Tools::ContentPackArchive& archive : archives)
    files[archive.name] = {{"p", "packs"}};
  ASSERT_TRUE(rig.dlc.ParseDLC({{"cid", "c1"}, {"href", {rig.http.Url("dlc")}}, {"files", files}}, false));
  EXPECT_FALSE(manager->CanDownloadContentPack(kPack));
  EXPECT_FALSE(manager->DownloadContentPack(kPack));
  // The refusal comes before any traffic: the server saw no request at all.
  EXPECT_TRUE(rig.http.Requests().empty());
}

} // namespace
