/*
 * Builds a subscription from a JSON object; "valid" is read without a default, "platform" with 0
 * as its default.
 */
#include "RVS/Context/Subscription.h"

#include "RVS/Context/BaseData.h"

namespace RVS::Context {

Subscription::Subscription(std::string name, const Object* owner, const nlohmann::json& object)
  : name(std::move(name)),
    owner(owner),
    valid(Fields::Uint64(object, "valid")),
    platform(Fields::Int32(object, "platform", 0))
{
}

} // namespace RVS::Context
