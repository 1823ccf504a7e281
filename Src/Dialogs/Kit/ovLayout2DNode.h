#pragma once
#include <functional>
#include <vector>

#include "Framework/Core/Render/ulSceneNode.h"
#include "Framework/Core/Render/ulSprite2DNode.h"
#include "Framework/Layout/ulIObject.h"

namespace Ulmara {
class CResourceBase;
namespace Layout {
class CLayout2D;
struct SSpriteQuad;
} // namespace Layout
} // namespace Ulmara

namespace Ovenfly {

using Ulmara::Vector2;
using Ulmara::Layout::IObject;

// Draws a whole 2-D layout at its own position, scale, angle and alpha. The
// owner may replace or decorate the drawing of single root objects.
class CLayout2DNode : public Ulmara::ISceneNode {
public:
  // The node's placement as overrides receive it.
  struct SPlacement {
    Vector2 position;
    Vector2 scale;
    float angle;
    float alpha;
  };
  using Override = std::function<void(IObject* object, const SPlacement& node)>;
  // Replace: the callback instead of the object (when visible); Before and
  // After: the callback and the object's usual drawing.
  enum EOverrideMode : int { Override_Replace = 0, Override_Before = 1, Override_After = 2 };

  CLayout2DNode(const char* name, Ulmara::CResourceBase* layout);

  void Update() override {}
  // Nothing while the layout is not loaded.
  void Render() override;

  // For the root object of that exact name; another name changes nothing.
  // The mode becomes Replace.
  void SetObjectOverride(const char* name, const Override& callback);
  void SetObjectOverrideMode(const char* name, int mode);
  // For the root object at that place, named or not; a place past the roots
  // changes nothing. The mode becomes Replace.
  void SetRootOverride(size_t index, const Override& callback);

  // Null while not loaded.
  Ulmara::Layout::CLayout2D* GetLayout() const;
  // Draws one object that stands outside the layout (a visible one only)
  // under the node's placement.
  void RenderObject(IObject* object);
  SPlacement GetPlacement() const { return {m_position, m_scale, m_fAngle, m_fAlpha}; }

  Ulmara::CResourceBase* m_pLayout; // not owned
  Ulmara::CSprite2DNode m_spriteDrawer;
  Vector2 m_position{0.0f, 0.0f};
  Vector2 m_scale{1.0f, 1.0f};
  float m_fAngle = 0.0f;
  // One per root object, made when the layout is first seen loaded.
  std::vector<Override> m_overrides;
  std::vector<int> m_overrideModes;
  // Texts in the engine's alternative text mode.
  bool m_bSpecialTextMode = false;
  float m_fAlpha = 1.0f;

private:
  // -1 when no root object has the name; sizes the slots first.
  int FindRootIndex(const char* name);
  void SizeSlots();
  Ulmara::Layout::STransform2D NodeTransform() const;
  // The object's usual drawing under its parent's composed transform.
  void DrawObject(IObject* object, const Ulmara::Layout::STransform2D& parent);
  void DrawQuad(const Ulmara::Layout::SSpriteQuad& quad, const Ulmara::Layout::STransform2D& at, const Vector2& size);
  void DrawText(IObject* object, const Ulmara::Layout::STransform2D& parent, const Ulmara::Layout::STransform2D& at);
};

} // namespace Ovenfly
