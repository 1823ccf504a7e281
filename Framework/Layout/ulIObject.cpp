/*
 * Turns an object's authored properties into a size, a local transform and a world transform, and
 * keeps its shader helper matched to its shader. Update is the central path: it computes the scale
 * policy factors, then the transform and bounds, then refreshes the shader. Setters write to the
 * properties; some follow with Update at once, others only mark the object dirty or just store the
 * value, and then the caller must run Update. The parent's world transform is copied during
 * UpdateTransform, so a parent has to be updated before its children. The layout plane is two
 * units high with y pointing up, and its width follows from the aspect.
 */
#include "Framework/Layout/ulIObject.h"

#include "Framework/Core/Application/ulAppContext.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Render/ulShaderInterface.h"
#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Framework/Layout/ulObjectRendererCollection.h"
#include "Framework/Layout/ulShaderHelper.h"
#include "ZarN/ZMath.h"
#include "ZarN/ZRenderDevice.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Ulmara::Layout {
namespace {

template <class T>
CGenericProperty<T>* AddStandard(PropertyCollection& properties, const char* name, int type, const T& value)
{
  // The collection keeps the property; the returned pointer is a shortcut past the lookup by name,
  // and the object never deletes it.
  auto* property = new CGenericProperty<T>(name, type, value);
  properties.AddProperty(property);
  return property;
}

Vector2 Scaled(const Vector2& v, float k) { return {v.x * k, v.y * k}; }

// Layouts are also built on the loader thread.
std::atomic<uint64_t> g_uLastSerial{0};

} // namespace

STransform2D ComposeTransforms(const STransform2D& parent, const STransform2D& local)
{
  // Scale, then turn, then shift. Positive angles turn clockwise: under a parent at the origin
  // with scale 1 and angle pi/2, a local (1, 0) ends at (0, -1). ContainsPoint and SetPosition
  // hold the inverse and must change together with this.
  const float lx = parent.scaleX * local.x;
  const float ly = parent.scaleY * local.y;
  const float c = std::cos(parent.angle), s = std::sin(parent.angle);
  STransform2D world;
  world.x = parent.x + lx * c + ly * s;
  world.y = parent.y - lx * s + ly * c;
  world.scaleX = local.scaleX * parent.scaleX;
  world.scaleY = parent.scaleY * local.scaleY;
  world.angle = local.angle + parent.angle;
  world.color = MultiplyColors(parent.color, local.color);
  // Two flips cancel out. A flip does not mirror the child's position.
  world.flipX = parent.flipX != local.flipX;
  world.flipY = parent.flipY != local.flipY;
  return world;
}

Zarn::M4 MakeAspectMatrix()
{
  Zarn::M4 matrix;
  matrix.SetIdentity();
  const int width = Zarn::g_Device.backBufferWidth, height = Zarn::g_Device.backBufferHeight;
  // Shrinks x by the aspect: 1920 by 1080 gives 0.5625. Without a back buffer the matrix stays the
  // identity.
  if (width > 0 && height > 0)
    matrix.m[0][0] = 1.0f / (float(width) / float(height));
  return matrix;
}

RGBA MultiplyColors(const RGBA& a, const RGBA& b)
{
  // Channels multiply as fractions, so 255 leaves the other colour unchanged and 128 times 128
  // gives about a quarter of full strength.
  auto unit = [](uint8_t c) { return float(c) / 255.0f; };
  const Zarn::V4 product{unit(a.r) * unit(b.r), unit(a.g) * unit(b.g), unit(a.b) * unit(b.b), unit(a.a) * unit(b.a)};
  RGBA result;
  // Filled through the address of the first channel, which relies on the four channels lying next
  // to each other.
  Zarn::PackColor(&result.r, product);
  return result;
}

