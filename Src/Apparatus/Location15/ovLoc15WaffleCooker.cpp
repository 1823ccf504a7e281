/*
 * Runs a row of waffle irons, or a single automatic machine. By hand, OnPointerUp fills an iron
 * and starts or queues its trigger animation; a tap then calls StartBaking, Update counts the time
 * and FinishBaking brings the waffle back for dragging. m_aPlaces holds that cycle per iron, from
 * PLACE_EMPTY through PLACE_FILLED and PLACE_BAKING to PLACE_EMPTY again, while the item's cook
 * stage tells whether a finished waffle still lies there. In automatic mode the machine's node
 * takes the place of the irons, and StartWorking, Update and TakeFromMachine carry the cycle.
 */
#include "Src/Apparatus/Location15/ovLoc15WaffleCooker.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Location15/ovLoc15Heap.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Nodes/ovItemNode.h"
#include "Src/Nodes/ovLoc15WaffleNode.h"
#include "tinyxml2.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;
using L::IObject;
using Ulmara::CSpineAnimation;

// Places count from 1 while the arrays count from 0, so this must hold before m_aPlaces,
// m_apTriggers or m_alTapZones is indexed with place - 1.
bool Loc15WaffleCookerInRange(int place) { return place >= 1 && place <= CLoc15WaffleCooker::kMaxPlaces; }

} // namespace

CLoc15WaffleCooker::CLoc15WaffleCooker(const char* name, const char* nameId, int kind, CGameData* gameData,
                                       Ulmara::CEventDispatcher* dispatcher)
    : CApparatus(name, nameId, kind, gameData, dispatcher)
{
  // The place records exist for four irons.
  m_iPlaceLimit = kMaxPlaces;
}

CLoc15WaffleCooker::~CLoc15WaffleCooker()
{
  if (CLoc15WaffleNode* drag = DragNode()) {
    // Its emitters are the irons' own, freed with them.
    drag->GetItemData().StopEffects();
    drag->GetItemData().m_effects.clear();
    drag->Reset();
  }
}

// The unchecked cast relies on CreateItemNodes making the irons as CLoc15WaffleNode. A null from
// FindItemNode stays null, so callers test the result.
CLoc15WaffleNode* CLoc15WaffleCooker::Iron(int place) const
{
  return static_cast<CLoc15WaffleNode*>(FindItemNode(place));
}

CLoc15WaffleNode* CLoc15WaffleCooker::DragNode() const { return static_cast<CLoc15WaffleNode*>(m_pcDragNode); }

CItemNode* CLoc15WaffleCooker::MachineNode() const
{
  const SAutomaticPart* part = GetAutomaticPart();
  return part ? part->itemNode : nullptr;
}

// The bowl is looked up by name on each call and not stored. Null comes back without location
// data, without a configured name, or when the name belongs to something other than a heap.
CHeap* CLoc15WaffleCooker::TriggerHeap() const
{
  IApparatus* found = m_pcLocationData && !m_szTriggerApparatus.empty()
                          ? m_pcLocationData->FindApparatus(m_szTriggerApparatus.c_str())
                          : nullptr;
  return found && found->m_iKind == int(EApparatusKind::Heap) ? dynamic_cast<CHeap*>(found) : nullptr;
}

// A missing or empty attribute, or a preparation other than "Grill" and "Bake", leaves the field
// at its former value. m_iStage is the condition a finished waffle gets.
void CLoc15WaffleCooker::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CApparatus::ParseEquipmentXML(element);
  if (const tinyxml2::XMLElement* output = element->FirstChildElement("Output")) {
    const char* preparation = output->Attribute("Preparation");
    if (Is(preparation, "Grill"))
      m_iStage = ITEM_CONDITION_GRILLED;
    else if (Is(preparation, "Bake"))
      m_iStage = ITEM_CONDITION_BAKED;
  }
  if (const char* name = element->Attribute("TriggerAnimationName"); name && *name)
    m_szTriggerAnimation = name;
  if (const char* name = element->Attribute("TriggerApparatus"); name && *name)
    m_szTriggerApparatus = name;
}

