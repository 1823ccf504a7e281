/*
 * Runs a single pot as a two-state machine held in m_bIdle. A tap in the lid zone calls StartPot,
 * Update then adds up m_fElapsed, and FinishPot makes the pot idle again and marks the usable
 * places as cooked. The lid runs alongside with its own speed factor, and its completion callback
 * switches it from closing to cooking. TakeItem hands a portion to the one shared drag node.
 * ResetForLevel has to run before play, because it picks the lid for the current upgrade and
 * installs that callback.
 */
#include "Src/Apparatus/Location20/ovLoc20RiceCooker.h"

#include <cstring>

#include "Framework/Core/ulFunction.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
using Ulmara::MagicParticles::CEmitter;
namespace L = Ulmara::Layout;

CLoc20RiceCooker::~CLoc20RiceCooker()
{
  // The vectors hold plain pointers, so clearing them deletes none of the layout objects.
  m_vecSpineObjects.clear();
  m_vecLoadedObjects.clear();
  m_vecEffects.clear();
}

// Spine objects and upgrade effects are collected for every level here and matched to the current
// level later. An effect whose upgrade is -1 goes straight to CApparatus, and only the last branch
// passes on a base class's result.
bool CLoc20RiceCooker::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  const int type = object->GetTypeID();
  if (type == L::OBJECT_SPINEANIM) {
    m_vecSpineObjects.push_back(object);
  } else if (Is(GetPropertyApparatusPart(object), "SelectionZone") && GetPropertyPlaceNR(object) == -1) {
    GetSelectionQuad(*object, m_LidZone);
  } else if (type == L::OBJECT_EFFECT) {
    if (GetPropertyApparatusUpgrade(object) != -1)
      m_vecEffects.push_back(object);
    else
      CApparatus::BindLayoutObject(object, kitchen);
  } else {
    return CCooker::BindLayoutObject(object, kitchen);
  }
  return false;
}

void CLoc20RiceCooker::ReleaseResources()
{
  CCooker::ReleaseResources();
  ReleaseKeptParts(m_vecLoadedObjects);
}

// Requests only what the current levels need: lid and effects go by the apparatus upgrade, the
// dragged pictures by the base ingredient's level, which counts as 0 when there is no ingredient.
// ReleaseResources works from the same m_vecLoadedObjects list.
void CLoc20RiceCooker::AcquireResources()
{
  CCooker::AcquireResources();
  const int level = GetUpgradeLevel();
  if (m_pcUpgrade)
    for (IObject* spine : m_vecSpineObjects)
      if (GetPropertyApparatusUpgrade(spine) == level)
        RequestKeptPart(spine, m_vecLoadedObjects);
  const int portion = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : 0;
  if (m_pDragNode)
    for (SItemObject* record : m_pDragNode->GetItemData().m_objects)
      if (record->ingredientUpgrade == portion)
        RequestKeptPart(record->object, m_vecLoadedObjects);
  for (IObject* effect : m_vecEffects)
    if (GetPropertyApparatusUpgrade(effect) == level)
      RequestKeptPart(effect, m_vecLoadedObjects);
}

float CLoc20RiceCooker::PotTime() const { return m_bDurationOverride ? m_fDurationOverride : GetCookingTime(); }

void CLoc20RiceCooker::Update(const Vector2& pointer, float dt)
{
  CCooker::Update(pointer, dt);
  for (const IObject* effect : m_vecEffects)
    if (CEmitter* emitter = EmitterOf(effect))
      emitter->Update(dt);
  if (Ulmara::CSpineAnimation* lid = AnimationOf(m_pLid))
    lid->Update(m_fLidSpeed * dt);
  // Emitters and lid have already advanced at this point, so a disabled pot stops counting time
  // while its pictures keep moving.
  if (!m_bEnabled || m_bIdle == 1)
    return;
  m_fElapsed += dt;
  if (m_fElapsed > PotTime())
    FinishPot();
}

void CLoc20RiceCooker::FinishPot()
{
  m_fElapsed = 0.0f;
  m_bIdle = 1;
  StopSound(APPARATUS_SOUND_WORKING, false);
  PlaySound(APPARATUS_SOUND_FINISHED, true);
  for (CItemNode* place : m_lPlaceNodes) {
    // TakeItem sets m_bTakeable on a place whose portion is being carried, so that place is passed
    // over. The counter grows once per place: three usable places add 3.
    if (!place->m_bShown || !place->m_bEnabled || place->m_bTakeable)
      continue;
    UpdatePlace(place, 2);
    place->m_bActive = true;
    place->GetItemData().m_iCookStage = 2;
    if (GetLocationNr() == kCountedLocation)
      AddKitchenCounter(kPortionsWord, 1.0f);
  }
  for (IObject* effect : m_vecEffects)
    if (GetPropertyApparatusUpgrade(effect) == GetUpgradeLevel())
      InterruptPartEffect(effect);
  PlayPartAnimation(m_pLid, "open", 0, false);
  // Cooking leaves the lid at a stretched speed; without this the opening, and the next closing,
  // would play at that speed too.
  m_fLidSpeed = 1.0f;
}

