#pragma once
#include <cstdint>

#include "Framework/Core/Application/ulEvents.h"
#include "Framework/Core/Script/Lua/ulLuaExpose.h"
#include "Framework/Core/ulHashTable.h"
#include "Framework/Layout/ulRenderer.h"

namespace Ulmara {
class CAppContext;
class CEventDispatcher;
} // namespace Ulmara

namespace Ulmara::Layout {

class CContainerObject;
class IObject;

// A loaded 2D layout: a root container named "root" holding the objects, a
// table from full paths to objects, and the re-evaluation of the objects'
// overrides on the framework's layout, language and screen events.
class CLayout2D : public IEventHandler {
  ULMARA_LUA_EXPOSE(CLayout2D, "Ulmara::Layout::CLayout2D");

public:
  using ObjectTable = CHashTable<IObject*, 256>;

  explicit CLayout2D(CAppContext* context);
  ~CLayout2D() override;
  CLayout2D(const CLayout2D&) = delete;
  CLayout2D& operator=(const CLayout2D&) = delete;

  void OnEvent(const SEvent* event) override;
  // Registers for events 3 to 6; the same dispatcher again changes nothing.
  void SetEventDispatcher(CEventDispatcher* dispatcher);

  // Numbers the object, puts it into the root at the index and the table.
  void AddObject(IObject* object, int index);
  // Numbers an object of this layout and enters it into the table; one
  // without parent joins the root at the end.
  void RegisterObject(IObject* object);
  // Copies of all objects, their links turned to the copies.
  CLayout2D* Clone() const;
  // Paths become objects of the table; unknown paths are cleared.
  void ResolveLinks();

  CContainerObject* GetRoot() const { return m_pRoot; }
  int GetObjectCount() const;
  // Null outside 0 to count - 1.
  IObject* GetObject(int index) const;
  // By full path, ignoring case; null when absent.
  IObject* FindObject(const char* path) const;
  // A caller that deletes an object removes its path here itself.
  ObjectTable& GetObjectTable() { return m_objects; }
  const ObjectTable& GetObjectTable() const { return m_objects; }
  CEventDispatcher* GetEventDispatcher() const { return m_pDispatcher; }
  // The document's estimate: its own share and each registered object's.
  uint64_t GetMemorySize() const;

  // The object that shows this layout nested in another; not owned.
  IObject* m_pHost = nullptr;

private:
  ObjectTable m_objects;
  CEventDispatcher* m_pDispatcher = nullptr;
  CContainerObject* m_pRoot; // owned
  int m_iNextObjectId = 1;
};

} // namespace Ulmara::Layout

namespace Ulmara {

// Draws one layout through its root's renderer; without a layout nothing.
class CLayout2DRenderer : public IRenderer {
public:
  explicit CLayout2DRenderer(Layout::CLayout2D* layout = nullptr) : m_pLayout(layout) {}
  void Render() override;

  Layout::CLayout2D* m_pLayout; // not owned
};

} // namespace Ulmara
