/*
 * Collects character pictures by resource name and resolves the names only in Apply, so bindings
 * can be made before their textures are registered.
 */
#include "Framework/Text/ulImageBinder.h"

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "Platform/System/Log.h"
#include "ZarN/Font.h"

namespace Ulmara {

void ImageBinder::BindGemsIcon(uint8_t character, float scale, float offsetX, float offsetY)
{
  // Binding a character again replaces its earlier picture.
  m_bindings[character] =
      SBinding{kGemsIcon, CFont::image_Tint | CFont::image_ByLineHeight | CFont::image_FontAlpha, scale, offsetX, offsetY};
}

void ImageBinder::Apply(CFont* font, CResourceManager* resources) const
{
  if (!font || !resources)
    return;
  for (const auto& [character, binding] : m_bindings) {
    // The cast also gives null for a resource of another kind, which is then skipped like a
    // missing one.
    auto* texture = dynamic_cast<CResourceTexture*>(resources->FindResource(binding.resource.c_str()));
    if (!texture) {
      Platform::System::Log("Font image of character %d: no texture resource \"%s\"\n", int(character),
                            binding.resource.c_str());
      continue;
    }
    // GetTexture is null until the texture is committed, so Apply belongs after that.
    font->SetCharImage(character, texture->GetTexture(), binding.flags, binding.scale, binding.offsetX,
                       binding.offsetY);
  }
}

} // namespace Ulmara
