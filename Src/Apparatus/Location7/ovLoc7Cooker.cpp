/*
 * Wraps the base cooker's arrive, use and take steps, running the base step first and then
 * switching the "Active" parts that belong to the place.
 */
#include "Src/Apparatus/Location7/ovLoc7Cooker.h"

#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

void CLoc7Cooker::OnItemArrived(int place)
{
  CCooker::OnItemArrived(place);
  ShowActiveParts(place, true);
}

void CLoc7Cooker::OnItemUsed(int place)
{
  CCooker::OnItemUsed(place);
  ShowActiveParts(place, false);
}

void CLoc7Cooker::TakeItem(CItemNode* place)
{
  CCooker::TakeItem(place);
  ShowActiveParts(place->GetPlaceNumber(), false);
}

void CLoc7Cooker::ShowActiveParts(int place, bool show)
{
  for (SCookerStatePart& part : m_lStateParts) {
    // A part of place -1 belongs to no single place, so it follows whichever place changed last.
    const int partPlace = GetPropertyPlaceNR(part.object);
    if (std::strcmp(GetPropertyApparatusState(part.object), "Active") == 0 && (partPlace == -1 || partPlace == place))
      part.object->SetVisible(show);
  }
}

} // namespace Ovenfly
