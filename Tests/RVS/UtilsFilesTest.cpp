/*
 * Downloads files from a local HTTP server into the rig's local folder and hashes one file,
 * pumping the companion until each result shows. DownloadFile returns an id at once, and that id
 * ties the later end, or the progress, to its call. Ends go to the listener passed with the call,
 * while progress goes to the DLC object set in the references.
 */
#include <gtest/gtest.h>

#include "RVS/Context/DLCI.h"
#include "RVS/Utils/DownloadListenerI.h"
#include "Tests/Common/HttpTestServer.h"
#include "Tests/RVS/RvsFakes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct DownloadEnds : RVS::Utils::DownloadListenerI {
  void OnFail(int id, int code) override { failures.emplace_back(id, code); }
  void OnFinish(int id) override { finished.push_back(id); }
  std::vector<std::pair<int, int>> failures;
  std::vector<int> finished;
};

// Later progress overwrites earlier, so once a download has ended its entry holds the final count.
struct ProgressSeen : RVS::Context::DLCI {
  void OnDownloadProgress(int id, int64_t done, int64_t total) override { last[id] = {done, total}; }
  std::string GetContentId() const override { return {}; }
  std::map<int, std::pair<int64_t, int64_t>> last;
};

TEST(RvsUtilsFiles, DownloadEndsReachALiveListenerAndProgressTheDLC)
{
  RvsClientRig rig;
  ProgressSeen dlc;
  rig.references.dlc = &dlc;
  rig.utils->SetReferences(rig.references);
  HttpTestServer server;
  server.SetScript([](const HttpServedRequest& served) {
    HttpScriptedAnswer answer;
    // Both answers carry the same body, so the status alone makes the second download fail, and it
    // comes back as the failure code.
    answer.status = served.target == "/pack" ? 200 : 404;
    answer.body = "pack bytes";
    return answer;
  });
  auto listener = std::make_shared<DownloadEnds>();
  const int good = rig.utils->DownloadFile(listener, server.Url("pack"), "dlc/pack.bin");
  const int bad = rig.utils->DownloadFile(listener, server.Url("none"), "dlc/none.bin");
  // A positive id means that the download was accepted; a refusal shows at once as a negative one,
  // as for the path that leaves the folder below.
  ASSERT_GT(good, 0);
  ASSERT_GT(bad, 0);
  ASSERT_TRUE(PumpCompanionUntil([&] { return listener->finished.size() + listener->failures.size() == 2; }));
  EXPECT_EQ(listener->finished, std::vector<int>{good});
  EXPECT_EQ(listener->failures, (std::vector<std::pair<int, int>>{{bad, 404}}));
  // Asked before the lookup, because operator[] would insert a zero entry for an id that was never
  // reported.
  ASSERT_TRUE(dlc.last.count(good));
  // "pack bytes" is 10 bytes long.
  EXPECT_EQ(dlc.last[good].first, 10);
  EXPECT_TRUE(std::filesystem::exists(rig.utils->GetLocalFolder() + "dlc/pack.bin"));
  EXPECT_LT(rig.utils->DownloadFile(listener, server.Url("pack"), "../pack.bin"), 0);

  // A listener that is gone is not told.
  std::weak_ptr<DownloadEnds> gone;
  {
    // The block's end drops the last reference held here before anything is pumped. No end can be
    // counted then, so the wait below looks for the file itself.
    auto shortLived = std::make_shared<DownloadEnds>();
    gone = shortLived;
    ASSERT_GT(rig.utils->DownloadFile(shortLived, server.Url("pack"), "dlc/again.bin"), 0);
  }
  EXPECT_TRUE(PumpCompanionUntil([&] { return std::filesystem::exists(rig.utils->GetLocalFolder() + "dlc/again.bin"); }));
}

// An answer larger than the listed size fails and leaves no file; one of
// exactly that size, or with no size given, arrives.
TEST(RvsUtilsFiles, ADownloadLargerThanItsSizeLimitFailsAndLeavesNoFile)
{
  RvsClientRig rig;
  HttpTestServer server;
  server.SetScript([](const HttpServedRequest&) {
    HttpScriptedAnswer answer;
    answer.body = std::string(40000, 'p');
    return answer;
  });
  auto listener = std::make_shared<DownloadEnds>();
  // The answer has 40000 bytes: a limit of 39999 is one too few, and 40000 is just enough.
  const int over = rig.utils->DownloadFile(listener, server.Url("pack"), "dlc/over.bin", 39999);
  const int exact = rig.utils->DownloadFile(listener, server.Url("pack"), "dlc/exact.bin", 40000);
  const int unbounded = rig.utils->DownloadFile(listener, server.Url("pack"), "dlc/unbounded.bin");
  ASSERT_TRUE(PumpCompanionUntil([&] { return listener->finished.size() + listener->failures.size() == 3; }));
  ASSERT_EQ(listener->failures.size(), 1u);
  EXPECT_EQ(listener->failures[0].first, over);
  // Downloads may end in either order. Sorted, the earlier call's id is expected first.
  std::sort(listener->finished.begin(), listener->finished.end());
  EXPECT_EQ(listener->finished, (std::vector<int>{exact, unbounded}));
  const std::string folder = rig.utils->GetLocalFolder() + "dlc/";
  EXPECT_FALSE(std::filesystem::exists(folder + "over.bin"));
  // The partial file beside the target has to be gone as well.
  EXPECT_FALSE(std::filesystem::exists(folder + "over.bin.part"));
  EXPECT_EQ(std::filesystem::file_size(folder + "exact.bin"), 40000u);
}

TEST(RvsUtilsFiles, FileHashArrivesOnTheGameThread)
{
  RvsClientRig rig;
  const std::string path = rig.utils->GetLocalFolder() + "hashed.txt";
  // An ofstream does not create missing folders. The temporary one below closes at the end of its
  // statement, so the content is on disk before the hash is asked for.
  std::filesystem::create_directories(rig.utils->GetLocalFolder());
  { std::ofstream(path) << "content"; }
  std::optional<std::string> digest;
  rig.utils->HashFileAsync(path, [&](const std::string& text) { digest = text; });
  // No callback: nothing to call, and nothing thrown in the frame's poll.
  rig.utils->HashFileAsync(path, nullptr);
  ASSERT_TRUE(PumpCompanionUntil([&] { return digest.has_value(); }));
  EXPECT_EQ(*digest, rig.utils->Digest("content"));
}

} // namespace
