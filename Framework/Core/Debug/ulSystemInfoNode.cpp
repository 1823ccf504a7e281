#include "Framework/Core/Debug/ulSystemInfoNode.h"

#include "Framework/Core/Render/ulDrawHelpers.h"
#include "ZarN/Font.h"

namespace Ulmara {

void CSystemInfoNode::Render()
{
  if (m_sText.empty())
    return;
  LoadIdentityWorld();
  float height = 0.0f;
  if (m_pFont) {
    m_pFont->m_fSize = kTextSize / m_pFont->m_fLineHeight;
    m_pFont->m_fScaleX = m_pFont->m_fSize * m_pFont->m_fAspect;
    m_pFont->SetGradientColors(128, 128, 128, 128, 128, 128, 128, 128);
    m_pFont->m_fWrapWidth = kLineWidth;
    m_pFont->m_fPosX = m_fX;
    m_pFont->m_fPosY = m_fY;
    m_pFont->GetTextSize(m_sText.c_str(), 0, nullptr, &height);
  }
  const float halfHeight = (height + 20.0f) / 2.0f;
  DrawScreenQuad(m_fX - kHalfWidth, m_fY - halfHeight, m_fX + kHalfWidth, m_fY + halfHeight, PackRGBA(0, 0, 0, 128));
  if (m_pFont) {
    m_pFont->Print(m_sText.c_str());
    m_pFont->Flush(false);
  }
}

} // namespace Ulmara
