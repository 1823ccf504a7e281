/*
 * Keeps the cupcake pictures in step with m_iPortions, which these methods read but do not change.
 */
#include "Src/Apparatus/Location15/ovLoc15Cupcakes.h"

#include "Framework/Layout/ulIObject.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;

void CLoc15Cupcakes::ReturnPortion(const Vector2& /*from*/)
{
  // The count must already include the returned portion: at 3, picture 3 reappears.
  if (m_iPortions <= 0)
    return;
  for (IObject* portion : m_lActivePortions)
    if (GetPropertyPlaceNR(portion) == m_iPortions)
      portion->SetVisible(true);
}

void CLoc15Cupcakes::RefreshPortions()
{
  for (IObject* portion : m_lActivePortions)
    portion->SetVisible(GetPropertyPlaceNR(portion) <= m_iPortions);
}

IObject* CLoc15Cupcakes::TakePortion()
{
  if (int(m_lActivePortions.size()) < m_iPortions || (m_lActivePortions.empty() && m_iPortions > 0))
    return nullptr;
  // With 3 portions left, picture 3 is taken; if it is not visible, the first visible one stands
  // in. The count must therefore still include the portion being taken.
  IObject* taken = nullptr;
  for (IObject* portion : m_lActivePortions)
    if (portion->IsVisible()) {
      if (GetPropertyPlaceNR(portion) == m_iPortions) {
        taken = portion;
        break;
      }
      if (!taken)
        taken = portion;
    }
  if (taken)
    taken->SetVisible(false);
  return taken;
}

} // namespace Ovenfly
