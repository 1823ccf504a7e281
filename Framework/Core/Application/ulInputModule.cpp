#include "Framework/Core/Application/ulInputModule.h"

#include "ZarN/ZTimer.h"

namespace Ulmara {

CInputModule::~CInputModule()
{
  delete m_pInput;
}

bool CInputModule::Init()
{
  if (!IModule::Init())
    return false;
  m_pInput = new CMappedInput();
  return true;
}

bool CInputModule::Shutdown()
{
  delete m_pInput;
  m_pInput = nullptr;
  return IModule::Shutdown();
}

void CInputModule::Update()
{
  // The engine's delta as measured, not the application's clamped one.
  if (m_pInput)
    m_pInput->Update(Zarn::GetFrameDelta());
}

} // namespace Ulmara
