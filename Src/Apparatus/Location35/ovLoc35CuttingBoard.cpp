/*
 * Slices a base ingredient by hand or automatically on top of CLoc18CuttingBoard. By hand, a piece
 * that is dropped or handed over passes TakingSlicer, and FinishSlice later spreads portions over
 * free places. Automatically, StartWorking zeroes a timer, UpdateAutomatic fills the free places
 * when the period has run, and OnItemUsed starts the next round once they are empty. Both ways
 * store slices with PutSlice and give them out through StartPortionDrag, and the place flags
 * m_bActive and m_bTakeable decide what may be filled or tapped.
 */
#include "Src/Apparatus/Location35/ovLoc35CuttingBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovBatchApparatus.h"
#include "Src/Apparatus/ovHeap.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovNames.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;
using L::IObject;

bool CLoc35CuttingBoard::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  if (object->GetTypeID() == L::OBJECT_DUMMY && GetPropertySelectionZone(object) &&
      Is(GetPropertyApparatusPart(object), "Output")) {
    // An automatic zone is noted in the list and still goes on to the base class. A zone with a
    // place number is kept in m_outputZones and binding ends there.
    if (GetPropertyApparatusAutomatic(object)) {
      m_lstAutomaticZones.push_back(object);
    } else if (object->HasProperty("PlaceNR") && GetPropertyPlaceNR(object) != -1) {
      m_outputZones.Store(object, GetPropertyPlaceNR(object), GetName());
      return false;
    }
  }
  return CLoc18CuttingBoard::BindLayoutObject(object, kitchen);
}

void CLoc35CuttingBoard::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CLoc18CuttingBoard::ParseEquipmentXML(element);
  // The zones are sized from m_iMaxPlaceCount, so this follows the base class's parsing.
  m_outputZones.Allocate(m_iMaxPlaceCount);
}

void CLoc35CuttingBoard::UnbindLayout()
{
  CLoc18CuttingBoard::UnbindLayout();
  m_outputZones.Forget();
  m_lstAutomaticZones.clear();
}

void CLoc35CuttingBoard::RefreshLinkedApparatus()
{
  // While a tutorial runs, the linked appliance keeps whatever state it has.
  ITutorialsManager* tutorials = m_pcGameData ? m_pcGameData->GetTutorialsManager() : nullptr;
  if (tutorials && tutorials->IsTutorialRunning())
    return;
  const bool on = !IsAutomatic();
  for (CApparatus* linked : m_vecLinkedApparatus) {
    linked->m_bEnabled = on;
    if (auto* heap = dynamic_cast<CHeap*>(linked); heap && linked->m_iKind == int(EApparatusKind::Heap)) {
      for (IObject* stock : heap->m_lTableIngredientParts)
        stock->SetVisible(on);
    } else if (auto* machine = dynamic_cast<CBatchApparatus*>(linked);
               machine && linked->m_iKind == int(EApparatusKind::AutoCookerCombiner)) {
      // Parts without a state or of another upgrade level are left alone, so switching the machine
      // on does not bring up pictures of other levels.
      for (const CBatchApparatus::SAutoCookerPart& part : machine->m_lParts)
        if (part.object && *GetPropertyApparatusState(part.object) &&
            GetPropertyApparatusUpgrade(part.object) == linked->GetUpgradeLevel())
          part.object->SetVisible(on);
    }
  }
}

void CLoc35CuttingBoard::RefreshBreakdownEligibility()
{
  // The call names CApparatus directly, so no version of this step in CLoc18CuttingBoard runs.
  CApparatus::RefreshBreakdownEligibility();
  RefreshLinkedApparatus();
}

void CLoc35CuttingBoard::ShowAutomaticParts(int place, bool visible, int skipPlace)
{
  const SAutomaticPart* part = GetAutomaticPart();
  if (!part)
    return;
  // Without a base ingredient the level is -1, which matches just the pictures whose ingredient
  // upgrade is -1.
  const int baseLevel = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  for (IObject* picture : part->sprites) {
    const int number = GetPropertyPlaceNR(picture);
    // Pictures without a place number are never touched here. With place -1 and skipPlace 2, the
    // pictures of places 1 and 3 change and those of place 2 stay as they are; skipPlace -1 leaves
    // out nothing.
    if (number == -1 || (place != -1 && number != place) || number == skipPlace ||
        GetPropertyIngredientUpgrade(picture) != baseLevel)
      continue;
    picture->SetVisible(visible);
  }
}

