/*
 * Times an oven place's item through raw, cooked and burned, and keeps its pictures, effects,
 * doors and sounds in step. Update passes control to the handler of the item's state; OnWorking
 * moves the cook stage from 0 to 2 and calls Burn for 3. Each change of stage calls ShowStage
 * before RefreshStateEffects, because the former hides every record, effects included. The owner
 * supplies times and upgrade level, while the cooker pointer serves the doors and the oven's own
 * sounds.
 */
#include "Src/Nodes/ovLoc18CookerNode.h"

#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location18/ovLoc18Cooker.h"
#include "Src/Game/ovAchievementEvents.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;

namespace {

constexpr int kRestaurant = 18;

bool IsEffect(const SItemObject* record) { return record->object->GetTypeID() == L::OBJECT_EFFECT; }

} // namespace

CLoc18CookerNode::CLoc18CookerNode(const char* name, CLoc18Cooker* cooker, bool dragNode)
    : CItemNode(name, cooker, dragNode), m_pCooker(cooker)
{
}

// Null when the oven's level lies outside the table or has no zone yet. GetCenter then answers
// with the origin and HitTest with a miss. Without an owner level 0 is used.
const Vector2* CLoc18CookerNode::LevelZone() const
{
  const int level = m_pOwner ? m_pOwner->GetUpgradeLevel() : 0;
  return level >= 0 && level < kLevels && m_abZoneSet[level] ? m_aZones[level] : nullptr;
}

Vector2 CLoc18CookerNode::GetCenter() const
{
  const Vector2* zone = LevelZone();
  return zone ? CApparatus::QuadCenter(zone) : Vector2{0.0f, 0.0f};
}

bool CLoc18CookerNode::HitTest(const Vector2& point) const
{
  const Vector2* zone = LevelZone();
  return zone && IsPointInQuad(point, zone);
}

void CLoc18CookerNode::SetSelectionZone(const L::IObject* object)
{
  const int level = GetPropertyApparatusUpgrade(object);
  if (level < 0 || level >= kLevels) {
    Platform::System::LogTagged("Loc18CookerNode", "%s: zone of level %d ignored", m_sName.c_str(), level);
    return;
  }
  // A later zone for the same level replaces the earlier one.
  GetSelectionQuad(*object, m_aZones[level]);
  m_abZoneSet[level] = true;
}

// A hidden or inactive node gets no handler call, so its work timer and fades stand still.
void CLoc18CookerNode::Update(const Vector2& pointer, float dt)
{
  if (m_bShown && m_bActive && m_pItemData)
    RunStateHandler(pointer, dt);
}

void CLoc18CookerNode::OnIdle(const Vector2& /*pointer*/, float dt) { m_pItemData->FadeInEffects(dt); }

// Effects fade out under the pointer and fade in again in the idle and working handlers.
void CLoc18CookerNode::OnDragged(const Vector2& pointer, float dt)
{
  CApparatusNode::OnDragged(pointer, dt);
  m_pItemData->FadeOutEffects(dt);
}

bool CLoc18CookerNode::SideDoorClosed() const
{
  // Sides count from 1 and doors from 0: place 3 is side 1 and door 0, place 2 is side 2 and door
  // 1. Without a cooker the door counts as not closed.
  return m_pCooker && m_pCooker->m_aDoors[Side() - 1].eState == CLoc18Cooker::DOOR_CLOSED;
}

