/*
 * Answers a client's HTTP requests as the game's backend and content server would, and tells a
 * journal what was asked. A GET under the pack paths is served from zip archives built in the
 * constructor; anything else is read as a JSON command and answered from the offers, blobs,
 * planned errors and pushed values held here. One lock covers the command state and a second one
 * the journal. SetErrors, KeepBlobs and PutBrokenMirrorFirst take neither, so they belong before
 * the first request.
 */
#include "Tests/StandIns/BackendStandIn.h"

#include "Platform/Companion/HttpTransfer.h"
#include "Platform/Companion/Sha256.h"
#include "Tests/StandIns/StandInClock.h"
#include "Currency/Base64.h"
#include "Tools/ContentPackWriter.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

BackendStandIn::BackendStandIn(std::string key, uint16_t port, Journal journal, nlohmann::json offers,
                               const nlohmann::json& contentPacks, const std::string& scratchFolder)
    : m_key(std::move(key)), m_journal(std::move(journal)), m_offers(std::move(offers)), m_server(port)
{
  // The content list needs the server's address, so it is built after the server exists, and the
  // script is set last so that no request is answered from a half-built list.
  BuildContentPacks(contentPacks, scratchFolder);
  m_server.SetScript([this](const HttpServedRequest& request) { return Answer(request); });
}

void BackendStandIn::BuildContentPacks(const nlohmann::json& packs, const std::string& scratchFolder)
{
  // Without packs the content list stays null, and answers then carry no "dlc" entry.
  if (!packs.is_array() || packs.empty())
    return;
  nlohmann::json files = nlohmann::json::object();
  for (const nlohmann::json& pack : packs) {
    std::vector<std::pair<std::string, std::string>> contents;
    if (pack.contains("files") && pack["files"].is_object())
      for (const auto& [name, text] : pack["files"].items())
        contents.emplace_back(name, text.is_string() ? text.get<std::string>() : text.dump());
    std::vector<Tools::ContentPackArchive> archives;
    std::string error;
    const std::string name = pack.value("name", "");
    if (!Tools::MakeContentPackArchives(name, contents, scratchFolder.empty() ? "." : scratchFolder, archives, error))
      throw std::runtime_error("content pack " + name + ": " + error);
    for (const Tools::ContentPackArchive& archive : archives) {
      const std::string content(archive.content.begin(), archive.content.end());
      // The hash is taken over the unpacked content but the size is that of the zip, the bytes
      // that go over the wire.
      files[archive.name] = {{"p", "packs"}, {"h", Platform::Companion::Sha256Hex(content)}, {"s", archive.zip.size()}};
      m_archives[archive.name] = std::string(archive.zip.begin(), archive.zip.end());
    }
  }
  m_contentList = {{"cid", "standin-content"}, {"href", {m_server.Url("dlc")}}, {"files", files}};
}

// The journal is called with the lock held, so the lines of one request stay together; it must not
// call back into Tell. A refresh is dropped only when all its lines equal the last ones told, so
// one with a new blob still appears.
void BackendStandIn::Tell(const std::vector<std::string>& lines) const
{
  std::lock_guard hold(m_journalLock);
  // The client keeps its session alive every few seconds: a long run would
  // otherwise be mostly these lines.
  const bool repeated = lines == m_lastTold && !lines.empty() && lines.front() == "backend refresh";
  m_lastTold = lines;
  if (!repeated)
    for (const std::string& line : lines)
      m_journal(line);
}

// Lists an address under /broken ahead of the working one. Without a content list this does
// nothing.
void BackendStandIn::PutBrokenMirrorFirst()
{
  if (m_contentList.is_object())
    m_contentList["href"].insert(m_contentList["href"].begin(), m_server.Url("broken"));
}

