#pragma once
#include "RVS/Commands/BaseCommand.h"

#include <deque>

namespace RVS::Commands {

// Claims rewards; they stay queued, and go with every body, until their
// owner removes them.
class ClaimReward : public BaseCommand {
public:
  ClaimReward() : BaseCommand("claim-reward") {}

  nlohmann::json& GetBody() override;
  void AddReward(nlohmann::json reward) { m_rewards.push_back(std::move(reward)); }
  void ClearRewards() { m_rewards.clear(); }

private:
  std::deque<nlohmann::json> m_rewards;
};

} // namespace RVS::Commands
