/*
 * Requests a layout's resources either as whole containers or object by object, and later releases
 * what was requested. RequestStagedTree walks the objects level by level and notes them in
 * m_requested; ReleaseLayout goes through that list, so requests and releases stay paired.
 */
#include "Src/Dialogs/Kit/ovStagedLayout.h"

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {

void CStagedLayoutDialog::RequestLayoutResources(bool whole)
{
  // Whole containers are remembered by a flag rather than in m_requested, because they are
  // released through a different call.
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
  RequestObjectWithWords(object);
  m_requested.push_back(object);
}

void CStagedLayoutDialog::RequestObjectWithWords(IObject* object)
{
  RequestObjectResource(object);
  // The containers stage requests no leaves: without this a phrase text
  // would wait for its words forever.
  RequestResource(OwnPhraseDictionary(object));
}

void CStagedLayoutDialog::ReleaseObjectWithWords(IObject* object)
{
  ReleaseObjectResource(object, false, true);
  // The count is checked so that a dictionary without an outstanding request is not released.
  if (Ulmara::CResourceBase* dictionary = OwnPhraseDictionary(object); dictionary && dictionary->m_iRequestCount > 0)
    ReleaseResource(dictionary);
}

void CStagedLayoutDialog::RequestStagedTree(std::vector<IObject*> objects,
                                            const std::function<bool(const IObject*)>& descend)
{
  while (!objects.empty()) {
    bool unread = false;
    for (IObject* object : objects) {
      RequestStaged(object);
      const auto* scene = dynamic_cast<const Ulmara::Layout::CSceneObject*>(object);
      // A scene object without a layout has not been read yet. Its resources are loaded at once,
      // before the walk looks for children inside it.
      unread = unread || (scene && !scene->GetLayout());
    }
    if (unread)
      LoadRequestedResourcesNow();
    std::vector<IObject*> inside;
    for (IObject* object : objects)
      if (descend(object))
        for (IObject* child : ChildrenOf(object))
          inside.push_back(child);
    objects = std::move(inside);
  }
}

void CStagedLayoutDialog::ReleaseLayout()
{
  // A call before loading, or a second one after release, does nothing.
  if (!m_bLoaded)
    return;
  for (IObject* object : m_requested)
    ReleaseObjectWithWords(object);
  m_requested.clear();
  if (m_bContainersRequested)
    ReleaseResourceContainers(m_pLayoutResource);
  m_bContainersRequested = false;
  m_bLoaded = false;
}

} // namespace Ovenfly
