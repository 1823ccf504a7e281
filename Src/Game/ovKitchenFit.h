#pragma once
#include <functional>

#include "Framework/Core/ulValueTypes.h"

namespace Ulmara::Layout {
class CLayout2D;
class IObject;
} // namespace Ulmara::Layout

namespace Ovenfly {

// The kitchens are laid out for the widest screen the game allows (16:9). On
// a narrower one the whole kitchen (its objects, and the guests who walk in
// it) is shown smaller about the screen's centre, so that it spans the
// visible width and keeps its proportions; at 16:9 nothing changes. The
// heads-up display shrinks alike about the screen's top edge, and a dialog
// wider than the screen about its centre.

// The widest screen shape the game allows, the one its layouts are made for.
inline constexpr float kDesignAspect = 16.0f / 9.0f;

// The kitchen's scale for a screen of that width over height: 1 at 16:9 and
// wider, aspect / (16/9) below.
float KitchenFitScale(float aspect);
// The width over height of the viewport the game draws into now; 0 before
// there is a screen.
float CurrentScreenAspect();
// For the viewport the game draws into now.
float CurrentKitchenFitScale();
// Brings every top-level object of a kitchen layout to the scale: offsets,
// pivots and scales. The scale last applied is kept on the layout's root, so
// a layout fitted before (a restaurant entered again) is only corrected.
void FitKitchenLayout(Ulmara::Layout::CLayout2D* layout, float scale);
// The same about a point of the layout: each top-level object's place moves
// towards it, its size follows the scale. The point may differ by object
// (one drawn with another offset than the rest).
void FitLayoutAbout(Ulmara::Layout::CLayout2D* layout, float scale, Ulmara::Vector2 centre);
void FitLayoutAbout(Ulmara::Layout::CLayout2D* layout, float scale,
                    const std::function<Ulmara::Vector2(const Ulmara::Layout::IObject&)>& centreOf);
// The scale FitKitchenLayout or FitLayoutAbout last brought the layout to;
// 1 for one never fitted.
float FittedLayoutScale(const Ulmara::Layout::CLayout2D* layout);
// A guest's own picture, cloned for it, drawn at its kitchen's scale.
void FitKitchenObject(Ulmara::Layout::IObject* object, float scale);

} // namespace Ovenfly