// Returns true only for objects the base class took. Parts kept here, such as triggers, tap zones
// and waffle pictures, still give false.
bool CLoc15WaffleCooker::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  if (CApparatus::BindLayoutObject(object, kitchen)) {
    // The machine's waffle is drawn where its Output scene stands.
    CItemNode* machine = MachineNode();
    if (machine && !m_bMachineBound && GetPropertyApparatusAutomatic(object) &&
        object->GetTypeID() == L::OBJECT_LAYOUT2D && Is(GetPropertyApparatusPart(object), "Output")) {
      // The flag lets just the first fitting scene become the machine's picture; later ones do not
      // replace it until UnbindLayout clears it.
      m_bMachineBound = true;
      machine->GetItemData().m_pOutputObject = object;
      AttachSubstituteDelegate(kitchen, object, machine);
    }
    return true;
  }
  const char* part = GetPropertyApparatusPart(object);
  if (!*part) {
    // Parts without a part name are kept so that ForPlaceResources can request and release those
    // of the current level.
    m_lLevelParts.push_back(object);
    return false;
  }
  if (Is(part, "DragableItem")) {
    CLoc15WaffleNode* drag = DragNode();
    if (!drag)
      return false;
    drag->GetItemData().ShowIngredientObject(object);
    // The first picture of the carried waffle, a Spine object or a scene of
    // its looks, is where the kitchen draws the drag node.
    const int kind = object->GetTypeID();
    if ((kind == L::OBJECT_SPINEANIM || kind == L::OBJECT_LAYOUT2D) && !m_bDragBound) {
      m_bDragBound = true;
      object->SetVisible(true);
      AttachSubstituteDelegate(kitchen, object, drag);
    }
    return false;
  }
  if (!Is(part, "Trigger") && !Is(part, "SelectionZone") && !Is(part, "Output"))
    return false;
  // A part without a PlaceNR gets -1, fails the range check below and is logged and ignored like a
  // place of 5.
  const int place = object->HasProperty("PlaceNR") ? GetPropertyPlaceNR(object) : -1;
  if (!Loc15WaffleCookerInRange(place)) {
    Platform::System::LogTagged("Apparatus", "%s: %s of place %d outside 1 to %d; ignored", GetName(), part, place,
                                kMaxPlaces);
    return false;
  }
  if (Is(part, "Trigger")) {
    object->SetVisible(false);
    m_apTriggers[place - 1] = object;
  } else if (Is(part, "SelectionZone")) {
    // The upgrade level is stored beside the quad because ZoneAt filters by it; one iron may have
    // several zones.
    m_alTapZones[place - 1].push_back({MakeTapZone(*object), GetPropertyApparatusUpgrade(object)});
  } else if (CLoc15WaffleNode* iron = Iron(place)) {
    // An "Output" object marked as a selection zone is the iron's touch area and not a picture, so
    // it must not reach the item's objects.
    if (GetPropertySelectionZone(object)) {
      iron->SetSelectionZone(object);
      return false;
    }
    AcquireSubLayout(object);
    object->SetVisible(true);
    iron->GetItemData().ShowIngredientObject(object);
    // Each further scene of the iron joins its item, but the first one stays the main picture and
    // the spot where the node is drawn.
    if (!iron->m_bRenderBound) {
      iron->m_bRenderBound = true;
      iron->GetItemData().m_pOutputObject = object;
      AttachSubstituteDelegate(kitchen, object, iron);
    }
  }
  return false;
}

void CLoc15WaffleCooker::UnbindLayout()
{
  CApparatus::UnbindLayout();
  for (auto& zones : m_alTapZones)
    zones.clear();
  // Update and ResetPlaceStates go through these pointers whenever they are set, so they must not
  // outlive the layout that owns the objects.
  std::fill(std::begin(m_apTriggers), std::end(m_apTriggers), nullptr);
  // A kitchen bound again draws the carried waffle in its own place.
  m_bDragBound = false;
  m_bMachineBound = false;
}

// Makes one shared drag node, which stays outside m_lItemNodes, and one iron per possible place.
// Irons above the level's PlaceCount exist but are not shown: with a count of 2, irons 1 and 2 are
// shown and 3 is not.
void CLoc15WaffleCooker::CreateItemNodes()
{
  auto* drag = new CLoc15WaffleNode("Loc15WaffleNode", this, true);
  drag->m_bShown = true;
  m_pcDragNode = drag;
  for (int n = 1; n <= m_iMaxPlaceCount; ++n) {
    auto* iron = new CLoc15WaffleNode((m_szName + "Node" + std::to_string(n)).c_str(), this, false);
    iron->m_iPlace = n;
    iron->m_bShown = IsAutomatic() || (m_pcUpgrade && m_pcUpgrade->PlaceCount >= n);
    CItemData& item = iron->GetItemData();
    item.SetOutputItem(m_pcBaseIngredient, false);
    FillItemOutputs(item);
    item.UpdateAcceptedItems();
    m_lItemNodes.push_back(iron);
  }
}

// More than a redraw: ResetPlaceStates empties the irons, so a call in the middle of a level gives
// up batter and baking under way. This is also where the bowl is switched on for manual work and
// off for automatic mode.
void CLoc15WaffleCooker::RefreshVisuals()
{
  CApparatus::RefreshVisuals();
  ResetPlaceStates();
  if (auto* bowl = dynamic_cast<CLoc15Heap*>(TriggerHeap())) {
    bowl->m_bEnabled = !IsAutomatic();
    bowl->m_bActivated = !IsAutomatic();
  }
}

void CLoc15WaffleCooker::SetEnabled(bool enabled, int place) { SetPlacesEnabled(enabled, place); }

