#pragma once
#include "Src/Apparatus/ovCooker.h"

namespace Ovenfly {

// What restaurant 24's noodle and rice cookers share: an item leaves its
// pot with the pictures of its stage, and a mouse keeps the grab point.
class CLoc24PotCooker : public CCooker {
public:
  using CCooker::CCooker;

protected:
  Vector2 GrabOffset(const Vector2& picture, const Vector2& point, float height) const override;
  // The drag node takes the place's item, showing the pictures of its
  // stage: the one of the base ingredient's level and the looping effect.
  void TakeStageItem(CItemNode* place);
};

} // namespace Ovenfly
