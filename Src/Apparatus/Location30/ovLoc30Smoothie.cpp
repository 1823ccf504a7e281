/*
 * Takes dropped fruits into blenders and hands what they hold to the drag node. OnPointerUp puts a
 * fruit on the place's pre-order node first; if the blender can take it now, the fruit moves in,
 * the dish is found again and blending starts, in that order. A fruit left waiting follows through
 * PromotePreorder, which runs when a place reaches stage 2 or its item is used. CreateItemNodes
 * must come before binding, because layout objects find their blender by place number.
 */
#include "Src/Apparatus/Location30/ovLoc30Smoothie.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/Location30/ovLoc30DishCounts.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovDishLayoutDelegate.h"
#include "Src/Game/ovAchievementEvents.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovSubstitute.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Nodes/ovLoc30SmoothieNode.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

// Null when nothing is held; the callers pass it on as it is.
const COutputItem* LastHeld(const CItemData& item) { return item.m_held.empty() ? nullptr : item.m_held.back().item; }

} // namespace

CLoc30Smoothie::CLoc30Smoothie(const char* name, const char* nameId, int kind, CGameData* gameData,
                               Ulmara::CEventDispatcher* dispatcher)
    : CCooker(name, nameId, kind, gameData, dispatcher)
{
  SetCookingFrozen(true);
}

// The list borrows its nodes, so clearing it deletes nothing.
CLoc30Smoothie::~CLoc30Smoothie() { m_SmoothieNodes.clear(); }

// Place numbers start at 1, so an object without a place number finds no blender and callers must
// expect null.
CLoc30SmoothieNode* CLoc30Smoothie::FindSmoothieNode(int place) const
{
  for (CLoc30SmoothieNode* node : m_SmoothieNodes)
    if (node->GetPlaceNumber() == place)
      return node;
  return nullptr;
}

void CLoc30Smoothie::CreateItemNodes()
{
  m_pDragNode = MakeItemNode("Smoothie_DragNode", true);
  m_pDragNode->m_bShown = true;
  m_pcDragNode = m_pDragNode;
  // Nodes are made for the largest place count, but just the places of the current upgrade are
  // shown. With m_iMaxPlaceCount 3 and PlaceCount 2, places 1 and 2 (i = 0, 1) are shown and place
  // 3 exists hidden. Without an upgrade none is shown.
  const int shown = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  for (int i = 0; i < m_iMaxPlaceCount; ++i) {
    const int place = i + 1;
    auto* blender = new CLoc30SmoothieNode(("SmoothieNode_" + std::to_string(place)).c_str(), this, false);
    blender->SetRenderFunction([blender] { blender->RenderItem(); });
    auto preorder = std::make_unique<CItemNode>(("Cooker_" + std::to_string(place) + "_preorder").c_str(), this, false);
    // The blender and its queue node get the same place number, visibility and base, so the dish
    // search can run on either.
    for (CItemNode* node : {static_cast<CItemNode*>(blender), preorder.get()}) {
      node->m_iPlace = place;
      node->m_bShown = i < shown;
      if (m_pcBaseIngredient)
        node->GetItemData().SetOutputItem(m_pcBaseIngredient, true);
    }
    // The blender keeps a plain pointer. The node is owned by m_PreorderNodes, and moving the
    // unique_ptr there leaves its address unchanged.
    blender->m_pPreorderNode = preorder.get();
    // A copy taken here, so a capacity changed later would not reach the blender by itself.
    blender->m_iPreorderCapacity = m_iPreorderCapacity;
    m_lItemNodes.push_back(blender);
    m_lPlaceNodes.push_back(blender);
    m_SmoothieNodes.push_back(blender);
    m_PreorderNodes.push_back(std::move(preorder));
    // Doors count from 0 while places count from 1: place 1 has door 0.
    m_lDoors.push_back({i, COOKER_DOOR_CLOSED});
  }
}

void CLoc30Smoothie::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  // Not the cooker's: a smoothie has no grill or bake preparation.
  CApparatus::ParseEquipmentXML(element);
  // Dishes learn which machine makes them; plain ingredients among the outputs are passed over.
  for (COutputItem* output : m_lOutputs)
    if (IsDish(output))
      static_cast<CDish*>(output)->m_pProducer = this;
}

