#include "RVS/Utils/StateSaver.h"

#include "Platform/System/BoundedJson.h"
#include "RVS/Commands/CloseSession.h"
#include "RVS/Commands/OpenSession.h"
#include "RVS/Commands/Refresh.h"
#include "RVS/Context/SessionI.h"
#include "RVS/Utils/Base64.h"
#include "RVS/Utils/BaseConsole.h"
#include "RVS/Utils/RequestBuilder.h"
#include "RVS/Utils/RequestSender.h"
#include "RVS/Utils/RestorableRequestBuilder.h"
#include "RVS/Utils/Utils.h"

#include <algorithm>

namespace RVS::Utils {
namespace {

constexpr char kStateKey[] = "RVS::STATE";

} // namespace

StateSaver::StateSaver(RequestSender& sender) : m_sender(sender)
{
  Init(&sender);
  // These open, keep and close a session: a restart opens its own.
  if (ManagerI* manager = GetManager())
    m_excluded = {manager->GetCommand<Commands::Refresh>(), manager->GetCommand<Commands::OpenSession>(),
                  manager->GetCommand<Commands::CloseSession>()};
}

void StateSaver::Clear()
{
  std::lock_guard hold(m_lock);
  if (GetUtils())
    GetUtils()->SetValue(kStateKey, "");
}

void StateSaver::Save()
{
  Clear();
  std::lock_guard hold(m_lock);
  std::string names;
  nlohmann::json commands = nlohmann::json::array();
  nlohmann::json blobs = nlohmann::json::object();
  m_sender.WithCurrentBuilder([&](RequestBuilder* current) {
    if (!current)
      return;
    const RequestData& request = current->GetData();
    for (size_t i = 0; i < request.commands.size(); ++i) {
      const Commands::BaseCommand* command = request.commands[i];
      if (std::find(m_excluded.begin(), m_excluded.end(), command) != m_excluded.end())
        continue;
      commands.push_back(request.commandData[i]);
      names += (names.empty() ? "" : ":") + command->GetName();
    }
    for (const auto& [name, text] : current->GetBlobTexts())
      blobs[name] = text.empty() ? std::string("null") : text;
  });
  if (!blobs.empty() && commands.empty()) {
    names = "refresh";
    commands = nlohmann::json::array({nlohmann::json::object()});
  }
  Context::SessionI* session = GetSession();
  const std::string playerId = session ? session->GetPlayerId(false) : std::string();
  std::string stored;
  if (!names.empty() && !playerId.empty()) {
    nlohmann::json state = {{"cmd", names}, {"pid", playerId}, {"ccd", std::move(commands)}, {"blobs", std::move(blobs)}};
    nlohmann::json entry = SessionEntry(*session);
    if (!entry.is_null())
      state["sess"] = std::move(entry);
    stored = Base64Encode(state.dump());
  }
  if (GetUtils())
    GetUtils()->SetValue(kStateKey, stored);
  m_saveRequested = false;
}

void StateSaver::RequestSave()
{
  if (GetSession() && GetSession()->GetState() == Context::SessionI::Restoring)
    return;
  std::lock_guard hold(m_lock);
  m_saveRequested = true;
}

bool StateSaver::IsSaveRequested()
{
  std::lock_guard hold(m_lock);
  return m_saveRequested;
}

void StateSaver::Restore(std::function<void()> done)
{
  const std::string text = GetUtils() ? GetUtils()->GetValue(kStateKey) : std::string();
  if (!text.empty()) {
    nlohmann::json saved;
    std::string why;
    if (!Platform::System::ParseBoundedJson(Base64Decode(text), saved, {}, &why))
      LogThrough(*this, kWarning, "The stored state is damaged (%s); not restored", why.c_str());
    if (!saved.is_null()) {
      {
        std::lock_guard hold(m_lock);
        m_restoreDone = std::move(done);
      }
      m_sender.Enqueue(std::make_unique<RestorableRequestBuilder>(this, std::move(saved)));
      return;
    }
  }
  if (done)
    done();
}

void StateSaver::RestoreDone()
{
  std::function<void()> done;
  {
    std::lock_guard hold(m_lock);
    done = std::move(m_restoreDone);
    m_restoreDone = nullptr;
  }
  if (done)
    done();
}

} // namespace RVS::Utils
