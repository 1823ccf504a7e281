/*
 * Sets the keys under which leaderboards are read and stored, and picks the record class for an
 * element by its "reg".
 */
#include "RVS/Modules/Leaderboard.h"

namespace RVS::Modules {

Leaderboard::Leaderboard()
  : StoredContentModule("Leaderboard", "lboards", "lid", "lcid", "RVS::LEADERBOARDS::CONTENT",
                        "RVS::LEADERBOARDS::DATA")
{
  factory->AddCreator([this](const nlohmann::json& element) -> std::unique_ptr<Context::Leaderboard> {
    // A null "reg" counts as absent, so it gives a plain leaderboard.
    if (element.contains("reg") && !element["reg"].is_null())
      return Context::BuildRecord<Context::LimitedLeaderboard>("limited leaderboard", this, element);
    return Context::BuildRecord<Context::Leaderboard>("leaderboard", this, element);
  });
}

} // namespace RVS::Modules
