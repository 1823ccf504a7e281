/*
 * Finds the container that holds the object, takes or creates a user object in the slot after it,
 * then hands over the delegate and swaps visibility.
 */
#include "Src/Game/ovSubstitute.h"

#include <string>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;

void AttachSubstituteDelegate(L::CLayout2D* kitchen, L::IObject* object, L::CUserObject::Delegate* delegate)
{
  if (!object)
    return;
  L::CContainerObject* root = kitchen ? kitchen->GetRoot() : nullptr;
  const bool atRoot = root && root->IndexOfChild(object) >= 0;
  L::CContainerObject* container = atRoot ? root : dynamic_cast<L::CContainerObject*>(object->GetParent());
  if (!container)
    return;
  const int index = container->IndexOfChild(object);
  L::CUserObject* substitute = nullptr;
  // With the object at index 3 of 4 children there is no follower, so a new one goes in at index
  // 4. A repeated call finds the substitute inserted earlier and replaces its delegate.
  if (index + 1 < container->GetChildCount() && container->GetChild(index + 1)->GetTypeID() == L::OBJECT_USEROBJECT)
    substitute = static_cast<L::CUserObject*>(container->GetChild(index + 1));
  if (!substitute) {
    substitute = new L::CUserObject(object->GetContext());
    substitute->SetName((std::string(object->GetName() ? object->GetName() : "") + ".Substitute").c_str());
    // Root objects are registered with the layout by id.
    if (atRoot)
      kitchen->AddObject(substitute, index + 1);
    else
      container->InsertChild(substitute, index + 1);
  }
  substitute->m_pDelegate = delegate;
  substitute->SetVisible(true);
  object->SetVisible(false);
}

} // namespace Ovenfly
