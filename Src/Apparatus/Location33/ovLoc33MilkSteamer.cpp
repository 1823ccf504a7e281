/*
 * Steams milk in jugs at numbered places, each made of an item node and a slot that share the
 * place number. A jug dropped through OnPointerUp plays "Half" on its own; the completion listener
 * then starts "Full", which advances only while the steam is on, and its end marks the milk as
 * done. OnTap switches the steam or passes a full jug to the one shared drag node, after which
 * OnItemArrived puts it back or OnItemUsed clears the slot. CreateItemNodes must run before
 * BindLayoutObject, which looks the slots up, and RefreshPresentation then picks the jug, steam
 * picture and switch zone for the current level.
 */
#include "Src/Apparatus/Location33/ovLoc33MilkSteamer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <tinyxml2.h>

#include "Framework/Core/ulFunction.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/TrackEntry.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovDropHighlighter.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;
using L::IObject;
using Loc33MilkSteamerSpine = L::CSpineAnimObject;

// A null zone, or one that is not a dummy, contains no point, so callers may pass zones the layout
// never supplied.
bool Loc33MilkSteamerContains(const IObject* zone, const Vector2& point)
{
  const auto* dummy = dynamic_cast<const L::CDummyObject*>(zone);
  return dummy && dummy->ContainsPoint(point);
}

// A container's children, or the objects of a scene's layout.
const std::vector<IObject*>& ChildrenOf(const IObject* object)
{
  if (const auto* container = dynamic_cast<const L::CContainerObject*>(object))
    return container->GetChildren();
  return GetSceneChildren(object);
}

void Loop(Loc33MilkSteamerSpine* spine, const char* name)
{
  // Callers pass a slot's steam picture unchecked; it is null when the level has none.
  if (!spine)
    return;
  PlayPartAnimation(spine, name, 0, true);
}

} // namespace

void CLoc33MilkSteamer::SSteamerSlot::Reset()
{
  // The old jug must stop reporting before another one is chosen, or after a level change it would
  // still drive this slot.
  if (Ulmara::CSpineAnimation* animation = AnimationOf(jug))
    animation->UnregisterCompleteEventFunction();
  jug = nullptr;
  const int level = owner->GetUpgradeLevel();
  // The first jug of the current level wins. With none the slot goes on without a picture.
  for (Loc33MilkSteamerSpine* candidate : jugs)
    if (GetPropertyApparatusUpgrade(candidate) == level) {
      jug = candidate;
      break;
    }
  if (jug) {
    jug->SetVisible(true);
    if (Ulmara::CSpineAnimation* animation = jug->GetAnimation()) {
      // The listener keeps the slot's address. The slots are held by unique_ptr, so they stay
      // where they are when the list grows.
      const Ulmara::FunctionMember<SSteamerSlot, void, const Ulmara::CSpineAnimation::SEventFunctionParams&> listener(
          this, &SSteamerSlot::OnJugAnimationComplete);
      animation->SetCompleteListener(&listener, jug);
    }
  }
  jugPresent = halfReached = steaming = full = false;
  PlayJug("Half", true);
  // PlayJug makes the jug visible, so hiding it at a place the level does not have must come last.
  if (jug && !owner->InUse(place))
    jug->SetVisible(false);
}

void CLoc33MilkSteamer::SSteamerSlot::PlayJug(const char* name, bool paused)
{
  Ulmara::CSpineAnimation* animation = AnimationOf(jug);
  if (!animation)
    return;
  animation->SetAnimation(name, false, 0);
  animation->SetTrackTime(0, 0.0f);
  jug->SetVisible(true);
  // The jug is released for the zero-length update, which applies the first pose, and only then
  // gets the pause that was asked for. A paused call thus leaves the first pose standing.
  jug->m_bPaused = false;
  animation->Update(0.0f);
  jug->m_bPaused = paused;
}

