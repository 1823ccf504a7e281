#pragma once
#include "Src/Apparatus/Location27/ovLoc27Grill.h"

namespace Ovenfly {

// Restaurant 36's grill: restaurant 27's, whose finished items are picked
// up by touching their pictures rather than their places.
class CLoc36Grill : public CLoc27Grill {
public:
  using CLoc27Grill::CLoc27Grill;

  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
};

} // namespace Ovenfly
