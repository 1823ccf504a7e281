#pragma once
#include <map>
#include <vector>

#include "Src/Apparatus/ovWarmer.h"

namespace Ovenfly {

// The warmer of restaurant 7 pictures a kept item by its own layout parts:
// an object marked "Ingredient_Loc%02d" (this restaurant's number) shows on
// its place while the place holds that ingredient, or a dish made with it.
// Restaurant 19's warmer builds on it.
class CLoc7Warmer : public CWarmer {
public:
  using CWarmer::CWarmer;
  ~CLoc7Warmer() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  // The drag node draws the carried pictures where PickUpItem places them.
  void CreateItemNodes() override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void ResetForLevel() override;
  void PickUpItem(CItemNode* place) override;
  void CopyItemVisuals(CItemNode* from, CItemNode* to) override;

  // The place's ingredient parts of the current level that name the item
  // (null: none) or an ingredient of its recipe.
  virtual void ShowIngredientParts(const COutputItem* item, int place);

  std::map<int, std::vector<Ulmara::Layout::IObject*>> m_mIngredientParts; // by "PlaceNR"; the layout's
  std::vector<Ulmara::Layout::IObject*> m_lHeldResources; // requested by AcquireResources

protected:
  const char* IngredientOf(const Ulmara::Layout::IObject* object) const;
};

} // namespace Ovenfly
