/*
 * Hands out portions of one base ingredient, either by starting a drag with a single reused node
 * or, when m_bClickAction is set, by passing it straight to a target appliance. Binding sorts
 * layout parts into lists, and RefreshVisuals must follow it to select the active portions and the
 * drag picture. m_iPortions is the stock and the portion objects merely display it: TakePortion
 * and ReturnPortion change visibility, while OnPortionGone lowers the stock and carries the result
 * to the save, the refill button and the server.
 */
#include "Src/Apparatus/ovHeap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Platform/System/Log.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovBlender.h"
#include "Src/Apparatus/ovBlower.h"
#include "Src/Apparatus/ovCombiner.h"
#include "Src/Apparatus/ovCooker.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocations.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovNames.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

using Ulmara::Layout::IObject;
using K = EApparatusKind;

// An "IngredientUpgrade" of that level; a part without the property has
// none, one whose value cannot be read counts as -1.
bool HasIngredientUpgrade(const IObject* part, int level)
{
  return part->HasProperty("IngredientUpgrade") && GetPropertyIngredientUpgrade(part) == level;
}

} // namespace

CHeap::CHeap(const char* name, const char* nameId, int kind, CGameData* gameData, Ulmara::CEventDispatcher* dispatcher)
    : CApparatus(name, nameId, kind, gameData, dispatcher)
{
}

int CHeap::IngredientLevel() const { return m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : 0; }

bool CHeap::MatchesIngredientLevel(const IObject* part) const
{
  // A value of -1 fits any ingredient level here, whereas HasIngredientUpgrade wants the exact
  // number.
  const int level = GetPropertyIngredientUpgrade(part);
  return level == -1 || level == IngredientLevel();
}

bool CHeap::MatchesLevels(const IObject* part) const
{
  return MatchesIngredientLevel(part) && IsPartOfLevel(part, GetUpgradeLevel());
}

bool CHeap::BindLayoutObject(IObject* object, Ulmara::Layout::CLayout2D* kitchen)
{
  if (CApparatus::BindLayoutObject(object, kitchen))
    return true;
  // Sorting a part into a heap list does not claim it: the result is still false, and true comes
  // from the base class alone.
  if (object->HasProperty("ApparatusPart"))
    BindHeapPart(object);
  return false;
}

void CHeap::BindHeapPart(IObject* object)
{
  const char* part = GetPropertyApparatusPart(object);
  // Inserting at the front reverses the binding order: parts bound as A, B, C are stored as C, B,
  // A. Loops that need the binding order therefore run from rbegin, and a change to this insertion
  // would change which portions show first.
  auto prepend = [object](std::vector<IObject*>& list) { list.insert(list.begin(), object); };
  if (Is(part, "TableIngredient"))
    prepend(m_lTableIngredientParts);
  else if (Is(part, "HeapItem"))
    prepend(m_lPortionParts);
  else if (Is(part, "SelectionZone"))
    GetSelectionQuad(*object, m_lSelectionQuads.emplace_back().data());
  else if (Is(part, "DragableItem"))
    prepend(m_lDraggableParts);
  else if (Is(part, "Table"))
    prepend(m_lTableParts);
}

void CHeap::CreateItemNodes()
{
  if (m_pcBaseIngredient && m_pcBaseIngredient->m_bLimited) {
    const SLocationSave* block = m_pcGameData ? m_pcGameData->GetCurrentLocationSave() : nullptr;
    // A negative saved count or a missing save block both become 0. Ingredients that are not
    // limited skip this step.
    SetCupcakeCounts(block ? std::max(0, block->cupcakes) : 0);
  }
  m_pDragNode = new CItemNode("Heap_Dragable", this, true);
  m_pDragNode->m_bShown = true;
  m_pDragNode->m_bActive = true;
  m_pcDragNode = m_pDragNode;
  if (m_pcBaseIngredient)
    m_pDragNode->GetItemData().SetOutputItem(m_pcBaseIngredient, true);
}

