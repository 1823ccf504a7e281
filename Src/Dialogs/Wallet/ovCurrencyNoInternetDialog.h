#pragma once
#include "Src/Dialogs/Wallet/ovCurrencyRetryDialog.h"

namespace Ovenfly {

// The wallet server cannot be reached. Once the connection is back the
// dialog runs the retry callback of whoever asked for the server, then
// closes. A game that plays offline has no server to wait for: its button
// is an OK that closes the dialog.
class CCurrencyNoInternetDialog : public CCurrencyRetryDialog {
public:
  static constexpr const char* kLayoutName = "CurrencyNoInternet";

  explicit CCurrencyNoInternetDialog(CGameData* gameData);

protected:
  bool IsProblemGone() override;
  bool KeepsUIActive() const override { return true; }
  bool KeepsPrivacyOnTop() const override { return false; }
  void BindRole(IObject* object, const char* role) override;
  void BeforeRetryCheck() override;
  void OnRetryTap() override;
  void OnProblemGone(bool tapped) override;

private:
  bool IsConnectionSlowOrDown() const;
};

} // namespace Ovenfly
