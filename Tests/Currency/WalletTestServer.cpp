/*
 * Provides the network side for the wallet tests: a loopback server with a thread of its own,
 * ports that never answer properly, and a scope that replaces the clock and the resolver. The
 * server thread waits in Run, accepts a connection, reads until the client stops sending, stores
 * the message and replies by the current plan or, without one, with an answer per request id.
 * Connections are handled one after another on that thread. Messages, plan and lootbox state are
 * shared with the test's thread and guarded by m_mutex. PumpWalletUntil drives the sender from the
 * test's thread meanwhile.
 */
#include "WalletTestServer.h"

#include "Currency/Sender.h"
#include "Tools/RewardAnswerWriter.h"
#include "Platform/System/Clock.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace {

// Stops just before the digits, so a reader can take the length from where the match ends.
constexpr const char* kRequestIdField = "&request-id\n$";

sockaddr_in WalletServerLoopback(uint16_t port, const char* ip = "127.0.0.1")
{
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  if (inet_pton(AF_INET, ip, &address.sin_addr) != 1 || (ntohl(address.sin_addr.s_addr) >> 24) != 127)
    throw std::runtime_error("the wallet test server listens on loopback addresses only");
  return address;
}

// A listener at the port of another loopback address.
int ListenAlsoOn(const std::string& ip, uint16_t port)
{
  const sockaddr_in address = WalletServerLoopback(port, ip.c_str());
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 16) != 0) {
    // The descriptor exists if bind or listen failed, so it is closed before the throw.
    if (fd >= 0)
      close(fd);
    throw std::runtime_error("the wallet test server cannot listen on " + ip);
  }
  return fd;
}

// The ids of the request objects, each written as its "request-id" field.
std::vector<std::string> ServedRequestIds(const std::string& bytes)
{
  static const std::string kField = kRequestIdField;
  std::vector<std::string> ids;
  // For "$36" the 36 is read up to the line feed and the id is the 36 bytes after it. A length
  // line that is cut off ends the search, with the ids found so far returned.
  for (size_t at = bytes.find(kField); at != std::string::npos; at = bytes.find(kField, at + 1)) {
    const size_t lengthStart = at + kField.size();
    const size_t lineEnd = bytes.find('\n', lengthStart);
    if (lineEnd == std::string::npos)
      break;
    const size_t length = std::stoul(bytes.substr(lengthStart, lineEnd - lengthStart));
    ids.push_back(bytes.substr(lineEnd + 1, length));
  }
  return ids;
}

// One send may take just a part, so the loop goes on with the rest. MSG_NOSIGNAL turns a vanished
// client into an error instead of a signal that would end the test process; the rest is then
// dropped.
void SendAllToClient(int connection, const char* bytes, size_t length)
{
  while (length > 0) {
    const ssize_t sent = send(connection, bytes, length, MSG_NOSIGNAL);
    if (sent <= 0)
      return;
    bytes += sent;
    length -= size_t(sent);
  }
}

} // namespace

// Lists the kind of every request in the order of the ids. Headers and id fields are marked with
// their positions, sorted, and each id takes the last header before it. In
// "!create\n1\n&request-id..." the marks are (0, create) and (10, empty), which gives "create".
std::vector<std::string> WalletRequestKinds(const std::string& bytes)
{
  static const char* const kKinds[] = {"create", "migrate", "login", "logout", "get",
                                       "reward", "custom",  "reset", "save",   "log"};
  std::vector<std::pair<size_t, std::string>> marks;
  for (const char* kind : kKinds) {
    // The line feed belongs to the pattern, so "!log" does not match the start of "!login" or
    // "!logout".
    const std::string header = std::string("!") + kind + "\n";
    for (size_t at = bytes.find(header); at != std::string::npos; at = bytes.find(header, at + 1))
      marks.emplace_back(at, kind);
  }
  static const std::string kIdField = kRequestIdField;
  for (size_t at = bytes.find(kIdField); at != std::string::npos; at = bytes.find(kIdField, at + 1))
    marks.emplace_back(at, std::string());
  std::sort(marks.begin(), marks.end());
  std::vector<std::string> kinds;
  std::string current;
  for (const auto& [at, kind] : marks) {
    // An empty kind stands for an id field.
    if (kind.empty())
      kinds.push_back(current);
    else
      current = kind;
  }
  return kinds;
}