void CLoc35CuttingBoard::RefreshPresentation()
{
  CLoc18CuttingBoard::RefreshPresentation();
  char skin[96];
  // The skin is the ingredient's name followed directly by its level, so level 2 ends in 2. A skin
  // the animation lacks is not set, and the current one stays.
  std::snprintf(skin, sizeof skin, "%s%d", m_pcBaseIngredient ? m_pcBaseIngredient->GetName() : "",
                m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : 0);
  for (const SSlicer& slicer : m_aSlicers) {
    Ulmara::CSpineAnimation* animation = AnimationOf(slicer.pSpine);
    if (!animation)
      continue;
    if (animation->FindSkin(skin))
      animation->SetSkin(skin);
    // Posed at the end of its slice with no track left, so that it counts
    // as free at once.
    animation->ClearAnimation();
    animation->SetToSetupPose();
    animation->ApplyAnimationAtProgress("slice", 1.0f);
    animation->Update(0.0f);
  }
  // Done ahead of the early return because the linked appliance has to follow the board in both
  // modes.
  RefreshLinkedApparatus();
  if (!IsAutomatic())
    return;
  // The places start out empty, so their pictures go dark until UpdateAutomatic or OnItemArrived
  // shows them. Pictures without a place number belong to no slice and keep their visibility.
  if (const SAutomaticPart* part = GetAutomaticPart())
    for (IObject* picture : part->sprites)
      if (GetPropertyPlaceNR(picture) != -1)
        picture->SetVisible(false);
  for (IObject* spine : m_lstSlicerSpines)
    spine->SetVisible(false);
}

void CLoc35CuttingBoard::ResetForLevel()
{
  CLoc18CuttingBoard::ResetForLevel();
  m_vecLinkedApparatus.clear();
  // Only the first output is looked up. The board itself is excluded below, or
  // RefreshLinkedApparatus would disable it as soon as it became automatic.
  COutputItem* product = m_lOutputs.empty() ? nullptr : m_lOutputs.front();
  CApparatus* linked = product ? FindByBaseIngredient(m_pcLocationData, product) : nullptr;
  if (linked && linked != this)
    m_vecLinkedApparatus.push_back(linked);
}

void CLoc35CuttingBoard::OnItemArrived(int place)
{
  CItemNode* node = FindPlaceNode(place);
  if (!node)
    return;
  // Not m_bTakeable but m_bActive is the pair OnTap and OnTapAutomatic look for, so a slice put
  // back can be picked up again at once.
  node->m_bTakeable = false;
  node->m_bActive = true;
  PlaySound(APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS, true);
  if (IsAutomatic())
    ShowAutomaticParts(place, true, -1);
}

void CLoc35CuttingBoard::OnItemUsed(int place)
{
  CLoc18CuttingBoard::OnItemUsed(place);
  if (!IsAutomatic())
    return;
  const SAutomaticPart* part = GetAutomaticPart();
  const Ulmara::CSpineAnimation* machine = part && part->hasSpineMain ? AnimationOf(part->mainObject) : nullptr;
  // A new round needs all places empty and the machine's animation finished. A machine without a
  // main animation waits for the places alone.
  const bool anyHeld =
      std::any_of(m_lPlaceNodes.begin(), m_lPlaceNodes.end(), [](const CItemNode* node) { return node->m_bActive; });
  if ((!machine || machine->IsComplete(0)) && !anyHeld)
    StartWorking(true);
}

void CLoc35CuttingBoard::StartWorking(bool playSound)
{
  SAutomaticPart* part = GetAutomaticPart();
  if (!part)
    return;
  if (playSound && !IsSoundPlaying(APPARATUS_SOUND_AUTOMATIC_STARTED))
    PlaySound(APPARATUS_SOUND_AUTOMATIC_STARTED, false);
  const bool hasMain = part->hasSpineMain && part->mainObject;
  if (hasMain)
    part->mainObject->SetVisible(true);
  // Zeroing the timer is what sets UpdateAutomatic counting again, since it returns at once while
  // the timer lies above the period.
  part->timer = 0.0f;
  // The animation or the effects are started from the idle state only; in other states just the
  // timer, the level parts and the flags change.
  if (m_eApparatusState == APPARATUS_STATE_IDLE) {
    if (Ulmara::CSpineAnimation* machine = hasMain ? AnimationOf(part->mainObject) : nullptr) {
      machine->ClearAnimation();
      machine->SetToSetupPose();
      PlayPartAnimation(part->mainObject, "Working", 0, false);
    } else if (!hasMain) {
      for (IObject* effect : part->effects)
        effect->SetVisible(true);
      RestartAutomaticEffects(-1);
    }
  }
  for (IObject* object : m_lLevelParts)
    object->SetVisible(false);
  part->Set(SAutomaticPart::kTaken | SAutomaticPart::kFinished, false);
  part->Set(SAutomaticPart::kWorking, true);
}

