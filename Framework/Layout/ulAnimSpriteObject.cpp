/*
 * Plays a texture animation on a layout object and draws its current frame. Update follows the
 * "Asset" property, and a loaded resource is copied into a private record that Tick advances and
 * the Animation methods edit, so two objects sharing a resource play independently. The renderer
 * asks for the current frame as a quad, places and flips it, and draws it. Each rebuild discards
 * the old record, so settings made through the setters last only until the next one.
 */
#include "Framework/Layout/ulAnimSpriteObject.h"

#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Framework/Layout/ulShaderHelper.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Resources/TexAnim/ulResourceTexAnim.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"

namespace Ulmara::Layout {

CAnimSpriteObject::CAnimSpriteObject(CAppContext* context) : CAssetObject(OBJECT_TEXANIM, context) {}

// Frees the copy only; the base destructor ends the listening to the resource.
CAnimSpriteObject::~CAnimSpriteObject() { DeleteAnimation(); }

void CAnimSpriteObject::DeleteAnimation()
{
  delete m_pAnimation;
  // RebuildAnimation may stop right after this call, so the pointer must already read as "no
  // animation".
  m_pAnimation = nullptr;
}

void CAnimSpriteObject::RebuildAnimation()
{
  DeleteAnimation();
  auto* resource = dynamic_cast<CResourceTexAnim*>(GetResource());
  // The cast also gives null for a null resource or one of another type. The object is then left
  // without an animation, and OnLoadEnd tries again once a resource has loaded.
  if (resource && resource->IsLoaded())
    m_pAnimation = new CTexAnim(*resource->GetTexAnim());
}

void CAnimSpriteObject::ApplyReplacements()
{
  IObject::ApplyReplacements();
  // The rebuild is unconditional: playback starts over even if the overrides leave "Asset" as it
  // was.
  RebuildAnimation();
}

void CAnimSpriteObject::Tick(float dt)
{
  if (m_pAnimation)
    m_pAnimation->Advance(dt);
}

void CAnimSpriteObject::Update()
{
  // Calls IObject's Update, not CAssetObject's, which would do the binding itself and drop the
  // result. BindAsset reports a change just once, so the rebuild would be missed.
  IObject::Update();
  if (BindAsset())
    RebuildAnimation();
}

void CAnimSpriteObject::AnimationPlay()
{
  if (m_pAnimation && !m_pAnimation->playing) {
    // Position runs from 0 to 1, so a backward animation starts at 1. The test above keeps a
    // repeated call from rewinding an animation that is under way. The paused flag is left as it
    // is.
    m_pAnimation->position = m_pAnimation->backward ? 1.0f : 0.0f;
    m_pAnimation->playing = true;
  }
}

void CAnimSpriteObject::AnimationPlayForward()
{
  if (m_pAnimation)
    m_pAnimation->PlayForward();
}

void CAnimSpriteObject::AnimationPlayBackward()
{
  if (m_pAnimation)
    m_pAnimation->PlayBackward();
}

void CAnimSpriteObject::AnimationStop()
{
  // AnimationPlay rewinds after a stop, because playing is now false. To continue from the same
  // position, use AnimationPause and AnimationResume, which leave playing alone.
  if (m_pAnimation)
    m_pAnimation->playing = false;
}

void CAnimSpriteObject::AnimationPause()
{
  if (m_pAnimation)
    m_pAnimation->paused = true;
}

void CAnimSpriteObject::AnimationResume()
{
  if (m_pAnimation)
    m_pAnimation->paused = false;
}

void CAnimSpriteObject::AnimationReset()
{
  if (!m_pAnimation)
    return;
  // Direction, loop and speed keep their current values; only position and the two state flags go
  // back.
  m_pAnimation->position = m_pAnimation->backward ? 1.0f : 0.0f;
  m_pAnimation->paused = false;
  m_pAnimation->playing = m_pAnimation->initialPlaying;
}

bool CAnimSpriteObject::AnimationIsPlaying() const { return m_pAnimation && m_pAnimation->playing; }
bool CAnimSpriteObject::AnimationIsPaused() const { return m_pAnimation && m_pAnimation->paused; }
bool CAnimSpriteObject::AnimationIsBackwards() const { return m_pAnimation && m_pAnimation->backward; }
bool CAnimSpriteObject::AnimationIsLooped() const { return m_pAnimation && m_pAnimation->loop; }
float CAnimSpriteObject::GetAnimationDuration() const { return m_pAnimation ? m_pAnimation->duration : 0.0f; }
float CAnimSpriteObject::GetAnimationSpeed() const { return m_pAnimation ? m_pAnimation->speed : 0.0f; }
float CAnimSpriteObject::GetAnimationProgress() const { return m_pAnimation ? m_pAnimation->position : 0.0f; }
int CAnimSpriteObject::GetAnimationFrameCount() const { return m_pAnimation ? m_pAnimation->frameCount : 0; }

int CAnimSpriteObject::GetAnimationCurrentFrame() const
{
  return m_pAnimation ? m_pAnimation->GetFrameIndex() : 0;
}

void CAnimSpriteObject::SetAnimationLoop(bool loop)
{
  if (m_pAnimation)
    m_pAnimation->loop = loop;
}

void CAnimSpriteObject::SetAnimationDuration(float seconds)
{
  if (!m_pAnimation)
    return;
  m_pAnimation->duration = seconds;
  // With 12 frames, 0.5 seconds gives a frame rate of 24 and a speed of 2 whole runs per second.
  // SetAnimationSpeed(2) arrives at the same three values.
  m_pAnimation->frameRate = float(m_pAnimation->frameCount) / seconds;
  m_pAnimation->speed = 1.0f / seconds;
}

void CAnimSpriteObject::SetAnimationSpeed(float speed)
{
  if (!m_pAnimation)
    return;
  m_pAnimation->speed = speed;
  m_pAnimation->duration = 1.0f / speed;
  m_pAnimation->frameRate = float(m_pAnimation->frameCount) * speed;
}

void CAnimSpriteObject::SetAnimationProgress(float progress)
{
  if (m_pAnimation)
    m_pAnimation->position = progress;
}

void CAnimSpriteObject::SetAnimationCurrentFrame(int frame)
{
  // Frame 3 of 12 becomes position 0.25. The division must be done in floats, as integers would
  // give 0.
  if (m_pAnimation)
    m_pAnimation->position = float(frame) / float(m_pAnimation->frameCount);
}

bool CAnimSpriteObject::GetFrameQuad(SSpriteQuad& quad) const
{
  if (!m_pAnimation)
    return false;
  STexAnimFrame frame;
  m_pAnimation->GetFrame(frame);
  // The quad is written only after this test, so a false return leaves the caller's quad
  // untouched.
  if (!frame.texture || !frame.texture->IsLoaded())
    return false;
  // The frame's corners come top-left first, clockwise, as the quad's.
  for (int i = 0; i < 4; ++i)
    quad.uv[i] = {frame.uv[i][0], frame.uv[i][1]};
  quad.texture = frame.texture->GetTexture();
  return true;
}

void CAnimSpriteRenderer::RenderObject(IObject* object, int)
{
  auto* sprite = dynamic_cast<CAnimSpriteObject*>(object);
  ShaderHelper* helper = sprite ? sprite->GetShaderHelper() : nullptr;
  SSpriteQuad quad;
  // A non-null helper implies a non-null sprite, so the order of these two tests protects the call
  // on sprite.
  if (!helper || !sprite->GetFrameQuad(quad))
    return;
  const STransform2D& world = sprite->GetWorldTransform();
  // GetFrameQuad filled in just the coordinates and the texture; the placing comes from the world
  // transform and base size.
  PlaceSpriteQuad(quad, world, sprite->GetBaseSize());
  FlipSpriteQuad(quad, world.flipX, world.flipY);
  DrawSpriteQuad(quad, world.color, *helper);
}

// The name and id are those of the property that CAssetObject's constructor adds, and the two must
// stay in step.
CAnimSpriteObjectLoader::CAnimSpriteObjectLoader() : CRecordObjectLoader(OBJECT_TEXANIM, {{PROP_ASSET, "Asset"}}) {}

void CAnimSpriteObject::RegisterLuaMethods(lua_State* L)
{
  using C = CAnimSpriteObject;
  // Scripts find a method by the string in its row, so renaming a C++ method must leave the string
  // alone. A new method is out of their reach until it has a row here.
  static const SLuaMethodRow methods[] = {
      {"GetBaseObject", &LuaMethodCall<C, &IObject::GetBaseObject>},
      {"AnimationPlay", &LuaMethodCall<C, &C::AnimationPlay>},
      {"AnimationPlayForward", &LuaMethodCall<C, &C::AnimationPlayForward>},
      {"AnimationPlayBackward", &LuaMethodCall<C, &C::AnimationPlayBackward>},
      {"AnimationStop", &LuaMethodCall<C, &C::AnimationStop>},
      {"AnimationPause", &LuaMethodCall<C, &C::AnimationPause>},
      {"AnimationResume", &LuaMethodCall<C, &C::AnimationResume>},
      {"AnimationReset", &LuaMethodCall<C, &C::AnimationReset>},
      {"AnimationIsPlaying", &LuaMethodCall<C, &C::AnimationIsPlaying>},
      {"AnimationIsPaused", &LuaMethodCall<C, &C::AnimationIsPaused>},
      {"AnimationIsBackwards", &LuaMethodCall<C, &C::AnimationIsBackwards>},
      {"AnimationIsLooped", &LuaMethodCall<C, &C::AnimationIsLooped>},
      {"GetAnimationDuration", &LuaMethodCall<C, &C::GetAnimationDuration>},
      {"GetAnimationSpeed", &LuaMethodCall<C, &C::GetAnimationSpeed>},
      {"GetAnimationProgress", &LuaMethodCall<C, &C::GetAnimationProgress>},
      {"GetAnimationFrameCount", &LuaMethodCall<C, &C::GetAnimationFrameCount>},
      {"GetAnimationCurrentFrame", &LuaMethodCall<C, &C::GetAnimationCurrentFrame>},
      {"SetAnimationLoop", &LuaMethodCall<C, &C::SetAnimationLoop>},
      {"SetAnimationDuration", &LuaMethodCall<C, &C::SetAnimationDuration>},
      {"SetAnimationSpeed", &LuaMethodCall<C, &C::SetAnimationSpeed>},
      {"SetAnimationProgress", &LuaMethodCall<C, &C::SetAnimationProgress>},
      {"SetAnimationCurrentFrame", &LuaMethodCall<C, &C::SetAnimationCurrentFrame>},
  };
  SetLuaMethodRows(L, methods);
}

} // namespace Ulmara::Layout
