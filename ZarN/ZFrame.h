#pragma once

// The engine's frame: start-up of the render state, begin, clear and end.
namespace Zarn::Render {

// Transform state to identity; a step of engine start-up.
void InitRenderState();
// False while the window is hidden; then nothing may be drawn.
bool BeginFrame();
// Presents; the program that was current is unbound.
void EndFrame();
// Clears the current render target to (0, 0, 0, 1) and its depth to 1.
void ClearRenderTarget();
bool IsInFrame();

} // namespace Zarn::Render
