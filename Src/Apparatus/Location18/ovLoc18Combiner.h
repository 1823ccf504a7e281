#pragma once

#include "Src/Apparatus/ovCombiner.h"

namespace Ovenfly {

// The assembly board of restaurant 18: its plates take ingredients only and
// draw them as layers by "IngredientTypeID", a higher layer covering the
// lower ones.
class CLoc18Combiner : public CCombiner {
public:
  using CCombiner::CCombiner;

  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void AddIngredient(CItemNode* plate, const SItemRecord& record) override;

protected:
  bool PlateAccepts(CItemNode* plate, CItemNode* dragged) const override;
};

} // namespace Ovenfly
