#pragma once
#include "RVS/Commands/BaseCommand.h"

#include <cstdint>
#include <string>

namespace RVS::Commands {

// Sends a reward to another player, named by an id of one kind (IdKindKey).
class SendRewardTo : public BaseCommand {
public:
  SendRewardTo() : BaseCommand("send-reward-to") {}

  nlohmann::json& GetBody() override;
  void SetTarget(int32_t kind, std::string id)
  {
    m_idKind = kind;
    m_targetId = std::move(id);
  }
  void SetReward(nlohmann::json reward) { m_reward = std::move(reward); }

private:
  int32_t m_idKind = 7;
  std::string m_targetId;
  nlohmann::json m_reward;
};

} // namespace RVS::Commands
