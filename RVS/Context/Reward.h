#pragma once
#include "RVS/Context/BaseData.h"

namespace RVS::Context {

class Reward : public BaseData {
public:
  Reward(const Object* context, const nlohmann::json& object, int32_t variant = 0);

  std::string rewardId;
  int32_t code = 0;
  nlohmann::json data;
};

// The reward of a "code" of 1.
class DailyReward : public Reward {
public:
  DailyReward(const Object* context, const nlohmann::json& object);

  // -1 when the answer gives none.
  int32_t total = -1;
};

} // namespace RVS::Context
