#pragma once
#include "Framework/Core/Application/ulMappedInput.h"
#include "Framework/Core/Application/ulModule.h"
#include "Framework/Core/Render/ulSceneNode.h"

#include <string>

class CFont;

namespace Ulmara {

class Console;
class FpsCounter;

namespace Debug {
class CRendererRegistry;

// An on-screen button that opens the console; corners in framework units,
// hit between the second and the third corner.
struct SConsoleButton {
  float captionSize = 16.0f;
  std::string caption = "Console";
  uint32_t fillColor = 0x80000000u;
  uint8_t captionColor[4] = {128, 128, 128, 128};
  float corners[4][2] = {};
  float captionPosition[2] = {};
};
} // namespace Debug

// Hosts the debug overlays: a quick node in the layer "DebugInfo" through
// which it draws the debug renderers ("dbg_text_2d", "dbg_line"), the
// console when one is attached, and the FPS counter (which counts but does
// not draw until its flag bit 1 is set).
class CDebugModule : public IModule, public CQuickNode::Delegate {
public:
  static constexpr int kConsoleInputId = 1009;

  CDebugModule() : IModule("DebugModule", 1, 0) {}
  ~CDebugModule() override;

  bool Init() override;
  bool Shutdown() override;
  // Empties the renderers' tables, then updates the console.
  void Update() override;
  // Through the debug node.
  void Draw() override;
  // Opens a closed console on input id 1009 or a click on the shown button.
  void OnInput(CMappedInput& input);

  // Takes the console (and deletes one attached before).
  void AttachConsole(Console* console);
  // Takes the button.
  void AttachConsoleButton(Debug::SConsoleButton* button, bool visible);

  Console* GetConsole() const { return m_pConsole; }
  bool HasConsole() const { return GetConsole() != nullptr; }
  bool IsConsoleOpen() const;
  Debug::CRendererRegistry* GetRenderers() const { return m_pRenderers; }
  FpsCounter* GetFpsCounter() const { return m_pFpsCounter; }
  CQuickNode* GetDebugNode() const { return m_pDebugNode; }
  int GetInputCallbackId() const { return m_iInputCallbackId; }
  CMappedInput::SRecogniser* GetRecogniser() const { return m_pRecogniser; }

  // Set before Init to use a font without a font resource.
  CFont* m_pFont = nullptr;

private:
  void DrawConsoleButton();

  CQuickNode* m_pDebugNode = nullptr;
  Debug::CRendererRegistry* m_pRenderers = nullptr;
  Console* m_pConsole = nullptr;
  Debug::SConsoleButton* m_pConsoleButton = nullptr;
  bool m_bConsoleButtonVisible = false;
  int m_iInputCallbackId = -1;
  CMappedInput* m_pMappedInput = nullptr;
  CMappedInput::SRecogniser* m_pRecogniser = nullptr; // held by the mapped input
  FpsCounter* m_pFpsCounter = nullptr;
};

inline CDebugModule* g_pDebugModule = nullptr;

} // namespace Ulmara