void CHeap::RefreshVisuals()
{
  if (m_pcBaseIngredient)
    for (IObject* part : m_lTableIngredientParts)
      part->SetVisible(MatchesIngredientLevel(part));
  // All portions are hidden and the current ones collected before RefreshPortions runs, because
  // that call touches nothing but the active list; portions of other levels thus stay hidden.
  m_lActivePortions.clear();
  for (IObject* part : m_lPortionParts) {
    part->SetVisible(false);
    if (IsCurrentPart(part))
      m_lActivePortions.push_back(part);
  }
  RefreshPortions();
  if (m_pDragNode) {
    CItemData& item = m_pDragNode->GetItemData();
    // Cleared first so that no picture from an earlier level remains when none of the draggable
    // parts is current.
    item.m_pSecondVisual = nullptr;
    // The list holds the offer order reversed.
    for (auto it = m_lDraggableParts.rbegin(); it != m_lDraggableParts.rend(); ++it)
      if (IsCurrentPart(*it)) {
        item.m_pSecondVisual = *it;
        break;
      }
  }
  for (IObject* part : m_lTableParts)
    part->SetVisible(true);
  CApparatus::RefreshVisuals();
}

void CHeap::SetEnabled(bool enabled, int place)
{
  CApparatus::SetEnabled(enabled, place);
  m_bEnabled = enabled;
}

// Undoes the visible side of a drag: the picture disappears, the idle ingredient parts return and
// one hidden portion shows again. The stock is not changed here, since starting a drag did not
// lower it either.
void CHeap::OnItemReleased(IItemNode* node)
{
  CItemData& item = node->GetItemData();
  if (item.m_pSecondVisual)
    item.m_pSecondVisual->SetVisible(false);
  RefreshIngredientParts(true);
  auto* itemNode = dynamic_cast<CItemNode*>(node);
  ReturnPortion(itemNode ? itemNode->m_home : Vector2{0.0f, 0.0f});
  node->Reset();
}

// Release and acquire share this selection, so the two match as long as the appliance and
// ingredient levels are the same at both calls. Table parts are visited whatever the level.
template <class Visit>
void CHeap::ForLevelParts(Visit visit) const
{
  for (const auto* list : {&m_lPortionParts, &m_lTableIngredientParts, &m_lDraggableParts})
    for (const IObject* part : *list)
      if (MatchesLevels(part))
        visit(part);
  for (const IObject* part : m_lTableParts)
    visit(part);
}

void CHeap::ReleaseResources()
{
  if (ReleaseGuarded())
    ForLevelParts(ReleaseLayoutPart);
}

void CHeap::AcquireResources()
{
  if (AcquireGuarded())
    ForLevelParts(RequestLayoutPart);
}

void CHeap::UnbindLayout()
{
  CApparatus::UnbindLayout();
  m_lActivePortions.clear();
  m_lPortionParts.clear();
  m_lDraggableParts.clear();
  m_lTableIngredientParts.clear();
  // The table parts and zones go too: the next layout binds its own, and
  // the old objects die with their layout.
  m_lTableParts.clear();
  m_lSelectionQuads.clear();
}

void CHeap::Update(const Vector2& pointer, float dt)
{
  if (m_pDragNode)
    m_pDragNode->Update(pointer, dt);
  CApparatus::Update(pointer, dt);
}

