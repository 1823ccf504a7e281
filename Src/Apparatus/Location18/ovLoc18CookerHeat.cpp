// The oven's heat: the temperature the logs raise and the frames lower, the
// heat level it gives, the firebox door, the fire pictures and the
// thermometer needle.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <tinyxml2.h>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/TrackEntry.h"
#include "Platform/Spine/Animation.h"
#include "Src/Apparatus/Location18/ovLoc18Cooker.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

namespace {

// Clearing and returning to the setup pose first keeps bones from holding what the previous
// animation left. The zero-length update poses the new animation's first frame without moving time
// on.
void RestartSpine(Ulmara::CSpineAnimation* animation, const char* name, bool loop)
{
  animation->ClearAnimation();
  animation->SetToSetupPose();
  animation->SetAnimation(name, loop, 0);
  animation->Update(0.0f);
}

} // namespace

void CLoc18Cooker::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CCooker::ParseEquipmentXML(element);
  // The open door's extra loss is a multiple of the normal burn. Missing, zero or negative values
  // become 1, so an open door doubles the loss.
  const float loss = element->FloatAttribute("OpenHeatLoss", 0.0f);
  m_fOpenHeatLoss = loss > 0.0f ? loss : 1.0f;
  // The ceiling is read in whole percent: "120" gives 1.2. A missing or empty attribute leaves the
  // earlier value.
  const char* ceiling = element->Attribute("MaxTemperature");
  if (ceiling && *ceiling)
    m_fMaxTemperature = float(std::atoi(ceiling)) * 0.01f;
}

// An example: burn rate 0.02, dt 0.5 and open loss 1 take 0.01 with the firebox door closed and
// 0.02 with it open. With the thermometer inactive nothing is lost and the cooking factor is 0.
float CLoc18Cooker::StepTemperature(float dt)
{
  const float loss = m_bThermometerActive ? m_fBurnRate * dt : 0.0f;
  const float open = m_eFireboxDoor == 0 ? m_fOpenHeatLoss : 0.0f;
  const float t = m_fTemperature - loss - open * loss;
  m_fTemperature = t <= 0.0f ? 0.0f : t >= m_fMaxTemperature ? m_fMaxTemperature : t;
  // The shown value climbs by at most 1.5 per second but drops at once with the real one. It must
  // be set before UpdateHeatLevel, which places the needle from it.
  m_fShownTemperature = std::min(m_fShownTemperature + 1.5f * dt, m_fTemperature);
  UpdateHeatLevel();
  return m_bThermometerActive ? m_afHeatSpeed[m_iHeatLevel] * dt : 0.0f;
}

// The new burn rate replaces the old one, while the gain adds up. The ceiling is not applied here
// but in the next StepTemperature.
void CLoc18Cooker::AddWood(float burnRate, float temperatureGain)
{
  m_fTemperature += temperatureGain;
  m_fBurnRate = burnRate;
  UpdateHeatLevel();
  AddKitchenCounter(1343, 3.0f);
  // The random factor runs from 0.85 to 1.35, so the counter gets 8.5 to 13.5. The mask keeps the
  // range the same whatever RAND_MAX is.
  AddKitchenCounter(1345, (0.85f + 0.5f * float(std::rand() & 0x7FFF) / 32767.0f) * 10.0f);
  RefreshHeatEffects();
  RefreshDoorStateEffects();
  if (!UpdateFireboxSound(0))
    UpdateFireboxSound(1);
}

void CLoc18Cooker::UpdateHeatLevel()
{
  const float t = m_fTemperature;
  // The bounds are exclusive: exactly 1.0 is still level 2. They must agree with m_afMeterBreaks,
  // or the needle jumps between levels.
  const int level = t > 1.0f ? 3 : t > 0.66f ? 2 : t > 0.33f ? 1 : 0;
  // Without a ceiling the fire stays at its smallest picture.
  const int sprites = int(m_lstFireSprites.size());
  // Pictures count from 1. With four sprites and a ceiling of 1.2, 0.6 gives 1 + int(1.98) = 2;
  // the 0.99 keeps a full fire at 4 instead of 5.
  const int fire = m_fMaxTemperature > 0.0f ? 1 + int(0.99f * float(sprites) * t / m_fMaxTemperature) : 1;
  if (fire != m_iFireIndex) {
    // Behind a closed door only the index changes; SetFireboxDoor fades in the current picture on
    // opening.
    if (m_eFireboxDoor != 1)
      FadeFire(fire, m_iFireIndex, false);
    m_iFireIndex = fire;
  }
  if (level != m_iHeatLevel) {
    const int old = m_iHeatLevel;
    m_iHeatLevel = level;
    if (level == 3) {
      PlayOwnSound(m_apOvenSounds[APPARATUS_SOUND_BURNED], &m_aOvenSoundHandles[APPARATUS_SOUND_BURNED], false);
    } else {
      StopOwnSound(m_aOvenSoundHandles[APPARATUS_SOUND_BURNED]);
      PlayOwnSound(m_apOvenSounds[APPARATUS_SOUND_AUTOMATIC_STARTED],
                   &m_aOvenSoundHandles[APPARATUS_SOUND_AUTOMATIC_STARTED], false);
    }
    RefreshHeatEffects();
    RefreshDoorStateEffects();
    if (m_apHeatEmitters[old] && m_apHeatEmitters[level]) {
      InterruptPartEffect(m_apHeatEmitters[old]);
      m_apHeatEmitters[level]->SetVisible(true);
      if (auto* emitter = EmitterOf(m_apHeatEmitters[level]))
        emitter->Play();
    }
    // Levels 0 to 2 share "Measure", so the animation is swapped only on entering or leaving level
    // 3. This comes before PlaceMeterNeedle, which moves whatever entry is on track 0.
    if (level == 3 || old == 3)
      if (Ulmara::CSpineAnimation* animation = AnimationOf(m_pThermometerSpine))
        RestartSpine(animation, level == 3 ? "Overheating" : "Measure", true);
    SendApparatusEvent(EUserEventType::EventApparatusStateChanged, "Thermometer", level);
  }
  // Level 3 has no upper break: the needle code would read past the end of both tables.
  // "Overheating" plays on its own.
  if (level != 3)
    PlaceMeterNeedle();
}

