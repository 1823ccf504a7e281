/*
 * Takes one place through the making of a drink, from pouring the base to a cup that is finished,
 * dragged or used up. OnBaseDelivered sets the portions, PutItem adds items and picks the
 * ingredient Spine, and TryStartWork puts the base in as one more item once the pour is over. That
 * sets the state to PLACED, from which Update goes through WORKING to FinishWork. The held items
 * are the shared state: their joined names are the animation key, so a change to them must be
 * followed by UpdateOutput and then UpdateAcceptedItems.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/AnimationState.h"
#include "Platform/Spine/TrackEntry.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovApparatusSounds.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovNames.h"
#include "Src/Nodes/ovHeldItemNames.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Nodes/ovLoc33MultiNode.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;

namespace {

// Restaurant 2 counts the machine's working time.
constexpr int kCountingRestaurant = 2;
constexpr float kWorkCounterRate = 0.0002f;

void Loc33MultiNodeCycleSetVisible(L::IObject* object, bool visible)
{
  if (object)
    object->SetVisible(visible);
}

void Loc33MultiNodeCycleMoveTo(L::IObject* object, const Vector2& at)
{
  if (object) {
    object->SetOffset(at);
    object->UpdateTransform();
  }
}

L::IObject* Grandparent(const L::IObject* object)
{
  return object && object->GetParent() ? object->GetParent()->GetParent() : nullptr;
}

// A null Spine, or one with no animation, counts as not running, so a place without a pour Spine
// can start work at once.
bool TrackRunning(const L::CSpineAnimObject* spine)
{
  const Ulmara::CSpineAnimation* animation = spine ? spine->GetAnimation() : nullptr;
  return animation && !animation->IsComplete(0);
}

// How far track 0 has come through its animation, wrapped into 0 to 1.
float TrackFraction(const Ulmara::CSpineAnimation* animation)
{
  const Platform::Spine::TrackEntry* entry = animation ? animation->GetState()->GetCurrent(0) : nullptr;
  if (!entry || !entry->animation || entry->animationEnd <= 0.0f)
    return 0.0f;
  float f = entry->trackTime / entry->animationEnd;
  // A trackTime of 5 with an animationEnd of 2 gives 2.5, wrapped to 0.5; a trackTime of -0.5
  // gives -0.25, wrapped to 0.75. Exactly 1 is left alone, so a track standing at its end does not
  // jump back to the start.
  if (f > 1.0f)
    f -= std::trunc(f);
  else if (f < 0.0f)
    f -= std::trunc(f) - 1.0f;
  return f;
}

void StartLooping(L::CEffectObject* effect)
{
  if (!effect)
    return;
  if (Ulmara::MagicParticles::CEmitter* emitter = effect->GetEmitter())
    emitter->SetLoopMode(1);
  effect->EmitterStart();
  effect->SetVisible(true);
}

void StopGracefully(L::CEffectObject* effect)
{
  if (effect)
    effect->EmitterStop();
}

} // namespace

void CLoc33MultiNode::PlayKindSound(int kind, const char* ingredient) const
{
  const ILocationData* location = m_pOwner->m_pcLocationData;
  if (const CApparatusSounds* sounds = location ? location->GetApparatusSounds() : nullptr)
    sounds->Play(m_pOwner->GetName(), kind, ingredient, -1);
}

// The target's picture is hidden whatever was delivered, but other ingredients than the machine's
// base pour nothing. The portions are set to TargetCount, not added to what is left. While the
// pour runs, TryStartWork returns false here, and OnSpineComplete tries it again.
void CLoc33MultiNode::OnBaseDelivered(const COutputItem* ingredient)
{
  Loc33MultiNodeCycleSetVisible(m_pTargetPicture, false);
  if (!ingredient || ingredient != m_pOwner->m_pcBaseIngredient)
    return;
  if (m_pPourSpine) {
    m_pPourSpine->SetVisible(true);
    m_pPourSpine->AnimationPlayDefault();
  }
  SetPortionCount(TargetCount());
  TryStartWork();
}

// False means the item was not added. A quiet call skips the check of the item and of the target's
// picture, and makes no drop sound, but an empty accepted list or a missing Spine still refuses
// it.
bool CLoc33MultiNode::PutItem(const SItemRecord& record, CApparatus* /*source*/, bool quiet)
{
  CItemData& item = *m_pItemData;
  if (item.m_accepted.empty())
    return false;
  if (!quiet && (!item.HasItem(record) || (m_pTargetPicture && m_pTargetPicture->IsVisible())))
    return false;
  m_bActive = true;
  const COutputItem* base = m_pOwner->m_pcBaseIngredient;
  bool baseTakenOut = false;
  SItemRecord baseRecord;
  float fraction = 0.0f;
  // While the animation runs, a held base is lifted out so that the other items can be sorted
  // without it. It goes back in last, which keeps its name at the end of the key.
  if (TrackRunning(m_pIngredientSpine)) {
    const auto found = std::find_if(item.m_held.begin(), item.m_held.end(),
                                    [base](const SItemRecord& held) { return held.item == base; });
    if (found != item.m_held.end()) {
      baseRecord = *found;
      item.m_held.erase(found);
      baseTakenOut = true;
      fraction = TrackFraction(m_pIngredientSpine->GetAnimation());
    }
  }
  if (!m_pIngredientSpine) {
    for (Spine* spine : m_ingredientSpines)
      if (Is(GetPropertyIngredientLoc(spine, Restaurant()), record.item->GetName())) {
        m_pIngredientSpine = spine;
        break;
      }
    // Returning here loses no base, since one is lifted out above only when there already is an
    // ingredient Spine.
    if (!m_pIngredientSpine)
      return false;
    Loc33MultiNodeCycleSetVisible(Grandparent(m_pIngredientSpine), true);
  }
  SortHeldItems();
  item.AddItem(record);
  if (baseTakenOut) {
    SortHeldItems();
    item.m_held.push_back(baseRecord);
  }
  UpdateOutput();
  item.UpdateAcceptedItems();
  const std::string key = JoinHeldNames();
  if (!quiet)
    PlayKindSound(APPARATUS_SOUND_OBJ_DROPED, record.item->GetName());

  Ulmara::CSpineAnimation* animation = m_pIngredientSpine->GetAnimation();
  float length = 0.0f;
  if (animation) {
    animation->SetAnimation(key.c_str(), false, 0);
    length = animation->GetAnimationDuration(key.c_str());
    // The base's animation lasts exactly the work.
    const float duration = WorkDuration();
    // With an animation of 2 seconds and work of 8, the time scale is 0.25, so both end together.
    // Any other item plays at normal speed.
    const bool stretched = record.item == base && duration > 0.0f;
    animation->GetState()->timeScale = stretched ? length / duration : 1.0f;
  }
  if (record.item == base)
    item.m_eNodeState = ITEM_NODE_PLACED;
  PlayIngredientAnimation(key.c_str(), false, false, quiet);
  if (animation) {
    // A drink that changes while it is made keeps its progress.
    animation->SetAnimation(key.c_str(), false, 0);
    // Progress carries over as a share, not as seconds: 1.5 of 2 seconds is 0.75, which resumes a
    // new animation of 4 seconds at 3.
    animation->SetTrackTime(0, length * std::clamp(fraction, 0.0f, 1.0f));
  }
  // An animation of no length gives no completion to wait for, so the start is tried right away.
  if (length == 0.0f) {
    SelectIngredientEffect(record.item);
    TryStartWork();
  }
  m_pOwner->SendApparatusEvent(EUserEventType::CombinedIngredient, item.m_pOutputItem, m_iPlace);
  return true;
}

