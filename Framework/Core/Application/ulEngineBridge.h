#pragma once
#include <cstdint>

// The engine services the application layer calls: the audio update, and,
// until their engine side is in the tree, the back-buffer size, the screen
// aspect and its range, the current language and the frame. Each function is one
// engine call; when the engine part lands, its body becomes that call and the
// stand-in state goes away.
namespace Ulmara::EngineBridge {

// Audio controller's per-frame update.
void UpdateAudio();

// Back-buffer size in pixels, the engine's screen aspect and aspect range.
unsigned GetScreenWidth();
unsigned GetScreenHeight();
// Stand-in for the device reporting a new back-buffer size.
void SetScreenSize(unsigned width, unsigned height);
float GetScreenAspect();
void SetScreenAspect(float aspect);
// A bound that moves by more than 1e-4 recomputes the viewport, which calls
// the engine's viewport-resized callback.
void SetAspectRange(float minAspect, float maxAspect);
float GetAspectMin();
float GetAspectMax();

// The engine's current language id.
int GetCurrentLanguage();
void SetCurrentLanguage(int languageId);

// One frame: false from BeginFrame while the window is hidden; a frame that
// begins advances the engine's frame time.
bool BeginFrame();
void ClearTargets(float r, float g, float b, float a, float depth, uint8_t stencil);
void EndFrame();
uint64_t GetFramesDrawn();

// The engine's system-data package "VFS/SystemData". The content build does
// not make it yet, so it is mounted only when the package folder has it.
void MountSystemData();

// Restores every stand-in value; for tests.
void ResetForTests();

} // namespace Ulmara::EngineBridge