void CLoc15WaffleCooker::RefreshPresentation()
{
  CApparatus::RefreshPresentation();
  const Ulmara::FunctionMember<CLoc15WaffleCooker, void, const CSpineAnimation::SEventFunctionParams&> listener(
      this, &CLoc15WaffleCooker::OnTriggerComplete);
  // Goes up to kMaxPlaces and not m_iMaxPlaceCount, since a trigger may be bound for a place that
  // has no iron.
  for (int n = 1; n <= kMaxPlaces; ++n) {
    m_aPlaces[n - 1].state = PLACE_EMPTY;
    m_aPlaces[n - 1].time = 0.0f;
    IObject* trigger = m_apTriggers[n - 1];
    if (CSpineAnimation* animation = trigger ? AnimationOf(trigger) : nullptr) {
      trigger->SetVisible(false);
      // The iron travels as user data, which is how OnTriggerComplete learns whose animation
      // ended. It can be null, and the handler copes with that.
      animation->SetCompleteListener(&listener, Iron(n));
    }
  }
}

void CLoc15WaffleCooker::OnTriggerComplete(const CSpineAnimation::SEventFunctionParams& params)
{
  OnTriggerAnimationComplete(static_cast<CLoc15WaffleNode*>(params.userData));
}

// A waffle let go without a taker returns to where it came from: PickUpPlace wrote the source's
// place number into the drag node, and that number is handed on to OnItemArrived.
void CLoc15WaffleCooker::OnItemReleased(IItemNode* node)
{
  auto* released = static_cast<CApparatusNode*>(node);
  released->m_bActive = false;
  if (IObject* main = node->GetItemData().m_pOutputObject)
    main->SetVisible(false);
  node->GetItemData().m_eNodeState = ITEM_NODE_IDLE;
  OnItemArrived(node->GetPlaceNumber());
}

void CLoc15WaffleCooker::OnItemArrived(int place)
{
  if (IsAutomatic()) {
    // The place number plays no part here, as the machine has a single node. Clearing m_bTakeable
    // makes its waffle liftable again.
    if (CItemNode* machine = MachineNode()) {
      CItemData& item = machine->GetItemData();
      machine->m_bTakeable = false;
      CLoc15WaffleNode::ShowCondition(item, item.m_eCondition, item.m_iCookStage);
      machine->m_bActive = true;
    }
    PlayAutomaticPlaced();
    PlaySound(APPARATUS_SOUND_OBJ_DROPED, false);
    return;
  }
  CLoc15WaffleNode* iron = Iron(place);
  if (!iron)
    return;
  CItemData& item = iron->GetItemData();
  const CItemData& carried = DragNode()->GetItemData();
  iron->m_bTakeable = false;
  iron->SetCondition(item.m_eCondition, item.m_iCookStage);
  // The timer comes from the drag node, which got its own Update calls while the waffle was
  // carried, and not from the iron, whose waffle was away.
  item.TakeTimer(carried);
  iron->RefreshStateEffects(nullptr);
  iron->m_bActive = true;
  iron->SetObjectsScale(1.0f, 1.0f);
  // The iron is not baking at this point, so the call skips the finishing steps; it just keeps the
  // node active and sets the place to PLACE_EMPTY with its time at 0.
  FinishBaking(place);
  PlaySound(APPARATUS_SOUND_OBJ_DROPED, false);
}

void CLoc15WaffleCooker::OnItemUsed(int place)
{
  // The cast on the first branch gives both branches a common type, as the machine's node is no
  // CLoc15WaffleNode pointer.
  CApparatusNode* node = IsAutomatic() ? static_cast<CApparatusNode*>(MachineNode()) : Iron(place);
  if (node)
    ClearPlace(*node);
  StopActiveEmitters(place);
  // Only a machine done showing the take starts its next waffle here.
  if (IsAutomatic() && node && IsAutomaticCycleOver()) {
    node->m_bActive = false;
    StartWorking(true);
  }
}

void CLoc15WaffleCooker::OnAutomaticCycleDone() { ShowMachineWaffle(); }

// Reached from Update when the machine's Spine animation ends, or from OnAutomaticCycleDone. Stage
// 2 marks a finished waffle, the same values FinishBaking gives an iron.
void CLoc15WaffleCooker::ShowMachineWaffle()
{
  CItemNode* machine = MachineNode();
  if (!machine)
    return;
  CItemData& item = machine->GetItemData();
  item.m_iCookStage = 2;
  item.m_eCondition = m_iStage;
  CLoc15WaffleNode::ShowCondition(item, m_iStage, 2);
  machine->m_bActive = true;
}

