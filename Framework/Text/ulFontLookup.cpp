#include "Framework/Text/ulFontLookup.h"

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Platform/System/Log.h"

namespace Ulmara {

CFont* FindResourceFont(CResourceManager* resources, const char* name)
{
  if (!resources || !name)
    return nullptr;
  static bool s_warned = false;
  if (!resources->FindResource(name) && !s_warned) {
    s_warned = true;
    Platform::System::Log("Font resource \"%s\" is not registered; text overlays stay empty\n", name);
  }
  // No font kind is registered yet, so no resource can hold a CFont.
  return nullptr;
}

} // namespace Ulmara