// A dish stays in play when it has each held item in its held condition. If the counts also match
// it is the output, else a possible one: with one item held, a dish of two components is still
// only possible. If several whole dishes fit, the last in the owner's list wins.
void CLoc33MultiNode::UpdateOutput()
{
  CItemData& item = *m_pItemData;
  item.m_possibleOutputs.clear();
  item.m_iCookStage = 0;
  item.m_eCondition = ITEM_CONDITION_NONE;
  for (COutputItem* output : m_pOwner->m_lOutputs) {
    auto* dish = dynamic_cast<CDish*>(output);
    if (!dish || !std::all_of(item.m_held.begin(), item.m_held.end(), [dish](const SItemRecord& held) {
          return dish->HasComponent(held.item, held.condition);
        }))
      continue;
    if (dish->m_components.size() != item.m_held.size()) {
      item.m_possibleOutputs.push_back(dish);
      continue;
    }
    item.m_pOutputItem = dish;
    // Stage 2 is set as soon as the recipe is whole, before the work is done. Update puts it back
    // to 0 when the work begins, unless a tutorial is running, and FinishWork sets it again.
    item.m_iCookStage = 2;
    if (dish->m_ePreparation != ITEM_CONDITION_GRILLED && dish->m_ePreparation != ITEM_CONDITION_BAKED)
      ReportDishMade(*this);
  }
}

