#include "Framework/Core/Application/ulEngineBridge.h"

#include "ZarN/ZAudioController.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZLanguage.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace Ulmara::EngineBridge {
namespace {

struct SStandIn {
  unsigned width = 1280;
  unsigned height = 720;
  float aspect = 1280.0f / 720.0f;
  float aspectMin = 1e-6f;
  float aspectMax = 1e6f;
  uint64_t framesDrawn = 0;
  bool frameOpen = false;
};

SStandIn g_state;

} // namespace

void UpdateAudio() { Zarn::UpdateAudio(); }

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

int GetCurrentLanguage() { return Zarn::g_CurrentLanguage; }
void SetCurrentLanguage(int languageId) { Zarn::g_CurrentLanguage = Zarn::ELanguage(languageId); }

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

void MountSystemData()
{
  std::string folder = Zarn::VirtualFileSystem::GetPackageFolder();
  if (!folder.empty() && folder.back() != '/')
    folder += '/';
  std::error_code error;
  if (std::filesystem::exists(folder + "VFS/SystemData.PK2", error))
    Zarn::VirtualFileSystem::MountSystemData();
}

void ResetForTests() { g_state = SStandIn{}; }

} // namespace Ulmara::EngineBridge
