#pragma once
// What the wallet stand-in answers beyond a plain success, chosen by its
// settings: the flags a login carries, the promo codes "redeem" knows, and
// a verdict (an error status) for requests of one kind.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

struct SWalletStandInPlan {
  // "walletFlags": added to every login's flags ("enable-redeem", ...).
  std::vector<std::string> loginFlags;
  // "redeem": {"code", "name", "end", "codes": {CODE: {answer fields}}}.
  nlohmann::json redeem = nlohmann::json::object();
  // "walletVerdict": {"status", "kind", "count"}: the first count requests
  // of the kind ("login", "custom", ...; every kind when missing) are
  // answered with the error status.
  std::string verdictStatus;
  std::string verdictKind;
  int verdictCount = 0;

  static SWalletStandInPlan FromSettings(const nlohmann::json& settings)
  {
    SWalletStandInPlan plan;
    if (const auto flags = settings.find("walletFlags"); flags != settings.end() && flags->is_array())
      for (const nlohmann::json& flag : *flags)
        if (flag.is_string())
          plan.loginFlags.push_back(flag.get<std::string>());
    if (const auto redeem = settings.find("redeem"); redeem != settings.end() && redeem->is_object())
      plan.redeem = *redeem;
    if (const auto verdict = settings.find("walletVerdict"); verdict != settings.end() && verdict->is_object()) {
      plan.verdictStatus = verdict->value("status", std::string());
      plan.verdictKind = verdict->value("kind", std::string());
      plan.verdictCount = verdict->value("count", 1);
    }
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

// Whether the command text ("<name> <body>") is of the named command.
inline bool IsCommand(const std::string& command, const std::string& name)
{
  return command.rfind(name + " ", 0) == 0;
}
