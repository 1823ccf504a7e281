/*
 * Fills a warning from its JSON object, with 0 and an empty text as the defaults.
 */
#include "RVS/Context/Warning.h"

namespace RVS::Context {

Warning::Warning(const Object* context, const nlohmann::json& object)
  : BaseData(context, object, 0),
    code(Fields::Int32(object, "code", 0)),
    message(Fields::String(object, "msg", "")),
    data(Fields::Value(object, "data"))
{
}

} // namespace RVS::Context
