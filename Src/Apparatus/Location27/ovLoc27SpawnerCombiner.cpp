/*
 * Cooks the base ingredient on several places at once, each with its own timer, and lets cooked
 * places be combined with dragged items or carried off. StartCooking fills the empty places,
 * Update turns them from raw to cooked, and OnTap with TakeItem moves a cooked one to the single
 * drag node. When an item is used up, OnItemUsed calls StartCooking again, which closes the
 * circle. RefreshPlace derives pictures, state parts, emitters and the working sound from a
 * place's stage and held items, so it has to follow every change of these.
 */
#include "Src/Apparatus/Location27/ovLoc27SpawnerCombiner.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "Framework/Layout/ulIObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovOutputItem.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

namespace {

constexpr int kRaw = 0;

int Condition(const CApparatusNode& node) { return node.m_pItemData->m_iCookStage; }

} // namespace

CLoc27SpawnerCombiner::CLoc27SpawnerCombiner(const char* name, const char* nameId, int kind, CGameData* gameData,
                                             Ulmara::CEventDispatcher* dispatcher)
    : CAutoCookerCombiner(name, nameId, kind, gameData, dispatcher)
{
  // Timers, zones and state parts exist for four places.
  m_iPlaceLimit = kPlaces;
}

CLoc27SpawnerCombiner::~CLoc27SpawnerCombiner()
{
  // Only the lists are emptied; the parts themselves are not deleted here.
  for (auto& parts : m_vecStateParts)
    parts.clear();
}

template <class Visit>
void CLoc27SpawnerCombiner::ForStateParts(Visit visit) const
{
  for (const auto& parts : m_vecStateParts)
    for (IObject* part : parts)
      visit(part);
}

bool CLoc27SpawnerCombiner::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  const char* part = GetPropertyApparatusPart(object);
  const int place = GetPropertyPlaceNR(object);
  const int level = GetPropertyApparatusUpgrade(object);
  switch (object->GetTypeID()) {
  case L::OBJECT_DUMMY:
    if (Is(part, "SelectionZone") && !m_PlaceZones.Bind(*object))
      Platform::System::LogTagged("Apparatus", "%s: selection zone of place %d, level %d is outside places 1 to %d "
                                  "and levels 0 to %d; left out", GetName(), place, level, kPlaces, kLevels - 1);
    // This object's size later gives the drag lift, unless TakeItem replaces it with a shown
    // picture.
    if (Is(part, "RenderNode"))
      if (auto* node = static_cast<CApparatusNode*>(FindItemNode(place)))
        node->GetItemData().m_pOutputObject = object;
    return false;
  case L::OBJECT_LAYOUT2D:
    if (Is(part, "Output"))
      return BindOutputScene(object, kitchen);
    break;
  case L::OBJECT_SPRITE2D:
    // Sprites without a state are ordinary pictures and go to the base class.
    if (!*GetPropertyApparatusState(object))
      break;
    // One list per place and level, place by place: place 2 at level 1 uses slot kLevels + 1. A
    // part outside the ranges is dropped, since its slot would lie outside the array or belong to
    // another place.
    if (place >= 1 && place <= kPlaces && level >= 0 && level < kLevels)
      m_vecStateParts[(place - 1) * kLevels + level].push_back(object);
    return false;
  default:
    break;
  }
  return CAutoCookerCombiner::BindLayoutObject(object, kitchen);
}

