/*
 * Lets a test put an appliance where the game expects one without loading layouts, sounds or XML.
 * The getters return constants and the setters drop their arguments, so the two do not follow each
 * other. The only writes are those of Break() and Unlock(), which go to fields inherited from the
 * interface.
 */
#pragma once
#include <vector>

#include "Src/Game/ovApparatusModel.h"

// An appliance without any part: no name, levels or outputs, and every call
// that only has effects does nothing but the state the interface keeps. A
// test's fake overrides only what it fakes.
class NullApparatus : public Ovenfly::IApparatus {
public:
  const char* GetName() const override { return ""; }
  Ovenfly::CIngredient* GetBaseIngredient() const override { return nullptr; }
  int GetUnlockLevel() const override { return 0; }
  void SetUnlockLevel(int) override {}
  // Refuses every level: after SetUpgradeLevel(2, true) the answer is false and GetUpgradeLevel()
  // is still 0.
  bool SetUpgradeLevel(int, bool) override { return false; }
  int GetUpgradeLevel() const override { return 0; }
  int GetBaseLevel() const override { return 0; }
  int GetHighestLevel() const override { return 0; }
  // Negative, so it cannot be mistaken for a cook time of zero.
  float GetCookTime(int) const override { return -1.0f; }
  bool IsCountLimited() const override { return false; }
  int GetPortionCount() const override { return 0; }
  bool IsRefillable() const override { return false; }
  void SetCupcakeCounts(int) override {}
  void RefreshVisuals() override {}
  std::vector<Ovenfly::COutputItem*> GetOutputs() const override { return {}; }
  void ParseEquipmentXML(const tinyxml2::XMLElement*) override {}
  void CreateItemNodes() override {}
  void RegisterSpineEvents() override {}
  // The argument is ignored, so true and false both leave the appliance broken; no method of this
  // class repairs it.
  void Break(bool) override { m_iRepairState = REPAIR_BROKEN; }
  void SetEnabled(bool, int) override {}
  void SetDiscount(int, int) override {}
  void SetNewPrice(int, int, int) override {}
  bool BindLayoutObject(Ulmara::Layout::IObject*, Ulmara::Layout::CLayout2D*) override { return false; }
  void UnbindLayout() override {}
  void ReleaseResources() override {}
  void AcquireResources() override {}
  void ReleaseItemEffects() override {}
  void ArmItemEffects() override {}
  void ResetAll() override {}
  void Unlock() override { m_bBought = true; }
  void AcquireRepairmanResources() override {}
  void ReleaseRepairmanResources() override {}
  bool HasBreakdownParts() const override { return false; }
  void RefreshBreakdownEligibility() override {}
};
