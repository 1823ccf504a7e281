/*
 * Runs the program's life: a once-only Init, repeated Pump calls, then Stop and Shutdown. Flags in
 * g_Engine keep the one-time steps from running twice, and a full reset of that state arms them
 * again. Audio follows the window's visibility, which Pump compares with the last state it acted
 * on.
 */
#include "ZarN/ZCore.h"

#include "ZarN/GlobalParams.h"
#include "ZarN/Multiview.h"
#include "ZarN/SimpleGeometry.h"
#include "ZarN/ZAudio.h"
#include "ZarN/ZAudioController.h"
#include "ZarN/ZEnvCube.h"
#include "ZarN/ZInput.h"
#include "ZarN/ZLanguage.h"
#include "ZarN/ZFrame.h"
#include "ZarN/ZOsServices.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZRenderer.h"
#include "ZarN/ZRenderState.h"

namespace Zarn {

SEngineState g_Engine;

void Init()
{
  if (!g_Engine.initPending)
    return;
  g_Engine.initPending = false;
  g_Engine.engineThread = std::this_thread::get_id();
  g_CurrentLanguage = GetSystemLanguage();
  RegisterGlobalParams();
  Render::InitRenderState();
  // Simple geometry and the mesh renderers live on the device the shell
  // made; runs without one (tools, tests of other parts) draw nothing.
  if (GetRenderDevice()) {
    SimpleGeometry::Init();
    Render::InitClearEnvPass();
    Render::CreateRenderers();
    Render::CreateEnvCube();
  }

  if (g_Engine.audioStartPending) {
    g_Engine.audioStartPending = false;
    g_AudioController.enabled = true;
    g_AudioController.groups[0].allocated = true;
    g_AudioController.groups[1].allocated = true;
    StartAudio();
  }
  InitTimer();
}

bool Pump()
{
  // Counting from 0, the 31st call posts the refresh and restarts the count.
  if (++g_Engine.pumpCounter > 30) {
    g_Engine.pumpCounter = 0;
    g_Device.metricsRefreshPosted = true;
  }

  // windowVisible starts true and lastAudioActive false, so the first Pump also calls StartAudio
  // unless the window has been hidden by then.
  if (g_Engine.windowVisible != g_Engine.lastAudioActive) {
    g_Engine.lastAudioActive = g_Engine.windowVisible;
    if (g_Engine.windowVisible)
      StartAudio();
    else
      StopAudio();
  }

  if (g_Engine.inputRefreshRequested) {
    // Cleared before the update, so a request made during it is kept for the next Pump.
    g_Engine.inputRefreshRequested = false;
    UpdatePointers();
  }
  UpdatePointers();
  UpdateKeyboard();
  return g_Engine.platformPump ? g_Engine.platformPump() : true;
}

void Stop()
{
  if (g_Engine.stopped)
    return;
  // Set before the callback, so a Stop called from inside it returns at once.
  g_Engine.stopped = true;
  if (g_Engine.stopCallback)
    g_Engine.stopCallback();
  if (g_Engine.audioStopPending) {
    g_Engine.audioStopPending = false;
    g_AudioController.enabled = false;
    StopAudio();
  }
}

void Shutdown()
{
  if (!g_Engine.shutdownPending)
    return;
  g_Engine.shutdownPending = false;
  // Does nothing if already stopped; otherwise the stop callback runs before geometry and global
  // parameters are released.
  Stop();
  SimpleGeometry::Shutdown();
  ReleaseGlobalParams();
  ExitApplication();
}

void ReleaseSharedObjects() { ReleaseGlobalParams(); }

void ResetEngineStateForTests()
{
  StopAudio();
  ResetAudioControllerForTests();
  g_Engine = SEngineState{};
  SimpleGeometry::Shutdown();
  Render::DestroyRenderersForTests();
  Render::ReleaseEnvForTests();
  Multiview::ResetForTests();
  // Geometry, renderers and environment are released first, while the device is still there.
  DestroyDevice();
  g_Device.presenter = nullptr;
  g_Device.windowBounds = nullptr;
  g_Device.pendingOrientation = 1;
  g_Device.orientation = 1;
  g_Device.panelWidth = 320.0f;
  g_Device.panelHeight = 240.0f;
  g_Device.lifecycleChanged = false;
  g_Device.metricsRefreshPosted = false;
  Render::g_RenderState = Render::SRenderState{};
  Render::InitRenderState();
  g_CurrentLanguage = LANG_UK;
  ResetInput();
  ReleaseGlobalParams();
  g_GlobalParams.Clear();
}

} // namespace Zarn
