/*
 * Works out the four corners of dummy objects from a parent transform and each object's own size,
 * position and angle. The transform setters store the transform in the array, copy it to every
 * element and recompute the corners. MoveBy, ApplyParentTransform and PlaceAt change only the
 * corners, so for elements with an object the next setter call discards what they did.
 */
#include "Src/Dialogs/ovDummyDataArray.h"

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

// The angle is in radians. A quarter turn takes (1, 0) to (0, -1), so a positive angle turns from
// +x towards -y.
Vector2 RotateBy(const Vector2& v, float angle)
{
  const float c = std::cos(angle), s = std::sin(angle);
  return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

void SDummyElement::UpdateGeometry()
{
  // Without an object there is no size to work from, and the corners keep their old values.
  if (!object)
    return;
  const Vector2 size = object->GetSize(), at = object->GetPosition(), pivotOffset = object->GetPivotOffset();
  const float a = angle + object->GetAngle();
  // The object's pivot offset is scaled by the parent before it is added to the parent's pivot.
  const Vector2 p{pivot.x + scale.x * pivotOffset.x, pivot.y + scale.y * pivotOffset.y};
  const Vector2 move{position.x + scale.x * at.x, position.y + scale.y * at.y};
  SetQuad(corners, {size.x * scale.x / 2, size.y * scale.y / 2});
  for (Vector2& corner : corners) {
    // Each corner is turned about p while the quad is still centred on the origin, and moved
    // afterwards. At angle 0 the pivot cancels out: size 100 x 40, scale 2, position (10, 0) and
    // object position (5, 5) put corner 2 at (100 + 20, 40 + 10) = (120, 50).
    const Vector2 turned = RotateBy({corner.x - p.x, corner.y - p.y}, a);
    corner = {turned.x + p.x + move.x, turned.y + p.y + move.y};
  }
}

// Angle and pivot play no part here. The object must not be null; both callers test it first.
void SDummyElement::SetUnrotatedQuad(const Vector2& centre)
{
  const Vector2 size = object->GetSize();
  SetQuad(corners, {size.x * scale.x / 2, size.y * scale.y / 2});
  for (Vector2& corner : corners)
    corner = {corner.x + centre.x, corner.y + centre.y};
}

void CDummyDataArray::MoveBy(const Vector2& delta)
{
  for (SDummyElement* element : m_elements)
    for (Vector2& corner : element->corners)
      corner = {corner.x + delta.x, corner.y + delta.y};
}

// Only the offset counts; the unnamed scale, pivot and angle arguments have no effect. The offset
// is added to the element's own position and is not scaled.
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
    Vector2 centre = position;
    // An element at exactly (0, 0) is centred on the given position itself. For any other, the
    // object's scaled position is added: (300, 200) with scale 2 and object position (10, 5) gives
    // the centre (320, 210).
    if (element->position.x != 0.0f || element->position.y != 0.0f) {
      const Vector2 at = element->object->GetPosition();
      centre = {centre.x + element->scale.x * at.x, centre.y + element->scale.y * at.y};
    }
    element->SetUnrotatedQuad(centre);
  }
}

void CDummyDataArray::SetTransformValues(float x, float y, float scaleX, float scaleY, float pivotX, float pivotY,
                                         float angle)
{
  // The structure takes the angle before the pivot, unlike the parameter list, so the order here
  // matters.
  m_transform = {x, y, scaleX, scaleY, angle, pivotX, pivotY};
  CopyTransformToElements();
}

void CDummyDataArray::SetTransform(const SRenderTransform& transform)
{
  m_transform = transform;
  CopyTransformToElements();
}

void CDummyDataArray::SetPosition(const Vector2& position)
{
  // Scale, angle and pivot keep their stored values and are copied again along with the new
  // position.
  m_transform.x = position.x;
  m_transform.y = position.y;
  CopyTransformToElements();
}

SDummyElement* CDummyDataArray::MakeElement(IObject* object, const Vector2& position, const Vector2& scale)
{
  auto* element = new SDummyElement();
  element->object = object;
  element->position = position;
  element->scale = scale;
  if (object) {
    // Position and scale have to be set before this call, which computes the corners from them.
    // The array's stored transform is not consulted.
    element->UpdateGeometry();
    element->color = object->GetColor();
  }
  return element;
}

void CDummyDataArray::CopyTransformToElements()
{
  const SRenderTransform& t = m_transform;
  for (SDummyElement* element : m_elements) {
    element->position = {t.x, t.y};
    element->scale = {t.scaleX, t.scaleY};
    element->angle = t.angle;
    element->pivot = {t.pivotX, t.pivotY};
    element->UpdateGeometry();
  }
}

} // namespace Ovenfly
