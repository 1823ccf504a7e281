/*
 * Gives commands their name, their repeat rule and a route to the manager, which does the sending.
 * Commands made with the public constructor may repeat in a request.
 */
#include "RVS/Commands/BaseCommand.h"

#include "Platform/System/Log.h"

namespace RVS::Commands {

BaseCommand::BaseCommand(std::string name) : BaseCommand(std::move(name), 1) {}

BaseCommand::BaseCommand(std::string name, int32_t repeat) : m_name(std::move(name)), m_repeat(repeat) {}

bool BaseCommand::Send(const nlohmann::json* body, bool now)
{
  if (!GetManager()) {
    Platform::System::LogTagged("RVS", "command \"%s\" sent before the manager is known", m_name.c_str());
    return false;
  }
  return GetManager()->Send(*this, body, now);
}

bool BaseCommand::Send(bool now) { return Send(nullptr, now); }

nlohmann::json& BaseCommand::GetBody()
{
  // Drops the keys of the previous body, so overrides that begin with this call leave nothing
  // stale behind.
  m_body = nlohmann::json::object();
  return m_body;
}

} // namespace RVS::Commands
