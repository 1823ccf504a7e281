/*
 * Supplies the cooking cycle shared by batch machines: choosing parts by level, the batch timer,
 * sounds, effects and the fade of delayed parts. RefreshVisibleParts must run first, because the
 * display methods walk only the list it builds. StartCooking and FinishCooking change the state
 * through ShowStateParts and set the fade phase, which UpdateDelayedActive then plays out frame by
 * frame. The subclass drives the timer and decides when to finish.
 */
#include "Src/Apparatus/ovBatchApparatus.h"

#include <cstdint>
#include <string_view>
#include <tinyxml2.h>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"

namespace Ovenfly {
namespace {

using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

} // namespace

void CBatchApparatus::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CApparatus::ParseEquipmentXML(element);
  // Both flags are false when the attribute is missing. The element itself must not be null.
  m_bReverseOutputTake = element->BoolAttribute("ReverseOutputTake");
  m_bOnCookIgnoreDragingPlace = element->BoolAttribute("OnCookIgnoreDragingPlace");
}

int CBatchApparatus::IngredientLevel() const { return m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : 0; }

// Both levels have to fit. The ingredient level is that of the machine's base ingredient, whereas
// RefreshVisibleParts checks the ingredient named by the part itself.
bool CBatchApparatus::MatchesLevels(const IObject* part) const
{
  return AnyOr(GetPropertyApparatusUpgrade(part), GetUpgradeLevel()) &&
         AnyOr(GetPropertyIngredientUpgrade(part), IngredientLevel());
}

// Inserting at the front reverses the binding order: objects bound as A, B, C are walked as C, B,
// A.
void CBatchApparatus::AddPart(IObject* object) { m_lParts.insert(m_lParts.begin(), {0.0f, 0, object}); }

void CBatchApparatus::RefreshVisibleParts()
{
  const bool automatic = IsAutomatic();
  m_lVisibleParts.clear();
  for (SAutoCookerPart& part : m_lParts) {
    IObject* object = part.object;
    // Every part is hidden first, so one that was shown for an earlier level disappears if it is
    // skipped below.
    object->SetVisible(false);
    const char* name = GetPropertyIngredientLoc(object, GetLocationNr());
    // An empty name means the part is tied to no ingredient. It then skips the ingredient level
    // test, as does a name the location doesn't know.
    CIngredient* ingredient = *name && m_pcLocationData ? m_pcLocationData->FindIngredient(name) : nullptr;
    if (ingredient && ingredient->GetUpgradeLevel() != GetPropertyIngredientUpgrade(object))
      continue;
    if (!AnyOr(GetPropertyApparatusUpgrade(object), GetUpgradeLevel()))
      continue;
    // The list holds copies, so changes made to a visible part's own fields don't reach m_lParts.
    m_lVisibleParts.push_back(part);
    const bool stateful = object->HasProperty("ApparatusState") && !Is(GetPropertyApparatusState(object), "Idle");
    // Parts for a state other than Idle stay hidden until cooking starts. An automatic machine
    // lists its parts but shows none of them.
    object->SetVisible(!stateful && !automatic);
  }
}

int CBatchApparatus::BatchSize() const
{
  if (!m_pcUpgrade)
    return 0;
  // An OutputCount of 0 means one portion per place: with a PlaceCount of 3 the batch is 3, while
  // an OutputCount of 2 makes it 2.
  return m_pcUpgrade->OutputCount >= 1 ? m_pcUpgrade->OutputCount : m_pcUpgrade->PlaceCount;
}

// Keeps returning true once the time is reached, until FinishCooking sets the timer back to zero.
bool CBatchApparatus::AdvanceBatchTimer(float dt)
{
  m_fCookTimer += dt;
  return m_fCookTimer >= (m_bDurationOverride ? m_fDurationOverride : GetCookingTime());
}

void CBatchApparatus::UpdateVisibleEffects(float dt)
{
  for (const SAutoCookerPart& part : m_lVisibleParts)
    if (Ulmara::MagicParticles::CEmitter* emitter = EmitterOf(part.object))
      emitter->Update(dt);
}

void CBatchApparatus::StopVisibleEffects()
{
  for (const SAutoCookerPart& part : m_lVisibleParts)
    if (Ulmara::MagicParticles::CEmitter* emitter = EmitterOf(part.object))
      emitter->Stop();
}