void CLoc35CuttingBoard::PutSlice(CItemNode* place, COutputItem* item)
{
  CItemData& data = place->GetItemData();
  place->m_bActive = true;
  // Cook stage 2 with the board's own m_iStage as condition marks a finished slice. TakingSlicer
  // refuses that condition, so a slice cannot be cut a second time.
  data.m_iCookStage = 2;
  data.m_eCondition = m_iStage;
  for (SItemObject* record : data.m_objects)
    record->visible = false;
  if (item)
    data.AddItem({item, m_iStage, -1, 0, 0.3f, 0.0f});
}

void CLoc35CuttingBoard::UpdateAutomatic(float dt)
{
  SAutomaticPart* part = GetAutomaticPart();
  // With a period of 4, a timer that lands exactly on 4 is raised to the next float above it, so
  // the next frame returns early. Left at 4, it would get past this test and fill the places
  // again.
  const float period = SliceDuration();
  if (!part || part->timer > period)
    return;
  part->timer += dt;
  if (part->timer < period)
    return;
  // Above the period until the machine starts again.
  part->timer = std::max(part->timer, std::nextafter(period, period + 1.0f));
  if (part->hasSpineMain)
    PlayPartAnimation(part->mainObject, "Taken", 0, false);
  if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
    tasks->OnApparatusUsed(GetName());
  // A place past the level's count could never be emptied and would stop
  // the machine for good.
  for (CItemNode* node : m_lPlaceNodes)
    if (node->m_bShown && !node->m_bActive && !node->m_bTakeable)
      PutSlice(node, m_pcBaseIngredient);
  // The slice being carried still belongs to its place, so that place's picture stays hidden while
  // the others appear.
  ShowAutomaticParts(-1, true, m_pDragNode && m_pDragNode->m_bActive ? m_pDragNode->GetPlaceNumber() : -1);
}

void CLoc35CuttingBoard::Update(const Vector2& pointer, float dt)
{
  if (IsAutomatic())
    UpdateAutomatic(dt);
  CLoc18CuttingBoard::Update(pointer, dt);
}

void CLoc35CuttingBoard::FinishSlice(int number)
{
  if (number < 1 || number > kSlicers)
    return;
  PlaySound(APPARATUS_SOUND_FINISHED, true);
  if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
    tasks->OnApparatusUsed(GetName());
  // Without an upgrade the count is 0 and no place is filled.
  const int count = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  int portions = 0;
  for (CItemNode* node : m_lPlaceNodes) {
    // One cut gives up to kPortions slices, and fewer when fewer places are free. With two free
    // places and a larger kPortions, two slices are laid down.
    if (portions == kPortions)
      break;
    if (node->m_bActive || node->m_bTakeable || node->GetPlaceNumber() > count)
      continue;
    // PutSlice hides all pictures of the place, so the portion's picture has to be shown after it.
    PutSlice(node, node->GetItemData().m_pOutputItem);
    ShowPortionPicture(node->GetPlaceNumber());
    ++portions;
  }
  m_aSlicers[number - 1].fTime = 0.0f;
  // At rest at the end of the slice, so that the next frame sees it done.
  ShowSlicer(number, true, 1.0f);
  SendApparatusEvent(EUserEventType::ApparatusTurnedOff, m_pcBaseIngredient, number);
}

CItemData* CLoc35CuttingBoard::FindOutputItem(const char* item, int place)
{
  // The result is null on every path; the work lies in the side effect, which puts a finished
  // slice on a free place within the level's count.
  if (!m_pcBaseIngredient || !Is(item, m_pcBaseIngredient->GetName()))
    return nullptr;
  CItemNode* node = FindPlaceNode(place);
  if (node && !node->m_bActive && m_pcUpgrade && place <= m_pcUpgrade->PlaceCount) {
    PutSlice(node, node->GetItemData().m_pOutputItem);
    ShowPortionPicture(place);
  }
  return nullptr;
}

