/*
 * Builds a button that widens when its printed title needs more room than its side pieces leave
 * between them. The constructor feeds the layout through AddLayoutObject, which sorts the pieces
 * and notes the inner edges, and only after that can FitToTitle measure the gap and move them.
 */
#include "Src/Dialogs/Wallet/ovRedeemPasteButton.h"

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Kit/ovTextWidth.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

CRedeemPasteButton::CRedeemPasteButton(const char* name, IObject* container) : CButton(name, nullptr)
{
  // Built here, not by the base, so that this class sees every object.
  if (container)
    Build(container, {0.0f, 0.0f}, {1.0f, 1.0f});
  FitToTitle(PrintedTextWidth(dynamic_cast<Ulmara::Layout::CTextObject*>(m_pTitle)));
}

void CRedeemPasteButton::AddLayoutObject(IObject* object)
{
  CButton::AddLayoutObject(object);
  const char* side = GetPropertySideCorner(object);
  if (Is(side, "Center")) {
    m_centres.push_back(object);
    return;
  }
  const bool left = Is(side, "LeftSide");
  if (!left && !Is(side, "RightSide"))
    return;
  m_sides.push_back(object);
  if (object->GetTypeID() != Ulmara::Layout::OBJECT_DUMMY)
    return;
  // A left dummy at x -0.3 with width 0.2 puts the inner edge at -0.2.
  const float x = object->GetPosition().x, half = object->GetSize().x / 2.0f;
  if (left)
    m_fLeftInner = x + half;
  else
    m_fRightInner = x - half;
}

void CRedeemPasteButton::FitToTitle(float title)
{
  const float gap = m_fRightInner - m_fLeftInner;
  if (gap > title)
    return;
  // Half the shortfall goes to each side: a gap of 0.4 and a title of 0.6 move each side outward
  // by 0.1.
  const float grow = (title - gap) / 2.0f;
  for (IObject* side : m_sides) {
    Vector2 at = side->GetPosition();
    at.x += at.x > 0.0f ? grow : -grow;
    side->SetPosition(at);
  }
  for (IObject* centre : m_centres) {
    // A zero width would otherwise be the divisor below.
    const float width = centre->GetSize().x;
    if (width <= 0.0f)
      continue;
    Vector2 scale = centre->GetScale();
    scale.x *= title / width;
    centre->SetScale(scale);
  }
  if (m_hitQuads.empty())
    return;
  // The front hit quad grows by the same amount, so that it keeps up with the moved sides.
  SHitQuad& quad = m_hitQuads.front();
  // Corners 0 and 3 are the left ones.
  quad.corners[0].x -= grow;
  quad.corners[3].x -= grow;
  quad.corners[1].x += grow;
  quad.corners[2].x += grow;
}

} // namespace Ovenfly