// The selection zone and the table ingredient are answered for place -1, heap items for places
// from 1 upwards. Anything unmatched gives (0, 0), which a caller cannot tell from a real position
// at the origin.
Vector2 CHeap::GetPartPosition(const char* part, int place)
{
  if (place == -1 && Is(part, "SelectionZone") && !m_lSelectionQuads.empty()) {
    const Quad& quad = m_lSelectionQuads.front();
    // The midpoint of two opposite corners: (0.2, 0.1) and (0.6, 0.5) give (0.4, 0.3).
    return {(quad[0].x + quad[2].x) * 0.5f, (quad[0].y + quad[2].y) * 0.5f};
  }
  if (place == -1 && Is(part, "TableIngredient")) {
    for (const IObject* candidate : m_lTableIngredientParts) {
      // An ingredient level on the part takes precedence; the appliance level is consulted only
      // for parts without that property.
      const bool fits = candidate->HasProperty("IngredientUpgrade")
                            ? HasIngredientUpgrade(candidate, IngredientLevel())
                            : IsPartOfLevel(candidate, GetUpgradeLevel());
      if (fits)
        return candidate->GetPosition();
    }
  }
  if (place > 0 && Is(part, "HeapItem"))
    for (const IObject* portion : m_lActivePortions)
      if (GetPropertyPlaceNR(portion) == place)
        return portion->GetPosition();
  return {0.0f, 0.0f};
}

bool CHeap::IsCountLimited() const
{
  // One upgrade with a positive count is enough, even if it is not the current one.
  return std::any_of(m_lUpgrades.begin(), m_lUpgrades.end(), [](const SApparatusUpgrade* u) { return u->count > 0; });
}

bool CHeap::HitTest(const Vector2& point) const
{
  return std::any_of(m_lSelectionQuads.begin(), m_lSelectionQuads.end(),
                     [&point](const Quad& quad) { return IsPointInQuad(point, quad.data()); });
}

bool CHeap::OnPointerUp(const Vector2& /*point*/, IItemNode* /*dragged*/) { return false; }

bool CHeap::SetUpgradeLevel(int level, bool force)
{
  // The callback redraws the portions only for a count-limited heap whose new level is that of the
  // first upgrade entry.
  return ApplyUpgradeLevel(level, force, [this, level] {
    if (IsCountLimited() && !m_lUpgrades.empty() && level == m_lUpgrades.front()->Level)
      RefreshPortions();
  });
}

void CHeap::ResetForLevel()
{
  // The level figure starts at the current stock. AddPortions then raises both numbers alike,
  // while OnPortionGone can make them differ.
  m_iLevelPortions = m_iPortions;
  RefreshPortions();
  if (m_pDragNode) {
    m_pDragNode->Reset();
    if (IObject* shown = m_pDragNode->GetItemData().m_pSecondVisual)
      shown->SetVisible(false);
  }
  RefreshIngredientParts(true);
}

// Shows the first hidden portion in binding order, wherever the item came from. As TakePortion
// hides the last visible one, the visible portions stay an unbroken run: with A, B, C showing and
// D hidden, taking hides C and returning shows C again.
void CHeap::ReturnPortion(const Vector2& /*from*/)
{
  // The active portions hold the offer order reversed.
  for (auto it = m_lActivePortions.rbegin(); it != m_lActivePortions.rend(); ++it)
    if (!(*it)->IsVisible()) {
      (*it)->SetVisible(true);
      return;
    }
}

void CHeap::RefreshIngredientParts(bool visible)
{
  if (m_lTableIngredientParts.empty() || !m_pcBaseIngredient)
    return;
  // Parts for another ingredient level, or in a state other than "Idle", keep their visibility.
  for (IObject* part : m_lTableIngredientParts)
    if (HasIngredientUpgrade(part, IngredientLevel()) && Is(GetPropertyApparatusState(part), "Idle"))
      part->SetVisible(visible);
}

// Parts without an ingredient level are left alone. Among the others, those of the current level
// show if their state matches or is empty, so asking for "Idle" also shows unlabelled parts; a
// null state is compared as an empty one.
void CHeap::ShowIngredientState(const char* state)
{
  if (!m_pcBaseIngredient)
    return;
  for (IObject* part : m_lTableIngredientParts) {
    if (!part->HasProperty("IngredientUpgrade"))
      continue;
    part->SetVisible(false);
    const char* partState = GetPropertyApparatusState(part);
    if (HasIngredientUpgrade(part, IngredientLevel()) && (Is(partState, state ? state : "") || !*partState))
      part->SetVisible(true);
  }
}

