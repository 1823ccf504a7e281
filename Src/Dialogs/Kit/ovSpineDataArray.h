#pragma once
#include "Src/Dialogs/Kit/ovTypedDataArray.h"

namespace Ulmara {
class CSpineAnimation;
}

namespace Ovenfly {

// A Spine object with an animation instance of its own.
struct SSpineElement {
  SSpineElement() = default;
  SSpineElement(const SSpineElement&) = delete;
  SSpineElement& operator=(const SSpineElement&) = delete;
  ~SSpineElement();

  bool visible = true;
  int layer = -1;
  int id = 0;
  int flags = 0;
  Vector2 basePosition;
  IObject* object = nullptr;                  // not owned, a Spine object
  Ulmara::CSpineAnimation* animation = nullptr; // owned
  Vector2 position;
  Vector2 scale{1.0f, 1.0f};
  float angle = 0.0f;
  Vector2 pivot;
};

// Poses the animation where the element stands and draws it, when visible.
void RenderSpineElement(SSpineElement& element);

class CSpineDataArray : public CObjectPlacingArray<SSpineElement> {
public:
  explicit CSpineDataArray(int count) : CObjectPlacingArray(9, count) {}
  CSpineDataArray(int count, int id, int flags, int layer, float x, float y, float scaleX, float scaleY, float angle,
                  float pivotX, float pivotY)
      : CObjectPlacingArray(9, count, id, flags, layer, x, y, scaleX, scaleY, angle, pivotX, pivotY)
  {
  }

  void Render() override;
  void Update(float seconds) override;
  void SetVisible(bool visible) override;

protected:
  SSpineElement* MakeElement(IObject* object, const Vector2& position, const Vector2& scale) override;
};

} // namespace Ovenfly
