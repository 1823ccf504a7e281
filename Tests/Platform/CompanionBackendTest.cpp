/*
 * Runs the companion objects for requests, downloads, hashes, tasks and network watching against a
 * local HTTP server and a test folder. A test sets the handlers, starts the work and then pumps
 * the handler queue until a result arrives. The data folder, connection profile, stall limit and
 * tick source are shared by the whole process, so they are put back after use. The last test
 * checks in a new process when libcurl gets loaded.
 */
#include <gtest/gtest.h>

#include "Platform/Companion/AsyncHashCSharp.h"
#include "Platform/Companion/DownloaderCSharp.h"
#include "Platform/Companion/HandlerQueue.h"
#include "Platform/Companion/HttpTransfer.h"
#include "Platform/Companion/RequestCSharp.h"
#include "Platform/Companion/TaskCSharp.h"
#include "Platform/Companion/UtilsCSharp.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Connectivity.h"
#include "Platform/System/DataFolder.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/HttpTestServer.h"

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Platform;

class BackendCompanionTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    m_folder = MakeTestDir("data") + "/";
    System::SetDataFolder(m_folder);
    // A fixed profile makes the results independent of the network of the machine that runs the
    // tests.
    System::FixInternetConnectionProfile(System::ConnectionProfile{System::NetworkConnectivityLevel::InternetAccess});
  }
  void TearDown() override
  {
    // Handlers still queued run now, while the test's folder and profile are in place, and do not
    // spill over into the next test.
    Companion::RunHandlers();
    Companion::SetStallLimitForTests(0);
    System::UnfixInternetConnectionProfile();
    System::SetDataFolder("");
  }

  struct Outcome {
    bool succeeded = false;
    std::string body;
    std::string digest;
    std::string message;
    // Stays -1 unless the failure handler runs.
    int status = -1;
  };

  // Sends one request and waits for its one handler.
  std::optional<Outcome> Send(const std::string& url, const std::string& body, const std::string& digest)
  {
    Companion::UtilsCSharp utils;
    Companion::RequestCSharp request;
    int calls = 0;
    Outcome outcome;
    request.SetAddress(url);
    request.SetBody(body);
    request.SetDigest(digest);
    request.SetSuccessHandler([&](const std::string& answer, const std::string& answerDigest) {
      ++calls;
      outcome.succeeded = true;
      outcome.body = answer;
      outcome.digest = answerDigest;
    });
    request.SetFailHandler([&](const std::string& message, int status) {
      ++calls;
      outcome.message = message;
      outcome.status = status;
    });
    utils.RunRequest(request);
    // Nothing is returned if neither handler ran before the pump gave up, so callers check the
    // result before they use it.
    if (!PumpCompanionUntil([&] { return calls > 0; }))
      return std::nullopt;
    // Both handlers add to the same count, so a request that reports success and failure together
    // is caught here.
    EXPECT_EQ(calls, 1);
    return outcome;
  }

  std::string m_folder;
};

TEST_F(BackendCompanionTest, RequestPostsBodyWithDigestAndGetsAnswerAsSent)
{
  HttpTestServer server;
  server.SetScript([](const HttpServedRequest&) {
    HttpScriptedAnswer answer;
    answer.body = "{\"stamp\":12}";
    // This text is no valid hash and still arrives unchanged: the request hands the digest over
    // and leaves checking it to its user.
    answer.headers = {{Companion::kResponseDigestHeader, "00ff-not-checked-here"}};
    return answer;
  });
  const auto outcome = Send(server.Url("api"), "{\"cmd\":1}", "d1g35t");
  ASSERT_TRUE(outcome);
  EXPECT_TRUE(outcome->succeeded) << outcome->message;
  EXPECT_EQ(outcome->body, "{\"stamp\":12}");
  EXPECT_EQ(outcome->digest, "00ff-not-checked-here");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/api");
  EXPECT_EQ(requests[0].body, "{\"cmd\":1}");
  EXPECT_EQ(requests[0].headers.at("x-request-digest"), "d1g35t");
}

