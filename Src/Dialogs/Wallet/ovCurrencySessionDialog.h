#pragma once
#include "Src/Dialogs/Wallet/ovCurrencyRetryDialog.h"

namespace Ovenfly {

// Another session of the player is in progress on the wallet server.
class CCurrencySessionDialog : public CCurrencyRetryDialog {
public:
  static constexpr const char* kLayoutName = "SessionInProgress";

  explicit CCurrencySessionDialog(CGameData* gameData);

  void OnShow() override;

protected:
  bool IsProblemGone() override;
  bool WaitsNow() override { return GetWalletHost().IsServerAuthoritative(); }
  void OnRetryTap() override;
};

} // namespace Ovenfly