// One timer serves two phases: it runs up to the cooking time at stage 0, restarts, and runs up to
// the burn time at stage 2. The node state stays working after the item is cooked, which is what
// lets it burn.
void CLoc18CookerNode::OnWorking(const Vector2& /*pointer*/, float dt)
{
  if (!m_bEnabled)
    return;
  CItemData& item = *m_pItemData;
  m_fWorkTimer += dt;
  item.FadeInEffects(dt);
  const SApparatusUpgrade* upgrade = m_pOwner->m_pcUpgrade;
  if (item.m_iCookStage == 2) {
    // Takes back the dt added above, so a freeze holds the burn clock where it was. Cooking at
    // stage 0 is not held here.
    if (m_pOwner->IsCookingFrozen())
      m_fWorkTimer -= dt;
    else if (upgrade && m_fWorkTimer >= upgrade->BurnTime)
      Burn();
    return;
  }
  if (item.m_iCookStage != 0)
    return;
  // The override wins over the upgrade's time. With neither, the duration is 0 and the item is
  // done in its first working frame.
  const float duration =
      m_pOwner->m_bDurationOverride ? m_pOwner->m_fDurationOverride : (upgrade ? upgrade->CookingTime : 0.0f);
  if (m_fWorkTimer < duration)
    return;
  item.m_iCookStage = 2;
  item.m_eCondition = m_pOwner->m_iStage;
  ShowStage(m_pOwner->m_iStage, 2);
  m_fWorkTimer = 0.0f;
  RefreshStateEffects();
  // Sausages come out plain cooked whatever the oven prepares.
  if (m_pOwner->GetLocationNr() == kRestaurant && item.m_pOutputItem && Is(item.m_pOutputItem->GetName(), "Sausage")) {
    // Set after ShowStage, which writes the oven's stage into every held item and would overwrite
    // this. The pictures are not affected, as they are chosen by cook stage.
    item.m_eCondition = ITEM_CONDITION_GRILLED;
    for (SItemRecord& held : item.m_held)
      held.condition = ITEM_CONDITION_GRILLED;
  }
  if (m_pCooker) {
    // At exactly this temperature the door effects and the animation are left out; the event and
    // the finishing sound still follow.
    if (m_pCooker->m_fTemperature != 3.0f) {
      m_pCooker->RefreshDoorStateEffects();
      m_pCooker->StartDoorEffect(m_iPlace, "Finishing");
      m_pCooker->PlayDoorAnimation(Side(), "cooking_done");
    }
    // Comes after RefreshStateEffects, which has just shown the effects that a closed door must
    // cover.
    if (SideDoorClosed())
      HideEffectObjects();
  }
  // The outputs are filled once the conditions are final, and before the event tells others about
  // the item.
  m_pOwner->FillItemOutputs(item);
  item.UpdateAcceptedItems();
  m_pOwner->SendApparatusEvent(EUserEventType::Cooked, item.m_pOutputItem, m_iPlace);
  if (m_pCooker)
    m_pCooker->PlayOwnSound(m_pCooker->m_apOvenSounds[APPARATUS_SOUND_FINISHED],
                            &m_pCooker->m_aOvenSoundHandles[APPARATUS_SOUND_FINISHED], false);
  ReportDishMade(*this);
}

// Can be called at any cook stage; it does not look at the timer.
void CLoc18CookerNode::Burn()
{
  CItemData& item = *m_pItemData;
  item.m_iCookStage = 3;
  // Idle ends the calls to OnWorking, so a burned item is timed no further.
  item.m_eNodeState = ITEM_NODE_IDLE;
  item.m_eCondition = ITEM_CONDITION_BURNED;
  ShowStage(ITEM_CONDITION_BURNED, 3);
  m_fWorkTimer = 0.0f;
  RefreshStateEffects();
  if (m_pCooker) {
    m_pCooker->RefreshDoorStateEffects();
    m_pCooker->StartDoorEffect(m_iPlace, "Finished");
  }
  m_pOwner->SendApparatusEvent(EUserEventType::Burned, item.m_pOutputItem, m_iPlace);
  if (m_pCooker)
    m_pCooker->PlayOwnSound(m_pCooker->m_apOvenSounds[APPARATUS_SOUND_BURNED],
                            &m_pCooker->m_aOvenSoundHandles[APPARATUS_SOUND_BURNED], false);
  if (IAchievementManager* achievements = m_pOwner->m_pcGameData ? m_pOwner->m_pcGameData->GetAchievementsMan() : nullptr)
    achievements->OnGameEvent(int(EAchievementEvent::DishBurned));
  // A closed door implies a cooker, so the pointer needs no check of its own inside.
  if (SideDoorClosed()) {
    HideEffectObjects();
    m_pCooker->PlayDoorAnimation(Side(), "burning");
  }
}

