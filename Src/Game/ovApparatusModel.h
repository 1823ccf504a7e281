#pragma once
#include <vector>

namespace Ovenfly {

class CIngredient;
class CItemData;
class COutputItem;

// What ingredients, places and sounds use of a kitchen appliance. Each
// operation answers as an appliance without that part would until the
// appliance classes take its place.
class IApparatus {
public:
  virtual ~IApparatus() = default;

  virtual const char* GetName() const { return ""; }
  virtual CIngredient* GetBaseIngredient() const { return nullptr; }
  virtual int GetUnlockLevel() const { return 0; }
  virtual void SetUpgradeLevel(int /*level*/, bool /*force*/) {}
  // 0 without a current upgrade record.
  virtual int GetUpgradeLevel() const { return 0; }
  // Heaps: whether an upgrade record limits the portions, and how many the
  // cupcake heap holds.
  virtual bool IsCountLimited() const { return false; }
  virtual int GetPortionCount() const { return 0; }
  // In equipment order.
  virtual std::vector<COutputItem*> GetOutputs() const { return {}; }

  // Refills the place's possible outputs: in output order, up to the first
  // ingredient output, every dish that has more components than the place
  // holds and of which every held item is a component.
  void FillItemOutputs(CItemData& place) const;
};

} // namespace Ovenfly
