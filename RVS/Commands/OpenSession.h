#pragma once
#include "RVS/Commands/BaseCommand.h"

namespace RVS::Commands {

// Opens a session; its body is the device's and player's identity.
class OpenSession : public BaseCommand {
public:
  OpenSession() : BaseCommand("open-session") {}

  nlohmann::json& GetBody() override;
};

} // namespace RVS::Commands