void CBatchApparatus::ShowStateParts(int state)
{
  // The state is stored before the automatic check, because Update depends on it in both modes.
  m_eCookState = state;
  if (IsAutomatic())
    return;
  for (const SAutoCookerPart& part : m_lVisibleParts) {
    IObject* object = part.object;
    const char* partState = GetPropertyApparatusState(object);
    const bool effect = object->GetTypeID() == L::OBJECT_EFFECT;
    if (state == COOK_IDLE) {
      // Effects that don't belong to the idle state go through InterruptPartEffect and are not
      // hidden directly here.
      if (effect && !Is(partState, "Idle"))
        InterruptPartEffect(object);
      else
        object->SetVisible(Is(partState, "Idle"));
    } else {
      // While cooking, any part whose state is neither Active nor DelayedActive is hidden,
      // including the Idle ones.
      const bool active = Is(partState, "Active") || Is(partState, "DelayedActive");
      object->SetVisible(active);
      if (active && effect)
        StartPartEffect(object, true);
    }
    object->UpdateTransform();
  }
}

// Doesn't touch m_fCookTimer; a full batch time depends on FinishCooking having cleared it.
void CBatchApparatus::StartCooking(bool playSound)
{
  ShowStateParts(COOK_COOKING);
  m_bIdle = 0;
  m_eFadePhase = FADE_IN;
  if (playSound) {
    PlaySound(APPARATUS_SOUND_STARTED, true);
    PlaySound(APPARATUS_SOUND_WORKING, false);
  }
  if (!IsAutomatic())
    StartActiveEmitters(-1, false);
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, m_pcLastOutput, -1);
  ResetTakeMoneyOrder();
}

// Also serves as a silent reset when playSound is false, and does no harm if nothing was cooking.
void CBatchApparatus::FinishCooking(bool playSound)
{
  m_eFadePhase = FADE_OUT;
  m_bIdle = 1;
  ShowStateParts(COOK_IDLE);
  m_fCookTimer = 0.0f;
  StopActiveEmitters(-1);
  if (playSound)
    PlaySound(APPARATUS_SOUND_FINISHED, true);
  StopSound(APPARATUS_SOUND_WORKING, ForceWorkingSoundStop());
}

void CBatchApparatus::UpdateDelayedActive(float dt)
{
  const float activateTime = m_pcUpgrade ? m_pcUpgrade->ActivateTime : 0.0f;
  auto alpha = [&] {
    // Halfway through an activate time of 2 seconds, 255 / 2 * 1 = 127.5 is cut to an alpha of
    // 127. With no activate time the part is fully opaque at once.
    return activateTime > 0.0f ? uint8_t(int(255.0f / activateTime * m_fFadeTimer) % 256) : uint8_t(255);
  };
  for (const SAutoCookerPart& part : m_lVisibleParts) {
    if (!Is(GetPropertyApparatusState(part.object), "DelayedActive"))
      continue;
    if (m_eCookState == COOK_COOKING && m_eFadePhase == FADE_IN) {
      m_fFadeTimer += dt;
      if (m_fFadeTimer > activateTime) {
        // Clamping to the full time means the later fade-out counts down from exactly there, with
        // no jump in alpha.
        m_fFadeTimer = activateTime;
        part.object->SetAlphaI(255);
        m_eFadePhase = FADE_SHOWN;
      } else {
        part.object->SetAlphaI(alpha());
      }
    } else if (m_eCookState == COOK_IDLE && m_eFadePhase == FADE_OUT) {
      m_fFadeTimer -= dt;
      if (m_fFadeTimer <= 0.0f) {
        part.object->SetAlphaI(0);
        // The phase is made ready for the next batch. Nothing fades in yet, because that branch
        // also needs the cooking state.
        m_eFadePhase = FADE_IN;
      } else {
        part.object->SetAlphaI(alpha());
      }
    }
  }
}

// The repair button takes precedence over starting. A tap while a batch is cooking is reported as
// not handled, so the caller can try something else with it.
int CBatchApparatus::TapToStart(const Vector2& point)
{
  if (IsAutomatic() || m_iRepairState == REPAIR_REPAIRED || !m_bEnabled)
    return kTapNotHandled;
  if (TapRepairButton(point))
    return kTapUsed;
  if (HitTest(point) && m_eCookState == COOK_IDLE) {
    if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
      tasks->OnApparatusUsed(GetName());
    StartCooking(true);
    return kTapUsed;
  }
  return kTapNotHandled;
}

} // namespace Ovenfly
