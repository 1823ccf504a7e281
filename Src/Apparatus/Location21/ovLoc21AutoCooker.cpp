/*
 * Shows a finished batch on the machine's places and drives the extra effects and the Spine part
 * of automatic mode. BindLayoutObject sorts the objects flagged automatic: outputs go to the item
 * data of their place, effects into m_lAutomaticEffects, which the resource, update, start and
 * finish steps then share. StartWorking plays the "Active" effects and the animation;
 * FinishCooking fills places from the back of the list and changes over to the "Finished" effects.
 * ShowPlaceParts picks the picture of a place by machine and ingredient level.
 */
#include "Src/Apparatus/Location21/ovLoc21AutoCooker.h"

#include <cstdio>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
using Ulmara::MagicParticles::CEmitter;
namespace L = Ulmara::Layout;

CLoc21AutoCooker::~CLoc21AutoCooker() { m_lAutomaticEffects.clear(); }

bool CLoc21AutoCooker::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  // Automatic outputs and effects end here with false and do not reach the base class. An
  // automatic object of another kind falls through to the base binding.
  if (GetPropertyApparatusAutomatic(object)) {
    if (Is(GetPropertyApparatusPart(object), "Output")) {
      const int place = GetPropertyPlaceNR(object);
      if (CItemNode* node = FindPlaceNode(place))
        node->GetItemData().ShowObjectAt(object, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, -1);
      else
        Platform::System::LogTagged("Apparatus", "%s: output of place %d has no place; left out", GetName(), place);
      return false;
    }
    if (object->GetTypeID() == L::OBJECT_EFFECT) {
      m_lAutomaticEffects.push_back(object);
      return false;
    }
  }
  return CAutoCooker::BindLayoutObject(object, kitchen);
}

void CLoc21AutoCooker::RefreshBreakdownEligibility()
{
  CApparatus::RefreshBreakdownEligibility();
  if (IsAutomatic())
    StartCooking(true);
}

void CLoc21AutoCooker::RefreshPresentation()
{
  // Back to idle with the emitters stopped. The places are refilled while their pictures stay
  // hidden, though each item already learns which picture is its own.
  m_eApparatusState = APPARATUS_STATE_IDLE;
  for (const IObject* effect : m_lAutomaticEffects)
    if (CEmitter* emitter = EmitterOf(effect))
      StopEmitter(emitter);
  const bool automatic = IsAutomatic();
  for (CItemNode* node : m_lPlaceNodes) {
    CItemData& item = node->GetItemData();
    FillItemOutputs(item);
    item.UpdateAcceptedItems();
    ShowPlaceParts(node, false);
    // With a PlaceCount of 2, places 1 and 2 show and place 3 does not. Automatic mode shows them
    // all; without it and without an upgrade none shows.
    node->m_bShown = automatic || (m_pcUpgrade && m_pcUpgrade->PlaceCount >= node->GetPlaceNumber());
  }
}

void CLoc21AutoCooker::ReleaseResources()
{
  // Runs ahead of the base call because the test reads m_bResourcesHeld, which this class does not
  // set itself.
  if (m_pcLocationData && m_pcLocationData->IsLoaded() && m_bResourcesHeld && IsAutomatic())
    for (const IObject* effect : m_lAutomaticEffects)
      ReleaseObjectResource(effect, false, true);
  CAutoCooker::ReleaseResources();
}

void CLoc21AutoCooker::AcquireResources()
{
  if (!m_bResourcesHeld && IsAutomatic())
    for (const IObject* effect : m_lAutomaticEffects)
      RequestLayoutPart(effect);
  CAutoCooker::AcquireResources();
}

void CLoc21AutoCooker::StartAutomaticEffects(const char* state)
{
  for (IObject* effect : m_lAutomaticEffects)
    if (CEmitter* emitter = EmitterOf(effect); emitter && Is(GetPropertyApparatusState(effect), state)) {
      emitter->Restart();
      effect->SetVisible(true);
    }
}

