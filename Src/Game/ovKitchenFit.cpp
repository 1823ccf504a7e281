/*
 * Shrinks a layout's top-level objects to suit the screen shape and can bring them to another
 * scale later. The scale comes from the current aspect ratio; FitLayoutAbout divides it by the one
 * kept on the root and applies just that ratio, so repeated calls do not add up. FitKitchenObject
 * keeps no such record.
 */
#include "Src/Game/ovKitchenFit.h"

#include <algorithm>
#include <cmath>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulProperty.h"
#include "Framework/Layout/ulPropertyCollection.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZViewport.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

// Where the root of a fitted layout keeps the scale its objects are at.
constexpr const char* kFittedScale = "KitchenFitScale";

// Creates the property at 1.0 on first use, which stands for a layout still at its authored size.
L::CGenericProperty<float>* FittedScale(L::IObject& root)
{
  if (auto* kept = dynamic_cast<L::CGenericProperty<float>*>(root.FindProperty(kFittedScale)))
    return kept;
  auto* kept = new L::CGenericProperty<float>(kFittedScale, L::PROP_FLOAT, 1.0f);
  root.GetProperties()->AddProperty(kept);
  return kept;
}

void Rescale(L::IObject& object, float ratio, Ulmara::Vector2 centre = {0.0f, 0.0f})
{
  const Ulmara::Vector2 offset = object.GetOffset(), pivot = object.GetPivotOffset(), scale = object.GetScale();
  // With the centre at 100, an offset of 300 and a ratio of 0.75 the object moves to 250; one
  // standing on the centre stays.
  object.SetOffset({centre.x + (offset.x - centre.x) * ratio, centre.y + (offset.y - centre.y) * ratio});
  object.SetPivotOffset({pivot.x * ratio, pivot.y * ratio});
  object.SetScaleProperty({scale.x * ratio, scale.y * ratio});
}

} // namespace

float KitchenFitScale(float aspect)
{
  // Written as a negation so that NaN also gives 1, like the 0 that stands for no screen yet. A
  // 4:3 screen gives 0.75.
  if (!(aspect > 0.0f) || aspect >= kDesignAspect)
    return 1.0f;
  return aspect / kDesignAspect;
}

float CurrentScreenAspect()
{
  // The viewport once the engine has one (the game draws into it, barred to
  // 4:3 to 16:9); before that the back buffer.
  if (Zarn::g_Engine.viewportWidth > 0 && Zarn::g_Engine.viewportHeight > 0)
    return Zarn::GetViewportAspect();
  const int width = Zarn::g_Device.backBufferWidth, height = Zarn::g_Device.backBufferHeight;
  return width > 0 && height > 0 ? float(width) / float(height) : 0.0f;
}

float CurrentKitchenFitScale() { return KitchenFitScale(CurrentScreenAspect()); }

void FitKitchenLayout(L::CLayout2D* layout, float scale) { FitLayoutAbout(layout, scale, {0.0f, 0.0f}); }

void FitLayoutAbout(L::CLayout2D* layout, float scale, Ulmara::Vector2 centre)
{
  FitLayoutAbout(layout, scale, [centre](const L::IObject&) { return centre; });
}

void FitLayoutAbout(L::CLayout2D* layout, float scale,
                    const std::function<Ulmara::Vector2(const L::IObject&)>& centreOf)
{
  L::CContainerObject* root = layout ? layout->GetRoot() : nullptr;
  if (!root || !(scale > 0.0f))
    return;
  L::CGenericProperty<float>* fitted = FittedScale(*root);
  // A layout at 0.75 that is to reach 0.9 is multiplied by 1.2, not by 0.9.
  const float ratio = scale / fitted->GetValue();
  // At an unchanged scale nothing moves, even if the centre differs from last time.
  if (std::fabs(ratio - 1.0f) < 1e-6f)
    return;
  for (L::IObject* object : root->GetChildren())
    Rescale(*object, ratio, centreOf(*object));
  fitted->SetValue(scale);
  root->Update();
}

float FittedLayoutScale(const L::CLayout2D* layout)
{
  const L::CContainerObject* root = layout ? layout->GetRoot() : nullptr;
  const auto* kept = root ? dynamic_cast<const L::CGenericProperty<float>*>(root->FindProperty(kFittedScale)) : nullptr;
  return kept ? kept->GetValue() : 1.0f;
}

void FitKitchenObject(L::IObject* object, float scale)
{
  if (!object || scale == 1.0f)
    return;
  // Multiplies what is there: two calls with 0.75 leave the object at 0.5625, so call it once per
  // clone.
  Rescale(*object, scale);
  object->Update();
}

} // namespace Ovenfly
