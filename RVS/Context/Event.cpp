/*
 * Reads events from answer objects; an absent "eid", "code", "action" or "value" throws, while
 * "flag" falls back to empty and "value" may be null.
 */
#include "RVS/Context/Event.h"

namespace RVS::Context {

Event::Event(const Object* context, const nlohmann::json& object, int32_t variant)
  : BaseData(context, object, variant), eventId(Fields::String(object, "eid")), code(Fields::Int32(object, "code"))
{
}

ComplexEvent::ComplexEvent(const Object* context, const nlohmann::json& object)
  : Event(context, object, 1),
    action(Fields::Int32(object, "action")),
    value(object.at("value")),
    flag(Fields::String(object, "flag", ""))
{
}

} // namespace RVS::Context
