#include "Src/Game/ovSubstitute.h"

#include <string>

#include "Framework/Layout/ulContainerObject.h"

namespace Ovenfly {

Ulmara::Layout::CUserObject* AttachSubstituteDelegate(Ulmara::Layout::IObject* object,
                                                      Ulmara::Layout::CUserObject::Delegate* delegate)
{
  auto* container = object ? dynamic_cast<Ulmara::Layout::CContainerObject*>(object->GetParent()) : nullptr;
  if (!container)
    return nullptr;
  const std::string name = std::string(object->GetName() ? object->GetName() : "") + ".Substitute";
  const int index = container->IndexOfChild(object);
  Ulmara::Layout::CUserObject* substitute = nullptr;
  if (index + 1 < container->GetChildCount()) {
    Ulmara::Layout::IObject* next = container->GetChild(index + 1);
    if (next->GetName() && name == next->GetName())
      substitute = dynamic_cast<Ulmara::Layout::CUserObject*>(next);
  }
  if (!substitute) {
    substitute = new Ulmara::Layout::CUserObject(object->GetContext());
    substitute->SetName(name.c_str());
    container->InsertChild(substitute, index + 1);
  }
  substitute->m_pDelegate = delegate;
  return substitute;
}

} // namespace Ovenfly
