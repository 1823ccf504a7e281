/*
 * Serves scripted HTTP answers to tests from background threads. One thread accepts connections
 * and starts another for each, which reads a request, records it, asks the script for an answer
 * and closes the connection. The mutex guards the script and the recorded requests, which the
 * test's thread also uses. A single byte in the stop pipe wakes the threads waiting in poll. The
 * functions at the end run the companion's handlers on the calling thread until a condition holds
 * or time runs out.
 */
#include "Tests/Common/HttpTestServer.h"

#include "Platform/Companion/DownloaderCSharp.h"
#include "Platform/Companion/HandlerQueue.h"
#include "Platform/Companion/RequestCSharp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace {


// Waits for the connection or the stop pipe; false when the server stops
// or the peer is gone.
bool WaitReadable(int connection, int stopFd)
{
  pollfd fds[2] = {{connection, POLLIN, 0}, {stopFd, POLLIN, 0}};
  // Poll has no timeout, so a negative result, such as a signal's interruption, just starts the
  // wait again.
  while (poll(fds, 2, -1) < 0) {
  }
  // Stop wins even when data is waiting. A hang-up or error counts as readable, and the recv or
  // accept that follows reports it.
  return !(fds[1].revents & POLLIN) && (fds[0].revents & (POLLIN | POLLHUP | POLLERR));
}

void SendAllHttp(int connection, const std::string& bytes)
{
  size_t sent = 0;
  while (sent < bytes.size()) {
    // Without MSG_NOSIGNAL, a client that has hung up would raise SIGPIPE and end the test
    // process. One send may take part of the bytes, hence the loop.
    const ssize_t n = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0)
      return;
    sent += size_t(n);
  }
}

std::string LowerHttpName(std::string name)
{
  for (char& c : name)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

bool ReadHttpRequest(int connection, int stopFd, HttpServedRequest& request)
{
  std::string bytes;
  char chunk[4096];
  size_t headerEnd = std::string::npos;
  while ((headerEnd = bytes.find("\r\n\r\n")) == std::string::npos) {
    if (!WaitReadable(connection, stopFd))
      return false;
    const ssize_t n = recv(connection, chunk, sizeof(chunk), 0);
    if (n <= 0)
      return false;
    bytes.append(chunk, size_t(n));
  }
  size_t lineEnd = bytes.find("\r\n");
  const std::string requestLine = bytes.substr(0, lineEnd);
  const size_t space = requestLine.find(' ');
  request.method = requestLine.substr(0, space);
  // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 2 characters from 4,
  // "/a".
  request.target = requestLine.substr(space + 1, requestLine.rfind(' ') - space - 1);
  // The last header line ends at headerEnd, so the next start lies beyond it and the loop stops;
  // with no headers it is not entered.
  for (size_t at = lineEnd + 2; at < headerEnd; at = lineEnd + 2) {
    lineEnd = bytes.find("\r\n", at);
    const std::string line = bytes.substr(at, lineEnd - at);
    const size_t colon = line.find(':');
    if (colon == std::string::npos)
      continue;
    const size_t valueStart = line.find_first_not_of(' ', colon + 1);
    request.headers[LowerHttpName(line.substr(0, colon))] =
      valueStart == std::string::npos ? std::string() : line.substr(valueStart);
  }
  const auto length = request.headers.find("content-length");
  const size_t bodyLength = length == request.headers.end() ? 0 : std::stoul(length->second);
  // The reads above may already have taken in some or all of the body.
  request.body = bytes.substr(headerEnd + 4);
  while (request.body.size() < bodyLength) {
    if (!WaitReadable(connection, stopFd))
      return false;
    const ssize_t n = recv(connection, chunk, sizeof(chunk), 0);
    if (n <= 0)
      return false;
    request.body.append(chunk, size_t(n));
  }
  return true;
}

std::string HttpAnswerBytes(const HttpScriptedAnswer& answer)
{
  std::string bytes = "HTTP/1.1 " + std::to_string(answer.status) + " Scripted\r\n";
  // The length is that of the whole body even when it is cut: 10 bytes with cutAfter 4 announce 10
  // and send 4.
  bytes += "Content-Length: " + std::to_string(answer.body.size()) + "\r\nConnection: close\r\n";
  for (const auto& [name, value] : answer.headers)
    bytes += name + ": " + value + "\r\n";
  bytes += "\r\n";
  return bytes + answer.body.substr(0, answer.cutAfter);
}

} // namespace

