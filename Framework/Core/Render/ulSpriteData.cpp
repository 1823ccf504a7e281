/*
 * Chooses the engine texture a sprite draws with and works out how much of that texture its
 * picture covers. The uv scales are computed only when a texture is set, and the corner
 * coordinates stay as the caller gave them.
 */
#include "Framework/Core/Render/ulSpriteData.h"

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"

namespace Ulmara {

Zarn::VideoMemory::CTextureBase* CSpriteData::GetEngineTexture() const
{
  // A resource takes precedence over m_pEngineTexture, even when it yields no engine texture.
  if (!m_pTexture)
    return m_pEngineTexture;
  // Other kinds (the built-in default texture) hold no engine texture.
  const auto* texture = dynamic_cast<const CResourceTexture*>(m_pTexture);
  return texture ? texture->GetTexture() : nullptr;
}

void CSpriteData::SetTexture(CResourceBase* texture)
{
  // Stored first, because GetEngineTexture below reads this member.
  m_pTexture = texture;
  m_fUvScaleX = m_fUvScaleY = 1.0f;
  const Zarn::VideoMemory::CTextureBase* engine = texture && texture->IsLoaded() ? GetEngineTexture() : nullptr;
  if (engine && engine->textureWidth > 0 && engine->textureHeight > 0 &&
      (engine->imageWidth != engine->textureWidth || engine->imageHeight != engine->textureHeight)) {
    // A 100 by 60 picture in a 128 by 64 texture gives 0.78125 and 0.9375.
    m_fUvScaleX = float(engine->imageWidth) / float(engine->textureWidth);
    m_fUvScaleY = float(engine->imageHeight) / float(engine->textureHeight);
  }
}

void CSpriteData::SetTexCoords(const Zarn::V2& topLeft, const Zarn::V2& topRight, const Zarn::V2& bottomRight,
                               const Zarn::V2& bottomLeft)
{
  m_uv[0] = topLeft;
  m_uv[1] = topRight;
  m_uv[2] = bottomRight;
  m_uv[3] = bottomLeft;
}

} // namespace Ulmara
