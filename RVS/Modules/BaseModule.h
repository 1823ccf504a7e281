#pragma once
#include "RVS/Object.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace RVS::Utils {
class ResponseData;
}

namespace RVS::Modules {

// Turns successful answers into the client's data and adds its own keys to
// every request.
class BaseModule : public Object {
public:
  explicit BaseModule(std::string name) : name(std::move(name)) {}

  // Once, at the manager's first start.
  virtual void OnStart() {}
  virtual void OnResponse(Utils::ResponseData&) {}
  // Adds entries to the request's "data" object.
  virtual void FillRequest(nlohmann::json&) {}

  const std::string name;
};

} // namespace RVS::Modules