HttpTestServer::HttpTestServer(uint16_t port) : m_port(port)
{
  m_listener = BindLoopbackPort(m_port);
  if (listen(m_listener, 16) != 0 || pipe(m_stopPipe) != 0)
    throw std::runtime_error("the HTTP test server cannot listen");
  // Started last, as Run uses the listener and the pipe at once.
  m_thread = std::thread([this] { Run(); });
}

HttpTestServer::~HttpTestServer()
{
  // The threads poll the pipe, so they must be joined before it is closed.
  Stop();
  close(m_stopPipe[0]);
  close(m_stopPipe[1]);
}

void HttpTestServer::Stop()
{
  // Lets the destructor follow an explicit Stop without joining twice.
  if (m_stopped)
    return;
  m_stopped = true;
  const char stop = 1;
  (void)!write(m_stopPipe[1], &stop, 1);
  // The accepting thread is joined first; after that nothing adds to m_connections, so the loop
  // can walk it without a lock.
  m_thread.join();
  for (std::thread& connection : m_connections)
    connection.join();
  close(m_listener);
}

std::string HttpTestServer::Url(const std::string& path) const
{
  return "http://127.0.0.1:" + std::to_string(m_port) + "/" + path;
}

void HttpTestServer::SetScript(Script script)
{
  std::lock_guard hold(m_mutex);
  m_script = std::move(script);
}

std::vector<HttpServedRequest> HttpTestServer::Requests() const
{
  std::lock_guard hold(m_mutex);
  return m_requests;
}

void HttpTestServer::Run()
{
  for (;;) {
    if (!WaitReadable(m_listener, m_stopPipe[0]))
      return;
    const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection >= 0)
      m_connections.emplace_back([this, connection] { Serve(connection); });
  }
}

void HttpTestServer::Serve(int connection)
{
  HttpServedRequest request;
  if (ReadHttpRequest(connection, m_stopPipe[0], request)) {
    Script script;
    {
      std::lock_guard hold(m_mutex);
      // Recorded before the answer is sent, so a client that has its answer will find its request
      // in Requests().
      m_requests.push_back(request);
      script = m_script;
    }
    // Outside the lock: a script may hold one answer back for another.
    const HttpScriptedAnswer answer = script ? script(request) : HttpScriptedAnswer{};
    // Stall comes before raw, and raw before closeEarly, when several are set. The stop byte is
    // not read from the pipe, so it wakes every stalled connection.
    if (answer.stall) {
      pollfd stop = {m_stopPipe[0], POLLIN, 0};
      while (poll(&stop, 1, -1) < 0) {
      }
    } else if (!answer.raw.empty()) {
      SendAllHttp(connection, answer.raw);
    } else if (!answer.closeEarly) {
      SendAllHttp(connection, HttpAnswerBytes(answer));
    }
  }
  close(connection);
}

bool PumpCompanionUntil(const std::function<bool()>& done)
{
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    // Handlers run before each check, so the condition sees their effects, and it is tested at
    // least once before giving up.
    Platform::Companion::RunHandlers();
    if (done())
      return true;
    if (std::chrono::steady_clock::now() > giveUp)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool SettleCompanionRequests()
{
  return PumpCompanionUntil([] { return Platform::Companion::RequestCSharp::InFlight() == 0; });
}

bool SettleCompanionDownloads()
{
  return PumpCompanionUntil([] { return Platform::Companion::DownloaderCSharp::InFlight() == 0; });
}
