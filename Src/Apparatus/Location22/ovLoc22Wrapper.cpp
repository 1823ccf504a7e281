/*
 * Runs a wrap station where a bread goes down first, fillings are added on it and a swipe rolls
 * the dish. A tap on an unrolled dish arms the swipe, OnPointerMove starts the roll once the
 * pointer has gone far enough, and OnAnimationComplete then marks the dish as rolled with cook
 * stage 2. TakePlate hands a plate over to the drag node. The bread in m_pCurrentBase steers the
 * sounds and the filling animations, while m_iAdded and m_bHasBase tell a finished roll from a
 * finished filling animation.
 */
#include "Src/Apparatus/Location22/ovLoc22Wrapper.h"

#include <algorithm>
#include <cstring>

#include "Framework/Core/ulFunction.h"
#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/Location22/ovLoc22CuttingBoard.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovCursorOffsetAdjustment.h"
#include "Src/Apparatus/ovHeldItemAnimation.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovApparatusSounds.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovUserEvents.h"
#include "tinyxml2.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
using Ulmara::CSpineAnimation;

constexpr int kBreadLocation = 22;

} // namespace

bool CLoc22Wrapper::IsBaseInput(const COutputItem* output) const
{
  // A dish is judged by its first component, so a filled dish counts as its bread. Null, a dish
  // without components or an output of another kind leaves base null and gives false.
  const COutputItem* base = nullptr;
  if (output && output->m_eOutput == COutputItem::OUTPUT_INGREDIENT)
    base = output;
  else if (IsDish(output) && !static_cast<const CDish*>(output)->m_components.empty())
    base = static_cast<const CDish*>(output)->m_components.front().item;
  return base && std::find(m_vecBaseInputs.begin(), m_vecBaseInputs.end(), base) != m_vecBaseInputs.end();
}

bool CLoc22Wrapper::IsWrapIdle() const
{
  // A missing picture or animation counts as idle, so it does not hold up a drop.
  const CSpineAnimation* animation = AnimationOf(m_pSpine);
  return !animation || animation->IsComplete(0);
}

void CLoc22Wrapper::ApplyLevelSkin()
{
  // The skin follows m_pcBaseIngredient, not the bread in m_pCurrentBase.
  if (AnimationOf(m_pSpine))
    ApplyIngredientLevelSkin(m_pSpine, m_pcBaseIngredient);
}

void CLoc22Wrapper::PlayBaseSound(int kind) const
{
  // Silent until a bread is on the plate. The sound is looked up under the apparatus named in the
  // XML and the name of that bread.
  const CApparatusSounds* sounds = m_pcLocationData ? m_pcLocationData->GetApparatusSounds() : nullptr;
  if (m_pCurrentBase && sounds)
    sounds->Play(m_strSandwichAudioApparatus.c_str(), kind, m_pCurrentBase->GetName(), -1);
}

void CLoc22Wrapper::RegisterSpineEvents()
{
  CLoc19Wrapper::RegisterSpineEvents();
  const Vector2 adjust = ReadCursorOffsetAdjustment(GetLocationNr(), GetName());
  m_fCursorAdjustX = adjust.x;
  m_fCursorAdjustY = adjust.y;
}

void CLoc22Wrapper::SetEnabled(bool enabled, int place)
{
  SetApparatusPlacesEnabled(*this, m_lPlates, enabled, place);
}

void CLoc22Wrapper::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CCombiner::ParseEquipmentXML(element);
  if (const char* audio = element->Attribute("UseSandwichAudioFromApparatus"))
    m_strSandwichAudioApparatus = audio;
  // Names the location does not know are skipped. With no bread listed, IsBaseInput gives false
  // for everything.
  if (const tinyxml2::XMLElement* input = element->FirstChildElement("Input"))
    for (const tinyxml2::XMLElement* child = input->FirstChildElement(); child; child = child->NextSiblingElement())
      if (const CIngredient* bread =
              m_pcLocationData ? m_pcLocationData->FindIngredient(child->Attribute("Name")) : nullptr)
        m_vecBaseInputs.push_back(bread);
}

void CLoc22Wrapper::OnItemArrived(int place)
{
  PlayBaseSound(APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS);
  CLoc19Wrapper::OnItemArrived(place);
}

void CLoc22Wrapper::OnItemUsed(int place)
{
  // The sound comes before the clearing below, since PlayBaseSound needs m_pCurrentBase.
  PlayBaseSound(APPARATUS_SOUND_OBJ_DROPED);
  CLoc19Wrapper::OnItemUsed(place);
  m_bHasBase = false;
  m_pCurrentBase = nullptr;
}

void CLoc22Wrapper::Update(const Vector2& pointer, float dt)
{
  if (m_pcKindDragNode)
    m_pcKindDragNode->Update(pointer, dt);
  // This goes straight to CApparatus, past the Update of the classes between, so the drag node and
  // the wrap picture are advanced here.
  CApparatus::Update(pointer, dt);
  if (m_pSpine && !IsWrapIdle())
    m_pSpine->Tick(dt);
}