TEST_F(BackendCompanionTest, EachFailureReachesTheFailureHandlerWithItsStatus)
{
  struct Case {
    const char* name;
    HttpScriptedAnswer answer;
    int status;
  };
  HttpScriptedAnswer stall;
  stall.stall = true;
  HttpScriptedAnswer early;
  early.closeEarly = true;
  HttpScriptedAnswer garbage;
  garbage.raw = "\x01\x02 this is no HTTP\r\n\r\n";
  HttpScriptedAnswer cut;
  cut.body = "0123456789";
  // Only 4 of the 10 body bytes are sent, so the answer starts well and then breaks off.
  cut.cutAfter = 4;
  std::vector<Case> cases = {
    {"not found", {404, "gone", {}, false, false, "", std::string::npos}, 404},
    {"server error", {500, "", {}, false, false, "", std::string::npos}, 500},
    {"unavailable", {503, "", {}, false, false, "", std::string::npos}, 503},
    {"stall", stall, Companion::kStatusTimedOut},
    {"early close", early, Companion::kStatusOther},
    {"garbage", garbage, Companion::kStatusOther},
    {"cut answer", cut, Companion::kStatusOther},
  };
  // A short limit keeps the stalled case from holding up the run. TearDown sets it back to 0.
  Companion::SetStallLimitForTests(300);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpTestServer server;
    server.SetScript([&](const HttpServedRequest&) { return c.answer; });
    const auto outcome = Send(server.Url(""), "{}", "x");
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->succeeded);
    // HTTP errors keep their own number, while failures below HTTP are given one of the
    // companion's status constants.
    EXPECT_EQ(outcome->status, c.status) << outcome->message;
    EXPECT_FALSE(outcome->message.empty());
  }
}

TEST_F(BackendCompanionTest, UnreachableServersFailAsTheirKind)
{
  RefusingPort refusing;
  // A longer limit than in the stall case, so that these failures show as their own kind and not
  // as a timeout.
  Companion::SetStallLimitForTests(5000);
  const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/";
  auto outcome = Send(refusedUrl, "{}", "x");
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->status, Companion::kStatusCannotConnect) << outcome->message;

  // The ending .invalid is reserved and never resolves, so this fails at the name lookup.
  outcome = Send("http://no-such-host.invalid/", "{}", "x");
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->status, Companion::kStatusUnresolvedHost) << outcome->message;

  // Without a connection nothing is tried, not even loopback.
  HttpTestServer server;
  System::FixInternetConnectionProfile(std::nullopt);
  outcome = Send(server.Url(""), "{}", "x");
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->status, Companion::kStatusNoNetwork);
  // The server is running and could be reached, so an empty list shows that the request was
  // stopped before it was sent.
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(BackendCompanionTest, DownloadLandsWholeOrNotAtAll)
{
  const std::string content(300000, 'k');
  struct Case {
    const char* name;
    size_t cutAfter;
    int status;
    bool lands;
  };
  const Case cases[] = {
    {"whole", std::string::npos, 200, true},
    {"cut short", 1000, 200, false},
    {"missing", std::string::npos, 404, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpTestServer server;
    server.SetScript([&](const HttpServedRequest&) {
      HttpScriptedAnswer answer;
      answer.status = c.status;
      answer.body = content;
      answer.cutAfter = c.cutAfter;
      return answer;
    });
    // The path is relative to the data folder. The test does not create packs, so a landed file
    // shows that the download made the folder.
    const std::string target = std::string("packs/") + c.name + ".bin";
    Companion::DownloaderCSharp download;
    int finished = 0, failedCode = -1;
    int64_t lastDone = 0;
    download.SetAddress(server.Url("file"));
    download.SetLocalPath(target);
    download.SetFinishHandler([&](int) { ++finished; });
    download.SetFailHandler([&](int, int code) { failedCode = code; });
    download.SetProgressHandler([&](int, int64_t done, int64_t) { lastDone = done; });
    const int id = download.Start();
    ASSERT_GT(id, 0);
    // Either outcome ends the wait. The failure code starts at -1, so any code from 0 up counts as
    // a failure.
    ASSERT_TRUE(PumpCompanionUntil([&] { return finished > 0 || failedCode >= 0; }));
    const std::filesystem::path path = m_folder + target;
    EXPECT_EQ(finished == 1, c.lands);
    EXPECT_EQ(std::filesystem::exists(path), c.lands);
    // Data is collected under the .part name, which must be gone after success and failure alike.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));
    if (c.lands) {
      std::ifstream landed(path, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(landed), {}), content);
      EXPECT_EQ(lastDone, int64_t(content.size()));
    } else if (c.status != 200) {
      EXPECT_EQ(failedCode, c.status);
    }
  }
}

TEST_F(BackendCompanionTest, DownloadOutsideTheLocalFolderStartsNothing)
{
  // Covers a step to the parent, an empty path, an absolute one, one that leaves the folder only
  // once its dots are resolved, and one that names a folder but no file.
  for (const char* path : {"../escape.bin", "", "/tmp/elsewhere.bin", "packs/../../escape.bin", "packs/"}) {
    SCOPED_TRACE(path);
    Companion::DownloaderCSharp download;
    download.SetAddress("http://127.0.0.1:1/");
    download.SetLocalPath(path);
    // A negative number means refused, where a started download gets a positive id.
    EXPECT_LT(download.Start(), 0);
  }
}

