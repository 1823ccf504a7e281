#include "Src/AppStates/ovAppState.h"

#include "Framework/Core/Application/ulApplication.h"
#include "Src/Game/ovGameData.h"

namespace Ovenfly {

CAppState::CAppState(Ulmara::CApplication* application, Ulmara::CAppConfig* config, int kind)
  : IApplicationState(application, config), m_iKind(kind)
{
}

int CAppState::TakePendingCommand()
{
  const int command = m_iPendingCommand;
  m_iPendingCommand = kNoCommand;
  return command;
}

void CAppState::SwitchTo(int stateId)
{
  using Ulmara::CApplicationEvent;
  m_pApplication->OnEvent(CApplicationEvent(CApplicationEvent::AppendState, stateId, "", 0, -1.0f));
  m_pApplication->OnEvent(CApplicationEvent(CApplicationEvent::NextState));
}

void CAppState::MarkCurrent()
{
  if (g_pGameData)
    g_pGameData->m_iCurrentAppStateKind = m_iKind;
}

} // namespace Ovenfly
