/*
 * Fills a sprite quad with a texture and its corner coordinates, taken from a whole texture or
 * from a named atlas region. The base class binds the resource that its "Asset" property yields
 * and passes load and unload notices on to the owning sprite. SetAsset or RefreshAsset must run
 * before Apply can find a resource, since Apply reads the bound one and not the property. Clones
 * carry the properties and overrides but start unbound and without owner.
 */
#include "Framework/Layout/ulImageSource.h"

#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Resources/Spine/ulResourceTextureAtlas.h"
#include "Framework/Resources/Spine/ulSpineHost.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "Platform/Spine/Atlas.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"

namespace Ulmara::Layout {
ImageSource::ImageSource(int type)
  : m_pProperties(new PropertyCollection()), m_pAsset(new CResourceProperty("Asset", PROP_ASSET, nullptr)),
    m_iType(type)
{
  m_pProperties->AddProperty(m_pAsset);
}

ImageSource::~ImageSource()
{
  // Listening ends first, so the resource does not notify a source that is gone.
  FollowResource(this, nullptr, m_pBound);
  delete m_pProperties;
}

ImageSource* ImageSource::CopyInto(ImageSource* copy) const
{
  copy->m_pProperties->CopyProperties(*m_pProperties);
  copy->m_pProperties->CopyReplacements(*m_pProperties);
  return copy;
}

CLuaRef ImageSource::GetThis() { return LuaProxyRef<ImageSource>(this); }

bool ImageSource::ResourcesAvailable() const { return IObject::AssetAvailable(m_pBound); }
void ImageSource::RequestResources() { IObject::RequestAsset(m_pBound); }
void ImageSource::ReleaseResources() { IObject::ReleaseAsset(m_pBound); }

void ImageSource::RefreshAsset() { FollowResource(this, m_pAsset->GetValue(), m_pBound); }

// The bound resource can differ from the one passed in: RefreshAsset reads the property's
// effective value, which an override may supply.
void ImageSource::SetAsset(CResourceBase* asset)
{
  m_pAsset->SetValue(asset);
  RefreshAsset();
}

// A source without owner, such as a fresh clone, drops the notice.
void ImageSource::OnLoadEnd(CResourceBase* resource)
{
  if (m_pOwner)
    m_pOwner->OnLoadEnd(resource);
}

void ImageSource::OnUnloadBegin(CResourceBase* resource)
{
  if (m_pOwner)
    m_pOwner->OnUnloadBegin(resource);
}

void ImageSource::RegisterLuaMethods(lua_State* L)
{
  static const SLuaMethodRow methods[] = {
      {"GetTypeID", &LuaMethodCall<ImageSource, &ImageSource::GetTypeID>},
      {"GetThis", &LuaMethodCall<ImageSource, &ImageSource::GetThis>},
  };
  SetLuaMethodRows(L, methods);
}

ImageFromTexture::ImageFromTexture() : ImageSource(TYPE_TEXTURE) {}

ImageFromTexture::ImageFromTexture(CResourceBase* texture) : ImageSource(TYPE_TEXTURE) { SetAsset(texture); }

namespace {

// Picture fractions to texture coordinates of a padded texture.
void ScaleToPicture(SSpriteQuad& quad, const Zarn::VideoMemory::CTextureBase* texture)
{
  // Picture fractions already fit when image and texture sizes match. Otherwise a maximum u of
  // 0.75 turns the corners 0 and 1 into 0 and 0.75.
  if (!texture || (texture->imageWidth == texture->textureWidth && texture->imageHeight == texture->textureHeight))
    return;
  float su, sv;
  texture->GetMaxUV(su, sv);
  for (Vector2& uv : quad.uv) {
    uv.x *= su;
    uv.y *= sv;
  }
}

} // namespace

// The quad must arrive with its corners as picture fractions, because they are scaled in place; a
// second call on the same corners would scale them twice. A resource of another class or one not
// yet loaded gives a null texture and leaves the corners alone.
void ImageFromTexture::Apply(SSpriteQuad& quad)
{
  auto* resource = dynamic_cast<CResourceTexture*>(GetBoundResource());
  Zarn::VideoMemory::CTexture* texture = resource && resource->IsLoaded() ? resource->GetTexture() : nullptr;
  quad.texture = texture;
  ScaleToPicture(quad, texture);
}

ImageSource* ImageFromTexture::Clone() const { return CopyInto(new ImageFromTexture()); }

CLuaRef ImageFromTexture::GetThis() { return LuaProxyRef<ImageFromTexture>(this); }

void ImageFromTexture::RegisterLuaMethods(lua_State* L)
{
  static const SLuaMethodRow methods[] = {
      {"GetBaseObject", &LuaMethodCall<ImageFromTexture, &ImageFromTexture::GetBaseObject>},
      {"GetThis", &LuaMethodCall<ImageFromTexture, &ImageFromTexture::GetThis>},
  };
  SetLuaMethodRows(L, methods);
}

ImageFromAtlas::ImageFromAtlas() : ImageSource(TYPE_ATLAS), m_pSpriteName(new CStringProperty("SpriteName", PROP_STRING))
{
  m_pProperties->AddProperty(m_pSpriteName);
}

// The delegated constructor has to run first, as it creates the name property that is set here.
ImageFromAtlas::ImageFromAtlas(CResourceBase* atlas, const char* spriteName) : ImageFromAtlas()
{
  SetAsset(atlas);
  m_pSpriteName->SetValue(spriteName);
}

void ImageFromAtlas::Apply(SSpriteQuad& quad)
{
  auto* resource = dynamic_cast<CResourceTextureAtlas*>(GetBoundResource());
  const Platform::Spine::Atlas* atlas = resource ? resource->GetAtlas() : nullptr;
  if (!atlas || m_pSpriteName->GetOwnValue().IsEmpty()) {
    quad.texture = nullptr;
    return;
  }
  const Platform::Spine::AtlasRegion* region = atlas->FindRegion(m_pSpriteName->GetValue());
  if (!region)
    return;
  quad.texture = GetSpinePageTexture(region->page->hostObject);
  // Atlas v grows downwards from the top of the page, the quad's upwards.
  const float left = region->u, right = region->u2, top = 1.0f - region->v, bottom = 1.0f - region->v2;
  // A rotated region lies turned by a quarter in the page, so each corner takes the coordinates of
  // its neighbour. With u 0.25 to 0.5 and v 0.1 to 0.3, top is 0.9 and bottom 0.7: corner 0 gets
  // (0.25, 0.7) here and (0.25, 0.9) when unrotated.
  if (region->rotate) {
    quad.uv[0] = {left, bottom};
    quad.uv[1] = {left, top};
    quad.uv[2] = {right, top};
    quad.uv[3] = {right, bottom};
  } else {
    quad.uv[0] = {left, top};
    quad.uv[1] = {right, top};
    quad.uv[2] = {right, bottom};
    quad.uv[3] = {left, bottom};
  }
  ScaleToPicture(quad, quad.texture);
}

ImageSource* ImageFromAtlas::Clone() const { return CopyInto(new ImageFromAtlas()); }

CLuaRef ImageFromAtlas::GetThis() { return LuaProxyRef<ImageFromAtlas>(this); }

void ImageFromAtlas::RegisterLuaMethods(lua_State* L)
{
  static const SLuaMethodRow methods[] = {
      {"GetBaseObject", &LuaMethodCall<ImageFromAtlas, &ImageFromAtlas::GetBaseObject>},
      {"GetThis", &LuaMethodCall<ImageFromAtlas, &ImageFromAtlas::GetThis>},
  };
  SetLuaMethodRows(L, methods);
}

} // namespace Ulmara::Layout
