#pragma once
#include "Src/Dialogs/Kit/ovTypedDataArray.h"

namespace Ulmara::MagicParticles {
class CEffectFile;
class CEmitter;
} // namespace Ulmara::MagicParticles

namespace Ovenfly {

// A particle effect with an emitter of its own from the effect object's file:
// the prototype when free, else a duplicate. Given back when deleted.
struct SEffectElement {
  SEffectElement() = default;
  SEffectElement(const SEffectElement&) = delete;
  SEffectElement& operator=(const SEffectElement&) = delete;
  ~SEffectElement();

  bool visible = true;
  int layer = -1;
  int id = 0;
  int flags = 0;
  Vector2 basePosition;
  IObject* object = nullptr;                  // not owned, an effect object
  Ulmara::MagicParticles::CEmitter* emitter = nullptr; // the file's
  Ulmara::MagicParticles::CEffectFile* file = nullptr; // where the emitter goes back
  Vector2 position;
  Vector2 scale{1.0f, 1.0f};
  float angle = 0.0f;
  Vector2 pivot;
};

// An emitter of the effect object's file for one user: the prototype when
// free, else a duplicate; file tells where it goes back (ReleaseEmitter).
// Null for other objects or an emitter the file lacks.
Ulmara::MagicParticles::CEmitter* AcquireEffectEmitter(IObject* object, Ulmara::MagicParticles::CEffectFile*& file);

// Poses the element's emitter where its object stands and draws it; no
// visibility test.
void RenderEffectElement(SEffectElement& element);

class CEffectDataArray : public CObjectPlacingArray<SEffectElement> {
public:
  explicit CEffectDataArray(int count) : CObjectPlacingArray(6, count) {}
  CEffectDataArray(int count, int id, int flags, int layer, float x, float y, float scaleX, float scaleY, float angle,
                   float pivotX, float pivotY)
      : CObjectPlacingArray(6, count, id, flags, layer, x, y, scaleX, scaleY, angle, pivotX, pivotY)
  {
  }

  void Render() override;
  void SetLayoutOffset(const Vector2&) override {}

protected:
  SEffectElement* MakeElement(IObject* object, const Vector2& position, const Vector2& scale) override;
};

} // namespace Ovenfly
