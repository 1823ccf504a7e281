#pragma once
#include "RVS/Context/Leaderboard.h"
#include "RVS/Modules/LeaderboardI.h"
#include "RVS/Modules/StoredContentModule.h"

namespace RVS::Modules {

// The answers' "lboards", by "lid", kept with their content id "lcid"; one
// with a "reg" is a leaderboard one registers for.
class Leaderboard : public StoredContentModule<Context::Leaderboard>, public LeaderboardI {
public:
  Leaderboard();

  Context::Leaderboard* FindLeaderboard(const std::string& id) override { return factory->Find(id); }
};

} // namespace RVS::Modules
