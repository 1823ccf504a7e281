/*
 * Builds the client's parts, wires them together and routes commands towards the session. The
 * first Start runs the listeners that load the settings, content and modules before the session
 * itself starts. While connected, Send fills the session's builder; before the first connection it
 * fills a holding builder, and OnSessionStateChanged hands those batches to the request sender
 * once the session connects. Update then drives the update listeners and the posted tasks.
 */
#include "RVS/Manager.h"

#include "RVS/Commands/Buy.h"
#include "RVS/Commands/ClaimReward.h"
#include "RVS/Commands/CloseSession.h"
#include "RVS/Commands/GetFriends.h"
#include "RVS/Commands/GetLeaderboard.h"
#include "RVS/Commands/HandleEvent.h"
#include "RVS/Commands/HandleMessage.h"
#include "RVS/Commands/OpenSession.h"
#include "RVS/Commands/Refresh.h"
#include "RVS/Commands/RegisterLeaderboard.h"
#include "RVS/Commands/ReportLogs.h"
#include "RVS/Commands/Reset.h"
#include "RVS/Commands/SendRewardTo.h"
#include "RVS/Commands/UpdateDLC.h"
#include "RVS/Context/DLC.h"
#include "RVS/Context/Server.h"
#include "RVS/Context/Session.h"
#include "RVS/Context/Settings.h"
#include "RVS/ManagerListener.h"
#include "RVS/Modules/DLC.h"
#include "RVS/Modules/Event.h"
#include "RVS/Modules/Leaderboard.h"
#include "RVS/Modules/Message.h"
#include "RVS/Modules/Offer.h"
#include "RVS/Modules/Reward.h"
#include "RVS/Modules/UpdateData.h"
#include "RVS/Modules/Warning.h"
#include "RVS/Utils/BaseConsole.h"
#include "RVS/Utils/RequestBuilder.h"
#include "RVS/Utils/RequestSender.h"
#include "RVS/Utils/Utils.h"
#include "RVS/Utils/UtilsHelper.h"

#include <nlohmann/json.hpp>

