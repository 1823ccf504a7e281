#pragma once
#include <string>

#include "Src/Dialogs/Kit/ovTypedDataArray.h"

class CFont;

namespace Ovenfly {

// A text object drawn with its font, optionally with a text of the screen's own.
struct STextElement {
  // Gives the element its own text; the object drops its printed geometry.
  static void SetText(STextElement& element, const char* text);
  // Writes the object's "Angle" and recomputes its transform.
  static void SetObjectAngle(STextElement& element, float angle);
  // The program-wide scale (the level-start dialog animates it) as the
  // object's "Scale", its font size following.
  static void ApplySharedScale(STextElement& element);
  // The object's current font, null without one.
  void ReadFont();

  bool ownText = false;
  bool visible = true;
  int layer = -1;
  int id = 0;
  int flags = 0;
  float angle = 0.0f;
  CFont* font = nullptr; // not owned
  IObject* object = nullptr; // not owned, a text object
  Vector2 position;
  Vector2 scale{1.0f, 1.0f};
  Vector2 basePosition;
  Vector2 baseScale{1.0f, 1.0f};
  Vector2 parentOffset;
  Vector2 parentPivot;
  std::string text;
  bool wrapWords = true;
  CFont* ownFont = nullptr; // not owned
  int cachedLayoutIndex = -1;
};

// Scaled by the level-start dialog's animation; (1, 1) otherwise.
extern Vector2 g_sharedTextScale;

// Uncached for texts whose object several buttons share at their own places.
void RenderTextElement(STextElement& element, bool cached = true);

class CTextDataArray : public CTypedDataArray<STextElement> {
public:
  explicit CTextDataArray(int count) : CTypedDataArray(4, count) {}
  CTextDataArray(int count, int id, int flags, int layer, float x, float y, float scaleX, float scaleY, float angle,
                 float pivotX, float pivotY)
      : CTypedDataArray(4, count, id, flags, layer, x, y, scaleX, scaleY, angle, pivotX, pivotY)
  {
  }

  void Render() override;
  void MoveBy(const Vector2& delta) override;
  void ApplyParentTransform(const Vector2& offset, const Vector2& scale, const Vector2& pivot, float angle) override;
  void PlaceAt(const Vector2& position, const Vector2& scale, const Vector2& pivot, float angle) override;
  void SetVisible(bool visible) override;
  void SetTransformValues(float x, float y, float scaleX, float scaleY, float pivotX, float pivotY,
                          float angle) override;
  void SetTransform(const SRenderTransform& transform) override;
  void SetPosition(const Vector2& position) override;
  void SetLayoutOffset(const Vector2& offset) override;
  void RefreshFrames() override;
  void RefreshTextures() override;

protected:
  STextElement* MakeElement(IObject* object, const Vector2& position, const Vector2& scale) override;

private:
  void CopyTransformToElements();
};

// The first visible-filter match among the text elements below the array,
// depth first; -2 matches anything.
STextElement* FindTextElement(CRenderDataArray* array, int id, int flags, int layer);

} // namespace Ovenfly
