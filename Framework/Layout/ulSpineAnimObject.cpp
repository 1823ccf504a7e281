/*
 * Keeps an owned Spine animation in step with a layout object. The instance is made once the bound
 * resource is loaded and deleted when unloading begins. Transform updates push the object's
 * placement into the skeleton, Tick advances time, and Update rebinds the asset and may start
 * playback. An object without an instance is a normal state, so playback, posing and drawing test
 * the pointer first.
 */
#include "Framework/Layout/ulSpineAnimObject.h"

#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/Spine/Skeleton.h"

namespace Ulmara::Layout {

namespace {

// Radians to degrees with the sign turned: layout angles run clockwise.
constexpr float kToSkeletonDegrees = -57.295776f;

} // namespace

CSpineAnimObject::CSpineAnimObject(CAppContext* context)
  : CAssetObject(OBJECT_SPINEANIM, context), m_pUniformScale(AddOwnProperty("UniformScale", PROP_BOOL, true)),
    m_pSkinName(AddOwnStringProperty("SkinName")), m_pAnimationName(AddOwnStringProperty("AnimationName")),
    m_pLoop(AddOwnProperty("Loop", PROP_BOOL, false)), m_pAutoplay(AddOwnProperty("Autoplay", PROP_BOOL, false)),
    m_matrix(MakeAspectMatrix())
{
}

CSpineAnimObject::~CSpineAnimObject() { DeleteInstance(); }

void CSpineAnimObject::DeleteInstance()
{
  delete m_pAnimation;
  m_pAnimation = nullptr;
}

void CSpineAnimObject::RefreshSpineResource()
{
  if (BindAsset())
    RecreateInstance();
}

void CSpineAnimObject::RecreateInstance()
{
  // The old instance goes first, so a missing or unloaded resource leaves the object with none
  // instead of a stale one.
  DeleteInstance();
  auto* resource = dynamic_cast<CResourceSpineAnim*>(GetResource());
  if (resource && resource->IsLoaded()) {
    m_pAnimation = resource->GetAnimation()->CreateInstance();
    const char* skinName = m_pSkinName->GetValue();
    // A null or unknown skin name keeps the skin the new instance came with.
    if (Platform::Spine::Skin* skin = skinName ? m_pAnimation->FindSkin(skinName) : nullptr)
      m_pAnimation->GetSkeleton()->SetSkin(skin);
    // Comes after SetSkin because the setup pose takes the slots' attachments from the skin set at
    // that moment.
    m_pAnimation->SetToSetupPose();
  }
  ApplyTransform();
}

void CSpineAnimObject::Pose(CSpineAnimation& animation, const Vector2& position, float angle, const RGBA& color,
                            bool flipX, bool flipY)
{
  animation.SetPosition(position);
  // The root bone carries the whole turn: an angle of 1.5708 becomes a rotation of about -90
  // degrees.
  Platform::Spine::Skeleton& skeleton = *animation.GetSkeleton();
  // Reaches the bones at the next world-transform update.
  if (Platform::Spine::Bone* root = skeleton.RootBone())
    root->rotation = angle * kToSkeletonDegrees;
  animation.SetColor(color);
  skeleton.flipX = flipX;
  skeleton.flipY = flipY;
}

void CSpineAnimObject::ApplyTransform()
{
  if (!m_pAnimation || !m_pAnimation->GetSkeleton())
    return;
  const STransform2D& world = GetWorldTransform();
  // The same factor goes into both axes, so only the world scale can stretch the animation. Pose
  // doesn't touch the scale, which is why it is set here.
  const float t = GetReferenceScale(m_pAnimation->m_iReferenceWidth, m_pAnimation->m_iReferenceHeight);
  m_pAnimation->m_fScaleX = world.scaleX * t;
  m_pAnimation->m_fScaleY = world.scaleY * t;
  Pose(*m_pAnimation, {world.x, world.y}, world.angle, world.color, world.flipX, world.flipY);
  // Handed over on each call, so an instance made after SetMatrix still gets the stored matrix.
  m_pAnimation->SetViewMatrix(m_matrix);
}

void CSpineAnimObject::ApplyToAnimation(CSpineAnimation* animation, const Vector2& position, const Vector2& scale,
                                        float angle) const
{
  if (!animation || !animation->GetSkeleton())
    return;
  const float t = GetReferenceScale(animation->m_iReferenceWidth, animation->m_iReferenceHeight);
  // The given scale acts as a parent's: scale (2, 2) with an own scale of (0.5, 1) and t = 1 gives
  // (1, 2). The angles are added in the same way.
  const Vector2 own = m_pScale->GetValue();
  animation->m_fScaleX = scale.x * own.x * t;
  animation->m_fScaleY = scale.y * own.y * t;
  Pose(*animation, PlaceRelative(position, scale, angle), m_pAngle->GetValue() + angle, m_pColor->GetValue(),
       m_pFlipX->GetValue(), m_pFlipY->GetValue());
}

void CSpineAnimObject::SetMatrix(const Zarn::M4& matrix)
{
  m_matrix = matrix;
  if (m_pAnimation)
    m_pAnimation->SetViewMatrix(matrix);
}

void CSpineAnimObject::AnimationPlay(bool loop)
{
  if (m_pAnimation)
    m_pAnimation->SetAnimation(m_pAnimationName->GetValue(), loop, 0);
}

void CSpineAnimObject::AnimationPlayDefault() { AnimationPlay(m_pLoop->GetValue()); }

void CSpineAnimObject::AnimationStop()
{
  if (m_pAnimation)
    m_pAnimation->ClearAnimation();
}

bool CSpineAnimObject::AnimationIsPlaying() const { return m_pAnimation && !m_pAnimation->IsComplete(0); }

void CSpineAnimObject::Tick(float dt)
{
  if (m_pAnimation && !m_bPaused)
    m_pAnimation->Update(dt);
}

void CSpineAnimObject::UpdateTransform()
{
  // The base class goes first, so that ApplyTransform reads the transform after its update.
  IObject::UpdateTransform();
  ApplyTransform();
}

void CSpineAnimObject::Update()
{
  IObject::Update();
  // Runs before the autoplay test, so a changed asset starts on its new instance within the same
  // Update.
  RefreshSpineResource();
  ApplyTransform();
  // Only an idle track 0 is started; otherwise each Update would restart the running animation.
  if (m_pAnimation && m_pAutoplay->GetValue() && !m_pAnimation->IsPlaying(0))
    AnimationPlayDefault();
}

void CSpineAnimRenderer::RenderObject(IObject* object, int)
{
  auto* spine = dynamic_cast<CSpineAnimObject*>(object);
  if (spine && spine->GetAnimation())
    spine->GetAnimation()->Render();
}

CSpineAnimObjectLoader::CSpineAnimObjectLoader()
  : CRecordObjectLoader(OBJECT_SPINEANIM, {{PROP_ASSET, "Asset"},
                                           {PROP_BOOL, "UniformScale"},
                                           {PROP_STRING, "SkinName"},
                                           {PROP_STRING, "AnimationName"}})
{
}

void CSpineAnimObject::RegisterLuaMethods(lua_State* L)
{
  using C = CSpineAnimObject;
  static const SLuaMethodRow methods[] = {
      {"GetAnimation", &LuaMethodCall<C, &C::GetAnimation>},
      {"GetBaseObject", &LuaMethodCall<C, &IObject::GetBaseObject>},
      {"AnimationPlay", &LuaMethodCall<C, &C::AnimationPlay>},
      {"AnimationStop", &LuaMethodCall<C, &C::AnimationStop>},
      {"AnimationIsPlaying", &LuaMethodCall<C, &C::AnimationIsPlaying>},
  };
  SetLuaMethodRows(L, methods);
}

} // namespace Ulmara::Layout
