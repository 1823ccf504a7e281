#pragma once
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulIObjectLoader.h"
#include "Framework/Layout/ulObjectRenderer.h"

namespace Zarn::VideoMemory {
class CTextureBase;
}
namespace Ulmara {
struct SShaderProgram;
}

namespace Ulmara::Layout {

class ImageSource;
class ShaderHelper;

// The quad a sprite draws. Corners 0 to 3 are top left, top right, bottom
// right and bottom left before rotation; y and v grow upwards.
struct SSpriteQuad {
  Vector2 uv[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
  Vector2 positions[4];
  Zarn::VideoMemory::CTextureBase* texture = nullptr; // not owned; null: not drawn
};

// Corners of a quad of that base size at the world transform (scaled and
// turned; positions ignore the flips).
void PlaceSpriteQuad(SSpriteQuad& quad, const STransform2D& world, const Vector2& baseSize);
// A flip in x exchanges the left and right u, one in y the top and bottom v.
void FlipSpriteQuad(SSpriteQuad& quad, bool flipX, bool flipY);
// Two triangles through the helper's shader, tinted by the colour; nothing
// without texture or shader binding.
void DrawSpriteQuad(const SSpriteQuad& quad, const RGBA& color, ShaderHelper& helper);
// The same two triangles through a program whose interface the caller has
// filled in.
void DrawQuadTriangles(const SSpriteQuad& quad, const RGBA& color, SShaderProgram& program);

// One textured quad whose picture comes from the image source it owns. The
// quad is computed when the object updates, never when it draws.
class CSpriteObject : public IObject {
  ULMARA_LUA_EXPOSE(CSpriteObject, "Ulmara::Layout::CSpriteObject");

public:
  explicit CSpriteObject(CAppContext* context);
  ~CSpriteObject() override;

  // From the source's resource.
  void OnLoadEnd(CResourceBase*) override { UpdateGeometry(); }
  void OnUnloadBegin(CResourceBase*) override { m_quad.texture = nullptr; }

  // The object's overrides and Update, then the source's overrides; its new
  // resource shows at the next geometry update.
  void ApplyReplacements() override;
  // Forwarded to the source; without one nothing is available.
  bool ResourcesAvailable() override;
  void RequestResources() override;
  void ReleaseResources() override;
  // The copy has a copy of the source.
  IObject* Clone() const override;
  void Update() override;
  void UpdateTransform() override;
  // The object's and the source's overrides of that kind; nothing is
  // recomputed until the layout updates.
  void OnLayoutEvent(int eventId) override;

  // Deletes the source held so far; the object owns the new one (may be null).
  void SetImageSource(ImageSource* source);
  ImageSource* GetImageSource() const { return m_pImageSource; }
  // Corners from the world transform, the source's picture, the world flips.
  void UpdateGeometry();
  const SSpriteQuad& GetQuad() const { return m_quad; }

private:
  SSpriteQuad m_quad;
  ImageSource* m_pImageSource = nullptr; // owned
};

// Draws a sprite's quad as two triangles through its shader helper, tinted
// by its world colour.
class CSpriteRenderer : public IObjectRenderer {
public:
  void RenderObject(IObject* object, int param) override;
};

// Sprites ("Sprite2D"): the image source of the record. Files before version
// 6 give the sprite an "Asset" of its own, which becomes a texture source.
class CSpriteObjectLoader : public CGenericObjectLoader<CSpriteObject> {
public:
  CSpriteObjectLoader() : CGenericObjectLoader(OBJECT_SPRITE2D) {}
  void LoadExtraXml(IObject* object, const tinyxml2::XMLElement* element, const SLoadContext& context) override;
  void LoadExtraBinary(IObject* object, Zarn::VirtualFileSystem::CFile* file, const SLoadContext& context) override;
};

} // namespace Ulmara::Layout
