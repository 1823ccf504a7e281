/*
 * Refills plates with the base ingredient: the eligibility refresh sends each place through
 * OnItemUsed, which clears a shown plate and starts its dish anew.
 */
#include "Src/Apparatus/Location17/ovLoc17Combiner.h"

#include "Src/Game/ovItemData.h"
#include "Src/Nodes/ovQuadItemNodes.h"

namespace Ovenfly {

void CLoc17Combiner::CreateItemNodes() { CreatePlates<CLoc17ItemNode>("CombinerLoc17_Dragable"); }

void CLoc17Combiner::RefreshBreakdownEligibility()
{
  CCombiner::RefreshBreakdownEligibility();
  for (int place = 1; place <= m_iMaxPlaceCount; ++place)
    OnItemUsed(place);
}

void CLoc17Combiner::OnItemUsed(int place)
{
  CItemNode* plate = FindPlate(place);
  if (plate && plate->m_bShown) {
    // Read before the clear and written back after it, so a disabled plate stays disabled.
    const bool enabled = plate->m_bEnabled;
    ClearPlateNode(plate);
    plate->m_bEnabled = enabled;
    plate->m_bActive = true;
    PlaceBase(plate);
    AddIngredient(plate, SItemRecord{m_pcBaseIngredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f});
  }
  RefreshPresentation();
}

} // namespace Ovenfly
