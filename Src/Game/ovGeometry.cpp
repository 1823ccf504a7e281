/*
 * Tests points against rotated rectangles and turns scene-unit rectangles into clipped back-buffer
 * pixels. GetSelectionQuad produces four corners in the order IsPointInQuad takes them.
 * SScissorRect derives edges and pixels from its stored centre and size in SetEdges, keeps those
 * edges as the base for scrolling, and then clips in ClampToScreen. The screen size is read from
 * Zarn::g_Device at each call, so a record kept across a resize needs Refresh.
 */
#include "Src/Game/ovGeometry.h"

#include <algorithm>
#include <cmath>

#include "Framework/Layout/ulIObject.h"
#include "ZarN/ZRenderDevice.h"

namespace Ovenfly {
namespace {

using Ulmara::Vector2;

float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }

// Solves point - q0 = u * a + v * b through dot products, so the winding of the corners does not
// matter. With q0 (0, 0), qa (2, 0), qb (0, 2) and point (1, 0.5), area is 16, u is 0.5 and v is
// 0.25: inside.
bool IsPointInTriangle(const Vector2& point, const Vector2& q0, const Vector2& qa, const Vector2& qb)
{
  const Vector2 a{qa.x - q0.x, qa.y - q0.y}, b{qb.x - q0.x, qb.y - q0.y}, p{point.x - q0.x, point.y - q0.y};
  const float aa = Dot(a, a), ab = Dot(a, b), bb = Dot(b, b), ap = Dot(a, p), bp = Dot(b, p);
  const float area = aa * bb - ab * ab;
  if (area == 0.0f)
    return false;
  const float inv = 1.0f / area;
  const float u = (bb * ap - ab * bp) * inv;
  const float v = (aa * bp - ab * ap) * inv;
  return u >= 0.0f && v >= 0.0f && u + v < 1.0f;
}

float ScreenWidth() { return float(unsigned(Zarn::g_Device.backBufferWidth)); }
float ScreenHeight() { return float(unsigned(Zarn::g_Device.backBufferHeight)); }
float Aspect() { return ScreenHeight() > 0.0f ? ScreenWidth() / ScreenHeight() : 0.0f; }
// Scene units turned to the screen, to pixels.
float PixelsPerUnit() { return ScreenHeight() / 2.0f; }

// Truncated to an unsigned pixel count; negative values give 0.
uint32_t Pixels(float value) { return value > 0.0f ? uint32_t(value) : 0u; }

uint32_t ClampPixels(float value, uint32_t limit) { return std::min(Pixels(value), limit); }

} // namespace

Ulmara::Vector2 RotateBy(const Ulmara::Vector2& v, float angle)
{
  const float c = std::cos(angle), s = std::sin(angle);
  return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

bool IsPointInQuad(const Vector2& point, const Vector2 quad[4])
{
  return IsPointInTriangle(point, quad[0], quad[1], quad[2]) || IsPointInTriangle(point, quad[0], quad[2], quad[3]);
}

void GetSelectionQuad(const Ulmara::Layout::IObject& object, Vector2 quad[4])
{
  const Vector2 size = object.GetSize();
  const Vector2 position = object.GetPosition();
  const float a = object.GetAngle();
  const float c = std::cos(a), s = std::sin(a);
  const float hw = size.x * 0.5f, hh = size.y * 0.5f;
  const Vector2 corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  for (int i = 0; i < 4; ++i)
    quad[i] = {corners[i].x * c + corners[i].y * s + position.x, -corners[i].x * s + corners[i].y * c + position.y};
}

void SScissorRect::SetFromObject(const Ulmara::Layout::IObject& object, const Vector2& scale, const Vector2& origin)
{
  *this = SScissorRect{};
  const Vector2 size = object.GetSize();
  const Vector2 offset = object.GetOffset();
  sizeX = scale.x * size.x;
  sizeY = size.y * scale.y;
  centreX = origin.x + scale.x * offset.x;
  centreY = origin.y + scale.y * offset.y;
  SetEdges();
  ClampToScreen();
}

// second has to be the larger corner on both axes; a negative size ends as 0 pixels.
void SScissorRect::SetFromCorners(const Vector2& first, const Vector2& second)
{
  *this = SScissorRect{};
  sizeX = second.x - first.x;
  sizeY = second.y - first.y;
  centreX = (first.x + second.x) / 2.0f;
  centreY = (first.y + second.y) / 2.0f;
  SetEdges();
  ClampToScreen();
}

void SScissorRect::SetEdges()
{
  // On a 1600 x 800 buffer aspect is 2 and k is 400. Size (1, 0.5) centred on (0, 0) gives left
  // 1.5, right 2.5, top 0.75 and bottom 1.25, so x 600, y 300, width 400 and height 200.
  const float aspect = Aspect(), k = PixelsPerUnit();
  left = aspect + centreX - sizeX / 2.0f;
  right = aspect + centreX + sizeX / 2.0f;
  top = 1.0f - centreY - sizeY / 2.0f;
  bottom = 1.0f - centreY + sizeY / 2.0f;
  width = Pixels((right - left) * k);
  height = Pixels((bottom - top) * k);
  y = Pixels(top * k);
  x = Pixels(left * k);
  baseLeft = left;
  baseBottom = bottom;
  baseRight = right;
  baseTop = top;
}

// Puts the edges back to their unscrolled place, so a scroll offset has to be applied again
// afterwards. The visible width is taken before clipping.
void SScissorRect::Refresh()
{
  SetEdges();
  visibleWidth = Pixels(float(width) * visibleFraction);
  ClampToScreen();
}

void SScissorRect::ScrollVertically(float offset)
{
  // Edges count downwards from the top, so a positive offset moves the rectangle up.
  bottom = baseBottom - offset;
  top = baseTop - offset;
  y = Pixels(top * PixelsPerUnit());
  ClampToScreen();
}

void SScissorRect::ScrollHorizontally(float offset)
{
  left = baseLeft + offset;
  right = baseRight + offset;
  x = Pixels(left * PixelsPerUnit());
  ClampToScreen();
}

void SScissorRect::SetVisibleFraction(float fraction)
{
  visibleFraction = fraction;
  visibleWidth = Pixels(float(width) * fraction);
  ClampToScreen();
}

void SScissorRect::ClampToScreen()
{
  const uint32_t screenWidth = unsigned(Zarn::g_Device.backBufferWidth);
  const uint32_t screenHeight = unsigned(Zarn::g_Device.backBufferHeight);
  const float k = PixelsPerUnit();
  x = ClampPixels(left * k, screenWidth);
  y = ClampPixels(top * k, screenHeight);
  // x and y are capped to the screen first, so these unsigned subtractions cannot wrap.
  width = std::min(width, screenWidth - x);
  height = std::min(height, screenHeight - y);
}

// -2.75 gives an integer part of -2 and returns -0.75.
float SplitFloat(float value, float& integerPart)
{
  double whole = 0.0;
  const double fraction = std::modf(double(value), &whole);
  integerPart = float(whole);
  return float(fraction);
}

float GetScreenAspect() { return Aspect(); }

Zarn::M4 ScrolledMatrix(Zarn::M4 matrix, float scroll)
{
  matrix.m[3][0] = matrix.m[0][0] * scroll;
  matrix.m[3][1] = 0.0f;
  matrix.m[3][2] = 0.0f;
  return matrix;
}

} // namespace Ovenfly
