#pragma once
#include "RVS/Object.h"
#include "RVS/Utils/RequestData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace RVS::Context {
class Blob;
class SessionI;
} // namespace RVS::Context

namespace RVS::Utils {

// Collects commands and blob texts for one request and writes its envelope.
class RequestBuilder : public Object {
public:
  // Delay in seconds before the first send.
  RequestBuilder(float delay, const Object* context);

  // Drops the blob texts and the commands.
  virtual void Reset();
  // Rewrites the envelope; once per send attempt.
  virtual RequestData& Build();
  // The blob's current text goes with every envelope until Reset.
  void SetBlob(const Context::Blob& blob);

  RequestData& GetData() { return *m_data; }
  // Blob name to text.
  const std::map<std::string, std::string>& GetBlobTexts() const { return m_blobTexts; }

  float delay;
  float remaining;
  bool retried = false;
  bool force = false;
  int32_t lastError = -1;
  std::string playerId;

private:
  std::map<std::string, std::string> m_blobTexts;
  std::unique_ptr<RequestData> m_data;
};

// Milliseconds (server time when known) plus a process-wide counter, in
// base 36 with the least significant digit first.
std::string MakeRequestId(uint64_t timeMs);
// The "sess" entry of an envelope, null without a session id; commits the
// session's active time.
nlohmann::json SessionEntry(Context::SessionI& session);

} // namespace RVS::Utils
