#pragma once
// What the wallet stand-in answers beyond a plain success, chosen by its
// settings: the flags a login carries, the promo codes "redeem" knows, and
// a verdict (an error status) for requests of one kind.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SWalletStandInPlan {
  // "walletFlags": added to every login's flags ("enable-redeem", ...).
  std::vector<std::string> loginFlags;
  // "redeem": {"code", "name", "end", "codes": {CODE: {answer fields}}}.
  nlohmann::json redeem = nlohmann::json::object();
  // "lootboxes": boxes like "lootbox", handed out in turn: the first
  // box-finding "get" takes the first, each later one the next, the last
  // one repeating; given instead of "lootbox".
  std::vector<std::string> lootboxes;
  // "occasion": {"change", "location"}: the gift an occasion "get" finds,
  // cupcakes for that restaurant.
  nlohmann::json occasion = nlohmann::json::object();
  // "starterPack": {"coins", "gems", "cupcakes", "location",
  // "unlockCupcakes", "offerId"}: what a "starter_pack" "get" answers, each
  // value as text.
  nlohmann::json starterPack = nlohmann::json::object();
  // "daily": {FIELD: text}: what a "daily" "check" answers ({"bonus": "1"}
  // makes a holiday's daily bonus due).
  nlohmann::json daily = nlohmann::json::object();
  // "walletVerdict": {"status", "kind", "count", "match", "skip"}, or a
  // list of them: the first count requests of the kind ("login", "custom",
  // ...; every kind when missing) whose journal line holds the match text
  // (any line when missing) are answered with the error status, once skip
  // such requests (0 when missing) have passed. Each verdict counts its own
  // requests; a request takes the first verdict that still has some to
  // give.
  struct SVerdict {
    std::string status;
    std::string kind;
    std::string match;
    int count = 0;
    int skip = 0;
  };
  std::vector<SVerdict> verdicts;
  // "walletFields": {NAME: number}: the server's state that every "get"
  // answers with ("D:22:L": 1 keeps restaurant 22 bought, ...); without
  // it a get answers no fields.
  std::map<std::string, uint64_t> getFields;
  // "walletFirstFields": {NAME: number}: the first "get" answers these
  // over "walletFields" ({"coins": 400} rolls a balance of 500 back).
  std::map<std::string, uint64_t> firstGetFields;
  // "walletGift": {"coins": n, "gems": m}: every "get" carries it as the
  // server's one reward, so the game credits it once.
  std::string getGift;
  // "walletNotices": texts every login carries ("cheater-rollback-1").
  std::vector<std::string> loginNotices;

  static SWalletStandInPlan FromSettings(const nlohmann::json& settings)
  {
    SWalletStandInPlan plan;
    if (const auto flags = settings.find("walletFlags"); flags != settings.end() && flags->is_array())
      for (const nlohmann::json& flag : *flags)
        if (flag.is_string())
          plan.loginFlags.push_back(flag.get<std::string>());
    if (const auto boxes = settings.find("lootboxes"); boxes != settings.end() && boxes->is_array())
      for (const nlohmann::json& box : *boxes)
        if (box.is_object())
          plan.lootboxes.push_back(box.dump());
    if (const auto occasion = settings.find("occasion"); occasion != settings.end() && occasion->is_object())
      plan.occasion = *occasion;
    if (const auto daily = settings.find("daily"); daily != settings.end() && daily->is_object())
      plan.daily = *daily;
    if (const auto pack = settings.find("starterPack"); pack != settings.end() && pack->is_object())
      plan.starterPack = *pack;
    if (const auto redeem = settings.find("redeem"); redeem != settings.end() && redeem->is_object())
      plan.redeem = *redeem;
    if (const auto verdict = settings.find("walletVerdict"); verdict != settings.end()) {
      const nlohmann::json list = verdict->is_array() ? *verdict : nlohmann::json::array({*verdict});
      for (const nlohmann::json& one : list)
        if (one.is_object())
          plan.verdicts.push_back({one.value("status", std::string()), one.value("kind", std::string()),
                                   one.value("match", std::string()), one.value("count", 1),
                                   one.value("skip", 0)});
    }
    for (const auto& [member, into] : {std::pair{"walletFields", &plan.getFields}, {"walletFirstFields", &plan.firstGetFields}})
      if (const auto fields = settings.find(member); fields != settings.end() && fields->is_object())
        for (const auto& [name, value] : fields->items())
          if (value.is_number_unsigned() || (value.is_number_integer() && value.get<int64_t>() >= 0))
            (*into)[name] = value.get<uint64_t>();
    if (const auto gift = settings.find("walletGift"); gift != settings.end() && gift->is_object())
      plan.getGift = gift->dump();
    if (const auto notices = settings.find("walletNotices"); notices != settings.end() && notices->is_array())
      for (const nlohmann::json& notice : *notices)
        if (notice.is_string())
          plan.loginNotices.push_back(notice.get<std::string>());
    return plan;
  }
};

