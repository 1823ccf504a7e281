#pragma once
#include <cstdint>
#include <vector>

#include "Framework/Core/ulValueTypes.h"
#include "ZarN/ZMath.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

// R(t): (a, b) to (a cos t + b sin t, -a sin t + b cos t).
Ulmara::Vector2 RotateBy(const Ulmara::Vector2& v, float angle);

// Whether the point lies in the quad of four corners in order around it.
// The quad is split along the diagonal from corner 0 to corner 2 and each
// triangle (Q0, A, B) holds a point at u >= 0, v >= 0, u + v < 1: the edge
// Q0-A belongs to it, the far edge A-B does not. A quad without area holds
// nothing.
bool IsPointInQuad(const Ulmara::Vector2& point, const Ulmara::Vector2 quad[4]);
// The quad of an object's rotated rectangle, the appliances' touch areas
// such as "SelectionZone": its size around its position, turned by its
// angle, corners from the bottom left counter-clockwise.
void GetSelectionQuad(const Ulmara::Layout::IObject& object, Ulmara::Vector2 quad[4]);
// The back buffer's width over its height; 0 without a screen.
float GetScreenAspect();
// The matrix with its translation row replaced by (first element x scroll,
// 0, 0): an object drawn through its own transform follows a horizontal scroll.
Zarn::M4 ScrolledMatrix(Zarn::M4 matrix, float scroll);

// A clip rectangle of the back buffer. Pixels have their origin at the top
// left; the edges are kept in scene units turned to the screen: x + aspect
// (0 at the left) and 1 - y (0 at the top), where one unit is H / 2 pixels.
struct SScissorRect {
  // Clears the record and takes size and centre from the object's computed
  // size and offset, scaled by the parent's scale and moved to its origin.
  void SetFromObject(const Ulmara::Layout::IObject& object, const Ulmara::Vector2& scale,
                     const Ulmara::Vector2& origin);
  // Clears the record and spans it between two corners in scene units.
  void SetFromCorners(const Ulmara::Vector2& first, const Ulmara::Vector2& second);
  // Recomputes edges and pixels from size and centre, after the screen size changed.
  void Refresh();
  // The offset is absolute: it moves the edges as last set, not as scrolled.
  void ScrollVertically(float offset);
  // The same across: the offset moves the edges as last set.
  void ScrollHorizontally(float offset);
  void SetVisibleFraction(float fraction);
  // Clips x and y to the screen and width and height to what remains of it;
  // width and height are not recomputed from the edges.
  void ClampToScreen();

  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t visibleWidth = 0; // width x visible fraction
  float visibleFraction = 0.0f;
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f; // top < bottom
  float baseLeft = 0.0f;
  float baseBottom = 0.0f;
  float baseRight = 0.0f;
  float baseTop = 0.0f;
  float sizeX = 0.0f;
  float sizeY = 0.0f;
  float centreX = 0.0f;
  float centreY = 0.0f;

private:
  void SetEdges();
};

// The fractional part of the value; the integer part goes out. Both keep the
// value's sign.
float SplitFloat(float value, float& integerPart);

} // namespace Ovenfly
