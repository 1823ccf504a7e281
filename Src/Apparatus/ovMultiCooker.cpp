/*
 * Handles pans that are loaded by a tap, improved by dropped items and emptied by dragging. OnTap
 * either fills a free pan or passes a ready one to TakePlace, which lends its item to the shared
 * drag node. The item then comes back through OnItemArrived, or its pan is cleared in OnItemUsed.
 * m_iStage, read from the equipment XML, is the condition that counts as cooked; loading, dropping
 * and returning all depend on it, so the XML must be parsed before play.
 */
#include "Src/Apparatus/ovMultiCooker.h"

#include <cstring>
#include <tinyxml2.h>

#include "Framework/Layout/ulIObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovOutputItem.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;
using L::IObject;

} // namespace

void CMultiCooker::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CApparatus::ParseEquipmentXML(element);
  const tinyxml2::XMLElement* output = element->FirstChildElement("Output");
  const char* preparation = output ? output->Attribute("Preparation") : nullptr;
  // Finds the condition whose name equals the Preparation attribute of the Output element. If no
  // name matches, m_iStage keeps its earlier value.
  for (int condition = ITEM_CONDITION_NONE; condition <= ITEM_CONDITION_BURNED; ++condition)
    if (Is(preparation, PreparationName(condition)))
      m_iStage = condition;
}

// Answers false in every case, even for an object that the base class has taken.
bool CMultiCooker::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  if (CApparatus::BindLayoutObject(object, kitchen))
    return false;
  const char* part = GetPropertyApparatusPart(object);
  // The place number is checked before the kind of part, so a numbered part other than a zone or
  // an output joins the level parts, even if it is a TableIngredient.
  if (object->HasProperty("PlaceNR")) {
    const bool selection = Is(part, "SelectionZone");
    if (!selection && !Is(part, "Output")) {
      m_lLevelParts.push_back(object);
      return false;
    }
    CApparatusNode* place = FindPlace(GetPropertyPlaceNR(object));
    if (!place) {
      // The layout does not match the equipment: the part has no pan.
      Platform::System::LogTagged("Apparatus", "%s: %s part of place %d, which it does not have; ignored", GetName(),
                                  part, GetPropertyPlaceNR(object));
      return false;
    }
    CItemData& item = place->GetItemData();
    if (selection) {
      item.m_pSelectionObject = object;
      place->SetSelectionZone(object);
      return false;
    }
    AcquireSubLayout(object);
    object->SetVisible(true);
    item.ShowIngredientObject(object);
    // Only the first output of a pan becomes its main picture and gets the delegate.
    // m_bOutputIsScene is noted with it because OnItemArrived treats scenes and single pictures
    // differently.
    if (!item.m_pOutputObject) {
      item.m_pOutputObject = object;
      item.m_bOutputIsScene = object->GetTypeID() == L::OBJECT_LAYOUT2D;
      AttachSubstituteDelegate(kitchen, object, place);
    }
    return false;
  }
  if (!object->HasProperty("ApparatusPart"))
    return false;
  if (Is(part, "TableIngredient")) {
    m_lTableIngredients.push_back(object);
  } else if (Is(part, "SelectionZone")) {
    Quad quad;
    GetSelectionQuad(*object, quad.data());
    // Assigning replaces the list, so the last zone bound is the one that counts.
    m_lSelectionQuads = {quad};
  } else if (Is(part, "DragableItem") && m_pcKindDragNode) {
    object->SetVisible(true);
    AttachSubstituteDelegate(kitchen, object, m_pcKindDragNode);
  }
  return false;
}

void CMultiCooker::RefreshVisuals()
{
  CApparatus::RefreshVisuals();
  ResetPlaces();
  // Without a base ingredient the level is -1, and only pictures whose ingredient level is also -1
  // are shown.
  const int level = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  for (IObject* part : m_lTableIngredients)
    part->SetVisible(GetPropertyIngredientUpgrade(part) == level);
}

void CMultiCooker::ResetPlaces()
{
  m_bIdle = 1;
  for (CApparatusNode* place : m_lPlaces)
    place->Reset();
}

void CMultiCooker::RefreshPresentation()
{
  CApparatus::RefreshPresentation();
  m_bIdle = 1;
}