// The serial comes from an atomic increment, so objects built on two threads at once still get
// different numbers. Update is not run here; the transforms hold their initial values until
// someone calls it.
IObject::IObject(int type, CAppContext* context)
  : m_pProperties(new PropertyCollection()), m_uSerial(++g_uLastSerial), m_iType(type), m_pContext(context),
    m_pRenderer(FindObjectRenderer(type))
{
  PropertyCollection& p = *m_pProperties;
  m_pAnchorType = AddStandard(p, "AnchorType", PROP_ANCHOR_TYPE, ANCHOR_TYPE_CANVAS);
  m_pAnchor = AddStandard(p, "Anchor", PROP_ANCHOR, ANCHOR_CANVAS);
  m_pOffset = AddStandard(p, "Offset", PROP_VECTOR2, Vector2{});
  m_pPivotOffset = AddStandard(p, "PivotOffset", PROP_VECTOR2, Vector2{});
  m_pSizeProperty = AddStandard(p, "Size", PROP_VECTOR2, Vector2{1.0f, 1.0f});
  m_pPixelSize = AddStandard(p, "PixelSize", PROP_VECTOR2, Vector2{100.0f, 100.0f});
  m_pScale = AddStandard(p, "Scale", PROP_VECTOR2, Vector2{1.0f, 1.0f});
  m_pColor = AddStandard(p, "Color", PROP_RGBA, RGBA{255, 255, 255, 255});
  m_pAngle = AddStandard(p, "Angle", PROP_FLOAT, 0.0f);
  m_pUpLink = AddStandard(p, "UpLink", PROP_OBJECT_LINK, ObjectLink{});
  m_pDownLink = AddStandard(p, "DownLink", PROP_OBJECT_LINK, ObjectLink{});
  m_pFlipX = AddStandard(p, "FlipX", PROP_BOOL, false);
  m_pFlipY = AddStandard(p, "FlipY", PROP_BOOL, false);
  m_pSameSizeOnRot = AddStandard(p, "SameSizeOnRot", PROP_BOOL, true);
  m_pUsePixelSize = AddStandard(p, "UsePixelSize", PROP_BOOL, false);
  // The type is spelled out because nullptr alone would not deduce a resource pointer.
  m_pShader = AddStandard<CResourceBase*>(p, "Shader", PROP_ASSET, nullptr);
  m_pUseScalePolicy = AddStandard(p, "UseScalePolicy", PROP_BOOL, false);
  m_pScalePolicy = AddStandard(p, "ScalePolicy", PROP_SCALE_POLICY, SCALE_DO_NOT_SCALE);
}

IObject::~IObject()
{
  // The helper was bound to this object, so it goes while the properties still exist.
  delete m_pShaderHelper;
  delete m_pProperties;
}

void IObject::ApplyReplacements()
{
  m_pProperties->ApplyReplacements();
  // Replaced values may affect size, place or shader, so everything derived from them is computed
  // again.
  Update();
}

// Only the replacements change here; the transform is not recomputed.
void IObject::OnLayoutEvent(int eventId) { m_pProperties->UpdateReplacements(eventId); }

void IObject::SetName(const char* name)
{
  // A null name keeps the old name and path.
  if (!name)
    return;
  m_sName = name;
  m_bNamed = true;
  UpdateFullPath();
}

void IObject::SetParent(IObject* parent)
{
  m_pParent = parent;
  // Path and world transform both depend on the parent. This happens at once, without waiting for
  // the next Update.
  UpdateFullPath();
  UpdateTransform();
}

void IObject::UpdateFullPath()
{
  // A parent path "a/b" and the name "c" give "a/b/c"; without a parent the path is the bare name.
  m_sFullPath = m_pParent ? std::string(m_pParent->GetFullPath()) + "/" + m_sName : m_sName;
}

void IObject::UpdateBounds()
{
  // The box before "Scale" is applied, centred on the object's own origin.
  const Vector2 size = GetBaseSize();
  m_bounds = {size.x, size.y, 0.0f, 0.0f};
}

uint64_t IObject::GetMemorySize() const { return sizeof(IObject) + m_pProperties->GetMemorySize(); }

float IObject::GetScreenHeight() const
{
  if (m_pContext)
    return float(m_pContext->m_iHeight);
  // At least 1, because GetBaseSize and SetBaseSize divide by the height.
  return float(std::max(Zarn::g_Device.backBufferHeight, 1));
}

