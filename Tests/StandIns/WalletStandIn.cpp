/*
 * Answers the game's wallet messages from a plan and a few counters, one signed answer per
 * request, joined into one reply. The test server calls Answer for each message. Answer gets the
 * requests' kinds and the text of custom commands from the raw bytes, fills in each answer by
 * kind, lets a verdict of the plan turn it into an error, then tells the journal. Boxes link
 * requests across messages: one handed out to an active account is remembered by id, consuming it
 * passes its rewards to KeepGrants, and later "get" answers carry the resulting counts.
 */
#include "Tests/StandIns/WalletStandIn.h"

#include "Tests/StandIns/StandInClock.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <zlib.h>

namespace {

// Shared by Answer, which appends a running number to make a token, and CarriedPlayer, which finds
// the token again by this prefix and the digits after it. A token of another shape would not be
// recognised in later messages.
constexpr const char* kPlayerPrefix = "standin-player-";
// A request's texts are small; a longer one is not inflated.
constexpr size_t kMaxText = 1 << 20;

// The text written after the named field ("&name\n$<length>\n<text>"), or
// empty.
std::string NamedText(const std::string& bytes, const std::string& name)
{
  // For "device", the bytes "&device\n$3\nabc\n" give "abc". The "$" must follow the name at once.
  // A deflated text has a line end right after its "$", so it counts as an empty length and gives
  // an empty result.
  const std::string field = "&" + name + "\n$";
  const size_t at = bytes.find(field);
  if (at == std::string::npos)
    return {};
  const size_t start = at + field.size();
  const size_t lineEnd = bytes.find('\n', start);
  if (lineEnd == std::string::npos || lineEnd == start)
    return {};
  size_t length = 0;
  for (size_t i = start; i < lineEnd; ++i) {
    // The length is compared before it grows by another digit, so it cannot overflow: in a message
    // of 50 bytes, "999" is refused at its third digit, when 99 is already past the size. A length
    // only somewhat too large is cut by substr at the end of the message.
    if (!std::isdigit(static_cast<unsigned char>(bytes[i])) || length > bytes.size())
      return {};
    length = length * 10 + size_t(bytes[i] - '0');
  }
  return bytes.substr(lineEnd + 1, length);
}

// The number written after the named field ("&name\n+<digits>"), or empty.
std::string NamedNumber(const std::string& bytes, const std::string& name)
{
  // The "+" is part of what is searched for, so a value written with any other mark gives an empty
  // text. The digits stay text, which spares a range check.
  const std::string field = "&" + name + "\n+";
  const size_t at = bytes.find(field);
  if (at == std::string::npos)
    return {};
  const size_t start = at + field.size();
  size_t end = start;
  while (end < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[end])))
    ++end;
  return bytes.substr(start, end - start);
}

// The player token this server gave that the message carries, or "none".
std::string CarriedPlayer(const std::string& bytes)
{
  // The whole message is searched and the first token wins, so every request of one message is
  // told with the same player.
  const size_t at = bytes.find(kPlayerPrefix);
  if (at == std::string::npos)
    return "none";
  size_t end = at + std::string(kPlayerPrefix).size();
  while (end < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[end])))
    ++end;
  return bytes.substr(at, end - at);
}

