/*
 * Runs an appliance whose places hold the cooked base ingredient together with whatever the player
 * drops on them, plus one drag node for the item in the hand. The nodes have to be created before
 * layout objects are bound, because binding hands pictures to their item states. A tap starts a
 * batch or picks up an item, Update waits for the cook to end, and FillPlaces then spreads the
 * portions. Picking up only copies: the place keeps its contents with m_bTakeable set until
 * OnItemArrived restores it or OnItemUsed empties it.
 */
#include "Src/Apparatus/ovAutoCookerCombiner.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {
namespace {

using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

} // namespace

CAutoCookerCombiner::~CAutoCookerCombiner()
{
  // The base deletes the nodes; their item states are this kind's.
  auto release = [](IItemNode* node) {
    // The base destructor runs after this one, so the nodes are still valid here. Once this is
    // done they hold a dead item pointer that nothing may follow.
    node->GetItemData().Clear();
    delete &node->GetItemData();
  };
  std::for_each(m_lItemNodes.begin(), m_lItemNodes.end(), release);
  // The drag node is null if CreateItemNodes never ran.
  if (m_pcDragNode)
    release(m_pcDragNode);
}

bool CAutoCookerCombiner::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  // A true result from the base means the object is already dealt with. The return value here is
  // false on every path, so callers can't learn from it whether the object was used.
  if (CApparatus::BindLayoutObject(object, kitchen))
    return false;
  const char* part = GetPropertyApparatusPart(object);
  // Objects with a PlaceNR belong to one place and the rest to the machine as a whole. A number
  // that matches no node is dropped silently.
  if (object->HasProperty("PlaceNR")) {
    const int place = GetPropertyPlaceNR(object);
    for (IItemNode* base : m_lItemNodes) {
      auto* node = static_cast<CApparatusNode*>(base);
      if (node->m_iPlace != place)
        continue;
      CItemData& item = node->GetItemData();
      if (Is(part, "SelectionZone")) {
        node->SetSelectionZone(object);
      } else if (Is(part, "Output")) {
        AcquireSubLayout(object);
        object->SetVisible(true);
        item.ShowIngredientObject(object);
        // The first Output object of a place becomes its main picture and gets the delegate;
        // further ones are only passed to ShowIngredientObject.
        if (!item.m_pOutputObject) {
          item.m_pOutputObject = object;
          AttachSubstituteDelegate(kitchen, object, node);
        }
      }
    }
    return false;
  }
  // Objects without an ApparatusPart count as machine parts too. RefreshVisibleParts later decides
  // which of them suit the current levels.
  if (!object->HasProperty("ApparatusPart") || Is(part, "TableIngredient")) {
    AddPart(object);
  } else if (Is(part, "SelectionZone")) {
    m_pSelectionZone = object;
    // HitTest works on this quad and not on the object, so a zone that moves later needs its quad
    // read again.
    GetSelectionQuad(*object, m_aSelectionQuad);
  } else if (Is(part, "DragableItem") && m_pcDragNode) {
    CItemData& drag = m_pcDragNode->GetItemData();
    drag.ShowIngredientObject(object);
    if (!drag.m_pOutputObject)
      drag.m_pOutputObject = object;
    if (object->GetTypeID() == L::OBJECT_LAYOUT2D) {
      object->SetVisible(true);
      // The flag limits the delegate to one 2D layout, even if several DragableItem objects are
      // bound.
      if (!m_bDragDelegateBound) {
        AttachSubstituteDelegate(kitchen, object, DragNode());
        m_bDragDelegateBound = true;
      }
    }
  }
  return false;
}

