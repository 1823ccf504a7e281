/*
 * Draws the load screen one step at a time and takes it down again. Run tries a frame, updates
 * audio if one was drawn, and pauses; DrawFrame holds the render lock from before BeginFrame until
 * after EndFrame. The picture comes from Draw when m_bCustomDraw is set, otherwise from
 * DrawDefault, which shows three pulsing dots on a plain background.
 */
#include "ZarN/ZLoadScreen.h"

#include "Platform/System/CriticalSection.h"
#include "Platform/System/Wait.h"
#include "ZarN/SimpleGeometry.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"
#include "ZarN/ZAudioController.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZFrame.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZShaderProgram.h"
#include "ZarN/ZTimer.h"
#include "ZarN/ZViewport.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Zarn {
std::atomic<CLoadScreen*> g_pLoadScreen{nullptr};

void StopLoadScreen()
{
  // The exchange hands the pointer to one caller only, so two simultaneous calls cannot both
  // delete the screen.
  CLoadScreen* screen = g_pLoadScreen.exchange(nullptr);
  if (!screen)
    return;
  // Runs while the object is still whole. The destructor calls Stop again, so Stop has to tolerate
  // a second call.
  screen->Stop();
  delete screen;
}
} // namespace Zarn

namespace {

constexpr unsigned kStepMilliseconds = 16;

Zarn::SimpleGeometry::SVertex Corner(float x, float y, const uint8_t (&rgb)[3])
{
  return {x, y, 0.0f, rgb[0], rgb[1], rgb[2], 255, 0.0f, 0.0f};
}

} // namespace

CLoadScreen::CLoadScreen() { SetName("LoadScreen"); }

CLoadScreen::~CLoadScreen()
{
  Stop();
  for (Zarn::VideoMemory::CTextureBase* texture : m_textures)
    Zarn::VideoMemory::ReleaseTexture(m_iTextureGroup, texture);
  m_objects.clear();
}

bool CLoadScreen::DrawFrame()
{
  Platform::System::CriticalSectionLock lock(Zarn::g_Device.renderLock);
  // A non-zero lock count skips the frame before BeginFrame is called, so no EndFrame is owed.
  if (Zarn::g_Device.renderLockCount > 0 || !Zarn::Render::BeginFrame())
    return false;
  m_fProgress = std::min(m_fProgress.load(), 1.0f);
  // Run raises the count only after a drawn frame, so this catches the first one, after BeginFrame
  // has updated the frame time.
  if (m_iFrameCount == 0)
    m_fStartTime = Zarn::GetFrameTime();
  if (m_bCustomDraw)
    Draw();
  else
    DrawDefault();
  Zarn::Render::EndFrame();
  return true;
}

bool CLoadScreen::Run()
{
  if (DrawFrame()) {
    ++m_iFrameCount;
    Zarn::UpdateAudio();
  }
  // Pauses even when nothing was drawn, so a hidden window does not make the loop spin.
  Pause(kStepMilliseconds);
  return true;
}

void CLoadScreen::DrawDefault()
{
  namespace SG = Zarn::SimpleGeometry;
  Zarn::Render::ClearRenderTarget();
  Zarn::Render::g_RenderState.depthTest = false;
  Zarn::Render::g_RenderState.cullMode = 0;
  if (Zarn::g_pCurrentProgram)
    Zarn::g_pCurrentProgram->UnbindRenderTargetTextures();
  Zarn::g_pCurrentProgram = nullptr;
  SG::g_State.texture = nullptr;
  SG::g_State.textureDirty = true;
  SG::g_State.transformMode = 1;
  SG::g_State.matrixDirty = true;

  const SG::SVertex background[4] = {Corner(1792, 2304, m_backgroundColor), Corner(2304, 2304, m_backgroundColor),
                                     Corner(2304, 1792, m_backgroundColor), Corner(1792, 1792, m_backgroundColor)};
  SG::Draw(SG::prim_QuadList, background, 4);

  // No viewport yet (no frame has fitted one): a square screen.
  const float aspect = Zarn::g_Engine.viewportHeight ? Zarn::GetViewportAspect() : 1.0f;
  Zarn::g_Engine.screenAspect = aspect;
  SG::SVertex dots[12];
  const float t = Zarn::GetTime();
  for (int i = 0; i < 3; ++i) {
    // The dots run from right to left, with centres at 2240, 2208 and 2176.
    const float centreX = 2240.0f - 32.0f * float(i);
    // The half-height swings between 3 and 7 every two seconds, each dot a quarter cycle ahead of
    // the one before. At t = 0 the three are 7, 5 and 3.
    const float h = 2.0f * std::cos(std::numbers::pi_v<float> * t + float(i) * std::numbers::pi_v<float> / 2.0f) + 5.0f;
    // Dividing by the aspect offsets the horizontal stretch of the screen: at aspect 2, h = 7
    // gives w = 3.5.
    const float w = h / aspect;
    dots[i * 4 + 0] = Corner(centreX - w, 2240.0f + h, m_dotColor);
    dots[i * 4 + 1] = Corner(centreX + w, 2240.0f + h, m_dotColor);
    dots[i * 4 + 2] = Corner(centreX + w, 2240.0f - h, m_dotColor);
    dots[i * 4 + 3] = Corner(centreX - w, 2240.0f - h, m_dotColor);
  }
  SG::Draw(SG::prim_QuadList, dots, 12);
}