// The bytes a raw deflate stream holds, or empty.
std::string Inflated(const std::string& packed, size_t length)
{
  z_stream stream{};
  // The length is checked first, so an oversized claim costs neither an allocation nor a zlib
  // state that would need inflateEnd. Negative window bits tell zlib to expect raw deflate data
  // without header or checksum.
  if (length > kMaxText || inflateInit2(&stream, -15) != Z_OK)
    return {};
  std::string text(length, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = uInt(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(text.data());
  stream.avail_out = uInt(text.size());
  const int result = inflate(&stream, Z_FINISH);
  inflateEnd(&stream);
  // The stream must end exactly when the buffer is full. A stream shorter or longer than the
  // stated length gives an empty text instead of a padded or cut one.
  return result == Z_STREAM_END && stream.avail_out == 0 ? text : std::string();
}

// The command and the body of each "custom" request of the message, in
// order, read from the wire form: headers ("!type\n<count>\n"), names
// ("&name\n"), texts and bytes ("$" or ":", then "<length>\n<data>\n", or
// "\n<deflate\n<stored>\n<length>\n<data>\n"); anything else is one line.
// The token's own text is not one of them.
std::vector<std::string> CustomCommands(const std::string& bytes)
{
  // Texts gather from a "custom" header until the "request-id" name, which closes the request. The
  // texts "lootbox" and {"type":"get"} become the one command: lootbox {"type":"get"}.
  std::vector<std::string> commands;
  std::vector<std::string> texts;
  bool inCustom = false, inToken = false;
  size_t at = 0;
  auto line = [&bytes, &at] {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos)
      end = bytes.size();
    const std::string text = bytes.substr(at, end - at);
    at = end + 1;
    return text;
  };
  while (at < bytes.size()) {
    const char mark = bytes[at++];
    if (mark == '!') {
      const std::string type = line();
      line();
      // Stays set through headers nested in the custom request; only "request-id" clears it.
      inCustom = inCustom || type == "custom";
      inToken = type == "token";
    } else if (mark == '&') {
      // line() has to come first in the condition: it moves past the name even outside a custom
      // request, and otherwise the name's own letters would be read as marks.
      if (line() == "request-id" && inCustom) {
        std::string command;
        for (const std::string& text : texts)
          command += (command.empty() ? "" : " ") + text;
        commands.push_back(command);
        texts.clear();
        inCustom = false;
      }
    } else if (mark == '$' || mark == ':') {
      const bool deflated = bytes.compare(at, 10, "\n<deflate\n") == 0;
      at += deflated ? 10 : 0;
      const size_t stored = std::strtoull(line().c_str(), nullptr, 10);
      const size_t length = deflated ? std::strtoull(line().c_str(), nullptr, 10) : stored;
      // line() can leave the position one past the end, so it is capped before the subtraction,
      // which would otherwise wrap around. A message cut short ends the scan, and the commands
      // completed so far are still returned.
      if (stored > bytes.size() - std::min(at, bytes.size()))
        break;
      const std::string data = bytes.substr(at, stored);
      at += stored + 1;
      if (mark == '$' && inCustom && !inToken)
        texts.push_back(deflated ? Inflated(data, length) : data);
      // The flag covers just the first text or bytes after a token header; those that follow
      // belong to the command again.
      inToken = false;
    } else {
      line();
    }
  }
  return commands;
}

// A "lootbox" command asking for a box: its body's "type" is "get".
bool IsLootboxGet(const std::string& command)
{
  const std::string name = "lootbox ";
  if (command.rfind(name, 0) != 0)
    return false;
  // Parsing without exceptions turns a malformed body into a discarded value, which is not an
  // object, so such a command is simply no "get".
  const nlohmann::json body = nlohmann::json::parse(command.substr(name.size()), nullptr, false);
  return body.is_object() && body.value("type", std::string()) == "get";
}

// The box id a "lootbox" command of type "consume" names, or empty.
std::string ConsumedBoxId(const std::string& command)
{
  const std::string name = "lootbox ";
  if (command.rfind(name, 0) != 0)
    return {};
  const nlohmann::json body = nlohmann::json::parse(command.substr(name.size()), nullptr, false);
  if (!body.is_object() || body.value("type", std::string()) != "consume")
    return {};
  return body.value("id", std::string());
}

} // namespace

