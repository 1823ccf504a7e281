/*
 * Keeps the state of one kitchen place: what it holds, which dishes that may become and what it
 * still accepts. CombineItem is the main path: it adds an item, looks for a completed dish among
 * the candidates, lets the appliance fill the candidates and then rebuilds the accepted list from
 * them. HasItem and GetStackLevel read that accepted list, so their answers are only as current as
 * its last rebuild. Init prepares a place for an appliance, while Reset takes it back to its first
 * held item. CountUp and CountDown move the timer and its fraction together.
 */
#include "Src/Game/ovItemData.h"

#include <algorithm>
#include <cstring>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLocations.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {
namespace {

constexpr float kCheeseStep = 0.15f;

// At level 2 the orders 2 and 3 fit: the same layer or the next one up, with no layer skipped.
bool InStackRange(int order, int level) { return order >= level && order <= level + 1; }

} // namespace

CItemData::~CItemData()
{
  FreeSpineObjects();
  ClearObjects();
}

int CItemData::CurrentLocation() const { return g_pGameData ? g_pGameData->m_iCurrentLocation : 0; }

void CItemData::Init(ILocationData* location, IApparatus* apparatus)
{
  // Releases what an earlier use left behind, so Init can be run again on a used place.
  FreeSpineObjects();
  ClearObjects();
  m_eNodeState = ITEM_NODE_IDLE;
  m_iCookStage = 0;
  m_bSingleObject = 1;
  m_eCondition = ITEM_CONDITION_NONE;
  m_pOutputItem = nullptr;
  m_pLocation = location;
  m_bWorked = false;
  m_bHasDraggablePart = false;
  std::fill(std::begin(m_bApparatusFlags), std::end(m_bApparatusFlags), false);
  m_bPreExpired = m_bOverflowed = false;
  m_fDuration = 5.0f;
  m_fFraction = 1.0f;
  // Equal to the duration, hence a full timer: CountUp has nothing to do, and CountDown starts
  // from here.
  m_fTimer = 5.0f;
  m_fIndicatorValue = 1.0f;
  m_pApparatus = apparatus;
  m_accepted.clear();
  m_held.clear();
  m_possibleOutputs.clear();
  m_pApparatusEmitter = nullptr;
  m_bOutputSizeFixed = false;
  m_fOutputWidth = m_fOutputHeight = 0.0f;
  m_iCurrentIngredientIndex = -1;
  m_effects.clear();
}

void CItemData::Clear()
{
  DestroyEffects();
  FreeSpineObjects();
  m_accepted.clear();
  m_held.clear();
  m_possibleOutputs.clear();
  m_extraObjects.clear();
  m_shownIngredientObjects.clear();
}

void CItemData::FreeSpineObjects()
{
  // The list owns its animations through raw pointers. Emptying it afterwards keeps a second call,
  // such as the destructor's after Clear, from deleting them again.
  for (SItemSpine& spine : m_spineObjects)
    delete spine.animation;
  m_spineObjects.clear();
}

void CItemData::Reset()
{
  // Must precede the cut to one item, because the test needs the old count. A finished dish falls
  // back to the first item it was built from.
  if (m_pOutputItem && m_pOutputItem->m_eOutput == COutputItem::OUTPUT_DISH && m_held.size() > 1)
    m_pOutputItem = m_held.front().item;
  if (m_held.size() > 1)
    m_held.resize(1);

  for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
    SItemObject& record = **it;
    record.visible = false;
    record.alpha = 255;
    record.drawnPosition = record.basePosition;
    record.pending = false;
    record.delayTimer = 0.0f;
    // Spine objects are the exception: they stay visible and restart their pose, while the others
    // remain hidden.
    if (record.object && record.object->GetTypeID() == Ulmara::Layout::OBJECT_SPINEANIM) {
      record.visible = true;
      RestartSpinePose(record.object);
    }
  }
  for (SItemEffect& effect : m_effects) {
    effect.pending = effect.loop = effect.restart = false;
    effect.timer = 0.0f;
  }

  m_eNodeState = ITEM_NODE_IDLE;
  m_iCookStage = 0;
  m_eCondition = ITEM_CONDITION_NONE;
  m_bWorked = false;
  m_bApparatusFlags[1] = m_bApparatusFlags[2] = false;
  m_bPreExpired = m_bOverflowed = false;
  // The one item kept goes back to having no condition, in line with the place's own condition.
  if (!m_held.empty())
    m_held.front().condition = ITEM_CONDITION_NONE;
  m_accepted.clear();
  m_possibleOutputs.clear();
  m_fTimer = m_fDuration;
  InterruptEffects();
  if (m_pIndicator)
    m_pIndicator->SetVisible(false);
}