CItemData* CLoc22Wrapper::FindOutputItem(const char* dish, int place)
{
  CItemData* filled = CApparatus::FindOutputItem(dish, place);
  ApplyLevelSkin();
  if (CItemNode* plate = FindPlate(place)) {
    // Replaying the held items rebuilds the picture and also sets m_pCurrentBase when a bread is
    // among them, which OnItemArrived below needs for its sound.
    for (const SItemRecord& held : plate->GetItemData().m_held)
      PlayAddAnimation(held.item);
    OnItemArrived(place);
  }
  return filled;
}

void CLoc22Wrapper::PlayAddAnimation(const COutputItem* ingredient)
{
  if (!ingredient)
    return;
  // The cast pointer is merely compared with the listed breads. A bread becomes the current base
  // before its own animation is chosen; a filling leaves the base as it is.
  if (const auto* bread = static_cast<const CIngredient*>(ingredient);
      std::find(m_vecBaseInputs.begin(), m_vecBaseInputs.end(), bread) != m_vecBaseInputs.end())
    m_pCurrentBase = bread;
  if (m_pSpine)
    PlayHeldItemAnimation(m_pSpine, ingredient, m_pCurrentBase, "", m_iAdded, "");
  // Counted even without a picture, because OnAnimationComplete takes a count of 0 as the sign of
  // a roll.
  ++m_iAdded;
}

int CLoc22Wrapper::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  for (CItemNode* plate : m_lPlates) {
    CItemData& item = plate->GetItemData();
    // An unrolled dish on an idle wrap arms the swipe and uses up the tap; the roll itself waits
    // for OnPointerMove.
    if (IsDish(item.m_pOutputItem) && item.m_iCookStage != 2 && plate->HitTest(point) && m_pSpine && IsWrapIdle() &&
        plate->m_bEnabled) {
      m_vRollStart = point;
      m_bRolling = true;
      return kTapUsed;
    }
    if (!plate->m_bShown || plate->m_bTakeable || !plate->m_bEnabled)
      continue;
    const size_t held = item.m_held.size();
    if (held > 0 && plate->HitTest(point)) {
      // Rolled plates can be taken, and so can plates of two or three items. A lone bread, or an
      // unrolled plate of four or more, stays where it is.
      if (item.m_iCookStage == 2 || held == 2 || held == 3) {
        TakePlate(plate, point, dragSlot);
        return kTapDragStarted;
      }
    } else if (m_bEnabled && held == 0 && !plate->m_bActive && !m_bHasBase && HitTest(point) && item.m_eNodeState == ITEM_NODE_IDLE) {
      ServePlate(plate);
      return kTapUsed;
    }
  }
  return kTapNotHandled;
}

void CLoc22Wrapper::TakePlate(CItemNode* plate, const Vector2& point, IItemNode** dragSlot)
{
  CItemNode* drag = m_pcKindDragNode;
  if (!drag)
    return;
  // The drag node may still carry an earlier plate; it is emptied and reported as arrived before
  // it is used again.
  if (drag->m_bActive) {
    ClearPlateNode(drag);
    OnItemArrived(drag->GetPlaceNumber());
  }
  if (dragSlot)
    *dragSlot = drag;
  m_vPressPoint = m_vPointerPoint = m_vPreviousPointerPoint = point;
  // Read before PickUpItem and written to the carried item after it, so the dish stays rolled
  // while it is dragged.
  const bool rolled = plate->GetItemData().m_iCookStage == 2;
  PickUpItem(plate);
  CItemData& carried = drag->GetItemData();
  if (rolled) {
    carried.m_iCookStage = ITEM_CONDITION_COMBINED;
    carried.m_eCondition = ITEM_CONDITION_COMBINED;
  }
  const L::IObject* render = plate->GetItemData().m_pOutputObject;
  drag->m_home = render ? render->GetPosition() : plate->m_home;
  if (const SItemObject* part = FirstShownPart(carried, true))
    ApplyDragCursorOffset(*drag, *part, {m_fCursorAdjustX, m_fCursorAdjustY});
  else
    ApplyDragCursorOffsetAt(*drag, 0.0f, {0.0f, 0.0f}, {m_fCursorAdjustX, m_fCursorAdjustY});
  PlayBaseSound(APPARATUS_SOUND_OBJ_PICKED_UP);
  const COutputItem* output = carried.m_pOutputItem;
  SendApparatusEvent(EUserEventType::DragStarted, output ? output->GetName() : "NoOutput", plate->GetPlaceNumber());
}

