#pragma once
#include "Src/Dialogs/Wallet/ovCurrencyRetryDialog.h"

namespace Ovenfly {

// The wallet's answers failed the integrity test, or the clock is off.
class CCurrencyIntegrityDialog : public CCurrencyRetryDialog {
public:
  static constexpr const char* kLayoutName = "IntegrityError";

  explicit CCurrencyIntegrityDialog(CGameData* gameData);

protected:
  bool IsProblemGone() override;
  bool KeepsUIActive() const override { return true; }
  void BindRole(IObject* object, const char* role) override;
};

} // namespace Ovenfly
