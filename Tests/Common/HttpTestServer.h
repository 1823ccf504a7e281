#pragma once
#include "Tests/Common/LoopbackPort.h"
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// An HTTP server on 127.0.0.1 (an ephemeral port, no other address) for the
// companion and backend tests: each connection's request is read whole and
// answered as the script says, then the connection is closed.
struct HttpServedRequest {
  std::string method;
  std::string target;
  // Names in lower case.
  std::map<std::string, std::string> headers;
  std::string body;
};

struct HttpScriptedAnswer {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // Answer nothing and keep the connection open until the server stops.
  bool stall = false;
  // Close the connection without answering.
  bool closeEarly = false;
  // Sent as it is in place of an HTTP answer.
  std::string raw;
  // Announce the whole body but send only this many bytes of it.
  size_t cutAfter = std::string::npos;
};

class HttpTestServer {
public:
  using Script = std::function<HttpScriptedAnswer(const HttpServedRequest&)>;

  // Until a script is set, every request gets an empty 200 answer. Port 0
  // takes an ephemeral port.
  explicit HttpTestServer(uint16_t port = 0);
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  // Ends every connection, stalled ones too, and takes no more; after it a
  // client's transfer fails at once. The destructor stops it too.
  void Stop();
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  uint16_t Port() const { return m_port; }
  // "http://127.0.0.1:<port>/<path>"
  std::string Url(const std::string& path) const;
  void SetScript(Script script);
  std::vector<HttpServedRequest> Requests() const;

private:
  void Run();
  void Serve(int connection);

  int m_listener = -1;
  int m_stopPipe[2] = {-1, -1};
  uint16_t m_port = 0;
  mutable std::mutex m_mutex;
  Script m_script;
  std::vector<HttpServedRequest> m_requests;
  std::vector<std::thread> m_connections;
  std::thread m_thread;
  bool m_stopped = false;
};

// Runs the companion's game-thread handlers until the condition holds; false
// when it never did within a generous real time.
bool PumpCompanionUntil(const std::function<bool()>& done);
// Runs the companion's handlers until every request (download) it started
// has had its own, as a rig ends whatever way its test left: once the
// rig's server has stopped, what is still under way fails at once.
bool SettleCompanionRequests();
bool SettleCompanionDownloads();
