#pragma once
#include <functional>
#include <vector>

#include "Src/Dialogs/Kit/ovBaseDialogNode.h"

namespace Ovenfly {

// A dialog loaded in two stages: first its layout's resource containers, then
// only the root objects its current case shows. Closing gives back both.
class CStagedLayoutDialog : public CBaseDialogNode {
public:
  using CBaseDialogNode::CBaseDialogNode;

  void RequestLayoutResources(bool whole) override;
  void ReleaseLayout() override;

  // What tests read.
  const std::vector<IObject*>& GetRequested() const { return m_requested; }

protected:
  // The second stage, over the layout's root objects.
  virtual void RequestStagedObjects(const std::vector<IObject*>& roots) = 0;
  // Requests an object's resource, given back at release.
  void RequestStaged(IObject* object);
  // An object's resource with the dictionary of its own phrase text, for
  // dialogs that hold some objects for part of their time only.
  static void RequestObjectWithWords(IObject* object);
  static void ReleaseObjectWithWords(IObject* object);
  // Requests the objects and what lies inside those that descend allows;
  // a nested layout is read at once, since its objects exist only then.
  void RequestStagedTree(std::vector<IObject*> objects,
                         const std::function<bool(const IObject*)>& descend = [](const IObject*) { return true; });

private:
  std::vector<IObject*> m_requested; // the layout's
  bool m_bContainersRequested = false;
};

} // namespace Ovenfly