// One walk serves both directions, so that what was requested is also released. For the level
// parts this holds as long as the upgrade level is the same at both calls.
void CLoc15WaffleCooker::ForPlaceResources(bool acquire)
{
  auto each = [acquire](const IObject* object) { acquire ? RequestLayoutPart(object) : ReleaseLayoutPart(object); };
  acquire ? AcquirePartListResources() : ReleasePartListResources();
  for (const IObject* part : m_lLevelParts)
    if (IsPartOfLevel(part, GetUpgradeLevel()))
      each(part);
  std::vector<CLoc15WaffleNode*> nodes;
  for (int n = 1; n <= m_iMaxPlaceCount; ++n)
    nodes.push_back(Iron(n));
  nodes.push_back(DragNode());
  for (CLoc15WaffleNode* node : nodes)
    if (node)
      acquire ? node->RequestObjects() : node->ReleaseObjects();
  for (int n = 1; n <= m_iMaxPlaceCount; ++n)
    if (m_apTriggers[n - 1])
      each(m_apTriggers[n - 1]);
}

// RefreshVisuals comes with its side effect of emptying the irons, so it runs only when
// AcquireGuarded agrees, not on a refused call.
void CLoc15WaffleCooker::AcquireResources()
{
  if (!AcquireGuarded())
    return;
  RefreshVisuals();
  ForPlaceResources(true);
}

void CLoc15WaffleCooker::ReleaseResources()
{
  if (ReleaseGuarded())
    ForPlaceResources(false);
}

void CLoc15WaffleCooker::StartWorking(bool playSound)
{
  CApparatus::StartWorking(playSound);
  SAutomaticPart* part = GetAutomaticPart();
  if (!part || !part->itemNode)
    return;
  CItemData& item = part->itemNode->GetItemData();
  // The records of the previous waffle must go first, or the new base would be added on top of
  // them.
  item.m_held.clear();
  item.m_pOutputItem = m_pcBaseIngredient;
  const SItemRecord base{m_pcBaseIngredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f};
  item.AddItem(base);
  item.ShowItemSprites(base);
}

// An override beats everything else. Without an upgrade the time is 0, so a waffle is done at the
// next Update. Otherwise CookingTime applies in the states REPAIR_ARMED and REPAIR_SAFE, and
// BrokenTime in the others.
float CLoc15WaffleCooker::BakingTime() const
{
  if (m_bDurationOverride)
    return m_fDurationOverride;
  if (!m_pcUpgrade)
    return 0.0f;
  return m_iRepairState != REPAIR_ARMED && m_iRepairState != REPAIR_SAFE ? m_pcUpgrade->BrokenTime
                                                                         : m_pcUpgrade->CookingTime;
}

void CLoc15WaffleCooker::Update(const Vector2& pointer, float dt)
{
  if (IsAutomatic()) {
    // The machine's Spine picture tells when its waffle is ready; without
    // one the base cycle's timer does.
    SAutomaticPart* part = GetAutomaticPart();
    const CSpineAnimation* animation = part && part->hasSpineMain ? AnimationOf(part->mainObject) : nullptr;
    // Testing kFinished first makes this run once per waffle, since a completed animation would
    // otherwise pass the test again on each frame.
    if (animation && !part->Has(SAutomaticPart::kFinished) && animation->IsComplete(0)) {
      part->Set(SAutomaticPart::kWorking | SAutomaticPart::kTaken, false);
      part->Set(SAutomaticPart::kFinished, true);
      ShowMachineWaffle();
    }
  } else {
    const float baking = BakingTime();
    for (int n = 1; n <= m_iMaxPlaceCount; ++n) {
      SPlace& place = m_aPlaces[n - 1];
      if (!place.enabled || place.state != PLACE_BAKING)
        continue;
      // Time adds up only in PLACE_BAKING. With a baking time of 3 and steps of 0.5, the sixth
      // update finishes the waffle.
      place.time += dt;
      if (place.time >= baking) {
        // FinishBaking comes before the event, so whoever receives it finds the waffle done and
        // the place already set back.
        FinishBaking(n);
        SendApparatusEvent(EUserEventType::Cooked, m_pcLastOutput, n);
      }
    }
    for (IItemNode* node : m_lItemNodes) {
      auto* iron = static_cast<CLoc15WaffleNode*>(node);
      iron->Update(pointer, dt);
      // Stage 3 is the one whose time goes to CountBurnedTime; a waffle at stage 2 is not counted.
      if (iron->GetItemData().m_iCookStage == 3)
        CountBurnedTime(*iron, dt);
    }
  }
  if (m_pcDragNode)
    DragNode()->Update(pointer, dt);
  for (int n = 1; n <= kMaxPlaces; ++n) {
    CSpineAnimation* animation = m_apTriggers[n - 1] ? AnimationOf(m_apTriggers[n - 1]) : nullptr;
    if (!animation)
      continue;
    animation->Update(dt);
    CLoc15WaffleNode* iron = Iron(n);
    const char* playing = animation->GetCurrentAnimationName(0);
    // An iron whose trigger has no current animation keeps its scale and alpha. A waffle waiting
    // in the queue thus stays invisible.
    if (!iron || !playing)
      continue;
    // The waffle grows and fades in while the iron closes; an animation
    // without length has closed at once.
    const float duration = animation->GetAnimationDuration(playing);
    // The animation's time drives size and opacity alike: 0.2 into a length of 0.8 gives 0.25 for
    // both. The clamp holds the waffle at full size if the time runs past the end.
    const float progress = duration > 0.0f ? std::clamp(animation->GetAnimationTime(0) / duration, 0.0f, 1.0f) : 1.0f;
    iron->SetObjectsScale(progress, progress);
    iron->SetObjectsAlpha(progress);
  }
  CApparatus::Update(pointer, dt);
}