void IObject::GetScreenFrame(float& aspect, Vector2& origin) const
{
  if (m_pContext) {
    aspect = m_pContext->m_fAspect;
    origin = {m_pContext->m_fLayoutOriginX, m_pContext->m_fLayoutOriginY};
    return;
  }
  // Before the first swap chain there is no back buffer: square.
  const int width = Zarn::g_Device.backBufferWidth, height = Zarn::g_Device.backBufferHeight;
  aspect = width > 0 && height > 0 ? float(width) / float(height) : 1.0f;
  origin = {};
}

Vector2 IObject::GetAnchorPoint(float aspect, const Vector2& origin) const
{
  // Other anchor types measure the offset from the parent's origin.
  if (m_pAnchorType->GetValue() != ANCHOR_TYPE_VIEWPORT)
    return {};
  const int anchor = m_pAnchor->GetValue();
  Vector2 point = origin;
  // Left wins over right and top over bottom when both flags are set; with neither, that axis
  // stays at the origin. With aspect 1.5 and origin (0, 0), right and top together give (1.5, 1).
  if (anchor & ANCHOR_LEFT)
    point.x = origin.x - aspect;
  else if (anchor & ANCHOR_RIGHT)
    point.x = origin.x + aspect;
  if (anchor & ANCHOR_TOP)
    point.y = origin.y + 1.0f;
  else if (anchor & ANCHOR_BOTTOM)
    point.y = origin.y - 1.0f;
  return point;
}

Vector2 IObject::GetRotatedPivot() const
{
  const Vector2 p = Scaled(m_pPivotOffset->GetValue(), GetUnitScale());
  const float angle = m_pAngle->GetValue();
  const float c = std::cos(angle), s = std::sin(angle);
  // The same turning direction as in ComposeTransforms, so the pivot moves with the object.
  // "Scale" is not applied to it.
  return {p.x * c + p.y * s, p.y * c - p.x * s};
}

float IObject::GetRotationScale() const
{
  // On a screen taller than wide, objects with "SameSizeOnRot" are multiplied by the aspect. A
  // scale policy replaces this correction entirely.
  if (!m_pUseScalePolicy->GetValue() && m_pContext && m_pSameSizeOnRot->GetValue() &&
      m_pContext->m_iHeight > m_pContext->m_iWidth)
    return m_pContext->m_fAspect;
  return 1.0f;
}

float IObject::GetUnitScale() const
{
  // The policy factor works in pixels; the height ratio converts it to layout units, whose length
  // in pixels depends on the screen height.
  if (m_pUseScalePolicy->GetValue())
    return m_fScalePolicyFactor * m_fDesignHeightRatio;
  return GetRotationScale();
}

void IObject::UpdateScalePolicyFactors()
{
  if (!m_pContext) {
    m_fScalePolicyFactor = 1.0f;
    return;
  }
  const float W = float(m_pContext->m_iWidth), H = float(m_pContext->m_iHeight);
  const float DW = float(m_pContext->m_iReferenceWidth), DH = float(m_pContext->m_iReferenceHeight);
  // For a 1920 by 1080 design on a 1280 by 720 screen, scaling by height gives 720 / 1080 = 0.667.
  // Times the ratio 1080 / 720 = 1.5 that is a unit scale of 1, so the offset keeps its share of
  // the screen. Without scaling the unit scale is 1.5, so the offset keeps its length in pixels.
  switch (m_pScalePolicy->GetValue()) {
  case SCALE_DO_NOT_SCALE: m_fScalePolicyFactor = 1.0f; break;
  case SCALE_BY_WIDTH: m_fScalePolicyFactor = W / DW; break;
  case SCALE_BY_HEIGHT: m_fScalePolicyFactor = H / DH; break;
  case SCALE_BY_LONG_EDGE: m_fScalePolicyFactor = std::max(W, H) / std::max(DW, DH); break;
  case SCALE_BY_SHORT_EDGE: m_fScalePolicyFactor = std::min(W, H) / std::min(DW, DH); break;
  // An unknown policy keeps the factor computed before.
  default: break;
  }
  m_fDesignHeightRatio = DH / H;
}

