/*
 * Keeps the corner quads of layout objects that are placed but not drawn. MakeElement ties an
 * element to its object and computes the first quad. After that MoveBy shifts the existing
 * corners, while ApplyParentTransform and PlaceAt rebuild them, unrotated, from the object's
 * present size and position. Both rebuilds skip elements without an object.
 */
#include "Src/Dialogs/Kit/ovDummyDataArray.h"

#include <cmath>

#include "Framework/Layout/ulIObject.h"

namespace Ovenfly {

namespace {

// Corners 0 (-, -), 1 (+, -), 2 (+, +), 3 (-, +) of a quad of half size.
void SetQuad(Vector2 (&corners)[4], const Vector2& half)
{
  corners[0] = {-half.x, -half.y};
  corners[1] = {half.x, -half.y};
  corners[2] = {half.x, half.y};
  corners[3] = {-half.x, half.y};
}

} // namespace

void SDummyElement::UpdateGeometry()
{
  if (!object)
    return;
  const Vector2 size = object->GetSize(), at = object->GetPosition(), pivotOffset = object->GetPivotOffset();
  const float a = angle + object->GetAngle();
  // The pivot p is measured from the quad's centre, so the corners turn about it first and move
  // then carries them to their place in the layout.
  const Vector2 p{pivot.x + scale.x * pivotOffset.x, pivot.y + scale.y * pivotOffset.y};
  const Vector2 move{position.x + scale.x * at.x, position.y + scale.y * at.y};
  SetQuad(corners, {size.x * scale.x / 2, size.y * scale.y / 2});
  for (Vector2& corner : corners) {
    const Vector2 turned = RotateBy({corner.x - p.x, corner.y - p.y}, a);
    corner = {turned.x + p.x + move.x, turned.y + p.y + move.y};
  }
}

// The object must not be null; both callers test it first.
void SDummyElement::SetUnrotatedQuad(const Vector2& centre)
{
  const Vector2 size = object->GetSize();
  SetQuad(corners, {size.x * scale.x / 2, size.y * scale.y / 2});
  for (Vector2& corner : corners)
    corner = {corner.x + centre.x, corner.y + centre.y};
}

void CDummyDataArray::MoveBy(const Vector2& delta) { MoveCornersBy(m_elements, delta); }

void CDummyDataArray::ApplyParentTransform(const Vector2& offset, const Vector2&, const Vector2&, float)
{
  for (SDummyElement* element : m_elements)
    if (element->object) {
      const Vector2 at = element->object->GetPosition();
      element->SetUnrotatedQuad({offset.x + element->position.x + element->scale.x * at.x,
                                 offset.y + element->position.y + element->scale.y * at.y});
    }
}

void CDummyDataArray::PlaceAt(const Vector2& position, const Vector2&, const Vector2&, float)
{
  for (SDummyElement* element : m_elements) {
    if (!element->object)
      continue;
    // The element's own position only decides whether the object's scaled position is added. For a
    // requested (100, 50), scale 2 and an object at (10, 0), the centre is (120, 50), or (100, 50)
    // when the element's position is zero.
    Vector2 centre = position;
    if (element->position.x != 0.0f || element->position.y != 0.0f) {
      const Vector2 at = element->object->GetPosition();
      centre = {centre.x + element->scale.x * at.x, centre.y + element->scale.y * at.y};
    }
    element->SetUnrotatedQuad(centre);
  }
}

SDummyElement* CDummyDataArray::MakeElement(IObject* object, const Vector2& position, const Vector2& scale)
{
  auto* element = new SDummyElement();
  element->object = object;
  element->position = position;
  element->scale = scale;
  if (object) {
    // Reads the position and scale, so both are set before this call.
    element->UpdateGeometry();
    element->color = object->GetColor();
  }
  return element;
}

} // namespace Ovenfly