void CLoc33MilkSteamer::SSteamerSlot::OnJugAnimationComplete(
    const Ulmara::CSpineAnimation::SEventFunctionParams& params)
{
  // A report without an entry or animation gives an empty name, which matches neither branch.
  const std::string name = params.entry && params.entry->animation ? params.entry->animation->Name() : "";
  if (name == "Half" && !halfReached) {
    halfReached = true;
    // "Full" waits in its first pose unless the steam is already on. If the steam was switched on
    // during "Half", it carries on without another tap.
    PlayJug("Full", !steaming);
  } else if (name == "Full" && !full) {
    full = true;
    owner->OnMilkFull(place);
  }
}

CLoc33MilkSteamer::~CLoc33MilkSteamer()
{
  // The jugs' layout may be gone already: the highlighter forgets them
  // without touching them.
  CDropHighlighter::Instance().ForgetAllOf(this);
  m_lSlots.clear();
  m_lSteamerNodes.clear();
}

void CLoc33MilkSteamer::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CLoc18Spawner::ParseEquipmentXML(element);
  const tinyxml2::XMLElement* output = element->FirstChildElement("Output");
  const char* preparation = output ? output->Attribute("Preparation") : nullptr;
  // A missing or different Preparation leaves the milk's condition unchanged when it is full.
  m_iStage = Is(preparation, "Grill") ? ITEM_CONDITION_GRILLED
             : Is(preparation, "Bake") ? ITEM_CONDITION_BAKED
                                          : ITEM_CONDITION_NONE;
  m_Highlighted.assign(size_t(std::max(m_iMaxPlaceCount, 0)), 0);
}

void CLoc33MilkSteamer::CreateItemNodes()
{
  m_pDragNode = new CItemNode("Spawner_dragable", this, true);
  m_pDragNode->m_bShown = true;
  m_pDragNode->SetRenderFunction([node = m_pDragNode] { node->RenderItem(); });
  m_pcDragNode = m_pDragNode;
  // Places count from 1 while PlaceCount is an amount: with 2, places 1 and 2 are shown and 3 is
  // not.
  for (int place = 1; place <= m_iMaxPlaceCount; ++place) {
    auto* node = new CLoc33SteamerNode(m_pcLastOutput ? m_pcLastOutput->GetName() : "Spawner", this, false);
    node->m_iPlace = place;
    node->m_bShown = m_pcUpgrade && place - 1 < m_pcUpgrade->PlaceCount;
    node->SetRenderFunction([node] { node->RenderItem(); });
    // Places start empty: the jug brings the milk.
    node->GetItemData().m_pOutputItem = nullptr;
    m_lPlaceNodes.push_back(node);
    m_lItemNodes.push_back(node);
    m_lSteamerNodes.push_back(node);
    auto slot = std::make_unique<SSteamerSlot>();
    slot->owner = this;
    slot->place = place;
    m_lSlots.push_back(std::move(slot));
  }
  // The highlight flags are indexed by place number minus 1 without a check, so there must be at
  // least one for each slot.
  if (m_Highlighted.size() < m_lSlots.size())
    m_Highlighted.resize(m_lSlots.size(), 0);
}

CLoc33MilkSteamer::SSteamerSlot* CLoc33MilkSteamer::FindSlot(int place) const
{
  for (const auto& slot : m_lSlots)
    if (slot->place == place)
      return slot.get();
  return nullptr;
}

// Without an upgrade no place is in use.
bool CLoc33MilkSteamer::InUse(int place) const { return m_pcUpgrade && place <= m_pcUpgrade->PlaceCount; }

