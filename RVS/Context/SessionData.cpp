#include "RVS/Context/SessionData.h"

#include "RVS/Context/Session.h"
#include "RVS/Context/SessionConnection.h"
#include "RVS/Utils/ResponseData.h"
#include "RVS/Utils/Utils.h"

#include <nlohmann/json.hpp>


namespace RVS::Context {
namespace {

constexpr char kSessionIdKey[] = "RVS::SESSION::ID";
constexpr char kIndexKey[] = "RVS::SESSION::INDEX";
constexpr char kPausesKey[] = "RVS::SESSION::PAUSES";
constexpr char kActiveTimeKey[] = "RVS::SESSION::ACTIVE_TIME";

} // namespace

SessionData::SessionData(Session& session) : m_session(session)
{
  Init(&session);
  activeTimeMs = ReadNumber(kActiveTimeKey);
  requestIndex = ReadNumber(kIndexKey);
  sessionId = GetUtils() ? GetUtils()->GetValue(kSessionIdKey) : std::string();
  pauses = int32_t(ReadNumber(kPausesKey));
  std::weak_ptr<int> alive = m_alive;
  if (ManagerI* manager = GetManager()) {
    manager->GetPauseListeners().Add([this, alive] {
      if (alive.expired())
        return;
      if (m_session.GetState() == Session::Connected)
        Store(kPausesKey, ++pauses);
      CommitActiveTime();
    });
    manager->GetUpdateListeners().Add([this, alive](float dt) {
      if (!alive.expired() && m_session.GetState() == Session::Connected)
        activeSeconds += dt;
    });
  }
  session.stateListeners.Add([this, alive](Session::State state) {
    if (alive.expired() || state != Session::Cleared)
      return;
    Clear();
    ResetIndex();
  });
}

int64_t SessionData::ReadNumber(const char* key) const
{
  return GetUtils() ? GetUtils()->GetNumber<int64_t>(key) : 0;
}

void SessionData::Store(const char* key, int64_t value) const
{
  if (GetUtils())
    GetUtils()->SetValue(key, std::to_string(value));
}

void SessionData::CommitActiveTime()
{
  const int64_t milliseconds = int64_t(activeSeconds * 1000.0f);
  activeTimeMs += milliseconds;
  activeSeconds -= float(milliseconds) / 1000.0f;
  Store(kActiveTimeKey, activeTimeMs);
}

void SessionData::IncrementIndex() { Store(kIndexKey, ++requestIndex); }

void SessionData::ResetIndex()
{
  requestIndex = 0;
  Store(kIndexKey, requestIndex);
}

void SessionData::Clear()
{
  sessionId.clear();
  pauses = 0;
  activeTimeMs = 0;
  activeSeconds = 0.0f;
  if (GetUtils())
    GetUtils()->SetValue(kSessionIdKey, sessionId);
  Store(kPausesKey, pauses);
  Store(kActiveTimeKey, activeTimeMs);
}

void SessionData::OnOpenSession(const Utils::ResponseData& answer)
{
  if (!IsValidAnswer(answer) || !answer.data.is_object())
    return;
  const auto sid = answer.data.find("sid");
  if (sid == answer.data.end() || !sid->is_string() || sid->get_ref<const std::string&>() == sessionId)
    return;
  Clear();
  sessionId = sid->get<std::string>();
  if (GetUtils())
    GetUtils()->SetValue(kSessionIdKey, sessionId);
}

} // namespace RVS::Context
