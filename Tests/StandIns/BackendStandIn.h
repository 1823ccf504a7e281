#pragma once
#include "Tests/Common/HttpTestServer.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>

// A backend for running the program by hand or end to end: open-session is
// answered with a session and a player, and every answer carries the given
// offer records (none by default), stamped with the current time and signed
// with the application key. The "cmd" of every request is told to the
// journal.
class BackendStandIn {
public:
  using Journal = std::function<void(const std::string& line)>;

  // Port 0 takes an ephemeral port; offers is a JSON array of offer records
  // as the backend sends them.
  BackendStandIn(std::string key, uint16_t port, Journal journal, nlohmann::json offers = nlohmann::json::array());
  uint16_t Port() const { return m_server.Port(); }

private:
  HttpScriptedAnswer Answer(const HttpServedRequest& request) const;

  std::string m_key;
  Journal m_journal;
  nlohmann::json m_offers;
  HttpTestServer m_server;
};
