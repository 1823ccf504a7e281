#include "Tests/StandIns/BackendStandIn.h"

#include "Platform/Companion/HttpTransfer.h"
#include "Platform/Companion/Sha256.h"
#include "Tests/StandIns/StandInClock.h"

#include <utility>

BackendStandIn::BackendStandIn(std::string key, uint16_t port, Journal journal, nlohmann::json offers)
    : m_key(std::move(key)), m_journal(std::move(journal)), m_offers(std::move(offers)), m_server(port)
{
  m_server.SetScript([this](const HttpServedRequest& request) { return Answer(request); });
}

HttpScriptedAnswer BackendStandIn::Answer(const HttpServedRequest& request) const
{
  const nlohmann::json envelope = nlohmann::json::parse(request.body, nullptr, false);
  const auto command = envelope.is_object() ? envelope.find("cmd") : envelope.end();
  const std::string name =
    command != envelope.end() && command->is_string() ? command->get<std::string>() : std::string("unknown");
  m_journal("backend " + name);
  nlohmann::json data = nlohmann::json::object();
  if (name.rfind("open-session", 0) == 0)
    data = {{"sid", "standin-session"}, {"pid", "standin-player"}};
  data["stamp"] = StandInNowMs();
  // Every answer names the offers' content, else the client drops them.
  if (!m_offers.empty()) {
    data["offers"] = m_offers;
    data["ocid"] = "standin-offers";
  }
  HttpScriptedAnswer answer;
  answer.body = nlohmann::json{{"status", "ok"}, {"data", data}}.dump();
  answer.headers = {{Platform::Companion::kResponseDigestHeader, Platform::Companion::Sha256Hex(m_key + answer.body)}};
  return answer;
}
