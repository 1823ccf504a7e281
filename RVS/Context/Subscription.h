#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace RVS {
class Object;
}

namespace RVS::Context {

// A subscription of the session data; like the records, its constructor
// throws on a missing "valid" or a value of the wrong type.
class Subscription {
public:
  // The owner is the object that builds and keeps the subscription.
  Subscription(std::string name, const Object* owner, const nlohmann::json& object);
  virtual ~Subscription() = default;

  std::string name;
  const Object* owner = nullptr;
  uint64_t valid = 0;
  int32_t platform = 0;
};

} // namespace RVS::Context