bool CLoc27SpawnerCombiner::BindOutputScene(IObject* scene, L::CLayout2D* kitchen)
{
  auto* node = static_cast<CApparatusNode*>(FindItemNode(GetPropertyPlaceNR(scene)));
  if (!node)
    return false;
  CItemData& item = node->GetItemData();
  AcquireSubLayout(scene);
  // The scene itself stays hidden; its children become separate pictures of the place, set out by
  // the scene's position, scale and angle.
  scene->SetVisible(false);
  item.m_shownIngredientObjects.push_back(scene);
  const char* ingredient = GetPropertyIngredientLoc(scene, GetLocationNr());
  // An ingredient the restaurant does not know gives -1 and leaves the current index as it was.
  const int index = m_pcLocationData ? m_pcLocationData->GetIngredientIndex(ingredient) : -1;
  if (index != -1)
    item.m_iCurrentIngredientIndex = index;
  // Each picture keeps the level of the scene that spreads it.
  const int level = GetPropertyApparatusUpgrade(scene);
  const Vector2 at = scene->GetPosition();
  const Vector2 scale = scene->GetScale();
  for (IObject* child : GetSceneChildren(scene)) {
    // Added before the child is handed to ShowObjectAt, so that ShowsPicture can later tell the
    // levels apart.
    child->GetProperties()->AddProperty(new L::CGenericProperty<int>("ApparatusUpgrade", level));
    item.ShowObjectAt(child, at.x, at.y, scale.x, scale.y, scene->GetAngle(), -1);
  }
  // A place can have several scenes, for instance one per level, but its node is hooked into the
  // drawing only once.
  if (!node->m_bRenderBound) {
    if (kitchen)
      AttachSubstituteDelegate(kitchen, scene, node);
    node->m_bRenderBound = true;
  }
  return false;
}

bool CLoc27SpawnerCombiner::ShowsPicture(const CApparatusNode& node, const SItemObject& record, int state) const
{
  // In each of these checks -1 on the picture means that it fits any value.
  if (record.apparatusUpgrade != -1 && record.apparatusUpgrade != GetUpgradeLevel())
    return false;
  if (record.apparatusState != -1 && record.apparatusState != state)
    return false;
  CIngredient* ingredient = m_pcLocationData ? m_pcLocationData->GetIngredientAt(record.ingredientIndex) : nullptr;
  const int level = ingredient ? ingredient->GetUpgradeLevel() : -1;
  if (record.ingredientUpgrade != -1 && record.ingredientUpgrade != level)
    return false;
  const CItemData& item = *node.m_pItemData;
  // The picture's ingredient must be held by the item, except for the base ingredient, which
  // passes without being held.
  const auto* held = static_cast<const COutputItem*>(ingredient);
  if (!held || (ingredient != m_pcBaseIngredient &&
                std::none_of(item.m_held.begin(), item.m_held.end(),
                             [held](const SItemRecord& record) { return record.item == held; })))
    return false;
  // Without an output, or with a plain ingredient as output, being held is enough. A dish must
  // also list the ingredient with the picture's own type: a picture of type 2 stays hidden when
  // the dish uses type 1.
  const COutputItem* output = item.m_pOutputItem;
  if (!output || output->m_eOutput == COutputItem::OUTPUT_INGREDIENT)
    return true;
  const int typeId = GetPropertyIngredientTypeID(record.object);
  const auto& components = static_cast<const CDish*>(output)->m_components;
  return std::any_of(components.begin(), components.end(), [held, typeId](const SItemRecord& component) {
    return component.item == held && component.typeId == typeId;
  });
}

void CLoc27SpawnerCombiner::RefreshPlace(CApparatusNode* node)
{
  // Every stage other than cooked counts as active here, not just raw.
  const bool cooked = Condition(*node) == kCookedStage;
  const char* stateName = cooked ? "Idle" : "Active";
  const int state = cooked ? APPARATUS_STATE_IDLE : APPARATUS_STATE_ACTIVE;
  for (SItemObject* record : node->GetItemData().m_objects)
    record->visible = ShowsPicture(*node, *record, state);
  const int place = node->m_iPlace;
  const int level = GetUpgradeLevel();
  // The range check protects the index, as the node passed in may also be the drag node.
  if (place >= 1 && place <= kPlaces && level >= 0 && level < kLevels)
    for (IObject* part : m_vecStateParts[(place - 1) * kLevels + level])
      part->SetVisible(Is(GetPropertyApparatusState(part), stateName));
  if (!cooked) {
    StartActiveEmitters(place, false);
    return;
  }
  // The emitters belong to this place, but the working sound is shared, so it stops only when no
  // other place is still raw.
  StopActiveEmitters(place);
  if (!AnyPlaceRaw())
    StopSound(APPARATUS_SOUND_WORKING, true);
}

