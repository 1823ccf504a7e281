/*
 * Registers the delegate's address under the index found by the appliance's name, and does nothing
 * when the location data is null or another type.
 */
#include "Src/Apparatus/ovDishLayoutDelegate.h"

#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovLocationData.h"

namespace Ovenfly {

void RegisterDishLayoutDelegate(const CApparatus& apparatus, CRequestBubble::DishLayoutDelegate& delegate)
{
  if (auto* location = dynamic_cast<CLocationData*>(apparatus.m_pcLocationData))
    location->m_dishBubble.SetDishLayoutDelegate(location->GetApparatusIndex(apparatus.GetName()), &delegate);
}

} // namespace Ovenfly
