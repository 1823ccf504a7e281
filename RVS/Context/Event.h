#pragma once
#include "RVS/Context/BaseData.h"

namespace RVS::Context {

class Event : public BaseData {
public:
  Event(const Object* context, const nlohmann::json& object, int32_t variant = 0);

  std::string eventId;
  int32_t code = 0;
};

// An event with an action, built for objects whose "action" is not null.
class ComplexEvent : public Event {
public:
  ComplexEvent(const Object* context, const nlohmann::json& object);

  int32_t action = 0;
  nlohmann::json value;
  std::string flag;
};

} // namespace RVS::Context
