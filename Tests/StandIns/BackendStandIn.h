#pragma once
#include "Tests/Common/HttpTestServer.h"

#include <cstdint>
#include <functional>
#include <string>

// A backend for running the program by hand or end to end: open-session is
// answered with a session and a player, any other command with no data,
// each answer stamped with the current time and signed with the
// application key. The "cmd" of every request is told to the journal.
class BackendStandIn {
public:
  using Journal = std::function<void(const std::string& line)>;

  // Port 0 takes an ephemeral port.
  BackendStandIn(std::string key, uint16_t port, Journal journal);
  uint16_t Port() const { return m_server.Port(); }

private:
  HttpScriptedAnswer Answer(const HttpServedRequest& request) const;

  std::string m_key;
  Journal m_journal;
  HttpTestServer m_server;
};
