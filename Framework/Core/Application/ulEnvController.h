#pragma once
#include <string>

namespace Ulmara {

class CEventDispatcher;

// The one place where the language and the screen size change; each change is
// announced as a framework event.
class CEnvController {
public:
  explicit CEnvController(CEventDispatcher* dispatcher);
  virtual ~CEnvController() = default;

  void SetLanguage(const char* code);
  void OnResize();
  // Flips the system-pointer flag and announces it with event 7.
  void ToggleSystemPointer();

  bool m_bFullscreen = true;
  bool m_bSystemPointer = false;
  std::string m_sLanguageCode;
  CEventDispatcher* m_pDispatcher;
  int m_iSelfRef = -1;
};

// Set while the application lives.
inline CEnvController* g_pEnvController = nullptr;

} // namespace Ulmara
