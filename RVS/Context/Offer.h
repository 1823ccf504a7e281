#pragma once
#include "RVS/Context/BaseData.h"

namespace RVS::Context {

class Offer : public BaseData {
public:
  enum State : int32_t { kNotStarted = 0, kRunning = 1, kEnded = 2, kNoServerTime = 3 };

  Offer(const Object* context, const nlohmann::json& object);

  // By the server clock; times of 0 leave that side open.
  int32_t GetState() const;

  std::string offerId;
  int32_t code = 0;
  uint64_t start = 0;
  uint64_t end = 0;
  std::string data;
};

} // namespace RVS::Context
