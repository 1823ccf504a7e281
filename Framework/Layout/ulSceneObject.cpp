/*
 * Nests a private copy of one layout inside another and keeps it in step with the resource it came
 * from. Load and unload notices and a changed asset ask for a rebuild or a deletion, which runs
 * directly or is recorded by Defer until ProcessPending. Rebuild clones the resource's layout, and
 * scene objects inside that clone can rebuild in turn, so t_iBuildDepth counts the levels and only
 * the outermost one places the tree. The renderer draws from the copy's root.
 */
#include "Framework/Layout/ulSceneObject.h"

#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Platform/System/Log.h"

#include <unordered_set>
#include <vector>

namespace Ulmara::Layout {
namespace {

// True when the layout of the resource shows the resource again, itself or
// through the layouts its scene objects name: copying it would never end.
bool NestsItself(const CResourceLayout2D* start)
{
  // A worklist replaces recursion, and the seen set ends loops that miss the start. If A shows B,
  // B shows C and C shows B, a check of A returns false; the loop is found when B itself is
  // checked.
  std::vector<const CResourceBase*> pending{start};
  std::unordered_set<const CResourceBase*> seen;
  while (!pending.empty()) {
    auto* resource = dynamic_cast<const CResourceLayout2D*>(pending.back());
    pending.pop_back();
    if (!resource || !resource->IsLoaded() || !seen.insert(resource).second)
      continue;
    for (auto* entry = resource->GetLayout()->GetObjectTable().first; entry; entry = entry->nextInOrder) {
      auto* scene = dynamic_cast<const CSceneObject*>(entry->value);
      if (!scene)
        continue;
      if (scene->m_pAsset->GetValue() == start)
        return true;
      pending.push_back(scene->m_pAsset->GetValue());
    }
  }
  return false;
}

// Nested layouts being built on this thread. Copies made meanwhile are placed
// by the outermost build, which updates the whole tree once: updating each
// level as it is copied costs the square of the nesting depth.
thread_local int t_iBuildDepth = 0;

} // namespace

using Platform::System::CriticalSectionLock;

CSceneObject::CSceneObject(CAppContext* context) : CAssetObject(OBJECT_LAYOUT2D, context)
{
  CriticalSectionLock guard(m_lock);
  m_bDeferred = true;
}

// DeleteLayout comes before ProcessPending so that, in an object still deferred, the deletion
// replaces a recorded rebuild; otherwise ProcessPending would build a new copy during destruction.
CSceneObject::~CSceneObject()
{
  UnbindAsset();
  DeleteLayout();
  ProcessPending();
}

bool CSceneObject::IsDeferred() const
{
  CriticalSectionLock guard(m_lock);
  return m_bDeferred;
}

// The flag test and the recording share one lock, so a request is either picked up by
// ProcessPending or refused here and run by the caller.
bool CSceneObject::Defer(EPending action)
{
  CriticalSectionLock guard(m_lock);
  if (!m_bDeferred)
    return false;
  m_ePending = action;
  return true;
}

void CSceneObject::OnLoadEnd(CResourceBase*)
{
  if (!Defer(PENDING_REBUILD))
    Rebuild();
}

void CSceneObject::DeleteLayout()
{
  if (!Defer(PENDING_DELETE))
    DestroyLayout();
}

void CSceneObject::DestroyLayout()
{
  delete m_pLayout;
  m_pLayout = nullptr;
}

// Nothing sets the flag again after this, so a second call finds no request and does nothing.
void CSceneObject::ProcessPending()
{
  EPending action;
  {
    CriticalSectionLock guard(m_lock);
    m_bDeferred = false;
    action = m_ePending;
    m_ePending = PENDING_NONE;
  }
  // Built and deleted outside the lock, on the thread that ends the deferral.
  if (action == PENDING_REBUILD)
    Rebuild();
  else if (action == PENDING_DELETE)
    DestroyLayout();
}

void CSceneObject::RefreshLayoutResource()
{
  if (BindAsset() && !Defer(PENDING_REBUILD))
    Rebuild();
}

void CSceneObject::Rebuild()
{
  // The old copy goes first, so the early returns below leave the object without a nested layout.
  DestroyLayout();
  auto* resource = dynamic_cast<CResourceLayout2D*>(GetResource());
  if (!resource || !resource->IsLoaded())
    return;
  if (NestsItself(resource)) {
    Platform::System::Log("Layout \"%s\" shows itself through \"%s\"; not nested", resource->m_sPath.c_str(),
                          GetFullPath());
    return;
  }
  // With three nested levels the depth goes 1, 2, 3 and back, and only the step to 0 updates. The
  // count has to be 0 by then, because UpdateTransform leaves nested layouts alone while it is
  // above 0.
  ++t_iBuildDepth;
  m_pLayout = resource->GetLayout()->Clone();
  m_pLayout->m_pHost = this;
  m_pLayout->GetRoot()->SetParent(this);
  if (--t_iBuildDepth == 0)
    m_pLayout->GetRoot()->Update();
}

void CSceneObject::ApplyReplacements()
{
  IObject::ApplyReplacements();
  ProcessPending();
}

IObject* CSceneObject::Clone() const
{
  auto* copy = static_cast<CSceneObject*>(CloneAs<CSceneObject>());
  copy->ProcessPending();
  return copy;
}

void CSceneObject::Tick(float dt)
{
  if (m_pLayout)
    m_pLayout->GetRoot()->Tick(dt);
}

void CSceneObject::Update()
{
  RefreshLayoutResource();
  IObject::Update();
}

void CSceneObject::UpdateTransform()
{
  IObject::UpdateTransform();
  if (!m_pLayout || t_iBuildDepth > 0)
    return;
  m_pLayout->GetRoot()->Update();
  UpdateOwnBounds();
}

void CSceneObject::UpdateBounds()
{
  // The nested boxes are worked out first, since UpdateOwnBounds only copies the root's.
  if (m_pLayout)
    m_pLayout->GetRoot()->UpdateBounds();
  UpdateOwnBounds();
}

void CSceneObject::UpdateOwnBounds()
{
  IObject::UpdateBounds();
  if (m_pLayout)
    m_bounds = m_pLayout->GetRoot()->GetBounds();
}

uint64_t CSceneObject::GetMemorySize() const
{
  return IObject::GetMemorySize() + (m_pLayout ? m_pLayout->GetMemorySize() : 0);
}

void CSceneRenderer::RenderObject(IObject* object, int)
{
  auto* scene = dynamic_cast<CSceneObject*>(object);
  if (!scene || !scene->GetLayout() || !m_pContainerRenderer)
    return;
  CSceneManager* manager = g_pRenderModule ? &g_pRenderModule->GetSceneManager() : nullptr;
  const bool viewport = manager && scene->m_pAnchorType->GetValue() == IObject::ANCHOR_TYPE_VIEWPORT;
  Zarn::M4 saved;
  if (viewport) {
    // The world matrix is shared by everything the manager draws, so it is put back afterwards,
    // with ApplyMatrices after each change.
    saved = manager->m_world;
    manager->m_world.SetIdentity();
    manager->ApplyMatrices();
  }
  m_pContainerRenderer->RenderObject(scene->GetLayout()->GetRoot(), 0);
  if (viewport) {
    manager->m_world = saved;
    manager->ApplyMatrices();
  }
}

CSceneObjectLoader::CSceneObjectLoader() : CRecordObjectLoader(OBJECT_LAYOUT2D, {{PROP_ASSET, "Asset"}}) {}

void CSceneObject::RegisterLuaMethods(lua_State* L)
{
  using C = CSceneObject;
  static const SLuaMethodRow methods[] = {
      {"GetBaseObject", &LuaMethodCall<C, &IObject::GetBaseObject>},
      {"GetLayout", &LuaMethodCall<C, &C::GetLayout>},
  };
  SetLuaMethodRows(L, methods);
}

} // namespace Ulmara::Layout
