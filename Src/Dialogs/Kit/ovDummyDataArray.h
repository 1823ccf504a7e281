#pragma once
#include "Src/Dialogs/Kit/ovTypedDataArray.h"

namespace Ovenfly {

// Geometry of a layout object that is never drawn (placement anchors).
struct SDummyElement {
  bool visible = true;
  int layer = -1;
  int id = 0;
  int flags = 0;
  Ulmara::RGBA color{255, 255, 255, 255};
  IObject* object = nullptr; // not owned
  Vector2 corners[4];
  Vector2 position;
  Vector2 scale{1.0f, 1.0f};
  float angle = 0.0f;
  Vector2 pivot;

  // The quad rotated by the own angle and the object's about the pivot.
  void UpdateGeometry();
  // An unrotated quad of the scaled object size around the centre.
  void SetUnrotatedQuad(const Vector2& centre);
};

class CDummyDataArray : public CTransformCopyingArray<SDummyElement> {
public:
  explicit CDummyDataArray(int count) : CTransformCopyingArray(0, count) {}
  CDummyDataArray(int count, int id, int flags, int layer, float x, float y, float scaleX, float scaleY, float angle,
                  float pivotX, float pivotY)
      : CTransformCopyingArray(0, count, id, flags, layer, x, y, scaleX, scaleY, angle, pivotX, pivotY)
  {
  }

  void Render() override {}
  void MoveBy(const Vector2& delta) override;
  void ApplyParentTransform(const Vector2& offset, const Vector2& scale, const Vector2& pivot, float angle) override;
  void PlaceAt(const Vector2& position, const Vector2& scale, const Vector2& pivot, float angle) override;
  void SetLayoutOffset(const Vector2&) override {}

protected:
  SDummyElement* MakeElement(IObject* object, const Vector2& position, const Vector2& scale) override;
  void RebuildElement(SDummyElement& element) override { element.UpdateGeometry(); }
};

} // namespace Ovenfly
