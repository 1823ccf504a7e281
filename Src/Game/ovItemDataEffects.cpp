// Particle effects among an item's pictures: armed once their files are
// loaded, started with an optional delay, stopped gracefully or hard.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Resources/Effect/ulMagicEffectFile.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Effect/ulResourceEffect.h"
#include "Platform/Particles/Particles.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {
namespace {

namespace PP = Platform::Particles;
using Ulmara::Layout::IObject;
using Ulmara::MagicParticles::CEmitter;



// The emitter must have an owner, since the name is read under the lock of its effect file. It is
// copied into the returned string before the lock is released, and a missing name gives an empty
// string.
std::string EmitterName(const CEmitter* emitter)
{
  std::lock_guard<Platform::System::CriticalSection> guard(*emitter->m_pOwner->m_pLock);
  const char* name = PP::Magic_GetEmitterName(emitter->m_iHandle);
  return name ? name : "";
}

// Resumes a deferred or immediate start.
void Launch(CEmitter* emitter, bool loop, bool restart)
{
  // The loop mode goes in before the start, so the emitter begins its first run with it.
  emitter->SetLoopMode(loop ? 1 : 0);
  if (restart)
    emitter->Restart();
  else
    emitter->Play();
}

} // namespace

// Works on the particle library directly and not through the emitter's own Stop, so the state has
// to be set by hand. StartEffect reads that state and rewinds an emitter it finds in kStopped.
void StopEmitterAtOnce(CEmitter* emitter)
{
  emitter->SetLoopMode(0);
  emitter->m_iState = CEmitter::kStopped;
  PP::Magic_Stop(emitter->m_iHandle);
}

// ShowObjectAt passes a null emitter, which ArmEffects fills in later. Until then the entry keeps
// its default delay of -1, which means no delay.
void CItemData::AddEffect(IObject* object, CEmitter* emitter)
{
  SItemEffect effect;
  effect.object = object;
  effect.emitter = emitter;
  m_effects.push_back(effect);
}

// Can be called repeatedly: while its resource is loaded, an entry that already has an emitter is
// left alone, so its pending start and timer survive. An entry without one gets another try.
void CItemData::ArmEffects()
{
  for (SItemEffect& effect : m_effects) {
    auto* object = dynamic_cast<Ulmara::Layout::CEffectObject*>(effect.object);
    auto* resource = object ? dynamic_cast<Ulmara::CResourceEffect*>(GetObjectResource(object)) : nullptr;
    if (!resource || !resource->IsLoaded()) {
      effect.emitter = nullptr;
      continue;
    }
    if (effect.emitter)
      continue;
    Ulmara::MagicParticles::CEffectFile* file = resource->GetEffectFile();
    const char* name = object->m_pEmitterName->GetValue();
    effect.emitter = file && name && *name ? file->GetEmitter(name, true) : nullptr;
    effect.delay = GetPropertyDelay(object);
    effect.pending = effect.loop = effect.restart = false;
    effect.timer = 0.0f;
  }
}

// Acts only on an emitter that is stopped or stopping, so repeated calls while it plays change
// nothing.
void CItemData::StartEffect(SItemEffect& effect, bool loopDefault)
{
  if (!effect.emitter)
    return;
  // The object's own "Loop" property wins over the caller's default.
  const bool loop =
      effect.object && effect.object->HasProperty("Loop") ? GetPropertyLoop(effect.object) : loopDefault;
  const int state = effect.emitter->m_iState;
  if (state != CEmitter::kStopped && state != CEmitter::kStopping)
    return;
  // A stopped emitter starts over; a stopping one carries on.
  const bool restart = state == CEmitter::kStopped;
  // The launch comes in a later UpdateEffects call, which does not look at the emitter's state
  // again, so the loop and restart choices are stored now.
  if (effect.delay > 0.0f) {
    effect.pending = true;
    effect.loop = loop;
    effect.restart = restart;
  } else {
    Launch(effect.emitter, loop, restart);
  }
}

// Drives the record's own effect object and not an entry of m_effects, so the deferred start plays
// no part here.
void CItemData::StartStateEffect(SItemObject& record)
{
  const char* state = GetPropertyApparatusState(record.object);
  // "Active" goes with stages 0 to 2 and "Burning" with stage 3. For other pairs, such as
  // "Burning" at stage 2, the record is left as it was.
  if (!((Is(state, "Active") && m_iCookStage >= 0 && m_iCookStage <= 2) ||
        (Is(state, "Burning") && m_iCookStage == 3)))
    return;
  record.visible = true;
  if (auto* effect = dynamic_cast<Ulmara::Layout::CEffectObject*>(record.object)) {
    effect->SetVisible(true);
    effect->EmitterRestart();
  }
}

