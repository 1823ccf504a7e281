#pragma once
#include "Tests/Common/HttpTestServer.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// A backend for running the program by hand or end to end: open-session is
// answered with a session and a player, and every answer carries the given
// offer records (none by default), stamped with the current time and signed
// with the application key. The "cmd" of every request is told to the
// journal, a run of keep-alive refreshes that tell the same only once.
// Content packs, when given, are built at start and offered in every
// answer's content list ("dlc"); their archives are served at
// "/dlc/packs/<archive>".
class BackendStandIn {
public:
  using Journal = std::function<void(const std::string& line)>;

  // Port 0 takes an ephemeral port; offers is a JSON array of offer records
  // as the backend sends them, except that a record's "data" may be the
  // descriptor object itself (sent as its text) and a record without "end"
  // ends two days after each answer; contentPacks an array of {"name": pack,
  // "files": {name inside the pack: text}}, built in scratchFolder.
  BackendStandIn(std::string key, uint16_t port, Journal journal, nlohmann::json offers = nlohmann::json::array(),
                 const nlohmann::json& contentPacks = nlohmann::json::array(), const std::string& scratchFolder = {});
  uint16_t Port() const { return m_server.Port(); }

  // What the backend pushes besides offers: the members of pushed (such as
  // "warn", "events", "messages", "rewards", "lboards" with "lcid", or
  // "subscriptions") join every answer's data; a request naming the
  // leaderboards' content id ("lcid") is told to the journal as "backend
  // lcid <id>". Set before the first request.
  void SetPushedData(nlohmann::json pushed) { m_pushed = std::move(pushed); }
  // A content server listed ahead of the good one in the content list,
  // which answers an index archive ("*.PK2.zip") with 404 and any other
  // with a body that is no archive, told to the journal as "backend broken
  // pack <archive>": the client must fetch each from the next server. Set
  // before the first request.
  void PutBrokenMirrorFirst();
  // Errors the backend answers with: each of errors, {"cmd": a command's
  // name, "error": {"domain", "code", ...}, "count": how many (1),
  // "session": n (any)}, is the "error" of the answers to the first
  // requests whose commands begin with that name (a request takes the first
  // error that still has some to give), told to the journal as "backend
  // <cmd> error <domain> <code>". With "session" only requests of the n-th
  // session take it: those after the n-th open-session, up to the next.
  // Set before the first request.
  void SetErrors(nlohmann::json errors);
  // The backend keeps the client's blobs: those a request carries are kept
  // when they can be read (a changed one told to the journal as "backend
  // blob <name> <text>"), and the answer that opens a session hands the
  // kept ones back in its first command result ("ud" "blobs"), as the
  // client stores them (zlib, base64). offerStates
  // is the document of the "Offers" blob kept before the first request:
  // the offers' states the client keeps by offer "ID". Without this call no
  // blob is kept or handed back. Set before the first request.
  void KeepBlobs(const nlohmann::json& offerStates);

private:
  HttpScriptedAnswer Answer(const HttpServedRequest& request) const;
  nlohmann::json OffersAt(int64_t nowMs) const;
  void BuildContentPacks(const nlohmann::json& packs, const std::string& scratchFolder);
  // False when the request is not for an archive.
  bool AnswerContentArchive(const HttpServedRequest& request, HttpScriptedAnswer& answer) const;
  // One request's lines.
  void Tell(const std::vector<std::string>& lines) const;

  std::string m_key;
  Journal m_journal;
  // Each request is answered on a thread of its own.
  mutable std::mutex m_journalLock;
  mutable std::vector<std::string> m_lastTold;
  nlohmann::json m_offers;
  // Null without content packs.
  nlohmann::json m_contentList;
  std::map<std::string, std::string> m_archives;
  nlohmann::json m_pushed = nlohmann::json::object();
  nlohmann::json m_errors = nlohmann::json::array();
  // What the answers change, under one lock: requests come in on threads
  // of their own. The errors given count by error, then the sessions.
  mutable std::mutex m_stateLock;
  mutable std::vector<int> m_errorsGiven;
  mutable int m_sessionsOpened = 0;
  bool m_bKeepsBlobs = false;
  // The blobs' stored texts by name.
  mutable std::map<std::string, std::string> m_blobs;
  HttpTestServer m_server;
};
