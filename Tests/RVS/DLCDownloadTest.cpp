/*
 * Runs DLC downloads against a loopback HTTP server, from the address asked for to the unpacked
 * content. A test scripts the server, parses a list that names servers and files, calls
 * StartDownload and runs frames through DlcRig until the listener has heard an end. On the way the
 * archive is fetched into DLC/, unpacked there, checked against its hash if the list gives one,
 * and deleted. The listener is called while frames run, so checks on what it heard come after
 * RunUntil or a manager update.
 */
#include <gtest/gtest.h>

#include "Tests/RVS/DlcRig.h"
#include "Tools/ZipWriter.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using RVS::Context::DLC;

// An archive with a single deflated entry, as a string because the scripted answer's body takes
// one.
std::string DlcDownloadZip(const std::string& entry, const std::string& content)
{
  const std::vector<uint8_t> bytes = Tools::MakeZip({{entry, content, Tools::kZipDeflated}});
  return {bytes.begin(), bytes.end()};
}

std::string DlcDownloadRead(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Serves the archive at every address; the paths in failing answer 404.
void DlcDownloadServe(HttpTestServer& http, const std::string& archive, std::vector<std::string> failing = {})
{
  // Both values are captured by copy, since the script answers requests after this function has
  // returned.
  http.SetScript([archive, failing](const HttpServedRequest& served) {
    HttpScriptedAnswer answer;
    // Compares the start of the address, so "/one/" fails each file below that server.
    for (const std::string& path : failing)
      if (served.target.rfind(path, 0) == 0)
        answer.status = 404;
    answer.body = answer.status == 200 ? archive : "missing";
    return answer;
  });
}

// Both arguments are pieces of JSON with their quotes: hrefs is the inside of an array, empty for
// no servers, and file is a whole member such as "a.zip":{}.
std::string DlcDownloadList(const std::string& hrefs, const std::string& file)
{
  return R"({"cid":"c1","href":[)" + hrefs + R"(],"files":{)" + file + "}}";
}

std::vector<std::string> DlcDownloadTargets(const HttpTestServer& http)
{
  std::vector<std::string> targets;
  for (const HttpServedRequest& served : http.Requests())
    targets.push_back(served.target);
  return targets;
}

TEST(RvsDlcDownload, AddressesFromContentServersOrTheSessionServer)
{
  struct Case {
    const char* what;
    std::string href;
    bool cdn;
    std::string serverPath;
    std::string target;
  };
  // The target joins base, server path, folder and name with single slashes: /cdn, srv, packs and
  // a.zip give /cdn/srv/packs/a.zip. A slash at the end of the base is not doubled, and an empty
  // server path leaves no gap.
  const std::vector<Case> cases = {
    {"base without the scheme", "127.0.0.1:%/cdn", true, "", "/cdn/packs/a.zip"},
    {"base with the scheme and a slash", "http://127.0.0.1:%/cdn/", true, "", "/cdn/packs/a.zip"},
    {"server path", "127.0.0.1:%/cdn", true, "srv", "/cdn/srv/packs/a.zip"},
    {"session server", "unused.invalid", false, "srv", "/srv/packs/a.zip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DlcRig rig;
    std::string href = c.href;
    if (size_t port = href.find('%'); port != std::string::npos)
      href.replace(port, 1, std::to_string(rig.http.Port()));
    rig.server.path = c.serverPath;
    DlcDownloadServe(rig.http, DlcDownloadZip("a", "content of a"));
    ASSERT_TRUE(rig.Parse(DlcDownloadList('"' + href + '"', std::string(R"("a.zip":{"p":"packs","cdn":)") +
                                                               (c.cdn ? "true" : "false") + "}")));
    auto heard = std::make_shared<DlcHeard>();
    ASSERT_EQ(rig.dlc.StartDownload("a.zip", heard), DLC::Started);
    // The mark is set by StartDownload itself, before any frame has run, and is back at 0 once the
    // end was heard.
    EXPECT_EQ(rig.dlc.FindFile("a.zip")->downloading, 1);
    ASSERT_TRUE(rig.RunUntil([&] { return !heard->Ends().empty(); }));
    EXPECT_EQ(DlcDownloadTargets(rig.http), std::vector<std::string>{c.target});
    // Without "h" the file is complete once unpacked.
    EXPECT_EQ(heard->Ends(), std::vector<std::string>{"complete a.zip"});
    EXPECT_EQ(rig.dlc.FindFile("a.zip")->downloading, 0);
    EXPECT_EQ(DlcDownloadRead(rig.Local() + "DLC/a"), "content of a");
    EXPECT_FALSE(fs::exists(rig.Local() + "DLC/a.zip"));
  }
}

TEST(RvsDlcDownload, StartsThatCannotBeMade)
{
  DlcRig rig;
  ASSERT_TRUE(rig.Parse(DlcDownloadList("", R"("a.zip":{})")));
  auto heard = std::make_shared<DlcHeard>();
  // The second round shows that a refused start leaves nothing behind: the result, the number of
  // log lines and the cleared mark are the same again.
  for (int round = 0; round < 2; ++round) {
    rig.lines.clear();
    EXPECT_EQ(rig.dlc.StartDownload("a.zip", heard), DLC::ServersNotExist);
    EXPECT_EQ(rig.dlc.Download(*rig.dlc.FindFile("a.zip"), heard, 0), DLC::ServersNotExist);
    ASSERT_EQ(rig.lines.size(), 2u);
    EXPECT_EQ(rig.lines[0].second, "DLC::Download('failed', 'a.zip', 'DLC::Result::ServersNotExist')");
    EXPECT_EQ(rig.dlc.FindFile("a.zip")->downloading, 0);
  }
  EXPECT_EQ(rig.dlc.StartDownload("b.zip", heard), DLC::FileNotFound);

  ASSERT_TRUE(rig.Parse(DlcDownloadList(R"("127.0.0.1:1/x")", R"("a.zip":{})")));
  // The last argument is the place in the server list to start from. With one server, 1 is already
  // past the end, which is a different result from having no servers at all.
  EXPECT_EQ(rig.dlc.Download(*rig.dlc.FindFile("a.zip"), heard, 1), DLC::EndOfServers);
  EXPECT_TRUE(rig.Logged("DLC::Download('failed', 'a.zip', 'DLC::Result::EndOfServers')"));
  EXPECT_TRUE(rig.http.Requests().empty());
  EXPECT_TRUE(heard->events.empty());
}

TEST(RvsDlcDownload, AFailingServerIsFollowedByTheNextWithoutTellingTheListener)
{
  DlcRig rig;
  const std::string port = std::to_string(rig.http.Port());
  // Only the first server fails; the second gives the archive for the same file.
  DlcDownloadServe(rig.http, DlcDownloadZip("a", std::string(200000, 'a')), {"/one/"});
  ASSERT_TRUE(rig.Parse(DlcDownloadList(R"("127.0.0.1:)" + port + R"(/one", "127.0.0.1:)" + port + R"(/two")",
                                        R"("a.zip":{"p":"packs"})")));
  auto heard = std::make_shared<DlcHeard>();
  ASSERT_EQ(rig.dlc.StartDownload("a.zip", heard), DLC::Started);
  ASSERT_TRUE(rig.RunUntil([&] { return !heard->Ends().empty(); }));
  EXPECT_EQ(DlcDownloadTargets(rig.http), (std::vector<std::string>{"/one/packs/a.zip", "/two/packs/a.zip"}));
  EXPECT_EQ(heard->Ends(), std::vector<std::string>{"complete a.zip"});
  for (const auto& [received, total] : heard->progress)
    EXPECT_LE(received, total);
  EXPECT_EQ(DlcDownloadRead(rig.Local() + "DLC/a"), std::string(200000, 'a'));
  // Neither the failed attempt nor the successful one may leave its id behind.
  EXPECT_TRUE(rig.dlc.GetRunningIds().empty());
}

TEST(RvsDlcDownload, UnpackedContentIsCheckedAgainstItsHash)
{
  struct Case {
    const char* what;
    std::string hash;
    std::vector<std::string> ends;
    size_t requests;
  };
  const std::string content = "checked content";
  // This rig serves only to compute the digest, which the table needs before each case builds a
  // rig of its own.
  DlcRig probe;
  const std::string digest = probe.rig.utils->Digest(content);
  // Content with the wrong hash counts as a failed server: the second one is asked as well, hence
  // two requests, and when it gives the same content the listener hears code 5. The comparison
  // minds case, so the right digest in capitals is refused too.
  const std::vector<Case> cases = {
    {"matching", digest, {"complete a.zip"}, 1},
    {"not matching", "0" + digest.substr(1), {"failed a.zip 5"}, 2},
    {"upper case", [&] {
       std::string upper = digest;
       for (char& c : upper)
         c = char(std::toupper(static_cast<unsigned char>(c)));
       return upper;
     }(), {"failed a.zip 5"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DlcRig rig;
    const std::string port = std::to_string(rig.http.Port());
    DlcDownloadServe(rig.http, DlcDownloadZip("a", content));
    ASSERT_TRUE(rig.Parse(DlcDownloadList(R"("127.0.0.1:)" + port + R"(/one", "127.0.0.1:)" + port + R"(/two")",
                                          R"("a.zip":{"p":"packs","h":")" + c.hash + R"("})")));
    auto heard = std::make_shared<DlcHeard>();
    ASSERT_EQ(rig.dlc.StartDownload("a.zip", heard), DLC::Started);
    ASSERT_TRUE(rig.RunUntil([&] { return !heard->Ends().empty(); }));
    EXPECT_EQ(heard->Ends(), c.ends);
    EXPECT_EQ(rig.http.Requests().size(), c.requests);
    EXPECT_EQ(rig.dlc.FindFile("a.zip")->downloading, 0);
    // A single request means that the first archive was accepted.
    const bool complete = c.requests == 1;
    // Content that failed its check is not left where content is looked for.
    EXPECT_EQ(fs::exists(rig.Local() + "DLC/a"), complete);
    EXPECT_FALSE(fs::exists(rig.Local() + "DLC/a.zip"));
    EXPECT_EQ(rig.Logged("DLC::Download('failed', 'a.zip', 'DLC::Result::EndOfServers')"), !complete);
  }
}

TEST(RvsDlcDownload, ProgressReachesTheListenerOncePerUpdateWithTheLatestValues)
{
  DlcRig rig;
  rig.http.SetScript([](const HttpServedRequest&) {
    HttpScriptedAnswer answer;
    // The stalled answer keeps the download running without an end of its own, so the counts
    // passed in by hand below decide what is heard.
    answer.stall = true;
    return answer;
  });
  ASSERT_TRUE(rig.Parse(DlcDownloadList(R"("127.0.0.1:)" + std::to_string(rig.http.Port()) + R"(")", R"("a.zip":{})")));
  auto heard = std::make_shared<DlcHeard>();
  ASSERT_EQ(rig.dlc.StartDownload("a.zip", heard), DLC::Started);
  EXPECT_EQ(rig.dlc.StartDownload("a.zip", heard), DLC::AlreadyDownloading);
  ASSERT_EQ(rig.dlc.GetRunningIds().size(), 1u);
  const int id = rig.dlc.GetRunningIds()[0];

  rig.dlc.OnDownloadProgress(id, 10, 100);
  rig.dlc.OnDownloadProgress(id, 20, 100);
  // No running download has this id, so its 5 of 5 must not show up in the listener's progress.
  rig.dlc.OnDownloadProgress(id + 1000, 5, 5);
  rig.rig.manager.Update(0.016f);
  EXPECT_EQ(heard->progress, (std::vector<std::pair<uint64_t, uint64_t>>{{20, 100}}));
  // Unchanged counts tell nobody.
  rig.dlc.OnDownloadProgress(id, 20, 100);
  rig.rig.manager.Update(0.016f);
  EXPECT_EQ(heard->progress.size(), 1u);

  // A call posted but not run yet gives way to the next one.
  rig.dlc.OnDownloadProgress(id, 30, 100);
  // Notify runs only the update listeners, which post the call to the listener; the later Update
  // runs what was posted. Here 30 is posted, 40 replaces it before it could run, and the listener
  // hears 40 alone.
  rig.rig.manager.updateListeners.Notify(0.016f);
  rig.dlc.OnDownloadProgress(id, 40, 100);
  rig.rig.manager.updateListeners.Notify(0.016f);
  rig.rig.manager.Update();
  EXPECT_EQ(heard->progress, (std::vector<std::pair<uint64_t, uint64_t>>{{20, 100}, {40, 100}}));

  // Nor does a download that ended before the call ran.
  rig.dlc.OnDownloadProgress(id, 50, 100);
  rig.rig.manager.updateListeners.Notify(0.016f);
  // The list has a single server, so there is no other to try and the 404 itself reaches the
  // listener. The 50 posted just before is dropped, which leaves two progress entries.
  rig.dlc.OnFail(id, 404);
  rig.rig.manager.Update();
  EXPECT_EQ(heard->progress.size(), 2u);
  EXPECT_EQ(heard->Ends(), std::vector<std::string>{"failed a.zip 404"});
  EXPECT_EQ(rig.dlc.FindFile("a.zip")->downloading, 0);
}

TEST(RvsDlcDownload, ANewListDuringADownload)
{
  DlcRig rig;
  const std::string href = R"("127.0.0.1:)" + std::to_string(rig.http.Port()) + R"(")";
  DlcDownloadServe(rig.http, DlcDownloadZip("a", "content of a"));
  ASSERT_TRUE(rig.Parse(DlcDownloadList(href, R"("a.zip":{})")));
  auto heard = std::make_shared<DlcHeard>();
  ASSERT_EQ(rig.dlc.StartDownload("a.zip", heard), DLC::Started);
  // The mark goes over to the new list's record...
  ASSERT_TRUE(rig.Parse(R"({"cid":"c2","href":[)" + href + R"(],"files":{"a.zip":{},"b":{}}})"));
  EXPECT_EQ(rig.dlc.FindFile("a.zip")->downloading, 1);
  EXPECT_EQ(rig.dlc.FindFile("b")->downloading, 0);
  // ...and a list without the file ends the download with no record.
  ASSERT_TRUE(rig.Parse(R"({"cid":"c3","href":[)" + href + R"(],"files":{"b":{}}})"));
  ASSERT_TRUE(rig.RunUntil([&] { return !heard->Ends().empty(); }));
  // The transfer still finishes, but its file is no longer in the list, so the listener gets a
  // null record, which DlcHeard writes as "none".
  EXPECT_EQ(heard->Ends(), std::vector<std::string>{"failed none 5"});
  EXPECT_TRUE(rig.Logged("DLC::CheckAsync('a.zip', 'File not found')"));
}

TEST(RvsDlcDownload, UnpackingThatCannotWriteItsOutputFailsWithCodeZero)
{
  DlcRig rig;
  // The entry's output path leads to a device that can be opened but refuses every write as full,
  // so the failure comes while unpacking and not while downloading.
  fs::create_symlink("/dev/full", rig.Local() + "DLC/a");
  DlcDownloadServe(rig.http, DlcDownloadZip("a", std::string(100000, 'x')));
  ASSERT_TRUE(rig.Parse(DlcDownloadList(R"("127.0.0.1:)" + std::to_string(rig.http.Port()) + R"(")", R"("a.zip":{})")));
  auto heard = std::make_shared<DlcHeard>();
  ASSERT_EQ(rig.dlc.StartDownload("a.zip", heard), DLC::Started);
  ASSERT_TRUE(rig.RunUntil([&] { return !heard->Ends().empty(); }));
  // Code 0 tells a failure to unpack apart from content with a wrong hash, which is reported with
  // 5.
  EXPECT_EQ(heard->Ends(), std::vector<std::string>{"failed a.zip 0"});
  EXPECT_EQ(rig.http.Requests().size(), 1u);
  EXPECT_EQ(rig.dlc.FindFile("a.zip")->downloading, 0);
}

} // namespace