void CItemData::SelectEffectObjects(int condition, int state)
{
  for (SItemObject* record : m_objects) {
    if (record->object->GetTypeID() != Ulmara::Layout::OBJECT_EFFECT || IsSubstitute(record))
      continue;
    // A value of -1 in the record matches everything: condition 2 with apparatusState -1 shows at
    // condition 2 in every state.
    record->visible = (record->condition == -1 || record->condition == condition) &&
                      (record->apparatusState == -1 || record->apparatusState == state);
  }
}

// Only starts effects. Those of an earlier stage play on until one of the stop methods is called.
void CItemData::UpdateConditionEffects(int stage, bool loopDefault)
{
  for (SItemEffect& effect : m_effects) {
    const char* state = GetPropertyApparatusState(effect.object);
    const char* condition = GetPropertyIngredientCondition(effect.object);
    const char* ingredient = GetPropertyIngredientLoc(effect.object, CurrentLocation());
    // An effect tied to an ingredient counts only while an item of that name is held.
    if (*ingredient && std::none_of(m_held.begin(), m_held.end(), [&](const SItemRecord& held) {
          return held.item && Is(held.item->GetName(), ingredient);
        }))
      continue;
    if (*condition) {
      // Texts other than "Cooked" and "Burned" stand for stage 0. An effect marked "Burned" wants
      // 3 and is therefore passed over at stage 2.
      const int wanted = Is(condition, "Cooked") ? 2 : Is(condition, "Burned") ? 3 : 0;
      if (wanted != stage)
        continue;
    } else if (*ingredient) {
      // An ingredient without a condition names no stage to match, so its effect is not started
      // from here. An effect with neither property goes on to the state test.
      continue;
    }
    if (!effect.emitter)
      continue;
    effect.object->SetColorAlphaI(255);
    // Without a state property the effect starts at stages 2 and 3, with "Active" at 0 and 2, with
    // "Burning" at 3.
    const bool starts = (Is(state, "Active") && (stage == 0 || stage == 2)) || (!*state && stage == 2) ||
                        (Is(state, "Burning") && stage == 3) || (!*state && stage == 3);
    if (starts)
      StartEffect(effect, loopDefault);
  }
}

void CItemData::UpdateEffects(float dt)
{
  for (SItemEffect& effect : m_effects) {
    if (!effect.emitter)
      continue;
    if (effect.delay > 0.0f && effect.pending) {
      effect.timer += dt;
      // The timer has to exceed the delay: with a delay of 0.5 and steps of 0.2 it reads 0.2, 0.4
      // and 0.6, so the third call launches. The update below then already advances the emitter by
      // this step.
      if (effect.timer > effect.delay) {
        Launch(effect.emitter, effect.loop, effect.restart);
        effect.pending = effect.restart = false;
        effect.timer = 0.0f;
      }
    }
    effect.emitter->Update(dt);
  }
}

void CItemData::StopEffectsOf(const IObject* object)
{
  for (SItemEffect& effect : m_effects)
    if (effect.object == object && effect.emitter)
      effect.emitter->Stop();
}

void CItemData::InterruptEffects()
{
  for (SItemEffect& effect : m_effects)
    if (effect.emitter)
      effect.emitter->Stop();
}

void CItemData::StopEffects()
{
  for (SItemEffect& effect : m_effects)
    if (effect.emitter)
      StopEmitterAtOnce(effect.emitter);
}

// Entries are copied as they are, with pending starts and emitter pointers, so both places then
// refer to the same emitters and no new one is made.
void CItemData::CopyEffectsFrom(const CItemData& source)
{
  if (m_effects.size() == source.m_effects.size())
    std::copy(source.m_effects.begin(), source.m_effects.end(), m_effects.begin());
  else
    m_effects = source.m_effects;
}

