/*
 * Builds errors either from an answer's object, where absent fields become 0 or empty, or from
 * given values.
 */
#include "RVS/Context/Error.h"

namespace RVS::Context {

Error::Error(const Object* context, const nlohmann::json& object)
  : BaseData(context, object, 0),
    code(Fields::Int32(object, "code", 0)),
    message(Fields::String(object, "msg", "")),
    stack(Fields::String(object, "stack", "")),
    domain(Fields::String(object, "domain", ""))
{
}

Error::Error(const Object* context, std::string domain, int32_t code, std::string message, std::string stack)
  : BaseData(context, nlohmann::json(), 0),
    code(code),
    message(std::move(message)),
    stack(std::move(stack)),
    domain(std::move(domain))
{
}

bool Error::IsSessionError() const
{
  if (domain == "basic")
    return code == 1000 || code == 1003 || code == 1012 || code == 1013 || code == 1029;
  if (domain == "player")
    return code == 5006;
  // Covers the remaining domains: code 0 ends the session unless the domain is "internal". An
  // answer with neither code nor domain therefore counts.
  return domain != "internal" && code == 0;
}

} // namespace RVS::Context
