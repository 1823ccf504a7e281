#pragma once
#include "RVS/Commands/BaseCommand.h"

namespace RVS::Commands {

// Its body persists between sends: callers write their keys into it.
class GetLeaderboard : public BaseCommand {
public:
  GetLeaderboard() : BaseCommand("get-lboard") {}

  nlohmann::json& GetBody() override { return m_body; }
};

} // namespace RVS::Commands
