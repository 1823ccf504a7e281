#pragma once
#include <cstdint>
#include <string>

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Script/Lua/ulLuaExpose.h"
#include "Framework/Core/ulValueTypes.h"
#include "Framework/Layout/ulPropertyCollection.h"
#include "ZarN/ZMath.h"

namespace Ulmara {
class CAppContext;
}

namespace Ulmara::Layout {

class IObjectRenderer;
class ShaderHelper;
class ShaderHelperFactory;

// Layout object kinds, numbered as the layout files store them.
enum EObjectType : int {
  OBJECT_DUMMY = 0,
  OBJECT_SPRITE2D = 1,
  OBJECT_TEXANIM = 2,
  OBJECT_LAYOUT2D = 3,
  OBJECT_TEXT = 4,
  OBJECT_GRAPH = 5,
  OBJECT_EFFECT = 6,
  OBJECT_SOUND = 7,
  OBJECT_MASK = 8,
  OBJECT_SPINEANIM = 9,
  OBJECT_CONTAINER = 15,
  OBJECT_USEROBJECT = 16,
};

// Position and angle in layout units (y up, radians), scale, colour and flips.
struct STransform2D {
  float x = 0.0f;
  float y = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  float angle = 0.0f;
  RGBA color{255, 255, 255, 255};
  bool flipX = false;
  bool flipY = false;
};

// The identity narrowed in x by the back buffer's aspect, so that layout x
// from -aspect to aspect spans the screen; the identity before there is a
// back buffer.
Zarn::M4 MakeAspectMatrix();

// The parent's transform applied to a local one.
STransform2D ComposeTransforms(const STransform2D& parent, const STransform2D& local);
// Channel by channel, as c / 255 products packed back to bytes.
RGBA MultiplyColors(const RGBA& a, const RGBA& b);

// Moves the listener from the resource it listened to onto the wanted one
// (either may be null); true when that changed it.
bool FollowResource(ResourceLoadingListener* listener, CResourceBase* wanted, CResourceBase*& listened);

// Base of every element of a 2D layout. Owns the object's properties, creates
// the standard ones that place and colour it, and computes from them, the
// screen and the parent its size and transforms. Layout units: the screen
// height spans 2, the width 2 x aspect, the origin is the screen centre moved
// by the context's layout origin.
class IObject : public ResourceLoadingListener {
  ULMARA_LUA_EXPOSE(IObject, "Ulmara::Layout::IObject");

public:
  enum EAnchorType : int { ANCHOR_TYPE_CANVAS = 0, ANCHOR_TYPE_VIEWPORT = 1 };
  enum EAnchor : int { ANCHOR_CANVAS = 0, ANCHOR_LEFT = 1, ANCHOR_RIGHT = 2, ANCHOR_TOP = 4, ANCHOR_BOTTOM = 8 };
  enum ScalePolicy : int {
    SCALE_DO_NOT_SCALE = 0,
    SCALE_BY_WIDTH = 1,
    SCALE_BY_HEIGHT = 2,
    SCALE_BY_LONG_EDGE = 3,
    SCALE_BY_SHORT_EDGE = 4,
  };
  static constexpr uint32_t kDirtyFlag = 1;

  struct SBounds {
    float width = 1.0f;
    float height = 1.0f;
    float centerX = 0.0f;
    float centerY = 0.0f;
  };

  // The context may be null; the first Update computes the transforms.
  IObject(int type, CAppContext* context);
  ~IObject() override;
  IObject(const IObject&) = delete;
  IObject& operator=(const IObject&) = delete;

  void OnLoadBegin(CResourceBase*) override {}
  void OnLoadEnd(CResourceBase*) override {}
  void OnUnloadBegin(CResourceBase*) override {}
  void OnUnloadEnd(CResourceBase*) override {}

  // The overrides whose condition holds now, then Update.
  virtual void ApplyReplacements();
  virtual bool ResourcesAvailable() = 0;
  virtual void RequestResources() = 0;
  virtual void ReleaseResources() = 0;
  // A copy of the same kind without parent.
  virtual IObject* Clone() const = 0;
  virtual void Tick(float) {}
  virtual void Update();
  // Does not visit children.
  virtual void UpdateTransform();
  virtual void UpdateColor();
  // Re-evaluates the overrides of that condition kind.
  virtual void OnLayoutEvent(int eventId);
  // Null is ignored.
  virtual void SetName(const char* name);
  virtual void SetParent(IObject* parent);
  virtual void UpdateFullPath();
  // Recomputes the bounds of the whole subtree.
  virtual void UpdateBounds();
  // The bounds from the children's as they stand: transform updates run this,
  // since each child's own update has already refreshed its bounds.
  virtual void UpdateOwnBounds() { UpdateBounds(); }
  virtual uint64_t GetMemorySize() const;

