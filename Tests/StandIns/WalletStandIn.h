#pragma once
#include "Tests/Currency/WalletTestServer.h"

#include <cstdint>
#include <functional>
#include <string>

// A wallet server for running the program by hand or end to end: it keeps
// accounts as the game expects of its server. A CREATE gets a new player
// token, a LOGIN a session of a passive account, any other request a plain
// success, each answer signed at the current time. Every request it serves
// is told to the journal as one line.
class WalletStandIn {
public:
  using Journal = std::function<void(const std::string& line)>;

  // Port 0 takes an ephemeral port.
  WalletStandIn(std::string key, uint16_t port, Journal journal);
  uint16_t Port() const { return m_server.Port(); }

private:
  SServerReply Answer(const SServedMessage& message);

  Journal m_journal;
  // Only the server's thread counts them.
  int m_players = 0;
  int m_sessions = 0;
  WalletTestServer m_server;
};
