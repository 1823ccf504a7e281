/*
 * Reads leaderboards from answer objects: the id and name are required, and so is "reg" for the
 * limited kind, which passes variant 1; the other fields have fallbacks, such as 0 for times.
 */
#include "RVS/Context/Leaderboard.h"

namespace RVS::Context {

Leaderboard::Leaderboard(const Object* context, const nlohmann::json& object, int32_t variant)
  : BaseData(context, object, variant),
    leaderboardId(Fields::String(object, "lid")),
    name(Fields::String(object, "name")),
    data(Fields::String(object, "data", "")),
    start(Fields::Uint64(object, "start", 0)),
    end(Fields::Uint64(object, "end", 0))
{
}

LimitedLeaderboard::LimitedLeaderboard(const Object* context, const nlohmann::json& object)
  : Leaderboard(context, object, 1),
    registration(Fields::Uint64(object, "reg")),
    registered(Fields::Bool(object, "exists", false))
{
}

} // namespace RVS::Context
