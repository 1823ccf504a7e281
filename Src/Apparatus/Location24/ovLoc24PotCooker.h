#pragma once
#include "Src/Apparatus/ovCooker.h"

namespace Ovenfly {

// What restaurant 24's noodle and rice cookers share: an item leaves its
// pot with the pictures of its stage, and a mouse keeps the grab point.
class CLoc24PotCooker : public CCooker {
public:
  using CCooker::CCooker;

  void StartDragItem(IItemNode* node, const Vector2& point, IItemNode** dragSlot) override;

protected:
  // The drag node takes the place's item, showing the pictures of its
  // stage: the one of the base ingredient's level and the looping effect.
  void TakeStageItem(CItemNode* place);
};

} // namespace Ovenfly
