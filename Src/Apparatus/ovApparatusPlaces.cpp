// What the kinds with appliance-node places share: emptying, showing and
// dropping on places.
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Nodes/ovApparatusNode.h"

namespace Ovenfly {

// The held records are emptied before FillItemOutputs and UpdateAcceptedItems run, so both work
// from an item with nothing on it. Reversing the order would leave outputs and accepted items that
// belong to the old contents.
void CApparatus::ClearPlace(IItemNode& place)
{
  place.Reset();
  CItemData& item = place.GetItemData();
  item.m_held.clear();
  FillItemOutputs(item);
  item.UpdateAcceptedItems();
}

// Starts a drag from place. Taking the item itself is left to pickUp, because each kind copies its
// item differently; CAutoCooker passes its TakeItem. This method does the shared work around it:
// returning an item still in hand, filling the caller's drag slot, setting the grab offset and
// sending the event.
void CApparatus::HandOutItem(CApparatusNode& drag, CApparatusNode& place, IItemNode** dragSlot,
                             const std::function<void()>& pickUp)
{
  if (drag.m_bActive) {
    if (Ulmara::Layout::IObject* output = drag.GetItemData().m_pOutputObject)
      output->SetVisible(false);
    // The one drag node may still carry an earlier item, which goes back to its place first. This
    // has to come before pickUp, which in CAutoCooker overwrites the m_iPlace read here.
    OnItemArrived(drag.m_iPlace);
    drag.Reset();
  }
  if (dragSlot)
    *dragSlot = &drag;
  pickUp();
  const Ulmara::Layout::IObject* output = place.GetItemData().m_pOutputObject;
  // The offset has no sideways part and a lift taken from the picture's height, or from 0 without
  // a picture. DropOnPlaces adds the same offset to the pointer, so the hit test follows the
  // lifted picture and not the finger.
  drag.m_grabOffset = {0.0f, TouchLift(output ? output->GetSize().y : 0.0f)};
  SendApparatusEvent(EUserEventType::DragStarted, place.GetItemData().m_pOutputItem, place.m_iPlace);
  ResetTakeMoneyOrder();
}

// Only turns places on: a place above the level's count keeps whatever m_bShown it had. Numbers
// are compared with <=, so PlaceCount 2 shows places 1 and 2, and without an upgrade the count is
// 0. Each node in m_lItemNodes must be a CApparatusNode for the cast to hold.
void CApparatus::ShowPlacesUpToLevel()
{
  const int count = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  for (IItemNode* node : m_lItemNodes)
    if (node->GetPlaceNumber() <= count)
      static_cast<CApparatusNode*>(node)->m_bShown = true;
}

void CApparatus::ArmPlaceEffects()
{
  for (IItemNode* node : m_lItemNodes)
    if (node->IsShown())
      node->GetItemData().ArmEffects();
}

// How much faster the current level cooks than the first: 6 seconds at first and 4 now give 1.5.
// Without levels, or with a cooking time of zero or less, the ratio is 1, which also keeps the
// division defined.
float CApparatus::LevelSpeedRatio() const
{
  const SApparatusUpgrade* first = m_lUpgrades.empty() ? nullptr : m_lUpgrades.front();
  if (!first || !m_pcUpgrade || m_pcUpgrade->CookingTime <= 0.0f)
    return 1.0f;
  return first->CookingTime / m_pcUpgrade->CookingTime;
}

// Gives the dragged item to the first place in list order that is hit, shown, enabled and willing
// to take it. On false nothing has been changed, so the caller can offer the item elsewhere.
bool CApparatus::DropOnPlaces(const std::vector<IItemNode*>& places, const Vector2& point, IItemNode* dragged)
{
  auto* source = dynamic_cast<CApparatusNode*>(dragged);
  if (!source || !source->m_pItemData || source->m_pItemData->m_eNodeState != ITEM_NODE_DRAGGED)
    return false;
  CItemData& carried = *source->m_pItemData;
  if (carried.m_pOutputItem && carried.m_pOutputItem->m_eOutput == COutputItem::OUTPUT_DISH)
    return false;
  const Vector2 drop{point.x + source->m_grabOffset.x, point.y + source->m_grabOffset.y};
  for (IItemNode* base : places) {
    auto* place = static_cast<CApparatusNode*>(base);
    // A place with m_bTakeable set is passed over; CAutoCooker sets that flag on the place whose
    // item is in the player's hand.
    if (!place || !place->HitTest(drop) || !place->m_bShown || !place->m_bEnabled || place->m_bTakeable)
      continue;
    CItemData& item = place->GetItemData();
    if (!item.GetStackLevel(carried).accepted)
      continue;
    // The loop runs over a copy of the held records, so it does not depend on the carried list
    // staying unchanged while CombineItem works.
    for (const SItemRecord& held : std::vector<SItemRecord>(carried.m_held))
      item.CombineItem(held, place->m_iPlace);
    place->m_bActive = true;
    if (item.m_pOutputObject)
      item.m_pOutputObject->SetVisible(true);
    place->ClearObjectMarks();
    ResetTakeMoneyOrder();
    // The drop sound comes from the appliance the item was dragged from, not from the one
    // receiving it.
    if (CApparatus* owner = source->GetOwner())
      owner->PlaySound(APPARATUS_SOUND_OBJ_DROPED, false);
    // Leaving the dragged state makes the check at the top refuse a second drop of the same item.
    carried.m_eNodeState = ITEM_NODE_USED;
    return true;
  }
  return false;
}

// The origin stands for every miss: a null or unknown part name as well as a part that has no
// object. Callers cannot tell it from an object that really lies at 0, 0.
Vector2 CApparatus::PlacePartPosition(IItemNode& place, const char* part)
{
  const CItemData& item = place.GetItemData();
  const bool selection = part && std::strcmp(part, "SelectionZone") == 0;
  const Ulmara::Layout::IObject* object =
      selection ? item.m_pSelectionObject : part && std::strcmp(part, "Output") == 0 ? item.m_pOutputObject : nullptr;
  return object ? object->GetPosition() : Vector2{0.0f, 0.0f};
}

// The midpoint of the diagonal from corner 0 to corner 2, so the corners must run around the quad
// in order. Corners (0,0), (4,0), (4,2), (0,2) give (2,1).
Vector2 CApparatus::QuadCenter(const Vector2 quad[4])
{
  return {(quad[0].x + quad[2].x) * 0.5f, (quad[0].y + quad[2].y) * 0.5f};
}

// The time adds up on the node even when there is no achievement manager. The limit is kept in
// minutes and compared in seconds, so 2 minutes completes the achievement on the first update past
// 120 seconds. The done mark keeps later updates from completing it again.
void CApparatus::CountBurnedTime(CApparatusNode& node, float dt)
{
  // The achievement for a burned item left lying long enough.
  constexpr int kBurnedItemAchievement = 64;
  node.m_fBurnedTime += dt;
  IAchievementManager* achievements = m_pcGameData ? m_pcGameData->GetAchievementsMan() : nullptr;
  if (achievements && !achievements->IsBurnedItemDone() &&
      node.m_fBurnedTime > float(achievements->GetBurnedItemMinutes()) * 60.0f) {
    achievements->SetBurnedItemDone();
    achievements->CompleteAchievement(kBurnedItemAchievement);
    achievements->SaveCounters();
  }
}

IItemNode* CApparatus::FindItemNode(int place) const
{
  for (IItemNode* node : m_lItemNodes)
    if (node->GetPlaceNumber() == place)
      return node;
  return nullptr;
}

// Shows the parts whose state equals the given one and hides the others; parts without a state are
// left alone. A null state counts as empty and so hides every part that has one. In the automatic
// branch place is ignored, because those parts belong to the whole machine.
void CApparatus::SwitchPlaceStateParts(int place, const char* state, bool automaticParts)
{
  auto is = [](const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") == 0; };
  if (automaticParts && IsAutomatic()) {
    if (SAutomaticPart* part = GetAutomaticPart())
      for (const auto* list : {&part->sprites, &part->effects})
        for (Ulmara::Layout::IObject* object : *list)
          if (*GetPropertyApparatusState(object))
            object->SetVisible(is(GetPropertyApparatusState(object), state));
    return;
  }
  for (Ulmara::Layout::IObject* part : m_lLevelParts)
    if (GetPropertyApparatusUpgrade(part) == GetUpgradeLevel() && GetPropertyPlaceNR(part) == place &&
        *GetPropertyApparatusState(part))
      part->SetVisible(is(GetPropertyApparatusState(part), state));
}

} // namespace Ovenfly