// For "SelectionZone" the zones of all levels compete, without the level filter of ZoneAt. A place
// out of range or an unknown part gives (0, 0).
Vector2 CLoc15WaffleCooker::GetPartPosition(const char* part, int place)
{
  if (!Loc15WaffleCookerInRange(place))
    return {0.0f, 0.0f};
  if (Is(part, "SelectionZone")) {
    std::vector<const TapZone*> zones;
    for (const SZone& zone : m_alTapZones[place - 1])
      zones.push_back(&zone.quad);
    return LargestTapZoneCenter(zones);
  }
  if (Is(part, "Output"))
    if (CLoc15WaffleNode* iron = Iron(place))
      return iron->GetCenter();
  return {0.0f, 0.0f};
}

// A zone of level -1 answers at every upgrade level, one of level 2 only at level 2. The place is
// not checked here, so callers must pass 1 to kMaxPlaces. The returned pointer leads into
// m_alTapZones and holds only until that list changes.
const CLoc15WaffleCooker::SZone* CLoc15WaffleCooker::ZoneAt(int place, const Vector2& point) const
{
  for (const SZone& zone : m_alTapZones[place - 1])
    if ((zone.level == -1 || zone.level == GetUpgradeLevel()) && IsInTapZone(point, zone.quad))
      return &zone;
  return nullptr;
}

// Shared by hovering and dropping, so an iron lights up under the same conditions under which it
// takes the batter.
bool CLoc15WaffleCooker::Qualifies(int place, const Vector2& point, const CItemData& dragged) const
{
  const SPlace& record = m_aPlaces[place - 1];
  const CLoc15WaffleNode* iron = Iron(place);
  if (!iron || !ZoneAt(place, point) || !m_bEnabled || !record.enabled || record.state != PLACE_EMPTY)
    return false;
  const CItemData& item = const_cast<CLoc15WaffleNode*>(iron)->GetItemData();
  // A finished waffle leaves its place at PLACE_EMPTY, so the cook stage is what keeps new batter
  // off it.
  if (item.m_iCookStage == 2 || item.m_iCookStage == 3)
    return false;
  const auto* waffle = dynamic_cast<const CIngredient*>(item.m_pOutputItem);
  // Ingredients are compared by pointer: the dragged item must be the very object the waffle names
  // as its requirement.
  return waffle && dragged.m_pOutputItem && waffle->m_pRequiredIngredient == dragged.m_pOutputItem &&
         !IsTriggerAnimationRunning(place);
}

void CLoc15WaffleCooker::ShowPlaceState(int place, const char* state) { SwitchPlaceStateParts(place, state, true); }

bool CLoc15WaffleCooker::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  auto* carried = dynamic_cast<CApparatusNode*>(dragged);
  if (!carried || carried->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED)
    return false;
  // The grab offset is added so that the test uses the spot where the item is held, not the bare
  // pointer. OnPointerUp does the same, and both must agree.
  const Vector2 at{point.x + carried->m_grabOffset.x, point.y + carried->m_grabOffset.y};
  bool found = false;
  for (int n = 1; n <= m_iMaxPlaceCount; ++n) {
    const SPlace& record = m_aPlaces[n - 1];
    // At most one iron lights up. If the zones of irons 2 and 3 overlap under the pointer and both
    // qualify, 2 shows "DraggedOn" and 3 goes to "Idle". An iron that is filled or baking keeps
    // the state it shows.
    if (!found && Qualifies(n, at, carried->GetItemData())) {
      ShowPlaceState(n, "DraggedOn");
      found = true;
    } else if (record.enabled && record.state == PLACE_EMPTY && (found || !ZoneAt(n, at))) {
      ShowPlaceState(n, "Idle");
    }
  }
  return false;
}

