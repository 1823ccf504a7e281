#include "Src/Dialogs/ovStagedLayout.h"

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {

void CStagedLayoutDialog::RequestLayoutResources(bool whole)
{
  if (whole) {
    RequestResourceContainers(m_pLayoutResource);
    m_bContainersRequested = true;
    return;
  }
  Ulmara::Layout::CLayout2D* layout = GetLayout();
  if (layout && layout->GetRoot())
    RequestStagedObjects(layout->GetRoot()->GetChildren());
}

void CStagedLayoutDialog::RequestStaged(IObject* object)
{
  RequestObjectResource(object);
  m_requested.push_back(object);
}

void CStagedLayoutDialog::ReleaseLayout()
{
  if (!m_bLoaded)
    return;
  for (IObject* object : m_requested)
    ReleaseObjectResource(object, false, true);
  m_requested.clear();
  if (m_bContainersRequested)
    ReleaseResourceContainers(m_pLayoutResource);
  m_bContainersRequested = false;
  m_bLoaded = false;
}

} // namespace Ovenfly