void CHeap::AddPortions(int count)
{
  m_iLevelPortions += count;
  m_iPortions += count;
}

void CHeap::RefreshPortions()
{
  int shown = 0;
  // The counter grows after each comparison, so a stock of 2 with four portions shows numbers 0
  // and 1 and hides 2 and 3.
  for (auto it = m_lActivePortions.rbegin(); it != m_lActivePortions.rend(); ++it)
    (*it)->SetVisible(shown++ < m_iPortions);
}

void CHeap::SetHeapValues(int first, int second)
{
  m_aHeapValues[0] = first;
  m_aHeapValues[1] = second;
}

IObject* CHeap::TakePortion()
{
  // With more stock than portion objects the pile still looks full, so nothing is hidden: 6 in
  // stock over 4 objects returns null, and 4 over 4 hides one. StartPortionDrag then uses the
  // pointer as the drag's home.
  if (int(m_lActivePortions.size()) < m_iPortions || (m_lActivePortions.empty() && m_iPortions > 0))
    return nullptr;
  for (IObject* portion : m_lActivePortions)
    if (portion->IsVisible()) {
      portion->SetVisible(false);
      return portion;
    }
  return nullptr;
}

void CHeap::StartDrag()
{
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
  if (!m_pDragNode)
    return;
  if (IObject* shown = m_pDragNode->GetItemData().m_pSecondVisual)
    shown->SetVisible(true);
  m_pDragNode->m_bActive = true;
  m_pDragNode->GetItemData().m_eNodeState = ITEM_NODE_DRAGGED;
}

int CHeap::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  if (!m_bEnabled)
    return kTapNotHandled;
  // A click heap leaves before the stock test below, so m_iPortions does not limit its hand-overs.
  if (m_bClickAction)
    return HitTest(point) ? HandToTarget() : kTapNotHandled;
  if (m_iPortions == 0 || !HitTest(point) || !m_pDragNode)
    return kTapNotHandled;
  return StartPortionDrag(point, dragSlot, false);
}

// Needs an existing drag node, which OnTap checks beforehand; dragSlot may be null.
int CHeap::StartPortionDrag(const Vector2& point, IItemNode** dragSlot, bool laidOut)
{
  CItemData& item = m_pDragNode->GetItemData();
  if (m_pDragNode->m_bActive) {
    // The previous portion has not settled yet: it goes back first.
    if (item.m_pSecondVisual)
      item.m_pSecondVisual->SetVisible(false);
    ReturnPortion(m_pDragNode->m_home);
    m_pDragNode->Reset();
  }
  if (dragSlot)
    *dragSlot = m_pDragNode;
  StartDrag();
  RefreshIngredientParts(false);
  IObject* portion = TakePortion();
  // laidOut chooses between the portion's position and its offset as the home.
  if (portion)
    m_pDragNode->m_home = laidOut ? portion->GetPosition() : portion->GetOffset();
  else
    m_pDragNode->m_home = point;
  m_pDragNode->m_current = m_pDragNode->m_home;
  m_pDragNode->m_grabOffset = {0.0f, 0.0f};
  // Without a mouse the item is raised from the pointer.
  if (!g_bMousePointer)
    if (const IObject* shown = item.m_pSecondVisual) {
      float lift;
      if (shown->GetPivotOffset().y == 0.0f) {
        // A quarter of the height within limits: 0.3 gives 0.075, while 0.5 gives 0.125 and is cut
        // to 0.09. The constant added below makes these 0.11 and 0.125.
        lift = std::clamp(shown->GetSize().y * 0.25f, 0.065f, 0.09f);
      } else {
        const IObject::SBounds& box = shown->GetBounds();
        // Half the distance from the position to the box's smaller-y edge: position 0.5, centre
        // 0.45 and height 0.3 put the edge at 0.3, so the lift is 0.1.
        lift = std::fabs(shown->GetPosition().y - (box.centerY - box.height * 0.5f)) * 0.5f;
      }
      m_pDragNode->m_grabOffset.y = lift + 0.035f;
    }
  SendApparatusEvent(EUserEventType::DragStarted, item.m_pOutputItem, -1);
  ResetTakeMoneyOrder();
  return kTapDragStarted;
}

