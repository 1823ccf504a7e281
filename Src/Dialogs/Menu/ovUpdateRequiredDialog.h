#pragma once
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovWalletDialogHost.h"

namespace Ovenfly {

class CButton;

// The alert that this version must be updated: OK closes it while online
// and shows the wallet's no-internet notice otherwise; No closes it. The
// layout is drawn whole; "Button" dummies after a button's container widen
// its hit zone.
class CUpdateRequiredDialog : public CBaseDialogNode, public CWalletHostHolder {
public:
  static constexpr const char* kLayoutName = "UpdateRequired";

  explicit CUpdateRequiredDialog(CGameData* gameData);
  ~CUpdateRequiredDialog() override;

  bool BuildFromLayout() override;
  void AddLayoutRootObject(IObject* object) override;
  void OnShow() override;
  bool OnPointerUp(const Vector2& point) override;
  void Clear() override;

  CButton* GetOkButton() const { return m_pOk; }
  CButton* GetNoButton() const { return m_pNo; }

private:
  CButton* m_pOk = nullptr; // owned by the button list
  CButton* m_pNo = nullptr; // owned by the button list
};

} // namespace Ovenfly
