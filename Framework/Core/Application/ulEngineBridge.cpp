#include "Framework/Core/Application/ulEngineBridge.h"

#include "ZarN/ZCore.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace Ulmara::EngineBridge {

struct SVolume {
  std::string path;
  bool package;
};

namespace {

struct SStandIn {
  unsigned width = 1280;
  unsigned height = 720;
  float aspect = 1280.0f / 720.0f;
  float aspectMin = 1e-6f;
  float aspectMax = 1e6f;
  int language = 1;
  uint64_t framesDrawn = 0;
  bool frameOpen = false;
  uint8_t keys[256] = {};
  uint8_t previousKeys[256] = {};
  float pointerX = 0.0f, pointerY = 0.0f;
  float mouseX = 0.0f, mouseY = 0.0f;
  std::deque<SVolume*> mounted; // search order
  bool systemDataMounted = false;
};

SStandIn g_state;

int KeyIndex(int virtualKey) { return virtualKey & 0xFF; }

} // namespace

void UpdateAudio() {}

unsigned GetScreenWidth() { return g_state.width; }
unsigned GetScreenHeight() { return g_state.height; }
void SetScreenSize(unsigned width, unsigned height)
{
  g_state.width = width;
  g_state.height = height;
}
float GetScreenAspect() { return g_state.aspect; }
void SetScreenAspect(float aspect) { g_state.aspect = aspect; }

void SetAspectRange(float minAspect, float maxAspect)
{
  bool changed = false;
  if (std::fabs(minAspect - g_state.aspectMin) > 1e-4f)
    changed = true;
  g_state.aspectMin = minAspect;
  if (std::fabs(maxAspect - g_state.aspectMax) > 1e-4f)
    changed = true;
  g_state.aspectMax = maxAspect;
  if (changed && Zarn::g_Engine.viewportResizedCallback)
    Zarn::g_Engine.viewportResizedCallback();
}
float GetAspectMin() { return g_state.aspectMin; }
float GetAspectMax() { return g_state.aspectMax; }

int GetCurrentLanguage() { return g_state.language; }
void SetCurrentLanguage(int languageId) { g_state.language = languageId; }

bool BeginFrame()
{
  g_state.frameOpen = Zarn::g_Engine.windowVisible;
  if (g_state.frameOpen)
    Zarn::UpdateFrameTime();
  return g_state.frameOpen;
}
void ClearTargets(float, float, float, float, float, uint8_t) {}
void EndFrame()
{
  if (g_state.frameOpen)
    ++g_state.framesDrawn;
  g_state.frameOpen = false;
}
uint64_t GetFramesDrawn() { return g_state.framesDrawn; }

bool IsKeyDown(int virtualKey) { return g_state.keys[KeyIndex(virtualKey)] != 0; }
bool WasKeyDown(int virtualKey) { return g_state.previousKeys[KeyIndex(virtualKey)] != 0; }
void GetPointerPixels(float& x, float& y)
{
  x = g_state.pointerX;
  y = g_state.pointerY;
}
void GetMouseNormalized(float& x, float& y)
{
  x = g_state.mouseX;
  y = g_state.mouseY;
}
void SetKeyDown(int virtualKey, bool down) { g_state.keys[KeyIndex(virtualKey)] = down ? 1 : 0; }
void AdvanceInputFrame() { std::copy(std::begin(g_state.keys), std::end(g_state.keys), g_state.previousKeys); }
void SetPointerPixels(float x, float y)
{
  g_state.pointerX = x;
  g_state.pointerY = y;
}
void SetMouseNormalized(float x, float y)
{
  g_state.mouseX = x;
  g_state.mouseY = y;
}

VolumeHandle CreateDirVolume(const char* path) { return new SVolume{path ? path : "", false}; }
VolumeHandle CreatePkfVolume(const char* path) { return new SVolume{path ? path : "", true}; }
void MountAtHead(VolumeHandle volume) { g_state.mounted.push_front(volume); }
void UnmountAndDelete(VolumeHandle volume)
{
  auto it = std::find(g_state.mounted.begin(), g_state.mounted.end(), volume);
  if (it != g_state.mounted.end())
    g_state.mounted.erase(it);
  delete volume;
}
void MountSystemData() { g_state.systemDataMounted = true; }
void ShutdownFileSystem() { g_state.systemDataMounted = false; }
std::vector<std::string> GetMountedPaths()
{
  std::vector<std::string> paths;
  for (const SVolume* v : g_state.mounted)
    paths.push_back(v->path);
  return paths;
}
bool ReadFileFromVolumes(const char*, std::string&) { return false; }

void ResetForTests()
{
  for (SVolume* v : g_state.mounted)
    delete v;
  g_state = SStandIn{};
}

} // namespace Ulmara::EngineBridge