// Returns false when the request is for no pack, and Answer then reads it as a command. An unknown
// pack name is still handled here, with a 404.
bool BackendStandIn::AnswerContentArchive(const HttpServedRequest& request, HttpScriptedAnswer& answer) const
{
  constexpr char kBroken[] = "/broken/packs/";
  if (request.method == "GET" && request.target.rfind(kBroken, 0) == 0) {
    // sizeof counts the closing zero of the literal, so one is taken off: the prefix has 14
    // characters and the name starts at offset 14.
    const std::string name = request.target.substr(sizeof kBroken - 1);
    Tell({"backend broken pack " + name});
    const std::string index = ".PK2.zip";
    // The broken mirror fails in two ways: names ending in .PK2.zip are not found, others get a
    // body that is no zip. The length is checked first, since the subtraction would wrap for a
    // shorter name.
    if (name.size() >= index.size() && name.compare(name.size() - index.size(), index.size(), index) == 0)
      answer.status = 404;
    else
      answer.body = "no archive here";
    return true;
  }
  constexpr char kPrefix[] = "/dlc/packs/";
  if (request.method != "GET" || request.target.rfind(kPrefix, 0) != 0)
    return false;
  const std::string name = request.target.substr(sizeof kPrefix - 1);
  Tell({"backend pack " + name});
  const auto found = m_archives.find(name);
  if (found == m_archives.end())
    answer.status = 404;
  else
    answer.body = found->second;
  return true;
}

// Works on a copy, so the stored offers keep their form. An offer without an end gets one two days
// (172,800,000 ms) after the given time, and since each answer computes it afresh, such an offer
// never runs out.
nlohmann::json BackendStandIn::OffersAt(int64_t nowMs) const
{
  constexpr int64_t kTwoDaysMs = 2 * 24 * 3600 * 1000LL;
  nlohmann::json offers = m_offers;
  for (nlohmann::json& offer : offers) {
    if (!offer.is_object())
      continue;
    // Offers may be written with "data" as an object for ease of reading; it is sent as JSON text.
    if (const auto data = offer.find("data"); data != offer.end() && data->is_object())
      *data = data->dump();
    if (!offer.contains("end"))
      offer["end"] = nowMs + kTwoDaysMs;
  }
  return offers;
}

void BackendStandIn::SetErrors(nlohmann::json errors)
{
  m_errors = errors.is_array() ? std::move(errors) : nlohmann::json::array();
  // One counter per planned error, at the same index, all starting at zero. The size is read after
  // the new list is in place.
  m_errorsGiven.assign(m_errors.size(), 0);
}

namespace {

// A blob's text as the client stores it: zlib, then base64.
std::string PackedBlob(const std::string& text)
{
  // compressBound gives the largest size the result can have. compress then puts the real length
  // into size, and the string is cut to it before encoding.
  uLongf size = compressBound(uLong(text.size()));
  std::string packed(size, '\0');
  if (compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
               uLong(text.size())) != Z_OK)
    return {};
  packed.resize(size);
  return currency::Base64Encode(packed);
}

// Empty when the text is no packed blob.
std::string UnpackedBlob(const std::string& stored)
{
  const std::string packed = currency::Base64Decode(stored);
  // Room for 1 MiB of text. A longer one makes uncompress fail and so counts as unreadable.
  std::string text(1 << 20, '\0');
  uLongf size = uLongf(text.size());
  if (uncompress(reinterpret_cast<Bytef*>(text.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                 uLong(packed.size())) != Z_OK)
    return {};
  text.resize(size);
  return text;
}

} // namespace

// Turns on the keeping of blobs for later sessions. Offer states that are not an object seed
// nothing, but blobs are kept all the same.
void BackendStandIn::KeepBlobs(const nlohmann::json& offerStates)
{
  m_bKeepsBlobs = true;
  if (offerStates.is_object())
    m_blobs["Offers"] = PackedBlob(offerStates.dump());
}

