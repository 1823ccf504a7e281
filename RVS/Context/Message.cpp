#include "RVS/Context/Message.h"

namespace RVS::Context {

Message::Message(const Object* context, const nlohmann::json& object)
  : BaseData(context, object, 0),
    messageId(Fields::String(object, "mid")),
    title(Fields::String(object, "title")),
    body(Fields::String(object, "body"))
{
  const nlohmann::json list = Fields::Value(object, "buttons");
  if (list.is_null())
    return;
  if (!list.is_array())
    throw nlohmann::json::type_error::create(302, std::string("type must be array, but is ") + list.type_name(), &list);
  for (const nlohmann::json& entry : list)
    buttons.push_back({Fields::Int32(entry, "bid"), Fields::String(entry, "name")});
}

} // namespace RVS::Context