void CLoc18Cooker::PlaceMeterNeedle()
{
  Ulmara::CSpineAnimation* animation = AnimationOf(m_pThermometerSpine);
  Platform::Spine::AnimationState* state = animation ? animation->GetState() : nullptr;
  Platform::Spine::TrackEntry* entry = state ? state->GetCurrent(0) : nullptr;
  if (!entry || !entry->animation)
    return;
  const int l = m_iHeatLevel;
  const float* b = m_afMeterBreaks;
  const float* p = m_afMeterPositions;
  // Linear between the breaks of the level: at level 1 a shown 0.495 is halfway from 0.33 to 0.66,
  // giving 0.28 + 0.46 * 0.5 = 0.51 of the animation's length.
  const float at = p[l] + (p[l + 1] - p[l]) * (m_fShownTemperature - b[l]) / (b[l + 1] - b[l]);
  entry->trackTime = at * entry->animation->Duration();
  animation->Update(0.0f);
}

void CLoc18Cooker::ResetThermometer()
{
  if (!m_pThermometerSpine)
    return;
  m_pThermometerSpine->SetVisible(true);
  Ulmara::CSpineAnimation* animation = AnimationOf(m_pThermometerSpine);
  if (!animation)
    return;
  animation->ClearAnimation();
  animation->SetToSetupPose();
  animation->SetAnimation("Measure", true, 0);
  char skin[32];
  std::snprintf(skin, sizeof skin, "Meter_lvl%d", m_pcUpgrade ? m_pcUpgrade->Level : 0);
  // An upgrade level without its own skin keeps the current one.
  if (animation->FindSkin(skin))
    animation->SetSkin(skin);
  animation->Update(0.001f);
}

void CLoc18Cooker::SetFireboxDoor(int closed)
{
  if (closed == m_eFireboxDoor)
    return;
  if (InLevel() && m_pcGameData->m_iLevelPhase == 0) {
    auto play = [this](int id) { PlayOwnSound(m_apOvenSounds[id], &m_aOvenSoundHandles[id], false); };
    if (closed == 0) {
      StopOwnSound(m_aOvenSoundHandles[APPARATUS_SOUND_FINISHED_IDLE]);
      play(APPARATUS_SOUND_STARTED);
      play(APPARATUS_SOUND_WORKING);
    } else {
      StopOwnSound(m_aOvenSoundHandles[APPARATUS_SOUND_WORKING]);
      play(APPARATUS_SOUND_FINISHED);
      play(APPARATUS_SOUND_FINISHED_IDLE);
    }
  }
  // Set before the animation starts, since OnFireboxAnimationComplete reads it to tell a closing
  // from an opening.
  m_eFireboxDoor = closed;
  // Only opening touches the fire here. On closing it stays visible until the animation has ended.
  if (closed == 0)
    FadeFire(m_iFireIndex, -1, false);
  const int level = GetUpgradeLevel();
  for (Ulmara::Layout::IObject* spine : m_lstFireboxSpines) {
    if (GetPropertyApparatusUpgrade(spine) != level) {
      spine->SetVisible(false);
      continue;
    }
    spine->SetVisible(true);
    if (Ulmara::CSpineAnimation* animation = AnimationOf(spine))
      RestartSpine(animation, closed == 0 ? "open" : "close", false);
    m_pFireboxSpine = spine;
  }
}

void CLoc18Cooker::FadeFire(int show, int hide, bool hideAll)
{
  for (CLoc18Sprite& sprite : m_lstFireSprites) {
    if (!sprite.m_pObject)
      continue;
    sprite.m_pObject->SetVisible(!hideAll);
    const int place = GetPropertyPlaceNR(sprite.m_pObject);
    if (place == show)
      sprite.FadeIn();
    else if (place == hide)
      sprite.FadeOut();
  }
  for (CLoc18Effect& effect : m_lstFireEffects) {
    if (!effect.m_pObject)
      continue;
    effect.m_pObject->SetVisible(!hideAll);
    const int place = GetPropertyPlaceNR(effect.m_pObject);
    // An effect still running from an older index fades out too, as the index can change behind
    // the closed door without a call here.
    const auto* emitter = EmitterOf(effect.m_pEffectObject);
    if (place == show)
      effect.FadeIn();
    else if (place == hide || (emitter && emitter->m_iState != Ulmara::MagicParticles::CEmitter::kStopped))
      effect.FadeOut();
  }
}

void CLoc18Cooker::OnFireboxAnimationComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& /*params*/)
{
  // A door opened again in the meantime reads 0, so a late completion does not hide the fire.
  if (m_eFireboxDoor == 1)
    FadeFire(-1, -1, true);
}

} // namespace Ovenfly