HttpScriptedAnswer BackendStandIn::Answer(const HttpServedRequest& request) const
{
  if (HttpScriptedAnswer archive; AnswerContentArchive(request, archive))
    return archive;
  std::lock_guard holdState(m_stateLock);
  // With exceptions turned off a bad body gives a value that is no object, so the command's name
  // becomes "unknown" and an ordinary answer still goes out.
  const nlohmann::json envelope = nlohmann::json::parse(request.body, nullptr, false);
  const auto command = envelope.is_object() ? envelope.find("cmd") : envelope.end();
  const std::string name =
    command != envelope.end() && command->is_string() ? command->get<std::string>() : std::string("unknown");
  // What the request is told to the journal as, in order.
  std::vector<std::string> told = {"backend " + name};
  // The leaderboards' content id the client names again, once it has one.
  if (envelope.is_object() && envelope.contains("data") && envelope["data"].is_object()) {
    const nlohmann::json& sent = envelope["data"];
    if (sent.contains("lcid") && sent["lcid"].is_string())
      told.push_back("backend lcid " + sent["lcid"].get<std::string>());
    if (m_bKeepsBlobs && sent.contains("blobs") && sent["blobs"].is_object())
      for (const auto& [blob, stored] : sent["blobs"].items()) {
        // The client names an empty blob "null".
        if (!stored.is_string() || stored.get<std::string>() == "null") {
          m_blobs.erase(blob);
          continue;
        }
        // Only what the client could read back is kept.
        const std::string text = UnpackedBlob(stored.get<std::string>());
        // The empty test comes first, so an unreadable blob leaves no entry behind. A blob equal
        // to the kept one is not told again.
        if (text.empty() || m_blobs[blob] == stored.get<std::string>())
          continue;
        m_blobs[blob] = stored.get<std::string>();
        told.push_back("backend blob " + blob + " " + text);
      }
  }
  nlohmann::json data = nlohmann::json::object();
  if (name.rfind("open-session", 0) == 0) {
    data = {{"sid", "standin-session"}, {"pid", "standin-player"}};
    // Counted before the planned errors are looked at, so an error with session 1 can already hit
    // the command that opens the first session.
    ++m_sessionsOpened;
  }
  data["stamp"] = StandInNowMs();
  // Every answer names the offers' content, else the client drops them.
  if (!m_offers.empty()) {
    data["offers"] = OffersAt(data["stamp"].get<int64_t>());
    data["ocid"] = "standin-offers";
  }
  if (!m_contentList.is_null())
    data["dlc"] = m_contentList;
  // One result per command of the request, in its order, as the backend
  // answers; then what it pushes.
  data["ccrd"] = nlohmann::json::array();
  // Commands are joined by colons: "a:b" gives two empty results. At the last part find returns
  // npos, min turns that into the length, and the next start lies past the end. A name always
  // gives at least one result, which the blobs below rely on.
  for (size_t from = 0; from <= name.size();) {
    const size_t to = std::min(name.find(':', from), name.size());
    data["ccrd"].push_back(nlohmann::json::object());
    from = to + 1;
  }
  // A new session starts from what the backend kept.
  if (m_bKeepsBlobs && name.rfind("open-session", 0) == 0) {
    nlohmann::json blobs = nlohmann::json::object();
    for (const auto& [blob, stored] : m_blobs)
      blobs[blob] = stored;
    data["ccrd"][0]["ud"] = {{"blobs", blobs}};
  }
  // Pushed values come after the others and replace entries of the same name.
  if (m_pushed.is_object())
    for (const auto& [key, value] : m_pushed.items())
      data[key] = value;
  // The first planned error that fits is used, at most one per answer. Its "cmd" is a prefix, and
  // a missing one fits every command; "count" defaults to 1. With a count of 2, two fitting
  // requests get the error and the third moves on to the next entry.
  for (size_t e = 0; e < m_errors.size(); ++e) {
    const nlohmann::json& planned = m_errors[e];
    if (!planned.is_object() || !planned.contains("error") || !planned["error"].is_object())
      continue;
    const std::string prefix = planned.value("cmd", std::string());
    if (m_errorsGiven[e] >= planned.value("count", 1) || name.rfind(prefix, 0) != 0)
      continue;
    if (const auto session = planned.find("session");
        session != planned.end() && session->is_number_integer() && session->get<int>() != m_sessionsOpened)
      continue;
    ++m_errorsGiven[e];
    const nlohmann::json& error = planned["error"];
    data["error"] = error;
    told.push_back("backend " + name + " error " + error.value("domain", std::string()) + " " +
                   std::to_string(error.value("code", 0)));
    break;
  }
  Tell(told);
  HttpScriptedAnswer answer;
  answer.body = nlohmann::json{{"status", "ok"}, {"data", data}}.dump();
  // The digest covers the key followed by the exact body text, so the body must be final before
  // this line.
  answer.headers = {{Platform::Companion::kResponseDigestHeader, Platform::Companion::Sha256Hex(m_key + answer.body)}};
  return answer;
}
