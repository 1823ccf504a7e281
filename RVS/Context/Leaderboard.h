#pragma once
#include "RVS/Context/BaseData.h"

namespace RVS::Context {

class Leaderboard : public BaseData {
public:
  Leaderboard(const Object* context, const nlohmann::json& object, int32_t variant = 0);

  std::string leaderboardId;
  std::string name;
  std::string data;
  uint64_t start = 0;
  uint64_t end = 0;
};

// A leaderboard one registers for, built for objects whose "reg" is not null.
class LimitedLeaderboard : public Leaderboard {
public:
  LimitedLeaderboard(const Object* context, const nlohmann::json& object);

  uint64_t registration = 0;
  bool registered = false;
};

} // namespace RVS::Context