// The tests run from the special objects to the general ones, and true means the object is dealt
// with. A zone or a spine whose place has no blender is still consumed, so the base does not see
// it. Whatever matches no test goes to the base cooker.
bool CLoc30Smoothie::BindLayoutObject(L::IObject* object, L::CLayout2D* kitchen)
{
  const char* part = GetPropertyApparatusPart(object);
  CLoc30SmoothieNode* blender = FindSmoothieNode(GetPropertyPlaceNR(object));
  // The nodes draw their pictures where the drag scene and the jars' zones
  // stand in the kitchen.
  if (Is(part, "DragableItem") && object->GetTypeID() == L::OBJECT_LAYOUT2D && m_pDragNode) {
    CItemData& carried = m_pDragNode->GetItemData();
    carried.m_pOutputObject = object;
    ShowSceneObjects(carried, object);
    if (kitchen)
      AttachSubstituteDelegate(kitchen, object, m_pDragNode->GetRenderFunction());
    return true;
  }
  if (Is(part, "SelectionZone") && object->HasProperty("PlaceNR")) {
    if (blender) {
      blender->SetSelectionZone(object);
      if (kitchen)
        AttachSubstituteDelegate(kitchen, object, blender->GetRenderFunction());
    }
    return true;
  }
  if (object->GetTypeID() == L::OBJECT_SPINEANIM) {
    if (blender)
      blender->AddGlassObject(object);
    return true;
  }
  // Effects and sprites count as the blender's own if they carry no part name and a known place
  // number.
  if (!*part && blender) {
    if (object->GetTypeID() == L::OBJECT_EFFECT) {
      blender->AddExtraObject(object);
      return true;
    }
    if (object->GetTypeID() == L::OBJECT_SPRITE2D) {
      blender->GetItemData().ShowObject(object);
      return true;
    }
  }
  return CCooker::BindLayoutObject(object, kitchen);
}

void CLoc30Smoothie::RegisterSpineEvents()
{
  CCooker::RegisterSpineEvents();
  RegisterDishLayoutDelegate(*this, *this);
  // The carried pictures start hidden; ShowDragPictures later turns on those that fit.
  if (m_pDragNode)
    for (SItemObject* record : m_pDragNode->GetItemData().m_objects)
      record->visible = false;
}

// Shows a request picture when both its upgrade and its dish name match. With the base ingredient
// at level 1, the dish's level 1 picture is shown and its level 0 picture hidden. A request
// without a dish hides them all.
void CLoc30Smoothie::LayoutDish(SRequestVisual& visual)
{
  const int level = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  for (const auto& record : visual.records)
    record->visible = visual.dish && GetPropertyIngredientUpgrade(record->object) == level &&
                      Is(GetPropertyDish(record->object), visual.dish->GetName());
}

void CLoc30Smoothie::SetEnabled(bool enabled, int place)
{
  CCooker::SetEnabled(enabled, place);
  // Set again last, so the freeze holds whatever the base call did to it.
  SetCookingFrozen(true);
}

// Must follow a change of the blender's held items: the accepted list collected here is what
// AcceptsNow searches.
void CLoc30Smoothie::FindDish(CLoc30SmoothieNode* blender)
{
  FindCompletedDish(*this, *blender, false);
  blender->GetItemData().CollectAcceptedComponents();
}

void CLoc30Smoothie::RefreshPresentation()
{
  CCooker::RefreshPresentation();
  const int shown = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  for (CLoc30SmoothieNode* blender : m_SmoothieNodes)
    if (blender->GetPlaceNumber() <= shown) {
      blender->m_bActive = true;
      blender->PlayGlassAnimation("Empty", true);
      // An empty blender must know its fruits before the first drop.
      FindDish(blender);
    }
  SetCookingFrozen(true);
  // Queues of shown places are emptied, then the candidates are found again for each pre-order
  // node, shown or not. The clearing comes first so that the search sees the empty queue.
  for (const std::unique_ptr<CItemNode>& preorder : m_PreorderNodes) {
    if (preorder->GetPlaceNumber() <= shown)
      preorder->GetItemData().m_held.clear();
    FindCompletedDish(*this, *preorder, false);
    preorder->GetItemData().UpdateAcceptedItems();
  }
}

// Brings back the glass that TakeItem hid when the drag began.
void CLoc30Smoothie::OnItemArrived(int place)
{
  CCooker::OnItemArrived(place);
  if (CLoc30SmoothieNode* blender = FindSmoothieNode(place))
    blender->SetGlassVisible(true);
}

void CLoc30Smoothie::AcquireResources()
{
  if (!m_pcLocationData || !m_pcLocationData->IsLoaded())
    return;
  CCooker::AcquireResources();
  for (CLoc30SmoothieNode* blender : m_SmoothieNodes)
    blender->AcquireResources();
}

