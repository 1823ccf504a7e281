/*
 * Runs one blocking HTTP exchange through libcurl, whose functions are looked up in the shared
 * library on first use. The constructor makes the handle, SetPost, SetSink and SetProgress prepare
 * the exchange, and Perform sets the options, runs the transfer and sorts the result into a
 * status. During Perform libcurl calls back into OnWrite, OnHeader and OnTransferInfo on the same
 * thread, with the object as their context; the flags they leave, m_stalled and m_overflow, tell
 * Perform why a transfer was broken off.
 */
#include "Platform/Companion/HttpTransfer.h"

#include "Platform/System/Connectivity.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <strings.h>
#include <type_traits>

namespace Platform::Companion {
namespace {

constexpr int kDefaultStallLimitMs = 30000;
// An answer larger than this is no backend answer; it is refused unread.
constexpr size_t kBodyLimit = 64u << 20;

std::atomic<int> g_stallLimitMs{kDefaultStallLimitMs};

int64_t NowMs()
{
  using namespace std::chrono;
  // The steady clock, because a change of the wall clock would otherwise fake or hide a stall.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

CURL* Easy(void* handle) { return static_cast<CURL*>(handle); }

// libcurl is opened when the first transfer is made, not linked with the
// program: linked, it and the two dozen libraries it needs would be loaded,
// relocated and set up at every start (about 4 MiB resident), also in the
// many runs that never ask the network anything.
struct SCurl {
  CURLcode (*globalInit)(long);
  CURL* (*easyInit)();
  void (*easyCleanup)(CURL*);
  CURLcode (*easySetopt)(CURL*, CURLoption, ...);
  CURLcode (*easyPerform)(CURL*);
  CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
  const char* (*easyStrerror)(CURLcode);
  curl_slist* (*slistAppend)(curl_slist*, const char*);
  void (*slistFreeAll)(curl_slist*);
};

// Null when the library or one of its functions cannot be found; it stays
// loaded from then on.
const SCurl* Curl()
{
  // A static's initialiser runs once even when several workers arrive together, so the library is
  // opened and globalInit called a single time; a failure is remembered too and not retried.
  static const SCurl* const curl = [] () -> const SCurl* {
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library)
      return nullptr;
    static SCurl table;
    bool found = true;
    auto take = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
      found = found && function;
    };
    take(table.globalInit, "curl_global_init");
    take(table.easyInit, "curl_easy_init");
    take(table.easyCleanup, "curl_easy_cleanup");
    take(table.easySetopt, "curl_easy_setopt");
    take(table.easyPerform, "curl_easy_perform");
    take(table.easyGetinfo, "curl_easy_getinfo");
    take(table.easyStrerror, "curl_easy_strerror");
    take(table.slistAppend, "curl_slist_append");
    take(table.slistFreeAll, "curl_slist_free_all");
    if (!found)
      return nullptr;
    table.globalInit(CURL_GLOBAL_DEFAULT);
    return &table;
  }();
  return curl;
}

} // namespace

void SetStallLimitForTests(int milliseconds)
{
  g_stallLimitMs = milliseconds > 0 ? milliseconds : kDefaultStallLimitMs;
}

HttpTransfer::HttpTransfer(const std::string& url) : m_url(url)
{
  // m_easy stays null without the library; the destructor and SetPost test it before dereferencing
  // Curl().
  if (const SCurl* curl = Curl())
    m_easy = curl->easyInit();
}

HttpTransfer::~HttpTransfer()
{
  if (!m_easy)
    return; // without the library nothing was made
  Curl()->slistFreeAll(static_cast<curl_slist*>(m_headers));
  Curl()->easyCleanup(Easy(m_easy));
}

void HttpTransfer::SetPost(const std::string& body, const std::string& digest)
{
  m_post = true;
  // libcurl does not copy what CURLOPT_POSTFIELDS points to, so the body is kept here until the
  // transfer ends.
  m_postBody = body;
  if (!m_easy)
    return;
  const std::string header = std::string(kRequestDigestHeader) + ": " + digest;
  auto append = [this](const char* line) {
    m_headers = Curl()->slistAppend(static_cast<curl_slist*>(m_headers), line);
  };
  append(header.c_str());
  // libcurl would otherwise wait for a "100 Continue" before a larger body.
  append("Expect:");
  append("Content-Type: application/json");
}

void HttpTransfer::SetSink(std::function<bool(const char*, size_t)> sink) { m_sink = std::move(sink); }

void HttpTransfer::SetProgress(std::function<void(int64_t, int64_t)> progress) { m_progress = std::move(progress); }

size_t HttpTransfer::OnWrite(char* bytes, size_t size, size_t count, void* self)
{
  auto* transfer = static_cast<HttpTransfer*>(self);
  const size_t length = size * count;
  // Returning 0 for a non-empty block makes libcurl end the transfer with a write error.
  if (transfer->m_sink)
    return transfer->m_sink(bytes, length) ? length : 0;
  if (transfer->m_body.size() + length > kBodyLimit) {
    transfer->m_overflow = true;
    return 0;
  }
  transfer->m_body.append(bytes, length);
  return length;
}

