#pragma once
#include <string>

#include "Framework/Core/ulValueTypes.h"

namespace Ovenfly {

class CApparatusNode;
class CItemData;
struct SItemObject;

// The platform under which this build looks its cursor adjustments up.
std::string GetPlatformName();

// The appliance's cursor adjustment in the restaurant's additional data
// ("AdditionalData_Loc%02d"): the first "Adjustment" of this platform in the
// first "Apparatus" of that exact name; (0, 0) when there is none.
Ulmara::Vector2 ReadCursorOffsetAdjustment(int location, const char* apparatusName);

// Restaurant 22 holds a dragged item lifted above the pointer for every kind
// of pointer, less the pivot of the picture it shows and plus the
// appliance's adjustment. The part gives the picture and its drawn height.
void ApplyDragCursorOffset(CApparatusNode& drag, const SItemObject& part, const Ulmara::Vector2& adjustment);
void ApplyDragCursorOffsetAt(CApparatusNode& drag, float height, const Ulmara::Vector2& pivot,
                             const Ulmara::Vector2& adjustment);

// The first part the item shows (only Spine pictures when asked); null when
// it shows none.
const SItemObject* FirstShownPart(const CItemData& item, bool spineOnly);

} // namespace Ovenfly
