/*
 * Cooks ingredients on numbered plates and lets the finished ones be dragged away. A tap on the
 * zone, ReceiveItem or AcceptSeasoned puts ingredients on a plate and starts a stage in the
 * matching row of m_pCooking; stage changes come back through OnStageChanged to ShowStage, which
 * sets pictures, sounds and events. PickUpItem copies a plate into the shared node
 * m_pcKindDragNode, and OnItemArrived or OnItemUsed then resumes or resets the row. Plates and
 * rows share place numbers from 1, while the tint and pulse arrays are indexed by place minus 1.
 */
#include "Src/Apparatus/Location25/ovLoc25CookerCombiner.h"

#include <algorithm>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/Location23/ovLoc23Parts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovUserEvents.h"
#include "tinyxml2.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
using L::IObject;
using Ulmara::MagicParticles::CEmitter;
using Mech = CLoc25ProcessingMech;

// ReceiveItem adds to the kitchen counter only when the apparatus stands in this location.
constexpr int kProcessingLocation = 25;

// Compares by name, not by pointer. Records without an item are skipped, and an empty list gives
// false.
bool Loc25CookerCombinerHolds(const CItemData& item, const char* name)
{
  return std::any_of(item.m_held.begin(), item.m_held.end(),
                     [name](const SItemRecord& held) { return held.item && Is(held.item->GetName(), name); });
}

} // namespace

CLoc25CookerCombiner::CLoc25CookerCombiner(const char* name, const char* nameId, int kind, CGameData* gameData,
                                           Ulmara::CEventDispatcher* dispatcher)
    : CCombiner(name, nameId, kind, gameData, dispatcher), m_pCooking(std::make_unique<CCooking>(*this))
{
}

CLoc25CookerCombiner::~CLoc25CookerCombiner() = default;

bool CLoc25CookerCombiner::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  // An object with an upgrade level is recorded here but still goes through the binding below, so
  // it can be a zone or a base class part as well.
  const int level = GetPropertyApparatusUpgrade(object);
  if (level != -1) {
    m_vecLevelObjects.push_back(object);
    object->SetVisible(level == GetUpgradeLevel());
  }
  // Only a SelectionZone without a place number belongs to the apparatus as a whole; everything
  // else is left to the base class.
  if (GetPropertyPlaceNR(object) != -1 || !Is(GetPropertyApparatusPart(object), "SelectionZone"))
    return CCombiner::BindLayoutObject(object, kitchen);
  // The first zone becomes the base zone, but each one is added to m_vecZones, which HitTest
  // searches.
  if (!m_pcSelectionZone)
    m_pcSelectionZone = object;
  AddZone(m_vecZones, *object);
  return false;
}

void CLoc25CookerCombiner::UnbindLayout()
{
  m_vecZones.clear();
  m_vecLevelObjects.clear();
  m_apTintObjects.fill(nullptr);
  CCombiner::UnbindLayout();
}

void CLoc25CookerCombiner::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CCombiner::ParseEquipmentXML(element);
  m_pCooking->ParseEquipment(element);
}

// A null node is reported as place -1.
void CLoc25CookerCombiner::OnItemReleased(IItemNode* node)
{
  CCombiner::OnItemReleased(node);
  SendApparatusEvent(EUserEventType::ItemReturned, "", node ? node->GetPlaceNumber() : -1);
}

// The carried content is back on its plate: the row that PickUpItem made inactive becomes active
// again. The drag node's effects stop even when the place is out of range.
void CLoc25CookerCombiner::OnItemArrived(int place)
{
  CCombiner::OnItemArrived(place);
  if (m_pcKindDragNode)
    m_pcKindDragNode->GetItemData().StopEffects();
  if (place < 1 || place > PlaceCount())
    return;
  if (Mech::SRow* row = m_pCooking->GetRow(place))
    row->active = true;
  if (CItemNode* plate = FindPlate(place))
    PlayProviderSounds(plate, APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS, true);
}

