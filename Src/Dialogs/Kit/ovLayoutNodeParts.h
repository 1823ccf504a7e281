#pragma once
#include "Framework/Layout/ulContainerObject.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/Kit/ovLayout2DNode.h"

// What the dialogs drawn through a layout node share in building their parts.
namespace Ovenfly {

// Objects the dialog refuses are hidden; a container's children are visited
// before the container itself.
template <class F>
void VisitLayoutObject(CBaseDialogNode& dialog, IObject* object, const F& visit)
{
  if (!dialog.AcceptLayoutObject(object)) {
    if (object)
      object->SetVisible(false);
    return;
  }
  if (auto* container = dynamic_cast<Ulmara::Layout::CContainerObject*>(object))
    for (IObject* child : container->GetChildren())
      VisitLayoutObject(dialog, child, visit);
  visit(object);
}

// The node draws the button in place of the root object it was built from.
inline void DrawButtonForObject(CLayout2DNode* node, IObject* object, CButtonNode* button)
{
  if (node && object && button)
    node->SetObjectOverride(object->GetName(),
                            [button](IObject*, const CLayout2DNode::SPlacement&) { button->Draw(); });
}

// The dummy becomes an extra piece of the button's shape, as it stands.
inline void AddButtonPiece(CButtonNode* button, IObject* dummy)
{
  if (!button || !dummy)
    return;
  button->m_extraZones.PushBack(dummy);
  button->AddSelectionZone(dummy, {0.0f, 0.0f}, {1.0f, 1.0f});
}

} // namespace Ovenfly
