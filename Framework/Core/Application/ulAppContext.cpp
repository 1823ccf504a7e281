/*
 * Holds the screen size, language and display flags and keeps them current from framework events.
 * Each event makes the context read the engine again or flip a flag, since the event itself
 * carries no value used here.
 */
#include "Framework/Core/Application/ulAppContext.h"

#include "Framework/Core/Application/ulAppConfig.h"
#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Text/ulLanguageTags.h"

#include <algorithm>

namespace Ulmara {
namespace {

std::string CurrentLanguageTag()
{
  const char* tag = GetLanguageTag(EngineBridge::GetCurrentLanguage());
  return tag ? tag : "";
}

} // namespace

// The aspect is computed from the two members before it, so width and height must stay declared
// ahead of it in the class.
CAppContext::CAppContext()
  : m_sLanguageCode(CurrentLanguageTag()),
    m_iWidth(std::max(1, int(EngineBridge::GetScreenWidth()))),
    m_iHeight(std::max(1, int(EngineBridge::GetScreenHeight()))),
    m_fAspect(float(m_iWidth) / float(m_iHeight))
{
}

void CAppContext::OnEvent(const SEvent* event)
{
  switch (event->id) {
  case int(EFrameworkEvent::AppLanguageSet):
    if (m_bFollowLanguage)
      m_sLanguageCode = CurrentLanguageTag();
    break;
  case int(EFrameworkEvent::AppScreenResized):
    if (m_bFollowScreenSize) {
      // A zero size would make the aspect meaningless; keep at least 1.
      m_iWidth = std::max(1, int(EngineBridge::GetScreenWidth()));
      m_iHeight = std::max(1, int(EngineBridge::GetScreenHeight()));
    }
    // Recomputed even when the size is not followed, so it matches whatever width and height are
    // stored.
    m_fAspect = float(m_iWidth) / float(m_iHeight);
    break;
  case int(EFrameworkEvent::AppFullscreenToggled): m_bFullscreen = !m_bFullscreen; break;
  case int(EFrameworkEvent::AppSystemPointerToggled): m_bSystemPointer = !m_bSystemPointer; break;
  default: break;
  }
}

void CAppContext::SetLanguages(const CAppConfig& config)
{
  m_languages = config.GetLanguages();
}

bool CAppContext::IsLanguageSupported(const char* code)
{
  // Without a published context no language counts as supported.
  if (!s_pCurrent || !code)
    return false;
  const std::vector<std::string>& languages = s_pCurrent->m_languages;
  return std::find(languages.begin(), languages.end(), code) != languages.end();
}

} // namespace Ulmara
