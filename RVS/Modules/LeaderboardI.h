#pragma once
#include <string>

namespace RVS::Context {
class Leaderboard;
}

namespace RVS::Modules {

// What the leaderboard registration asks of the leaderboard module.
class LeaderboardI {
public:
  virtual ~LeaderboardI() = default;
  // None when no record has that id.
  virtual Context::Leaderboard* FindLeaderboard(const std::string& id) = 0;
};

} // namespace RVS::Modules
