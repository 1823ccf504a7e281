#pragma once
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <vector>

// The root of every backend-client class: the client's central objects,
// which the manager creates, owns and outlives every object with, handed on
// through Init so that any part reaches them.
namespace RVS {

class ManagerI;
class ManagerListener;
namespace Commands {
class BaseCommand;
}
namespace Modules {
class BaseModule;
}
namespace Context {
class DLCI;
class SessionI;
class Settings;
} // namespace Context
namespace Utils {
class BaseConsole;
class Utils;
template <typename... Args>
class ListenerList;
} // namespace Utils

class Object {
public:
  using Task = std::function<void(Object* manager)>;

  Object() = default;
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // The manager hands out its central objects this way.
  struct References {
    ManagerI* manager = nullptr;
    ManagerListener* listener = nullptr;
    Context::Settings* settings = nullptr;
    Context::SessionI* session = nullptr;
    Context::DLCI* dlc = nullptr;
    Utils::Utils* utils = nullptr;
    Utils::BaseConsole* console = nullptr;
  };

  ManagerI* GetManager() const { return m_references.manager; }
  ManagerListener* GetListener() const { return m_references.listener; }
  Context::Settings* GetSettings() const { return m_references.settings; }
  Context::SessionI* GetSession() const { return m_references.session; }
  Context::DLCI* GetDLC() const { return m_references.dlc; }
  Utils::Utils* GetUtils() const { return m_references.utils; }
  Utils::BaseConsole* GetConsole() const { return m_references.console; }

  // Runs the task once, on the game thread, at the manager's next update;
  // without a manager the task is dropped with a warning.
  void Post(Task task) const;

  // Copies the other object's references; without one, clears them.
  virtual void Init(const Object* other);
  virtual void Clear();
  void SetReferences(const References& references) { m_references = references; }

private:
  References m_references;
};

// What the objects ask of the manager: deferring work to its next update,
// sending commands, its commands and modules, and its per-frame and
// pause lists.
class ManagerI {
public:
  virtual ~ManagerI() = default;
  virtual void Post(Object::Task task) = 0;
  // True only when this call made the session send. A body that is not an
  // object is taken from the command when it joins the request.
  virtual bool Send(Commands::BaseCommand& command, const nlohmann::json* body, bool now) = 0;
  virtual std::vector<Commands::BaseCommand*> GetCommandList() const = 0;
  virtual std::vector<Modules::BaseModule*> GetModuleList() const = 0;
  virtual Utils::ListenerList<float>& GetUpdateListeners() = 0;
  virtual Utils::ListenerList<>& GetPauseListeners() = 0;
  virtual Utils::ListenerList<>& GetResumeListeners() = 0;
  virtual bool IsPaused() const = 0;

  // The first command, or module, of that class.
  template <class Command>
  Command* GetCommand() const
  {
    for (Commands::BaseCommand* command : GetCommandList())
      if (auto* found = dynamic_cast<Command*>(command))
        return found;
    return nullptr;
  }
  template <class Module>
  Module* GetModule() const
  {
    for (Modules::BaseModule* module : GetModuleList())
      if (auto* found = dynamic_cast<Module*>(module))
        return found;
    return nullptr;
  }
};

} // namespace RVS
