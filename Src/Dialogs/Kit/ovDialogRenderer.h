#pragma once
#include <cstdint>

#include "Framework/Core/Render/ulSceneNode.h"
#include "Framework/Core/ulList.h"
#include "Framework/Core/ulValueTypes.h"
#include "ZarN/ZMath.h"

namespace Ovenfly {

class CBaseDialogNode;
class CScreenBlurShaderNode;

// Draws the open dialogs: the top one over the blurred, shaded capture of
// the screen, the ones beneath it into the capture as their answers to
// ShowsDialogBelow decide. Holds the open stack (bottom first) and the
// closing list; the dialog manager alone changes them.
class CDialogRenderer : public Ulmara::ISceneNode {
public:
  static constexpr const char* kBlurShaderName = "BlurShader";

  // The blur over the "BlurShader" resource and the shared screen texture of
  // the "RenderTarget" kind, when the resource manager has them.
  CDialogRenderer();
  ~CDialogRenderer() override;

  // OnOpen of every open dialog, bottom first.
  void Update() override;
  void Render() override;

  bool IsDialogOpen(int kind) const;
  bool IsTopDialog(int kind) const;
  // Null when none is open.
  CBaseDialogNode* GetTopDialog() const { return m_openStack.tail ? m_openStack.tail->payload : nullptr; }
  // The top dialog's Update, then the blur's.
  void UpdateDialogs(float seconds);
  // Once a frame: the blur follows the open dialogs and their count.
  void RefreshBlur();
  // Open dialogs follow the heads-up display while it moves.
  void ApplyHudOffset();
  // A dialog is open and the blurred picture behind it is still to be
  // taken.
  bool IsCaptureDue() const;

  Zarn::M4 m_savedMatrix;
  Ulmara::CList<CBaseDialogNode*> m_openStack;   // not owned
  Ulmara::CList<CBaseDialogNode*> m_closingList; // not owned
  CScreenBlurShaderNode* m_pBlur;                 // owned
  bool m_bRefreshRequested = false;
  bool m_bExclusive = false;
  int32_t m_iLastOpenCount = 0;
  // Dialogs waiting for their resources (the manager's); the blur fades in
  // while there are any.
  const Ulmara::CList<CBaseDialogNode*>* m_pLoadingQueue = nullptr;

private:
  // With the scene's model matrix at the identity.
  void DrawDialog(CBaseDialogNode* dialog);
};

// The heads-up display's offset for open dialogs: (0, drop plus reference).
Ulmara::Vector2 DialogOffset();

} // namespace Ovenfly