// Creates the drag node and every place up to m_iMaxPlaceCount at once. Upgrades then only switch
// m_bShown, so node pointers and bound pictures survive a level change.
void CAutoCookerCombiner::CreateItemNodes()
{
  // The item state allocated here belongs to this class and is freed in its destructor, not by the
  // node.
  auto withItem = [this](CApparatusNode* node) {
    node->m_pItemData = new CItemData;
    node->m_pItemData->Init(m_pcLocationData, this);
    return node;
  };
  CApparatusNode* drag = withItem(new CApparatusNode("AutoCookerCombiner_Dragable", this, true));
  drag->m_bShown = true;
  m_pcDragNode = drag;
  for (int i = 0; i < m_iMaxPlaceCount; ++i) {
    CApparatusNode* node =
        withItem(new CApparatusNode(("AutoCookerCombiner_" + std::to_string(i + 1)).c_str(), this, false));
    // With a PlaceCount of 2, indexes 0 and 1 (places 1 and 2) are shown and the others stay
    // hidden. An automatic machine shows all of them, and without an upgrade a manual one shows
    // none.
    node->m_bShown = IsAutomatic() || (m_pcUpgrade && i < m_pcUpgrade->PlaceCount);
    // Place numbers start at 1 while list indexes start at 0; lookups by place compare m_iPlace
    // and must not use the number as an index.
    node->m_iPlace = i + 1;
    FillItemOutputs(node->GetItemData());
    node->GetItemData().UpdateAcceptedItems();
    m_lItemNodes.push_back(node);
  }
}

bool CAutoCookerCombiner::SetUpgradeLevel(int level, bool force)
{
  // The callback reads m_pcUpgrade without a check, so it relies on ApplyUpgradeLevel running it
  // only with an upgrade set.
  return ApplyUpgradeLevel(level, force, [this] {
    // A cooking time of 4 seconds with 3 places gives 60 / 4 * 3 = 45 items per minute. A time of
    // zero would divide by zero, so the previous rate is kept.
    if (m_pcUpgrade->CookingTime > 0.0f)
      m_fItemsPerMinute = 60.0f / m_pcUpgrade->CookingTime * float(m_pcUpgrade->PlaceCount);
    for (size_t i = 0; i < m_lItemNodes.size(); ++i)
      Place(i)->m_bShown = IsAutomatic() || int(i) < m_pcUpgrade->PlaceCount;
  });
}

void CAutoCookerCombiner::RefreshVisuals()
{
  // This has to come first, since ShowStateParts walks the list that is rebuilt here.
  RefreshVisibleParts();
  // This also sets m_eCookState to idle, so refreshing the visuals in the middle of a batch takes
  // the machine out of its cooking state.
  ShowStateParts(COOK_IDLE);
  RuleOutBreakdownsWithoutParts();
  CApparatus::RefreshVisuals();
}

void CAutoCookerCombiner::RefreshPresentation()
{
  CApparatus::RefreshPresentation();
  // OnTap doesn't start an automatic machine, so its cooking is started here.
  if (IsAutomatic())
    StartCooking(true);
}

void CAutoCookerCombiner::OnItemReleased(IItemNode* node)
{
  // The drag node carries the number of the place its item came from, set by TakeItem or moved on
  // by FillPlaces, so the item goes back there.
  if (node == m_pcDragNode)
    OnItemArrived(node->GetPlaceNumber());
}

// Puts a carried item back. The place never lost its contents, so restoring its flags and picture
// is enough, and the copy in the drag node is thrown away.
void CAutoCookerCombiner::OnItemArrived(int place)
{
  for (size_t i = 0; i < m_lItemNodes.size(); ++i) {
    CApparatusNode* node = Place(i);
    if (node->m_iPlace != place)
      continue;
    node->m_bActive = true;
    node->m_bTakeable = false;
    node->GetItemData().m_eNodeState = ITEM_NODE_IDLE;
    if (IObject* output = node->GetItemData().m_pOutputObject)
      output->SetVisible(true);
    break;
  }
  // The hand is cleared even when no place has the given number.
  CItemData& drag = m_pcDragNode->GetItemData();
  drag.Reset();
  if (drag.m_pOutputObject)
    drag.m_pOutputObject->SetVisible(false);
  m_pcDragNode->Reset();
}