void CLoc25CookerCombiner::ReleaseResources()
{
  // Release and acquire both filter by the current level, so a level change between them would
  // release other objects than were requested.
  for (const IObject* object : m_vecLevelObjects)
    if (GetPropertyApparatusUpgrade(object) == GetUpgradeLevel())
      ReleaseLayoutPart(object);
  CCombiner::ReleaseResources();
}

void CLoc25CookerCombiner::AcquireResources()
{
  for (const IObject* object : m_vecLevelObjects)
    if (GetPropertyApparatusUpgrade(object) == GetUpgradeLevel())
      RequestLayoutPart(object);
  CCombiner::AcquireResources();
}

void CLoc25CookerCombiner::OnItemUsed(int place)
{
  CCombiner::OnItemUsed(place);
  if (m_pcKindDragNode)
    m_pcKindDragNode->GetItemData().StopEffects();
  if (place < 1 || place > PlaceCount())
    return;
  // The row is reset before the stage is shown, because ShowStage reads the row and would
  // otherwise draw the stage of the used item.
  if (Mech::SRow* row = m_pCooking->GetRow(place))
    row->Reset();
  m_pCooking->OnStageChanged(place);
}

void CLoc25CookerCombiner::Update(const Vector2& pointer, float dt)
{
  CCombiner::Update(pointer, dt);
  m_pCooking->Update(dt);
  for (CItemNode* plate : m_lPlates) {
    // Place 3 uses entry 2. A plate that PickUpItem has emptied is not active and so does not
    // pulse.
    const int index = plate->GetPlaceNumber() - 1;
    if (index < 0 || index >= kPlaces || !plate->m_bActive || plate->GetItemData().m_iCookStage != 2)
      continue;
    // Each plate has its own pulse time, which ShowStage sets back to 0 for a stage not started.
    m_afPulseTime[size_t(index)] += dt * kPulseSpeed;
    if (IObject* tint = m_apTintObjects[size_t(index)])
      tint->SetColor(PulseTowardWhite(m_abTintColor, m_afPulseTime[size_t(index)]));
    for (SItemObject* record : plate->GetItemData().m_objects)
      if (record->object == m_apTintObjects[size_t(index)])
        record->marker = 0;
  }
}

bool CLoc25CookerCombiner::HitTest(const Vector2& point) const
{
  return ZonesContain(m_vecZones, point);
}

void CLoc25CookerCombiner::ResetItems()
{
  CCombiner::ResetItems();
  if (m_pcKindDragNode)
    m_pcKindDragNode->GetItemData().ArmEffects();
}

void CLoc25CookerCombiner::ResetForLevel()
{
  CCombiner::ResetForLevel();
  m_pCooking->Reset();
  for (int row = 1; row <= PlaceCount(); ++row) {
    if (Mech::SRow* entry = m_pCooking->GetRow(row))
      entry->Reset();
    m_pCooking->OnStageChanged(row);
  }
  // ShowStage may have started effects on a plate holding two or more items, so they are stopped
  // after the rows are shown.
  for (CItemNode* plate : m_lPlates) {
    UpdateStageEffects(plate, false, true);
    StopProviderSounds(plate);
  }
  // Cleared last, since ShowStage above can set these entries again.
  m_apTintObjects.fill(nullptr);
}

