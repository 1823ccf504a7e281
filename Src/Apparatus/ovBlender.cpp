/*
 * Takes one ingredient at a time, runs a timer on it and lets the finished drink be dragged away
 * or put back. ReceiveItem stores the ingredient on the single place node and StartBlending starts
 * the run; Update counts m_fWorkTimer until FinishBlending, after which OnTap copies the drink to
 * the drag node. From there OnItemUsed empties the place, or OnItemReleased and OnItemArrived put
 * the drink back. m_bIdle is 1 both for an empty jug and for a waiting drink, so m_eApparatusState
 * has to tell the two apart. CreateItemNodes must run before BindLayoutObject, which skips parts
 * whose node does not exist.
 */
#include "Src/Apparatus/ovBlender.h"

#include <algorithm>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovStateSpines.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovLocations.h"
#include "Src/Game/ovNames.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;
using L::IObject;

} // namespace

// The one place gets number 1, the value PlaceNR must carry in the layout and the one
// OnItemArrived and OnItemUsed compare with.
void CBlender::CreateItemNodes()
{
  m_pcKindDragNode = new CBlenderNode("BlenderNodeDragable", this, true, 1);
  m_pcKindDragNode->m_bShown = true;
  m_pcDragNode = m_pcKindDragNode;
  m_pcPlaceNode = new CBlenderNode("BlenderNode", this, false, 1);
  m_pcPlaceNode->m_iPlace = 1;
  m_pcPlaceNode->m_bShown = true;
  FillItemOutputs(m_pcPlaceNode->GetItemData());
  m_pcPlaceNode->GetItemData().UpdateAcceptedItems();
  m_lItemNodes.push_back(m_pcPlaceNode);
}

// Sorts one layout object: without an ApparatusPart it becomes a level part for ShowStateParts,
// with no PlaceNR or one below 1 it belongs to the machine or the drag node, and with PlaceNR 1 to
// the place. True comes only from the base class; whatever is bound here still returns false.
bool CBlender::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  if (CApparatus::BindLayoutObject(object, kitchen))
    return true;
  if (!object->HasProperty("ApparatusPart")) {
    m_lLevelParts.push_back(object);
    return false;
  }
  const char* part = GetPropertyApparatusPart(object);
  const int place = object->HasProperty("PlaceNR") ? GetPropertyPlaceNR(object) : -1;
  if (place < 1) {
    if (Is(part, "SelectionZone")) {
      GetSelectionQuad(*object, m_aSelectionQuad);
    } else if (Is(part, "RenderNode") && m_pcKindDragNode) {
      object->SetVisible(true);
      m_bDragBound = true;
      AttachSubstituteDelegate(kitchen, object, m_pcKindDragNode);
    } else if (Is(part, "DragableItem") && m_pcKindDragNode) {
      m_pcKindDragNode->GetItemData().ShowIngredientObject(object);
      // A nested layout attaches the drag node only if nothing has done so yet.
      if (object->GetTypeID() == L::OBJECT_LAYOUT2D && !m_bDragBound) {
        m_bDragBound = true;
        object->SetVisible(true);
        AttachSubstituteDelegate(kitchen, object, m_pcKindDragNode);
      }
    }
    return false;
  }
  if (!m_pcPlaceNode || place != m_pcPlaceNode->m_iPlace)
    return false;
  CItemData& item = m_pcPlaceNode->GetItemData();
  if (Is(part, "SelectionZone")) {
    item.m_pSelectionObject = object;
    m_pcPlaceNode->SetSelectionZone(object);
  } else if (Is(part, "Output")) {
    AcquireSubLayout(object);
    object->SetVisible(false);
    item.ShowIngredientObject(object);
    // The first Output decides where the place is drawn; later ones only join the ingredient
    // pictures. A nested layout is not stored in m_pOutputObject, so users of that pointer test it
    // for null.
    if (!m_bPlaceBound) {
      m_bPlaceBound = true;
      if (object->GetTypeID() != L::OBJECT_LAYOUT2D)
        item.m_pOutputObject = object;
      AttachSubstituteDelegate(kitchen, object, m_pcPlaceNode);
    }
  }
  return false;
}

void CBlender::RefreshVisuals()
{
  CApparatus::RefreshVisuals();
  ResetToIdle();
  // A Dummy place only marks where the drink stands.
  const IObject* mark = m_pcPlaceNode ? m_pcPlaceNode->GetItemData().m_pOutputObject : nullptr;
  if (mark && mark->GetTypeID() == L::OBJECT_DUMMY && m_pcKindDragNode)
    for (SItemObject* record : m_pcKindDragNode->GetItemData().m_objects)
      if (record->object)
        record->object->SetPosition(mark->GetPosition());
}