void CAutoCookerCombiner::ReleaseResources()
{
  // When the guard refuses, nothing is released. AcquireResources mirrors this method, so a
  // resource added to one must be added to the other.
  if (!ReleaseGuarded())
    return;
  ForLevelParts(ReleaseLayoutPart);
  for (IItemNode* node : m_lItemNodes)
    node->GetItemData().ReleaseVisibleResources();
  m_pcDragNode->GetItemData().ReleaseVisibleResources();
}

void CAutoCookerCombiner::AcquireResources()
{
  if (!AcquireGuarded())
    return;
  ForLevelParts(RequestLayoutPart);
  for (IItemNode* node : m_lItemNodes)
    node->GetItemData().RequestVisibleResources();
  m_pcDragNode->GetItemData().RequestVisibleResources();
}

// Changes only the item state. Node flags and the output picture are left alone, so callers reset
// those themselves.
void CAutoCookerCombiner::EmptyPlace(CApparatusNode* node)
{
  CItemData& item = node->GetItemData();
  item.m_held.clear();
  // The accepted list is worked out after the outputs have been refilled, in the same order as in
  // CreateItemNodes.
  FillItemOutputs(item);
  item.UpdateAcceptedItems();
}

// Finishes a pick-up whose item was consumed: the source place is emptied for good and the hand is
// cleared.
void CAutoCookerCombiner::OnItemUsed(int place)
{
  bool matched = false;
  for (size_t i = 0; i < m_lItemNodes.size(); ++i) {
    CApparatusNode* node = Place(i);
    if (node->m_iPlace != place)
      continue;
    matched = true;
    CItemData& item = node->GetItemData();
    if (item.m_pOutputObject) {
      node->Reset();
      item.Reset();
      // The picture is used after item.Reset(), so Reset must leave m_pOutputObject in place.
      // ResetForLevel relies on the same thing.
      item.m_pOutputObject->SetVisible(false);
      item.m_pOutputItem = nullptr;
    }
    EmptyPlace(node);
  }
  m_pcDragNode->Reset();
  CItemData& drag = m_pcDragNode->GetItemData();
  if (drag.m_pOutputObject) {
    drag.Reset();
    drag.m_pOutputObject->SetVisible(false);
  }
  // FillPlaces lets an automatic machine go idle once no shown place is free. The place emptied
  // above gives it room, so the cycle restarts here, provided the last one is over.
  if (matched && IsAutomatic() && IsAutomaticCycleOver()) {
    StartWorking(true);
    StartCooking(true);
  }
}

// Drops every pointer to layout objects but keeps the nodes and their item states, so another
// layout can be bound to them.
void CAutoCookerCombiner::UnbindLayout()
{
  CApparatus::UnbindLayout();
  m_pSelectionZone = nullptr;
  m_lParts.clear();
  m_lVisibleParts.clear();
  m_lDragableParts.clear();
  for (IItemNode* node : m_lItemNodes)
    node->GetItemData().ClearObjects();
  m_pcDragNode->GetItemData().ClearObjects();
}

void CAutoCookerCombiner::Update(const Vector2& pointer, float dt)
{
  const bool automatic = IsAutomatic();
  if (!automatic)
    UpdateVisibleEffects(dt);
  // A disabled machine stops its batch timer and keeps the time already cooked. The drag node is
  // updated outside this block, so an item in the hand keeps moving.
  if (m_bEnabled) {
    if (m_eCookState == COOK_COOKING) {
      if (automatic ? IsAutomaticCycleOver() : AdvanceBatchTimer(dt)) {
        const SAutomaticPart* part = GetAutomaticPart();
        // Without a level record an automatic machine gets a count of 0. FillPlaces then fills
        // nothing but still finishes the cook.
        FillPlaces(automatic ? (part && part->levelRecord ? part->levelRecord->PlaceCount : 0) : BatchSize());
      }
    } else if (m_eCookState != COOK_IDLE) {
      ZARN_FATAL("%s m_pcItemData->m_eState not defined", GetName());
    }
    if (!automatic)
      UpdateDelayedActive(dt);
    CApparatus::Update(pointer, dt);
  }
  DragNode()->Update(pointer, dt);
}