void CLoc30Smoothie::ReleaseResources()
{
  // Besides loaded data this needs m_bResourcesHeld, so a release with nothing held does nothing.
  if (!m_pcLocationData || !m_pcLocationData->IsLoaded() || !m_bResourcesHeld)
    return;
  CCooker::ReleaseResources();
  for (CLoc30SmoothieNode* blender : m_SmoothieNodes)
    blender->ReleaseResources();
}

// Compares item pointers with the list from the last FindDish, so a stale list gives a stale
// answer. The item's condition plays no part.
bool CLoc30Smoothie::AcceptsNow(const COutputItem* item, const CLoc30SmoothieNode* blender) const
{
  const CItemData& inside = *blender->m_pItemData;
  return inside.m_eNodeState != ITEM_NODE_WORKING &&
         std::any_of(inside.m_accepted.begin(), inside.m_accepted.end(),
                     [item](const SItemRecord& r) { return r.item == item; });
}

// Returns true when a blender took the fruit. The drag must be in progress and carry one
// ingredient; a dish or a stack of items is refused before a blender is looked at.
bool CLoc30Smoothie::OnPointerUp(const Vector2& point, IItemNode* draggedBase)
{
  auto* dragged = dynamic_cast<CItemNode*>(draggedBase);
  if (!dragged)
    return false;
  CItemData& carried = dragged->GetItemData();
  const COutputItem* output = carried.m_pOutputItem;
  if (carried.m_eNodeState != ITEM_NODE_DRAGGED || !output || output->m_eOutput != COutputItem::OUTPUT_INGREDIENT ||
      carried.m_held.size() != 1)
    return false;
  // The grab offset moves the tested point from the pointer to the carried item.
  const Vector2 at{point.x + dragged->m_grabOffset.x, point.y + dragged->m_grabOffset.y};
  const int capacity = m_iPreorderCapacity;
  for (CLoc30SmoothieNode* blender : m_SmoothieNodes) {
    // A blender that is missed, or that refuses the fruit below, does not end the search; the next
    // one is tried.
    if (!blender->HitTest(at) || !blender->m_bShown || !blender->m_bActive || !blender->m_bEnabled)
      continue;
    blender->m_bFading = false;
    CItemNode* preorder = blender->m_pPreorderNode;
    CItemData& queue = preorder->GetItemData();
    const int queued = int(queue.m_held.size());
    const CItemData& inside = blender->GetItemData();
    // With capacity 2, a jar that is not busy takes a fruit at 0 or 1 queued. A busy jar in the
    // working state takes one at 0 queued (0 < 1) and refuses at 1 (1 < 1 fails). A busy jar in
    // another state refuses.
    const bool busy = inside.m_eNodeState != ITEM_NODE_IDLE && inside.m_iCookStage != 2;
    const bool finished = inside.m_eNodeState == ITEM_NODE_WORKING;
    // The queue holds only fruits, while the jar holds the base that comes
    // first in the recipe: a stacking-order test on the queue alone refuses
    // every fruit. Dishes here are matched by item counts, so the fruit need
    // only be one the queue's candidates take.
    if (!queue.HasItem({carried.m_held.front().item, carried.m_eCondition}) ||
        !((!busy && queued < capacity) || (finished && queued < capacity - 1)))
      continue;
    const COutputItem* fruit = carried.m_held.front().item;
    // The layer depends on the queue before the fruit joins it: the first goes to "Bottom", the
    // second to "Top". Over a busy jar in the working state the first is drawn at "Top".
    if ((busy || queued >= capacity) && finished && queued == 0)
      blender->ShowIngredientPart(true, fruit, "Top");
    else
      blender->ShowIngredientPart(true, fruit, queued == 0 ? "Bottom" : "Top");
    // The fruit enters the queue even when it can go straight in, since MovePreorderItem takes its
    // item from there.
    queue.AddItem(carried.m_held.front());
    // From here the dragged node counts as used, so a second release of it fails the state test at
    // the start.
    carried.m_eNodeState = ITEM_NODE_USED;
    dragged->m_bTakeable = true;
    SendApparatusEvent(EUserEventType::Placed, output, blender->GetPlaceNumber());
    // The order matters: the search needs the fruit inside the blender, and StartBlending reads
    // the last held item.
    if (AcceptsNow(fruit, blender)) {
      MovePreorderItem(preorder, blender);
      FindDish(blender);
      StartBlending(blender);
    }
    blender->RefreshIdleParts();
    return true;
  }
  return false;
}

