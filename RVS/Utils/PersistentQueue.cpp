#include "RVS/Utils/PersistentQueue.h"

#include "Platform/System/BoundedJson.h"
#include "RVS/Object.h"
#include "RVS/Utils/BaseConsole.h"
#include "RVS/Utils/Utils.h"

namespace RVS::Utils {
namespace {

constexpr char kPendingSuffix[] = "::pending";

} // namespace

PersistentQueue::PersistentQueue(const Object& owner, std::string name) : m_owner(owner), m_name(std::move(name))
{
  Load();
}

void PersistentQueue::Load()
{
  std::lock_guard hold(m_lock);
  if (!m_owner.GetUtils())
    return;
  bool damaged = false;
  for (auto [key, list] : {std::pair{m_name, &m_inFlight}, std::pair{m_name + kPendingSuffix, &m_pending}}) {
    const std::string text = m_owner.GetUtils()->GetValue(key);
    if (text.empty())
      continue;
    nlohmann::json parsed;
    std::string why;
    if (!Platform::System::ParseBoundedJson(text, parsed, {}, &why)) {
      LogThrough(m_owner, kWarning, "Stored %s is damaged (%s); dropped", key.c_str(), why.c_str());
      damaged = true;
    } else if (parsed.is_array()) {
      *list = std::move(parsed);
    }
  }
  // Written back at once, so the damage is met once and not at every start.
  if (damaged)
    Store();
}

void PersistentQueue::Store()
{
  if (!m_owner.GetUtils())
    return;
  m_owner.GetUtils()->SetValue(m_name, m_inFlight.dump());
  m_owner.GetUtils()->SetValue(m_name + kPendingSuffix, m_pending.dump());
}

void PersistentQueue::Add(const std::string& key, const std::string& value)
{
  std::lock_guard hold(m_lock);
  m_pending.push_back({{"key", key}, {"val", value}});
  Store();
}

nlohmann::json PersistentQueue::TakeBatch()
{
  std::lock_guard hold(m_lock);
  if (m_inFlight.empty()) {
    // Not stored by itself: until the next Add or Commit, storage still
    // holds the items as pending, so a restart sends them again.
    m_inFlight = std::move(m_pending);
    m_pending = nlohmann::json::array();
  }
  return m_inFlight;
}

void PersistentQueue::Commit()
{
  std::lock_guard hold(m_lock);
  m_inFlight = nlohmann::json::array();
  Store();
}

} // namespace RVS::Utils