Vector2 IObject::GetOffset() const { return Scaled(m_pOffset->GetValue(), GetUnitScale()); }

void IObject::SetOffset(const Vector2& offset)
{
  // The property holds the authored value, so the unit scale that GetOffset multiplies in is
  // divided out. This only marks the object dirty; SetPosition, for one, follows it with Update.
  m_pOffset->SetValue(Scaled(offset, 1.0f / GetUnitScale()));
  MarkDirty();
}

Vector2 IObject::GetPivotOffset() const { return Scaled(m_pPivotOffset->GetValue(), GetUnitScale()); }

void IObject::SetPivotOffset(const Vector2& offset)
{
  m_pPivotOffset->SetValue(Scaled(offset, 1.0f / GetUnitScale()));
  MarkDirty();
}

Vector2 IObject::GetBaseSize() const
{
  // The screen is two units high, so one pixel is 2 / height: 100 pixels on a height of 1000 are
  // 0.2 units.
  const float pixel = 2.0f / GetScreenHeight();
  // The scale policy comes first, then "UsePixelSize", and only then "Size". SetBaseSize must
  // choose its branch by the same tests, or a size written there would not read back the same.
  if (m_pUseScalePolicy->GetValue())
    return Scaled(m_pPixelSize->GetValue(), pixel * m_fScalePolicyFactor);
  if (m_pUsePixelSize->GetValue())
    return Scaled(m_pPixelSize->GetValue(), pixel);
  // Containers and layouts take "Size" as it is, without the correction for tall screens.
  if (m_iType == OBJECT_CONTAINER || m_iType == OBJECT_LAYOUT2D)
    return m_pSizeProperty->GetValue();
  return Scaled(m_pSizeProperty->GetValue(), GetRotationScale());
}

void IObject::SetBaseSize(const Vector2& size)
{
  const float pixel = 2.0f / GetScreenHeight();
  // Each branch divides by the factor that GetBaseSize multiplies by, and writes to the property
  // that branch reads.
  if (m_pUseScalePolicy->GetValue())
    m_pPixelSize->SetValue(Scaled(size, 1.0f / (pixel * m_fScalePolicyFactor)));
  else if (m_pUsePixelSize->GetValue())
    m_pPixelSize->SetValue(Scaled(size, 1.0f / pixel));
  else if (m_iType == OBJECT_CONTAINER || m_iType == OBJECT_LAYOUT2D)
    m_pSizeProperty->SetValue(size);
  else
    m_pSizeProperty->SetValue(Scaled(size, 1.0f / GetRotationScale()));
}

void IObject::Update()
{
  // Must run first: base size, offset and pivot in UpdateTransform use these factors.
  UpdateScalePolicyFactors();
  UpdateTransform();
  RefreshShader();
}

void IObject::UpdateTransform()
{
  float aspect;
  Vector2 origin;
  GetScreenFrame(aspect, origin);

  const Vector2 base = GetBaseSize(), scale = m_pScale->GetValue();
  // A negative "Scale" is kept in the transform, but the reported size stays positive.
  m_size = {std::fabs(base.x * scale.x), std::fabs(base.y * scale.y)};

  const Vector2 anchor = GetAnchorPoint(aspect, origin);
  const Vector2 rotatedPivot = GetRotatedPivot();
  const Vector2 offset = GetOffset();
  m_pivotPoint = {anchor.x + offset.x, anchor.y + offset.y};
  // Placing the origin back by the turned pivot keeps the pivot point fixed while the angle
  // changes. Pivot (0.5, 0) at angle pi/2 turns to (0, -0.5), so with no anchor or offset the
  // origin moves to (0, 0.5) and the pivot stays at (0, 0).
  m_position = {m_pivotPoint.x - rotatedPivot.x, m_pivotPoint.y - rotatedPivot.y};

  m_local.x = m_position.x;
  m_local.y = m_position.y;
  m_local.scaleX = scale.x;
  m_local.scaleY = scale.y;
  m_local.angle = m_pAngle->GetValue();
  m_local.color = m_pColor->GetValue();
  m_local.flipX = m_pFlipX->GetValue();
  m_local.flipY = m_pFlipY->GetValue();
  m_uFlags &= ~kDirtyFlag;

  // Without a parent the last stored parent transform remains in use, also after
  // SetParent(nullptr).
  if (m_pParent)
    m_parentTransform = m_pParent->GetWorldTransform();
  m_world = ComposeTransforms(m_parentTransform, m_local);
  UpdateOwnBounds();
}

