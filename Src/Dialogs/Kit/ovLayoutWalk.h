#pragma once
#include <cstring>
#include <vector>

#include "Framework/Core/ulList.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Src/Dialogs/Kit/ovRenderDataArray.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"

// What the dialogs that walk their layout by hand share: property tests,
// children, placement and their owned array lists.
namespace Ovenfly {

inline bool IsContainerKind(int kind)
{
  return kind == Ulmara::Layout::OBJECT_LAYOUT2D || kind == Ulmara::Layout::OBJECT_CONTAINER;
}

// A container's children or a scene object's nested root objects.
inline const std::vector<IObject*>& ChildrenOf(const IObject* object)
{
  if (const auto* container = dynamic_cast<const Ulmara::Layout::CContainerObject*>(object))
    return container->GetChildren();
  return GetSceneChildren(object);
}

inline Vector2 Placed(const IObject* object, const Vector2& offset, const Vector2& scale)
{
  const Vector2 at = object->GetPosition();
  return {offset.x + at.x * scale.x, offset.y + at.y * scale.y};
}

inline Vector2 HalfSize(const IObject* object, const Vector2& scale)
{
  const Vector2 size = object->GetSize();
  return {0.5f * size.x * scale.x, 0.5f * size.y * scale.y};
}

template <class F>
void ForEachArray(Ulmara::CList<CRenderDataArray*>& list, F f)
{
  for (auto* node = list.head; node; node = node->next)
    f(node->payload);
}

inline void DeleteArrays(Ulmara::CList<CRenderDataArray*>& list)
{
  ForEachArray(list, [](CRenderDataArray* array) { delete array; });
  list.Clear();
}

} // namespace Ovenfly
