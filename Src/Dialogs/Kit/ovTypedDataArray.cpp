/*
 * Moves a layout object, which must not be null, and updates its transform.
 */
#include "Src/Dialogs/Kit/ovTypedDataArray.h"

namespace Ovenfly {

void PlaceLayoutObject(IObject* object, const Vector2& offset)
{
  object->SetOffset(offset);
  object->UpdateTransform();
}

} // namespace Ovenfly