bool CLoc15WaffleCooker::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  // The repair button does not take releases on the iron.
  auto* carried = dynamic_cast<CApparatusNode*>(dragged);
  if (!carried || carried->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED)
    return false;
  const Vector2 at{point.x + carried->m_grabOffset.x, point.y + carried->m_grabOffset.y};
  for (int n = 1; n <= m_iMaxPlaceCount; ++n) {
    if (!Qualifies(n, at, carried->GetItemData()))
      continue;
    CLoc15WaffleNode* iron = Iron(n);
    iron->m_bActive = true;
    iron->ShowObjects(true);
    // The waffle starts at no size and fully transparent; Update raises both while the trigger
    // animation plays.
    iron->SetObjectsScale(0.0f, 0.0f);
    iron->SetObjectsAlpha(0.0f);
    CItemData& item = iron->GetItemData();
    item.m_iCookStage = 0;
    // The place changes state at once, even if its trigger has to wait, so that a second portion
    // cannot land on it.
    m_aPlaces[n - 1].state = PLACE_FILLED;
    ShowPlaceState(n, "Idle");
    item.m_pOutputItem = m_pcBaseIngredient;
    item.m_held.clear();
    const SItemRecord base{m_pcBaseIngredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f};
    item.AddItem(base);
    item.ShowItemSprites(base);
    if (m_bTriggerBusy) {
      // One iron closes at a time; this one waits.
      if (CSpineAnimation* animation = m_apTriggers[n - 1] ? AnimationOf(m_apTriggers[n - 1]) : nullptr) {
        // The trigger may still hold its animation from an earlier waffle. Update would read that
        // as progress 1 and show the waiting waffle in full size.
        animation->ClearAnimation();
        animation->SetToSetupPose();
      }
      m_lTriggerQueue.push_back(n);
    } else {
      StartNextTrigger(n);
    }
    // Marks the dragged portion as used up, and the true result reports that the drop was taken.
    // Without a fitting iron the item is left untouched.
    carried->GetItemData().m_eNodeState = ITEM_NODE_USED;
    return true;
  }
  return false;
}

// Does nothing without a bowl, a trigger animation name or a bowl output. The first output's
// upgrade level picks the look of the poured batter.
void CLoc15WaffleCooker::StartNextTrigger(int place)
{
  CHeap* bowl = TriggerHeap();
  if (m_szTriggerApparatus.empty() || m_szTriggerAnimation.empty() || !bowl)
    return;
  bowl->ShowIngredientState("Active");
  const std::vector<COutputItem*> outputs = bowl->GetOutputs();
  if (outputs.empty())
    return;
  PlayTriggerAnimation(place, outputs.front()->GetUpgradeLevel());
  m_bTriggerBusy = true;
}

bool CLoc15WaffleCooker::SetUpgradeLevel(int level, bool force)
{
  return ApplyUpgradeLevel(level, force, [this] { ShowPlacesUpToLevel(); });
}

// Sets the enabled flags from the level's PlaceCount, or disables all places without an upgrade;
// ResetPlaceStates leaves those flags alone. With a PlaceCount of 3, places 1 to 3 are enabled and
// 4 is not.
void CLoc15WaffleCooker::ResetForLevel()
{
  m_eApparatusState = APPARATUS_STATE_IDLE;
  for (int n = 1; n <= m_iMaxPlaceCount; ++n) {
    CLoc15WaffleNode* iron = Iron(n);
    const bool shown = m_pcUpgrade && m_pcUpgrade->PlaceCount >= n;
    m_aPlaces[n - 1].enabled = shown;
    if (!iron)
      continue;
    iron->m_bShown = shown;
    ClearPlace(*iron);
  }
  if (m_pcDragNode)
    m_pcDragNode->Reset();
  if (SAutomaticPart* part = IsAutomatic() ? GetAutomaticPart() : nullptr; part && part->itemNode) {
    part->itemNode->m_bActive = false;
    if (IObject* main = part->itemNode->GetItemData().m_pOutputObject)
      main->SetVisible(false);
    ClearPlace(*part->itemNode);
  }
  ResetPlaceStates();
}

void CLoc15WaffleCooker::ResetPlaceStates()
{
  // A level starts with every iron open, none closing or waiting to.
  m_lTriggerQueue.clear();
  m_bTriggerBusy = false;
  for (IObject* trigger : m_apTriggers)
    if (CSpineAnimation* animation = trigger ? AnimationOf(trigger) : nullptr) {
      animation->ClearAnimation();
      animation->SetToSetupPose();
      trigger->SetVisible(false);
    }
  if (IsAutomatic()) {
    if (SAutomaticPart* part = GetAutomaticPart(); part && part->itemNode)
      part->itemNode->Reset();
    // Place 0 stands for the machine as a whole; irons are numbered from 1.
    ShowPlaceState(0, "Idle");
    return;
  }
  for (int n = 1; n <= kMaxPlaces; ++n) {
    m_aPlaces[n - 1].state = PLACE_EMPTY;
    m_aPlaces[n - 1].time = 0.0f;
    if (CLoc15WaffleNode* iron = Iron(n))
      iron->Reset();
    ShowPlaceState(n, "Idle");
  }
}