void IObject::UpdateColor()
{
  // A shortcut for colour changes: it multiplies with the parent colour stored by the last
  // UpdateTransform and leaves geometry and the dirty flag alone.
  m_local.color = m_pColor->GetValue();
  m_world.color = MultiplyColors(m_parentTransform.color, m_local.color);
}

void IObject::SetPosition(const Vector2& position)
{
  float aspect;
  Vector2 origin;
  GetScreenFrame(aspect, origin);
  const Vector2 anchor = GetAnchorPoint(aspect, origin);
  const Vector2 rotatedPivot = GetRotatedPivot();

  // The stored copy, so the result is right only if UpdateTransform ran since the parent last
  // moved.
  const STransform2D& parent = m_parentTransform;
  const float dx = position.x - parent.x, dy = position.y - parent.y;
  const float c = std::cos(parent.angle), s = std::sin(parent.angle);
  // The inverse of ComposeTransforms. Under a parent at (1, 0) with scale 2 and angle 0, the
  // position (3, 0) becomes the local (1, 0).
  const Vector2 local{(dx * c - dy * s) / parent.scaleX, (dx * s + dy * c) / parent.scaleY};
  // Solves position = anchor + offset - pivot for the offset.
  SetOffset({local.x - anchor.x + rotatedPivot.x, local.y - anchor.y + rotatedPivot.y});
  Update();
}

void IObject::SetSize(const Vector2& size)
{
  SetBaseSize(size);
  // The base size now carries the whole size; an old scale of 2 would double it.
  m_pScale->SetValue({1.0f, 1.0f});
  MarkDirty();
  Update();
}

void IObject::SetScale(const Vector2& scale)
{
  SetScaleProperty(scale);
  Update();
}

Vector2 IObject::GetScale() const { return m_pScale->GetValue(); }

RGBA IObject::GetColor() const { return m_pColor->GetValue(); }

void IObject::SetColor(const RGBA& color)
{
  m_pColor->SetValue(color);
  MarkDirty();
  Update();
}

void IObject::SetColorProperty(const RGBA& color)
{
  // Without Update, so several properties can be set before a single recompute.
  m_pColor->SetValue(color);
  MarkDirty();
}

void IObject::SetScaleProperty(const Vector2& scale)
{
  m_pScale->SetValue(scale);
  MarkDirty();
}

float IObject::GetAngle() const { return m_pAngle->GetValue(); }

void IObject::SetAngle(float angle)
{
  m_pAngle->SetValue(angle);
  MarkDirty();
  Update();
}

void IObject::SetColorAlphaI(uint8_t alpha)
{
  RGBA color = GetColor();
  color.a = alpha;
  // Neither marks the object dirty nor updates it; SetAlphaF and SetAlphaI add the Update.
  m_pColor->SetValue(color);
}

// Cuts off the fraction, so 0.5 becomes 127. Alpha must lie in 0 to 1, because the byte keeps only
// the low eight bits: 1.1 gives 280, which ends as 24.
void IObject::SetColorAlphaF(float alpha) { SetColorAlphaI(uint8_t(int(alpha * 255.0f))); }

void IObject::SetAlphaF(float alpha)
{
  SetColorAlphaF(alpha);
  Update();
}

void IObject::SetAlphaI(uint8_t alpha)
{
  SetColorAlphaI(alpha);
  Update();
}

ObjectLink IObject::GetUpLink() const { return m_pUpLink->GetValue(); }
ObjectLink IObject::GetDownLink() const { return m_pDownLink->GetValue(); }
// Links play no part in the transform, so nothing is marked dirty.
void IObject::SetUpLink(const ObjectLink& link) { m_pUpLink->SetValue(link); }
void IObject::SetDownLink(const ObjectLink& link) { m_pDownLink->SetValue(link); }

