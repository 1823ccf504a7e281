#pragma once
#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Script/Lua/ulLuaExpose.h"
#include "Framework/Layout/ulPropertyCollection.h"

namespace Ulmara::Layout {

class CSpriteObject;
struct SSpriteQuad;

// Where a sprite object takes its picture from: the resource named by the
// source's own "Asset" property, which has overrides of its own. The source
// listens to that resource and tells its sprite when it loads or unloads.
// Scripts see it as an ImageSource and as its own class, never deleting it.
class ImageSource : public ResourceLoadingListener {
  ULMARA_LUA_EXPOSE(ImageSource, "Ulmara::Layout::ImageSource");

public:
  enum EType : int { TYPE_TEXTURE = 0, TYPE_ATLAS = 1 };

  ~ImageSource() override;
  ImageSource(const ImageSource&) = delete;
  ImageSource& operator=(const ImageSource&) = delete;

  // The quad's texture (null without a picture) and, with a picture, its
  // texture coordinates.
  virtual void Apply(SSpriteQuad& quad) = 0;
  // Same class, properties and overrides; detached and bound to nothing.
  virtual ImageSource* Clone() const = 0;
  // Pushes the source as its own class; its proxy, as a new reference.
  virtual CLuaRef GetThis();

  // The asset protocol on the bound resource.
  bool ResourcesAvailable() const;
  void RequestResources();
  void ReleaseResources();
  // Listens to the effective "Asset" instead of the resource bound so far;
  // the quad changes at the owner's next geometry update.
  void RefreshAsset();
  // Re-evaluates the overrides of that condition kind; nothing else changes.
  void OnLayoutEvent(int eventId) { m_pProperties->UpdateReplacements(eventId); }

  int GetTypeID() const { return m_iType; }
  // Through the link chain of "Asset", then RefreshAsset.
  void SetAsset(CResourceBase* asset);
  CResourceBase* GetBoundResource() const { return m_pBound; }
  PropertyCollection* GetProperties() const { return m_pProperties; }
  CSpriteObject* GetOwner() const { return m_pOwner; }
  void SetOwner(CSpriteObject* owner) { m_pOwner = owner; }

  void OnLoadBegin(CResourceBase*) override {}
  void OnLoadEnd(CResourceBase* resource) override;
  void OnUnloadBegin(CResourceBase* resource) override;
  void OnUnloadEnd(CResourceBase*) override {}

protected:
  explicit ImageSource(int type);
  // Gives the copy this source's properties and overrides.
  ImageSource* CopyInto(ImageSource* copy) const;

  PropertyCollection* m_pProperties; // owned
  CResourceProperty* m_pAsset;       // in the collection

private:
  int m_iType;
  CSpriteObject* m_pOwner = nullptr; // not owned
  CResourceBase* m_pBound = nullptr; // not owned, listened to
};

// A whole texture resource; a picture smaller than its texture maps to the
// part it fills.
class ImageFromTexture : public ImageSource {
  ULMARA_LUA_EXPOSE(ImageFromTexture, "Ulmara::Layout::ImageFromTexture");

public:
  ImageFromTexture();
  explicit ImageFromTexture(CResourceBase* texture);

  void Apply(SSpriteQuad& quad) override;
  ImageSource* Clone() const override;
  CLuaRef GetThis() override;
  ImageSource* GetBaseObject() { return this; }
};

// The region named by "SpriteName" of a texture-atlas resource.
class ImageFromAtlas : public ImageSource {
  ULMARA_LUA_EXPOSE(ImageFromAtlas, "Ulmara::Layout::ImageFromAtlas");

public:
  ImageFromAtlas();
  ImageFromAtlas(CResourceBase* atlas, const char* spriteName);

  // Without a picture when the property's own text is empty, whatever an
  // override links it to.
  void Apply(SSpriteQuad& quad) override;
  ImageSource* Clone() const override;
  CLuaRef GetThis() override;
  ImageSource* GetBaseObject() { return this; }

  CStringProperty* m_pSpriteName; // in the collection
};

} // namespace Ulmara::Layout
