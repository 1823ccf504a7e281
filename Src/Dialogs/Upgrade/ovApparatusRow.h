#pragma once
#include "Src/Dialogs/Upgrade/ovRow.h"

namespace Ovenfly {

class CApparatus;

// A row for a kitchen appliance of the current restaurant; its switch
// position slides the picture between the appliance and its machine.
class CApparatusRow : public CRow {
public:
  CApparatusRow(const char* name, CGameData* game);

  bool HasOwnedMachine() const override;
  bool IsMachineSwitchedOn() const override;
  bool NeedsRepair() const override;
  bool HasDiscount() const override;
  bool HasCoinDiscount() const override;
  bool HasGemDiscount() const override;
  bool IsUnlocked() const override;
  bool IsSeen() const override;
  bool IsMaxLevel() const override;
  bool IsNew() const override;
  bool UpgradeToNextLevel() override;
  std::string GetDisplayName() const override;
  std::string GetName() const override { return m_name; }
  int GetRepairCost() const override;
  int GetStatisticValue(int level, int index) const override;
  int GetDiscountPercent() const override;
  int GetMaxLevel() const override;
  int GetUnlockLevel() const override;
  int GetCoinPrice(bool discounted) const override;
  int GetGemPrice(bool discounted) const override;
  int GetLevel() const override;
  int GetRewardXP() const override;
  void FinishRepair() override;
  void MarkSeen() override;
  void SetNew(bool isNew) override;
  void MarkNewShown() override { m_bNewStateChanged = true; }

  // Null once the restaurant no longer has it.
  CApparatus* Apparatus() const;

  float m_fSwitch = 0.0f; // 0 off, 1 on
  bool m_bNewStateChanged = false;

private:
  std::string m_name;
};

} // namespace Ovenfly