void IObject::SetShader(CResourceBase* shader)
{
  m_pShader->SetValue(shader);
  RefreshShader();
}

void IObject::RefreshShader()
{
  CResourceBase* shader = m_pShader->GetValue();
  // Update comes through here on each call; the comparison keeps it from rebuilding the helper
  // when the shader is unchanged.
  if (shader == m_pCachedShader)
    return;
  m_pCachedShader = shader;
  RebuildShaderHelper();
}

void IObject::RebuildShaderHelper()
{
  // The old helper belongs to the former shader or factory, so it goes first. It stays null when
  // there is no shader, factory or binding, or when the factory creates none; users of the helper
  // must expect that.
  delete m_pShaderHelper;
  m_pShaderHelper = nullptr;
  if (!m_pCachedShader || !m_pShaderHelperFactory)
    return;
  SShaderProgram* binding = GetShaderBinding(m_pCachedShader);
  if (!binding)
    return;
  m_pShaderHelper = m_pShaderHelperFactory->Create(binding->shaderInterface);
  if (m_pShaderHelper)
    m_pShaderHelper->Bind(this, m_pCachedShader);
}

void IObject::SetShaderHelperFactory(ShaderHelperFactory* factory)
{
  if (factory == m_pShaderHelperFactory)
    return;
  m_pShaderHelperFactory = factory;
  // RefreshShader rebuilds only for a changed shader. The second call is needed when the shader is
  // the same and only the factory is new.
  RefreshShader();
  RebuildShaderHelper();
}

const char* IObject::GetStringPropertyValue(const char* name) const
{
  // A missing property and one of another type look alike to the caller: null here, and 0 or false
  // in the methods below.
  auto* property = dynamic_cast<const CStringProperty*>(FindProperty(name));
  return property ? property->GetValue() : nullptr;
}

float IObject::GetFloatPropertyValue(const char* name) const
{
  auto* property = dynamic_cast<const CGenericProperty<float>*>(FindProperty(name));
  return property ? property->GetValue() : 0.0f;
}

bool IObject::GetBoolPropertyValue(const char* name) const
{
  auto* property = dynamic_cast<const CGenericProperty<bool>*>(FindProperty(name));
  return property ? property->GetValue() : false;
}

int IObject::GetIntPropertyValue(const char* name) const
{
  const IProperty* property = FindProperty(name);
  if (!property)
    return 0;
  if (auto* signedValue = dynamic_cast<const CGenericProperty<int>*>(property))
    return signedValue->GetValue();
  // Values above the signed range come out negative: 3000000000 reads as -1294967296.
  if (auto* unsignedValue = dynamic_cast<const CGenericProperty<unsigned int>*>(property))
    return int(unsignedValue->GetValue());
  // Enumerations and flags, 32-bit or byte.
  uint32_t value;
  return property->GetLast()->GetOwnInteger(value) ? int(value) : 0;
}

void IObject::CopyBaseInto(IObject* copy) const
{
  // Properties come before the factory, because setting the factory makes the copy read its
  // "Shader" and build its own helper.
  copy->m_pProperties->CopyProperties(*m_pProperties);
  copy->m_pProperties->CopyReplacements(*m_pProperties);
  copy->SetShaderHelperFactory(m_pShaderHelperFactory);
}

void IObject::FinishClone(IObject* copy) const
{
  // Neither this nor CopyBaseInto sets a parent, so the copy's path is its bare name and whoever
  // takes the copy must attach it.
  copy->SetName(GetName());
  copy->Update();
}

void IObject::RequestAsset(CResourceBase* asset)
{
  if (asset)
    CResourceManager::Request(asset, true);
}

void IObject::ReleaseAsset(CResourceBase* asset)
{
  if (asset)
    CResourceManager::Release(asset, true);
}

bool IObject::FollowAsset(CResourceBase*& listened)
{
  // Looked up by name, since the base class defines no "Asset"; an object without one follows
  // null.
  auto* asset = dynamic_cast<CResourceProperty*>(FindProperty("Asset"));
  return FollowResource(this, asset ? asset->GetValue() : nullptr, listened);
}

