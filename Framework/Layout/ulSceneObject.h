#pragma once
#include "Framework/Layout/ulAssetObject.h"
#include "Framework/Layout/ulIObjectLoader.h"
#include "Framework/Layout/ulObjectRenderer.h"
#include "Platform/System/CriticalSection.h"

namespace Ulmara::Layout {

class CLayout2D;

// Shows a copy of the layout that "Asset" names, its root placed under this
// object. A layout may be loaded on the loader thread while its objects hear
// of their resources on the game thread, so until the owning layout is
// committed (its ApplyReplacements) or the object is cloned, a rebuild or a
// deletion of the copy is only recorded, the later request winning; the flag
// and the request are kept under the object's own lock.
class CSceneObject : public CAssetObject {
  ULMARA_LUA_EXPOSE(CSceneObject, "Ulmara::Layout::CSceneObject");

public:
  explicit CSceneObject(CAppContext* context);
  ~CSceneObject() override;

  void OnLoadEnd(CResourceBase*) override;
  void OnUnloadBegin(CResourceBase*) override { DeleteLayout(); }
  // Also ends the deferral.
  void ApplyReplacements() override;
  // The copy builds its own nested layout at once.
  IObject* Clone() const override;
  void Tick(float dt) override;
  void Update() override;
  // Also places the nested layout under the new transform.
  void UpdateTransform() override;
  // The nested root's box; the object's base size without one.
  void UpdateBounds() override;
  void UpdateOwnBounds() override;
  uint64_t GetMemorySize() const override;

  // Null while there is none. Every rebuild replaces its objects.
  CLayout2D* GetLayout() const { return m_pLayout; }
  // Follows the effective "Asset"; a new resource rebuilds the nested layout.
  void RefreshLayoutResource();
  // A copy of the resource's committed layout when it is loaded, else none.
  void Rebuild();
  void DeleteLayout();
  // Ends the deferral and carries out the recorded request.
  void ProcessPending();

  bool IsDeferred() const;

private:
  enum EPending { PENDING_NONE = 0, PENDING_REBUILD = 1, PENDING_DELETE = 2 };

  // Records the request while deferred; true when it was recorded.
  bool Defer(EPending action);
  void DestroyLayout();

  CLayout2D* m_pLayout = nullptr; // owned
  bool m_bDeferred = false;
  EPending m_ePending = PENDING_NONE;
  mutable Platform::System::CriticalSection m_lock;
};

// Draws the nested layout's root through the container renderer; for a
// "Viewport" anchored object without the scene manager's world matrix.
class CSceneRenderer : public IObjectRenderer {
public:
  void RenderObject(IObject* object, int param) override;
  void SetContainerRenderer(IObjectRenderer* renderer) { m_pContainerRenderer = renderer; }

private:
  IObjectRenderer* m_pContainerRenderer = nullptr; // not owned
};

class CSceneObjectLoader : public CRecordObjectLoader<CSceneObject> {
public:
  CSceneObjectLoader();
};

} // namespace Ulmara::Layout
