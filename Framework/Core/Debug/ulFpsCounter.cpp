#include "Framework/Core/Debug/ulFpsCounter.h"

#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Render/ulDrawHelpers.h"
#include "ZarN/Font.h"
#include "ZarN/ZTimer.h"

#include <algorithm>

namespace Ulmara {

void FpsCounter::Update()
{
  m_iFrameCount = 0;
  m_fWindowStart = Zarn::GetTime();
}

void FpsCounter::Render()
{
  ++m_iFrameCount;
  const float now = Zarn::GetTime();
  const float elapsed = now - m_fWindowStart;
  if (elapsed > m_fWindowLength) {
    m_fFps = float(m_iFrameCount) / elapsed;
    m_iFrameCount = 0;
    m_fWindowStart = now;
  } else if (elapsed < 0.0f) {
    m_iFrameCount = 0;
    m_fWindowStart = now;
  }

  if (!m_pFont || !IsDrawn())
    return;
  for (int i = 0; i < 4; ++i) {
    const float level = std::clamp(float(m_color[i]) / 255.0f, 0.0f, 1.0f);
    m_pFont->m_afTopColor[i] = level;
    m_pFont->m_afBottomColor[i] = level;
  }
  m_pFont->m_fSize = m_fTextSize / m_pFont->m_fLineHeight;
  m_pFont->m_fScaleX = m_pFont->m_fSize * m_pFont->m_fAspect;
  m_pFont->m_fPosX = ToScreenX(m_fX, EngineBridge::GetScreenAspect());
  m_pFont->m_fPosY = ToScreenY(m_fY);
  m_pFont->Printf("FPS: %.0f\n", m_fFps);
  m_pFont->Flush(false);
}

} // namespace Ulmara