// Called from several events, each of which may come too early, so unmet conditions simply return
// false and a later event tries again. True means the conditions held, even when PutItem then
// refused the base and no work started.
bool CLoc33MultiNode::TryStartWork()
{
  if (TrackRunning(m_pPourSpine) || m_iPortions <= 0 || !m_pIngredientSpine || !m_pIngredientSpine->IsVisible() ||
      !m_bActive)
    return false;
  const SItemRecord baseRecord{m_pOwner->m_pcBaseIngredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f};
  if (!PutItem(baseRecord, m_pOwner, false))
    return true;
  StartLooping(m_pWorkEffect);
  StartLooping(m_pIngredientEffect);
  m_pOwner->PlaySound(APPARATUS_SOUND_STARTED, true);
  m_pOwner->PlaySound(APPARATUS_SOUND_WORKING, false);
  return true;
}

void CLoc33MultiNode::PlayIngredientAnimation(const char* name, bool paused, bool loop, bool toEnd)
{
  if (!m_pIngredientSpine)
    return;
  if (Ulmara::CSpineAnimation* animation = m_pIngredientSpine->GetAnimation()) {
    animation->SetAnimation(name, loop, 0);
    if (animation->FindAnimation(name)) {
      animation->SetAnimation(name, loop, 0);
      animation->SetTrackTime(0, 0.0f);
    }
    if (toEnd)
      animation->SetTrackTime(0, animation->GetAnimationDuration(name));
  }
  m_pIngredientSpine->SetVisible(true);
  m_pIngredientSpine->m_bPaused = paused;
}