// The accepted list and the duration are not copied. The fraction is set to full, not taken over;
// TakeTimer is the call that carries duration, fraction and timer across.
void CItemData::CopyTo(CItemData& target) const
{
  target.m_held = m_held;
  target.m_possibleOutputs = m_possibleOutputs;
  target.m_pOutputItem = m_pOutputItem;
  target.m_bWorked = m_bWorked;
  target.m_eNodeState = m_eNodeState;
  target.m_iCookStage = m_iCookStage;
  target.m_eCondition = m_eCondition;
  target.m_bHasDraggablePart = m_bHasDraggablePart;
  target.m_fTimer = m_fTimer;
  target.m_fFraction = 1.0f;
}

void CItemData::AddItem(const SItemRecord& record)
{
  m_held.push_back(record);
  for (const CDish* dish : m_possibleOutputs) {
    // Matches by item alone, whatever the condition. The first dish that gives the item an order
    // of 0 or more decides its layer; if none does, the record keeps its own order.
    auto component = std::find_if(dish->m_components.begin(), dish->m_components.end(),
                                  [&](const SItemRecord& c) { return c.item == record.item; });
    if (component != dish->m_components.end() && component->order >= 0) {
      m_held.back().order = component->order;
      return;
    }
  }
}

void CItemData::SetOutputItem(COutputItem* item, bool add)
{
  // Null leaves the present output in place instead of clearing it.
  if (!item)
    return;
  m_pOutputItem = item;
  if (!add)
    return;
  if (item->m_eOutput == COutputItem::OUTPUT_DISH) {
    // A copy: adding may reach the dish's own list through the outputs.
    const std::vector<SItemRecord> components = static_cast<CDish*>(item)->m_components;
    for (const SItemRecord& component : components)
      AddItem(component);
  } else if (item->m_eOutput == COutputItem::OUTPUT_INGREDIENT) {
    AddItem(SItemRecord{item, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0});
  } else {
    ZARN_FATAL("SetOutputItem pcItem->m_eOutput is not defined");
  }
}

bool CItemData::CombineItem(const SItemRecord& record, int place)
{
  if (CurrentLocation() == kCheeseLocation && record.item && std::strcmp(record.item->GetName(), "Cheese") == 0)
    if (SLocationSave* block = g_pGameData->GetCurrentLocationSave()) {
      block->kitchenCounter += kCheeseStep;
      g_pGameData->SetSaveDirty();
    }
  // Added before the search below, so the new item counts towards the dish. Its layer comes from
  // the candidates as they were before the appliance fills them.
  AddItem(record);
  if (Ulmara::CEventDispatcher* dispatcher = g_pGameData ? g_pGameData->GetDispatcher() : nullptr) {
    CApparatusArg arg(m_pApparatus ? m_pApparatus->GetName() : "", record.item ? record.item->GetName() : "", place);
    dispatcher->Send(int(EUserEventType::CombinedIngredient), &arg);
  }

  m_pOutputItem = nullptr;
  // A dish is complete when the counts agree and it has each held item in its held condition; two
  // held items never complete a dish of three. The search runs on after a hit, so the last
  // complete dish in the list wins.
  for (CDish* dish : m_possibleOutputs) {
    if (dish->m_components.size() != m_held.size())
      continue;
    bool all = true;
    for (const SItemRecord& held : m_held)
      all = all && dish->HasComponent(held.item, held.condition);
    if (all)
      m_pOutputItem = dish;
  }

  ShowItemSprites(record);
  if (m_pApparatus)
    m_pApparatus->FillItemOutputs(*this);
  // Has to follow FillItemOutputs, since the accepted list is built from the candidates that call
  // may change.
  UpdateAcceptedItems();
  return m_pOutputItem != nullptr;
}

void CItemData::UpdateAcceptedItems()
{
  m_accepted.clear();
  for (const CDish* dish : m_possibleOutputs)
    for (const SItemRecord& component : dish->m_components) {
      auto same = [&](const SItemRecord& r) { return r.item == component.item && r.condition == component.condition; };
      // One held item satisfies every component with the same item and condition, even if a dish
      // lists it twice; RebuildAcceptedByCount is the variant that counts.
      if (std::any_of(m_held.begin(), m_held.end(), same))
        continue;
      // The typeId counts here as well, so the same item and condition can be offered once per
      // typeId.
      if (std::any_of(m_accepted.begin(), m_accepted.end(),
                      [&](const SItemRecord& r) { return same(r) && r.typeId == component.typeId; }))
        continue;
      m_accepted.push_back(component);
    }
}

