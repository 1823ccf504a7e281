#pragma once
#include "RVS/Object.h"
#include "RVS/Utils/ResponseData.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace RVS::Utils {

class RequestData;

// One outcome of a request, an answer or a failure found by the client,
// dispatched once on the game thread: it applies the server's values, tells
// the blobs, the sender's and the commands' listeners and, when ok, the
// modules.
class ResponseBuilder : public Object {
public:
  explicit ResponseBuilder(const Object* context);

  void BuildError(const RequestData& request, int32_t code, const std::string& message);
  void BuildFromAnswer(const RequestData& request, const nlohmann::json& answer);
  void Dispatch();
  void ParseCCRData();

  // None until built.
  ResponseData* GetData() { return m_data.get(); }

  // Cleared for answers dispatched while the session clears.
  bool valid = true;
  bool retryFollows = false;

private:
  void Build(const RequestData& request, bool ok, nlohmann::json data);
  void ApplyServerValues();
  void TellBlobs();

  std::unique_ptr<ResponseData> m_data;
  std::vector<std::string> m_sentBlobs;
  std::mutex m_lock;
};

} // namespace RVS::Utils
