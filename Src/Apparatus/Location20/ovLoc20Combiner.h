#pragma once
#include "Src/Apparatus/ovCombiner.h"

namespace Ovenfly {

// The assembly table of restaurant 20: a plate shows an added ingredient in
// the variant (type id) that the dishes it can still become ask for, and
// plays no add animation. Restaurant 27's combiner keeps this rule.
class CLoc20Combiner : public CCombiner {
public:
  using CCombiner::CCombiner;

  void AddIngredient(CItemNode* plate, const SItemRecord& record) override;

  // The first type id the plate's candidate dishes name; the pineapple rule
  // when none does; -1 otherwise.
  static int WantedTypeId(const CItemData& plate, const SItemRecord& record);
};

} // namespace Ovenfly