// Puts the machine into the one state in which ReceiveItem accepts an ingredient: m_bIdle 1
// together with APPARATUS_STATE_IDLE. The timer is cleared here because StartBlending does not do
// it.
void CBlender::ResetToIdle()
{
  m_bIdle = 1;
  m_eApparatusState = APPARATUS_STATE_IDLE;
  ShowStateParts("Idle");
  m_fWorkTimer = 0.0f;
  if (m_pcPlaceNode)
    m_pcPlaceNode->Reset();
}

void CBlender::RefreshPresentation()
{
  CApparatus::RefreshPresentation();
  ResetPartSpines();
  m_bIdle = 1;
}

// Parts of another upgrade level are left as they are, not hidden: at level 1 a part with
// ApparatusUpgrade 2 is skipped, one with 1 or none is handled. Of those, a part without
// ApparatusState is shown, one marked ApparatusEmpty is hidden, and the rest show only when their
// state name equals the given one.
void CBlender::ShowStateParts(const char* state)
{
  const int level = GetUpgradeLevel();
  for (IObject* part : m_lLevelParts) {
    const int upgrade = part->HasProperty("ApparatusUpgrade") ? GetPropertyApparatusUpgrade(part) : -1;
    if (upgrade >= 0 && upgrade != level)
      continue;
    if (!part->HasProperty("ApparatusState"))
      part->SetVisible(true);
    else if (GetPropertyApparatusEmpty(part))
      part->SetVisible(false);
    else
      part->SetVisible(Is(GetPropertyApparatusState(part), state));
    // A missing Loop property counts as looping.
    if (part->IsVisible() && part->GetTypeID() == L::OBJECT_EFFECT)
      StartPartEffect(part, !part->HasProperty("Loop") || GetPropertyLoop(part));
  }
}

void CBlender::ResetPartSpines() { Ovenfly::ResetPartSpines(m_lLevelParts); }

bool CBlender::PlayStateAnimation(int state, bool loop)
{
  return PlayPartStateAnimation(m_lLevelParts, state, loop, nullptr);
}

// The drink flew home: the drag node goes quiet and OnItemArrived shows the drink on its place
// again, using the place number StartDrag copied to the drag node.
void CBlender::OnItemReleased(IItemNode* node)
{
  auto* released = static_cast<CApparatusNode*>(node);
  released->m_bActive = false;
  CItemData& item = released->GetItemData();
  if (item.m_pOutputObject)
    item.m_pOutputObject->SetVisible(false);
  item.m_eNodeState = ITEM_NODE_IDLE;
  OnItemArrived(released->m_iPlace);
}

// Reverses StartDrag's flags on the place and calls FinishBlending to bring back the finished
// picture. For a returned drink m_bIdle is already 1, so the finish sound is not played again.
void CBlender::OnItemArrived(int place)
{
  if (!m_pcPlaceNode || place != m_pcPlaceNode->m_iPlace)
    return;
  m_pcPlaceNode->m_bActive = true;
  m_pcPlaceNode->m_bTakeable = false;
  CItemData& item = m_pcPlaceNode->GetItemData();
  if (item.m_pOutputObject)
    item.m_pOutputObject->SetVisible(true);
  if (!item.m_bOutputIsScene)
    for (SItemObject* record : item.m_objects)
      record->visible = true;
  FinishBlending();
  PlaySound(APPARATUS_SOUND_OBJ_DROPED, false);
}

void CBlender::AcquireResources()
{
  if (!AcquireGuarded())
    return;
  for (CBlenderNode* node : {m_pcPlaceNode, m_pcKindDragNode})
    if (node)
      node->GetItemData().RequestVisibleResources();
}

void CBlender::ReleaseResources()
{
  if (!ReleaseGuarded())
    return;
  for (CBlenderNode* node : {m_pcPlaceNode, m_pcKindDragNode})
    if (node)
      node->GetItemData().ReleaseVisibleResources();
}

// ResetToIdle is what reopens the machine: until it runs, the state stays APPARATUS_STATE_FINISHED
// and ReceiveItem refuses the next ingredient.
void CBlender::OnItemUsed(int place)
{
  if (!m_pcPlaceNode || place != m_pcPlaceNode->m_iPlace)
    return;
  ClearPlace(*m_pcPlaceNode);
  m_pcPlaceNode->GetItemData().StopEffects();
  ResetToIdle();
  RefreshPresentation();
}