bool FollowResource(ResourceLoadingListener* listener, CResourceBase* wanted, CResourceBase*& listened)
{
  // True is returned only on a change, which lets callers rebuild just then. It also prevents
  // registering the same listener twice.
  if (wanted == listened)
    return false;
  // Leave the old resource before joining the new one, so that the listener is on one at most. A
  // null wanted just stops listening.
  if (listened)
    listened->RemoveListener(listener);
  if (wanted)
    wanted->AddListener(listener);
  listened = wanted;
  return true;
}

CStringProperty* IObject::AddOwnStringProperty(const char* name)
{
  auto* property = new CStringProperty(name, PROP_STRING);
  m_pProperties->AddProperty(property);
  return property;
}

float IObject::GetReferenceScale(int referenceWidth, int referenceHeight) const
{
  if (!m_pContext)
    return 1.0f;
  if (m_pUseScalePolicy->GetValue())
    return float(referenceHeight) / float(m_pContext->m_iHeight) * m_fScalePolicyFactor;
  // A drawable authored taller than wide grows by its height-to-width ratio.
  const bool tall = referenceWidth > 0 && referenceHeight > referenceWidth;
  // A reference of 1000 by 2000 gives 2; square, wide or unset references give 1.
  const float fit = tall ? 1.0f / (float(referenceWidth) / float(referenceHeight)) : 1.0f;
  return fit * GetRotationScale();
}

void IObject::RegisterLuaMethods(lua_State* L)
{
  using C = IObject;
  // The transform, colour and alpha setters offered here are those that run Update themselves, so
  // a script sees its change at once. The variants that only store a value are not listed.
  static const SLuaMethodRow methods[] = {
      {"GetTypeID", &LuaMethodCall<C, &C::GetTypeID>},
      {"GetName", &LuaMethodCall<C, &C::GetName>},
      {"GetFullPath", &LuaMethodCall<C, &C::GetFullPath>},
      {"SetVisible", &LuaMethodCall<C, &C::SetVisible>},
      {"IsVisible", &LuaMethodCall<C, &C::IsVisible>},
      {"HasProperty", &LuaMethodCall<C, &C::HasProperty>},
      {"GetStringPropertyValue", &LuaMethodCall<C, &C::GetStringPropertyValue>},
      {"GetFloatPropertyValue", &LuaMethodCall<C, &C::GetFloatPropertyValue>},
      {"GetBoolPropertyValue", &LuaMethodCall<C, &C::GetBoolPropertyValue>},
      {"GetIntPropertyValue", &LuaMethodCall<C, &C::GetIntPropertyValue>},
      {"SetPosition", &LuaMethodCall<C, &C::SetPosition>},
      {"GetPosition", &LuaMethodCall<C, &C::GetPosition>},
      {"SetScale", &LuaMethodCall<C, &C::SetScale>},
      {"GetScale", &LuaMethodCall<C, &C::GetScale>},
      {"SetSize", &LuaMethodCall<C, &C::SetSize>},
      {"GetSize", &LuaMethodCall<C, &C::GetSize>},
      {"SetColor", &LuaMethodCall<C, &C::SetColor>},
      {"GetColor", &LuaMethodCall<C, &C::GetColor>},
      {"SetAlphaF", &LuaMethodCall<C, &C::SetAlphaF>},
      {"SetAlphaI", &LuaMethodCall<C, &C::SetAlphaI>},
      {"GetAlphaF", &LuaMethodCall<C, &C::GetAlphaF>},
      {"GetAlphaI", &LuaMethodCall<C, &C::GetAlphaI>},
      {"SetAngle", &LuaMethodCall<C, &C::SetAngle>},
      {"GetAngle", &LuaMethodCall<C, &C::GetAngle>},
      {"ResourcesAvailable", &LuaMethodCall<C, &C::ResourcesAvailable>},
      {"RequestResources", &LuaMethodCall<C, &C::RequestResources>},
      {"ReleaseResources", &LuaMethodCall<C, &C::ReleaseResources>},
  };
  SetLuaMethodRows(L, methods);
}

} // namespace Ulmara::Layout