bool CLoc33MilkSteamer::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  const int place = object->HasProperty("PlaceNR") ? GetPropertyPlaceNR(object) : -1;
  const char* part = GetPropertyApparatusPart(object);
  // Null for an object without a number as well as for a number no place has; the branches below
  // test it before use.
  SSteamerSlot* slot = FindSlot(place);
  switch (object->GetTypeID()) {
  case L::OBJECT_SPINEANIM:
    if (place == -1)
      break;
    if (Is(part, "Indicator")) {
      // Steam pictures of all places and levels go into one list; RefreshPresentation sorts them
      // out, as it does the switch zones.
      m_lSteamObjects.push_back(static_cast<Loc33MilkSteamerSpine*>(object));
      return false;
    }
    if (slot) {
      slot->jugs.push_back(static_cast<Loc33MilkSteamerSpine*>(object));
      return false;
    }
    break;
  case L::OBJECT_CONTAINER:
  case L::OBJECT_LAYOUT2D:
    // The Spine pictures inside a container are the jugs, while the container itself becomes the
    // picture of the place. Jugs of every level are collected, and Reset chooses among them.
    for (IObject* child : ChildrenOf(object))
      if (slot && child->GetTypeID() == L::OBJECT_SPINEANIM)
        slot->jugs.push_back(static_cast<Loc33MilkSteamerSpine*>(child));
    if (CItemNode* node = FindPlaceNode(place))
      node->GetItemData().m_pSecondVisual = object;
    return false;
  case L::OBJECT_DUMMY:
    if (place == -1)
      break;
    if (slot && Is(part, "Output")) {
      slot->outputZone = object;
      return false;
    }
    if (slot && Is(part, "Input")) {
      slot->inputZone = object;
      return false;
    }
    if (Is(part, "SelectionZone")) {
      m_lSwitchZones.push_back(object);
      return false;
    }
    break;
  default:
    break;
  }
  return CLoc18Spawner::BindLayoutObject(object, kitchen);
}

void CLoc33MilkSteamer::RegisterSpineEvents()
{
  // Without an automatic part there is nothing to move.
  if (GetAutomaticPart())
    CLoc18Spawner::RegisterSpineEvents();
  else
    CApparatus::RegisterSpineEvents();
}

void CLoc33MilkSteamer::RestoreJug(SSteamerSlot& slot)
{
  m_Highlighted[size_t(slot.place - 1)] = 0;
  // A Spine picture's scale is its skeleton's: a transform update would
  // undo it.
  if (slot.jug)
    CDropHighlighter::Instance().Restore(slot.jug);
}

void CLoc33MilkSteamer::RefreshPresentation()
{
  CLoc18Spawner::RefreshPresentation();
  CDropHighlighter& scaler = CDropHighlighter::Instance();
  // This has to come before Reset, because slot->jug still means the jug that was enlarged;
  // afterwards it may be that of another level.
  for (const auto& slot : m_lSlots) {
    if (m_Highlighted[size_t(slot->place - 1)])
      RestoreJug(*slot);
    for (const Loc33MilkSteamerSpine* jug : slot->jugs)
      scaler.Forget(jug);
  }
  for (CLoc33SteamerNode* node : m_lSteamerNodes) {
    // CreateItemNodes left the places without an item, and ToggleSteam refuses a place that has
    // none.
    if (InUse(node->m_iPlace))
      node->GetItemData().m_pOutputItem = m_pcBaseIngredient;
    if (IObject* main = node->GetItemData().m_pSecondVisual)
      main->SetVisible(true);
  }
  // All steam pictures are hidden first, so those of other levels stay hidden when the matching
  // one is shown below.
  for (Loc33MilkSteamerSpine* steam : m_lSteamObjects)
    steam->SetVisible(false);
  for (const auto& slot : m_lSlots) {
    slot->Reset();
    slot->switchZone = nullptr;
    for (IObject* zone : m_lSwitchZones)
      if (GetPropertyPlaceNR(zone) == slot->place)
        slot->switchZone = zone;
    slot->steam = nullptr;
    // If several pictures match, the last one wins.
    for (Loc33MilkSteamerSpine* steam : m_lSteamObjects)
      if (GetPropertyPlaceNR(steam) == slot->place && GetPropertyApparatusUpgrade(steam) == GetUpgradeLevel())
        slot->steam = steam;
    if (slot->steam) {
      slot->steam->SetVisible(true);
      Loop(slot->steam, "Idle");
    }
  }
  CItemData& drag = m_pDragNode->GetItemData();
  // Just a default: PickUpItem replaces it with the picture of the current level.
  drag.m_pSecondVisual = drag.m_objects.empty() ? nullptr : drag.m_objects.back()->object;
  for (SItemObject* record : drag.m_objects) {
    record->visible = false;
    record->placed = false;
    record->object->SetVisible(false);
  }
  // Done at the end, once Reset has settled which jug each slot shows.
  for (const auto& slot : m_lSlots)
    if (slot->jug && GetPropertyApparatusUpgrade(slot->jug) == GetUpgradeLevel())
      scaler.Register(slot->jug, this);
}

