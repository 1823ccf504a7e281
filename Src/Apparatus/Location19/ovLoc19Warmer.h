#pragma once
#include "Src/Apparatus/Location7/ovLoc7Warmer.h"

namespace Ovenfly {

// The warmer of restaurant 19 keeps ingredients: a place shows the parts of
// the kept ingredient at its own upgrade level, and the ingredient's heap
// sounds when it is put in or taken out.
class CLoc19Warmer : public CLoc7Warmer {
public:
  using CLoc7Warmer::CLoc7Warmer;

  void OnItemArrived(int place) override;
  void AcquireResources() override;
  void PickUpItem(CItemNode* place) override;
  void CopyItemVisuals(CItemNode* from, CItemNode* to) override;
  void ShowIngredientParts(const COutputItem* item, int place) override;

private:
  // The part belongs to the current level and to its ingredient's level.
  bool IsCurrentIngredientPart(const Ulmara::Layout::IObject* part) const;
  void PlayHeldItemSound(CItemNode* node, int sound) const;
};

} // namespace Ovenfly
