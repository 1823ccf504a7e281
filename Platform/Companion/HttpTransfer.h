#pragma once
#include <cstdint>
#include <functional>
#include <string>

// One HTTP exchange of the backend companion over libcurl, run on the
// calling (worker) thread; https is checked against the system's
// certificates.
namespace Platform::Companion {

// The headers that carry the digest of a request's body and of its answer.
inline constexpr char kRequestDigestHeader[] = "X-Request-Digest";
inline constexpr char kResponseDigestHeader[] = "X-Response-Digest";

// Failure statuses beside an HTTP status outside 200-299; a failure of
// another kind (a connection closed early, an answer that is not HTTP)
// reports kStatusOther.
enum TransferStatus : int {
  kStatusOther = 0,
  kStatusNoNetwork = 600,
  kStatusUnresolvedHost = 601,
  kStatusCannotConnect = 602,
  kStatusTimedOut = 603,
};

// How long a transfer may move no byte before it fails as timed out; 0
// restores the default of 30 seconds.
void SetStallLimitForTests(int milliseconds);

struct TransferOutcome {
  bool succeeded = false;
  int status = kStatusOther;
  std::string message;
};

class HttpTransfer {
public:
  explicit HttpTransfer(const std::string& url);
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  // A POST of the body with its digest; without it the transfer is a GET.
  void SetPost(const std::string& body, const std::string& digest);
  // Where the answer's body goes; false stops the transfer. Without a sink
  // the body is kept (up to a limit) for Body().
  void SetSink(std::function<bool(const char* bytes, size_t length)> sink);
  void SetProgress(std::function<void(int64_t done, int64_t total)> progress);

  TransferOutcome Perform();

  const std::string& Body() const { return m_body; }
  const std::string& ResponseDigest() const { return m_responseDigest; }

private:
  static size_t OnWrite(char* bytes, size_t size, size_t count, void* self);
  static size_t OnHeader(char* bytes, size_t size, size_t count, void* self);
  static int OnTransferInfo(void* self, int64_t downTotal, int64_t downNow, int64_t upTotal, int64_t upNow);

  void* m_easy = nullptr;
  void* m_headers = nullptr;
  std::string m_url;
  std::string m_postBody;
  std::string m_body;
  std::string m_responseDigest;
  std::function<bool(const char*, size_t)> m_sink;
  std::function<void(int64_t, int64_t)> m_progress;
  int64_t m_lastMoved = -1;
  int64_t m_lastMoveTime = 0;
  bool m_post = false;
  bool m_stalled = false;
  bool m_overflow = false;
};

} // namespace Platform::Companion
