#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The engine services the application layer calls whose engine side is not
// in the tree yet: audio update, screen size and aspect, the current
// language, the frame, the per-frame input records and volume mounting.
// Each function is one engine call; when the engine part lands, the body is
// replaced by that call and the stand-in state below goes away.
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

// One frame: false from BeginFrame while the window is hidden.
bool BeginFrame();
void ClearTargets(float r, float g, float b, float a, float depth, uint8_t stencil);
void EndFrame();
uint64_t GetFramesDrawn();

// Per-frame key records (256 virtual-key codes) of this frame and the one
// before, the first pointer record in back-buffer pixels, and the mouse
// position normalised to -1..+1 (+1 right and bottom).
bool IsKeyDown(int virtualKey);
bool WasKeyDown(int virtualKey);
void GetPointerPixels(float& x, float& y);
void GetMouseNormalized(float& x, float& y);
// Stand-ins for the input entry points and the pump's keyboard step.
void SetKeyDown(int virtualKey, bool down);
void AdvanceInputFrame();
void SetPointerPixels(float x, float y);
void SetMouseNormalized(float x, float y);

// File-system volumes.
struct SVolume;
using VolumeHandle = SVolume*;
VolumeHandle CreateDirVolume(const char* path);
VolumeHandle CreatePkfVolume(const char* path);
// Mounted at the head of the search list: later volumes are searched first.
void MountAtHead(VolumeHandle volume);
void UnmountAndDelete(VolumeHandle volume);
void MountSystemData();
void ShutdownFileSystem();
// Paths of the mounted volumes in search order.
std::vector<std::string> GetMountedPaths();
// Whole file read through the mounted volumes; false when none has it.
bool ReadFileFromVolumes(const char* path, std::string& text);

// Restores every stand-in value; for tests.
void ResetForTests();

} // namespace Ulmara::EngineBridge
