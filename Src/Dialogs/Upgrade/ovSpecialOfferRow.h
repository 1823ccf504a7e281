#pragma once
#include "Src/Dialogs/Upgrade/ovRow.h"

namespace Ovenfly {

struct SAutomaticMachine;

// A row for a special-offer machine of the current restaurant while its
// offer runs, and after it was bought until the list is rebuilt.
class CSpecialOfferRow : public CRow {
public:
  CSpecialOfferRow(const char* typeName, int location, CGameData* game);

  bool IsMachineSwitchedOn() const override;
  bool HasDiscount() const override { return false; }
  bool HasCoinDiscount() const override { return false; }
  bool HasGemDiscount() const override { return false; }
  bool IsUnlocked() const override { return true; }
  bool IsSeen() const override { return true; }
  bool IsMaxLevel() const override;
  bool IsNew() const override { return false; }
  bool UpgradeToNextLevel() override { return false; }
  std::string GetDisplayName() const override;
  std::string GetName() const override { return m_typeName; }
  int GetRepairCost() const override { return -1; }
  int GetStatisticValue(int, int) const override { return 0; }
  int GetDiscountPercent() const override { return -1; }
  int GetMaxLevel() const override { return -1; }
  int GetUnlockLevel() const override { return -1; }
  int GetCoinPrice(bool) const override { return 0; }
  int GetGemPrice(bool discounted) const override;
  int GetLevel() const override;
  int GetRewardXP() const override;
  void UpdateTimer() override;
  int GetRemainingSeconds() const override { return m_iRemainingSeconds; }

  // The saved offer status of the restaurant (1 owned and on, 2 owned and
  // off, 3 running, 4 not started or ended).
  int GetStatus() const;
  // Null once the machines were cleared.
  SAutomaticMachine* Machine() const;

private:
  std::string m_typeName;
  int m_iLocation;
  int m_iRemainingSeconds = 0;
};

} // namespace Ovenfly
