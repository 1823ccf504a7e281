#include "Src/Dialogs/ovStagedLayout.h"

#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {

void ReleaseStagedLayout(std::vector<Ulmara::Layout::IObject*>& requested, Ulmara::CResourceBase* layout,
                         bool& containersRequested)
{
  for (Ulmara::Layout::IObject* object : requested)
    ReleaseObjectResource(object, false, true);
  requested.clear();
  if (containersRequested)
    ReleaseResourceContainers(layout);
  containersRequested = false;
}

} // namespace Ovenfly
