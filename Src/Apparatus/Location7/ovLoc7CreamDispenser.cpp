/*
 * Runs a dispenser that turns a dropped dish into a richer one. OnPointerUp checks the dragged
 * dish, copies it onto a free place and starts the pour; UpdatePlace finishes it by adding the
 * base ingredient; TakeItem moves the result to the shared drag node. Meanwhile Update counts down
 * the timer that ends the working sound. The places and the drag node come from CreateItemNodes as
 * coffee nodes, which the static casts in the other methods rely on.
 */
#include "Src/Apparatus/Location7/ovLoc7CreamDispenser.h"

#include <algorithm>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/Location7/ovLoc7CoffeeParts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Nodes/ovLoc7CoffeeNode.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

namespace {

// How long before a shortened work ends its working sound stops, by level;
// higher levels keep the last.
constexpr float kSoundLeadTimes[] = {0.3f, 0.3f, 0.3f, 0.75f};

} // namespace

// Both containers hold plain pointers to layout objects, so clearing them deletes none of those
// objects.
CLoc7CreamDispenser::~CLoc7CreamDispenser()
{
  m_mStateParts.clear();
  m_lRequested.clear();
}

bool CLoc7CreamDispenser::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  const char* state = GetPropertyApparatusState(object);
  if (std::strcmp(GetPropertyApparatusPart(object), "Output") == 0) {
    BindCoffeeOutput(*this, object, kitchen, false);
    // The scene's pictures go along with a dragged dish.
    CItemNode* node = FindPlaceNode(GetPropertyPlaceNR(object));
    // TakeItem tests this mode to decide whether the place's objects are copied to the drag node
    // too.
    if (node && object->GetTypeID() == L::OBJECT_LAYOUT2D)
      node->GetItemData().m_iDisplayMode = CItemData::DISPLAY_OBJECT_LIST;
  } else if (object->GetTypeID() == L::OBJECT_SPRITE2D && *state)
    m_mStateParts[state].push_back(object);
  else
    CCooker::BindLayoutObject(object, kitchen);
  return false;
}

void CLoc7CreamDispenser::CreateItemNodes() { CreateCoffeeNodes(*this); }

void CLoc7CreamDispenser::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  ParseProducerEquipment(*this, element);
}

// Parts of other levels are hidden even when show is true: at level 2 a level 1 part goes dark
// while the level 2 part appears. A state without parts does nothing, since the lookup just adds
// an empty list.
void CLoc7CreamDispenser::ShowStateParts(const std::string& state, bool show)
{
  for (IObject* part : m_mStateParts[state])
    part->SetVisible(GetPropertyApparatusUpgrade(part) == GetUpgradeLevel() && show);
}

void CLoc7CreamDispenser::RefreshPresentation()
{
  CCooker::RefreshPresentation();
  ShowStateParts("Idle", false);
  ShowStateParts("Active", true);
}

// Once the finished item is gone the place returns to the look set by RefreshPresentation. The
// "Idle" parts show only from the end of a pour until this point.
void CLoc7CreamDispenser::OnItemUsed(int place)
{
  CCooker::OnItemUsed(place);
  ShowStateParts("Idle", false);
  ShowStateParts("Active", true);
}

void CLoc7CreamDispenser::ReleaseResources()
{
  if (m_pcLocationData && m_pcLocationData->IsLoaded() && m_bResourcesHeld)
    for (const auto& [object, force] : m_lRequested)
      ReleaseObjectResource(object, false, force);
  // The list is emptied even if nothing was released, so entries from an earlier request cannot be
  // released later.
  m_lRequested.clear();
  CCooker::ReleaseResources();
}

void CLoc7CreamDispenser::AcquireResources()
{
  if (m_pcLocationData && m_pcLocationData->IsLoaded()) {
    // Only parts of the current level are requested. Each request is recorded beside it, because
    // the level may differ by the time of release.
    for (const auto& [state, parts] : m_mStateParts)
      for (const IObject* part : parts)
        if (GetPropertyApparatusUpgrade(part) == GetUpgradeLevel()) {
          RequestLayoutPart(part);
          m_lRequested.emplace_back(part, false);
        }
    // The pouring pictures are let go with force.
    for (CItemNode* node : m_lPlaceNodes)
      for (const IObject* spine : static_cast<CLoc7CoffeeNode*>(node)->RequestSpineResources())
        m_lRequested.emplace_back(spine, true);
  }
  CCooker::AcquireResources();
}