// Emitters are paired by name, not by picture, and the first match in the target is taken. No
// emitter is created, unlike in CopyRunningEffect; a source without a partner is passed over.
void CItemData::ContinueEffectsFrom(CItemData& target) const
{
  for (const SItemEffect& effect : m_effects) {
    if (!effect.object || !effect.emitter)
      continue;
    const std::string name = EmitterName(effect.emitter);
    auto same = std::find_if(target.m_effects.begin(), target.m_effects.end(), [&](const SItemEffect& other) {
      return other.object && other.emitter && EmitterName(other.emitter) == name;
    });
    if (same == target.m_effects.end())
      continue;
    CEmitter* from = effect.emitter;
    CEmitter* to = same->emitter;
    if (from->m_iState == CEmitter::kStopped) {
      StopEmitterAtOnce(to);
      continue;
    }
    const int handle = from->m_iHandle;
    PP::Magic_SetScale(to->m_iHandle, 1.0f);
    const PP::Point at = PP::Magic_GetEmitterPosition(handle);
    // The position is converted to units of half the reference height with y flipped. With a
    // height of 768, the point (192, 192) becomes (0.5, -0.5).
    const float half = float(from->m_pOwner->m_iReferenceHeight) * 0.5f;
    to->SetPosition({at.x / half, -at.y / half}, false);
    to->SetLoopMode(PP::Magic_GetLoopMode(handle) ? 1 : 0);
    to->Restart();
    // Catch up with the source's place in its timeline.
    const double length = PP::Magic_GetInterval2(handle) - PP::Magic_GetInterval1(handle);
    const double progress = length > 0.0 ? PP::Magic_GetPosition(handle) / length : 0.0;
    const float step = float(PP::Magic_GetDuration(handle) * 0.001 * progress * 0.1);
    for (int i = 0; i < 11; ++i)
      to->Update(step);
  }
}

// Only the first entry of that picture whose emitter is in kPlaying is copied; a stopping one does
// not count.
void CItemData::CopyRunningEffect(const CItemData& source, IObject* object, const IObject* anchor)
{
  for (const SItemEffect& from : source.m_effects) {
    const CEmitter* running = from.emitter;
    if (from.object != object || !running || running->m_iState != CEmitter::kPlaying || !running->m_pOwner)
      continue;
    // The name is read under the effect file's lock, which also guards the
    // duplication of its emitters.
    CEmitter* emitter = running->m_pOwner->GetEmitter(EmitterName(running).c_str(), true);
    if (!emitter)
      return;
    emitter->SetLoopMode(1);
    emitter->Restart();
    const int handle = running->m_iHandle;
    // Example: an interval from 1000 to 3000 and a position of 500 give the fraction 0.25. With a
    // duration of 2000 the target is 500, and a fresh emitter standing at 0 is advanced by 0.5
    // seconds. An empty interval counts as fraction 0, which avoids dividing by zero.
    const double length = PP::Magic_GetInterval2(handle) - PP::Magic_GetInterval1(handle);
    const double fraction = length > 0.0 ? PP::Magic_GetPosition(handle) / length : 0.0;
    const double target = fraction * PP::Magic_GetDuration(emitter->m_iHandle);
    const double ahead = target - PP::Magic_GetPosition(emitter->m_iHandle);
    if (ahead > 0.0)
      emitter->Update(float(ahead * 0.001));
    if (anchor)
      emitter->SetPosition({anchor->GetPosition().x, anchor->GetPosition().y}, false);
    SItemEffect copy;
    copy.object = object;
    copy.emitter = emitter;
    copy.delay = -1.0f;
    m_effects.push_back(copy);
    return;
  }
}

// Emitters belong to their effect file, so they are handed back to it and not deleted. The entries
// go as well, so the pictures have to be added again before ArmEffects can serve them.
void CItemData::DestroyEffects()
{
  for (SItemEffect& effect : m_effects)
    if (effect.emitter && effect.emitter->m_pOwner)
      effect.emitter->m_pOwner->ReleaseEmitter(effect.emitter, true);
  m_effects.clear();
}

// Shares its timer with FadeOutEffects, so a change of direction continues from the present alpha.
// With a fade time of 5 and the timer at 2, a step of 0.5 gives 2.5 and an alpha of 0.5.
void CItemData::FadeInEffects(float dt)
{
  m_fEffectFadeTimer = std::min(m_fEffectFadeTimer + dt, m_fEffectFadeTime);
  m_fAlpha = m_fEffectFadeTime > 0.0f ? m_fEffectFadeTimer / m_fEffectFadeTime : 1.0f;
}

void CItemData::FadeOutEffects(float dt)
{
  m_fEffectFadeTimer = std::max(m_fEffectFadeTimer - dt, 0.0f);
  // A fade time of zero switches at once, to 0 here and to 1 in FadeInEffects, without a division.
  m_fAlpha = m_fEffectFadeTime > 0.0f ? m_fEffectFadeTimer / m_fEffectFadeTime : 0.0f;
}

} // namespace Ovenfly
