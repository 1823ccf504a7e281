#pragma once
#include "Tests/Currency/WalletTestServer.h"
#include "Tests/StandIns/WalletStandInAnswers.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// A wallet server for running the program by hand or end to end: it keeps
// accounts as the game expects of its server. A CREATE gets a new player
// token, a LOGIN a session of a passive account (or of an active one, when
// asked for), a loot box asked for
// ("lootbox" of type "get") the given box, any other request a plain
// success, each answer signed at the current time; the plan adds login
// flags, promo codes and a verdict (WalletStandInAnswers.h). An active
// account's server keeps what its consumed boxes granted and names it in
// every later "get" among the player's state, as the game's reconciliation
// expects of its server. Every request it serves is told to the journal as
// one line.
class WalletStandIn {
public:
  using Journal = std::function<void(const std::string& line)>;

  // Port 0 takes an ephemeral port. lootbox is the answer's extra object for
  // a box asked for ("rewards" and "id"), given from the lootboxFromGet-th
  // "get" on (as for a box bought after the first looks); empty gives no box.
  WalletStandIn(std::string key, uint16_t port, Journal journal, std::string lootbox = {}, int lootboxFromGet = 1,
                bool active = false, SWalletStandInPlan plan = {});
  uint16_t Port() const { return m_server.Port(); }

private:
  SServerReply Answer(const SServedMessage& message);
  // A box's rewards become the server's state once the box is consumed.
  void KeepGrants(const std::string& box);

  // The boxes handed out, by id, until consumed; what consumed boxes granted.
  std::map<std::string, std::string> m_boxesOut;
  std::map<std::string, uint64_t> m_granted;

  Journal m_journal;
  std::string m_lootbox;
  int m_lootboxFromGet;
  bool m_bActive;
  SWalletStandInPlan m_plan;
  // Only the server's thread counts them.
  int m_players = 0;
  int m_sessions = 0;
  int m_lootboxGets = 0;
  int m_gets = 0;
  std::vector<int> m_verdictsGiven; // by verdict of the plan
  std::vector<int> m_verdictsPassed; // the requests each let pass first
  WalletTestServer m_server;
};
