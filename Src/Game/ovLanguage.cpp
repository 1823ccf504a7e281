// The game language from the system's preferred languages.
#include "Src/Game/ovGameData.h"

#include "Framework/Core/Application/ulEnvController.h"
#include "Framework/Text/ulLanguageTags.h"
#include "Src/Game/ovAppInfo.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZLanguage.h"

#include <algorithm>

namespace Ovenfly {
namespace {

// Regional languages count as the one whose texts they read; traditional
// Chinese (zh_TW, zh_HK) has texts of its own.
int CountedLanguage(int language) { return NormalizeLanguage(language); }

} // namespace

int CGameData::DetectSystemLanguage() const
{
  for (int id : GetPreferredLanguageIds()) {
    const int counted = CountedLanguage(id);
    const char* code = Zarn::GetLanguageBaseCode(counted);
    if (std::find(m_languageCodes.begin(), m_languageCodes.end(), code) != m_languageCodes.end())
      return counted;
  }
  return Zarn::LANG_UK;
}

void CGameData::DetectAndApplyLanguage()
{
  const int language = DetectSystemLanguage();
  if (m_pSaveData)
    m_pSaveData->language = language;
  SelectLanguageFont(language);
  if (m_pEnvController)
    m_pEnvController->SetLanguage(Ulmara::GetLanguageTag(language));
  if (m_pServerManager)
    m_pServerManager->SetLanguage(language);
  if (m_pLocationData)
    m_pLocationData->ReloadTexts(language);
}

} // namespace Ovenfly
