/*
 * Starts the node visible and drawn and looks up the debug font by name in the resource manager.
 */
#include "Src/Dialogs/Kit/ovBaseNode.h"

#include "Framework/Core/Assets/ulResourceManager.h"

namespace Ovenfly {

CBaseNode::CBaseNode(const char* name) : ISceneNode(name)
{
  m_uFlags = Flag_Visible0 | Flag_Drawn;
  if (Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance())
    m_pDebugFont = manager->FindResource(kDebugFontName);
}

} // namespace Ovenfly
