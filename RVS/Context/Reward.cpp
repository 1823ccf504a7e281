#include "RVS/Context/Reward.h"

namespace RVS::Context {

Reward::Reward(const Object* context, const nlohmann::json& object, int32_t variant)
  : BaseData(context, object, variant),
    rewardId(Fields::String(object, "rid")),
    code(Fields::Int32(object, "code")),
    data(Fields::Value(object, "data"))
{
}

DailyReward::DailyReward(const Object* context, const nlohmann::json& object)
  : Reward(context, object, 1), total(Fields::Int32(object, "tot", -1))
{
}

} // namespace RVS::Context
