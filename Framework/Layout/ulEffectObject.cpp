/*
 * Borrows a particle emitter from a loaded effect file and keeps it in step with a layout object.
 * The emitter is taken in RebuildEmitter, which runs when the resource finishes loading, when the
 * bound asset changes and after replacements, and it goes back through GiveEmitterBack before
 * another is taken, on unload and on destruction. Update refreshes the world transform first and
 * then hands it to the emitter through Pose; Tick only advances the emitter's time. The emitter
 * pointer may be null at any moment between these calls, so the methods test it before use.
 */
#include "Framework/Layout/ulEffectObject.h"

#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Framework/Resources/Effect/ulMagicEffectFile.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Effect/ulResourceEffect.h"
#include "Platform/Particles/Particles.h"

namespace Ulmara::Layout {

namespace MP = MagicParticles;
namespace PP = Platform::Particles;

CEffectObject::CEffectObject(CAppContext* context)
  : CAssetObject(OBJECT_EFFECT, context), m_pUniformScale(AddOwnProperty("UniformScale", PROP_BOOL, true)),
    m_pEmitterName(AddOwnStringProperty("EmitterName")),
    m_pStickToEmitter(AddOwnProperty("StickToEmitter", PROP_BOOL, true)),
    m_pLoop(AddOwnProperty("Loop", PROP_BOOL, false)), m_pAutoplay(AddOwnProperty("Autoplay", PROP_BOOL, false)),
    m_matrix(MakeAspectMatrix())
{
}

CEffectObject::~CEffectObject() { GiveEmitterBack(true); }

void CEffectObject::GiveEmitterBack(bool lock)
{
  // An emitter can only go back to the file it came from, so m_pEffectFile must still be that file
  // here. Clearing the pointer makes a second call harmless.
  if (m_pEmitter && m_pEffectFile)
    m_pEffectFile->ReleaseEmitter(m_pEmitter, lock);
  m_pEmitter = nullptr;
}

void CEffectObject::RebuildEmitter(bool lock)
{
  // Has to happen before m_pEffectFile is replaced below, or the old emitter would be handed to
  // the wrong file.
  GiveEmitterBack(true);
  auto* resource = dynamic_cast<CResourceEffect*>(GetResource());
  // Stays null for a resource of another type or one not loaded yet; OnLoadEnd then brings the
  // object back here.
  m_pEffectFile = resource && resource->IsLoaded() ? resource->GetEffectFile() : nullptr;
  const char* name = m_pEmitterName->GetValue();
  if (m_pEffectFile && name)
    m_pEmitter = m_pEffectFile->GetEmitter(name, lock);
  ApplyTransformToEmitter();
}

void CEffectObject::OnUnloadBegin(CResourceBase*)
{
  // Give back first, then forget the file: with the pointer already null, GiveEmitterBack would
  // skip the release.
  GiveEmitterBack(false);
  m_pEffectFile = nullptr;
}

void CEffectObject::ApplyReplacements()
{
  GetProperties()->ApplyReplacements();
  Update();
  // Unconditional, because a replacement can change "EmitterName" while the asset stays the same,
  // and Update rebuilds only on an asset change.
  RebuildEmitter(true);
}

bool CEffectObject::ResourcesAvailable()
{
  return m_pEmitter && m_pEffectFile && AssetAvailable(GetResource());
}

void CEffectObject::Tick(float dt)
{
  if (m_pEmitter)
    m_pEmitter->Update(dt);
}

void CEffectObject::Update()
{
  // Refreshes the world transform that ApplyTransformToEmitter reads below.
  IObject::Update();
  if (BindAsset())
    RebuildEmitter(true);
  ApplyTransformToEmitter();
  // Only a stopped emitter is started, so one paused by a script stays paused.
  if (m_pEmitter && m_pAutoplay->GetValue() && m_pEmitter->m_iState == MP::CEmitter::kStopped)
    m_pEmitter->Play();
}

void CEffectObject::Pose(MP::CEmitter* emitter, float scale, const Vector2& position, bool positionMode,
                         float angle, const RGBA& color) const
{
  // Taken from the emitter rather than from m_pEffectFile, because ApplyToEmitter also poses
  // emitters of other files. A file reference of 1000 by 2000 gives d = 2 when the scale policy is
  // off and the rotation scale is 1, so a scale of 1.5 is passed on as 3.
  const MP::CEffectFile* file = emitter->m_pOwner;
  const float d = file ? GetReferenceScale(file->m_iReferenceWidth, file->m_iReferenceHeight) : 1.0f;
  PP::Magic_SetScale(emitter->m_iHandle, scale * d);
  emitter->SetPosition({position.x, position.y}, positionMode);
  emitter->SetDirection(angle, true);
  const uint8_t channels[4] = {color.r, color.g, color.b, color.a};
  // Bytes become fractions: 255 gives 1 and 51 gives 0.2.
  for (int c = 0; c < 4; ++c)
    emitter->m_fColor[c] = float(channels[c]) / 255.0f;
}

void CEffectObject::ApplyTransformToEmitter()
{
  if (!m_pEmitter)
    return;
  const STransform2D& world = GetWorldTransform();
  // The emitter takes a single scale factor, the vertical one; world.scaleX is not used.
  Pose(m_pEmitter, world.scaleY, {world.x, world.y}, m_pStickToEmitter->GetValue(), world.angle, world.color);
  m_pEmitter->m_viewMatrix = m_matrix;
  m_pEmitter->UpdateMatrix();
  m_pEmitter->SetLoopMode(m_pLoop->GetValue());
}

void CEffectObject::ApplyToEmitter(MP::CEmitter* emitter, const Vector2& base, const Vector2& scale,
                                   float angle) const
{
  if (!emitter)
    return;
  // Built from the object's own properties and the arguments, without the world transform. The
  // view matrix and loop mode of the given emitter are left as they are.
  Pose(emitter, m_pScale->GetValue().y * scale.y, PlaceRelative(base, scale, angle), true,
       m_pAngle->GetValue() + angle, m_pColor->GetValue());
}

void CEffectObject::SetMatrix(const Zarn::M4& matrix)
{
  // Stored even without an emitter, so that the next one taken receives it in
  // ApplyTransformToEmitter.
  m_matrix = matrix;
  if (!m_pEmitter)
    return;
  m_pEmitter->m_viewMatrix = matrix;
  m_pEmitter->UpdateMatrix();
}

void CEffectObject::EmitterStart()
{
  if (m_pEmitter)
    m_pEmitter->Play();
}

void CEffectObject::EmitterStop()
{
  if (m_pEmitter)
    m_pEmitter->Stop();
}

void CEffectObject::EmitterKill()
{
  if (!m_pEmitter)
    return;
  // Sets the state directly instead of going through the emitter's Stop. With "Autoplay" on, the
  // next Update finds it stopped and plays it again.
  m_pEmitter->m_iState = MP::CEmitter::kStopped;
  PP::Magic_Stop(m_pEmitter->m_iHandle);
}

void CEffectObject::EmitterRestart()
{
  if (m_pEmitter)
    m_pEmitter->Restart();
}

void CEffectObject::EmitterPause()
{
  // Only a playing emitter can be paused, so EmitterResume cannot set a stopped one playing.
  if (m_pEmitter && m_pEmitter->m_iState == MP::CEmitter::kPlaying)
    m_pEmitter->m_iState = MP::CEmitter::kPaused;
}

void CEffectObject::EmitterResume()
{
  if (m_pEmitter && m_pEmitter->m_iState == MP::CEmitter::kPaused)
    m_pEmitter->m_iState = MP::CEmitter::kPlaying;
}

bool CEffectObject::EmitterIsPaused() const { return m_pEmitter && m_pEmitter->m_iState == MP::CEmitter::kPaused; }

void CEffectRenderer::RenderObject(IObject* object, int)
{
  auto* effect = dynamic_cast<CEffectObject*>(object);
  if (effect && effect->GetEmitter())
    effect->GetEmitter()->Render();
}

// "StickToEmitter", "Loop" and "Autoplay" have no row in this list.
CEffectObjectLoader::CEffectObjectLoader()
  : CRecordObjectLoader(OBJECT_EFFECT,
                        {{PROP_ASSET, "Asset"}, {PROP_BOOL, "UniformScale"}, {PROP_STRING, "EmitterName"}})
{
}

void CEffectObject::RegisterLuaMethods(lua_State* L)
{
  using C = CEffectObject;
  static const SLuaMethodRow methods[] = {
      {"GetBaseObject", &LuaMethodCall<C, &IObject::GetBaseObject>},
      {"EmitterStart", &LuaMethodCall<C, &C::EmitterStart>},
      {"EmitterStop", &LuaMethodCall<C, &C::EmitterStop>},
      {"EmitterKill", &LuaMethodCall<C, &C::EmitterKill>},
      {"EmitterRestart", &LuaMethodCall<C, &C::EmitterRestart>},
      {"EmitterPause", &LuaMethodCall<C, &C::EmitterPause>},
      {"EmitterResume", &LuaMethodCall<C, &C::EmitterResume>},
      {"GetEmitterDuration", &LuaMethodCall<C, &C::GetEmitterDuration>},
      {"GetEmitterProgress", &LuaMethodCall<C, &C::GetEmitterProgress>},
      {"EmitterIsActive", &LuaMethodCall<C, &C::EmitterIsActive>},
      {"EmitterIsStopping", &LuaMethodCall<C, &C::EmitterIsStopping>},
      {"EmitterIsPaused", &LuaMethodCall<C, &C::EmitterIsPaused>},
  };
  SetLuaMethodRows(L, methods);
}

} // namespace Ulmara::Layout