  int GetTypeID() const { return m_iType; }
  // Scripts move from a kind's proxy up to the object's base proxy by this.
  IObject* GetBaseObject() { return this; }
  // Null until named.
  const char* GetName() const { return m_bNamed ? m_sName.c_str() : nullptr; }
  const char* GetFullPath() const { return m_sFullPath.c_str(); }
  IObject* GetParent() const { return m_pParent; }
  CAppContext* GetContext() const { return m_pContext; }
  void SetVisible(bool visible) { m_bVisible = visible; }
  bool IsVisible() const { return m_bVisible; }
  int GetObjectID() const { return m_iObjectId; }
  void SetObjectID(int id) { m_iObjectId = id; }
  // Unlike the id, which each layout numbers from 1, never given to another
  // object of the run: a holder that keeps it tells the object from a later
  // one made at the same address.
  uint64_t GetSerial() const { return m_uSerial; }
  uint32_t GetFlags() const { return m_uFlags; }
  void SetFlags(uint32_t flags) { m_uFlags = flags; }
  void MarkDirty() { m_uFlags |= kDirtyFlag; }
  IObjectRenderer* GetRenderer() const { return m_pRenderer; }
  void SetRenderer(IObjectRenderer* renderer) { m_pRenderer = renderer; }

  PropertyCollection* GetProperties() const { return m_pProperties; }
  IProperty* FindProperty(const char* name) const { return m_pProperties->FindProperty(name); }

  // Geometry, in layout units.
  float GetUnitScale() const;
  float GetRotationScale() const;
  void UpdateScalePolicyFactors();
  Vector2 GetOffset() const;
  void SetOffset(const Vector2& offset);
  Vector2 GetPivotOffset() const;
  void SetPivotOffset(const Vector2& offset);
  Vector2 GetBaseSize() const;
  void SetBaseSize(const Vector2& size);
  // Moves the object so that its world position becomes the point.
  void SetPosition(const Vector2& position);
  Vector2 GetPosition() const { return {m_world.x, m_world.y}; }
  void SetSize(const Vector2& size);
  Vector2 GetSize() const { return m_size; }
  void SetScale(const Vector2& scale);
  Vector2 GetScale() const;
  Vector2 GetLocalPosition() const { return m_position; }
  Vector2 GetPivotPoint() const { return m_pivotPoint; }
  const SBounds& GetBounds() const { return m_bounds; }
  float GetScalePolicyFactor() const { return m_fScalePolicyFactor; }
  float GetDesignHeightRatio() const { return m_fDesignHeightRatio; }

  const STransform2D& GetLocalTransform() const { return m_local; }
  const STransform2D& GetParentTransform() const { return m_parentTransform; }
  const STransform2D& GetWorldTransform() const { return m_world; }

  RGBA GetColor() const;
  void SetColor(const RGBA& color);
  void SetColorProperty(const RGBA& color);
  void SetScaleProperty(const Vector2& scale);
  float GetAngle() const;
  void SetAngle(float angle);
  // Alpha as a float is truncated to its byte.
  void SetAlphaF(float alpha);
  void SetAlphaI(uint8_t alpha);
  float GetAlphaF() const { return float(GetColor().a) / 255.0f; }
  uint8_t GetAlphaI() const { return GetColor().a; }
  // As SetAlphaF and SetAlphaI, but the caller updates.
  void SetColorAlphaF(float alpha);
  void SetColorAlphaI(uint8_t alpha);

  ObjectLink GetUpLink() const;
  ObjectLink GetDownLink() const;
  void SetUpLink(const ObjectLink& link);
  void SetDownLink(const ObjectLink& link);
  IObject* GetUpLinkObject() const { return GetUpLink().object; }
  IObject* GetDownLinkObject() const { return GetDownLink().object; }

  // Shader and its per-object parameter adapter.
  void SetShader(CResourceBase* shader);
  void RefreshShader();
  void RebuildShaderHelper();
  CResourceBase* GetCachedShader() const { return m_pCachedShader; }
  ShaderHelper* GetShaderHelper() const { return m_pShaderHelper; }
  ShaderHelperFactory* GetShaderHelperFactory() const { return m_pShaderHelperFactory; }
  // A new factory rebuilds the helper; the same one changes nothing.
  void SetShaderHelperFactory(ShaderHelperFactory* factory);