void WalletStandIn::KeepGrants(const std::string& box)
{
  const nlohmann::json answer = nlohmann::json::parse(box, nullptr, false);
  // The rewards are JSON inside a JSON string, hence the second parse. Anything but an array in
  // the end leaves the counts untouched.
  const nlohmann::json rewards =
      answer.is_object() && answer.contains("rewards") && answer["rewards"].is_string()
          ? nlohmann::json::parse(answer["rewards"].get<std::string>(), nullptr, false)
          : nlohmann::json();
  if (!rewards.is_array())
    return;
  // The server's count before a grant: kept, else the plan's.
  auto current = [this](const std::string& field) -> uint64_t {
    // Kept counts replace the plan's in a "get", so they must start from the plan's value: with
    // 100 gems planned, a box of 50 keeps 150, and a further box of 20 makes it 170.
    if (const auto kept = m_granted.find(field); kept != m_granted.end())
      return kept->second;
    const auto planned = m_plan.getFields.find(field);
    return planned == m_plan.getFields.end() ? 0 : planned->second;
  };
  for (const nlohmann::json& reward : rewards) {
    if (!reward.is_object())
      continue;
    const std::string type = reward.value("type", std::string());
    const std::string id = reward.value("id", std::string());
    const int64_t change = reward.contains("change") && reward["change"].is_number_integer()
                               ? reward["change"].get<int64_t>() : 0;
    // A reward without a whole-number level uses its change as the level.
    const int64_t level = reward.contains("level") && reward["level"].is_number_integer()
                              ? reward["level"].get<int64_t>() : change;
    if (type == "Gems") {
      // Only a server that tells the player's gems keeps count of them.
      if (m_plan.getFields.count("gems") && change > 0)
        m_granted["gems"] = current("gems") + uint64_t(change);
    } else if (type == "Location" && !id.empty()) {
      m_granted[id + ":L"] = 1;
    } else if ((type == "Apparatus" || type == "AutomaticMachine") && !id.empty()) {
      // This sets a value where gems and refills add to one: an "Apparatus" takes the reward's
      // level, at least 0, and an "AutomaticMachine" takes 1.
      m_granted[id] = uint64_t(std::max<int64_t>(type == "Apparatus" ? level : 1, 0));
    } else if (type == "CupcakesRefill" && !id.empty() && change > 0) {
      m_granted[id] = current(id) + uint64_t(change);
    }
  }
}

// The verdict counters are sized from m_plan, since plan has been moved from by then; this relies
// on m_plan being declared ahead of them. The server is declared last, so it is built after the
// state Answer uses and destroyed before it. The clock is read here too, so a shifted clock must
// be set before construction.
WalletStandIn::WalletStandIn(std::string key, uint16_t port, Journal journal, std::string lootbox, int lootboxFromGet,
                             bool active, SWalletStandInPlan plan)
    : m_journal(std::move(journal)),
      m_lootbox(std::move(lootbox)),
      m_lootboxFromGet(lootboxFromGet),
      m_bActive(active),
      m_plan(std::move(plan)),
      m_verdictsGiven(m_plan.verdicts.size(), 0),
      m_verdictsPassed(m_plan.verdicts.size(), 0),
      m_server(std::move(key), StandInNowMs(), port)
{
  // The handler holds this pointer, so the object must stay where it was built.
  m_server.SetPlan([this](const SServedMessage& message) { return Answer(message); });
}

