/*
 * Runs one drink place from the start of a pour until the drink is taken or spoils, mostly by
 * setting the visible flags of the item's picture records. StartFill chooses the pictures and
 * starts the "Fill" animation, whose completion calls OnFillEvent to change the effects.
 * Separately, OnWorking lets the drink node work until the cook stage is 2, calls FinishFill in
 * that update, and in later updates counts the burn time itself. m_pFillObject is borrowed from
 * the item, and its animation holds a listener on this node, so the two are let go together.
 */
#include "Src/Nodes/ovLoc36DispenserNode.h"

#include <cstring>

#include "Framework/Core/ulFunction.h"
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutObjects.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocations.h"
#include "Src/Game/ovNames.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

bool HasState(const L::IObject* object, const char* state) { return Is(GetPropertyApparatusState(object), state); }

int Loc36DispenserNodeBaseLevel(const CApparatus& owner)
{
  return owner.m_pcBaseIngredient ? owner.m_pcBaseIngredient->GetUpgradeLevel() : 0;
}

} // namespace

// m_pFillObject is read here, so the item's pictures must outlive the node or be let go first
// through ForgetFillObject.
CLoc36DispenserNode::~CLoc36DispenserNode()
{
  // The fill's listener would call a node that is gone.
  if (Ulmara::CSpineAnimation* fill = m_pFillObject ? AnimationOf(m_pFillObject) : nullptr)
    fill->ClearEventListeners();
}

// At appliance level 2 and ingredient level 1, a record of (2, -1) matches and one of (1, -1) does
// not.
bool CLoc36DispenserNode::Matches(const SItemObject& record) const
{
  const int level = m_pOwner->GetUpgradeLevel();
  return (record.apparatusUpgrade == -1 || record.apparatusUpgrade == level) &&
         (record.ingredientUpgrade == -1 || record.ingredientUpgrade == Loc36DispenserNodeBaseLevel(*m_pOwner));
}

// -1 is no wildcard here: at levels 2 and 1 only a record of (2, 1) passes.
bool CLoc36DispenserNode::MatchesExactly(const SItemObject& record) const
{
  return record.apparatusUpgrade == m_pOwner->GetUpgradeLevel() && record.ingredientUpgrade == Loc36DispenserNodeBaseLevel(*m_pOwner);
}

void CLoc36DispenserNode::Reset()
{
  CDispenserNode::Reset();
  if (!m_pItemData)
    return;
  for (SItemObject* record : m_pItemData->m_objects)
    if (Matches(*record) && HasState(record->object, "Empty"))
      record->visible = true;
}

void CLoc36DispenserNode::SetSelectionZone(const L::IObject* object)
{
  CDispenserNode::SetSelectionZone(object);
  if (object->GetTypeID() == L::OBJECT_DUMMY && m_pItemData)
    m_pItemData->m_pSelectionObject = const_cast<L::IObject*>(object);
}

// Request and release share this one selection so that their calls balance. The fill picture is
// chosen by appliance level alone, and a record that passes several tests is still used once.
template <class F>
void CLoc36DispenserNode::ForEachPictureResource(F&& use) const
{
  const int level = m_pOwner->GetUpgradeLevel();
  for (const SItemObject* record : m_pItemData->m_objects) {
    const bool fill = IsSpine(record->object) && HasState(record->object, "Active") &&
                      (record->apparatusUpgrade == -1 || record->apparatusUpgrade == level);
    const bool effect = record->object->GetTypeID() == L::OBJECT_EFFECT && Matches(*record);
    if (fill || effect || MatchesExactly(*record))
      use(record->object);
  }
}

void CLoc36DispenserNode::RequestPictureResources() { ForEachPictureResource(RequestLayoutPart); }

// The selection reads the levels of the moment, so release before a level changes; otherwise other
// pictures are released than were requested.
void CLoc36DispenserNode::ReleasePictureResources() { ForEachPictureResource(ReleaseLayoutPart); }

void CLoc36DispenserNode::ForgetFillObject()
{
  if (!m_pFillObject)
    return;
  if (Ulmara::CSpineAnimation* fill = AnimationOf(m_pFillObject)) {
    // Listeners go first, so clearing the animation cannot call back into OnFillEvent.
    fill->ClearEventListeners();
    fill->ClearAnimation();
  }
  m_pFillObject->SetVisible(false);
  m_pFillObject = nullptr;
}

// Hides the Spine and sprite pictures, then lets each record take the first role that fits it in
// the chain below. Emitters are stopped last, so the pour starts without effects left from an
// earlier drink.
void CLoc36DispenserNode::StartFill()
{
  CItemData& item = *m_pItemData;
  m_bSpoilWarning = false;
  ForgetFillObject();
  const int level = m_pOwner->GetUpgradeLevel();
  for (SItemObject* record : item.m_objects)
    if (IsSpine(record->object) || record->object->GetTypeID() == L::OBJECT_SPRITE2D)
      record->visible = false;
  for (SItemObject* record : item.m_objects) {
    L::IObject* object = record->object;
    if (record->apparatusUpgrade == level && HasState(object, "Empty")) {
      record->visible = true;
    } else if (MatchesExactly(*record) && !*GetPropertyIngredientCondition(object) &&
               Is(GetPropertyApparatusPart(object), "Output")) {
      item.m_pOutputObject = object;
    } else if (Matches(*record) && HasState(object, "DraggedOff")) {
      record->visible = true;
    } else if (IsSpine(object) && HasState(object, "Active") &&
               (record->apparatusUpgrade == -1 || record->apparatusUpgrade == level)) {
      m_pFillObject = object;
      record->visible = true;
      // ForgetFillObject hides the object itself, so the record's flag alone would not bring a
      // reused picture back.
      object->SetVisible(true);
      if (Ulmara::CSpineAnimation* fill = AnimationOf(object)) {
        fill->SetAnimation("Fill", false, 0);
        // Rewinding and a zero-length update put the first frame in place before the next drawing.
        fill->SetTrackTime(0, 0.0f);
        fill->Update(0.0f);
        const Ulmara::FunctionMember<CLoc36DispenserNode, void,
                                     const Ulmara::CSpineAnimation::SEventFunctionParams&>
            listener(this, &CLoc36DispenserNode::OnFillEvent);
        fill->SetCompleteListener(&listener, nullptr);
      }
    }
  }
  for (SItemEffect& effect : item.m_effects) {
    if (effect.emitter)
      StopEmitter(effect.emitter);
    for (SItemObject* record : item.m_objects)
      if (record->object == effect.object)
        record->visible = false;
  }
}