// Plates are tried before the zone, so where they overlap a liftable plate wins. A plate at cook
// stage 0 or 1 cannot be lifted, nor can one with m_bTakeable set, which PickUpItem uses to mark
// content already being carried.
int CLoc25CookerCombiner::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  CItemNode* drag = m_pcKindDragNode;
  for (CItemNode* plate : m_lPlates) {
    const int stage = plate->GetItemData().m_iCookStage;
    if (!drag || !plate->m_bShown || !plate->m_bActive || plate->m_bTakeable || !plate->m_bEnabled ||
        !plate->HitTest(point) || stage == 0 || stage == 1)
      continue;
    // Content still being carried goes back to its place first, before PickUpItem overwrites the
    // drag node.
    if (drag->m_bActive) {
      ClearPlateNode(drag);
      OnItemArrived(drag->GetPlaceNumber());
    }
    if (dragSlot)
      *dragSlot = drag;
    const int place = plate->GetPlaceNumber();
    const IObject* shown = place >= 1 && place <= kPlaces ? m_apTintObjects[size_t(place - 1)] : nullptr;
    PickUpItem(plate);
    drag->m_home = shown ? shown->GetPosition() : plate->m_home;
    drag->m_grabOffset = {0.0f, 0.035f};
    SendApparatusEvent(EUserEventType::DragStarted, drag->GetItemData().m_pOutputItem, place);
    ResetTakeMoneyOrder();
    m_pcHeldPlate = nullptr;
    return kTapDragStarted;
  }
  if (HitTest(point) && m_bEnabled) {
    // ReceiveItem reports no result, so the tap counts as used even if no plate accepts the
    // ingredient.
    ReceiveItem(SItemRecord{m_pcBaseIngredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f}, nullptr);
    return kTapUsed;
  }
  return kTapNotHandled;
}

// The first plate in list order that can accept the item takes it, and the return keeps it from
// being added twice. If none can, nothing changes.
void CLoc25CookerCombiner::ReceiveItem(const SItemRecord& record, CApparatus* /*source*/)
{
  for (CItemNode* plate : m_lPlates) {
    const int place = plate->GetPlaceNumber();
    if (!plate->m_bShown || !plate->m_bEnabled || plate->m_bTakeable || !m_pCooking->CanAccept(place, record.item))
      continue;
    plate->m_bActive = true;
    SItemRecord added = record;
    added.condition = ITEM_CONDITION_GRILLED;
    AddIngredient(plate, added);
    m_pCooking->StartStage(place, record.item);
    PlaySound(APPARATUS_SOUND_STARTED, true);
    // Counts accepted ingredients only: 100 of them add about 0.9.
    if (GetLocationNr() == kProcessingLocation)
      AddKitchenCounter(1344, 0.009f);
    return;
  }
}

// Copies the plate's content to the drag node and makes the row inactive; the plate's own data
// stays in place for a return. Without a drag node nothing happens.
void CLoc25CookerCombiner::PickUpItem(CItemNode* plate)
{
  CItemNode* drag = m_pcKindDragNode;
  if (!drag)
    return;
  const int place = plate->GetPlaceNumber();
  Mech::SRow* row = m_pCooking->GetRow(place);
  if (row)
    row->active = false;
  PlayProviderSounds(plate, APPARATUS_SOUND_OBJ_PICKED_UP, true);
  CItemData& item = plate->GetItemData();
  CItemData& carried = drag->GetItemData();
  item.CopyTo(carried);
  drag->m_bActive = true;
  drag->m_iPlace = place;
  drag->m_bTakeable = false;
  carried.m_eNodeState = ITEM_NODE_DRAGGED;
  carried.m_pOutputItem = nullptr;
  plate->m_bTakeable = true;
  plate->m_bActive = false;
  // A row past its last rule shows the stage it finished.
  const Mech::SInputRule* rule = row ? row->CurrentRule() : nullptr;
  // With two stages and current at 2, the rule comes from stages[1].
  if (!rule && row && row->current > 0)
    rule = row->stages[size_t(row->current - 1)].rule;
  const IObject* shown = place >= 1 && place <= kPlaces ? m_apTintObjects[size_t(place - 1)] : nullptr;
  const Vector2 at = shown ? shown->GetPosition() : plate->m_home;
  if (rule) {
    const int level = rule->ingredient ? rule->ingredient->GetUpgradeLevel() : -1;
    // The drag node shows records whose typeId is not -1, while ShowStage shows those with -1 on
    // the plate, so one ingredient has separate pictures for resting and for being carried.
    for (SItemObject* record : carried.m_objects) {
      record->visible = record->ingredientUpgrade == level && record->condition == item.m_iCookStage &&
                        record->ingredientIndex == rule->saveIndex && record->typeId != -1;
      if (record->visible || record->object->GetTypeID() == L::OBJECT_EFFECT)
        record->UpdateTransform(at);
    }
    // A running emitter the plate has no counterpart for is not moved by the
    // hand-over, so it is taken along here, its live particles with it.
    for (SItemEffect& effect : carried.m_effects)
      if (effect.object && effect.emitter && effect.emitter->m_iState == CEmitter::kPlaying)
        effect.emitter->SetPosition({at.x, at.y}, true);
  }
  UpdateStageEffects(drag, true, false);
  item.ContinueEffectsFrom(carried);
}

