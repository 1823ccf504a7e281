#pragma once
#include "Src/Dialogs/Wallet/ovCurrencyVerdictDialog.h"

namespace Ovenfly {

// The wallet server rolled the player's balance back. Its button closes it;
// the restored progress is then applied again.
class CCurrencyRollbackDialog : public CCurrencyVerdictDialog {
public:
  static constexpr const char* kLayoutName = "CurrencyRollback";

  explicit CCurrencyRollbackDialog(CGameData* gameData);

  bool OnPointerUp(const Vector2& point) override;
  void OnShow() override;
  void OnClosed() override;
  void Update(float seconds) override;

protected:
  CCurrencyRollbackDialog(const char* layoutName, int kind, CGameData* gameData);

private:
  bool m_bBackdropRefreshDue = false;
};

// The rollback as a penalty: the same dialog with its own layout.
class CCurrencyCheaterRollback : public CCurrencyRollbackDialog {
public:
  static constexpr const char* kLayoutName = "CurrencyCheaterRollback";

  explicit CCurrencyCheaterRollback(CGameData* gameData);
};

} // namespace Ovenfly
