#pragma once
#include <cstdint>

// The engine viewport: the rectangle of the back buffer the game draws into,
// fitted to the aspect range and centred; and the scissor rectangle.
namespace Zarn {

// Fits the viewport to the back buffer and the aspect range, then calls the
// viewport-resized callback.
void UpdateViewport();
// The largest size inside width x height whose shape is in the aspect range.
void FitToAspectRange(int width, int height, int& fittedWidth, int& fittedHeight);
// A bound that moves by more than 1e-4 refits the viewport, and the back
// buffer to the window.
void SetAspectRange(float minAspect, float maxAspect);
float GetViewportAspect();

namespace Render {

// Sets the device viewport to the engine viewport.
void ApplyViewport();
// Viewport coordinates (render-target coordinates while one is bound),
// clamped to the target.
void SetScissor(uint32_t x, uint32_t y, uint32_t width, uint32_t height);
// Drawing reaches the whole target again, from the next draw on.
void EndScissor();

} // namespace Render
} // namespace Zarn
