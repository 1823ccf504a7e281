/*
 * Builds the session-opening body from the settings and, when a session exists, its previous
 * player id. Values that are empty, and a game build of 0, are left out rather than sent blank.
 */
#include "RVS/Commands/OpenSession.h"

#include "RVS/Context/SessionI.h"
#include "RVS/Context/Settings.h"
#include "RVS/Manager.h"

#include <string>
#include <utility>

namespace RVS::Commands {

nlohmann::json& OpenSession::GetBody()
{
  nlohmann::json& body = BaseCommand::GetBody();
  const Context::Settings* settings = GetSettings();
  // Without settings the body stays an empty object.
  if (!settings)
    return body;
  body["dplt"] = settings->platform;
  body["did"] = settings->deviceId;
  body["cv"] = Manager::kVersion;
  if (settings->gameBuild != 0)
    body["gbld"] = settings->gameBuild;
  // Pairs each key with a pointer to its setting, so no text is copied unless it goes into the
  // body.
  const std::pair<const char*, const std::string*> optional[] = {
    {"dmod", &settings->deviceModel},    {"dos", &settings->deviceOs},       {"glng", &settings->gameLanguage},
    {"dlng", &settings->deviceLanguage}, {"dreg", &settings->deviceRegion},  {"fbid", &settings->facebookId},
    {"nt", &settings->token},
  };
  for (const auto& [key, text] : optional)
    if (!text->empty())
      body[key] = *text;
  if (GetSession()) {
    const std::string previous = GetSession()->GetPreviousPlayerId();
    if (!previous.empty())
      body["opid"] = previous;
  }
  return body;
}

} // namespace RVS::Commands
