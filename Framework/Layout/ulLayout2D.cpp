/*
 * Keeps a layout's objects in a root container and in a path table, and updates them when a
 * framework event arrives. Objects enter through AddObject or RegisterObject, which number them
 * and record their path. ResolveLinks then turns the path links of the root's children into object
 * pointers by looking in that table, so it has to follow the registrations. An event goes from the
 * dispatcher to the root's children before the root updates. Rendering starts at the root's
 * renderer.
 */
#include "Framework/Layout/ulLayout2D.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObject.h"

namespace Ulmara::Layout {
namespace {

constexpr int kLayoutEvents[] = {
    int(EFrameworkEvent::LayoutRefresh),
    int(EFrameworkEvent::AppLanguageSet),
    int(EFrameworkEvent::AppScreenResized),
    int(EFrameworkEvent::AppFullscreenToggled),
};

// A link that names an object turns back into its path.
void UnresolveLink(IObject* object, ObjectLink (IObject::*get)() const, void (IObject::*set)(const ObjectLink&))
{
  // ResolveLinks passes over links that hold an object, so a cloned link would otherwise keep
  // pointing into the source layout.
  const ObjectLink link = (object->*get)();
  if (link.object)
    (object->*set)(ObjectLink{link.object->GetFullPath(), nullptr});
}

} // namespace

CLayout2D::CLayout2D(CAppContext* context) : m_pRoot(new CContainerObject(context))
{
  m_pRoot->SetName("root");
}

CLayout2D::~CLayout2D()
{
  // Deregisters before the root is deleted, because OnEvent walks the root's children.
  SetEventDispatcher(nullptr);
  delete m_pRoot;
}

void CLayout2D::SetEventDispatcher(CEventDispatcher* dispatcher)
{
  if (dispatcher == m_pDispatcher)
    return;
  if (m_pDispatcher)
    m_pDispatcher->RemoveHandler(this);
  m_pDispatcher = dispatcher;
  if (m_pDispatcher)
    for (int id : kLayoutEvents)
      m_pDispatcher->AddHandler(this, id);
}

void CLayout2D::OnEvent(const SEvent* event)
{
  for (IObject* child : m_pRoot->GetChildren())
    child->OnLayoutEvent(event->id);
  // A resize is followed by the screen's own refresh.
  if (event->id != int(EFrameworkEvent::AppScreenResized))
    m_pRoot->Update();
}

void CLayout2D::AddObject(IObject* object, int index)
{
  object->SetObjectID(m_iNextObjectId++);
  m_pRoot->InsertChild(object, index);
  // The path is taken after the insertion, since a full path depends on the parent.
  m_objects.Insert(object->GetFullPath(), object);
  object->Update();
}

void CLayout2D::RegisterObject(IObject* object)
{
  object->SetObjectID(m_iNextObjectId++);
  if (!object->GetParent())
    m_pRoot->AddChild(object);
  m_objects.Insert(object->GetFullPath(), object);
}

void CLayout2D::ResolveLinks()
{
  for (IObject* child : m_pRoot->GetChildren()) {
    for (bool up : {true, false}) {
      const ObjectLink link = up ? child->GetUpLink() : child->GetDownLink();
      if (link.object || link.path.IsEmpty())
        continue;
      const ObjectTable::SEntry* entry = m_objects.Find(link.path.c_str());
      // An unknown path becomes an empty link, which later calls skip: an object registered
      // afterwards is not found for it.
      const ObjectLink resolved = entry ? ObjectLink{link.path, entry->value} : ObjectLink{};
      if (up)
        child->SetUpLink(resolved);
      else
        child->SetDownLink(resolved);
    }
  }
}

CLayout2D* CLayout2D::Clone() const
{
  auto* copy = new CLayout2D(m_pRoot->GetContext());
  CContainerObject* root = copy->m_pRoot;
  root->GetProperties()->CopyProperties(*m_pRoot->GetProperties());
  root->GetProperties()->CopyReplacements(*m_pRoot->GetProperties());
  root->SetShaderHelperFactory(m_pRoot->GetShaderHelperFactory());
  root->SetShader(m_pRoot->GetCachedShader());
  for (IObject* child : m_pRoot->GetChildren()) {
    IObject* childCopy = child->Clone();
    copy->RegisterObject(childCopy);
    childCopy->Update();
  }
  // Links wait for a second pass, because a child may link to a later sibling whose copy enters
  // the table only when the first loop reaches it.
  for (IObject* child : root->GetChildren()) {
    UnresolveLink(child, &IObject::GetUpLink, &IObject::SetUpLink);
    UnresolveLink(child, &IObject::GetDownLink, &IObject::SetDownLink);
  }
  copy->ResolveLinks();
  // The copy joins the dispatcher after its objects and links are complete.
  copy->SetEventDispatcher(m_pDispatcher);
  root->ApplyReplacements();
  return copy;
}

uint64_t CLayout2D::GetMemorySize() const
{
  // Two objects of 100 bytes each give 44 + 2 * (100 + 24) = 292.
  uint64_t size = 44;
  for (auto* entry = m_objects.first; entry; entry = entry->nextInOrder)
    size += entry->value->GetMemorySize() + 24;
  return size;
}

// Counts the root's direct children, whereas FindObject also reaches deeper objects that were
// registered.
int CLayout2D::GetObjectCount() const { return m_pRoot->GetChildCount(); }

IObject* CLayout2D::GetObject(int index) const
{
  return index >= 0 && index < m_pRoot->GetChildCount() ? m_pRoot->GetChild(index) : nullptr;
}

IObject* CLayout2D::FindObject(const char* path) const
{
  const ObjectTable::SEntry* entry = m_objects.Find(path);
  return entry ? entry->value : nullptr;
}

void CLayout2D::RegisterLuaMethods(lua_State* L)
{
  using C = CLayout2D;
  static const SLuaMethodRow methods[] = {
      {"GetObjectCount", &LuaMethodCall<C, &C::GetObjectCount>},
      {"GetObject", &LuaMethodCall<C, &C::GetObject>},
      {"GetRoot", &LuaMethodCall<C, &C::GetRoot>},
      {"FindObject", &LuaMethodCall<C, &C::FindObject>},
  };
  SetLuaMethodRows(L, methods);
}

} // namespace Ulmara::Layout

namespace Ulmara {

void CLayout2DRenderer::Render()
{
  if (!m_pLayout)
    return;
  Layout::CContainerObject* root = m_pLayout->GetRoot();
  // A root without renderer draws nothing.
  if (Layout::IObjectRenderer* renderer = root->GetRenderer())
    renderer->RenderObject(root, 0);
}

} // namespace Ulmara