void CMultiCooker::OnItemArrived(int number)
{
  CPlaceApparatus::OnItemArrived(number);
  if (CApparatusNode* place = FindPlace(number)) {
    CItemData& item = place->GetItemData();
    // TakePlace may have set the condition to none for the trip. Restoring m_iStage lets TakesDrop
    // accept the pan again, while a burned item stays burned.
    if (item.m_eCondition != ITEM_CONDITION_BURNED)
      item.m_eCondition = m_iStage;
  }
  m_bIdle = 1;
}

void CMultiCooker::OnItemUsed(int number)
{
  for (CApparatusNode* place : m_lPlaces)
    if (place->m_iPlace == number)
      ClearPlace(*place);
  RefreshPresentation();
}

// Compares the pan's condition with m_iStage exactly, so a raw or burned item is refused unless
// that is the configured stage. Neither m_bShown nor m_bActive is tested here: OnPointerUp adds
// the first and OnPointerMove the second. The place must already have item data.
bool CMultiCooker::TakesDrop(const CApparatusNode& place, const Vector2& at, const CItemData& carried) const
{
  const CItemData& item = *place.m_pItemData;
  return place.m_bEnabled && !place.m_bTakeable && place.HitTest(at) && item.m_eCondition == m_iStage &&
         item.GetStackLevel(carried).accepted;
}

bool CMultiCooker::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  CApparatus::OnPointerMove(point, dragged);
  auto* source = dynamic_cast<CApparatusNode*>(dragged);
  const bool carrying = source && source->m_pItemData;
  // The hit point is that of the carried picture and not of the finger: a pointer at 100, 200 with
  // an offset of 0, -40 tests 100, 160.
  const Vector2 at = carrying ? Vector2{point.x + source->m_grabOffset.x, point.y + source->m_grabOffset.y} : point;
  bool found = false;
  for (CApparatusNode* place : m_lPlaces) {
    if (!place->m_bEnabled)
      continue;
    // Once a pan has been found the others fail this test, so at most one is enlarged and the rest
    // return to normal size.
    const bool over = carrying && !found && place->m_bActive && TakesDrop(*place, at, *source->m_pItemData);
    found = found || over;
    const float scale = over ? 1.1f : 1.0f;
    // The scale is one of two constants, so the exact comparison is enough to skip pans that do
    // not change. It also keeps the sound below to the moment a pan is entered.
    if (scale == place->m_fDrawScale)
      continue;
    // The pictures are laid out again at their new size.
    place->ClearObjectMarks();
    if (over && place->m_fDrawScale < 1.1f)
      PlaySound(APPARATUS_SOUND_OBJ_DRAGED, true);
    place->m_fDrawScale = scale;
  }
  return false;
}

bool CMultiCooker::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  if (CApparatus::OnPointerUp(point, dragged))
    return true;
  auto* source = dynamic_cast<CApparatusNode*>(dragged);
  // Only a plain item that is being dragged may be dropped on a pan; a finished dish is refused.
  if (!source || !source->m_pItemData || source->m_pItemData->m_eNodeState != ITEM_NODE_DRAGGED ||
      IsDish(source->m_pItemData->m_pOutputItem))
    return false;
  CItemData& carried = *source->m_pItemData;
  const Vector2 at{point.x + source->m_grabOffset.x, point.y + source->m_grabOffset.y};
  for (CApparatusNode* place : m_lPlaces) {
    if (!place->m_bShown || !TakesDrop(*place, at, carried))
      continue;
    CItemData& item = place->GetItemData();
    item.m_iCookStage = 2;
    // Loops over a copy, so the loop does not depend on the carried list staying unchanged while
    // CombineItem runs.
    for (const SItemRecord& held : std::vector<SItemRecord>(carried.m_held))
      item.CombineItem(held, place->m_iPlace);
    // Combining may have turned the content into a dish. Its components then decide the type of
    // each held item, and this must happen before the sprites are picked by typeId below. If an
    // item occurs twice among the components, the last one wins.
    if (IsDish(item.m_pOutputItem))
      for (SItemRecord& held : item.m_held)
        for (const SItemRecord& component : static_cast<const CDish*>(item.m_pOutputItem)->m_components)
          if (component.item == held.item)
            held.typeId = component.typeId;
    for (SItemRecord& held : item.m_held) {
      item.SelectItemSprite(held, 2, held.typeId);
      held.condition = m_iStage;
    }
    // The cast relies on CreateItemNodes, which makes every place a CMultiCookerNode.
    static_cast<CMultiCookerNode*>(place)->ShowStageAnimation(2);
    place->m_bActive = true;
    place->m_fWorkTimer = 0.0f;
    ResetTakeMoneyOrder();
    if (CApparatus* owner = source->GetOwner())
      owner->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
    // Set only after a pan has accepted the item. A drop that hits no pan leaves the item in the
    // dragged state and answers false.
    carried.m_eNodeState = ITEM_NODE_USED;
    return true;
  }
  return false;
}

