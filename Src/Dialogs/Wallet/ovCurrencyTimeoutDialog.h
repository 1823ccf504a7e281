#pragma once
#include "Src/Dialogs/Wallet/ovCurrencyRetryDialog.h"

namespace Ovenfly {

// The wallet server did not answer in time. Given a retry callback, its
// button closes it and runs the callback instead of testing the connection.
class CCurrencyTimeoutDialog : public CCurrencyRetryDialog {
public:
  static constexpr const char* kLayoutName = "CurrencyTimeout";

  explicit CCurrencyTimeoutDialog(CGameData* gameData);

protected:
  bool IsProblemGone() override;
  bool KeepsUIActive() const override { return true; }
  bool WaitsNow() override { return GetWalletHost().IsServerAuthoritative(); }
  void BindRole(IObject* object, const char* role) override;
  void OnRetryTap() override;
};

} // namespace Ovenfly
