/*
 * Computes a sprite's textured quad when the object changes and draws it later as two triangles. A
 * geometry update places the corners, resets the picture, lets the owned image source fill it in
 * and mirrors the result. The stored quad links this to drawing: the renderer reads it and adds
 * the world colour. The loader builds the image source from XML or binary records, whose layout
 * depends on the file version, and hands it to the sprite.
 */
#include "Framework/Layout/ulSpriteObject.h"

#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Framework/Core/Render/ulDrawHelpers.h"
#include "Framework/Core/Render/ulShaderInterface.h"
#include "Framework/Core/Render/ulVertex.h"
#include "Framework/Layout/ulImageSource.h"
#include "Framework/Layout/ulShaderHelper.h"
#include "ZarN/ZTransform.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <cmath>
#include <memory>
#include <strings.h>
#include <tinyxml2.h>
#include <utility>

namespace Ulmara::Layout {

using Zarn::VirtualFileSystem::CFile;

CSpriteObject::CSpriteObject(CAppContext* context) : IObject(OBJECT_SPRITE2D, context) {}

CSpriteObject::~CSpriteObject() { SetImageSource(nullptr); }

void CSpriteObject::SetImageSource(ImageSource* source)
{
  // Without this test, setting the current source again would delete it and then keep using the
  // deleted pointer.
  if (source == m_pImageSource)
    return;
  if (m_pImageSource) {
    m_pImageSource->SetOwner(nullptr);
    delete m_pImageSource;
  }
  m_pImageSource = source;
  if (source) {
    source->SetOwner(this);
    source->Apply(m_quad);
  }
}

void PlaceSpriteQuad(SSpriteQuad& quad, const STransform2D& world, const Vector2& baseSize)
{
  // Turns clockwise with y up: at a quarter turn c is 0 and s is 1, so the corner (-1, 1) lands on
  // (1, 1).
  const float c = std::cos(world.angle), s = std::sin(world.angle);
  const float hw = world.scaleX * baseSize.x * 0.5f, hh = world.scaleY * baseSize.y * 0.5f;
  const Vector2 corners[4] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
  for (int i = 0; i < 4; ++i) {
    const Vector2 p = corners[i];
    quad.positions[i] = {p.x * c + p.y * s + world.x, -p.x * s + p.y * c + world.y};
  }
}

void FlipSpriteQuad(SSpriteQuad& quad, bool flipX, bool flipY)
{
  // Each flip moves one coordinate of each swapped pair; positions stay.
  if (flipX) {
    // From the default coordinates, u runs 0, 1, 1, 0 over the corners and becomes 1, 0, 0, 1. The
    // two flips touch different coordinates, so their order doesn't matter.
    std::swap(quad.uv[0].x, quad.uv[1].x);
    std::swap(quad.uv[2].x, quad.uv[3].x);
  }
  if (flipY) {
    std::swap(quad.uv[0].y, quad.uv[3].y);
    std::swap(quad.uv[1].y, quad.uv[2].y);
  }
}

void DrawQuadTriangles(const SSpriteQuad& quad, const RGBA& color, SShaderProgram& program)
{
  const uint32_t packed = PackRGBA(color.r, color.g, color.b, color.a);
  SVertex vertices[6];
  // Top left, bottom left, bottom right, then bottom right, top right, top left. Both triangles
  // share the diagonal and run counterclockwise with y up; a changed order must keep the winding
  // equal.
  const int order[6] = {0, 3, 2, 2, 1, 0};
  for (int i = 0; i < 6; ++i) {
    const int k = order[i];
    vertices[i] = MakeVertex({quad.positions[k].x, quad.positions[k].y}, packed, {quad.uv[k].x, quad.uv[k].y});
  }
  DrawVertexArray(vertices, 6, program);
}

void DrawSpriteQuad(const SSpriteQuad& quad, const RGBA& color, ShaderHelper& helper)
{
  // Also guards the dereference of the binding at the end of this function.
  if (!quad.texture || !helper.GetBinding())
    return;
  // The matrix and the texture must be in the helper before Apply, and the vertices are drawn
  // after it.
  helper.m_matrix = Zarn::Render::GetWorldViewProjection();
  helper.m_pTexture = quad.texture;
  helper.Apply();
  DrawQuadTriangles(quad, color, *helper.GetBinding());
}

void CSpriteObject::UpdateGeometry()
{
  const STransform2D& world = GetWorldTransform();
  PlaceSpriteQuad(m_quad, world, GetBaseSize());
  // The flips change the coordinates in place, so every update starts again from the full picture.
  // Without the reset, a flipped sprite would turn back at every second update.
  const SSpriteQuad fresh;
  std::copy(std::begin(fresh.uv), std::end(fresh.uv), m_quad.uv);
  // Cleared first, so a sprite that has lost its source isn't drawn with the old texture.
  m_quad.texture = nullptr;
  if (m_pImageSource)
    m_pImageSource->Apply(m_quad);
  // Has to come last, so that it mirrors the coordinates the source wrote: a u range of 0.25 to
  // 0.5 then runs from 0.5 to 0.25.
  FlipSpriteQuad(m_quad, world.flipX, world.flipY);
}

void CSpriteObject::ApplyReplacements()
{
  GetProperties()->ApplyReplacements();
  Update();
  if (m_pImageSource) {
    m_pImageSource->GetProperties()->ApplyReplacements();
    m_pImageSource->RefreshAsset();
  }
}

bool CSpriteObject::ResourcesAvailable() { return m_pImageSource && m_pImageSource->ResourcesAvailable(); }

void CSpriteObject::RequestResources()
{
  if (m_pImageSource)
    m_pImageSource->RequestResources();
}

void CSpriteObject::ReleaseResources()
{
  if (m_pImageSource)
    m_pImageSource->ReleaseResources();
}

IObject* CSpriteObject::Clone() const
{
  auto* copy = new CSpriteObject(GetContext());
  CopyBaseInto(copy);
  // The source is cloned, not shared, because each sprite deletes the one it holds.
  if (m_pImageSource)
    copy->SetImageSource(m_pImageSource->Clone());
  FinishClone(copy);
  return copy;
}

void CSpriteObject::Update()
{
  IObject::Update();
  UpdateGeometry();
}

void CSpriteObject::UpdateTransform()
{
  IObject::UpdateTransform();
  // Comes before the geometry, so that a changed asset already shows in the quad computed below.
  if (m_pImageSource)
    m_pImageSource->RefreshAsset();
  UpdateGeometry();
}

void CSpriteObject::OnLayoutEvent(int eventId)
{
  IObject::OnLayoutEvent(eventId);
  if (m_pImageSource)
    m_pImageSource->OnLayoutEvent(eventId);
}

void CSpriteRenderer::RenderObject(IObject* object, int)
{
  // The colour is read at draw time and isn't stored in the quad, so a colour change alone needs
  // no new geometry.
  auto* sprite = dynamic_cast<CSpriteObject*>(object);
  if (ShaderHelper* helper = sprite ? sprite->GetShaderHelper() : nullptr)
    DrawSpriteQuad(sprite->GetQuad(), sprite->GetWorldTransform().color, *helper);
}

void CSpriteObjectLoader::LoadExtraXml(IObject* object, const tinyxml2::XMLElement* element,
                                       const SLoadContext& context)
{
  auto* sprite = dynamic_cast<CSpriteObject*>(object);
  if (!sprite)
    return;
  std::unique_ptr<ImageSource> source;
  // This source is a fallback: an "ImageSource" record of a known type replaces it, while one of
  // an unknown type loads its properties into it. A negative version gets no fallback.
  if (context.version >= 0 && context.version <= 5) {
    source = std::make_unique<ImageFromTexture>();
    if (auto* asset = dynamic_cast<CResourceProperty*>(object->FindProperty("Asset")))
      source->SetAsset(asset->GetValue());
  }
  if (const tinyxml2::XMLElement* record = element->FirstChildElement("ImageSource")) {
    const char* type = record->Attribute("Type");
    // Leaves before SetImageSource, so the sprite keeps the source it had and the fallback is
    // freed.
    if (!type || !*type)
      return;
    if (strcasecmp(type, "FromTexture") == 0)
      source = std::make_unique<ImageFromTexture>();
    else if (strcasecmp(type, "FromAtlas") == 0)
      source = std::make_unique<ImageFromAtlas>();
    if (source) {
      LoadPropertiesXml(*source->GetProperties(), record->FirstChildElement("Properties"), context);
      LoadReplacementsXml(*source->GetProperties(), object->GetContext(), record, context);
    }
  }
  sprite->SetImageSource(source.release());
}

void CSpriteObjectLoader::LoadExtraBinary(IObject* object, CFile* file, const SLoadContext& context)
{
  std::unique_ptr<ImageSource> source;
  if (context.version < 6) {
    // In these versions the asset stands ahead of the texture mapping. It is read into a temporary
    // property, and only the resource is passed on to the source.
    IPropertyLoader* assetLoader = m_pPropertyLoaders->Find(PROP_ASSET);
    std::unique_ptr<IProperty> asset(assetLoader->CreateProperty("Asset"));
    assetLoader->LoadFromBinary(asset.get(), file, context);
    source = std::make_unique<ImageFromTexture>(static_cast<CResourceProperty*>(asset.get())->GetValue());
  }
  static const SRecordProperty kTextureMapping[] = {
      {PROP_VECTOR2, "UVSize"},         {PROP_VECTOR2, "UVShift"},        {PROP_VECTOR2, "UVDir"},
      {PROP_UV_CALC_MODE, "UVCalcMode"}, {PROP_TEXTURE_WRAP, "UVWrapModeU"}, {PROP_TEXTURE_WRAP, "UVWrapModeV"},
  };
  // The values follow each other in the file in exactly this order, and every version has them, so
  // rows can't be moved or dropped.
  for (const SRecordProperty& mapping : kTextureMapping)
    LoadPropertyBinary(object, mapping.type, mapping.name, file, context);

  if (context.version == 6) {
    // The kind, a skipped byte and the names.
    const int kind = uint8_t(file->ReadInt8());
    // Another kind has nothing more read for it here and leaves the sprite without a source.
    if (kind == 1 || kind == 2) {
      file->ReadInt8();
      CResourceBase* asset = context.FindAsset(context.GetString(file->ReadInt32()));
      if (kind == 1)
        source = std::make_unique<ImageFromTexture>(asset);
      else
        source = std::make_unique<ImageFromAtlas>(asset, context.GetString(file->ReadInt32()));
    }
  } else if (context.version >= 7) {
    // The kind, its values, then the source's own property and override records.
    const int kind = uint8_t(file->ReadInt8());
    if (kind == 1)
      source = std::make_unique<ImageFromTexture>();
    else if (kind == 2)
      source = std::make_unique<ImageFromAtlas>();
    if (source) {
      PropertyCollection& properties = *source->GetProperties();
      LoadPropertyBinary(properties, PROP_ASSET, "Asset", file, context);
      if (kind == 2)
        LoadPropertyBinary(properties, PROP_STRING, "SpriteName", file, context);
      // Follows the fixed values and precedes the overrides; the three reads must keep the order
      // of the file.
      LoadPropertiesBinary(properties, file, context);
      LoadReplacementsBinary(properties, object->GetContext(), file, context);
    }
  }
  // The record is read even when the object isn't a sprite; the source is then freed when the
  // function ends.
  if (auto* sprite = dynamic_cast<CSpriteObject*>(object))
    sprite->SetImageSource(source.release());
}

void CSpriteObject::RegisterLuaMethods(lua_State* L)
{
  static const SLuaMethodRow methods[] = {
      {"GetBaseObject", &LuaMethodCall<CSpriteObject, &IObject::GetBaseObject>},
  };
  SetLuaMethodRows(L, methods);
}

} // namespace Ulmara::Layout
