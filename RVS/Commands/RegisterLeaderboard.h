#pragma once
#include "RVS/Commands/BaseCommand.h"

namespace RVS::Commands {

// Registers for a limited leaderboard; an accepted answer marks its record
// registered. The body persists between sends.
class RegisterLeaderboard : public BaseCommand {
public:
  RegisterLeaderboard() : BaseCommand("reg-lboard") {}

  void Init(const Object* other) override;
  nlohmann::json& GetBody() override { return m_body; }

private:
  void OnRegistered(Utils::ResponseData& answer);

  bool m_listening = false;
};

} // namespace RVS::Commands
