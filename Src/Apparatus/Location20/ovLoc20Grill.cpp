/*
 * Cooks ingredients on a set of places, fed either by a drop in OnPointerUp or by a node handed to
 * ReceiveItemNode; both end in PutOnPlace, which copies the item, marks the place active and
 * starts it at stage 0. UpdatePlace then reacts to stages 2 and 3 with the supplier's sounds and,
 * at one location, a counter. TakeItem shows the matching picture on the drag node and frees the
 * place. Around this, the class loads, shows and updates unlocked parts and a background that
 * m_bShowBackground can switch off.
 */
#include "Src/Apparatus/Location20/ovLoc20Grill.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

namespace {

constexpr int kCountingLocation = 27;
constexpr int kGrilledFoodWord = 1344;

} // namespace

// The vectors hold plain pointers to layout objects, so clearing them destroys none of those
// objects.
CLoc20Grill::~CLoc20Grill()
{
  m_vecLoadedObjects.clear();
  m_vecUnlockedParts.clear();
}

bool CLoc20Grill::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  // "Unlocked" parts stop here and do not reach the cooker; the background parts are remembered
  // and still go on to it.
  if (Is(GetPropertyApparatusState(object), "Unlocked")) {
    m_vecUnlockedParts.push_back(object);
    return false;
  }
  const char* part = GetPropertyApparatusPart(object);
  if (Is(part, "BackgroundEffect"))
    m_pBackgroundEffect = object;
  else if (Is(part, "BackgroundAnimation"))
    m_pBackgroundAnimation = object;
  return CCooker::BindLayoutObject(object, kitchen);
}

void CLoc20Grill::RefreshBreakdownEligibility()
{
  // Calls CApparatus directly, so a CCooker version of this step would not run.
  CApparatus::RefreshBreakdownEligibility();
  if (!m_bShowBackground)
    return;
  if (AnimationOf(m_pBackgroundAnimation)) {
    m_pBackgroundAnimation->SetVisible(true);
    PlayPartAnimation(m_pBackgroundAnimation, "animation", 0, true);
  }
  if (m_pBackgroundEffect && EmitterOf(m_pBackgroundEffect))
    StartPartEffect(m_pBackgroundEffect, true);
}

void CLoc20Grill::ReleaseResources()
{
  CCooker::ReleaseResources();
  ReleaseKeptParts(m_vecLoadedObjects);
}

void CLoc20Grill::AcquireResources()
{
  CCooker::AcquireResources();
  // A cooked look that only the places' look layout names would otherwise
  // never be loaded, and the release gives these requests up.
  RequestPlacePictures();
  // Parts up to the current level are requested: at level 1, those marked 0 and 1. These requests
  // are noted in m_vecLoadedObjects, the list that ReleaseResources hands back.
  for (IObject* part : m_vecUnlockedParts)
    if (GetPropertyApparatusUpgrade(part) <= GetUpgradeLevel())
      RequestKeptPart(part, m_vecLoadedObjects);
  if (!m_bShowBackground)
    return;
  for (IObject* part : {m_pBackgroundAnimation, m_pBackgroundEffect})
    if (part)
      RequestKeptPart(part, m_vecLoadedObjects);
}

void CLoc20Grill::Update(const Vector2& pointer, float dt)
{
  CCooker::Update(pointer, dt);
  if (!m_bShowBackground)
    return;
  if (Ulmara::CSpineAnimation* animation = AnimationOf(m_pBackgroundAnimation))
    animation->Update(dt);
  if (Ulmara::MagicParticles::CEmitter* emitter = EmitterOf(m_pBackgroundEffect))
    emitter->Update(dt);
}

// m_bActive stands for an occupied place: PutOnPlace sets it and TakeItem clears it.
bool CLoc20Grill::IsFree(const CItemNode& place) { return place.m_bShown && !place.m_bActive && place.m_bEnabled; }

CItemNode* CLoc20Grill::FirstFreePlace() const
{
  for (CItemNode* place : m_lPlaceNodes)
    if (IsFree(*place))
      return place;
  return nullptr;
}

const COutputItem* CLoc20Grill::HeldItem(CItemNode& place)
{
  const auto& held = place.GetItemData().m_held;
  return held.empty() ? nullptr : held.front().item;
}

bool CLoc20Grill::HoldsItemNamed(CItemNode& place, const char* name)
{
  const auto& held = place.GetItemData().m_held;
  return std::any_of(held.begin(), held.end(), [name](const SItemRecord& record) {
    return record.item && strcasecmp(record.item->GetName(), name) == 0;
  });
}

bool CLoc20Grill::AcceptsItem(const COutputItem* output) const
{
  if (!output || output->m_eOutput != COutputItem::OUTPUT_INGREDIENT)
    return false;
  // Ingredients are matched by pointer, not by name. An output that is not an ingredient is cast
  // straight to CDish, so m_lOutputs must hold nothing but ingredients and dishes.
  return std::any_of(m_lOutputs.begin(), m_lOutputs.end(), [output](const COutputItem* own) {
    if (own->m_eOutput == COutputItem::OUTPUT_INGREDIENT)
      return own == output;
    const auto& components = static_cast<const CDish*>(own)->m_components;
    return std::any_of(components.begin(), components.end(),
                       [output](const SItemRecord& component) { return component.item == output; });
  });
}

