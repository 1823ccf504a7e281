#pragma once
#include <cstdint>

#include "Framework/Core/Render/ulVertex.h"
#include "ZarN/ZLoadScreen.h"

namespace Zarn::VideoMemory {
class CTexture;
}

namespace Ulmara {

// Starts and stops a loading screen around a state switch.
class CBaseLoading {
public:
  virtual ~CBaseLoading() = default;
  virtual void Start() = 0;
  virtual void Stop() = 0;
};

// The framework's loading animation: a ring of eight soft dots in the
// bottom-right corner whose brightness runs around the ring once every
// 0.75 s.
class CLoadingScreen : public CLoadScreen {
public:
  static constexpr int kDots = 8;
  static constexpr int kDotSize = 8;
  static constexpr const char* kDotTextureName = "LoadingDot.bmp";

  // Takes a reference to the dot texture "LoadingDot.bmp" in texture group
  // 0, made from the built-in picture when no texture has that name.
  CLoadingScreen();
  ~CLoadingScreen() override;

  void Draw() override { DrawFrame(); }
  void DrawDefault() override { DrawFrame(); }
  // Probes for the language's loading picture; restarts the fade.
  void Prepare() override;

  void DrawFrame();
  // Moves the animation on to the clock reading now (seconds), by at most
  // 0.1 s.
  void Advance(float now);
  // The eight dot squares as one triangle list, for a screen aspect.
  void BuildDots(SVertex (&vertices)[kDots * 6], float aspect) const;

  // The built-in dot picture, 8 x 8 RGBA.
  static void FillDotImage(uint8_t (&pixels)[kDotSize * kDotSize * 4]);

  uint32_t m_uBackgroundColor = 0xFF000000u; // opaque black
  uint32_t m_uDotColor = 0xFFFFFFFFu;
  int m_iReserved = 0;
  Zarn::VideoMemory::CTexture* m_pDotTexture = nullptr;
  float m_fElapsed = 0.0f;
  float m_fLastTime = 0.0f;
  float m_fFadeTime = 0.25f;
  float m_fFadeRemaining = 0.25f;
};

// The loading starter the application embeds.
template <class Screen>
class CLoading : public CBaseLoading {
public:
  void Start() override
  {
    auto* screen = new Screen();
    Zarn::g_pLoadScreen = screen;
    screen->Start();
    if (!screen->m_bCustomDraw) {
      screen->Prepare();
      screen->m_bCustomDraw = true;
    }
  }
  void Stop() override { Zarn::StopLoadScreen(); }
};

} // namespace Ulmara