// Gives out at most n portions in list order, then ends the cook; portions that find no place are
// lost. With n = 2 and three shown places, the first already holding the base ingredient, places 2
// and 3 are filled.
void CAutoCookerCombiner::FillPlaces(int n)
{
  const SItemRecord cooked{m_pcBaseIngredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f};
  // A place wants a portion only while its accepted list still names the base ingredient without a
  // condition, so one that already has its base is passed over.
  auto takesBase = [this](const CItemData& item) {
    return std::any_of(item.m_accepted.begin(), item.m_accepted.end(), [this](const SItemRecord& record) {
      return record.item == m_pcBaseIngredient && record.condition == ITEM_CONDITION_NONE;
    });
  };
  auto fill = [&](CApparatusNode* node) {
    // n is captured by reference, so each fill brings the loop below closer to its end.
    --n;
    node->m_bActive = true;
    CItemData& item = node->GetItemData();
    item.m_iCookStage = 2;
    // The event and the task below read m_pOutputItem, so the portion has to be combined first. If
    // no output item results, no dish is reported.
    item.CombineItem(cooked, node->m_iPlace);
    if (!IsAutomatic())
      StartFinishedEmitters(node->m_iPlace);
    SendApparatusEvent(EUserEventType::Cooked, item.m_pOutputItem, node->m_iPlace);
    if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
      if (item.m_pOutputItem)
        tasks->OnDishMade(item.m_pOutputItem->GetName(), item.m_pOutputItem);
  };
  for (size_t i = 0; i < m_lItemNodes.size() && n > 0; ++i) {
    CApparatusNode* node = Place(i);
    // A hidden place uses up no portion.
    if (!node->m_bShown)
      continue;
    if (!node->m_bTakeable && takesBase(node->GetItemData())) {
      fill(node);
      continue;
    }
    CApparatusNode* next = i + 1 < m_lItemNodes.size() ? Place(i + 1) : nullptr;
    // The item from this place is in the hand and the next place is free, so the item's home moves
    // one place on and this place gets the portion. The step can repeat: with the item from place
    // 1 in the hand, places 2 and 3 free and n = 2, places 1 and 2 are filled and the drag node
    // ends with place 3 as home.
    if (m_bOnCookIgnoreDragingPlace && node->m_bTakeable && next && next->m_bShown && !next->m_bActive) {
      DragNode()->m_iPlace = next->m_iPlace;
      if (const IObject* output = next->GetItemData().m_pOutputObject)
        DragNode()->m_home = output->GetOffset();
      next->m_bTakeable = true;
      node->m_bTakeable = false;
      fill(node);
    }
  }
  FinishCooking(true);
  if (!IsAutomatic())
    return;
  for (IItemNode* base : m_lItemNodes) {
    auto* node = static_cast<CApparatusNode*>(base);
    // A shown place that is neither active nor waiting for its item to return is free, so an
    // automatic machine goes straight into another cycle.
    if (node->m_bShown && !node->m_bActive && !node->m_bTakeable) {
      StartWorking(true);
      StartCooking(true);
      return;
    }
  }
  // Reached only when no shown place is free. The machine now rests until OnItemUsed starts it
  // again.
  StopSound(APPARATUS_SOUND_AUTOMATIC_STARTED, true);
}

Vector2 CAutoCookerCombiner::GetPartPosition(const char* part, int place)
{
  // Place -1 asks about the machine itself, where only the SelectionZone has a position. Any other
  // part, or an unbound zone, gives the origin.
  if (place == -1)
    return Is(part, "SelectionZone") && m_pSelectionZone ? m_pSelectionZone->GetPosition() : Vector2{0.0f, 0.0f};
  const IObject* output = nullptr;
  for (IItemNode* node : m_lItemNodes)
    if (node->GetPlaceNumber() == place)
      output = node->GetItemData().m_pOutputObject;
  // A place without an output picture has no position to give.
  return output ? output->GetPosition() : Vector2{0.0f, 0.0f};
}

bool CAutoCookerCombiner::HitTest(const Vector2& point) const { return IsPointInQuad(point, m_aSelectionQuad); }

