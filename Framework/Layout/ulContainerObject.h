#pragma once
#include <vector>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulObjectRenderer.h"

namespace Ulmara::Layout {

// Groups layout objects: owns its children in drawing order and passes
// updates, time steps, resource requests and path changes on to them. Every
// child's parent is this container, and an object is in one list at most.
class CContainerObject : public IObject {
  ULMARA_LUA_EXPOSE(CContainerObject, "Ulmara::Layout::CContainerObject");

public:
  explicit CContainerObject(CAppContext* context);
  ~CContainerObject() override;

  void ApplyReplacements() override;
  bool ResourcesAvailable() override;
  void RequestResources() override;
  void ReleaseResources() override;
  IObject* Clone() const override;
  void Tick(float dt) override;
  void Update() override;
  void UpdateFullPath() override;
  // The children's boxes in this container's frame.
  void UpdateBounds() override;
  void UpdateOwnBounds() override;

  // Takes the object out of its former container first.
  void AddChild(IObject* object);
  // An index above the child count (after the detach) is ignored; a negative
  // one appends.
  void InsertChild(IObject* object, int index);
  // Not a child: ignored. Without destroy the object is handed back unparented.
  void RemoveChild(IObject* object, bool destroy);
  int IndexOfChild(const IObject* object) const;

  int GetChildCount() const { return int(m_children.size()); }
  IObject* GetChild(int index) const { return m_children[index]; }
  const std::vector<IObject*>& GetChildren() const { return m_children; }

private:
  // Out of the parent container's list, unparented.
  static void Detach(IObject* object);

  std::vector<IObject*> m_children; // owned
};

// Draws the visible children of a visible container through their renderers.
class CContainerRenderer : public IObjectRenderer {
public:
  void RenderObject(IObject* object, int param) override;
};

} // namespace Ulmara::Layout
