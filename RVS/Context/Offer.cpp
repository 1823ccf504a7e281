#include "RVS/Context/Offer.h"

#include "RVS/Utils/Utils.h"
#include "RVS/Utils/UtilsHelper.h"

namespace RVS::Context {

Offer::Offer(const Object* context, const nlohmann::json& object)
  : BaseData(context, object, 0),
    offerId(Fields::String(object, "oid")),
    code(Fields::Int32(object, "code")),
    start(Fields::Uint64(object, "start", 0)),
    end(Fields::Uint64(object, "end")),
    data(Fields::String(object, "data"))
{
}

int32_t Offer::GetState() const
{
  const uint64_t now = GetUtils() ? GetUtils()->GetHelper().GetServerTime() : 0;
  if (now == 0)
    return kNoServerTime;
  if (start != 0 && now < start)
    return kNotStarted;
  if (end != 0 && now >= end)
    return kEnded;
  return kRunning;
}

} // namespace RVS::Context