int CHeap::HandToTarget()
{
  if (!m_pcTarget) {
    Platform::System::LogTagged("Apparatus", "%s: click heap without a known target %s; tap ignored", GetName(),
                                m_szTargetName.c_str());
    return kTapNotHandled;
  }
  // The kind selects the branch and the cast confirms the class, so a mismatch ends as an
  // unhandled tap.
  switch (K(m_pcTarget->m_iKind)) {
  case K::Combiner:
    if (auto* combiner = dynamic_cast<CCombiner*>(m_pcTarget)) {
      combiner->ReceiveItem(SItemRecord{m_pcBaseIngredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f}, this);
      if (GetLocationNr() == kSushiLocation && m_pcBaseIngredient &&
          Is(m_pcBaseIngredient->GetName(), "SeaWeed"))
        AddKitchenCounter(1343, 0.038f);
    }
    // The tap stays open to the other appliances even when the combiner
    // took the item.
    return kTapNotHandled;
  case K::Cooker:
    // The cooker receives the drag node itself instead of the ingredient, and its answer decides
    // whether the tap counts as used.
    if (auto* cooker = dynamic_cast<CCooker*>(m_pcTarget); cooker && m_pDragNode)
      return cooker->ReceiveItemNode(m_pDragNode) ? kTapUsed : kTapNotHandled;
    return kTapNotHandled;
  case K::Blender:
    if (auto* blender = dynamic_cast<CBlender*>(m_pcTarget))
      blender->ReceiveItem(m_pcBaseIngredient, blender);
    return kTapNotHandled;
  case K::Blower:
    if (auto* blower = dynamic_cast<CBlower*>(m_pcTarget))
      blower->ReceiveItem(m_pcBaseIngredient, blower);
    return kTapNotHandled;
  default:
    // The automatic cooker takes its hand-overs once it is built.
    return kTapNotHandled;
  }
}

void CHeap::OnPortionGone(bool trashed)
{
  // Stops the stock from falling below zero, and skips the save and the reports too.
  if (m_iPortions <= 0)
    return;
  --m_iPortions;
  // Starting from 5 and 5, one portion served and one trashed leave a stock of 3 and a level
  // figure of 4.
  if (trashed)
    --m_iLevelPortions;
  // The heap found here need not be this one; the save, the button and the event all follow its
  // count, so it is read after the decrement above.
  IApparatus* refillable = m_pcLocationData ? m_pcLocationData->FindCupcakeHeap() : nullptr;
  if (refillable) {
    if (SLocationSave* block = m_pcGameData ? m_pcGameData->GetCurrentLocationSave() : nullptr) {
      block->cupcakes = refillable->GetPortionCount();
      m_pcGameData->SetSaveDirty();
    }
  }
  const bool empty = refillable && refillable->m_bBought && refillable->GetPortionCount() == 0;
  if (m_pcLocationData)
    m_pcLocationData->SetRefillButtonVisible(empty);
  // Sent on each call that finds the bought refillable heap at zero, not just on the change to
  // zero.
  if (empty)
    SendEvent(int(EUserEventType::NoCupcakesLeft), nullptr);
  ReportStock();
}

void CHeap::ReportStock()
{
  if (!m_pcBaseIngredient || !m_pcBaseIngredient->m_bLimited || !m_pcGameData)
    return;
  // The number sent is the stock that remains, not the amount used.
  if (IServerManager* server = m_pcGameData->GetServerManager())
    server->SendPurchaseItem(GetLocationNr(), "cupcakeUsed", "", m_iPortions);
}

} // namespace Ovenfly
