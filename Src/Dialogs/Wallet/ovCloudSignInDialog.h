#pragma once
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovWalletDialogHost.h"

namespace Ovenfly {

class CButton;

// A small prompt about cloud sign-in whose texts come from its layout. OK
// closes it only while the wallet server can be reached (else the wallet's
// no-internet dialog opens over it); Close closes it.
class CCloudSignInDialog : public CBaseDialogNode, public CWalletHostHolder {
public:
  static constexpr const char* kLayoutName = "CloudSignIn";

  explicit CCloudSignInDialog(CGameData* gameData);
  ~CCloudSignInDialog() override;

  bool ShowsDialogBelow() override { return true; }
  bool OnPointerUp(const Vector2& point) override;
  bool BuildFromLayout() override;
  void AddLayoutRootObject(IObject* object) override;
  void OnShow() override;
  void OnClosed() override;
  void Clear() override;

  CButton* GetOkButton() const { return m_pOk; }
  CButton* GetCloseButton() const { return m_pClose; }

private:
  // The display's add-currency buttons, unless it hides its buttons.
  void SetAddCurrencyButtons(int state);

  CButton* m_pOk = nullptr;    // owned by the button list
  CButton* m_pClose = nullptr; // owned by the button list
};

} // namespace Ovenfly
