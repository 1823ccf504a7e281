#pragma once
#include "Src/Dialogs/Upgrade/ovRow.h"

namespace Ovenfly {

class CIngredient;
struct SApparatusUpgrade;

// A row for an ingredient of the current restaurant; the cupcake kitchen's
// ingredient can be bought open while still locked.
class CIngredientRow : public CRow {
public:
  CIngredientRow(const char* name, CGameData* game);

  bool HasDiscount() const override;
  bool HasCoinDiscount() const override;
  bool HasGemDiscount() const override;
  bool IsUnlocked() const override;
  bool IsSeen() const override;
  bool CanBeBoughtOpen() const override;
  bool IsMaxLevel() const override;
  bool IsNew() const override;
  bool UpgradeToNextLevel() override;
  std::string GetDisplayName() const override;
  std::string GetName() const override { return m_name; }
  int GetRepairCost() const override { return 0; }
  int GetStatisticValue(int level, int index) const override;
  int GetDiscountPercent() const override;
  int GetMaxLevel() const override;
  int GetUnlockLevel() const override;
  int GetCoinPrice(bool discounted) const override;
  int GetGemPrice(bool discounted) const override;
  int GetLevel() const override;
  int GetRewardXP() const override;
  void MarkSeen() override;
  void SetNew(bool isNew) override;
  void MarkNewShown() override { m_bNewStateChanged = true; }

  // Null once the restaurant no longer has it.
  CIngredient* Ingredient() const;

  bool m_bNewStateChanged = false;

private:
  // The record after the current one (the first without a current one).
  SApparatusUpgrade* NextUpgrade() const;

  std::string m_name;
};

} // namespace Ovenfly
