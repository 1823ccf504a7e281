/*
 * Applies a language or screen-size change first and sends its event last, so handlers called
 * during the send already read the new values. Without a dispatcher the change is made silently.
 */
#include "Framework/Core/Application/ulEnvController.h"

#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Text/ulLanguageTags.h"

namespace Ulmara {

CEnvController::CEnvController(CEventDispatcher* dispatcher) : m_pDispatcher(dispatcher)
{
  // Adopts the language the engine already has; no event is sent for it.
  const char* tag = GetLanguageTag(EngineBridge::GetCurrentLanguage());
  m_sLanguageCode = tag ? tag : "";
}

void CEnvController::SetLanguage(const char* code)
{
  if (!code)
    code = "";
  EngineBridge::SetCurrentLanguage(GetLanguageFromTag(code));
  m_sLanguageCode = code;
  if (m_pDispatcher)
    m_pDispatcher->Send(int(EFrameworkEvent::AppLanguageSet));
}

void CEnvController::OnResize()
{
  // For 1920 x 1080 the engine gets 1.778 and the scene manager the inverse, 0.5625.
  const float aspect = float(EngineBridge::GetScreenWidth()) / float(EngineBridge::GetScreenHeight());
  EngineBridge::SetScreenAspect(aspect);
  if (g_pRenderModule)
    g_pRenderModule->GetSceneManager().SetInverseAspect(1.0f / aspect);
  if (m_pDispatcher)
    m_pDispatcher->Send(int(EFrameworkEvent::AppScreenResized));
}

void CEnvController::ToggleSystemPointer()
{
  // Only the flag changes here; acting on it is left to the handlers of the event.
  m_bSystemPointer = !m_bSystemPointer;
  if (m_pDispatcher)
    m_pDispatcher->Send(int(EFrameworkEvent::AppSystemPointerToggled));
}

} // namespace Ulmara
