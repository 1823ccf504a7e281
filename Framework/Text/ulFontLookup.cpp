/*
 * Resolves a resource name to its engine font without raising any use count.
 */
#include "Framework/Text/ulFontLookup.h"

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Text/ulResourceFont.h"
#include "Platform/System/Log.h"

namespace Ulmara {

CFont* FindResourceFont(CResourceManager* resources, const char* name)
{
  if (!resources || !name)
    return nullptr;
  auto* font = dynamic_cast<CResourceFont*>(resources->FindResource(name));
  // The flag is shared by all names, so only the first failed lookup is logged; later ones just
  // answer null.
  static bool s_warned = false;
  if ((!font || !font->m_pFont) && !s_warned) {
    s_warned = true;
    Platform::System::Log("Font resource \"%s\" holds no loaded bitmap font; its text stays empty\n", name);
  }
  return font ? font->m_pFont : nullptr;
}

} // namespace Ulmara