// The further listeners use m_port, so the main one is bound first. The thread starts last because
// Run uses the listeners and the pipe at once.
WalletTestServer::WalletTestServer(std::string key, int64_t serverTime, uint16_t port, std::vector<std::string> alsoOn)
    : m_key(std::move(key)), m_serverTime(serverTime), m_port(port)
{
  m_listener = BindLoopbackPort(m_port);
  if (listen(m_listener, 16) != 0 || pipe2(m_stopPipe, O_CLOEXEC) != 0)
    throw std::runtime_error("the wallet test server cannot listen");
  for (const std::string& ip : alsoOn)
    m_alsoListeners.push_back(ListenAlsoOn(ip, m_port));
  m_thread = std::thread([this] { Run(); });
}

// The byte wakes the thread from either of its polls. Descriptors are closed after the join, since
// the thread uses them until then, and m_stalled is filled there without a lock. A reply being
// sent is not interrupted, so the client of an endless one has to be gone before this runs.
WalletTestServer::~WalletTestServer()
{
  const char stop = 1;
  (void)!write(m_stopPipe[1], &stop, 1);
  m_thread.join();
  for (int fd : m_stalled)
    close(fd);
  close(m_listener);
  for (int fd : m_alsoListeners)
    close(fd);
  close(m_stopPipe[0]);
  close(m_stopPipe[1]);
}

// Applies to messages whose reading finishes later; one already being answered keeps the plan that
// Serve copied.
void WalletTestServer::SetPlan(Plan plan)
{
  std::lock_guard lock(m_mutex);
  m_plan = std::move(plan);
}

// Returns a copy, as the server thread may append at any moment.
std::vector<SServedMessage> WalletTestServer::Messages() const
{
  std::lock_guard lock(m_mutex);
  return m_messages;
}

Tools::SWalletResponse WalletTestServer::AnswerTo(const std::string& requestId) const
{
  Tools::SWalletResponse answer;
  answer.requestId = requestId;
  answer.time = m_serverTime;
  return answer;
}

// One answer per id, in the order of the message. A message without ids gets an empty reply.
std::string WalletTestServer::AnswerAll(const SServedMessage& message) const
{
  std::string bytes;
  for (const std::string& id : message.requestIds)
    bytes += Write(AnswerTo(id));
  return bytes;
}

// Plays a server that holds one lootbox: a get reports it until a consume that names its id takes
// it away.
void WalletTestServer::ServeLootbox(std::string id, std::string rewards)
{
  {
    // The lock ends with this block because SetPlan takes the same mutex.
    std::lock_guard lock(m_mutex);
    m_lootbox = {std::move(id), std::move(rewards)};
  }
  SetPlan([this](const SServedMessage& message) {
    std::string extra;
    // The kinds are recognised by plain text search over the whole message, so the wanted words
    // must appear unpacked.
    if (message.bytes.find("lootbox") != std::string::npos) {
      std::lock_guard lock(m_mutex);
      // An empty id means that the box was already consumed. It is tested first because searching
      // for an empty text would succeed in any message.
      const bool named = !m_lootbox.id.empty() && message.bytes.find(m_lootbox.id) != std::string::npos;
      if (message.bytes.find("consume") != std::string::npos && named) {
        ++m_lootbox.consumes;
        // From here on a get is still counted but carries no rewards.
        m_lootbox.id.clear();
      } else if (message.bytes.find("get") != std::string::npos) {
        ++m_lootbox.gets;
        if (!m_lootbox.id.empty())
          extra = "{\"rewards\":" + Tools::JsonString(m_lootbox.rewards) + ",\"id\":" + Tools::JsonString(m_lootbox.id) +
                  "}";
      }
    }
    std::string bytes;
    // The extra part goes into every answer of the message, not just the one for the get.
    for (const std::string& requestId : message.requestIds) {
      Tools::SWalletResponse answer = AnswerTo(requestId);
      if (!extra.empty())
        answer.extra = extra;
      bytes += Write(answer);
    }
    return SServerReply{bytes};
  });
}