namespace RVS {

Manager::Manager(ManagerListener* listener)
{
  m_settings = std::make_unique<Context::Settings>();
  m_dlc = std::make_unique<Context::DLC>();
  m_utils = std::make_unique<Utils::Utils>();
  m_session = std::make_unique<Context::Session>();
  m_console = std::make_unique<Utils::BaseConsole>();
  // The references are raw pointers into the members above, so the parts must exist by now, and
  // they must be set before the Init calls below.
  SetReferences({this, listener, m_settings.get(), m_session.get(), m_dlc.get(), m_utils.get(), m_console.get()});

  m_commands.push_back(std::make_unique<Commands::RegisterLeaderboard>());
  m_commands.push_back(std::make_unique<Commands::GetLeaderboard>());
  m_commands.push_back(std::make_unique<Commands::OpenSession>());
  m_commands.push_back(std::make_unique<Commands::CloseSession>());
  m_commands.push_back(std::make_unique<Commands::Refresh>());
  m_commands.push_back(std::make_unique<Commands::Buy>());
  m_commands.push_back(std::make_unique<Commands::HandleEvent>());
  m_commands.push_back(std::make_unique<Commands::ClaimReward>());
  m_commands.push_back(std::make_unique<Commands::Reset>());
  m_commands.push_back(std::make_unique<Commands::GetFriends>());
  m_commands.push_back(std::make_unique<Commands::HandleMessage>());
  m_commands.push_back(std::make_unique<Commands::ReportLogs>());
  m_commands.push_back(std::make_unique<Commands::SendRewardTo>());
  m_commands.push_back(std::make_unique<Commands::UpdateDLC>());

  m_modules.push_back(std::make_unique<Modules::UpdateData>());
  m_modules.push_back(std::make_unique<Modules::DLC>());
  m_modules.push_back(std::make_unique<Modules::Event>());
  m_modules.push_back(std::make_unique<Modules::Leaderboard>());
  m_modules.push_back(std::make_unique<Modules::Message>());
  m_modules.push_back(std::make_unique<Modules::Offer>());
  m_modules.push_back(std::make_unique<Modules::Reward>());
  m_modules.push_back(std::make_unique<Modules::Warning>());

  // Both lists are complete before the first Init, so GetCommandList and GetModuleList already
  // return everything by then.
  for (auto& command : m_commands)
    command->Init(this);
  for (auto& module : m_modules)
    module->Init(this);
  // The casts give the initializer list one element type; the pointers have different classes.
  for (Object* object : {static_cast<Object*>(m_settings.get()), static_cast<Object*>(m_dlc.get()),
                         static_cast<Object*>(m_utils.get()), static_cast<Object*>(m_session.get()),
                         static_cast<Object*>(m_console.get())})
    object->Init(this);

  // Send uses this pointer without a null check, so code that moves the builder out must put a new
  // one in at once.
  m_holdingBuilder = NewHoldingBuilder();

  m_session->stateListeners.Add([this](Context::SessionI::State state) { OnSessionStateChanged(state); });
  // Only registered here and run by the first Start, so identity fields set between construction
  // and Start are kept by Load.
  firstStartListeners.Add([this] { m_utils->GetHelper().OnFirstStart(); });
  firstStartListeners.Add([this] { m_settings->Load(); });
  firstStartListeners.Add([this] { m_dlc->Restore(); });
  firstStartListeners.Add([this] {
    for (auto& module : m_modules)
      module->OnStart();
  });
  // The listener may be null and is not owned; it has to stay alive as long as the session can
  // notify.
  m_session->senderListeners.Add([listener](Utils::RequestSender* sender) {
    if (listener)
      listener->OnRequestSenderCreated(sender);
  });
}

// The order is explicit because the members' own order would destroy the console first and the
// builders only after the session. Here the builders go first, and the console outlives the
// session, utilities, content and settings.
Manager::~Manager()
{
  m_holdingBuilder.reset();
  m_heldBuilders.clear();
  m_session.reset();
  m_utils.reset();
  m_dlc.reset();
  m_settings.reset();
  m_console.reset();
  m_commands.clear();
  m_modules.clear();
  Object::Clear();
}

std::unique_ptr<Utils::RequestBuilder> Manager::NewHoldingBuilder()
{
  return std::make_unique<Utils::RequestBuilder>(0.0f, this);
}

bool Manager::Start(const Context::Server* server)
{
  if (!server) {
    Utils::LogThrough(*this, Utils::kWarning, "Manager::Start('<red>null</>')");
    return false;
  }
  // The flag is set before notifying, so a nested Start does not run the listeners again. A failed
  // session start leaves it set, and a retry skips the loading.
  if (!m_startedOnce) {
    m_startedOnce = true;
    firstStartListeners.Notify();
  }
  if (!m_session->Start(server))
    return false;
  Utils::LogThrough(*this, Utils::kConsole, "Manager::Start('<green>%s</>', '<green>%s</>')",
                    server->GetUrl().c_str(), kVersion);
  return true;
}

// False does not mean the command was lost: it may just be waiting. With a batchLimit of 20 and an
// empty builder, 19 connected calls without "now" return false and the 20th sends the batch.
bool Manager::Send(Commands::BaseCommand& command, const nlohmann::json* body, bool now)
{
  if (m_session->IsReopenPending()) {
    Utils::LogThrough(*this, Utils::kError, "Manager::Send('<red>Cannot send, reopen pending..</>')");
    return false;
  }
  // With 0 the count never triggers a send. A negative value wraps to a huge one, so -1 becomes
  // 4294967295.
  const uint32_t limit = uint32_t(m_settings->batchLimit);
  if (m_session->GetState() == Context::SessionI::Connected) {
    Utils::RequestBuilder& builder = m_session->GetBuilder();
    builder.GetData().AddCommand(command, body);
    if (!now && (limit == 0 || builder.GetData().commands.size() < limit))
      return false;
  } else {
    if (!m_connectedOnce) {
      m_holdingBuilder->GetData().AddCommand(command, body);
      // "now" has no effect here. With a limit of 20, 45 commands end up as two held builders of
      // 20 and 5 commands in the holding one.
      if (limit != 0 && m_holdingBuilder->GetData().commands.size() >= limit) {
        m_heldBuilders.push_back(std::move(m_holdingBuilder));
        m_holdingBuilder = NewHoldingBuilder();
      }
      // Held until the first connection sends it: nothing is lost, so the
      // session's "cannot send" warning would read as a fault at every
      // offline start.
      return false;
    }
    if (!now)
      return false;
  }
  return m_session->Send(true);
}

void Manager::OnSessionStateChanged(Context::SessionI::State state)
{
  if (state != Context::SessionI::Connected)
    return;
  Utils::RequestSender* sender = m_session->GetRequestSender();
  // The full builders were filled earlier, so they are enqueued before the holding one to keep the
  // commands in order.
  for (auto& builder : m_heldBuilders)
    if (sender && !builder->GetData().commands.empty())
      sender->Enqueue(std::move(builder));
  m_heldBuilders.clear();
  if (sender && !m_holdingBuilder->GetData().commands.empty()) {
    sender->Enqueue(std::move(m_holdingBuilder));
    m_holdingBuilder = NewHoldingBuilder();
  }
  // Nothing sets this back, so from now on Send no longer fills the holding builder.
  m_connectedOnce = true;
}

void Manager::Update(float dt)
{
  if (!m_paused)
    updateListeners.Notify(dt);
  // Posted tasks run even while paused; only the update listeners stop.
  m_deferredTasks.Notify(this);
}

void Manager::OnPause()
{
  // Pauses do not nest: a second call is only logged, and one OnResume ends the pause.
  if (m_paused) {
    Utils::LogThrough(*this, Utils::kError, "Manager::OnPause('<red>Manager::OnResume() not called</>')");
    return;
  }
  // Changed before notifying, so listeners that ask IsPaused already see the new state.
  m_paused = true;
  pauseListeners.Notify();
}

void Manager::OnResume()
{
  if (!m_paused) {
    Utils::LogThrough(*this, Utils::kError, "Manager::OnResume('<red>Manager::OnPause() not called</>')");
    return;
  }
  m_paused = false;
  resumeListeners.Notify();
}

// Update runs the task later, with the manager as its argument.
void Manager::Post(Task task) { m_deferredTasks.Add(std::move(task), true); }

// The pointers stay owned by the manager and must not be used after it is gone.
std::vector<Commands::BaseCommand*> Manager::GetCommandList() const
{
  std::vector<Commands::BaseCommand*> list;
  for (const auto& command : m_commands)
    list.push_back(command.get());
  return list;
}

std::vector<Modules::BaseModule*> Manager::GetModuleList() const
{
  std::vector<Modules::BaseModule*> list;
  for (const auto& module : m_modules)
    list.push_back(module.get());
  return list;
}

size_t Manager::HoldingCommandCount() const
{
  // The pointer can be empty while a builder is being handed over; that counts as 0.
  return m_holdingBuilder ? m_holdingBuilder->GetData().commands.size() : 0;
}

} // namespace RVS