size_t HttpTransfer::OnHeader(char* bytes, size_t size, size_t count, void* self)
{
  auto* transfer = static_cast<HttpTransfer*>(self);
  const size_t length = size * count;
  const size_t nameLength = std::strlen(kResponseDigestHeader);
  // The line is not zero-terminated, so its length is tested before the colon is looked up. For
  // "X-Response-Digest: ab12" with its line end, nameLength is 17, the value starts at the space,
  // first is 1 and last is 4, which leaves "ab12".
  if (length > nameLength && bytes[nameLength] == ':' && strncasecmp(bytes, kResponseDigestHeader, nameLength) == 0) {
    std::string value(bytes + nameLength + 1, length - nameLength - 1);
    const size_t first = value.find_first_not_of(" \t");
    const size_t last = value.find_last_not_of(" \t\r\n");
    transfer->m_responseDigest = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
  }
  return length;
}

int HttpTransfer::OnTransferInfo(void* self, int64_t downTotal, int64_t downNow, int64_t /*upTotal*/, int64_t upNow)
{
  auto* transfer = static_cast<HttpTransfer*>(self);
  const int64_t moved = downNow + upNow;
  const int64_t now = NowMs();
  // m_lastMoved starts at -1, so the first call counts as a move even at 0 bytes and starts the
  // stall clock. Uploaded bytes count too, which keeps a long POST from looking stalled.
  if (moved != transfer->m_lastMoved) {
    transfer->m_lastMoved = moved;
    transfer->m_lastMoveTime = now;
    if (transfer->m_progress && downNow > 0)
      transfer->m_progress(downNow, downTotal);
  } else if (now - transfer->m_lastMoveTime > g_stallLimitMs) {
    transfer->m_stalled = true;
    // A non-zero return makes libcurl abort; it calls this function about once a second even when
    // idle, so a dead connection is noticed.
    return 1;
  }
  return 0;
}

TransferOutcome HttpTransfer::Perform()
{
  if (!m_easy)
    return {false, kStatusOther, Curl() ? "no transfer handle" : "libcurl.so.4 cannot be loaded"};
  if (!System::GetInternetConnectionProfile())
    return {false, kStatusNoNetwork, "no network connection"};
  CURL* easy = Easy(m_easy);
  const SCurl& curl = *Curl();
  char error[CURL_ERROR_SIZE] = {};
  curl.easySetopt(easy, CURLOPT_URL, m_url.c_str());
  curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Without this libcurl may use signals for its time limits, which does not suit a process with
  // several threads.
  curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
  // HTTPS only with a certificate that names the host and chains to the
  // system's roots (libcurl's defaults, stated so no caller loosens them).
  curl.easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // The body of a failure status is nobody's content.
  curl.easySetopt(easy, CURLOPT_FAILONERROR, 1L);
  curl.easySetopt(easy, CURLOPT_ERRORBUFFER, error);
  curl.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(g_stallLimitMs.load()));
  curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnWrite);
  curl.easySetopt(easy, CURLOPT_WRITEDATA, this);
  curl.easySetopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
  curl.easySetopt(easy, CURLOPT_HEADERDATA, this);
  // libcurl leaves the progress function uncalled unless this is 0, and stall detection depends on
  // it.
  curl.easySetopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl.easySetopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::OnTransferInfo);
  curl.easySetopt(easy, CURLOPT_XFERINFODATA, this);
  if (m_headers)
    curl.easySetopt(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(m_headers));
  if (m_post) {
    curl.easySetopt(easy, CURLOPT_POSTFIELDS, m_postBody.data());
    // The explicit size lets a body contain zero bytes; otherwise libcurl would measure it with
    // strlen.
    curl.easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_postBody.size()));
  }
  m_lastMoved = -1;
  m_lastMoveTime = NowMs();

  const CURLcode code = curl.easyPerform(easy);
  // With CURLOPT_FAILONERROR a 404 ends as CURLE_HTTP_RETURNED_ERROR, while a 302 ends as CURLE_OK
  // because redirects are not followed by default; both reach the range test and fail with their
  // own number.
  if (code == CURLE_OK || code == CURLE_HTTP_RETURNED_ERROR) {
    long httpStatus = 0;
    curl.easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &httpStatus);
    if (httpStatus >= 200 && httpStatus <= 299)
      return {true, int(httpStatus), std::string()};
    return {false, int(httpStatus), "HTTP status " + std::to_string(httpStatus)};
  }
  std::string message = error[0] ? error : curl.easyStrerror(code);
  // A stall shows up as an abort by callback, not as a timeout code, so the flag is tested as
  // well.
  if (m_stalled || code == CURLE_OPERATION_TIMEDOUT)
    return {false, kStatusTimedOut, m_stalled ? "no data moved within the time limit" : message};
  if (code == CURLE_COULDNT_RESOLVE_HOST)
    return {false, kStatusUnresolvedHost, message};
  if (code == CURLE_COULDNT_CONNECT)
    return {false, kStatusCannotConnect, message};
  if (m_overflow)
    message = "answer larger than " + std::to_string(kBodyLimit) + " bytes";
  return {false, kStatusOther, message};
}

} // namespace Platform::Companion