int CLoc35CuttingBoard::TakingSlicer(const CItemData& item, const Vector2* at) const
{
  // Exactly one held record of the base ingredient qualifies, so a dish or a pile that merely
  // contains it is refused.
  const bool single = m_pcBaseIngredient && item.m_held.size() == 1 && item.m_held.front().item == m_pcBaseIngredient;
  if (!m_bEnabled || !single || item.m_iCookStage != 2 || item.m_eCondition == m_iStage)
    return 0;
  for (int number = 1; number <= kSlicers; ++number) {
    const SSlicer& slicer = m_aSlicers[number - 1];
    // Without a point the zone test is skipped and the lowest numbered free slicer takes the
    // piece.
    if (!slicer.bInUse || (at && !m_slicerZones.Contains(GetUpgradeLevel(), number, *at)))
      continue;
    // A slicer is busy while its track 0 is unfinished, which is why RefreshPresentation and
    // FinishSlice leave it posed at the end of the slice.
    const Ulmara::CSpineAnimation* animation = AnimationOf(slicer.pSpine);
    if (!animation || animation->IsComplete(0))
      return number;
  }
  return 0;
}

bool CLoc35CuttingBoard::OnPointerUp(const Vector2& point, IItemNode* draggedBase)
{
  auto* dragged = dynamic_cast<CItemNode*>(draggedBase);
  if (!dragged || dragged->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED)
    return false;
  const Vector2 at = DropPoint(point, dragged);
  const int slicer = TakingSlicer(dragged->GetItemData(), &at);
  if (!slicer)
    return false;
  StartSlice(slicer);
  // Marks the carried piece as consumed; this happens only after a slicer has accepted it.
  dragged->GetItemData().m_eNodeState = ITEM_NODE_USED;
  return true;
}

bool CLoc35CuttingBoard::ReceiveFromAppliance(CApparatusNode* place)
{
  // There is no pointer in a handover, so any free slicer will do. The place itself is not changed
  // here.
  const int slicer = place ? TakingSlicer(place->GetItemData(), nullptr) : 0;
  if (!slicer)
    return false;
  StartSlice(slicer);
  return true;
}

int CLoc35CuttingBoard::StartPortionDrag(CItemNode* place, IItemNode** dragSlot, const Vector2& point)
{
  // A slice still on the drag node goes back to its place first. Its place number is read before
  // Reset, and the new pick-up then starts from an empty node.
  if (m_pDragNode->m_bActive) {
    if (IObject* picture = m_pDragNode->GetItemData().m_pOutputObject)
      picture->SetVisible(false);
    OnItemArrived(m_pDragNode->GetPlaceNumber());
    m_pDragNode->Reset();
  }
  if (dragSlot)
    *dragSlot = m_pDragNode;
  PickUpPortion(place);
  // A mouse holds the slice where it lay on its place, the drag node's home;
  // the carried picture itself stands at the origin of its own layout.
  const Vector2 home = m_pDragNode->m_home;
  // With home at (100, 200) and the mouse at (90, 190) the offset is (10, 10), so the slice does
  // not jump when it is grabbed.
  m_pDragNode->m_grabOffset = g_bMouseInput ? Vector2{home.x - point.x, home.y - point.y}
                                            : PickUpOffset(m_pDragNode->GetItemData().m_pOutputObject, point);
  SendApparatusEvent(EUserEventType::DragStarted, place->GetItemData().m_pOutputItem, place->GetPlaceNumber());
  ResetTakeMoneyOrder();
  return kTapDragStarted;
}

int CLoc35CuttingBoard::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  if (!m_bEnabled || !m_pDragNode)
    return kTapNotHandled;
  for (CItemNode* node : m_lPlaceNodes)
    if (!node->m_bTakeable && node->m_bEnabled && node->m_bActive &&
        m_outputZones.PlaceContains(node->GetPlaceNumber(), point))
      return StartPortionDrag(node, dragSlot, point);
  return kTapNotHandled;
}

int CLoc35CuttingBoard::OnTapAutomatic(const Vector2& point, IItemNode** dragSlot)
{
  if (!m_bEnabled || !m_pDragNode)
    return kTapNotHandled;
  for (CItemNode* node : m_lPlaceNodes) {
    const IObject* zone = nullptr;
    // If several zones carry the place's number, the last one bound is used.
    for (const IObject* candidate : m_lstAutomaticZones)
      if (GetPropertyPlaceNR(candidate) == node->GetPlaceNumber())
        zone = candidate;
    if (!node->m_bTakeable && node->m_bEnabled && node->m_bActive && DummyContains(zone, point))
      return StartPortionDrag(node, dragSlot, point);
  }
  return kTapNotHandled;
}

void CLoc35CuttingBoard::PickUpPortion(CItemNode* place)
{
  CLoc18CuttingBoard::PickUpPortion(place);
  // In automatic mode the place's slice is a picture of the machine, so it has to be hidden
  // separately when the slice leaves.
  if (IsAutomatic())
    ShowAutomaticParts(place->GetPlaceNumber(), false, -1);
}

} // namespace Ovenfly