void CLoc20Grill::PutOnPlace(CItemNode* dragged, CItemNode* place)
{
  if (!dragged || !place)
    return;
  CItemData& carried = dragged->GetItemData();
  // The copy comes first because UpdatePlace looks up the supplier through the place's held item.
  carried.CopyTo(place->GetItemData());
  MoveItemVisual(dragged, place, false);
  place->m_bActive = true;
  UpdatePlace(place, 0);
  place->GetItemData().m_eNodeState = ITEM_NODE_PLACED;
  place->m_fBurnedTime = 0.0f;
  ResetTakeMoneyOrder();
  // The supplier sounds the start, not the grill.
  if (auto* supplier = dynamic_cast<CApparatus*>(carried.m_pApparatus)) {
    supplier->PlaySound(APPARATUS_SOUND_STARTED, true);
    supplier->PlaySound(APPARATUS_SOUND_WORKING, false);
  }
}

bool CLoc20Grill::OnPointerUp(const Vector2& point, IItemNode* draggedBase)
{
  CItemNode* dragged = AsItemNode(draggedBase);
  if (!dragged)
    return false;
  CItemData& carried = dragged->GetItemData();
  // Only raw food, at stage 0, is taken, so a cooked item cannot be dropped back to cook again.
  if (carried.m_eNodeState != ITEM_NODE_DRAGGED || !AcceptsItem(carried.m_pOutputItem) || carried.m_iCookStage != 0)
    return false;
  const Vector2 at = DropPoint(point, dragged);
  for (CItemNode* place : m_lPlaceNodes) {
    if (!IsFree(*place) || !place->HitTest(at))
      continue;
    PutOnPlace(dragged, place);
    // Marked used only after PutOnPlace has copied the carried data.
    carried.m_eNodeState = ITEM_NODE_USED;
    dragged->m_bTakeable = true;
    return true;
  }
  return false;
}

void CLoc20Grill::ResetForLevel()
{
  for (IObject* part : m_vecUnlockedParts) {
    part->SetVisible(false);
    part->SetVisible(GetPropertyApparatusUpgrade(part) <= GetUpgradeLevel());
  }
  CCooker::ResetForLevel();
}

void CLoc20Grill::UpdatePlace(CItemNode* node, int stage)
{
  CCooker::UpdatePlace(node, stage);
  CApparatus* supplier = FindByBaseIngredient(m_pcLocationData, HeldItem(*node));
  // Stage 3 sounds the burning when a supplier is found; stage 2 ends the working sound that
  // PutOnPlace started.
  if (stage == 3 && supplier) {
    supplier->PlaySound(APPARATUS_SOUND_BURNED, true);
  } else if (stage == 2) {
    if (supplier)
      supplier->StopSound(APPARATUS_SOUND_WORKING, false);
    if (GetLocationNr() != kCountingLocation)
      return;
    // Each name counts once per place, however many records carry it: a place holding mackerel and
    // pita adds 0.3 and 0.2, 0.5 in all.
    for (const auto& [name, amount] : {std::pair{"Mackerel", 0.3f}, {"Potato", 0.3f}, {"Pita", 0.2f}})
      if (HoldsItemNamed(*node, name))
        AddKitchenCounter(kGrilledFoodWord, amount);
  }
}

bool CLoc20Grill::ReceiveItemNode(CItemNode* node)
{
  // Takes the first free place in list order and makes no AcceptsItem check, so the caller must
  // send an item that fits. False means that no node came or no place was free, and nothing has
  // changed.
  CItemNode* place = node ? FirstFreePlace() : nullptr;
  if (!place)
    return false;
  PutOnPlace(node, place);
  return true;
}

void CLoc20Grill::TakeItem(CItemNode* place)
{
  CItemData& from = place->GetItemData();
  const COutputItem* held = HeldItem(*place);
  for (IApparatus* apparatus : m_pcLocationData ? m_pcLocationData->GetApparatusList() : std::vector<IApparatus*>{}) {
    auto* supplier = dynamic_cast<CApparatus*>(apparatus);
    const COutputItem* supplied = supplier ? supplier->GetBaseIngredient() : nullptr;
    if (held && supplied == held && !supplier->m_bBaseIngredientOptional) {
      supplier->PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
      break;
    }
  }
  m_pDragNode->m_bActive = true;
  place->m_bActive = false;
  const COutputItem* output = from.m_pOutputItem;
  const int index = m_pcLocationData && output ? m_pcLocationData->GetIngredientIndex(output->GetName()) : -1;
  const Vector2 at = from.m_pOutputObject ? from.m_pOutputObject->GetOffset() : Vector2{};
  for (SItemObject* record : m_pDragNode->GetItemData().m_objects) {
    // A picture on the drag node shows only if upgrade, cook stage and ingredient index all agree.
    // For an item of upgrade 1 at stage 2 with index 4, a picture of upgrade 1, stage 1 and index
    // 4 stays hidden. An unknown name gives index -1 and hides them all.
    record->visible = output && record->ingredientUpgrade == output->GetUpgradeLevel() &&
                      record->condition == from.m_iCookStage && index >= 0 && record->ingredientIndex == index;
    if (record->visible)
      record->UpdateTransform(at);
  }
  m_pDragNode->m_iPlace = place->GetPlaceNumber();
  place->m_bTakeable = true;
  m_pDragNode->m_bTakeable = false;
  m_pDragNode->GetItemData().m_eNodeState = ITEM_NODE_DRAGGED;
}

} // namespace Ovenfly
