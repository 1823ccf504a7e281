#pragma once
#include <functional>

// The root of every backend-client class: the client's central objects,
// which the manager creates, owns and outlives every object with, handed on
// through Init so that any part reaches them.
namespace RVS {

class ManagerI;
class ManagerListener;
namespace Context {
class DLCI;
class SessionI;
class Settings;
} // namespace Context
namespace Utils {
class BaseConsole;
class Utils;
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

// What the objects ask of the manager: deferring work to its next update.
class ManagerI {
public:
  virtual ~ManagerI() = default;
  virtual void Post(Object::Task task) = 0;
};

} // namespace RVS