bool CLoc27SpawnerCombiner::AnyPlaceRaw() const
{
  // Places beyond the current upgrade do not count: with a count of 2, a raw node on place 3 is
  // ignored. Without an upgrade the count is 0 and no place from 1 up is considered.
  const int count = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  return std::any_of(m_lItemNodes.begin(), m_lItemNodes.end(), [count](IItemNode* base) {
    const auto* node = static_cast<const CApparatusNode*>(base);
    return node->m_iPlace <= count && Condition(*node) == kRaw;
  });
}

bool CLoc27SpawnerCombiner::ZoneContains(const CApparatusNode& node, const Vector2& point) const
{
  return m_PlaceZones.Contains(GetUpgradeLevel(), node.m_iPlace, point);
}

Vector2 CLoc27SpawnerCombiner::DropPoint(const Vector2& point, CApparatusNode& carried) const
{
  // Hovering and dropping both go through this point, so the highlighted place is judged by the
  // same spot as the drop.
  return PivotPoint(CAutoCookerCombiner::DropPoint(point, carried), carried.GetItemData());
}

void CLoc27SpawnerCombiner::StartCooking(bool playSound)
{
  CAutoCookerCombiner::StartCooking(playSound);
  const SItemRecord base{m_pcBaseIngredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f};
  for (IItemNode* entry : m_lItemNodes) {
    auto* node = static_cast<CApparatusNode*>(entry);
    CItemData& item = node->GetItemData();
    // A place that already holds the base ingredient is skipped. This makes repeated calls
    // harmless: they neither add a second portion nor send a cooked place back to raw.
    if (!node->m_bShown || std::any_of(item.m_held.begin(), item.m_held.end(), [this](const SItemRecord& held) {
          return held.item == m_pcBaseIngredient;
        }))
      continue;
    node->m_bActive = true;
    // Stage and contents are set first because RefreshPlace reads both. The timer needs no reset,
    // since Update zeroes it when a place finishes.
    item.m_iCookStage = kRaw;
    item.CombineItem(base, node->m_iPlace);
    RefreshPlace(node);
  }
}

void CLoc27SpawnerCombiner::FinishCooking(bool /*playSound*/)
{
  // Each place sounded its own finish.
  CAutoCookerCombiner::FinishCooking(false);
}

void CLoc27SpawnerCombiner::Update(const Vector2& pointer, float dt)
{
  const bool automatic = IsAutomatic();
  if (!automatic)
    UpdateVisibleEffects(dt);
  if (m_bEnabled) {
    if (m_eCookState != COOK_IDLE) {
      // Idle and cooking are the only states this appliance handles.
      if (m_eCookState != COOK_COOKING)
        ZARN_FATAL("%s m_pcItemData->m_eState not defined", GetName());
      const float duration = m_bDurationOverride ? m_fDurationOverride : GetCookingTime();
      // Finished places are collected first and reported afterwards. If two finish in the same
      // frame, both are already marked cooked when RefreshPlace asks whether a raw one is left.
      std::vector<CApparatusNode*> done;
      for (IItemNode* base : m_lItemNodes) {
        auto* node = static_cast<CApparatusNode*>(base);
        const int n = node->m_iPlace;
        // The smaller of the two limits keeps n - 1 inside the timer array.
        if (!node->m_bShown || n < 1 || n > std::min(m_iMaxPlaceCount, kPlaces) || Condition(*node) != kRaw)
          continue;
        float& timer = m_fPlaceTimers[n - 1];
        timer += dt;
        // In automatic mode the common cycle decides, so all raw places finish in the same update.
        // Otherwise each waits for its own timer: with a duration of 5 and steps of 0.5 it is done
        // on the tenth update.
        if (automatic ? !IsAutomaticCycleOver() : timer < duration)
          continue;
        timer = 0.0f;
        node->GetItemData().m_iCookStage = kCookedStage;
        done.push_back(node);
      }
      for (CApparatusNode* node : done) {
        const COutputItem* output = node->GetItemData().m_pOutputItem;
        const char* name = output ? output->GetName() : "";
        SendApparatusEvent(EUserEventType::Cooked, name, node->m_iPlace);
        PlaySound(APPARATUS_SOUND_FINISHED, true);
        if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
          tasks->OnDishMade(name, nullptr);
        RefreshPlace(node);
      }
      // Asked on each cooking update, whether or not a place finished in this one.
      if (!AnyPlaceRaw())
        FinishCooking(true);
    }
    if (!automatic)
      UpdateDelayedActive(dt);
    CApparatus::Update(pointer, dt);
  }
  // Outside the enabled check, so the drag node keeps being updated while the appliance is
  // disabled.
  DragNode()->Update(pointer, dt);
}

