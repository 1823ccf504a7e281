#pragma once
#include <vector>

#include "Framework/Core/Render/ulVertex.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulIObjectLoader.h"
#include "Framework/Layout/ulObjectRenderer.h"

namespace Ulmara::Layout {

// An invisible object carrying a triangle mesh, which the game uses as a
// touch or selection area. Vertex positions are in the object's own frame,
// before the unit scale and the world transform. A new dummy holds the unit
// square as two triangles sharing the diagonal from top left to bottom right.
class CDummyObject : public IObject {
  ULMARA_LUA_EXPOSE(CDummyObject, "Ulmara::Layout::CDummyObject");

public:
  explicit CDummyObject(CAppContext* context);

  bool ResourcesAvailable() override { return true; }
  void RequestResources() override {}
  void ReleaseResources() override {}
  // The copy has its own copy of the mesh.
  IObject* Clone() const override;
  // The mesh's extent times the unit scale; without vertices nothing changes.
  void UpdateBounds() override;

  // A point in layout units against the world transform of the last
  // UpdateTransform. A point on an edge of a triangle is outside it.
  bool ContainsPoint(const Vector2& point) const;
  void SetMesh(std::vector<SVertex> vertices) { m_vertices = std::move(vertices); }
  void CopyMesh(const SVertex* vertices, int count) { m_vertices.assign(vertices, vertices + count); }
  // The rectangle of the effective "Size", white; nothing changes when "Size"
  // is missing or of another type.
  void SetSizeRectangle();
  const std::vector<SVertex>& GetMesh() const { return m_vertices; }

private:
  std::vector<SVertex> m_vertices; // every three a triangle
};

// Dummies draw nothing.
class CDummyRenderer : public CDebugObjectRenderer {};

// Dummies ("Dummy"): from version 8 on the authored mesh; before that, or
// when the mesh is unusable, the rectangle of "Size".
class DummyObjectLoader : public CGenericObjectLoader<CDummyObject> {
public:
  DummyObjectLoader() : CGenericObjectLoader(OBJECT_DUMMY) {}
  void LoadExtraXml(IObject* object, const tinyxml2::XMLElement* element, const SLoadContext& context) override;
  void LoadExtraBinary(IObject* object, Zarn::VirtualFileSystem::CFile* file, const SLoadContext& context) override;
};

} // namespace Ulmara::Layout
