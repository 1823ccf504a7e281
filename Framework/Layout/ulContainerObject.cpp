/*
 * Groups layout objects under one parent that owns them and deletes them with itself. Most
 * operations are passed on to the children in list order, and nested containers carry them further
 * down. Update and UpdateBounds finish by computing a box around the children in the container's
 * own frame. Insertion, detaching and removal keep the child list and each child's parent pointer
 * in agreement, so changes to m_children should go through them.
 */
#include "Framework/Layout/ulContainerObject.h"

#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"

#include <algorithm>
#include <cmath>

namespace Ulmara::Layout {

CContainerObject::CContainerObject(CAppContext* context) : IObject(OBJECT_CONTAINER, context) {}

CContainerObject::~CContainerObject()
{
  for (IObject* child : m_children)
    delete child;
}

void CContainerObject::ApplyReplacements()
{
  GetProperties()->ApplyReplacements();
  // The container's own replaced values take effect, and the whole subtree is updated, before a
  // child applies its own replacements.
  Update();
  for (IObject* child : m_children)
    child->ApplyReplacements();
}

bool CContainerObject::ResourcesAvailable()
{
  // Stops at the first child that is not ready; a container without children counts as available.
  for (IObject* child : m_children)
    if (!child->ResourcesAvailable())
      return false;
  return true;
}

void CContainerObject::RequestResources()
{
  for (IObject* child : m_children)
    child->RequestResources();
}

void CContainerObject::ReleaseResources()
{
  for (IObject* child : m_children)
    child->ReleaseResources();
}

IObject* CContainerObject::Clone() const
{
  auto* copy = new CContainerObject(GetContext());
  CopyBaseInto(copy);
  for (IObject* child : m_children) {
    IObject* childCopy = child->Clone();
    // The copies are appended in the order of the walk, so the clone keeps the child order.
    // FinishClone runs once the children are in place.
    copy->m_children.push_back(childCopy);
    childCopy->SetParent(copy);
  }
  FinishClone(copy);
  return copy;
}

void CContainerObject::Tick(float dt)
{
  for (IObject* child : m_children)
    child->Tick(dt);
}

void CContainerObject::Update()
{
  IObject::Update();
  for (IObject* child : m_children)
    child->Update();
  // Must come after the children's updates, as it reads their bounds and world transforms.
  UpdateOwnBounds();
}

void CContainerObject::UpdateFullPath()
{
  IObject::UpdateFullPath();
  for (IObject* child : m_children)
    child->UpdateFullPath();
}

void CContainerObject::UpdateBounds()
{
  for (IObject* child : m_children)
    child->UpdateBounds();
  UpdateOwnBounds();
}

void CContainerObject::UpdateOwnBounds()
{
  IObject::UpdateBounds();
  const STransform2D& own = GetWorldTransform();
  const float cosOwn = std::cos(own.angle), sinOwn = std::sin(own.angle);
  // A minimum above the maximum marks "no corner yet", and the first corner replaces all four
  // values. Without children they stay, giving a width and height of -2 around (0, 0).
  float minX = 1.0f, maxX = -1.0f, minY = 1.0f, maxY = -1.0f;
  for (IObject* child : m_children) {
    const SBounds& b = child->GetBounds();
    const STransform2D& t = child->GetWorldTransform();
    const float c = std::cos(t.angle), s = std::sin(t.angle);
    // A point of the child's frame in layout units.
    auto toLayout = [&](float ox, float oy) {
      return Vector2{t.x + t.scaleX * ox * c + t.scaleY * oy * s, t.y - t.scaleX * ox * s + t.scaleY * oy * c};
    };
    const Vector2 center = toLayout(b.centerX, b.centerY);
    // Corners are offsets from the box center. They are scaled and turned below without the
    // child's position, which center already contains.
    const float corners[4][2] = {{-b.width / 2, b.height / 2},
                                 {b.width / 2, b.height / 2},
                                 {b.width / 2, -b.height / 2},
                                 {-b.width / 2, -b.height / 2}};
    for (const auto& corner : corners) {
      const float kx = center.x + t.scaleX * corner[0] * c + t.scaleY * corner[1] * s;
      const float ky = center.y - t.scaleX * corner[0] * s + t.scaleY * corner[1] * c;
      const float dx = kx - own.x, dy = ky - own.y;
      // Undoes the container's own transform: subtract the position, turn back, then divide by the
      // scale. With own.x 10, angle 0 and scaleX 2, a corner at x 14 gives u = 2.
      const float u = (dx * cosOwn - dy * sinOwn) / own.scaleX;
      const float v = (dx * sinOwn + dy * cosOwn) / own.scaleY;
      if (minX > maxX || minY > maxY) {
        minX = maxX = u;
        minY = maxY = v;
      }
      minX = std::min(minX, u);
      maxX = std::max(maxX, u);
      minY = std::min(minY, v);
      maxY = std::max(maxY, v);
    }
  }
  // Corners from -3 to 5 give a width of 8 and a center of 1.
  m_bounds = {maxX - minX, maxY - minY, (maxX + minX) / 2, (maxY + minY) / 2};
}

void CContainerObject::Detach(IObject* object)
{
  // An object without a parent, or whose parent is not a container, is left unchanged. After a
  // detach no list owns the object, so the caller must insert or delete it.
  auto* parent = dynamic_cast<CContainerObject*>(object->GetParent());
  if (!parent)
    return;
  auto& list = parent->m_children;
  list.erase(std::remove(list.begin(), list.end(), object), list.end());
  object->SetParent(nullptr);
}

void CContainerObject::AddChild(IObject* object) { InsertChild(object, -1); }

void CContainerObject::InsertChild(IObject* object, int index)
{
  if (!object)
    return;
  // A child's parent is the container holding it: an object coming from
  // elsewhere, as every object of a layout being read does, needs no search
  // of the children, which made reading a large layout quadratic.
  const bool here = object->GetParent() == this && IndexOfChild(object) >= 0;
  // The index counts positions after the object has left its old place. In A, B, C, moving A to 2
  // gives B, C, A, while 3 is refused.
  const int countAfterDetach = GetChildCount() - (here ? 1 : 0);
  if (index < 0)
    index = countAfterDetach;
  // Tested before Detach, so a refused object stays with its present parent.
  if (index > countAfterDetach)
    return;
  // Detach clears the parent, so SetParent has to follow it.
  Detach(object);
  m_children.insert(m_children.begin() + index, object);
  object->SetParent(this);
}

void CContainerObject::RemoveChild(IObject* object, bool destroy)
{
  auto it = std::find(m_children.begin(), m_children.end(), object);
  if (it == m_children.end())
    return;
  // Erased before the delete, so the list does not hold a dangling pointer. With destroy false,
  // ownership passes to the caller. An object that is not a child is neither deleted nor changed.
  m_children.erase(it);
  if (destroy)
    delete object;
  else
    object->SetParent(nullptr);
}

int CContainerObject::IndexOfChild(const IObject* object) const
{
  auto it = std::find(m_children.begin(), m_children.end(), object);
  return it == m_children.end() ? -1 : int(it - m_children.begin());
}

void CContainerRenderer::RenderObject(IObject* object, int param)
{
  auto* container = dynamic_cast<CContainerObject*>(object);
  if (!container || !container->IsVisible())
    return;
  // List order is drawing order. A hidden container returns above, which hides its whole subtree
  // whatever the children's own visibility.
  for (IObject* child : container->GetChildren())
    if (child->IsVisible() && child->GetRenderer())
      child->GetRenderer()->RenderObject(child, param);
}

void CContainerObject::RegisterLuaMethods(lua_State* L)
{
  static const SLuaMethodRow methods[] = {
      {"GetBaseObject", &LuaMethodCall<CContainerObject, &IObject::GetBaseObject>},
  };
  SetLuaMethodRows(L, methods);
}

} // namespace Ulmara::Layout
