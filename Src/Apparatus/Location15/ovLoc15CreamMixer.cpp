/*
 * Lets a batch machine be started by a tap on several separate quads and picks the pictures of its
 * finished portions. Binding gathers the quads into m_lTapZones, which hit tests, taps and
 * position queries then read, and unbinding empties the list. OnTap offers a finished portion
 * first and considers a new batch after that, while the cooking itself is left to CAutoCooker.
 */
#include "Src/Apparatus/Location15/ovLoc15CreamMixer.h"

#include <algorithm>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"

namespace Ovenfly {
namespace {

using Ulmara::Layout::IObject;

} // namespace

// A zone without a PlaceNR goes straight to CApparatus, past CAutoCooker's own handling. The
// result is false even though the zone was stored.
bool CLoc15CreamMixer::BindLayoutObject(IObject* object, Ulmara::Layout::CLayout2D* kitchen)
{
  // The machine's own zones are many, not one selection rectangle.
  if (object->HasProperty("PlaceNR") || !Is(GetPropertyApparatusPart(object), "SelectionZone"))
    return CAutoCooker::BindLayoutObject(object, kitchen);
  if (CApparatus::BindLayoutObject(object, kitchen))
    return true;
  m_lTapZones.push_back(MakeTapZone(*object));
  return false;
}

void CLoc15CreamMixer::UnbindLayout()
{
  CAutoCooker::UnbindLayout();
  m_lTapZones.clear();
}

bool CLoc15CreamMixer::HitTest(const Vector2& point) const
{
  return std::any_of(m_lTapZones.begin(), m_lTapZones.end(),
                     [&point](const TapZone& zone) { return IsInTapZone(point, zone); });
}

int CLoc15CreamMixer::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  // A running batch keeps the places shut.
  if (m_eCookState == COOK_IDLE && TakeFinishedItem(point, dragSlot))
    return kTapDragStarted;
  if (IsAutomatic() || m_iRepairState == REPAIR_REPAIRED || !m_bEnabled)
    return kTapNotHandled;
  if (TapRepairButton(point))
    return kTapUsed;
  if (!HitTest(point) || m_eCookState != COOK_IDLE)
    return kTapNotHandled;
  // Active place nodes count as occupied: with a PlaceCount of 3, two active nodes let a batch
  // start and three refuse it.
  const auto occupied = std::count_if(m_lPlaceNodes.begin(), m_lPlaceNodes.end(),
                                      [](const CItemNode* node) { return node->m_bActive; });
  if (!m_pcUpgrade || occupied >= m_pcUpgrade->PlaceCount)
    return kTapNotHandled;
  StartCooking(true);
  return kTapUsed;
}

void CLoc15CreamMixer::ShowPlaceOutput(CItemNode* node)
{
  CAutoCooker::ShowPlaceOutput(node);
  if (node == m_pDragNode)
    return;
  // The base class has run by now and its choice of picture is replaced: the item's objects are
  // all hidden, and the one whose ingredient level, apparatus level and place match becomes
  // m_pOutputObject. If several match, the last wins; if none does, the pointer stays null.
  CItemData& item = node->GetItemData();
  const int ingredientLevel = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  item.m_pOutputObject = nullptr;
  for (SItemObject* record : item.m_objects) {
    record->object->SetVisible(false);
    const IObject* object = record->object;
    if (GetPropertyIngredientUpgrade(object) == ingredientLevel && m_pcUpgrade &&
        GetPropertyApparatusUpgrade(object) == m_pcUpgrade->Level && GetPropertyPlaceNR(object) == node->m_iPlace)
      item.m_pOutputObject = record->object;
  }
}

Vector2 CLoc15CreamMixer::LargestZoneCenter() const
{
  std::vector<const TapZone*> zones;
  for (const TapZone& zone : m_lTapZones)
    zones.push_back(&zone);
  return LargestTapZoneCenter(zones);
}

// The zones belong to the whole machine, so place -1 and an existing place get the same centre for
// "SelectionZone". An unknown part or place gives (0, 0).
Vector2 CLoc15CreamMixer::GetPartPosition(const char* part, int place)
{
  if (place == -1)
    return Is(part, "SelectionZone") ? LargestZoneCenter() : Vector2{0.0f, 0.0f};
  CItemNode* node = place > 0 ? FindPlaceNode(place) : nullptr;
  if (!node)
    return {0.0f, 0.0f};
  if (Is(part, "SelectionZone"))
    return LargestZoneCenter();
  if (Is(part, "Output")) {
    const IObject* output = node->GetItemData().m_pOutputObject;
    return output ? output->GetPosition() : Vector2{0.0f, 0.0f};
  }
  return {0.0f, 0.0f};
}

} // namespace Ovenfly
