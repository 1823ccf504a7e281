#pragma once
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"

namespace Ulmara {

class CAppConfig;

// Screen size, language and display flags that states and modules read;
// follows events 4 to 7.
class CAppContext : public IEventHandler {
public:
  CAppContext();

  void OnEvent(const SEvent* event) override;
  void SetLanguages(const CAppConfig& config);

  // Works on the context the game's start state publishes.
  static bool IsLanguageSupported(const char* code);
  static void SetCurrent(CAppContext* context) { s_pCurrent = context; }
  static CAppContext* GetCurrent() { return s_pCurrent; }

  std::string m_sLanguageCode;
  int m_iWidth;
  int m_iHeight;
  float m_fAspect;
  int m_iReferenceWidth = 1920;
  int m_iReferenceHeight = 1080;
  float m_fReferenceAspect = 16.0f / 9.0f;
  // Where layout objects put the screen centre, in layout units.
  float m_fLayoutOriginX = 0.0f;
  float m_fLayoutOriginY = 0.0f;
  bool m_bFullscreen = true;
  bool m_bSystemPointer = false;
  bool m_bFollowLanguage = true;
  bool m_bFollowScreenSize = true;
  std::vector<std::string> m_languages;
  int m_iSelfRef = -1;

private:
  static inline CAppContext* s_pCurrent = nullptr;
};

} // namespace Ulmara