int CLoc15WaffleCooker::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  if (IsAutomatic())
    return TakeFromMachine(point, dragSlot);
  // Finished waffles are looked at before the tap zones, since the same tap could otherwise hit
  // the zone beneath them.
  for (IItemNode* node : m_lItemNodes) {
    auto* iron = static_cast<CLoc15WaffleNode*>(node);
    const CItemData& item = iron->GetItemData();
    const COutputItem* output = item.m_pOutputItem;
    // m_bTakeable is true while the iron's waffle is in the player's hand, so it rules the iron
    // out instead of in.
    if (!iron->m_bShown || !iron->m_bActive || IsTriggerAnimationRunning(iron->m_iPlace) || !iron->HitTest(point) ||
        iron->m_bTakeable || !iron->m_bEnabled || !output)
      continue;
    // Raw batter is passed over here: it is no dish, its stage is neither 2 nor 3 and its
    // condition is not yet m_iStage. The loop below can then start baking it.
    if (output->m_eOutput != COutputItem::OUTPUT_DISH && item.m_iCookStage != 2 && item.m_iCookStage != 3 &&
        item.m_eCondition != m_iStage)
      continue;
    StartDrag(iron, dragSlot);
    return kTapDragStarted;
  }
  // A tap that starts baking stays open to the other appliances.
  for (int n = 1; n <= m_iMaxPlaceCount; ++n) {
    if (!ZoneAt(n, point))
      continue;
    const SPlace& record = m_aPlaces[n - 1];
    if (m_bEnabled && record.enabled && record.state == PLACE_FILLED && !IsTriggerAnimationRunning(n))
      StartBaking(n);
    // The first zone under the pointer ends the search, whether or not its iron could start.
    return kTapNotHandled;
  }
  return kTapNotHandled;
}

int CLoc15WaffleCooker::TakeFromMachine(const Vector2& point, IItemNode** dragSlot)
{
  SAutomaticPart* part = GetAutomaticPart();
  CItemNode* machine = MachineNode();
  if (!machine)
    return kTapNotHandled;
  // With a Spine picture, the animation must have ended and kFinished must be set as well; without
  // one the flag alone tells that the waffle is ready.
  const CSpineAnimation* animation = part->hasSpineMain ? AnimationOf(part->mainObject) : nullptr;
  if ((animation && !animation->IsComplete(0)) || !machine->HitTest(point) || !part->Has(SAutomaticPart::kFinished) ||
      !machine->m_bShown || machine->m_bTakeable || !machine->m_bEnabled)
    return kTapNotHandled;
  StartDrag(machine, dragSlot);
  PlayAutomaticTaken();
  return kTapDragStarted;
}

void CLoc15WaffleCooker::StartDrag(CApparatusNode* node, IItemNode** dragSlot)
{
  CLoc15WaffleNode* drag = DragNode();
  // There is a single drag node, and PickUpPlace is about to overwrite its data. The earlier
  // waffle has to be put back on its own iron before that.
  if (drag->m_bActive) {
    // The waffle still on its way back lands first.
    if (IObject* main = drag->GetItemData().m_pOutputObject)
      main->SetVisible(false);
    OnItemArrived(drag->m_iPlace);
    drag->Reset();
  }
  if (dragSlot)
    *dragSlot = drag;
  PickUpPlace(node);
  const CItemData& item = node->GetItemData();
  const IObject* main = item.m_pOutputObject;
  // The lift depends on the picture's height, so that a carried waffle is held off the touch
  // point; without a picture the height counts as 0.
  drag->m_grabOffset = {0.0f, TouchLift(main ? main->GetSize().y : 0.0f)};
  SendApparatusEvent(EUserEventType::DragStarted, item.m_pOutputItem, node->m_iPlace);
  ResetTakeMoneyOrder();
}

void CLoc15WaffleCooker::StartBaking(int place)
{
  if (!Loc15WaffleCookerInRange(place))
    return;
  SPlace& record = m_aPlaces[place - 1];
  CLoc15WaffleNode* iron = Iron(place);
  // Baking needs PLACE_FILLED, so a second tap during baking neither restarts the sounds nor sends
  // the event again.
  if (!m_bEnabled || !record.enabled || record.state != PLACE_FILLED || !iron)
    return;
  PlaySound(APPARATUS_SOUND_STARTED, true);
  PlaySound(APPARATUS_SOUND_WORKING, false);
  // The time is not zeroed here. The methods that set a place to PLACE_EMPTY also set its time to
  // 0, and that has to stay so.
  record.state = PLACE_BAKING;
  StartActiveEmitters(place, false);
  ShowPlaceState(place, "Active");
  // An inactive iron is skipped by the first loop of OnTap, so the waffle cannot be lifted until
  // FinishBaking makes it active again.
  iron->m_bActive = false;
  iron->ShowObjects(false);
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, "", -1);
}