// Accepts a single, untreated portion of the base ingredient. Milk that OnMilkFull has given
// another condition is refused, so a steamed jug cannot be steamed again. A slot whose jug is
// being carried away is refused too, because jugPresent stays set until the milk is used.
bool CLoc33MilkSteamer::TakesJug(const SSteamerSlot& slot, const CItemNode& node, const Vector2& point,
                                 IItemNode* dragged) const
{
  const std::vector<SItemRecord>& held = dragged->GetItemData().m_held;
  return held.size() == 1 && held.front().item == static_cast<const COutputItem*>(m_pcBaseIngredient) &&
         held.front().condition == ITEM_CONDITION_NONE && Loc33MilkSteamerContains(slot.inputZone, point) && !slot.jugPresent &&
         node.m_bShown && node.m_bEnabled;
}

bool CLoc33MilkSteamer::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  auto* carried = dynamic_cast<CItemNode*>(dragged);
  if (!carried || dragged->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED || !dragged->GetItemData().m_pOutputItem)
    return false;
  // The drop is judged at the point belonging to the carried picture, not at the pointer;
  // OnPointerMove does the same, so highlight and drop agree.
  const Vector2 at = DropPoint(point, carried);
  for (CItemNode* node : m_lPlaceNodes) {
    SSteamerSlot* slot = InUse(node->m_iPlace) ? FindSlot(node->m_iPlace) : nullptr;
    if (!slot || !TakesJug(*slot, *node, at, dragged))
      continue;
    // The sound is that of the appliance the jug came from.
    if (CApparatus* source = carried->GetOwner())
      source->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
    slot->jugPresent = true;
    // Runs without steam: Update ticks the jug until "Half" has ended.
    slot->PlayJug("Half", false);
    node->m_bActive = true;
    // The place holds the jug's milk, which full gets the steamer's
    // condition: what tells steamed milk from the jug's on a mug.
    CItemData& item = node->GetItemData();
    // Emptied first so that no record of an earlier, steamed jug remains beside the new milk.
    item.m_held.clear();
    item.SetOutputItem(m_pcBaseIngredient, true);
    dragged->GetItemData().m_eNodeState = ITEM_NODE_USED;
    carried->m_bTakeable = true;
    ResetTakeMoneyOrder();
    SendApparatusEvent(EUserEventType::Placed, m_pcBaseIngredient, node->m_iPlace);
    return true;
  }
  return false;
}

bool CLoc33MilkSteamer::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  auto* carried = dynamic_cast<CItemNode*>(dragged);
  // With nothing carried no place can match, so the loop just restores the jugs that are still
  // enlarged.
  const Vector2 at = carried ? DropPoint(point, carried) : point;
  bool taken = false;
  for (CItemNode* node : m_lPlaceNodes) {
    SSteamerSlot* slot = FindSlot(node->m_iPlace);
    if (!slot || !node->m_bEnabled || !InUse(node->m_iPlace))
      continue;
    // A reference to the element works because the flags are stored as char; a vector of bool
    // could not give one.
    char& highlighted = m_Highlighted[size_t(slot->place - 1)];
    // At most one place is highlighted, the first that fits, and a jug lifted from this steamer
    // highlights none.
    const bool takes = carried && !taken && carried->GetOwner() != this && node->m_bActive && !node->m_bTakeable &&
                       TakesJug(*slot, *node, at, dragged);
    if (takes) {
      taken = true;
      // Enlarged only on entering, not on each move. The flag is set even without a picture, and
      // RestoreJug clears it when the item leaves.
      if (!highlighted && slot->jug) {
        CDropHighlighter::Instance().Register(slot->jug, this);
        CDropHighlighter::Instance().Enlarge(slot->jug);
      }
      highlighted = 1;
    } else if (highlighted) {
      RestoreJug(*slot);
    }
  }
  return CApparatus::OnPointerMove(point, dragged);
}