// The override counts even when it is 0, in which case the run ends on the next Update.
float CBlender::WorkDuration() const
{
  return m_bDurationOverride ? m_fDurationOverride : GetCookingTime();
}

void CBlender::Update(const Vector2& pointer, float dt)
{
  if (m_eApparatusState == APPARATUS_STATE_ACTIVE) {
    m_fWorkTimer += dt;
    // FinishBlending leaves the active state and clears the timer, so Cooked goes out once per
    // run. With a duration of 3 and a dt of 0.5 that happens on the sixth update.
    if (m_fWorkTimer >= WorkDuration()) {
      FinishBlending();
      SendApparatusEvent(EUserEventType::Cooked, m_pcLastOutput, 1);
    }
  }
  // Stands after the finish check, so the frame that ends a run adds nothing. At a speed ratio of
  // 1, a second of work adds 0.0075.
  if (m_bIdle == 0 && GetLocationNr() == kCounterLocation)
    AddKitchenCounter(1345, LevelSpeedRatio() * dt * 0.0075f);
  for (CBlenderNode* node : {m_pcKindDragNode, m_pcPlaceNode})
    if (node)
      node->Update(pointer, dt);
  UpdatePartSpines(m_lLevelParts, dt);
  CApparatus::Update(pointer, dt);
}

// Returns silently, before the source plays its sound, unless the place is shown, enabled and free
// and the machine is in its idle state. Testing m_bIdle alone would not do, as it is also 1 while
// a finished drink waits.
void CBlender::ReceiveItem(CIngredient* ingredient, CApparatus* source)
{
  CBlenderNode* place = m_pcPlaceNode;
  if (!place || !place->m_bShown || !place->m_bEnabled || place->m_bTakeable || m_bIdle != 1 ||
      m_eApparatusState != APPARATUS_STATE_IDLE || place->m_bActive)
    return;
  place->GetItemData().AddItem(SItemRecord{ingredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f});
  const char* skin = ingredient && *ingredient->GetName() ? ingredient->GetName() : nullptr;
  for (IObject* part : m_lLevelParts)
    if (Ulmara::CSpineAnimation* animation = AnimationOf(part))
      animation->SetSkin(skin);
  // The item has to be on the place before the run starts, since FinishBlending finishes the drink
  // only when m_held is not empty.
  StartBlending();
  if (source)
    source->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
}

void CBlender::StartBlending()
{
  // Tested before the flag changes, so a call during a run does not start the sounds again.
  if (m_bIdle == 1) {
    PlaySound(APPARATUS_SOUND_STARTED, true);
    PlaySound(APPARATUS_SOUND_WORKING, false);
  }
  m_bIdle = 0;
  m_eApparatusState = APPARATUS_STATE_ACTIVE;
  ShowStateParts("Active");
  StartActiveEmitters(-1, false);
  PlayStateAnimation(APPARATUS_STATE_ACTIVE, false);
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, "", -1);
}

// Serves both the end of a run and a drink coming back to its place. Only the first finds m_bIdle
// at 0 and has a working sound to stop.
void CBlender::FinishBlending()
{
  if (m_bIdle == 0) {
    StopSound(APPARATUS_SOUND_WORKING, false);
    PlaySound(APPARATUS_SOUND_FINISHED, true);
  }
  m_bIdle = 1;
  m_eApparatusState = APPARATUS_STATE_FINISHED;
  ShowStateParts("Finished");
  m_fWorkTimer = 0.0f;
  m_bEmpty = false;
  StopActiveEmitters(-1);
  if (m_pcPlaceNode) {
    m_pcPlaceNode->m_bActive = true;
    // The place rests while the jug works, so its node never timed the
    // drink: it is finished here, once, and waits on its place from now
    // on, where it may spoil. A drink flown back is finished already.
    CItemData& item = m_pcPlaceNode->GetItemData();
    if (!item.m_held.empty() && item.m_iCookStage == 0)
      m_pcPlaceNode->FinishDrink();
  }
  PlayStateAnimation(APPARATUS_STATE_FINISHED, false);
}