// Serves two callers: Update when the time is up, and OnItemArrived when a waffle comes back. The
// finishing steps run only for a place in PLACE_BAKING, so a returned waffle does not sound or
// cook again.
void CLoc15WaffleCooker::FinishBaking(int place)
{
  if (!Loc15WaffleCookerInRange(place))
    return;
  SPlace& record = m_aPlaces[place - 1];
  if (CLoc15WaffleNode* iron = Iron(place)) {
    iron->m_bActive = true;
    if (record.state == PLACE_BAKING) {
      StopActiveEmitters(place);
      iron->ShowObjects(true);
      CItemData& item = iron->GetItemData();
      item.m_eNodeState = ITEM_NODE_WORKING;
      item.m_iCookStage = 2;
      item.m_eCondition = m_iStage;
      iron->SetCondition(m_iStage, 2);
      iron->SetObjectsScale(1.0f, 1.0f);
      iron->SetObjectsAlpha(1.0f);
      iron->RefreshStateEffects(nullptr);
      // The waffle starts burning from now.
      iron->m_fWorkTimer = 0.0f;
      StopSound(APPARATUS_SOUND_WORKING, false);
      PlaySound(APPARATUS_SOUND_FINISHED, true);
      ShowPlaceState(place, "Idle");
    }
  }
  // The place is free for its next cycle from here on, though the waffle's stage 2 still keeps
  // batter away until it is used.
  record.state = PLACE_EMPTY;
  record.time = 0.0f;
}

// Takes an iron or the machine's node. The source is switched off but keeps its place, so that
// OnItemArrived can restore the waffle there.
void CLoc15WaffleCooker::PickUpPlace(CApparatusNode* iron)
{
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, false);
  CLoc15WaffleNode* drag = DragNode();
  CItemData& from = iron->GetItemData();
  CItemData& to = drag->GetItemData();
  from.CopyTo(to);
  drag->m_bActive = true;
  iron->m_bActive = false;
  if (const IObject* main = from.m_pOutputObject) {
    // Home is where the source's picture stands, and the carried pictures start there too. Without
    // a main picture both positions stay as they were.
    drag->m_home = drag->m_current = main->GetPosition();
    to.PlaceObjectsAt(main->GetPosition());
  }
  drag->m_iPlace = iron->m_iPlace;
  to.m_eNodeState = ITEM_NODE_DRAGGED;
  iron->m_bTakeable = true;
  drag->m_bTakeable = false;
  drag->SetCondition(from.m_eCondition, from.m_iCookStage);
  if (!IsAutomatic())
    drag->RefreshStateEffects(&from);
}

void CLoc15WaffleCooker::PlayTriggerAnimation(int place, int level)
{
  IObject* trigger = Loc15WaffleCookerInRange(place) ? m_apTriggers[place - 1] : nullptr;
  CSpineAnimation* animation = trigger ? AnimationOf(trigger) : nullptr;
  if (!animation)
    return;
  trigger->SetVisible(true);
  // Clearing and the setup pose wipe what the last run left, so the animation begins from its
  // first frame.
  animation->ClearAnimation();
  animation->SetToSetupPose();
  animation->SetAnimation("animation", false, 0);
  // The skin name is the configured prefix plus the level: a prefix "Pour" and level 2 give
  // "Pour2". If no such skin exists, the trigger keeps the one it has.
  const std::string skin = m_szTriggerAnimation + std::to_string(level);
  if (animation->FindSkin(skin.c_str()))
    animation->SetSkin(skin.c_str());
  animation->Update(0.0f);
}

// A place without a trigger or without a Spine animation counts as not running, so its batter can
// be baked straight away.
bool CLoc15WaffleCooker::IsTriggerAnimationRunning(int place) const
{
  const IObject* trigger = Loc15WaffleCookerInRange(place) ? m_apTriggers[place - 1] : nullptr;
  const CSpineAnimation* animation = trigger ? AnimationOf(trigger) : nullptr;
  return animation && !animation->IsComplete(0);
}

void CLoc15WaffleCooker::OnTriggerAnimationComplete(CLoc15WaffleNode* iron)
{
  CHeap* bowl = TriggerHeap();
  // The bowl returns to "Idle" only if its drag node is inactive, so a portion being carried at
  // that moment does not lose its "Active" look.
  if (bowl && bowl->m_pDragNode && !bowl->m_pDragNode->m_bActive)
    bowl->ShowIngredientState("Idle");
  if (iron)
    SendApparatusEvent(EUserEventType::Placed, m_pcLastOutput, iron->m_iPlace);
  m_bTriggerBusy = false;
  const int finished = iron ? iron->m_iPlace : -1;
  // Besides the finished iron, places that were disabled or left PLACE_FILLED while waiting are
  // dropped, as there is no batter left to close on. The queue holds place numbers from
  // OnPointerUp, which are within the array.
  std::erase_if(m_lTriggerQueue, [this, finished](int place) {
    const SPlace& record = m_aPlaces[place - 1];
    return place == finished || !record.enabled || record.state != PLACE_FILLED;
  });
  if (m_lTriggerQueue.empty())
    return;
  // First come, first served: with 2 and 3 waiting, 2 is removed and started, and 3 waits for the
  // next completion. The busy flag was cleared above, and StartNextTrigger sets it again.
  const int next = m_lTriggerQueue.front();
  m_lTriggerQueue.erase(m_lTriggerQueue.begin());
  StartNextTrigger(next);
}

} // namespace Ovenfly