TEST_F(BackendCompanionTest, DigestAndFileHashAreLowerCaseSha256)
{
  Companion::UtilsCSharp utils;
  EXPECT_EQ(utils.Digest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  const std::string path = m_folder + "hashed.bin";
  // The temporary stream is closed at the end of this statement, so the file is complete before it
  // is hashed.
  std::ofstream(path, std::ios::binary) << "abc";
  for (const auto& [file, expected] : std::vector<std::pair<std::string, std::string>>{
         {path, utils.Digest("abc")}, {m_folder + "absent.bin", ""}}) {
    Companion::AsyncHashCSharp hash;
    std::optional<std::string> digest;
    hash.SetPath(file);
    hash.SetFinishHandler([&](const std::string& text) { digest = text; });
    utils.RunHash(hash);
    ASSERT_TRUE(PumpCompanionUntil([&] { return digest.has_value(); }));
    // A file that cannot be read still calls the finish handler, with an empty digest.
    EXPECT_EQ(*digest, expected);
  }
}

TEST_F(BackendCompanionTest, TaskEndsOnceUnlessCancelled)
{
  int cancelledEnds = 0;
  {
    Companion::TaskCSharp cancelled;
    cancelled.SetEndHandler([&] { ++cancelledEnds; });
    cancelled.Start(0);
    // The cancel comes before any handlers are run, so the end handler must not be called even
    // with a delay of 0.
    cancelled.Cancel();
  }
  int ends = 0;
  Companion::TaskCSharp task;
  task.SetEndHandler([&] { ++ends; });
  task.Start(0);
  // A second start must not add a second end.
  task.Start(0);
  ASSERT_TRUE(PumpCompanionUntil([&] { return ends > 0; }));
  // One more pass over the queue gives a surplus end the chance to show up before the count is
  // checked.
  Companion::RunHandlers();
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(cancelledEnds, 0);
}

TEST_F(BackendCompanionTest, NetworkWatchReportsAtStartAndOnChangesOnly)
{
  uint64_t tick = 5000000;
  // With its own tick source the test moves time on in steps of 1000 and does not have to wait for
  // the watch to look again.
  System::SetTickSource([&] { return tick; });
  std::vector<bool> reports;
  {
    Companion::UtilsCSharp utils;
    utils.SetNetworkHandler([&](bool available) { reports.push_back(available); });
    utils.StartNetworkWatching();
    Companion::RunHandlers();
    EXPECT_EQ(reports, std::vector<bool>{true});

    System::FixInternetConnectionProfile(std::nullopt);
    tick += 1000;
    Companion::RunHandlers();
    tick += 1000;
    Companion::RunHandlers();
    System::FixInternetConnectionProfile(System::ConnectionProfile{System::NetworkConnectivityLevel::LocalAccess});
    tick += 1000;
    Companion::RunHandlers();
    // The second pass without a connection adds no report, as nothing changed. Local access counts
    // as available, so the last change reports true.
    EXPECT_EQ(reports, (std::vector<bool>{true, false, true}));
  }
  // A watcher that is gone reports nothing.
  System::FixInternetConnectionProfile(std::nullopt);
  tick += 1000;
  Companion::RunHandlers();
  EXPECT_EQ(reports.size(), 3u);
  // The source refers to a local variable, so it has to be removed before this function returns.
  System::SetTickSource(nullptr);
}

// libcurl and the libraries it needs cost every start its loading and
// about 4 MiB: a process that never makes a transfer never loads them. In a
// new process, as the program starts.
[[noreturn]] void MakeATransferAndExit()
{
  const auto loaded = [] {
    // RTLD_NOLOAD gives a handle only if the library is already loaded and does not load it. A
    // handle obtained this way adds a reference, which dlclose gives back.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    if (library)
      dlclose(library);
    return library != nullptr;
  };
  const bool before = loaded();
  { Platform::Companion::HttpTransfer transfer("http://127.0.0.1:9/"); }
  // The exit code is 0 only if the library was absent before the transfer object was made and
  // present afterwards. _Exit ends the process without running exit handlers or static
  // destructors.
  std::_Exit(!before && loaded() ? 0 : 1);
}

TEST(BackendCompanionLibrary, LibcurlIsLoadedOnlyWhenTheFirstTransferIsMade)
{
  // This style starts the test program anew for the child. A plain fork would inherit the libcurl
  // that earlier tests in this process had loaded.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(MakeATransferAndExit(), ::testing::ExitedWithCode(0), "");
}

} // namespace