// Hides what leaves the place and shows its counterpart on the drag node, which must not be null.
// A zone naming a target appliance carries the target's picture, any other the drink. What was
// hidden is kept in m_pSecondVisual, which Update moves along and hides at the end.
void CLoc33MultiNode::TakeOutput(CLoc33MultiNode* dragNode, const Zone* zone)
{
  CItemData& item = *m_pItemData;
  ShowFinishedParts(false);
  Loc33MultiNodeCycleSetVisible(m_pTargetPicture, false);
  const char* target = GetPropertyTargetApparatus(zone);
  if (!Empty(target)) {
    PlayKindSound(APPARATUS_SOUND_OBJ_PICKED_UP, nullptr);
    for (Object* picture : Of(m_pictures, Level()))
      if (GetPropertyIngredientTypeID(picture) == TargetLevel() && Is(GetPropertyTargetApparatus(picture), target)) {
        picture->SetVisible(false);
        item.m_pSecondVisual = picture;
      }
    for (Object* picture : Of(dragNode->m_pictures, -1))
      if (GetPropertyIngredientTypeID(picture) == dragNode->TargetLevel() &&
          Is(GetPropertyTargetApparatus(picture), target)) {
        picture->SetVisible(true);
        dragNode->m_pItemData->m_pSecondVisual = picture;
      }
    return;
  }
  if (m_pIngredientSpine) {
    item.m_pSecondVisual = Grandparent(m_pIngredientSpine);
    Loc33MultiNodeCycleSetVisible(item.m_pSecondVisual, false);
    if (Ulmara::CSpineAnimation* animation = m_pIngredientSpine->GetAnimation()) {
      const Platform::Spine::TrackEntry* entry = animation->GetState()->GetCurrent(0);
      if (entry && entry->animation)
        animation->SetTrackTime(0, entry->animationEnd);
    }
  }
  const COutputItem* output = item.m_pOutputItem;
  const char* dish = output && output->m_eOutput == COutputItem::OUTPUT_DISH ? output->GetName() : "";
  const auto holds = [&item](const COutputItem* ingredient) {
    return std::any_of(item.m_held.begin(), item.m_held.end(),
                       [ingredient](const SItemRecord& held) { return held.item == ingredient; });
  };
  bool chosen = false;
  for (Object* picture : Of(dragNode->m_pictures, -1)) {
    picture->SetVisible(false);
    const CIngredient* ingredient = NamedIngredient(picture);
    if (chosen || !Is(GetPropertyDish(picture), dish) || !Empty(GetPropertyTargetApparatus(picture)) ||
        !ingredient ||
        !holds(ingredient) || GetPropertyIngredientUpgrade(picture) != ingredient->GetUpgradeLevel())
      continue;
    chosen = true;
    picture->SetVisible(true);
    picture->SetOffset({0.0f, 0.0f});
    picture->UpdateTransform();
    if (Object* holder = Grandparent(picture)) {
      holder->SetPivotOffset({0.0f, 0.0f});
      dragNode->m_pItemData->m_pSecondVisual = holder;
    }
  }
  for (const SItemRecord& held : item.m_held)
    PlayKindSound(APPARATUS_SOUND_OBJ_PICKED_UP, held.item->GetName());
}

void CLoc33MultiNode::OnArrived()
{
  // A visible target picture means that it is what came back, so the held items make no sound and
  // no work is tried.
  if (m_pTargetPicture && m_pTargetPicture->IsVisible()) {
    PlayKindSound(APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS, nullptr);
    return;
  }
  CItemData& item = *m_pItemData;
  for (const SItemRecord& held : item.m_held)
    PlayKindSound(APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS, held.item->GetName());
  TryStartWork();
  const COutputItem* base = m_pOwner->m_pcBaseIngredient;
  if (item.m_iCookStage == 2 && std::any_of(item.m_held.begin(), item.m_held.end(),
                                            [base](const SItemRecord& held) { return held.item == base; }))
    ShowFinishedParts(true);
}

// Empties the place but keeps the portions left. The enabled flag is put back after the base
// Reset, so emptying does not change it. The held items must be cleared before UpdateOutput, which
// would otherwise work out the old recipe again.
void CLoc33MultiNode::Reset()
{
  const bool enabled = m_bEnabled;
  CItemNode::Reset();
  m_bEnabled = enabled;
  ShowFinishedParts(false);
  m_pItemData->m_held.clear();
  Loc33MultiNodeCycleSetVisible(m_pIngredientSpine, false);
  m_pIngredientSpine = nullptr;
  UpdateOutput();
  m_pItemData->UpdateAcceptedItems();
  // With the last portion gone, the pour Spine makes way for the target's picture. While that
  // picture shows, PutItem refuses items unless the call is quiet.
  if (m_iPortions <= 0 && m_pPourSpine && m_pPourSpine->IsVisible()) {
    Loc33MultiNodeCycleSetVisible(m_pTargetPicture, true);
    m_pPourSpine->SetVisible(false);
    if (!m_bDragNode)
      for (Spine* indicator : Of(m_indicators, Level()))
        indicator->SetVisible(false);
  }
}

