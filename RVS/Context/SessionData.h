#pragma once
#include "RVS/Context/SessionI.h"
#include "RVS/Object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace RVS::Utils {
class ResponseData;
}

namespace RVS::Context {

class Session;

// The session counters every request carries, kept in storage across runs.
class SessionData : public Object, public SessionDataI {
public:
  // The session owns the data; the stored counters are read here.
  explicit SessionData(Session& session);

  const std::string& GetSessionId() const override { return sessionId; }
  void CommitActiveTime() override;
  float GetActiveSeconds() const override { return activeSeconds; }
  uint64_t GetActiveTimeMs() const override { return uint64_t(activeTimeMs); }
  int32_t GetPauses() const override { return pauses; }
  uint64_t GetRequestIndex() const override { return uint64_t(requestIndex); }
  void IncrementIndex() override;
  void ResetIndex();
  // Drops the session id, the pauses and the active time.
  void Clear() override;
  // A new "sid" starts the counters afresh.
  void OnOpenSession(const Utils::ResponseData& answer);

  int64_t activeTimeMs = 0;
  int64_t requestIndex = 0;
  float activeSeconds = 0.0f;
  std::string sessionId;
  int32_t pauses = 0;

private:
  void Store(const char* key, int64_t value) const;
  int64_t ReadNumber(const char* key) const;

  Session& m_session;
  std::shared_ptr<int> m_alive = std::make_shared<int>();
};

} // namespace RVS::Context