bool CLoc22Wrapper::OnPointerMove(const Vector2& point, IItemNode* draggedBase)
{
  // Squared lengths are compared, which saves a root: a move of 30 by 40 gives 2500 to set against
  // m_fRollDistanceSq. The cleared m_iAdded and m_bHasBase let OnAnimationComplete recognise the
  // roll.
  if (m_bRolling && IsWrapIdle()) {
    const float dx = point.x - m_vRollStart.x, dy = point.y - m_vRollStart.y;
    if (dx * dx + dy * dy > m_fRollDistanceSq) {
      PlayRollAnimation();
      m_iAdded = 0;
      m_bRolling = false;
      m_bHasBase = false;
      PlaySound(APPARATUS_SOUND_WORKING, true);
    }
    return false;
  }
  auto* dragged = dynamic_cast<CItemNode*>(draggedBase);
  // The station's own dragged plate must not highlight the station it came from.
  if (dragged && dragged == m_pcKindDragNode)
    return false;
  Vector2 at = point;
  // The grab offset moves the test from the pointer to the dragged item.
  if (dragged && dragged->GetItemData().m_eNodeState == ITEM_NODE_DRAGGED)
    at = {point.x + dragged->m_grabOffset.x, point.y + dragged->m_grabOffset.y};
  CSpineAnimation* animation = AnimationOf(m_pSpine);
  for (CItemNode* plate : m_lPlates) {
    if (!plate->m_bEnabled)
      continue;
    const CItemData& item = plate->GetItemData();
    if (dragged && IsWrapIdle() && plate->m_bActive && !plate->m_bTakeable && plate->HitTest(at) &&
        item.m_iCookStage != 2 && (m_pCurrentBase || IsBaseInput(dragged->GetItemData().m_pOutputItem)) &&
        item.GetStackLevel(dragged->GetItemData()).accepted) {
      // The scale doubles as the highlight flag: once enlarged, the picture is not enlarged again
      // and the sound does not repeat on every move.
      if (animation && animation->m_fScaleX < kHighlightScale * m_vSpineScale.x) {
        PlaySound(APPARATUS_SOUND_OBJ_DRAGED, true);
        animation->m_fScaleX = m_vSpineScale.x * kHighlightScale;
        animation->m_fScaleY = m_vSpineScale.y * kHighlightScale;
      }
      continue;
    }
    if (animation && animation->m_fScaleX > m_vSpineScale.x) {
      animation->m_fScaleX = m_vSpineScale.x;
      animation->m_fScaleY = m_vSpineScale.y;
    }
  }
  return false;
}

bool CLoc22Wrapper::OnPointerUp(const Vector2& point, IItemNode* draggedBase)
{
  auto* dragged = dynamic_cast<CItemNode*>(draggedBase);
  const COutputItem* output = dragged ? dragged->GetItemData().m_pOutputItem : nullptr;
  // Until a bread lies on the plate, a bread or a dish that begins with one is the only thing
  // accepted.
  if (!m_pCurrentBase && !IsBaseInput(output))
    return false;
  if (!IsWrapIdle() || (!m_lPlates.empty() && m_lPlates.front()->GetItemData().m_iCookStage == 2))
    return false;
  m_bRolling = false;
  if (!CCombiner::OnPointerUp(point, draggedBase))
    return false;
  // A SandwichBread counts as half a FootlongBread, so two of them add 1.0 to the counter. This
  // runs after the combiner has taken the drop, so refused drops add nothing.
  if (GetLocationNr() == kBreadLocation) {
    if (IsNamed(output, "SandwichBread"))
      AddKitchenCounter(kBreadWord, 0.5f);
    else if (IsNamed(output, "FootlongBread"))
      AddKitchenCounter(kBreadWord, 1.0f);
  }
  return true;
}

void CLoc22Wrapper::PlaceBase(CItemNode* plate)
{
  CLoc19Wrapper::PlaceBase(plate);
  ApplyLevelSkin();
}

void CLoc22Wrapper::PickUpItem(CItemNode* plate)
{
  CCombiner::PickUpItem(plate);
  if (!m_pcKindDragNode || !m_pSpine)
    return;
  const Vector2 offset = m_pSpine->GetOffset();
  for (SItemObject* record : m_pcKindDragNode->GetItemData().m_objects)
    if (record->object == m_pSpine) {
      // The origin takes back the shift that enlarging gives the offset. Were the scale 1.1 and
      // the offset 50, the origin would be -5, and 1.1 * 50 - 5 is 50 again.
      record->origin = {-(kHighlightScale - 1.0f) * offset.x, -(kHighlightScale - 1.0f) * offset.y};
      record->UpdateTransformScaled(kHighlightScale);
      record->visible = true;
    }
}

void CLoc22Wrapper::OnAnimationComplete()
{
  // Completed filling animations end here, since PlayAddAnimation has raised m_iAdded by then.
  if (m_iAdded != 0 || m_bHasBase)
    return;
  for (CItemNode* plate : m_lPlates) {
    CItemData& item = plate->GetItemData();
    if (!IsDish(item.m_pOutputItem))
      continue;
    item.m_iCookStage = 2;
    // The replay shows the held items on the rolled dish and raises m_iAdded again, so its own
    // completion does not count as another roll.
    for (const SItemRecord& held : item.m_held)
      PlayAddAnimation(held.item);
    SendApparatusEvent(EUserEventType::Cooked, item.m_pOutputItem, plate->GetPlaceNumber());
    return;
  }
}

void CLoc22Wrapper::ResetForLevel()
{
  CLoc19Wrapper::ResetForLevel();
  m_pCurrentBase = nullptr;
}

} // namespace Ovenfly