void CLoc21AutoCooker::StartWorking(bool playSound)
{
  // Without a part in automatic mode that has a main Spine object nothing starts, neither sound
  // nor effects.
  SAutomaticPart* part = GetAutomaticPart();
  if (!part || !part->Has(SAutomaticPart::kAutomaticMode) || !part->hasSpineMain)
    return;
  // One test guards both sounds, so a restart while the start sound still plays does not start
  // them again.
  if (playSound && !IsSoundPlaying(APPARATUS_SOUND_AUTOMATIC_STARTED)) {
    PlaySound(APPARATUS_SOUND_AUTOMATIC_STARTED, false);
    PlaySound(APPARATUS_SOUND_WORKING, true);
  }
  part->SetVisible(true);
  part->timer = 0.0f;
  for (IObject* object : m_lLevelParts)
    object->SetVisible(false);
  part->Set(SAutomaticPart::kTaken | SAutomaticPart::kFinished, false);
  part->Set(SAutomaticPart::kWorking, true);
  if (Ulmara::CSpineAnimation* spine = AnimationOf(part->mainObject)) {
    // The old animation is cleared and the pose reset first, so nothing of the last run's pose
    // carries over into the new one.
    spine->ClearAnimation();
    spine->SetToSetupPose();
    spine->SetAnimation("animation", false, 0);
    if (m_pcBaseIngredient) {
      char skin[128];
      // An ingredient named "Bun" at level 2 gives the skin "Bun02lvl". A longer name is cut to
      // fit the buffer and stays terminated.
      std::snprintf(skin, sizeof skin, "%s%02dlvl", m_pcBaseIngredient->GetName(), m_pcBaseIngredient->GetUpgradeLevel());
      spine->SetSkin(skin);
    }
    // A small step applies the new animation and skin within this call instead of leaving the
    // setup pose until the next update.
    spine->Update(0.01f);
  }
  StartAutomaticEffects("Active");
}

void CLoc21AutoCooker::Update(const Vector2& pointer, float dt)
{
  CAutoCooker::Update(pointer, dt);
  if (IsAutomatic())
    for (const IObject* effect : m_lAutomaticEffects)
      if (CEmitter* emitter = EmitterOf(effect))
        emitter->Update(dt);
}

void CLoc21AutoCooker::FinishCooking(bool playSound)
{
  CAutoCooker::FinishCooking(playSound);
  for (const IObject* effect : m_lActiveEffects)
    if (CEmitter* emitter = EmitterOf(effect))
      StopEmitter(emitter);
  const bool automatic = IsAutomatic();
  // Counts only places that take an output; skipped ones cost nothing. With a batch of 2 and four
  // usable places, the last two in the list are filled.
  int left = BatchSize();
  for (auto it = m_lPlaceNodes.rbegin(); it != m_lPlaceNodes.rend() && left > 0; ++it) {
    CItemNode* node = *it;
    if (!node->m_bActive || !node->m_bEnabled || !node->m_bShown || node->m_bTakeable)
      continue;
    ShowPlaceParts(node, true);
    --left;
    if (!automatic)
      continue;
    // Inside the loop on purpose of the count: the sound and effects change over only if some
    // place took an output.
    StopSound(APPARATUS_SOUND_WORKING, true);
    StartAutomaticEffects("Finished");
    for (IObject* effect : m_lAutomaticEffects)
      if (EmitterOf(effect) && Is(GetPropertyApparatusState(effect), "Active")) {
        InterruptPartEffect(effect);
        effect->SetVisible(true);
      }
  }
}

void CLoc21AutoCooker::ShowPlaceParts(CItemNode* node, bool show)
{
  CItemData& item = node->GetItemData();
  const bool automatic = IsAutomatic();
  const int ingredientLevel = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  for (SItemObject* record : item.m_objects) {
    if (!record->object)
      continue;
    record->object->SetVisible(false);
    // A picture must match the machine's level, except an automatic one in automatic mode. At
    // machine level 1 and ingredient level 2, a picture marked 1 and 2 shows and one marked 1 and
    // 1 stays hidden. Without a base ingredient the level sought is -1.
    if (record->apparatusUpgrade != GetUpgradeLevel() &&
        !(automatic && GetPropertyApparatusAutomatic(record->object)))
      continue;
    if (record->ingredientUpgrade == ingredientLevel) {
      record->object->SetVisible(show);
      item.m_pOutputObject = record->object;
    }
  }
}

} // namespace Ovenfly
