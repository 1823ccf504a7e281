#pragma once
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovWalletDialogHost.h"

namespace Ovenfly {

class CButton;
class CHUD;

// Base of the dialogs that show a verdict of the wallet server or client.
// The layout is drawn whole; its container becomes the one button and a
// "Button" dummy its hit zone. While one is on screen the wallet sends
// nothing and the display's buttons rest.
class CCurrencyVerdictDialog : public CBaseDialogNode, public CWalletHostHolder {
public:
  CCurrencyVerdictDialog(const char* layoutName, int kind, CGameData* gameData);
  ~CCurrencyVerdictDialog() override;

  bool ShowsDialogBelow() override { return true; }
  void AddLayoutRootObject(IObject* object) override;
  void OnShow() override;
  void OnClosed() override;
  void Clear() override;

  CButton* GetButton() const { return m_pButton; }
  // Escape taps the one button.
  CButtonNode* GetBackButton() override;

protected:
  // Objects other than the button and its zone.
  virtual void BindObject(IObject*) {}
  // Whether the game data's UI-active flag is kept while shown.
  virtual bool KeepsUIActive() const { return false; }
  // The release ends a press of the button.
  bool TakeButtonTap(const Vector2& point);
  CHUD* Hud() const;
  // The display's rest and restoring, the wallet paused and resumed.
  void RestHud();
  void RestoreHud(bool resumeXPBar);
  // Unless another verdict is still open.
  void ResumeSending();
  bool RecordedTaskAvailable() const { return m_bTaskWasAvailable; }
  bool RecordedMenuAvailable() const { return m_bMenuWasAvailable; }

  CButton* m_pButton = nullptr; // owned by the button list

private:
  bool m_bTaskWasAvailable = true;
  bool m_bMenuWasAvailable = true;
  bool m_bUIActiveWas = true;
};

} // namespace Ovenfly