void CLoc18CookerNode::OnReturning(const Vector2& pointer, float dt)
{
  CApparatusNode::OnReturning(pointer, dt);
  // Inactive with a flight timer of zero is the mark of a finished landing; until then the item is
  // still on its way.
  if (m_bActive || m_fFlightTimer != 0.0f)
    return;
  // Home again: the appliance the item came from sounds its drop as well.
  if (m_pSource)
    m_pSource->PlaySound(APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS, true);
  // A cooked item goes back to working as a raw one does, since its burn clock has yet to run out.
  // A burned one has nothing left to time.
  m_pItemData->m_eNodeState = m_pItemData->m_iCookStage == 3 ? ITEM_NODE_IDLE : ITEM_NODE_WORKING;
}

// Hides all records, then shows those that fit a held ingredient. A held item that is no
// ingredient still takes the condition but shows no picture.
void CLoc18CookerNode::ShowStage(int condition, int stage)
{
  CItemData& item = *m_pItemData;
  for (SItemObject* record : item.m_objects)
    record->visible = false;
  const int level = m_pOwner->GetUpgradeLevel();
  for (SItemRecord& held : item.m_held) {
    held.condition = condition;
    const auto* ingredient = dynamic_cast<const CIngredient*>(held.item);
    if (!ingredient)
      continue;
    for (SItemObject* record : item.m_objects) {
      const L::IObject* object = record->object;
      const int upgrade = GetPropertyIngredientUpgrade(object);
      // A picture must fit by name, upgrade and stage. For an ingredient of level 2, a picture
      // marked -1 or 2 passes and one marked 1 does not. The stage is compared here, not the
      // condition passed in.
      if (!Is(GetPropertyIngredientLoc(object, kRestaurant), ingredient->GetName()) ||
          (upgrade != -1 && upgrade != ingredient->GetUpgradeLevel()) ||
          ParseItemCondition(GetPropertyIngredientCondition(object)) != stage)
        continue;
      const bool dragPart = Is(GetPropertyApparatusPart(object), "DragableItem");
      // The drag node shows draggable parts without a type ID, at any oven level; the oven's own
      // node shows the other parts, and just those of its level.
      if (m_bDragNode)
        record->visible = dragPart && GetPropertyIngredientTypeID(object) == -1;
      else
        record->visible = !dragPart && GetPropertyApparatusUpgrade(object) == level;
    }
  }
}

void CLoc18CookerNode::RefreshStateEffects()
{
  CItemData& item = *m_pItemData;
  const int stage = item.m_iCookStage;
  const int level = m_pOwner->GetUpgradeLevel();
  for (SItemObject* record : item.m_objects) {
    if (!IsEffect(record) || (!m_bDragNode && GetPropertyApparatusUpgrade(record->object) != level))
      continue;
    const char* state = GetPropertyApparatusState(record->object);
    record->visible = (Is(state, "Burning") && stage == 3) || (Is(state, "Active") && stage == 2);
    // Effect entries are found by their layout object, and those of a shown record are started.
    for (SItemEffect& effect : item.m_effects)
      if (effect.object == record->object && record->visible)
        CItemData::StartEffect(effect, true);
  }
}

// Clears just the visible flags and stops no emitter; RefreshStateEffects can show the effects
// again.
void CLoc18CookerNode::HideEffectObjects()
{
  for (SItemObject* record : m_pItemData->m_objects)
    if (IsEffect(record))
      record->visible = false;
}

} // namespace Ovenfly