// First in, first out: the oldest queued fruit becomes the newest held item, which StartBlending
// then picks up. An empty queue changes nothing.
void CLoc30Smoothie::MovePreorderItem(CItemNode* preorder, CLoc30SmoothieNode* blender)
{
  std::vector<SItemRecord>& queue = preorder->GetItemData().m_held;
  if (queue.empty())
    return;
  blender->GetItemData().AddItem(queue.front());
  queue.erase(queue.begin());
}

void CLoc30Smoothie::StartBlending(CLoc30SmoothieNode* blender)
{
  CItemData& inside = blender->GetItemData();
  blender->SetOutput(const_cast<COutputItem*>(LastHeld(inside)));
  blender->m_bActive = true;
  inside.m_eNodeState = ITEM_NODE_PLACED;
  // Each fruit starts its timing from zero, the second one too.
  blender->m_fWorkTimer = 0.0f;
  ResetTakeMoneyOrder();
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, inside.m_pOutputItem, blender->GetPlaceNumber());
  PlaySound(APPARATUS_SOUND_STARTED, true);
  PlaySound(APPARATUS_SOUND_WORKING, false);
}

// Takes the last held item off the "Bottom" layer before the queue is drawn. Two queued fruits
// land on "Bottom" and "Top" in queue order; one alone lands on "Bottom".
void CLoc30Smoothie::ShowQueuedLayers(CLoc30SmoothieNode* blender)
{
  blender->ShowIngredientPart(false, LastHeld(blender->GetItemData()), "Bottom");
  const std::vector<SItemRecord>& queue = blender->m_pPreorderNode->GetItemData().m_held;
  const char* layers[] = {"Bottom", "Top"};
  for (size_t i = 0; i < queue.size() && i < 2; ++i)
    blender->ShowIngredientPart(true, queue[i].item, layers[i]);
}

// UpdatePlace calls this with markWaiting at stage 2, OnItemUsed without it. An empty queue ends
// the call early, after setting m_bFading if asked.
void CLoc30Smoothie::PromotePreorder(int place, bool markWaiting)
{
  CLoc30SmoothieNode* blender = FindSmoothieNode(place);
  if (!blender || !blender->m_pPreorderNode)
    return;
  CItemNode* preorder = blender->m_pPreorderNode;
  const int queued = int(preorder->GetItemData().m_held.size());
  if (queued == 0) {
    if (markWaiting)
      blender->m_bFading = true;
    return;
  }
  const CItemData& inside = blender->GetItemData();
  if (IsDish(inside.m_pOutputItem)) {
    // The smoothie waits to be taken; the queue stays.
    blender->m_bFading = false;
    ShowQueuedLayers(blender);
    blender->RefreshIdleParts();
    return;
  }
  // An inactive place, an idle one or one at stage 2 counts as free for the next fruit.
  const bool free = !blender->m_bActive || inside.m_eNodeState == ITEM_NODE_IDLE || inside.m_iCookStage == 2;
  if (!free || queued >= m_iPreorderCapacity)
    return;
  blender->m_bFading = false;
  // Drawn before the move, because MovePreorderItem erases the front fruit from the queue the
  // layers are read from.
  ShowQueuedLayers(blender);
  blender->RefreshIdleParts();
  MovePreorderItem(preorder, blender);
  FindDish(blender);
  StartBlending(blender);
}

// Stages 0, 2 and 3 have steps of their own; another value just refreshes the condition effects.
// The effects are interrupted first, so those of the stage before do not run on under the new
// ones.
void CLoc30Smoothie::UpdatePlace(CItemNode* node, int stage)
{
  CItemData& item = node->GetItemData();
  const int place = node->GetPlaceNumber();
  item.InterruptEffects();
  item.UpdateConditionEffects(stage, true);
  // A part without a place number (-1) belongs to each place, so a change at one place also
  // switches it.
  auto ofPlace = [place](const SCookerStatePart& part) {
    const int partPlace = GetPropertyPlaceNR(part.object);
    return partPlace == -1 || partPlace == place;
  };
  if (stage == 0) {
    // Shows the "Active" parts and hides those of other states, "Burning" included.
    for (SCookerStatePart& part : m_lStateParts)
      if (ofPlace(part))
        part.object->SetVisible(Is(GetPropertyApparatusState(part.object), "Active"));
    StartActiveEmitters(place, false);
    StopPlaceEmitters(place);
    TintPlace(place, 0);
  } else if (stage == 2) {
    PlaySound(APPARATUS_SOUND_FINISHED, true);
    // Stopped before PromotePreorder, which may start the next fruit and its working sound; the
    // other way round the new sound would be cut off.
    StopSound(APPARATUS_SOUND_WORKING, false);
    PromotePreorder(place, true);
    StartFinishedEmitters(place);
    TintPlace(place, 2);
  } else if (stage == 3) {
    if (IAchievementManager* achievements = m_pcGameData ? m_pcGameData->GetAchievementsMan() : nullptr)
      achievements->OnGameEvent(int(EAchievementEvent::DishBurned));
    PlaySound(APPARATUS_SOUND_BURNED, true);
    for (SCookerStatePart& part : m_lStateParts)
      if (ofPlace(part)) {
        // Parts in a state other than these two keep their visibility, unlike at stage 0.
        const char* state = GetPropertyApparatusState(part.object);
        if (Is(state, "Active"))
          part.object->SetVisible(false);
        else if (Is(state, "Burning"))
          part.object->SetVisible(true);
      }
    StopActiveEmitters(place);
    StartPlaceEmitters(place);
  }
}

