#include "Src/Nodes/ovLoc24WokNode.h"

#include <cmath>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovItemData.h"

namespace Ovenfly {

void CLoc24WokNode::Update(const Vector2& pointer, float dt)
{
  if (!m_bShown || !m_bActive || !m_bEnabled || !m_pOwner)
    return;
  CItemData& item = *m_pItemData;
  switch (item.m_eNodeState) {
  case ITEM_NODE_DRAGGED: {
    item.UpdateEffects(dt);
    item.FadeOutEffects(dt);
    ClearPulse();
    m_current = {pointer.x + m_grabOffset.x, pointer.y + m_grabOffset.y};
    m_displacement = {m_current.x - m_anchor.x, m_current.y - m_anchor.y};
    if (item.m_pMainVisual) {
      item.m_pMainVisual->SetOffset({m_current.x + m_pictureOffset.x, m_current.y + m_pictureOffset.y});
      item.m_pMainVisual->UpdateTransform();
    }
    const float length = std::hypot(m_displacement.x, m_displacement.y);
    m_fFlightDuration = length / m_fMoveSpeed;
    // A release right on the centre has no direction: the last rim point
    // stays.
    if (length > 0.0f)
      m_home = {m_anchor.x + m_displacement.x / length * m_fRimRadius,
                m_anchor.y + m_displacement.y / length * m_fRimRadius};
    break;
  }
  case ITEM_NODE_RETURNING:
    item.UpdateEffects(dt);
    item.FadeOutEffects(dt);
    if (AdvanceFlight(dt)) {
      CookerArrived();
      break;
    }
    // The flight is measured from the rim point; the picture from the centre.
    m_displacement.x += m_home.x - m_anchor.x;
    m_displacement.y += m_home.y - m_anchor.y;
    break;
  default:
    UpdateOnCooker(pointer, dt);
    break;
  }
}

} // namespace Ovenfly
