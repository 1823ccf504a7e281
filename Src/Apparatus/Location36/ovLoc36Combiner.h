#pragma once
#include <vector>

#include "Src/Apparatus/Location32/ovLoc32Combiner.h"

namespace Ovenfly {

// Restaurant 36's assembly table: restaurant 32's, whose plates find their
// dish by exact item counts and whose pictures stand for the n-th copy of
// an ingredient ("IngredientTypeID") and may wait for another ingredient
// ("DependenceOnIngredient").
class CLoc36Combiner : public CLoc32Combiner {
public:
  using CLoc32Combiner::CLoc32Combiner;

  void UpdatePlateDish(CItemNode* plate) override;
  void AddIngredient(CItemNode* plate, const SItemRecord& record) override;
  void LayoutDish(SRequestVisual& visual) override;
  // A plate draws an item moved onto it by its own pictures of the same
  // ingredient, levels, copy and dependence.
  bool DrawsCarriedPicture(const SItemObject& plate, const SItemObject& carried) const override;

  // The restaurant's ingredient of that name is one of the held items.
  virtual bool HasIngredient(const char* name, const std::vector<SItemRecord>& held) const;

private:
  // The picture's "DependenceOnIngredient" is met by the held items.
  bool DependenceMet(const SItemObject* record, const std::vector<SItemRecord>& held) const;
  // The heap or cooker that supplies the item sounds its drop.
  void PlaySupplierDropSound(const COutputItem* item);
};

} // namespace Ovenfly
