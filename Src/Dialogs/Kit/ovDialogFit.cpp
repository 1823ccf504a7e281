#include "Src/Dialogs/Kit/ovDialogFit.h"

#include <algorithm>
#include <cmath>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Src/Game/ovKitchenFit.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

// The farthest from x = 0 that the objects draw, as laid out: what they
// draw now over the scale the layout was fitted to.
float ReachOf(const L::CLayout2D& layout, float aspect, float fitted, int depth)
{
  float reach = 0.0f;
  for (const L::IObject* object : layout.GetRoot()->GetChildren()) {
    const int kind = object->GetTypeID();
    if (GetPropertyScrollableObject(object))
      continue;
    if (kind == L::OBJECT_LAYOUT2D) {
      const auto* scene = dynamic_cast<const L::CSceneObject*>(object);
      if (const L::CLayout2D* nested = scene ? scene->GetLayout() : nullptr; nested && depth < 8)
        reach = std::max(reach, ReachOf(*nested, aspect, fitted, depth + 1));
      continue;
    }
    if (kind != L::OBJECT_SPRITE2D && kind != L::OBJECT_TEXT)
      continue;
    const L::STransform2D& world = object->GetWorldTransform();
    const Ulmara::Vector2 size = object->GetSize();
    const float x = world.x / fitted, y = world.y / fitted;
    const float halfX = size.x * std::fabs(world.scaleX) / fitted / 2.0f;
    const float halfY = size.y * std::fabs(world.scaleY) / fitted / 2.0f;
    // A backdrop covers the whole screen whatever its shape.
    if (x - halfX <= -aspect && x + halfX >= aspect && y - halfY <= -1.0f && y + halfY >= 1.0f)
      continue;
    reach = std::max(reach, std::fabs(x) + halfX);
  }
  return reach;
}

} // namespace

float DialogHalfWidth(const L::CLayout2D& layout, float aspect)
{
  return ReachOf(layout, aspect, FittedLayoutScale(&layout), 0);
}

float DialogFitScale(float halfWidth, float aspect)
{
  // What reaches past the sides of the 16:9 screen does so by design (a
  // strip bled off its edges): only the part on that screen is fitted.
  const float reach = std::min(halfWidth, kDesignAspect);
  if (!(aspect > 0.0f) || !(reach > aspect))
    return 1.0f;
  return aspect / reach;
}

void FitDialogToScreen(L::CLayout2D* layout)
{
  if (!layout || !layout->GetRoot())
    return;
  const float aspect = CurrentScreenAspect();
  FitLayoutAbout(layout, DialogFitScale(DialogHalfWidth(*layout, aspect), aspect), {0.0f, 0.0f});
}

} // namespace Ovenfly