int WalletTestServer::LootboxGets() const
{
  std::lock_guard lock(m_mutex);
  return m_lootbox.gets;
}

int WalletTestServer::LootboxConsumes() const
{
  std::lock_guard lock(m_mutex);
  return m_lootbox.consumes;
}

void WalletTestServer::Run()
{
  // The stop pipe stays at index 0, which the loop tests first, so a pending stop wins over new
  // connections.
  std::vector<pollfd> watched = {{m_stopPipe[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
  for (int fd : m_alsoListeners)
    watched.push_back({fd, POLLIN, 0});
  for (;;) {
    // A failed poll, such as one interrupted by a signal, is simply repeated.
    if (poll(watched.data(), watched.size(), -1) < 0)
      continue;
    if (watched[0].revents)
      return;
    for (size_t i = 1; i < watched.size(); ++i)
      if (watched[i].revents)
        Accept(watched[i].fd);
  }
}

void WalletTestServer::Accept(int listener)
{
  const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (connection >= 0)
    Serve(connection);
}

// There is no length to go by: the message is complete when the client closes its sending side and
// recv returns 0. A receive error or a stop gives false.
bool WalletTestServer::ReadMessage(int connection, std::string& bytes)
{
  char chunk[4096];
  for (;;) {
    pollfd watched[2] = {{connection, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
    if (poll(watched, 2, -1) < 0)
      continue;
    // The stop byte is left in the pipe, so that Run finds it too and returns.
    if (watched[1].revents)
      return false;
    const ssize_t received = recv(connection, chunk, sizeof(chunk), 0);
    if (received <= 0)
      return received == 0;
    bytes.append(chunk, size_t(received));
  }
}

void WalletTestServer::Serve(int connection)
{
  SServedMessage message;
  sockaddr_in local{};
  socklen_t localLength = sizeof(local);
  char ip[INET_ADDRSTRLEN] = {};
  // The local end of the connection is the address the client chose, which matters when the server
  // listens on several.
  if (getsockname(connection, reinterpret_cast<sockaddr*>(&local), &localLength) == 0 &&
      inet_ntop(AF_INET, &local.sin_addr, ip, sizeof(ip)))
    message.local = ip;
  if (!ReadMessage(connection, message.bytes)) {
    close(connection);
    return;
  }
  message.requestIds = ServedRequestIds(message.bytes);
  Plan plan;
  {
    // Stored before the reply goes out, so a test that has its answer finds the message in
    // Messages. The plan is copied and called after the lock is released, because plans such as
    // the lootbox one lock the mutex themselves.
    std::lock_guard lock(m_mutex);
    m_messages.push_back(message);
    plan = m_plan;
  }
  const SServerReply reply = plan ? plan(message) : SServerReply{AnswerAll(message)};
  if (reply.trickle) {
    const int on = 1;
    // Without this the system could gather the single bytes into larger packets.
    setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    for (char byte : reply.bytes)
      SendAllToClient(connection, &byte, 1);
  } else {
    SendAllToClient(connection, reply.bytes.data(), reply.bytes.size());
  }
  if (reply.endless) {
    const std::string filler(size_t(64) << 10, '0');
    // Runs until send fails, which happens when the client closes the connection.
    while (send(connection, filler.data(), filler.size(), MSG_NOSIGNAL) > 0) {
    }
  }
  // Kept open without another byte until the destructor closes it, so the client sees neither data
  // nor an end.
  if (reply.stall)
    m_stalled.push_back(connection);
  else
    close(connection);
}

Platform::Net::SAddress WalletLoopbackAddress(uint16_t port, const char* ip)
{
  Platform::Net::SAddress address;
  address.family = AF_INET;
  address.type = SOCK_STREAM;
  address.protocol = IPPROTO_TCP;
  const sockaddr_in loopback = WalletServerLoopback(port, ip);
  std::memcpy(&address.storage, &loopback, sizeof(loopback));
  address.length = sizeof(loopback);
  return address;
}

// Makes a port on which a further connect hangs. Nothing is ever accepted, so finished connections
// stay in the queue and fill it.
FullBacklogPort::FullBacklogPort()
{
  m_fd = BindLoopbackPort(m_port);
  if (listen(m_fd, 0) != 0)
    throw std::runtime_error("the full listener cannot listen");
  // Connect until one connection stays in progress: the queue is full then.
  const sockaddr_in address = WalletServerLoopback(m_port);
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // Kept open, since closing a filler could free its place.
    m_fillers.push_back(filler);
    if (connect(filler, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
      continue;
    pollfd watched{filler, POLLOUT, 0};
    // No event within 300 ms means that the connect is still pending, so the queue has no room
    // left. Any event lets the next attempt begin.
    if (poll(&watched, 1, 300) == 0)
      return;
  }
  throw std::runtime_error("the listener's backlog never filled");
}

FullBacklogPort::~FullBacklogPort()
{
  for (int fd : m_fillers)
    close(fd);
  close(m_fd);
}

// Replaces process-wide sources, so just one scope should exist at a time.
WalletNetScope::WalletNetScope()
{
  Platform::System::SetTickSource([this] { return m_tick.load(); });
  Platform::System::SetWallClockSource([] { return kWalletDeviceMs * 1000; });
  Platform::Net::SetResolver(
      [this](const std::string& host, const std::string& port) { return Resolve(host, port); });
}

// The tick source and the resolver refer to this object, so they are taken out before it goes.
WalletNetScope::~WalletNetScope()
{
  Platform::Net::SetResolver(nullptr);
  Platform::System::SetWallClockSource(nullptr);
  Platform::System::SetTickSource(nullptr);
}

void WalletNetScope::SetHost(const std::string& host, Platform::Net::AddressList list)
{
  std::lock_guard lock(m_mutex);
  m_hosts[host] = std::move(list);
}

// The count is compared with all lookups since the scope began, not with those still to come. A
// negative count lets every lookup through.
void WalletNetScope::Hold(int count)
{
  {
    std::lock_guard lock(m_mutex);
    m_allowed = count;
  }
  m_released.notify_all();
}

int WalletNetScope::Answered()
{
  std::lock_guard lock(m_mutex);
  return m_answered;
}

std::optional<Platform::Net::AddressList> WalletNetScope::Resolve(const std::string& host, const std::string& port)
{
  std::unique_lock lock(m_mutex);
  ++m_resolutions;
  // With Hold(1) the first lookup makes the total 1 and passes; the second makes it 2 and waits.
  // The wait gives up the mutex, so Hold and Answered can run meanwhile.
  m_released.wait(lock, [&] { return m_allowed < 0 || m_resolutions <= m_allowed; });
  ++m_answered;
  const auto known = m_hosts.find(host);
  // A registered list is returned as it is, without looking at the port asked for.
  if (known != m_hosts.end())
    return known->second;
  if (host == "127.0.0.1")
    return Platform::Net::AddressList{WalletLoopbackAddress(uint16_t(std::stoi(port)))};
  return std::nullopt;
}

// Checks the condition before every Poll, so no step runs once it holds.
bool PumpWalletUntil(currency::Sender& sender, const std::function<bool()>& done)
{
  // Uses real time rather than the scope's tick, so a test that stops the clock still gives up
  // after 30 seconds.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp)
      return false;
    sender.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