bool CLoc33MilkSteamer::ToggleSteam(SSteamerSlot& slot)
{
  CItemNode* node = FindPlaceNode(slot.place);
  if (!node || !node->GetItemData().m_pOutputItem)
    return false;
  const CItemData& item = node->GetItemData();
  // While the place is working its switch is locked, except at cook stage 2.
  if (item.m_eNodeState == ITEM_NODE_WORKING && item.m_iCookStage != 2)
    return false;
  slot.steaming = !slot.steaming;
  if (slot.steaming)
    OpenTap(slot.place);
  else
    CloseTap(slot.place);
  // During "Half" the switch leaves the jug alone, since that animation does not depend on steam.
  // Afterwards it pauses or resumes "Full", which keeps its position, so steaming can be done in
  // several goes.
  if (slot.halfReached && slot.jug)
    slot.jug->m_bPaused = !slot.steaming;
  node->GetItemData().m_eNodeState = ITEM_NODE_PLACED;
  node->m_fWorkTimer = 0.0f;
  return true;
}

void CLoc33MilkSteamer::TakeMilk(SSteamerSlot& slot, CItemNode* node, IItemNode** dragSlot)
{
  // There is a single drag node. If it still carries an earlier jug, that one is returned to its
  // place before the node is used again.
  if (m_pDragNode->m_bActive) {
    OnItemArrived(m_pDragNode->m_iPlace);
    m_pDragNode->Reset();
  }
  if (dragSlot)
    *dragSlot = m_pDragNode;
  // PickUpItem selects the drag picture, so the picture may be read only after it.
  PickUpItem(node);
  CItemData& drag = m_pDragNode->GetItemData();
  if (drag.m_pSecondVisual) {
    drag.m_pSecondVisual->SetVisible(true);
    m_pDragNode->m_home = m_pDragNode->m_current = drag.m_pSecondVisual->GetPosition();
  }
  // Only the steam flag is cleared. jugPresent and full stay set while the jug is carried: no
  // other jug can take the place, and a returned one can be picked up again.
  slot.steaming = false;
  if (slot.jug)
    slot.jug->SetVisible(false);
  m_pDragNode->m_grabOffset = {0.0f, TouchLift(m_fDraggableHeight)};
  SendApparatusEvent(EUserEventType::DragStarted, drag.m_pOutputItem, node->m_iPlace);
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, false);
  ResetTakeMoneyOrder();
}

int CLoc33MilkSteamer::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  for (const auto& slot : m_lSlots) {
    if (!InUse(slot->place))
      continue;
    // The switch is tested before the output zone, so it wins where the two overlap. Its tap is
    // reported as not handled even when it worked, as no drag begins.
    if (Loc33MilkSteamerContains(slot->switchZone, point) && slot->jugPresent && m_bEnabled) {
      if (ToggleSteam(*slot)) {
        ResetTakeMoneyOrder();
        if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
          tasks->OnApparatusUsed(GetName());
      }
      return kTapNotHandled;
    }
    CItemNode* node = FindPlaceNode(slot->place);
    if (Loc33MilkSteamerContains(slot->outputZone, point) && slot->full && node && node->m_bShown && node->m_bActive &&
        node->m_bEnabled && !node->m_bTakeable) {
      TakeMilk(*slot, node, dragSlot);
      return kTapDragStarted;
    }
  }
  return kTapNotHandled;
}

