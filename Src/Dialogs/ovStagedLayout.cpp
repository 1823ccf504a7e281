/*
 * Requests a dialog's layout resources in stages and remembers what was requested, so that
 * ReleaseLayout can give back the same objects. The containers come first, then the staged
 * objects, each along with the dictionary its phrase text reads from.
 */
#include "Src/Dialogs/ovStagedLayout.h"

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Src/Dialogs/ovLayoutWalk.h"
#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {

namespace {

// The dictionary a layout's phrase text reads from; shared, explicitly
// loaded ones are not the dialog's to count.
Ulmara::CResourceBase* OwnPhraseDictionary(const IObject* object)
{
  const auto* text = dynamic_cast<const Ulmara::Layout::CTextObject*>(object);
  const auto* phrase = text ? dynamic_cast<const Ulmara::Layout::CPhraseText*>(text->GetTextSource()) : nullptr;
  Ulmara::CResourceBase* dictionary = phrase ? phrase->GetDictionary() : nullptr;
  return dictionary && !dictionary->m_bLoadExplicitly ? dictionary : nullptr;
}

} // namespace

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

// Every call adds an entry, even for an object already listed, so requests and releases stay
// paired one to one.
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
  // The count is tested first so that it cannot drop below zero.
  if (Ulmara::CResourceBase* dictionary = OwnPhraseDictionary(object); dictionary && dictionary->m_iRequestCount > 0)
    ReleaseResource(dictionary);
}

// Works level by level: a scene's children can be listed only after its layout is read, so unread
// scenes are loaded at once before going deeper. The descend test limits which objects are opened,
// not which are requested on their level.
void CStagedLayoutDialog::RequestStagedTree(std::vector<IObject*> objects,
                                            const std::function<bool(const IObject*)>& descend)
{
  while (!objects.empty()) {
    bool unread = false;
    for (IObject* object : objects) {
      RequestStaged(object);
      const auto* scene = dynamic_cast<const Ulmara::Layout::CSceneObject*>(object);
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
  if (!m_bLoaded)
    return;
  // Releases from the list and not from a new walk, so a changed choice of objects cannot
  // unbalance the counts. The m_bLoaded test makes a repeated call do nothing.
  for (IObject* object : m_requested)
    ReleaseObjectWithWords(object);
  m_requested.clear();
  if (m_bContainersRequested)
    ReleaseResourceContainers(m_pLayoutResource);
  m_bContainersRequested = false;
  m_bLoaded = false;
}

} // namespace Ovenfly