// The answer's extra object for a "redeem" command's body, or empty. A
// "get" announces the plan's code, ending at its "end" (seconds since
// 1970; a week after nowSeconds when missing); a "validate" answers the
// code's own fields, "Invalid" for a code it does not know; "used" gets a
// plain success.
inline std::string RedeemAnswer(const SWalletStandInPlan& plan, const std::string& body, int64_t nowSeconds)
{
  const nlohmann::json request = nlohmann::json::parse(body, nullptr, false);
  if (!request.is_object() || plan.redeem.empty())
    return {};
  const std::string type = request.value("type", std::string());
  // The game reads every answer field as text.
  auto text = [](const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); };
  if (type == "get") {
    const auto end = plan.redeem.find("end");
    return nlohmann::json{{"end", end != plan.redeem.end() ? text(*end) : std::to_string(nowSeconds + 7 * 86400)},
                          {"name", plan.redeem.value("name", std::string("Common"))},
                          {"code", plan.redeem.value("code", std::string())}}
      .dump();
  }
  if (type != "validate")
    return {};
  const std::string code = request.value("id", std::string());
  const nlohmann::json codes = plan.redeem.value("codes", nlohmann::json::object());
  const nlohmann::json known = codes.is_object() ? codes.value(code, nlohmann::json()) : nlohmann::json();
  if (!known.is_object())
    return nlohmann::json{{"error", "Invalid"}}.dump();
  nlohmann::json answer = nlohmann::json::object();
  for (const auto& [name, value] : known.items())
    answer[name] = text(value);
  return answer.dump();
}

// The answer's extra object for an "occasion" command's body, or empty: a
// "get" of an occasion finds the plan's gift, its id naming the restaurant
// between its first two colons.
inline std::string OccasionAnswer(const SWalletStandInPlan& plan, const std::string& body)
{
  const nlohmann::json request = nlohmann::json::parse(body, nullptr, false);
  if (!request.is_object() || plan.occasion.empty() || request.value("type", std::string()) != "get")
    return {};
  const std::string name = request.value("id", std::string());
  return nlohmann::json{{"change", std::to_string(plan.occasion.value("change", 1))},
                        {"id", name + ":" + std::to_string(plan.occasion.value("location", 1)) + ":standin"}}
    .dump();
}

// The answer's extra object for a "daily" command's body, or empty: a
// "check" finds the plan's daily answer.
inline std::string DailyAnswer(const SWalletStandInPlan& plan, const std::string& body)
{
  const nlohmann::json request = nlohmann::json::parse(body, nullptr, false);
  if (!request.is_object() || plan.daily.empty() || request.value("type", std::string()) != "check")
    return {};
  return plan.daily.dump();
}

// The answer's extra object for a "starter_pack" command's body, or empty: a
// "get" finds the plan's pack, every value as the game reads it, as text.
inline std::string StarterPackAnswer(const SWalletStandInPlan& plan, const std::string& body)
{
  const nlohmann::json request = nlohmann::json::parse(body, nullptr, false);
  if (!request.is_object() || plan.starterPack.empty() || request.value("type", std::string()) != "get")
    return {};
  nlohmann::json answer = nlohmann::json::object();
  for (const auto& [name, value] : plan.starterPack.items())
    answer[name] = value.is_string() ? value.get<std::string>() : value.dump();
  return answer.dump();
}

// Whether the command text ("<name> <body>") is of the named command.
inline bool IsCommand(const std::string& command, const std::string& name)
{
  return command.rfind(name + " ", 0) == 0;
}