// Each finished drink spends one portion: of 3, 2 are left for the next items. Setting the state
// to IDLE and the timer to 0 keeps Update from finishing the same drink twice.
void CLoc33MultiNode::FinishWork()
{
  CItemData& item = *m_pItemData;
  ShowFinishedParts(true);
  item.m_eNodeState = ITEM_NODE_IDLE;
  item.m_iCookStage = 2;
  StopGracefully(m_pWorkEffect);
  SetPortionCount(m_iPortions - 1);
  ShowIndicatorsFull();
  StopGracefully(m_pIngredientEffect);
  m_fWorkTimer = 0.0f;
  m_pOwner->SendApparatusEvent(EUserEventType::Cooked, item.m_pOutputItem, m_iPlace);
  ITasksManager* tasks = m_pOwner->m_pcGameData ? m_pOwner->m_pcGameData->GetTasksManager() : nullptr;
  if (tasks && item.m_pOutputItem)
    tasks->OnDishMade(item.m_pOutputItem->GetName(), nullptr);
  m_pOwner->StopSound(APPARATUS_SOUND_WORKING, false);
  m_pOwner->PlaySound(APPARATUS_SOUND_FINISHED, true);
}

void CLoc33MultiNode::Update(const Vector2& pointer, float dt)
{
  // Ticked ahead of the checks below, so a pour can run to its end while the place is still empty
  // and inactive.
  for (L::IObject* object : std::initializer_list<L::IObject*>{m_pPourSpine, m_pWorkEffect, m_pIngredientEffect,
                                                               m_pIngredientSpine})
    if (object)
      object->Tick(dt);
  if (!m_bShown || !m_bActive || !m_bEnabled)
    return;
  CItemData& item = *m_pItemData;
  if (item.m_eNodeState < 0 || item.m_eNodeState > ITEM_NODE_TRASHED)
    ZARN_FATAL("BAD EItemNodeState");
  switch (item.m_eNodeState) {
  case ITEM_NODE_PLACED: {
    const ITutorialsManager* tutorials =
        m_pOwner->m_pcGameData ? m_pOwner->m_pcGameData->GetTutorialsManager() : nullptr;
    if (!tutorials || !tutorials->IsTutorialRunning())
      item.m_iCookStage = 0;
    item.m_eNodeState = ITEM_NODE_WORKING;
    ShowIndicatorsEmpty();
    break;
  }
  case ITEM_NODE_WORKING:
    m_fWorkTimer += dt;
    if (m_pOwner->GetLocationNr() == kCountingRestaurant)
      if (SLocationSave* block = m_pOwner->m_pcGameData->GetCurrentLocationSave())
        block->levelStatistic3 += dt * kWorkCounterRate;
    if (m_fWorkTimer >= WorkDuration())
      FinishWork();
    break;
  case ITEM_NODE_DRAGGED:
    FollowPointer(pointer);
    Loc33MultiNodeCycleMoveTo(item.m_pSecondVisual, m_current);
    break;
  case ITEM_NODE_RETURNING:
    if (!AdvanceFlight(dt)) {
      Loc33MultiNodeCycleMoveTo(item.m_pSecondVisual,
             {m_home.x + m_displacement.x - m_grabOffset.x, m_home.y + m_displacement.y - m_grabOffset.y});
      break;
    }
    Loc33MultiNodeCycleSetVisible(item.m_pSecondVisual, false);
    m_pOwner->OnItemArrived(m_iPlace);
    // A return ends with the base Reset, not this class's, so the ingredient Spine stays chosen
    // for the drink that came back. USED and TRASHED call the full Reset, which empties the place.
    CItemNode::Reset();
    SendItemReturned();
    break;
  case ITEM_NODE_USED:
  case ITEM_NODE_TRASHED:
    Loc33MultiNodeCycleSetVisible(item.m_pSecondVisual, false);
    m_pOwner->OnItemUsed(m_iPlace);
    Reset();
    break;
  default:
    break;
  }
}

void CLoc33MultiNode::SortHeldItems() { SortHeldItemsByName(m_pItemData->m_held); }

std::string CLoc33MultiNode::JoinHeldNames() const { return JoinHeldItemNames(m_pItemData->m_held); }

} // namespace Ovenfly