// The sound comes from the apparatus that provides each held ingredient, not from this one.
// Ingredients without a provider stay silent.
void CLoc25CookerCombiner::PlayProviderSounds(CItemNode* plate, int sound, bool restart)
{
  for (const SItemRecord& held : plate->GetItemData().m_held)
    if (CApparatus* provider = FindByBaseIngredient(m_pcLocationData, held.item))
      provider->PlaySound(sound, restart);
}

void CLoc25CookerCombiner::StopProviderSounds(CItemNode* plate)
{
  for (const SItemRecord& held : plate->GetItemData().m_held)
    if (CApparatus* provider = FindByBaseIngredient(m_pcLocationData, held.item))
      provider->StopSound(APPARATUS_SOUND_WORKING, false);
}

// Starts the effects matching both the cook stage and a held ingredient. With start set and stop
// clear at stage 3, matching "Burning" effects start and an "Active" one still playing is told to
// stop. With stop set, whatever was not started goes to StopEmitter.
void CLoc25CookerCombiner::UpdateStageEffects(CItemNode* node, bool start, bool stop)
{
  CItemData& item = node->GetItemData();
  const int stage = item.m_iCookStage;
  const char* state = stage == 1 ? "Active" : stage == 3 ? "Burning" : "Idle";
  for (SItemEffect& effect : item.m_effects) {
    if (!effect.object || !effect.emitter)
      continue;
    effect.object->SetVisible(true);
    if (start && Is(GetPropertyApparatusState(effect.object), state) &&
        Loc25CookerCombinerHolds(item, GetPropertyIngredientLoc(effect.object, GetLocationNr())))
      CItemData::StartEffect(effect, true);
    else if (stop)
      StopEmitter(effect.emitter);
    else if (effect.emitter->m_iState == CEmitter::kPlaying)
      effect.emitter->Stop();
  }
}

// Puts the whole set on the first plate whose idle or done row has a rule for one of the items.
// Returns false, with nothing changed, if no plate fits.
bool CLoc25CookerCombiner::AcceptSeasoned(const std::vector<SItemRecord>& held)
{
  for (CItemNode* plate : m_lPlates) {
    const int place = plate->GetPlaceNumber();
    const Mech::SRow* row = m_pCooking->GetRow(place);
    if (!plate->m_bShown || !plate->m_bEnabled || plate->m_bTakeable || !row ||
        (row->state != Mech::ROW_IDLE && row->state != Mech::ROW_DONE))
      continue;
    const SItemRecord* key = nullptr;
    // The loop does not break, so when several records fit the current stage the last one becomes
    // the key that starts it.
    for (const SItemRecord& record : held) {
      const Mech::SInputRule* rule = m_pCooking->FindRule(record.item, row->current);
      if (rule && rule->ProcessingStageNr == row->current)
        key = &record;
    }
    if (!key)
      continue;
    const COutputItem* keyItem = key->item;
    for (SItemRecord record : held) {
      record.condition = ITEM_CONDITION_GRILLED;
      AddIngredient(plate, record);
    }
    plate->m_bActive = true;
    plate->GetItemData().m_eCondition = ITEM_CONDITION_GRILLED;
    m_pCooking->StartStage(place, keyItem);
    PlayProviderSounds(plate, APPARATUS_SOUND_WORKING, false);
    return true;
  }
  return false;
}