void CLoc33MilkSteamer::PickUpItem(CItemNode* place)
{
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
  CSpawner::PickUpItem(place);
  CItemData& drag = m_pDragNode->GetItemData();
  const IObject* placed = place->GetItemData().m_pSecondVisual;
  // The drag starts from the place's picture, or from the node's home if there is none.
  const Vector2 at = placed ? placed->GetPosition() : place->m_home;
  bool chosen = false;
  for (SItemObject* record : drag.m_objects) {
    record->placed = false;
    // Shows the first picture of the current level and hides all the others, including further
    // ones of the same level.
    record->visible = !chosen && GetPropertyApparatusUpgrade(record->object) == GetUpgradeLevel();
    record->object->SetVisible(record->visible);
    record->UpdateTransform(at);
    if (record->visible) {
      chosen = true;
      drag.m_pSecondVisual = record->object;
    }
  }
  m_pDragNode->m_home = m_pDragNode->m_current = at;
  ShowPlaceState(place->m_iPlace, "");
  if (!IsAutomaticModeOn())
    CloseTap(place->m_iPlace);
}

void CLoc33MilkSteamer::OpenTap(int place)
{
  CLoc18Spawner::OpenTap(place);
  SSteamerSlot* slot = FindSlot(place);
  CItemNode* node = FindPlaceNode(place);
  // At cook stage 2 the steam resumes with the overworking animation instead of starting as normal
  // work.
  if (slot)
    Loop(slot->steam, node && node->GetItemData().m_iCookStage == 2 ? "OverWorking" : "Working");
}

void CLoc33MilkSteamer::CloseTap(int place)
{
  CLoc18Spawner::CloseTap(place);
  // The working sounds are shared, so they stop only with the last steaming place: with 1 and 2
  // on, closing 1 keeps them playing for 2. The place's own flag is left out because TakeMilk
  // clears it only after PickUpItem has closed the tap.
  const bool anyOn = std::any_of(m_lSlots.begin(), m_lSlots.end(),
                                 [place](const auto& slot) { return slot->place != place && slot->steaming; });
  if (!anyOn) {
    StopSound(APPARATUS_SOUND_WORKING, true);
    StopSound(APPARATUS_SOUND_FINISHED_IDLE, true);
  }
  if (SSteamerSlot* slot = FindSlot(place))
    Loop(slot->steam, "Idle");
}

void CLoc33MilkSteamer::PlayOverWorking(int place)
{
  if (SSteamerSlot* slot = FindSlot(place))
    Loop(slot->steam, "OverWorking");
}

void CLoc33MilkSteamer::FinishPlace(int place)
{
  ShowPlaceState(place, "Idle");
  ShowIndicators(place, "Active");
  // Outside automatic mode the emitters are left as they are when the work is finished.
  if (IsAutomaticModeOn())
    StopActiveEmitters(place);
}

void CLoc33MilkSteamer::OnMilkFull(int place)
{
  PlaySound(APPARATUS_SOUND_FINISHED, true);
  // The changed condition is what distinguishes steamed milk from the jug's, and it travels with
  // the held records when the milk is picked up.
  if (CItemNode* node = FindPlaceNode(place))
    for (SItemRecord& held : node->GetItemData().m_held)
      held.condition = m_iStage;
}

void CLoc33MilkSteamer::Update(const Vector2& pointer, float dt)
{
  CLoc18Spawner::Update(pointer, dt);
  for (const auto& slot : m_lSlots) {
    if (!InUse(slot->place))
      continue;
    // "Half" advances by itself, "Full" only under steam. An empty place passes this test as well;
    // there the pause set by PlayJug holds the picture still.
    if (slot->jug && (slot->steaming || !slot->halfReached))
      slot->jug->Tick(dt);
    if (slot->steam)
      slot->steam->Tick(dt);
  }
}