// Runs when "Fill" completes. At appliance level 2 an effect of level -1 or an "Active" one of
// level 2 is stopped, a "Finishing" one of level 2 starts and shows, and one of level 1 is left
// alone. The -1 test comes first, so a "Finishing" effect without a level is stopped as well.
void CLoc36DispenserNode::OnFillEvent(const Ulmara::CSpineAnimation::SEventFunctionParams& /*params*/)
{
  CItemData& item = *m_pItemData;
  const int level = m_pOwner->GetUpgradeLevel();
  for (SItemEffect& effect : item.m_effects) {
    const int effectLevel = effect.object ? GetPropertyApparatusUpgrade(effect.object) : -1;
    const bool playing = effect.emitter && effect.emitter->m_iState != Ulmara::MagicParticles::CEmitter::kStopped;
    if (effectLevel == -1 || (effectLevel == level && HasState(effect.object, "Active"))) {
      if (playing)
        effect.emitter->Stop();
    } else if (effectLevel == level && HasState(effect.object, "Finishing")) {
      CItemData::StartEffect(effect, false);
      for (SItemObject* record : item.m_objects)
        if (record->object == effect.object)
          record->visible = true;
    }
  }
}

void CLoc36DispenserNode::OnWorking(const Vector2& pointer, float dt)
{
  CItemData& item = *m_pItemData;
  if (item.m_iCookStage != 2) {
    CDispenserNode::OnWorking(pointer, dt);
    if (item.m_iCookStage == 2)
      FinishFill();
    return;
  }
  // Disabled or frozen, the waiting drink neither ages nor adds to the counter below.
  if (!m_bEnabled)
    return;
  if (m_pOwner->IsCookingFrozen())
    return;
  m_fWorkTimer += dt;
  // No upgrade record means a burn time of 0: the warning comes at once, but the test for a time
  // above 0 below keeps the drink from spoiling.
  const float burnTime = m_pOwner->m_pcUpgrade ? m_pOwner->m_pcUpgrade->BurnTime : 0.0f;
  if (!m_bSpoilWarning && m_fWorkTimer >= burnTime) {
    m_bSpoilWarning = true;
    for (SItemObject* record : item.m_objects)
      if (Matches(*record) && Is(record->object->GetStringPropertyValue("IngredientActivity"), "StartsDisperse")) {
        record->visible = true;
        for (SItemEffect& effect : item.m_effects)
          if (effect.object == record->object)
            CItemData::StartEffect(effect, false);
      }
  } else if (burnTime > 0.0f && m_fWorkTimer >= burnTime) {
    Spoil36();
  }
  if (m_pOwner->GetLocationNr() == kSeafoodLocation)
    m_pOwner->AddKitchenCounter(1345, dt * 0.0008f);
}

void CLoc36DispenserNode::FinishFill()
{
  m_pOwner->StopSound(APPARATUS_SOUND_WORKING, false);
  m_pOwner->PlaySound(APPARATUS_SOUND_FINISHED, true);
  m_pOwner->OnItemLeftPlace(m_iPlace);
  for (SItemObject* record : m_pItemData->m_objects) {
    if (!Matches(*record))
      continue;
    if (HasState(record->object, "Empty"))
      record->visible = false;
    else if (HasState(record->object, "DraggedOff"))
      record->visible = true;
  }
  for (SItemEffect& effect : m_pItemData->m_effects)
    if (effect.emitter && effect.emitter->m_iState != Ulmara::MagicParticles::CEmitter::kStopped &&
        HasState(effect.object, "Finishing"))
      effect.emitter->Stop();
}

void CLoc36DispenserNode::Spoil36()
{
  if (m_pOwner->GetLocationNr() == kLocation36)
    m_pOwner->AddKitchenCounter(1345, 1.0f);
  Overflow();
  ShowBurnedPictures();
}

// Starts from nothing visible. The burned "Output" picture needs both exact levels, while
// "DraggedOff" pictures and "Burning" effects also accept -1.
void CLoc36DispenserNode::ShowBurnedPictures()
{
  CItemData& item = *m_pItemData;
  for (SItemObject* record : item.m_objects)
    record->visible = false;
  for (SItemObject* record : item.m_objects) {
    L::IObject* object = record->object;
    if (MatchesExactly(*record) && Is(GetPropertyIngredientCondition(object), "Burned") &&
        Is(GetPropertyApparatusPart(object), "Output")) {
      record->visible = true;
      item.m_pOutputObject = object;
    }
    if (Matches(*record) && HasState(object, "DraggedOff"))
      record->visible = true;
  }
  for (SItemEffect& effect : item.m_effects)
    for (SItemObject* record : item.m_objects)
      if (record->object == effect.object && Matches(*record) && HasState(effect.object, "Burning")) {
        record->visible = true;
        CItemData::StartEffect(effect, false);
      }
}

} // namespace Ovenfly
