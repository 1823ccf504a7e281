#pragma once
#include "Src/Apparatus/ovCombiner.h"

namespace Ovenfly {

struct SItemObject;

// Restaurant 28's plate combiner: a plate's pictures and the drag node's are
// separate layout objects, so they follow each other by ingredient name and
// level as well.
class CLoc28Combiner : public CCombiner {
public:
  using CCombiner::CCombiner;

  bool MoveItem(CItemNode* dragged, CItemNode* plate) override;
  void PickUpItem(CItemNode* plate) override;

  // Same "IngredientUpgrade" and same "Ingredient_Loc%02d" text (empty
  // when missing).
  bool IsSameIngredientPicture(const SItemObject& a, const SItemObject& b) const;
};

} // namespace Ovenfly
