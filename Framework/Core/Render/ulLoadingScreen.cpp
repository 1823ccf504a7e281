/*
 * Animates and draws a loading picture: a full-screen background quad with a ring of dots over it.
 * DrawFrame is the path for each frame: it pauses, advances the clock, sets the render state, then
 * draws the quad and the dots built by BuildDots. The dot texture is acquired in the constructor
 * and released in the destructor, after the drawing thread has stopped.
 */
#include "Framework/Core/Render/ulLoadingScreen.h"

#include "Framework/Core/Render/ulDrawHelpers.h"
#include "Platform/System/Wait.h"
#include "ZarN/SimpleGeometry.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZFrame.h"
#include "ZarN/ZLanguage.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZTimer.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Ulmara {

namespace {

constexpr uint8_t kDotAlpha[CLoadingScreen::kDotSize][CLoadingScreen::kDotSize] = {
    {0, 0, 4, 12, 12, 4, 0, 0},         {0, 20, 65, 105, 105, 65, 20, 0},   {4, 65, 168, 225, 225, 168, 65, 4},
    {12, 105, 225, 254, 254, 225, 105, 12}, {12, 105, 225, 254, 254, 225, 105, 12}, {4, 65, 168, 225, 225, 168, 65, 4},
    {0, 20, 65, 105, 105, 65, 20, 0},   {0, 0, 4, 12, 12, 4, 0, 0},
};

// The dot texture is shared by name in texture group 0: the first screen
// makes it, every screen holds one reference.
Zarn::VideoMemory::CTexture* AcquireDotTexture()
{
  namespace VM = Zarn::VideoMemory;
  // With the name already present, creation needs no picture data and just adds this screen's
  // reference.
  if (VM::FindTexture(CLoadingScreen::kDotTextureName))
    return VM::CreateTexture(0, CLoadingScreen::kDotTextureName, nullptr);
  uint8_t pixels[CLoadingScreen::kDotSize * CLoadingScreen::kDotSize * 4];
  CLoadingScreen::FillDotImage(pixels);
  return VM::CreateTexture(0, CLoadingScreen::kDotTextureName,
                           new VM::CDataRGBA(pixels, false, CLoadingScreen::kDotSize, CLoadingScreen::kDotSize,
                                             CLoadingScreen::kDotSize, CLoadingScreen::kDotSize, 0));
}

} // namespace

void CLoadingScreen::FillDotImage(uint8_t (&pixels)[kDotSize * kDotSize * 4])
{
  for (int y = 0; y < kDotSize; ++y)
    for (int x = 0; x < kDotSize; ++x) {
      uint8_t* p = pixels + (y * kDotSize + x) * 4;
      const uint8_t alpha = kDotAlpha[y][x];
      // Every texel with some alpha is full white, so the soft edge fades by alpha alone and does
      // not darken: alpha 4 gives 255, 255, 255, 4.
      const uint8_t white = alpha ? 255 : 0;
      p[0] = p[1] = p[2] = white;
      p[3] = alpha;
    }
}

// Starting from the current time makes the first Advance measure from construction and not from
// zero.
CLoadingScreen::CLoadingScreen() : m_fLastTime(Zarn::GetTime()) { m_pDotTexture = AcquireDotTexture(); }

CLoadingScreen::~CLoadingScreen()
{
  // The body draws with this object's fields: end it before they go.
  CThread::Stop();
  // Must follow Stop, because DrawFrame on the thread still uses this texture.
  Zarn::VideoMemory::ReleaseTexture(0, m_pDotTexture);
}

void CLoadingScreen::Prepare()
{
  const int language = int(Zarn::g_CurrentLanguage);
  char path[260];
  std::snprintf(path, sizeof(path), "System\\Loading\\Loading_%s.mpt", Zarn::GetLanguageBaseCode(language));
  // Only the Close depends on the file being there; the fade restarts either way.
  if (Zarn::VirtualFileSystem::CFile* file = Zarn::VirtualFileSystem::Open(path))
    Zarn::VirtualFileSystem::Close(file);
  m_fFadeRemaining = m_fFadeTime;
}