void CLoc25CookerCombiner::CCooking::OnStageChanged(int row) { m_combiner.ShowStage(row); }

void CLoc25CookerCombiner::ShowStage(int number)
{
  CItemNode* plate = number >= 1 && number <= PlaceCount() ? FindPlate(number) : nullptr;
  const Mech::SRow* row = m_pCooking->GetRow(number);
  if (!plate || !row)
    return;
  CItemData& item = plate->GetItemData();
  // A row past its last stage has no entry and counts as state 0.
  const int state = row->current < int(row->stages.size()) ? row->stages[size_t(row->current)].state : 0;
  item.m_iCookStage = state;
  if (state == Mech::STAGE_NOT_STARTED) {
    // Shown as cook stage 1, which OnTap refuses to lift and UpdateStageEffects treats as
    // "Active".
    item.m_iCookStage = 1;
    m_afPulseTime[size_t(number - 1)] = 0.0f;
  } else if (state == Mech::STAGE_DONE) {
    PlaySound(APPARATUS_SOUND_FINISHED, true);
    StopProviderSounds(plate);
    SendApparatusEvent(EUserEventType::Cooked, item.m_pOutputItem, number);
  } else if (state == Mech::STAGE_SPOILED) {
    PlayProviderSounds(plate, APPARATUS_SOUND_BURNED, true);
    SendApparatusEvent(EUserEventType::Burned, item.m_pOutputItem, number);
    item.m_eCondition = ITEM_CONDITION_BURNED;
    for (SItemRecord& held : item.m_held)
      held.condition = ITEM_CONDITION_BURNED;
  }
  // Hides the ingredient pictures first, so those of the previous stage do not remain. Records
  // with index -1 belong to no ingredient and keep their state.
  for (SItemObject* record : item.m_objects)
    if (record->ingredientIndex != -1)
      record->visible = false;
  for (const SItemRecord& held : item.m_held) {
    const Mech::SInputRule* rule = m_pCooking->FindRule(held.item);
    if (!rule)
      continue;
    const int level = held.item->GetUpgradeLevel();
    const int ruleStage = rule->ProcessingStageNr;
    // Spines follow the stage of their own ingredient, other pictures the whole plate. If stage 0
    // ended with state 2 and the plate is now at cook stage 1, the first ingredient's spine needs
    // condition 2 but its plain picture needs 1.
    const int ruleState =
        ruleStage >= 0 && ruleStage < int(row->stages.size()) ? row->stages[size_t(ruleStage)].state : -1;
    for (SItemObject* record : item.m_objects) {
      if ((record->ingredientUpgrade != level && record->ingredientUpgrade != -1) ||
          record->ingredientIndex != rule->saveIndex || record->typeId != -1)
        continue;
      Ulmara::CSpineAnimation* spine = nullptr;
      for (const SItemSpine& entry : item.m_spineObjects)
        if (entry.object == record->object)
          spine = entry.animation;
      const bool isSpine = record->object->GetTypeID() == L::OBJECT_SPINEANIM;
      if (isSpine ? record->condition != ruleState : record->condition != item.m_iCookStage)
        continue;
      record->visible = true;
      if (spine) {
        // Restarts the spine from its setup pose; the tiny step applies the animation's start at
        // once.
        spine->SetToSetupPose();
        spine->SetAnimation("animation", false, 0);
        spine->Update(0.001f);
      }
      // The last match wins. Update pulses this object, and OnTap and PickUpItem take their
      // position from it.
      m_apTintObjects[size_t(number - 1)] = record->object;
    }
  }
  // A plate with a single ingredient starts no effects here.
  if (item.m_held.size() >= 2)
    UpdateStageEffects(plate, true, false);
}

} // namespace Ovenfly
