#pragma once
#include "Framework/Resources/TexAnim/ulTexAnim.h"
#include "Src/Dialogs/Kit/ovTypedDataArray.h"

namespace Ovenfly {

// A flip-book picture with its own copy of the object's frames, drawn
// unrotated through the engine's simple geometry.
struct SAnimeSpriteElement {
  bool visible = true;
  int layer = -1;
  int id = 0;
  int flags = 0;
  IObject* object = nullptr; // not owned, an animated sprite object
  Ulmara::CTexAnim frames;
  Ulmara::RGBA color{255, 255, 255, 255};
  Vector2 corners[4];
  Vector2 position;
  Vector2 scale{1.0f, 1.0f};

  // The frame the position shows, within the frames; -1 without frames.
  int FrameIndex() const;
  void SetQuad(const Vector2& centre, const Vector2& half);
};

class CAnimeSpriteDataArray : public CTypedDataArray<SAnimeSpriteElement> {
public:
  explicit CAnimeSpriteDataArray(int count) : CTypedDataArray(2, count) {}
  CAnimeSpriteDataArray(int count, int id, int flags, int layer, float x, float y, float scaleX, float scaleY,
                        float angle, float pivotX, float pivotY)
      : CTypedDataArray(2, count, id, flags, layer, x, y, scaleX, scaleY, angle, pivotX, pivotY)
  {
  }

  void Render() override;
  void MoveBy(const Vector2& delta) override;
  void ApplyParentTransform(const Vector2& offset, const Vector2& scale, const Vector2& pivot, float angle) override;
  void PlaceAt(const Vector2& position, const Vector2& scale, const Vector2& pivot, float angle) override;
  void SetTransformValues(float, float, float, float, float, float, float) override {}
  void SetTransform(const SRenderTransform&) override {}
  void SetPosition(const Vector2&) override {}
  void SetLayoutOffset(const Vector2&) override {}

protected:
  SAnimeSpriteElement* MakeElement(IObject* object, const Vector2& position, const Vector2& scale) override;
};

} // namespace Ovenfly