void CLoc7CreamDispenser::Update(const Vector2& pointer, float dt)
{
  CCooker::Update(pointer, dt);
  // A timer at or below zero counts as stopped, so the sound is stopped once per pour: with 0.02
  // left and a dt of 0.03 the timer falls to -0.01, the sound ends, and the next update returns
  // here.
  if (m_fSoundTimer <= 0.0f)
    return;
  m_fSoundTimer -= dt;
  if (m_fSoundTimer <= 0.0f)
    StopSound(APPARATUS_SOUND_WORKING, false);
}

int CLoc7CreamDispenser::GetLevelValue(int what, int level)
{
  if (what == 0) {
    const SIngredientUpgrade* upgrade = m_pcBaseIngredient ? m_pcBaseIngredient->FindUpgrade(level) : nullptr;
    return upgrade ? upgrade->IncomeCoins : 0;
  }
  if (what == 1) {
    const SApparatusUpgrade* upgrade = FindUpgrade(level);
    // The fraction is cut off, not rounded: a cooking time of 4.8 is reported as 4.
    return upgrade ? int(upgrade->CookingTime) : 0;
  }
  return 0;
}

// The size test uses the number of items held, while the recipe test uses the dish's own
// components. A dish of two components with two items held fits a target of three that contains
// both, but not a target of two. The dish in m_pcLastOutput is refused, and so is anything that is
// not a dish.
bool CLoc7CreamDispenser::IsAcceptedInput(IItemNode* draggedBase) const
{
  auto* dragged = dynamic_cast<CItemNode*>(draggedBase);
  const auto* dish = dragged ? dynamic_cast<const CDish*>(dragged->GetItemData().m_pOutputItem) : nullptr;
  if (!dish || dish == m_pcLastOutput)
    return false;
  const size_t held = dragged->GetItemData().m_held.size();
  // A step towards one of the dispenser's dishes: fewer items, all of them
  // in its recipe.
  return std::any_of(m_lOutputs.begin(), m_lOutputs.end(), [dish, held](const COutputItem* output) {
    const auto* target = dynamic_cast<const CDish*>(output);
    return target && target->m_components.size() > held &&
           std::all_of(dish->m_components.begin(), dish->m_components.end(),
                       [target](const SItemRecord& component) { return target->HasComponent(component.item); });
  });
}

bool CLoc7CreamDispenser::OnPointerUp(const Vector2& point, IItemNode* draggedBase)
{
  auto* dragged = dynamic_cast<CItemNode*>(draggedBase);
  if (!dragged || dragged->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED || !IsAcceptedInput(dragged))
    return false;
  // The grab offset is added so that the hit test uses the dragged item's position, not the bare
  // pointer's.
  const Vector2 at{point.x + dragged->m_grabOffset.x, point.y + dragged->m_grabOffset.y};
  for (CItemNode* base : m_lPlaceNodes) {
    auto* place = static_cast<CLoc7CoffeeNode*>(base);
    if (!place->HitTest(at) || !place->m_bShown || place->m_bActive || !place->m_bEnabled)
      continue;
    CItemData& item = place->GetItemData();
    dragged->GetItemData().CopyTo(item);
    place->m_bActive = true;
    dragged->GetItemData().m_eNodeState = ITEM_NODE_USED;
    dragged->m_bTakeable = true;
    // Set after the copy, so the place is working whatever state the dragged item's data brought
    // along.
    item.m_eNodeState = ITEM_NODE_WORKING;
    item.m_iCookStage = 0;
    const int level = GetUpgradeLevel();
    // The clamp keeps the index within the four entries: level -1 reads the first, level 6 the
    // last.
    const float lead = kSoundLeadTimes[std::clamp(level, 0, int(std::size(kSoundLeadTimes)) - 1)];
    // An overridden duration of 5 at level 3 gives 5 - 0.75 = 4.25; an ordinary cooking time of 5
    // gives 4.5 at any level.
    m_fSoundTimer = m_bDurationOverride ? m_fDurationOverride - lead : GetCookingTime() - 0.5f;
    place->HideAllPictures();
    place->ShowHeldItemPictures();
    place->ShowCupAnimation(level, m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : 0);
    ResetTakeMoneyOrder();
    PlaySound(APPARATUS_SOUND_STARTED, true);
    PlaySound(APPARATUS_SOUND_WORKING, false);
    SendApparatusEvent(EUserEventType::Placed, m_pcLastOutput, place->GetPlaceNumber());
    return true;
  }
  return false;
}

