#include "Src/Dialogs/Kit/ovTypedDataArray.h"

#include <cmath>

namespace Ovenfly {

void PlaceLayoutObject(IObject* object, const Vector2& offset)
{
  object->SetOffset(offset);
  object->UpdateTransform();
}

Vector2 RotateBy(const Vector2& v, float angle)
{
  const float c = std::cos(angle), s = std::sin(angle);
  return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

} // namespace Ovenfly