bool CLoc20RiceCooker::HitTest(const Vector2& point) const { return IsPointInQuad(point, m_LidZone); }

bool CLoc20RiceCooker::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  CApparatus::OnPointerMove(point, dragged);
  return CCooker::OnPointerMove(point, dragged);
}

void CLoc20RiceCooker::ResetForLevel()
{
  CCooker::ResetForLevel();
  m_fElapsed = 0.0f;
  m_fLidSpeed = 1.0f;
  m_bIdle = 1;
  m_bLidClosing = false;
  const Ulmara::FunctionMember<CLoc20RiceCooker, void, const Ulmara::CSpineAnimation::SEventFunctionParams&> listener(
      this, &CLoc20RiceCooker::OnLidEvent);
  for (IObject* spine : m_vecSpineObjects) {
    Ulmara::CSpineAnimation* animation = AnimationOf(spine);
    if (!animation || !m_pcUpgrade || GetPropertyApparatusUpgrade(spine) != m_pcUpgrade->Level)
      continue;
    // If several Spine objects match the level, the last one becomes the lid.
    m_pLid = spine;
    spine->SetVisible(true);
    animation->ClearAnimation();
    animation->SetToSetupPose();
    // The pot stands open.
    animation->ApplyAnimationAtProgress("open", 1.0f);
    animation->Update(0.001f);
    animation->ClearEventListeners();
    animation->SetCompleteListener(&listener, nullptr);
  }
  for (IObject* effect : m_vecEffects) {
    effect->SetVisible(true);
    StopEmitter(EmitterOf(effect));
  }
}

void CLoc20RiceCooker::StartPot()
{
  m_bIdle = 0;
  m_fElapsed = 0.0f;
  PlaySound(APPARATUS_SOUND_STARTED, true);
  PlaySound(APPARATUS_SOUND_WORKING, false);
  // Marks the next completion as the closing one, so it has to be set before that animation can
  // end.
  m_bLidClosing = true;
  PlayPartAnimation(m_pLid, "close", 0, false);
  for (IObject* effect : m_vecEffects)
    if (GetPropertyApparatusUpgrade(effect) == GetUpgradeLevel() && EmitterOf(effect)) {
      StartPartEffect(effect, true);
      // Only the first matching effect with an emitter is started, while FinishPot interrupts all
      // effects of the level.
      break;
    }
}

// The order settles overlaps: repair button, then cooked portions, then the lid. Where a portion
// lies over the lid zone, the tap takes the portion and does not start the pot.
int CLoc20RiceCooker::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  if (PressRepairButton(point))
    return kTapUsed;
  for (CItemNode* place : m_lPlaceNodes)
    if (place->GetItemData().m_iCookStage != 0 && place->m_bShown && place->m_bActive && !place->m_bTakeable &&
        place->m_bEnabled && place->HitTest(point)) {
      StartDragItem(place, point, dragSlot);
      return kTapDragStarted;
    }
  if (IsPointInQuad(point, m_LidZone) && m_bEnabled && m_bIdle == 1) {
    StartPot();
    return kTapUsed;
  }
  return kTapNotHandled;
}

// Needs m_pDragNode to be set. Its records stand in for the portion: at ingredient level 2 only
// records with upgrade 2 are shown, at the center of the place, and the output objects of both
// nodes are hidden.
void CLoc20RiceCooker::TakeItem(CItemNode* place)
{
  CItemData& carried = m_pDragNode->GetItemData();
  const int portion = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : 0;
  carried.ShowUpgradeLevel(portion);
  for (SItemObject* record : carried.m_objects) {
    record->visible = record->ingredientUpgrade == portion;
    if (record->visible)
      record->UpdateTransform(place->GetCenter());
  }
  for (CItemData* item : {&carried, &place->GetItemData()})
    if (item->m_pOutputObject)
      item->m_pOutputObject->SetVisible(false);
  m_pDragNode->m_bActive = true;
  m_pDragNode->m_iPlace = place->GetPlaceNumber();
  place->m_bActive = false;
  carried.m_eNodeState = ITEM_NODE_DRAGGED;
  place->m_bTakeable = true;
  m_pDragNode->m_bTakeable = false;
}

void CLoc20RiceCooker::OnLidEvent(const Ulmara::CSpineAnimation::SEventFunctionParams& /*params*/)
{
  OnLidAnimationComplete();
}

// The listener also hears the opening and cooking animations end. m_bLidClosing lets only the
// closing one go on to "cooking", and it is cleared on each call.
void CLoc20RiceCooker::OnLidAnimationComplete()
{
  Ulmara::CSpineAnimation* lid = AnimationOf(m_pLid);
  if (m_bLidClosing && lid) {
    lid->SetAnimation("cooking", false, 0);
    lid->Update(0.001f);
    const float remaining = m_bDurationOverride ? m_fDurationOverride : GetCookingTime() - m_fElapsed;
    m_fLidSpeed = StretchSpeed(lid->GetAnimationDuration("cooking"), remaining);
  }
  m_bLidClosing = false;
}

} // namespace Ovenfly