SServerReply WalletStandIn::Answer(const SServedMessage& message)
{
  const std::vector<std::string> kinds = WalletRequestKinds(message.bytes);
  const std::vector<std::string> commands = CustomCommands(message.bytes);
  // Counts custom requests alone, because commands has entries for those only while kinds runs
  // along with all requests.
  size_t custom = 0;
  std::string bytes;
  for (size_t i = 0; i < message.requestIds.size(); ++i) {
    Tools::SWalletResponse answer = m_server.AnswerTo(message.requestIds[i]);
    answer.time = StandInNowMs();
    const std::string kind = i < kinds.size() ? kinds[i] : std::string("unknown");
    std::string line = "wallet " + kind;
    if (kind == "create") {
      const std::string player = kPlayerPrefix + std::to_string(++m_players);
      answer.playerToken = Tools::SWalletToken{player, "\x01\x02\x03"};
      line += " " + player;
    } else if (kind == "migrate") {
      line += ' ';
      line += CarriedPlayer(message.bytes);
      line += " coins " + NamedNumber(message.bytes, "coins");
    } else if (kind == "login") {
      answer.sessionToken = Tools::SWalletToken{"standin-session-" + std::to_string(++m_sessions), "\x04\x05"};
      // An active account's progress is the server's: the game confirms
      // its commands with it.
      answer.flags = m_bActive ? std::vector<std::string>{} : std::vector<std::string>{"passive"};
      // The flags were assigned just above, as an empty list for an active account, so there is a
      // list to insert into.
      answer.flags->insert(answer.flags->end(), m_plan.loginFlags.begin(), m_plan.loginFlags.end());
      line += m_bActive ? " active " : " ";
      line += CarriedPlayer(message.bytes);
      line += " device " + NamedText(message.bytes, "device");
      if (!m_plan.loginNotices.empty())
        answer.rewards = m_plan.loginNotices;
    } else if (kind == "get") {
      // Later layers win: the plan's fields, then those for the very first "get" this server sees,
      // then what consumed boxes granted.
      std::map<std::string, uint64_t> fields = m_plan.getFields;
      if (++m_gets == 1)
        for (const auto& [name, value] : m_plan.firstGetFields)
          fields[name] = value;
      for (const auto& [name, value] : m_granted)
        fields[name] = value;
      if (!fields.empty())
        answer.fields = fields;
      // The same iterator each time: the game takes a reward only once.
      if (!m_plan.getGift.empty()) {
        answer.rewards = std::vector<std::string>{m_plan.getGift};
        answer.rewardsIterator = 1;
      }
    } else if (kind == "custom" && custom < commands.size()) {
      const std::string& command = commands[custom++];
      const bool hasBox = !m_lootbox.empty() || !m_plan.lootboxes.empty();
      // The counter moves only for a "get" while a box is configured. With m_lootboxFromGet at 2
      // and three planned boxes, the first "get" brings none, the next three bring boxes 0, 1 and
      // 2, and later ones repeat box 2.
      if (hasBox && IsLootboxGet(command) && ++m_lootboxGets >= m_lootboxFromGet) {
        answer.extra = m_plan.lootboxes.empty()
                         ? m_lootbox
                         : m_plan.lootboxes[std::min(size_t(m_lootboxGets - m_lootboxFromGet), m_plan.lootboxes.size() - 1)];
        const nlohmann::json box = nlohmann::json::parse(*answer.extra, nullptr, false);
        // Only an active account's boxes are remembered, so consuming one on a passive account
        // grants nothing here.
        if (m_bActive && box.is_object() && box.contains("id") && box["id"].is_string())
          m_boxesOut[box["id"].get<std::string>()] = *answer.extra;
      } else if (const auto out = m_boxesOut.find(ConsumedBoxId(command)); out != m_boxesOut.end()) {
        KeepGrants(out->second);
        // Forgetting the box keeps a repeated consume from granting it twice, unless it has been
        // handed out again.
        m_boxesOut.erase(out);
      } else if (IsCommand(command, "redeem"))
        answer.extra = RedeemAnswer(m_plan, command.substr(7), StandInNowMs() / 1000);
      else if (IsCommand(command, "occasion"))
        answer.extra = OccasionAnswer(m_plan, command.substr(9));
      else if (IsCommand(command, "daily"))
        answer.extra = DailyAnswer(m_plan, command.substr(6));
      else if (IsCommand(command, "starter_pack"))
        answer.extra = StarterPackAnswer(m_plan, command.substr(13));
      // An empty extra is dropped, so the request gets a plain success.
      if (answer.extra && answer.extra->empty())
        answer.extra.reset();
      line += " " + command;
    }
    // The match is looked for in the journal line, so it can name the kind, player, device or
    // command, and an empty match fits every line. With skip 1 and count 2, the first fitting
    // request passes, the second and third get the error, and the fourth passes. A request that is
    // let pass may still meet a later verdict; the first one given ends the loop.
    for (size_t v = 0; v < m_plan.verdicts.size(); ++v) {
      const SWalletStandInPlan::SVerdict& verdict = m_plan.verdicts[v];
      if (m_verdictsGiven[v] >= verdict.count || !(verdict.kind.empty() || verdict.kind == kind) ||
          line.find(verdict.match) == std::string::npos)
        continue;
      if (m_verdictsPassed[v] < verdict.skip) {
        ++m_verdictsPassed[v];
        continue;
      }
      ++m_verdictsGiven[v];
      answer.error = verdict.status;
      answer.sessionToken.reset();
      line += " verdict " + verdict.status;
      break;
    }
    bytes += m_server.Write(answer);
    m_journal(line);
  }
  return SServerReply{bytes};
}