// Ignores what is held and lists each item once. The first component met decides which condition
// is offered for it.
void CItemData::CollectAcceptedComponents()
{
  m_accepted.clear();
  for (const CDish* dish : m_possibleOutputs)
    for (const SItemRecord& component : dish->m_components)
      if (std::none_of(m_accepted.begin(), m_accepted.end(),
                       [&](const SItemRecord& r) { return r.item == component.item; }))
        m_accepted.push_back(component);
}

bool CItemData::HasItem(const SItemRecord& record) const
{
  // Asks what the place accepts, not what it holds.
  return std::any_of(m_accepted.begin(), m_accepted.end(), [&](const SItemRecord& r) {
    return r.item == record.item && r.condition == record.condition;
  });
}

SStackLevel CItemData::GetStackLevel(const CItemData& dragged) const
{
  // Starts from the highest layer held, or 0 for an empty place or one whose items have no order.
  int level = 0;
  for (const SItemRecord& held : m_held)
    level = std::max(level, held.order);
  auto fits = [&](const SItemRecord& a, const COutputItem* item, int typeId) {
    return a.item == item && a.typeId == typeId && a.condition == dragged.m_eCondition;
  };

  const COutputItem* output = dragged.m_pOutputItem;
  if (!output) {
    if (dragged.m_bWorked)
      return {false, level};
    // Several loose items must fit one after another, each raising the level for the next: from
    // level 1, orders 2 and 3 both fit, but an order 3 coming first does not.
    for (const SItemRecord& held : dragged.m_held) {
      auto match = std::find_if(m_accepted.begin(), m_accepted.end(), [&](const SItemRecord& a) {
        return fits(a, held.item, held.typeId) && (a.order == -1 || InStackRange(a.order, level));
      });
      if (match == m_accepted.end())
        return {false, level};
      level = match->order;
    }
    return {true, level};
  }
  if (output->m_eOutput == COutputItem::OUTPUT_DISH) {
    for (const SItemRecord& component : static_cast<const CDish*>(output)->m_components) {
      // The range test uses the dish's own layer, while the accepted entry only has to exist. An
      // accepted order of -1 fits at any level.
      const bool inRange = InStackRange(component.order, level);
      auto match = std::find_if(m_accepted.begin(), m_accepted.end(), [&](const SItemRecord& a) {
        return fits(a, component.item, component.typeId) && (a.order == -1 || inRange);
      });
      if (match == m_accepted.end())
        return {false, level};
      level = component.order;
    }
    return {true, level};
  }
  if (output->m_eOutput == COutputItem::OUTPUT_INGREDIENT) {
    // For a single ingredient the typeId is not compared, and the level returned is the one found
    // before adding it.
    const bool found = std::any_of(m_accepted.begin(), m_accepted.end(), [&](const SItemRecord& a) {
      return a.item == output && a.condition == dragged.m_eCondition &&
             (a.order == -1 || InStackRange(a.order, level));
    });
    return {found, level};
  }
  return {false, level};
}

void CItemData::CountUp(float dt)
{
  if (m_fTimer >= m_fDuration)
    return;
  m_fTimer += dt;
  // Clamped so that an overshooting step ends at exactly the duration. Example: duration 5, timer
  // 2 and a step of 1 give 3 and a fraction of 0.6.
  if (m_fTimer > m_fDuration) {
    m_fTimer = m_fDuration;
    m_fFraction = 1.0f;
  } else {
    m_fFraction = m_fTimer / m_fDuration;
  }
}

void CItemData::TakeTimer(const CItemData& source)
{
  m_fDuration = source.m_fDuration;
  m_fFraction = source.m_fFraction;
  m_fTimer = source.m_fTimer;
}

void CItemData::CountDown(float dt)
{
  // A timer that has run out stays at 0, and its fraction is left alone.
  if (m_fTimer <= 0.0f)
    return;
  m_fTimer -= dt;
  if (m_fTimer < 0.0f) {
    m_fTimer = 0.0f;
    m_fFraction = 0.0f;
  } else {
    m_fFraction = m_fTimer / m_fDuration;
  }
}

} // namespace Ovenfly
