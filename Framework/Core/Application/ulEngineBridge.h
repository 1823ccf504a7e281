#pragma once
#include <cstdint>

// The engine services the application layer calls: the audio update, the
// screen size, aspect and aspect range, the current language and the frame.
// Each function is one engine call.
namespace Ulmara::EngineBridge {

// Audio controller's per-frame update.
void UpdateAudio();

// The screen is the engine viewport: its size in pixels, the aspect the
// framework computed from it, and the aspect range it is fitted to.
unsigned GetScreenWidth();
unsigned GetScreenHeight();
float GetScreenAspect();
void SetScreenAspect(float aspect);
// A bound that moves by more than 1e-4 refits the viewport, which calls the
// engine's viewport-resized callback.
void SetAspectRange(float minAspect, float maxAspect);

// The engine's current language id.
int GetCurrentLanguage();
void SetCurrentLanguage(int languageId);

// One frame: false from BeginFrame while the window is hidden; a frame that
// begins advances the engine's frame time. ClearTarget clears the current
// render target to opaque black and its depth to 1.
bool BeginFrame();
void ClearTarget();
void EndFrame();

} // namespace Ulmara::EngineBridge
