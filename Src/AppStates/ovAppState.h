#pragma once
#include "Framework/Core/Application/ulApplicationState.h"
#include "Src/Game/ovManagers.h"

namespace Ovenfly {

// The pending command that means none.
constexpr int kNoCommand = 11;

// The base of every game screen: a framework state with its screen kind
// (EAppStateKind) and the three operations the central object calls on the
// current screen (SetSceneVisible, OnSuspend, OnResume; nothing by default).
//
// Screens never change their scene or switch inside an event call: they store
// a pending command and carry it out at the start of their next update.
class CAppState : public Ulmara::IApplicationState, public IAppStateScreen {
public:
  CAppState(Ulmara::CApplication* application, Ulmara::CAppConfig* config, int kind);

  int GetKind() const { return m_iKind; }
  void HandleInput(float) override {}

  void SetPendingCommand(int command) { m_iPendingCommand = command; }
  int GetPendingCommand() const { return m_iPendingCommand; }

protected:
  // The pending command, reset to none.
  int TakePendingCommand();
  // Queues the state with that id to stay until it asks to leave, and moves
  // on to it; the application switches after this frame's update.
  void SwitchTo(int stateId);
  // Marks this screen current in the central object.
  void MarkCurrent();

  int m_iKind;
  int m_iPendingCommand = kNoCommand;
};

} // namespace Ovenfly
