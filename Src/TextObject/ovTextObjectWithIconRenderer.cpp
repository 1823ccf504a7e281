/*
 * Draws a text through the base renderer and then, for LegacyFnt fonts, has the scene manager
 * apply its matrices again.
 */
#include "Src/TextObject/ovTextObjectWithIconRenderer.h"

#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Text/ulResourceFont.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;

void CTextObjectWithIconRenderer::RenderObject(L::IObject* object, int param)
{
  auto* text = dynamic_cast<L::CTextObject*>(object);
  const Ulmara::CResourceFont* resource = text ? text->GetFontResource() : nullptr;
  // A text without a font resource is skipped entirely, before the base renderer runs.
  if (!resource)
    return;
  CTextRenderer::RenderObject(object, param);
  // Inline pictures belong to bitmap fonts only.
  if (resource->GetFormat() == Ulmara::CResourceFont::LegacyFnt && Ulmara::g_pRenderModule)
    Ulmara::g_pRenderModule->GetSceneManager().ApplyMatrices();
}

} // namespace Ovenfly