void CMultiCooker::ResetForLevel()
{
  CPlaceApparatus::ResetForLevel();
  ResetPlaces();
}

int CMultiCooker::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  if (m_iRepairState != REPAIR_REPAIRED && m_bEnabled && TapRepairButton(point))
    return kTapUsed;
  // Loading is tried before taking, so a tap inside the machine's zone fills a free pan as long as
  // there is one.
  if (HitTest(point) && m_bEnabled)
    for (CApparatusNode* place : m_lPlaces)
      if (place->m_bShown && !place->m_bActive && !place->m_bTakeable && place->m_bEnabled) {
        CItemData& item = place->GetItemData();
        item.m_eNodeState = ITEM_NODE_PLACED;
        PlaySound(APPARATUS_SOUND_STARTED, true);
        PlaySound(APPARATUS_SOUND_WORKING, false);
        m_bIdle = 0;
        place->ClearObjectMarks();
        const SItemRecord record{m_pcBaseIngredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f};
        item.SetOutputItem(m_pcBaseIngredient, false);
        item.AddItem(record);
        item.ShowItemSprites(record);
        place->m_bActive = true;
        SendApparatusEvent(EUserEventType::Placed, m_pcBaseIngredient, place->m_iPlace);
        ResetTakeMoneyOrder();
        // A load is answered as not handled, so that the tap goes no further.
        return kTapNotHandled;
      }
  for (CApparatusNode* place : m_lPlaces) {
    CItemData& item = place->GetItemData();
    // A dish can be taken in any condition. Other items need cook stage 3 or the configured
    // condition.
    const bool ready = IsDish(item.m_pOutputItem) || item.m_iCookStage == 3 || item.m_eCondition == m_iStage;
    if (place->m_bShown && place->m_bActive && !static_cast<CMultiCookerNode*>(place)->IsAnimationPlaying() &&
        place->HitTest(point) && !place->m_bTakeable && place->m_bEnabled && ready)
      return TakePlace(place, dragSlot);
  }
  return kTapNotHandled;
}

int CMultiCooker::TakePlace(CApparatusNode* place, IItemNode** dragSlot)
{
  CApparatusNode* drag = m_pcKindDragNode;
  // There is one drag node for all pans. An item still on it is sent home first, since StartDrag
  // would overwrite its place number, and that number is read before Reset.
  if (drag->m_bActive) {
    if (drag->m_pItemData && drag->m_pItemData->m_pOutputObject)
      drag->m_pItemData->m_pOutputObject->SetVisible(false);
    OnItemArrived(drag->m_iPlace);
    drag->Reset();
  }
  CItemData& item = place->GetItemData();
  const bool ingredient = item.m_pOutputItem && item.m_pOutputItem->m_eOutput == COutputItem::OUTPUT_INGREDIENT;
  // A cooked ingredient travels raw and is cooked again when it comes home.
  if (item.m_eCondition == m_iStage && ingredient && item.m_iCookStage != 3)
    item.m_eCondition = ITEM_CONDITION_NONE;
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, true);
  *dragSlot = drag;
  StartDrag(place);
  const IObject* output = item.m_pOutputObject;
  // Lifts the picture by an amount that depends on its height, or on 0 if the pan has no picture.
  // The pointer methods add this offset to the touch point.
  drag->m_grabOffset = {0.0f, TouchLift(output ? output->GetSize().y : 0.0f)};
  SendApparatusEvent(EUserEventType::DragStarted, item.m_pOutputItem, place->m_iPlace);
  ResetTakeMoneyOrder();
  return kTapDragStarted;
}

} // namespace Ovenfly