void CLoadingScreen::Advance(float now)
{
  // A clock that steps back counts as 0, and a stall of 2 s counts as 0.1 s. The excess is
  // dropped, since the last time moves to now regardless, so the ring does not jump.
  const float dt = std::clamp(now - m_fLastTime, 0.0f, 0.1f);
  m_fLastTime = now;
  m_fElapsed += dt;
  if (m_fFadeRemaining > 0.0f)
    m_fFadeRemaining -= dt;
}

void CLoadingScreen::BuildDots(SVertex (&vertices)[kDots * 6], float aspect) const
{
  // Sizes scale with the narrower side. At aspect 2, c is 1 and the ring centre is (1.8, -0.8); at
  // aspect 0.5, c is 0.5 and the centre is (0.4, -0.9), so the ring stays in the corner.
  const float c = aspect < 1.0f ? aspect : 1.0f;
  const float radius = c * 0.15f * 0.275f;
  const float half = c * 0.15f * 0.225f * 0.5f;
  const float centreX = aspect - 0.2f * c;
  const float centreY = 0.2f * c - 1.0f;
  // Eight steps per 0.75 s: an elapsed time of 1.05 s wraps to 0.3 s, which gives 3.2 and so phase
  // 3.
  const int phase = int(std::fmod(m_fElapsed, 0.75f) / 0.75f * 8.0f);
  for (int i = 0; i < kDots; ++i) {
    // An eighth of a turn per dot. Dot 0 is at the top and the numbers run clockwise, as x takes
    // the sine and y, pointing up, the cosine.
    const float angle = float(i) * 0.7853982f;
    const float x = centreX + std::sin(angle) * radius;
    const float y = centreY + std::cos(angle) * radius;
    // At phase 3 dot 5 gives 8 * 32 % 256 = 0 and so full alpha 255, while dot 0 gives 255 - 96 =
    // 159 and dot 4 the lowest, 31. The brightest dot moves down one number per phase,
    // anticlockwise.
    const uint32_t alpha = uint32_t(255 - ((i + phase) * 32 % 256));
    // The top byte of the dot colour is replaced, so an alpha set there has no effect.
    const uint32_t colour = (m_uDotColor & 0x00FFFFFFu) | alpha << 24;
    // Front facing in screen space: bottom-left, bottom-right, top-right, top-left.
    const Zarn::V2 corner[4] = {{ToScreenX(x - half, aspect), ToScreenY(y - half)},
                                {ToScreenX(x + half, aspect), ToScreenY(y - half)},
                                {ToScreenX(x + half, aspect), ToScreenY(y + half)},
                                {ToScreenX(x - half, aspect), ToScreenY(y + half)}};
    const Zarn::V2 uv[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    // Two triangles that share the diagonal from corner 0 to corner 2 and keep the same winding.
    static constexpr int kOrder[6] = {0, 1, 2, 2, 3, 0};
    for (int k = 0; k < 6; ++k)
      vertices[i * 6 + k] = MakeVertex(corner[kOrder[k]], colour, uv[kOrder[k]]);
  }
}

void CLoadingScreen::DrawFrame()
{
  namespace SG = Zarn::SimpleGeometry;
  // Pausing before the clock is read lets Advance count the pause as well.
  Pause(20);
  Advance(Zarn::GetTime());

  Zarn::Render::ClearRenderTarget();
  Zarn::Render::SRenderState& state = Zarn::Render::g_RenderState;
  state.blendEnabled = true;
  state.blendMode = 1;
  state.depthTest = false;
  state.cullMode = 0;
  state.alphaTest = false;
  LoadIdentityWorld();

  DrawScreenQuad(1792.0f, 1792.0f, 2304.0f, 2304.0f, m_uBackgroundColor);

  SVertex dots[kDots * 6];
  BuildDots(dots, Zarn::g_Engine.screenAspect);
  // The background quad left its own program, null texture and state behind, so the dots need the
  // program dropped and their texture set again here.
  ForgetSimpleGeometryProgram();
  SG::g_State.texture = m_pDotTexture;
  SG::g_State.linear = true;
  SG::g_State.addressU = SG::g_State.addressV = 0;
  SG::g_State.textureDirty = SG::g_State.filterDirty = SG::g_State.addressDirty = true;
  SG::g_State.transformMode = 1;
  SG::g_State.matrixDirty = true;
  SG::Draw(Zarn::prim_TriangleList, dots, kDots * 6);
}

} // namespace Ulmara