int CLoc27SpawnerCombiner::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  // A tap on the repair button goes before the places, so it cannot also pick up an item.
  if (m_iRepairState != REPAIR_REPAIRED && m_bEnabled && TapRepairButton(point))
    return kTapUsed;
  auto taken = std::find_if(m_lItemNodes.begin(), m_lItemNodes.end(), [&](IItemNode* base) {
    const auto* node = static_cast<const CApparatusNode*>(base);
    return node->m_bShown && !node->m_bTakeable && node->m_bEnabled && Condition(*node) == kCookedStage &&
           ZoneContains(*node, point);
  });
  if (taken == m_lItemNodes.end())
    return kTapNotHandled;
  auto* place = static_cast<CApparatusNode*>(*taken);
  CApparatusNode* drag = DragNode();
  // There is just one drag node, so an item still on its way is settled as arrived before the node
  // is used again.
  if (drag->m_bActive)
    OnItemArrived(drag->m_iPlace); // also hides its picture and resets it
  if (dragSlot)
    *dragSlot = drag;
  // Must come before the lift is worked out: it can change the place's output object to the
  // picture whose height is used below.
  TakeItem(place);
  // The picture the place showed lifts it, for every kind of pointer.
  const IObject* output = place->GetItemData().m_pOutputObject;
  drag->m_grabOffset = {0.0f, DragLift(output ? output->GetSize().y : 0.0f)};
  SendApparatusEvent(EUserEventType::DragStarted, place->GetItemData().m_pOutputItem, place->m_iPlace);
  return kTapDragStarted;
}

void CLoc27SpawnerCombiner::TakeItem(CApparatusNode* place)
{
  CAutoCookerCombiner::TakeItem(place);
  CApparatusNode* drag = DragNode();
  CItemData& from = place->GetItemData();
  // The first shown picture stands for the item from now on.
  auto shown = std::find_if(from.m_objects.begin(), from.m_objects.end(),
                            [](const SItemObject* record) { return record->visible; });
  // With no visible picture, the place keeps its output object and the drag node the position the
  // base call gave it.
  if (shown != from.m_objects.end()) {
    from.m_pOutputObject = (*shown)->object;
    drag->m_home = drag->m_current = (*shown)->object->GetOffset();
  }
  // The drag node chooses its pictures by its own stage and contents; those left visible are then
  // moved to its home position.
  RefreshPlace(drag);
  for (SItemObject* record : drag->GetItemData().m_objects)
    if (record->visible)
      record->UpdateTransform(drag->m_home);
}

bool CLoc27SpawnerCombiner::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  CApparatusNode* highlighted = nullptr;
  // With nothing dragged, or a node of another kind, the cast gives null. No place is highlighted
  // then, and the second loop sets enlarged ones back to normal.
  if (auto* carried = dynamic_cast<CApparatusNode*>(dragged)) {
    const Vector2 at = DropPoint(point, *carried);
    for (IItemNode* base : m_lItemNodes) {
      auto* node = static_cast<CApparatusNode*>(base);
      // Where zones overlap, the first accepting node in list order wins.
      if (node->m_bEnabled && node->m_bActive && !node->m_bTakeable && ZoneContains(*node, at) &&
          node->GetItemData().GetStackLevel(carried->GetItemData()).accepted) {
        highlighted = node;
        break;
      }
    }
  }
  for (IItemNode* base : m_lItemNodes) {
    auto* node = static_cast<CApparatusNode*>(base);
    if (!node->m_bEnabled)
      continue;
    const float scale = node == highlighted ? kHighlightScale : 1.0f;
    // Tested before the scale is changed, so the sound comes once on entering a place and not
    // again while the pointer stays there.
    if (node == highlighted && node->m_fDrawScale < kHighlightScale)
      PlaySound(APPARATUS_SOUND_OBJ_DRAGED, true);
    if (node->m_fDrawScale != scale) {
      node->ClearObjectMarks();
      node->m_fDrawScale = scale;
    }
  }
  return false;
}