  // The object's own flips, not the world's.
  bool GetFlipX() const { return m_pFlipX->GetValue(); }
  bool GetFlipY() const { return m_pFlipY->GetValue(); }

  // The asset protocol of kinds (and their parts) that show one resource
  // named by "Asset".
  static bool AssetAvailable(const CResourceBase* asset) { return asset && asset->IsLoaded(); }
  static void RequestAsset(CResourceBase* asset);
  static void ReleaseAsset(CResourceBase* asset);

  // The script getters: a property that is missing or of another type answers
  // null, 0 or false.
  bool HasProperty(const char* name) const { return FindProperty(name) != nullptr; }
  const char* GetStringPropertyValue(const char* name) const;
  float GetFloatPropertyValue(const char* name) const;
  bool GetBoolPropertyValue(const char* name) const;
  int GetIntPropertyValue(const char* name) const;

  // The standard properties.
  CGenericProperty<EAnchorType>* m_pAnchorType;
  CGenericProperty<EAnchor>* m_pAnchor;
  CGenericProperty<Vector2>* m_pOffset;
  CGenericProperty<Vector2>* m_pPivotOffset;
  CGenericProperty<Vector2>* m_pSizeProperty;
  CGenericProperty<Vector2>* m_pPixelSize;
  CGenericProperty<Vector2>* m_pScale;
  CGenericProperty<RGBA>* m_pColor;
  CGenericProperty<float>* m_pAngle;
  CGenericProperty<ObjectLink>* m_pUpLink;
  CGenericProperty<ObjectLink>* m_pDownLink;
  CGenericProperty<bool>* m_pFlipX;
  CGenericProperty<bool>* m_pFlipY;
  CGenericProperty<bool>* m_pSameSizeOnRot;
  CGenericProperty<bool>* m_pUsePixelSize;
  CResourceProperty* m_pShader;
  CGenericProperty<bool>* m_pUseScalePolicy;
  CGenericProperty<ScalePolicy>* m_pScalePolicy;

protected:
  // The clone protocol: the copy takes the source's property values,
  // overrides and shader-helper factory; after the kind's own copying,
  // FinishClone names it and updates it.
  void CopyBaseInto(IObject* copy) const;
  void FinishClone(IObject* copy) const;

  // Listens to the effective "Asset" instead of the resource listened to;
  // true when that changed it.
  bool FollowAsset(CResourceBase*& listened);

  // Appends a property of the kind's own after the standard ones.
  template <class T>
  CGenericProperty<T>* AddOwnProperty(const char* name, int type, const T& value)
  {
    auto* property = new CGenericProperty<T>(name, type, value);
    m_pProperties->AddProperty(property);
    return property;
  }
  CStringProperty* AddOwnStringProperty(const char* name);
  // Layout units to the units of a drawable authored for a reference screen
  // (particle effects, skeletons): 1 without a context.
  float GetReferenceScale(int referenceWidth, int referenceHeight) const;

  SBounds m_bounds;

private:
  // The screen's aspect and layout origin, from the context or the back buffer.
  void GetScreenFrame(float& aspect, Vector2& origin) const;
  Vector2 GetAnchorPoint(float aspect, const Vector2& origin) const;
  // "PivotOffset" x k, turned by the angle.
  Vector2 GetRotatedPivot() const;
  float GetScreenHeight() const;

  PropertyCollection* m_pProperties; // owned
  float m_fScalePolicyFactor = 1.0f;
  float m_fDesignHeightRatio = 1.0f;
  int m_iObjectId = -1;
  const uint64_t m_uSerial;
  int m_iType;
  std::string m_sName;
  bool m_bNamed = false;
  std::string m_sFullPath;
  IObject* m_pParent = nullptr;
  CAppContext* m_pContext;
  bool m_bVisible = true;
  Vector2 m_size{1.0f, 1.0f};
  Vector2 m_position;
  Vector2 m_pivotPoint;
  STransform2D m_local;
  STransform2D m_parentTransform;
  uint32_t m_uFlags = 0;
  STransform2D m_world;
  CResourceBase* m_pCachedShader = nullptr;
  ShaderHelper* m_pShaderHelper = nullptr; // owned
  IObjectRenderer* m_pRenderer;
  ShaderHelperFactory* m_pShaderHelperFactory = nullptr;
};

} // namespace Ulmara::Layout