// The base ingredient is added before the outputs and accepted items are worked out, so both take
// it into account.
void CLoc7CreamDispenser::UpdatePlace(CItemNode* base, int /*stage*/)
{
  auto* node = static_cast<CLoc7CoffeeNode*>(base);
  CItemData& item = node->GetItemData();
  item.m_eNodeState = ITEM_NODE_IDLE;
  node->HideAllPictures();
  node->ShowHeldItemPictures();
  PlayEntrySound(APPARATUS_SOUND_FINISHED);
  if (m_pcBaseIngredient) {
    item.AddItem(SItemRecord{m_pcBaseIngredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0});
    node->ShowIngredientPictures(m_pcBaseIngredient);
  }
  // This pass comes after the pictures are shown, because it must have the last word: animated
  // pictures end up hidden and the still ones remain.
  for (SItemObject* picture : item.m_objects)
    if (AnimationOf(picture->object))
      picture->visible = false;
  FillItemOutputs(item);
  item.UpdateAcceptedItems();
  item.m_pOutputItem = m_pcLastOutput;
  ShowStateParts("Idle", true);
  ShowStateParts("Active", false);
  SendApparatusEvent(EUserEventType::Cooked, m_pcLastOutput, node->GetPlaceNumber());
}

void CLoc7CreamDispenser::ResomeCooker(int /*place*/) { PlayEntrySound(APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS); }

// Does the whole transfer itself without calling the base version. The place's data is copied to
// the drag node, which becomes active and remembers the place number, while the place becomes
// inactive and can take a new dish.
void CLoc7CreamDispenser::TakeItem(CItemNode* place)
{
  CItemData& from = place->GetItemData();
  CItemData& to = m_pDragNode->GetItemData();
  from.CopyTo(to);
  if (from.m_iDisplayMode == CItemData::DISPLAY_OBJECT_LIST)
    from.CopyObjectsTo(to);
  m_pDragNode->m_bActive = true;
  place->m_bActive = false;
  const IObject* display = from.m_pOutputObject;
  const Vector2 offset = display ? display->GetOffset() : Vector2{};
  if (to.m_pOutputObject)
    to.m_pOutputObject->SetOffset(offset);
  // The drag node's home takes the same offset as the display object, or zero if the place has
  // none.
  m_pDragNode->m_home = offset;
  m_pDragNode->m_iPlace = place->GetPlaceNumber();
  to.m_eNodeState = ITEM_NODE_DRAGGED;
  place->m_bTakeable = true;
  m_pDragNode->m_bTakeable = false;
  auto* dragNode = static_cast<CLoc7CoffeeNode*>(m_pDragNode);
  dragNode->HideAllPictures();
  dragNode->ShowHeldItemPictures();
  const Vector2 at = display ? display->GetPosition() : Vector2{};
  for (SItemObject* record : to.m_objects)
    record->UpdateTransform(at);
}

// Level 0 makes the base ingredient unavailable before the base call; a higher level upgrades it
// afterwards. The ingredient is raised whatever the base call returned, and that result is handed
// back unchanged. Without location data the index passed on is -1.
bool CLoc7CreamDispenser::SetUpgradeLevel(int level, bool force)
{
  if (level == 0 && m_pcBaseIngredient)
    m_pcBaseIngredient->m_bAvailable = false;
  const bool set = CCooker::SetUpgradeLevel(level, force);
  if (level > 0 && m_pcBaseIngredient && m_pcGameData) {
    m_pcBaseIngredient->SetUpgradeLevel(level, true);
    const int index = m_pcLocationData ? m_pcLocationData->GetIngredientIndex(m_pcBaseIngredient->GetName()) : -1;
    CatchUpSavedIngredient(*m_pcGameData, index, level, m_pcBaseIngredient->GetName());
  }
  return set;
}

void CLoc7CreamDispenser::ResetForLevel()
{
  // Clears a countdown left from an unfinished pour, so that it cannot stop a sound in the next
  // level.
  m_fSoundTimer = 0.0f;
  CCooker::ResetForLevel();
}

} // namespace Ovenfly