void CAutoCookerCombiner::SetDrawScale(CApparatusNode* node, float scale)
{
  // Pointer moves arrive constantly, so an unchanged scale returns before the marks are cleared.
  // The exact float comparison works because OnPointerMove passes just two constants.
  if (node->m_fDrawScale == scale)
    return;
  node->ClearObjectMarks();
  node->m_fDrawScale = scale;
}

bool CAutoCookerCombiner::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  CApparatusNode* highlighted = nullptr;
  // The cast yields null for an empty hand or a foreign node type. No place is then highlighted,
  // and the loop below sets every scale back to 1.
  if (auto* carried = dynamic_cast<CApparatusNode*>(dragged)) {
    const Vector2 at = DropPoint(point, *carried);
    for (IItemNode* base : m_lItemNodes) {
      auto* node = static_cast<CApparatusNode*>(base);
      if (!node->m_bEnabled)
        continue;
      if (node->HitTest(at) && node->m_bActive && !node->m_bTakeable &&
          node->GetItemData().GetStackLevel(carried->GetItemData()).accepted) {
        highlighted = node;
        break;
      }
    }
  }
  for (IItemNode* base : m_lItemNodes) {
    auto* node = static_cast<CApparatusNode*>(base);
    if (node == highlighted) {
      // The sound plays only on entering a place: the scale is still 1.0 on the first move and
      // already 1.1 on the next. The test must therefore stay ahead of SetDrawScale.
      if (node->m_fDrawScale < kHighlightScale)
        PlaySound(APPARATUS_SOUND_OBJ_DRAGED, true);
      SetDrawScale(node, kHighlightScale);
    } else {
      SetDrawScale(node, 1.0f);
    }
  }
  return false;
}

bool CAutoCookerCombiner::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  // The base gets the first chance to handle the release, and a true from it ends the drop here.
  if (CApparatus::OnPointerUp(point, dragged))
    return true;
  auto* carried = dynamic_cast<CApparatusNode*>(dragged);
  if (!carried)
    return false;
  CItemData& item = carried->GetItemData();
  const bool dish = item.m_pOutputItem && item.m_pOutputItem->m_eOutput == COutputItem::OUTPUT_DISH;
  if (item.m_eNodeState != ITEM_NODE_DRAGGED || (dish && !m_bAcceptsDishes))
    return false;
  const Vector2 at = DropPoint(point, *carried);
  for (IItemNode* base : m_lItemNodes) {
    auto* node = static_cast<CApparatusNode*>(base);
    CItemData& place = node->GetItemData();
    // A place without an output item, such as one still waiting for its base ingredient, takes a
    // drop only if m_bBaseIngredientOptional is set.
    if (!node->HitTest(at) || !node->m_bShown || !node->m_bEnabled || node->m_bTakeable ||
        !place.GetStackLevel(item).accepted || !(place.m_pOutputItem || m_bBaseIngredientOptional))
      continue;
    // The records are merged one at a time, so a carried item made of several ingredients adds
    // each of them to the place.
    for (const SItemRecord& held : item.m_held)
      place.CombineItem(held, node->m_iPlace);
    node->m_bActive = true;
    ResetTakeMoneyOrder();
    // The carried item may come from another appliance, so the drop sound is played by its owner.
    if (CApparatus* from = carried->GetOwner())
      from->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
    // This only marks the carried item as consumed; its source place is not emptied here.
    item.m_eNodeState = ITEM_NODE_USED;
    return true;
  }
  return false;
}

void CAutoCookerCombiner::ResetItems() { ArmPlaceEffects(); }

// A pointer at (100, 50) with a grab offset of (-10, 5) gives (90, 55). OnPointerMove and
// OnPointerUp share this, so the highlight and the drop test the same point.
Vector2 CAutoCookerCombiner::DropPoint(const Vector2& point, CApparatusNode& carried) const
{
  return {point.x + carried.m_grabOffset.x, point.y + carried.m_grabOffset.y};
}