void CLoc30Smoothie::OnItemUsed(int place)
{
  CCooker::OnItemUsed(place);
  CLoc30SmoothieNode* blender = FindSmoothieNode(place);
  if (!blender)
    return;
  blender->m_bActive = true;
  blender->PlayGlassAnimation("Empty", true);
  // The accepted items are collected for the emptied blender before the queue is asked for its
  // next fruit.
  FindDish(blender);
  PromotePreorder(place, false);
}

void CLoc30Smoothie::StartDragItem(IItemNode* base, const Vector2& point, IItemNode** dragSlot)
{
  CCooker::StartDragItem(base, point, dragSlot);
  if (!m_pDragNode)
    return;
  // A smoothie is carried by its glass, right under the pointer.
  const CItemData::ObjectList& shown = m_pDragNode->GetItemData().m_objects;
  // Pictures without "IngredientPosition" stand for the glass here. If none is visible, the home
  // and grab offset left by the base drag are kept.
  if (std::none_of(shown.begin(), shown.end(), [](const SItemObject* r) {
        return r->visible && !r->object->HasProperty("IngredientPosition");
      }))
    return;
  if (auto* blender = dynamic_cast<CLoc30SmoothieNode*>(base))
    m_pDragNode->m_home = blender->GetGlassOffset();
  m_pDragNode->m_grabOffset = {0.0f, 0.0f};
}

// Hands the place over to the drag node: the place goes inactive and takeable, the drag node
// active and not takeable. No content is copied here, so the drag node must already hold the item
// when ShowDragPictures reads it.
void CLoc30Smoothie::TakeItem(CItemNode* place)
{
  if (auto* blender = dynamic_cast<CLoc30SmoothieNode*>(place))
    blender->SetGlassVisible(false);
  CItemData& carried = m_pDragNode->GetItemData();
  if (carried.m_pOutputObject)
    carried.m_pOutputObject->SetVisible(true);
  m_pDragNode->m_bActive = true;
  m_pDragNode->m_iPlace = place->GetPlaceNumber();
  carried.m_eNodeState = ITEM_NODE_DRAGGED;
  place->m_bActive = false;
  place->m_bTakeable = true;
  m_pDragNode->m_bTakeable = false;
  ShowDragPictures();
}

void CLoc30Smoothie::ShowDragPictures()
{
  CItemData& carried = m_pDragNode->GetItemData();
  const int level = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  const COutputItem* output = carried.m_pOutputItem;
  if (IsDish(output)) {
    for (SItemObject* record : carried.m_objects)
      record->visible = GetPropertyIngredientUpgrade(record->object) == level &&
                        Is(GetPropertyDish(record->object), output->GetName());
    return;
  }
  // The pictures of the last fruit remain.
  const int restaurant = GetLocationNr();
  // Each pass sets the visibility of the whole list, so later items overwrite earlier ones: with
  // base, A and B held, the pictures for B stay. With nothing but the base held, the pictures are
  // left as they were.
  for (const SItemRecord& held : carried.m_held) {
    if (!held.item || held.item == m_pcBaseIngredient)
      continue;
    for (SItemObject* record : carried.m_objects)
      record->visible = GetPropertyIngredientUpgrade(record->object) == level &&
                        Is(GetPropertyIngredientLoc(record->object, restaurant), held.item->GetName());
  }
}

void CLoc30Smoothie::ResetForLevel()
{
  // The carried scene may still be visible from a drag cut short by the reset, so it is hidden
  // here.
  if (m_pDragNode && m_pDragNode->GetItemData().m_pOutputObject)
    m_pDragNode->GetItemData().m_pOutputObject->SetVisible(false);
  for (CLoc30SmoothieNode* blender : m_SmoothieNodes)
    blender->ClearPresentation();
  CCooker::ResetForLevel();
}

} // namespace Ovenfly