void CLoc33MilkSteamer::OnItemArrived(int place)
{
  CLoc18Spawner::OnItemArrived(place);
  if (IObject* main = m_pDragNode->GetItemData().m_pSecondVisual)
    main->SetVisible(false);
  // Undoes the hiding in TakeMilk. The slot's flags were kept, so the jug is still full and can be
  // taken again.
  if (SSteamerSlot* slot = FindSlot(place); slot && slot->jug)
    slot->jug->SetVisible(true);
}

void CLoc33MilkSteamer::OnItemUsed(int place)
{
  CLoc18Spawner::OnItemUsed(place);
  if (IObject* main = m_pDragNode->GetItemData().m_pSecondVisual)
    main->SetVisible(false);
  if (SSteamerSlot* slot = FindSlot(place)) {
    // Clearing jugPresent is what lets TakesJug accept the next jug.
    slot->jugPresent = slot->halfReached = slot->steaming = slot->full = false;
    // Rewinds the jug to its first pose and also shows it again, since TakeMilk had hidden it.
    slot->PlayJug("Half", true);
  }
}

Vector2 CLoc33MilkSteamer::GetPartPosition(const char* part, int place)
{
  const SSteamerSlot* slot = FindSlot(place);
  if (!slot)
    return {0.0f, 0.0f};
  const IObject* zone = nullptr;
  // A null or empty name means the switch zone. Names not known here go to the base class, and a
  // zone the layout lacks gives the origin.
  if (!part || !*part || Is(part, "SelectionZone"))
    zone = slot->switchZone;
  else if (Is(part, "Output"))
    zone = slot->outputZone;
  else
    return CLoc18Spawner::GetPartPosition(part, place);
  if (!zone)
    return {0.0f, 0.0f};
  const Vector2 at = zone->GetPosition();
  const Vector2 scale = zone->GetScale();
  // The position is multiplied by the zone's own scale: (100, 50) at a scale of 0.5 gives (50,
  // 25).
  return {at.x * scale.x, at.y * scale.y};
}

void CLoc33MilkSteamer::SetWorkDuration(float seconds)
{
  for (const auto& slot : m_lSlots) {
    Ulmara::CSpineAnimation* animation = AnimationOf(slot->jug);
    // The speed is the length of the picture's first animation divided by the wanted time: 2
    // seconds of animation over 4 seconds of work gives 0.5. A duration of zero or less leaves the
    // speed unchanged, which also avoids the division by zero.
    if (animation && seconds > 0.0f && animation->GetAnimationCount() > 0)
      animation->SetTimeScale(animation->GetAnimationDuration(animation->GetAnimationName(0)) / seconds);
  }
}

void CLoc33MilkSteamer::ResetWorkSpeed()
{
  for (const auto& slot : m_lSlots)
    if (Ulmara::CSpineAnimation* animation = AnimationOf(slot->jug))
      animation->SetTimeScale(1.0f);
}

template <class Visit>
void CLoc33MilkSteamer::ForOwnResources(Visit visit) const
{
  // Jugs are visited for all levels but steam pictures only for the current one, so a release
  // matches the earlier request only if the level is still the same.
  for (const auto& slot : m_lSlots)
    for (const Loc33MilkSteamerSpine* jug : slot->jugs)
      visit(jug);
  for (const Loc33MilkSteamerSpine* steam : m_lSteamObjects)
    if (GetPropertyApparatusUpgrade(steam) == GetUpgradeLevel())
      visit(steam);
}

void CLoc33MilkSteamer::ReleaseResources()
{
  // Noted before the base call, which may change the flag; resources that were not held must not
  // be released.
  const bool held = m_pcLocationData && m_pcLocationData->IsLoaded() && m_bResourcesHeld;
  CLoc18Spawner::ReleaseResources();
  if (held)
    ForOwnResources([](const IObject* object) { ReleaseObjectResource(object, false, false); });
}

void CLoc33MilkSteamer::AcquireResources()
{
  CLoc18Spawner::AcquireResources();
  if (m_pcLocationData && m_pcLocationData->IsLoaded())
    ForOwnResources([](const IObject* object) { RequestObjectResource(object); });
}

} // namespace Ovenfly