// Returns the machine to its state at level start: all places empty, nothing in the hand, effects
// stopped.
void CAutoCookerCombiner::ResetForLevel()
{
  for (IItemNode* base : m_lItemNodes) {
    auto* node = static_cast<CApparatusNode*>(base);
    if (IsAutomatic())
      node->m_bShown = true;
    CItemData& item = node->GetItemData();
    if (item.m_pOutputObject && item.m_pOutputObject->IsVisible()) {
      item.Reset();
      item.m_pOutputObject->SetVisible(false);
      item.m_pOutputItem = nullptr;
    }
    node->Reset();
    EmptyPlace(node);
  }
  m_pcDragNode->Reset();
  if (IObject* output = m_pcDragNode->GetItemData().m_pOutputObject)
    output->SetVisible(false);
  StopVisibleEffects();
  // An automatic machine begins cooking at once and a manual one goes idle, both without their
  // start or finish sounds.
  if (IsAutomatic())
    StartCooking(false);
  else
    FinishCooking(false);
  // With the timer at zero, the fade-out set by FinishCooking ends on its first
  // UpdateDelayedActive step, so no DelayedActive part lingers.
  m_fFadeTimer = 0.0f;
}

// Tries the repair button, then starting the machine, then picking up an item. A tap in the zone
// of an idle manual machine starts it before any place is looked at.
int CAutoCookerCombiner::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  // Only the repair button and the start depend on this test. Items can still be picked up when it
  // fails, as long as their own node is enabled.
  if (m_iRepairState != REPAIR_REPAIRED && m_bEnabled) {
    if (TapRepairButton(point))
      return kTapUsed;
    if (HitTest(point) && m_eCookState == COOK_IDLE && !IsAutomatic()) {
      StartCooking(true);
      return kTapUsed;
    }
  }
  auto takeable = [&point](IItemNode* base) {
    auto* node = static_cast<CApparatusNode*>(base);
    return node->HitTest(point) && node->m_bShown && !node->m_bTakeable && node->m_bEnabled &&
           node->GetItemData().m_pOutputItem;
  };
  IItemNode* found = nullptr;
  // This matters when several places lie under the point: with places 1 and 2 both hit, the
  // forward search takes 1 and the reverse search takes 2.
  if (m_bReverseOutputTake) {
    auto it = std::find_if(m_lItemNodes.rbegin(), m_lItemNodes.rend(), takeable);
    found = it == m_lItemNodes.rend() ? nullptr : *it;
  } else {
    auto it = std::find_if(m_lItemNodes.begin(), m_lItemNodes.end(), takeable);
    found = it == m_lItemNodes.end() ? nullptr : *it;
  }
  if (!found)
    return kTapNotHandled;
  auto* taken = static_cast<CApparatusNode*>(found);
  // TakeItem is virtual, so a subclass can change what picking up does without replacing OnTap.
  HandOutItem(*DragNode(), *taken, dragSlot, [this, taken] { TakeItem(taken); });
  return kTapDragStarted;
}

void CAutoCookerCombiner::TakeItem(CApparatusNode* place)
{
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
  CApparatusNode* drag = DragNode();
  CItemData& from = place->GetItemData();
  CItemData& to = drag->GetItemData();
  // A copy and not a move: the place keeps its contents, so a cancelled drag can be undone by
  // OnItemArrived.
  from.CopyTo(to);
  drag->m_bActive = true;
  if (from.m_pOutputObject) {
    from.m_pOutputObject->SetVisible(false);
    // The dragged picture starts exactly where the place's picture was, and that spot is also its
    // home.
    drag->m_home = drag->m_current = from.m_pOutputObject->GetOffset();
  }
  place->m_bActive = false;
  drag->m_iPlace = place->m_iPlace;
  // Set after CopyTo, so that the copy can't overwrite it. OnPointerUp refuses any item that is
  // not in this state.
  to.m_eNodeState = ITEM_NODE_DRAGGED;
  place->m_bTakeable = true;
  drag->m_bTakeable = false;
  for (const SItemRecord& held : from.m_held)
    to.ShowItemSprites(held);
}

} // namespace Ovenfly
