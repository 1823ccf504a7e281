#include "Framework/Core/Application/ulAS_Exit.h"

#include "Framework/Core/Application/ulApplication.h"
#include "Framework/Core/Application/ulModule.h"

namespace Ulmara {

CAS_Exit::CAS_Exit(CApplication* application, CAppConfig* config) : IApplicationState(application, config)
{
  AddModule(ModuleId::Asset);
  AddModule(ModuleId::Debug);
}

void CAS_Exit::Update(float)
{
  // Has no effect while this state is current.
  m_pApplication->OnEvent(CApplicationEvent(CApplicationEvent::NextState));
}

} // namespace Ulmara
