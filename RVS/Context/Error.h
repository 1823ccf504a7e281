#pragma once
#include "RVS/Context/BaseData.h"

namespace RVS::Context {

class Error : public BaseData {
public:
  Error(const Object* context, const nlohmann::json& object);
  // An error no answer carried; its source is empty.
  Error(const Object* context, std::string domain, int32_t code, std::string message, std::string stack);

  // Whether the error ends the session.
  bool IsSessionError() const;

  int32_t code = 0;
  std::string message;
  std::string stack;
  std::string domain;
};

} // namespace RVS::Context
