#pragma once
#include "Src/Apparatus/Location35/ovLoc35Zones.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

// A place of a restaurant 35 appliance, hit through its appliance's zone of
// its place number instead of its picture.
class CLoc35ZoneNode : public CItemNode {
public:
  using CItemNode::CItemNode;

  bool HitTest(const Vector2& point) const override
  {
    return m_pZones && m_pZones->PlaceContains(GetPlaceNumber(), point);
  }

  const CLoc35Zones* m_pZones = nullptr; // the owning appliance's
};

} // namespace Ovenfly
