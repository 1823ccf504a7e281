#pragma once
#include "Src/Dialogs/Kit/ovTypedDataArray.h"
#include "ZarN/ZMath.h"

namespace Zarn::VideoMemory {
class CTextureBase;
}
namespace Ulmara::Layout {
class ShaderHelper;
}

namespace Ovenfly {

// One textured quad of a screen, drawn through its own binding of the
// simple shader.
struct SSpriteElement {
  SSpriteElement() = default;
  SSpriteElement(const SSpriteElement&) = delete;
  SSpriteElement& operator=(const SSpriteElement&) = delete;
  ~SSpriteElement();

  // Corners turned by the own angle and the object's about the pivot; the
  // own angle also turns the offset. Then the fill cut.
  static void UpdateGeometry(SSpriteElement& element);
  // The six vertices of the quad (corners 0, 1, 2, 2, 3, 0) into the shared buffer.
  static void WriteQuadVertices(SSpriteElement& element);
  // As RenderSpriteElement, every vertex moved by the offset.
  static void RenderAt(SSpriteElement& element, const Vector2& offset);
  // Texture coordinates and flips from the sprite object.
  void ReadTextureCoordinates();

  bool fillEnabled = false;
  bool visible = true;
  int layer = -1;
  int id = 0;
  int flags = 0;
  Ulmara::RGBA color{255, 255, 255, 255};
  IObject* object = nullptr;                             // not owned
  Zarn::VideoMemory::CTextureBase* texture = nullptr;   // not owned unless ownTexture
  Vector2 corners[4];                                   // 0 left-bottom, 1 right-bottom, 2 right-top, 3 left-top
  Vector2 uv[4];
  float fill = 1.0f;
  Vector2 position;
  Vector2 scale{1.0f, 1.0f};
  float angle = 0.0f;
  Vector2 pivot;
  bool ownTexture = false;
  Ulmara::Layout::ShaderHelper* shader = nullptr; // owned
  bool geometryChanged = false;
  bool drawnGeometryChanged = true;
};

void RenderSpriteElement(SSpriteElement& element);
// Frees an element a screen made for itself, with its own texture (group 0)
// and its shader binding; null is ignored.
void DeleteSpriteElement(SSpriteElement* element);

// The sprite projection: x narrowed by the back buffer's height / width,
// recomputed on "ResolutionChanged".
const Zarn::M4& GetSpriteProjection();

class CSpriteDataArray : public CTransformCopyingArray<SSpriteElement> {
public:
  explicit CSpriteDataArray(int count) : CTransformCopyingArray(1, count) {}
  CSpriteDataArray(int count, int id, int flags, int layer, float x, float y, float scaleX, float scaleY, float angle,
                   float pivotX, float pivotY)
      : CTransformCopyingArray(1, count, id, flags, layer, x, y, scaleX, scaleY, angle, pivotX, pivotY)
  {
  }

  void Render() override;
  void MoveBy(const Vector2& delta) override;
  void ApplyParentTransform(const Vector2& offset, const Vector2& scale, const Vector2& pivot, float angle) override;
  void PlaceAt(const Vector2& position, const Vector2& scale, const Vector2& pivot, float angle) override;
  void SetVisible(bool visible) override;
  void SetLayoutOffset(const Vector2& offset) override;
  void RefreshFrames() override;
  void RefreshTextures() override;
  void PrepareVertices() override;

  void MarkElementsDirty();

protected:
  SSpriteElement* MakeElement(IObject* object, const Vector2& position, const Vector2& scale) override;
  void RebuildElement(SSpriteElement& element) override { SSpriteElement::UpdateGeometry(element); }
};

} // namespace Ovenfly
