#pragma once
#include "RVS/Utils/RequestBuilder.h"

#include <nlohmann/json.hpp>

namespace RVS::Utils {

// Sends again a request the previous run saved: its commands, player id,
// session and blobs as saved, everything else as of now.
class RestorableRequestBuilder : public RequestBuilder {
public:
  RestorableRequestBuilder(const Object* context, nlohmann::json saved);

  RequestData& Build() override;

private:
  nlohmann::json m_saved;
};

} // namespace RVS::Utils
