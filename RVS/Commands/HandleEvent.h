#pragma once
#include "RVS/Commands/BaseCommand.h"

#include <deque>
#include <string>

namespace RVS::Commands {

// Reports handled events; they stay queued, and go with every body, until
// their owner removes them.
class HandleEvent : public BaseCommand {
public:
  HandleEvent() : BaseCommand("handle-event") {}

  nlohmann::json& GetBody() override;
  void AddEvent(std::string event) { m_events.push_back(std::move(event)); }
  void ClearEvents() { m_events.clear(); }

private:
  std::deque<std::string> m_events;
};

} // namespace RVS::Commands
