/*
 * Fills one place per tap and hands filled items out as drags. A tap first looks for a full place
 * under the finger, and failing that starts a fill on the first free place; while m_bIdle is not 1
 * it does neither. The fill itself is played by the place's node, and OnItemLeftPlace closes the
 * cycle by clearing m_bRunningEmpty. TurnOn and OnItemLeftPlace switch between the Active and Idle
 * pictures collected during layout binding.
 */
#include "Src/Apparatus/Location36/ovLoc36Dispenser.h"

#include <cstring>

#include "Src/Apparatus/Location35/ovLoc35Zones.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"
#include "Src/Nodes/ovLoc36DispenserNode.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

// A place hit through its selection zone alone, for taps and drops alike.
class CLoc36DispenserPlace : public CLoc36DispenserNode {
public:
  using CLoc36DispenserNode::CLoc36DispenserNode;
  bool HitTest(const Vector2& point) const override
  {
    return m_pItemData && DummyContains(m_pItemData->m_pSelectionObject, point);
  }
};

bool IsPicture(const L::IObject* object)
{
  return object->GetTypeID() == L::OBJECT_SPINEANIM || object->GetTypeID() == L::OBJECT_SPRITE2D;
}

} // namespace

void CLoc36Dispenser::CreateItemNodes()
{
  CreatePlaceNodes<CLoc36DispenserPlace>("Combiner_Dragable", 1);
  // The downcast holds only while m_lPlaces contains nothing but nodes of the class created above.
  for (CApparatusNode* node : m_lPlaces)
    m_lDispenserNodes.push_back(static_cast<CLoc36DispenserNode*>(node));
}

bool CLoc36Dispenser::BindLayoutObject(L::IObject* object, L::CLayout2D* kitchen)
{
  // -1 stands for an object of the machine as a whole, which keeps the tap zone and the state
  // pictures apart from the places' own objects.
  const int place = object->HasProperty("PlaceNR") ? GetPropertyPlaceNR(object) : -1;
  const char* state = GetPropertyApparatusState(object);
  // The tap zone is remembered and still goes on to the base binding, whereas the pictures and
  // effects below end here with false.
  if (object->GetTypeID() == L::OBJECT_DUMMY && place == -1 &&
      Is(GetPropertyApparatusPart(object), "SelectionZone"))
    m_pTapZone = object;
  else if (IsPicture(object) && place == -1 && (Is(state, "Idle") || Is(state, "Active"))) {
    m_lStateParts.push_back(object);
    return false;
  } else if (CApparatusNode* node = place == -1 ? nullptr : FindPlace(place)) {
    if (IsPicture(object)) {
      node->GetItemData().ShowObjectAt(object, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, object->GetTypeID());
      return false;
    }
    if (object->GetTypeID() == L::OBJECT_EFFECT) {
      node->GetItemData().AddEffect(object, EmitterOf(object));
      return false;
    }
  }
  return CDispenser::BindLayoutObject(object, kitchen);
}

void CLoc36Dispenser::UnbindLayout()
{
  m_lStateParts.clear();
  m_pTapZone = nullptr;
  CDispenser::UnbindLayout();
}

void CLoc36Dispenser::ShowStateParts(bool idle)
{
  const int level = GetUpgradeLevel();
  for (L::IObject* part : m_lStateParts) {
    // A part of level -1 fits every level. At level 2 a part marked 1 stays hidden whatever its
    // state.
    const int partLevel = GetPropertyApparatusUpgrade(part);
    part->SetVisible((partLevel == -1 || partLevel == level) &&
                     Is(GetPropertyApparatusState(part), idle ? "Idle" : "Active"));
  }
}

void CLoc36Dispenser::RefreshPresentation()
{
  CDispenser::RefreshPresentation();
  ShowStateParts(true);
}

void CLoc36Dispenser::TurnOn(int place, bool empty)
{
  // StartFill passes over active places, so the mark keeps a second fill off this one.
  if (CApparatusNode* node = FindPlace(place))
    node->m_bActive = true;
  CDispenser::TurnOn(place, empty);
  ShowStateParts(false);
}

void CLoc36Dispenser::OnItemLeftPlace(int place)
{
  CDispenser::OnItemLeftPlace(place);
  // The fill that refused drops is over.
  m_bRunningEmpty = false;
  ShowStateParts(true);
  CApparatusNode* node = FindPlace(place);
  if (!node)
    return;
  const int level = GetUpgradeLevel();
  const int baseLevel = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : 0;
  bool shown = false;
  // The first "Output" picture of this machine level and base ingredient level that names no
  // ingredient condition is shown as the empty place. Later matches and all other pictures are
  // hidden, so two empty looks never overlap.
  for (SItemObject* record : node->GetItemData().m_objects) {
    const bool empty = record->ingredientUpgrade == baseLevel && record->apparatusUpgrade == level &&
                       !*GetPropertyIngredientCondition(record->object) &&
                       Is(GetPropertyApparatusPart(record->object), "Output");
    record->visible = empty && !shown;
    shown = shown || empty;
  }
}

int CLoc36Dispenser::PickUp(const Vector2& point, IItemNode** dragSlot)
{
  for (CApparatusNode* place : m_lPlaces) {
    if (!place->HitTest(point) || !IsFull(*place))
      continue;
    IItemNode* slot = nullptr;
    // The local slot stands in when the caller passes none, so HandOutDrag gets a usable slot
    // either way.
    HandOutDrag(place, dragSlot ? dragSlot : &slot);
    const L::IObject* picture = place->GetItemData().m_pOutputObject;
    const Vector2 at = picture ? picture->GetPosition() : place->GetCenter();
    m_pcKindDragNode->m_home = at;
    // The offset runs from the touch to the picture: a picture at x 100 touched at x 90 gives 10.
    m_pcKindDragNode->m_grabOffset = {at.x - point.x, at.y - point.y};
    SendApparatusEvent(EUserEventType::DragStarted, place->GetItemData().m_pOutputItem, place->m_iPlace);
    return kTapDragStarted;
  }
  return kTapNotHandled;
}

int CLoc36Dispenser::StartFill(const Vector2& point)
{
  if (!DummyContains(m_pTapZone, point) || !m_bEnabled)
    return kTapNotHandled;
  for (CLoc36DispenserNode* place : m_lDispenserNodes) {
    // One tap fills one place at most. If no place is free, the tap goes unhandled.
    if (!place->m_bShown || !place->m_bEnabled || place->m_bActive)
      continue;
    m_bRunningEmpty = true;
    TurnOn(place->m_iPlace, true);
    place->GetItemData().m_eNodeState = ITEM_NODE_WORKING;
    place->GetItemData().m_bWorked = true;
    place->StartFill();
    PlaySound(APPARATUS_SOUND_WORKING, false);
    PlaySound(APPARATUS_SOUND_STARTED, true);
    return kTapUsed;
  }
  return kTapNotHandled;
}

int CLoc36Dispenser::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  // Nothing is taken, and no fill starts, while a place fills; a tap never
  // stops a fill: the place's node ends it.
  if (m_bIdle != 1)
    return kTapNotHandled;
  // A full place wins over the tap zone where the two overlap.
  if (PickUp(point, dragSlot) == kTapDragStarted)
    return kTapDragStarted;
  return StartFill(point);
}

} // namespace Ovenfly