bool CLoc27SpawnerCombiner::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  if (CApparatus::OnPointerUp(point, dragged))
    return true;
  auto* carried = dynamic_cast<CApparatusNode*>(dragged);
  // An item already used or on its way back is no longer in the dragged state and cannot be
  // dropped a second time.
  if (!carried || carried->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED)
    return false;
  CItemData& item = carried->GetItemData();
  const Vector2 at = DropPoint(point, *carried);
  for (IItemNode* base : m_lItemNodes) {
    auto* node = static_cast<CApparatusNode*>(base);
    CItemData& place = node->GetItemData();
    if (!node->m_bShown || !node->m_bEnabled || node->m_bTakeable || !ZoneContains(*node, at) ||
        !place.GetStackLevel(item).accepted)
      continue;
    // Acceptance was checked for the item as a whole; its held items are then added one by one
    // under this place's number.
    for (const SItemRecord& held : item.m_held)
      place.CombineItem(held, node->m_iPlace);
    RefreshPlace(node);
    node->m_bActive = true;
    if (place.m_pOutputObject)
      place.m_pOutputObject->SetVisible(true);
    // The sound belongs to the appliance that owns the dragged node, which may be another one than
    // this.
    if (CApparatus* from = carried->GetOwner())
      from->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
    // This state is how the item's owner learns that it was handed over.
    item.m_eNodeState = ITEM_NODE_USED;
    return true;
  }
  return false;
}

void CLoc27SpawnerCombiner::ResetForLevel()
{
  CAutoCookerCombiner::ResetForLevel();
  for (IItemNode* base : m_lItemNodes) {
    auto* node = static_cast<CApparatusNode*>(base);
    node->m_bActive = true;
    RefreshPlace(node);
  }
  // Otherwise a place left half cooked would finish too early in the next level.
  std::fill(std::begin(m_fPlaceTimers), std::end(m_fPlaceTimers), 0.0f);
}

void CLoc27SpawnerCombiner::RefreshBreakdownEligibility()
{
  CApparatus::RefreshBreakdownEligibility();
  // Fills only shown places that lack the base ingredient, so those already cooking or cooked go
  // on undisturbed.
  StartCooking(true);
}

void CLoc27SpawnerCombiner::OnItemUsed(int place)
{
  CAutoCookerCombiner::OnItemUsed(place);
  // A disabled appliance leaves the place empty until a later StartCooking.
  if (m_bEnabled)
    StartCooking(true);
}

void CLoc27SpawnerCombiner::ReleaseResources()
{
  // Read before the base call, which may change the held flag; the state parts are given back only
  // if the resources were held until now.
  const bool held = m_pcLocationData && m_pcLocationData->IsLoaded() && m_bResourcesHeld;
  CAutoCookerCombiner::ReleaseResources();
  if (held)
    ForStateParts(ReleaseLayoutPart);
}

void CLoc27SpawnerCombiner::AcquireResources()
{
  // The same list of parts is requested here and given back in ReleaseResources, so both must go
  // through ForStateParts to stay in balance.
  const bool loaded = m_pcLocationData && m_pcLocationData->IsLoaded();
  CAutoCookerCombiner::AcquireResources();
  // Every level's state parts, so that an upgrade shows at once.
  if (loaded)
    ForStateParts(RequestLayoutPart);
}

} // namespace Ovenfly
