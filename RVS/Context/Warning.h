/*
 * Holds one warning read from JSON: a number, a text and free-form data.
 */
#pragma once
#include "RVS/Context/BaseData.h"

namespace RVS::Context {

class Warning : public BaseData {
public:
  Warning(const Object* context, const nlohmann::json& object);

  int32_t code = 0;
  std::string message;
  nlohmann::json data;
};

} // namespace RVS::Context