// The repair button is tried first and uses up the tap. Otherwise the drink is handed out only
// when finished and standing on its place; m_bTakeable is true while it is away.
int CBlender::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  if (m_iRepairState != REPAIR_REPAIRED && m_bEnabled && TapRepairButton(point))
    return kTapUsed;
  CBlenderNode* place = m_pcPlaceNode;
  if (!place || m_bIdle != 1 || m_eApparatusState != APPARATUS_STATE_FINISHED || !place->HitTest(point) ||
      !place->m_bShown || !place->m_bActive || place->m_bTakeable || !place->m_bEnabled ||
      place->GetItemData().m_held.empty())
    return kTapNotHandled;
  CBlenderNode* drag = m_pcKindDragNode;
  if (drag->m_bActive) {
    drag->Reset();
    OnItemArrived(drag->m_iPlace);
  }
  // Copied before StartDrag, which works out what to show from the drag node's own m_held.
  place->GetItemData().CopyTo(drag->GetItemData());
  *dragSlot = drag;
  StartDrag();
  const IObject* render = place->GetItemData().m_pOutputObject;
  // Set after StartDrag, which writes a home of its own from the render object's offset; the
  // position set here is the one that stays.
  drag->m_home = render ? render->GetPosition() : place->GetCenter();
  drag->m_grabOffset = {0.0f, TouchLift(drag->GetItemData().m_fOutputHeight)};
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
  SendApparatusEvent(EUserEventType::DragStarted, m_pcLastOutput, place->m_iPlace);
  return kTapDragStarted;
}

// Moves the drink by flags alone, as OnTap has already copied the contents. The place keeps its
// data, so OnItemArrived can bring the drink back without copying anything.
void CBlender::StartDrag()
{
  CBlenderNode* drag = m_pcKindDragNode;
  CBlenderNode* place = m_pcPlaceNode;
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, false);
  drag->m_bActive = true;
  place->m_bActive = false;
  if (const IObject* render = place->GetItemData().m_pOutputObject)
    drag->m_home = render->GetOffset();
  drag->m_iPlace = place->m_iPlace;
  place->m_bTakeable = true;
  drag->m_bTakeable = false;
  CItemData& carried = drag->GetItemData();
  carried.m_eNodeState = ITEM_NODE_DRAGGED;
  const int level = GetUpgradeLevel();
  for (SItemObject* record : carried.m_objects) {
    const bool ofLevel = record->apparatusUpgrade == -1 || record->apparatusUpgrade == level;
    // An ingredientIndex of -1 marks a picture tied to no ingredient, for which the upgrade level
    // alone decides.
    if (record->ingredientIndex == -1) {
      record->visible = ofLevel;
      continue;
    }
    const bool held = std::any_of(carried.m_held.begin(), carried.m_held.end(), [&](const SItemRecord& h) {
      return h.item && m_pcLocationData &&
             m_pcLocationData->GetIngredientIndex(h.item->GetName()) == record->ingredientIndex &&
             (record->ingredientUpgrade == -1 || record->ingredientUpgrade == h.item->GetUpgradeLevel());
    });
    if (!held) {
      record->visible = false;
      break;
    }
    record->visible = ofLevel;
  }
  SetEmpty();
}

// The jug's look while its drink is carried. It lasts until FinishBlending or ResetToIdle calls
// ShowStateParts, which hides the parts marked empty again.
void CBlender::SetEmpty()
{
  m_bEmpty = true;
  for (IObject* part : m_lLevelParts)
    if (part->HasProperty("ApparatusEmpty"))
      part->SetVisible(GetPropertyApparatusEmpty(part));
}

bool CBlender::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  if (CApparatus::OnPointerUp(point, dragged))
    return true;
  return DropOnPlaces({m_pcPlaceNode}, point, dragged);
}

// Place -1 stands for the machine and 1 for its single place; other combinations yield the origin.
Vector2 CBlender::GetPartPosition(const char* part, int place)
{
  if (place == -1 && Is(part, "SelectionZone"))
    return QuadCenter(m_aSelectionQuad);
  if (place == 1 && m_pcPlaceNode)
    return PlacePartPosition(*m_pcPlaceNode, part);
  return {0.0f, 0.0f};
}

bool CBlender::HitTest(const Vector2& point) const { return IsPointInQuad(point, m_aSelectionQuad); }

bool CBlender::SetUpgradeLevel(int level, bool force)
{
  return ApplyUpgradeLevel(level, force, [this] { ShowPlacesUpToLevel(); });
}

void CBlender::ResetItems() { ArmPlaceEffects(); }

void CBlender::ResetForLevel()
{
  if (m_pcPlaceNode)
    ClearPlace(*m_pcPlaceNode);
  if (m_pcKindDragNode)
    m_pcKindDragNode->Reset();
  ResetToIdle();
  // Cleared by hand because ResetToIdle does not touch it.
  m_bEmpty = false;
}

} // namespace Ovenfly
