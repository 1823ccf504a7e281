#pragma once
#include "RVS/Context/SessionI.h"
#include "RVS/Object.h"
#include "RVS/Utils/ListenerList.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <vector>

namespace RVS {

namespace Context {
class DLC;
class Server;
class Session;
} // namespace Context
namespace Utils {
class RequestBuilder;
}

// The backend client's root: builds and owns the settings, the content
// context, the utilities, the session, the console, the commands and the
// modules, and drives them from the game thread.
class Manager : public Object, public ManagerI {
public:
  static constexpr char kVersion[] = "1.2.376.3";

  explicit Manager(ManagerListener* listener);
  ~Manager() override;

  // Starts the session on that server; true when it started.
  bool Start(const Context::Server* server);
  bool Send(Commands::BaseCommand& command, const nlohmann::json* body, bool now) override;
  void Update(float dt);
  void OnPause();
  void OnResume();
  void Post(Task task) override;

  std::vector<Commands::BaseCommand*> GetCommandList() const override;
  std::vector<Modules::BaseModule*> GetModuleList() const override;
  Utils::ListenerList<float>& GetUpdateListeners() override { return updateListeners; }
  Utils::ListenerList<>& GetPauseListeners() override { return pauseListeners; }
  Utils::ListenerList<>& GetResumeListeners() override { return resumeListeners; }
  bool IsPaused() const override { return m_paused; }

  Context::Session& GetSessionObject() { return *m_session; }
  Context::DLC& GetDLCContext() { return *m_dlc; }
  // Builders filled before the first connection, and the one filling now.
  size_t HeldBuilderCount() const { return m_heldBuilders.size(); }
  size_t HoldingCommandCount() const;

  Utils::ListenerList<float> updateListeners;
  Utils::ListenerList<> pauseListeners;
  Utils::ListenerList<> resumeListeners;
  Utils::ListenerList<> firstStartListeners;

private:
  void OnSessionStateChanged(Context::SessionI::State state);
  std::unique_ptr<Utils::RequestBuilder> NewHoldingBuilder();

  std::vector<std::unique_ptr<Commands::BaseCommand>> m_commands;
  std::vector<std::unique_ptr<Modules::BaseModule>> m_modules;
  Utils::ListenerList<Object*> m_deferredTasks;
  std::vector<std::unique_ptr<Utils::RequestBuilder>> m_heldBuilders;
  std::unique_ptr<Utils::RequestBuilder> m_holdingBuilder;
  bool m_paused = false;
  bool m_startedOnce = false;
  bool m_connectedOnce = false;

  std::unique_ptr<Context::Settings> m_settings;
  std::unique_ptr<Context::DLC> m_dlc;
  std::unique_ptr<Utils::Utils> m_utils;
  std::unique_ptr<Context::Session> m_session;
  std::unique_ptr<Utils::BaseConsole> m_console;
};

} // namespace RVS
