// The coffee machine at work: beans, brewing, full cups and their way to
// the customers and back.
#include <algorithm>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Location7/ovLoc7CoffeeMaker.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocations.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovRandom.h"
#include "Src/Nodes/ovItemNode.h"
#include "Src/Nodes/ovLoc7CoffeeNode.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
using Ulmara::MagicParticles::CEmitter;
namespace L = Ulmara::Layout;

namespace {

// Takes each cup from empty through brewing to full, out to the customer and back. An accepted
// drop in OnPointerUp sets m_iPortions; StartBrewing then sets empty places working and counts
// them in m_iBrewing. RunWorkTimers lowers both counts when a place's timer ends, and UpdatePlace
// makes that place's cup a full one. TakeItem hands the cup to the drag node, after which
// OnItemArrived puts it back or OnItemUsed empties the place and tries to brew again. In automatic
// mode the timers and both counts stand still, and the places' Spine animations run instead.
constexpr float kCoffeePerCup = 75.0f;

// Where a dragged item would land: the pointer plus the grab offset.
Vector2 DropPoint(const Vector2& point, CItemNode& dragged)
{
  // The grab offset counts only during a drag. With the pointer at (100, 50) and an offset of (-5,
  // 10) the item lands at (95, 60).
  if (dragged.GetItemData().m_eNodeState != ITEM_NODE_DRAGGED)
    return point;
  return {point.x + dragged.m_grabOffset.x, point.y + dragged.m_grabOffset.y};
}

} // namespace

// Accepts an ingredient that is a component of at least one dish among the machine's outputs; null
// or an item without an output is refused.
bool CLoc7CoffeeMaker::IsAcceptedInput(IItemNode* draggedBase) const
{
  CItemNode* dragged = AsItemNode(draggedBase);
  const COutputItem* item = dragged ? dragged->GetItemData().m_pOutputItem : nullptr;
  if (!item || item->m_eOutput != COutputItem::OUTPUT_INGREDIENT)
    return false;
  return std::any_of(m_lOutputs.begin(), m_lOutputs.end(), [item](const COutputItem* output) {
    // This test must stay ahead of the cast below, which is unchecked.
    if (output->m_eOutput != COutputItem::OUTPUT_DISH)
      return false;
    return static_cast<const CDish*>(output)->HasComponent(item);
  });
}

void CLoc7CoffeeMaker::ShowStateParts(const std::string& state, int place, bool show)
{
  const int level = IsAutomaticModeOn() ? -1 : GetUpgradeLevel();
  // A state with no parts just gets an empty list in the map.
  for (IObject* part : m_mStateParts[state])
    if (place == -1 || GetPropertyPlaceNR(part) == place)
      part->SetVisible(GetPropertyApparatusUpgrade(part) == level && show);
}

// Unlike ShowStateParts, this leaves pictures that do not match untouched, so those of a former
// level must be hidden elsewhere, as RefreshVisuals does. A picture has to fit the base
// ingredient's level as well as the machine's level or automatic mode.
void CLoc7CoffeeMaker::ShowCupParts(std::map<int, std::vector<IObject*>>& parts, int place, bool show)
{
  const int ingredientLevel = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : 0;
  const bool automatic = IsAutomaticModeOn();
  for (IObject* part : parts[place]) {
    if (GetPropertyIngredientUpgrade(part) != ingredientLevel || GetPropertyPlaceNR(part) != place)
      continue;
    const bool partAutomatic = GetPropertyApparatusAutomatic(part);
    if ((automatic && partAutomatic) ||
        (!automatic && !partAutomatic && GetPropertyApparatusUpgrade(part) == GetUpgradeLevel()))
      part->SetVisible(show);
  }
}

void CLoc7CoffeeMaker::ShowCoffeeInCup(int place, bool show) { ShowCupParts(m_mCoffeeInCup, place, show); }

void CLoc7CoffeeMaker::ShowEmptyCup(int place, bool show) { ShowCupParts(m_mEmptyCup, place, show); }

void CLoc7CoffeeMaker::ShowIndicator()
{
  // On indicators the place number stands for a number of portions: with 3 left, only the parts
  // numbered 3 are shown.
  for (IObject* part : m_mStateParts["Indicator"])
    part->SetVisible(GetPropertyPlaceNR(part) == m_iPortions);
}

// The place is compared exactly, so -1 is no wildcard here as it is in ShowStateParts. For
// "Active" effects callers pass the number of portions left instead of a place.
void CLoc7CoffeeMaker::SetStateEmitters(const std::string& state, int place, bool start, bool force)
{
  for (IObject* object : m_lEffects) {
    CEmitter* emitter = EmitterOf(object);
    if (!emitter || GetPropertyPlaceNR(object) != place || GetPropertyApparatusState(object) != state ||
        !CountsInMode(object))
      continue;
    if (!start) {
      if (force)
        StopEmitter(emitter);
      else
        emitter->Stop();
      continue;
    }
    // An effect already running is left alone unless forced, so a second cup starting does not
    // make it jump back to its beginning.
    if (emitter->m_iState != CEmitter::kStopped && !force)
      continue;
    emitter->SetLoopMode(1);
    emitter->Restart();
    // The loop below draws a new random number each round and uses the growing x as the time step,
    // so three rounds advance the effect by 0 + 0.1 + 0.2 = 0.3. The ratio cannot exceed 1, which
    // ends the loop by the time x gets there.
    if (!GetPropertyRandomStart(object))
      continue;
    // Pre-run by a random time, so that equal effects do not run in step.
    for (float x = 0.0f; float(Random() & 0x7FFF) / 32767.0f > x; x += 0.1f)
      emitter->Update(x);
  }
}

void CLoc7CoffeeMaker::StartWorkingSound(int place)
{
  ISoundLoader* sounds = m_pcGameData->GetSoundLoader();
  ITutorialsManager* tutorials = m_pcGameData->GetTutorialsManager();
  const int id = APPARATUS_SOUND_WORKING;
  if (IsAutomaticModeOn()) {
    PlaySound(id, false);
  } else if (tutorials && tutorials->IsTutorialRunning()) {
    // One sound for all places while a tutorial runs.
    if (L::CSoundObject* sound = m_apcSound[3][id])
      sounds->PlayGameSound(sound->GetSoundData(), HeldSoundSlot(m_asSoundHandle[3][id]));
  } else if (const int row = GetUpgradeLevel(); row < kLevelSoundRows && m_apcSound[row][id]) {
    // Each place has its own instance.
    sounds->PlayGameSound(m_apcSound[row][id]->GetSoundData(), HeldSoundSlot(m_asPlaceSound[place - 1]));
  }
}

// Repeats the choice made in StartWorkingSound, so it finds the right handle only while the mode
// and the tutorial state are the same as at the start. Outside automatic mode and tutorials the
// place must be 1 to kPlaces.
void CLoc7CoffeeMaker::StopWorkingSound(int place)
{
  ISoundLoader* sounds = m_pcGameData->GetSoundLoader();
  ITutorialsManager* tutorials = m_pcGameData->GetTutorialsManager();
  const int id = APPARATUS_SOUND_WORKING;
  if (IsAutomaticModeOn()) {
    StopSound(id, false);
  } else if (tutorials && tutorials->IsTutorialRunning()) {
    if (L::CSoundObject* sound = m_apcSound[3][id])
      sounds->StopGameSound(sound->GetSoundData(), m_asSoundHandle[3][id]);
  } else {
    sounds->StopUISound(m_asPlaceSound[place - 1]);
  }
}

void CLoc7CoffeeMaker::StartBrewing()
{
  const bool automatic = IsAutomaticModeOn();
  for (CItemNode* node : m_lPlaceNodes) {
    CItemData& item = node->GetItemData();
    // Only an active, shown and enabled place with an unstarted cup may brew. A place whose cup is
    // being carried is inactive and so is passed over.
    if (!node->m_bActive || !node->m_bShown || !node->m_bEnabled || item.m_eNodeState == ITEM_NODE_WORKING ||
        item.m_iCookStage != 0)
      continue;
    // A portion is subtracted only when its cup is done, so cups under way must be counted against
    // the stock. With 2 portions and 3 empty cups, two start and the third stops at 2 >= 2.
    if (m_iPortions <= 0 || m_iBrewing >= m_iPortions)
      continue;
    const int place = node->GetPlaceNumber();
    ++m_iWorkingPlaces;
    item.m_eNodeState = ITEM_NODE_WORKING;
    StartWorkingSound(place);
    if (!automatic) {
      // The effect belongs to the number of portions left, not to the place, so cups started
      // together share it.
      SetStateEmitters("Active", m_iPortions, true, false);
      ++m_iBrewing;
      // An override of 10 gives a timer of 4 seconds; otherwise the upgrade's time is used.
      if (place <= kPlaces)
        m_afWorkTimer[place - 1] = m_bDurationOverride ? 0.4f * m_fDurationOverride
                                                       : m_pcUpgrade ? m_pcUpgrade->ActivateTime : 0.0f;
      continue;
    }
    SetStateEmitters("Finishing", place, true, true);
    Ulmara::CSpineAnimation* spine = place <= kPlaces ? AnimationOf(m_apPlaceSpine[place - 1]) : nullptr;
    if (!spine)
      continue;
    // Puts the animation back to its first frame, as the last cup left it where it stopped.
    spine->SetToSetupPose();
    spine->SetAnimation("animation", false, 0);
    spine->Update(0.001f);
    const float length = spine->GetAnimationDuration("animation");
    if (m_fSpineSpeed <= 0.0f && length > 0.0f)
      m_fSpineSpeed = GetAutomaticCookingTime() / length;
  }
}

void CLoc7CoffeeMaker::Update(const Vector2& pointer, float dt)
{
  CApparatus::Update(pointer, dt);
  for (CItemNode* node : m_lPlaceNodes) {
    node->Update(pointer, dt);
    const int place = node->GetPlaceNumber();
    Ulmara::CSpineAnimation* spine = place <= kPlaces ? AnimationOf(m_apPlaceSpine[place - 1]) : nullptr;
    // A place's animation advances only while it works and otherwise holds its frame.
    if (spine && node->GetItemData().m_eNodeState == ITEM_NODE_WORKING)
      spine->Update(m_fSpineSpeed * dt);
  }
  if (m_pDragNode)
    m_pDragNode->Update(pointer, dt);
  RunWorkTimers(dt);
  for (const IObject* effect : m_lEffects)
    if (CEmitter* emitter = EmitterOf(effect))
      emitter->Update(dt);
}

void CLoc7CoffeeMaker::RunWorkTimers(float dt)
{
  const bool automatic = IsAutomaticModeOn();
  bool anyRunning = false;
  for (int place = 1; place <= kPlaces; ++place) {
    float& timer = m_afWorkTimer[place - 1];
    // Zero means not running, so a finished timer is set to exactly 0 below and cannot finish
    // twice.
    if (timer <= 0.0f)
      continue;
    anyRunning = true;
    timer -= dt;
    if (timer > 0.0f)
      continue;
    timer = 0.0f;
    SetStateEmitters("Finishing", place, true, false);
    ShowStateParts("Active", place, true);
    ShowStateParts("Idle", place, false);
    if (!automatic) {
      // The effect is tied to the old count, so it must be stopped before the count drops. With 3
      // portions and 2 cups brewing, effects 0 to 3 stop, the counts become 2 and 1, and effect 2
      // starts for the remaining cup.
      for (int portion = 0; portion <= m_iPortions; ++portion)
        SetStateEmitters("Active", portion, false, false);
      --m_iBrewing;
      --m_iPortions;
      if (m_iBrewing > 0)
        SetStateEmitters("Active", m_iPortions, true, false);
    }
    ShowIndicator();
    OnPlaceWorkDone(place);
  }
  // anyRunning also covers a timer that ended in this call, so this still runs in the frame in
  // which the last cup finishes.
  if (anyRunning && m_iBrewing == 0)
    SetStateEmitters("Active", -1, false, false);
}

void CLoc7CoffeeMaker::UpdatePlace(CItemNode* node, int /*stage*/)
{
  const int place = node->GetPlaceNumber();
  CItemData& item = node->GetItemData();
  // Balances the increment in StartBrewing; OnPointerUp compares this count to see whether a new
  // cup started.
  --m_iWorkingPlaces;
  ShowCoffeeInCup(place, true);
  item.m_eNodeState = ITEM_NODE_IDLE;
  // The beans join the base ingredient that OnItemUsed put in, before the outputs are filled from
  // the contents.
  if (m_pCoffeeBeans)
    item.AddItem(SItemRecord{m_pCoffeeBeans, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0});
  FillItemOutputs(item);
  item.UpdateAcceptedItems();
  item.m_pOutputItem = m_pcLastOutput;
  ShowStateParts("Active", place, false);
  ShowStateParts("Idle", place, true);
  ShowStateParts("Empty", place, false);
  ShowStateParts("Full", place, true);
  SetStateEmitters("Finishing", place, false, false);
  PlaySound(APPARATUS_SOUND_FINISHED, true);
  StopWorkingSound(place);
  // Each full cup adds kCoffeePerCup to the counter, in this one restaurant only, although other
  // machines share the code.
  if (GetLocationNr() == kCoffeeLocation)
    AddKitchenCounter(1343, kCoffeePerCup);
}

// Moves the full cup to the drag node, which must exist. The place keeps its own copy of the
// contents, so OnItemArrived can show the cup again without rebuilding it.
void CLoc7CoffeeMaker::TakeItem(CItemNode* place)
{
  const int number = place->GetPlaceNumber();
  ShowCoffeeInCup(number, false);
  ShowEmptyCup(number, false);
  CItemData& from = place->GetItemData();
  CItemData& to = m_pDragNode->GetItemData();
  from.CopyTo(to);
  m_pDragNode->m_bActive = true;
  // Keeps StartBrewing away from this place until OnItemArrived or OnItemUsed makes it active
  // again.
  place->m_bActive = false;
  if (IsAutomaticModeOn())
    PlayEntrySound(APPARATUS_SOUND_OBJ_PICKED_UP);
  const IObject* display = from.m_pOutputObject;
  const Vector2 offset = display ? display->GetOffset() : Vector2{};
  if (to.m_pOutputObject)
    to.m_pOutputObject->SetOffset(offset);
  m_pDragNode->m_home = offset;
  // Remembers which place the carried cup came from.
  m_pDragNode->m_iPlace = number;
  to.m_eNodeState = ITEM_NODE_DRAGGED;
  place->m_bTakeable = true;
  m_pDragNode->m_bTakeable = false;
  m_pDragNode->ClearObjectMarks();
  // The cast is unchecked, so the drag node has to be a CLoc7CoffeeNode.
  static_cast<CLoc7CoffeeNode*>(m_pDragNode)->ShowHeldItemPictures();
  const Vector2 at = display ? display->GetPosition() : Vector2{};
  for (SItemObject* record : to.m_objects)
    record->UpdateTransform(at);
}

// The cup comes back undelivered and still full, so both pictures return and no brewing is
// started.
void CLoc7CoffeeMaker::OnItemArrived(int place)
{
  CItemNode* node = FindPlaceNode(place);
  if (!node)
    return;
  node->m_bActive = true;
  node->m_bTakeable = false;
  ShowCoffeeInCup(place, true);
  ShowEmptyCup(place, true);
  node->ClearObjectMarks();
  PlayEntrySound(APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS);
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, node->GetItemData().m_pOutputItem, place);
}

void CLoc7CoffeeMaker::OnItemUsed(int place)
{
  CItemNode* node = FindPlaceNode(place);
  if (!node)
    return;
  CItemData& item = node->GetItemData();
  for (SItemObject* record : item.m_objects)
    record->visible = false;
  node->ClearObjectMarks();
  node->m_bActive = true;
  node->m_bTakeable = false;
  // Old contents must go before the base ingredient is added, or the new cup would still hold the
  // last one's coffee. Stage 0 is what StartBrewing looks for.
  item.m_held.clear();
  item.m_iCookStage = 0;
  item.m_pOutputItem = m_pcBaseIngredient;
  if (m_pcBaseIngredient)
    item.AddItem(SItemRecord{m_pcBaseIngredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0});
  FillItemOutputs(item);
  item.UpdateAcceptedItems();
  ShowStateParts("Empty", place, true);
  ShowStateParts("Full", place, false);
  // Called only once this place is active and empty again, so that it can take a remaining portion
  // at once. The call goes through all places, not just this one.
  StartBrewing();
  ShowEmptyCup(place, true);
  ShowCoffeeInCup(place, false);
}

Vector2 CLoc7CoffeeMaker::GetPartPosition(const char* part, int place)
{
  if (Is(part, "SelectionZone") && place == -1) {
    const Vector2* quad = m_aSelectionQuad[std::clamp(GetUpgradeLevel(), 0, 3)];
    // The centre is the midpoint of two opposite corners: (10, 20) and (50, 60) give (30, 40).
    return {(quad[0].x + quad[2].x) * 0.5f, (quad[0].y + quad[2].y) * 0.5f};
  }
  if (Is(part, "SelectionZone") && place > 0)
    if (CItemNode* node = FindPlaceNode(place))
      return node->GetCenter();
  return CCooker::GetPartPosition(part, place);
}

// Tests the whole machine's zone for the current level, so beans need not be dropped on a
// particular place.
bool CLoc7CoffeeMaker::HitTest(const Vector2& point) const
{
  return IsPointInQuad(point, m_aSelectionQuad[std::clamp(GetUpgradeLevel(), 0, 3)]);
}

bool CLoc7CoffeeMaker::OnPointerMove(const Vector2& point, IItemNode* draggedBase)
{
  CItemNode* dragged = AsItemNode(draggedBase);
  const bool on = dragged && m_bEnabled && dragged->GetItemData().m_pOutputItem &&
                  dragged->GetItemData().m_eNodeState == ITEM_NODE_DRAGGED && IsAcceptedInput(dragged) &&
                  HitTest(DropPoint(point, *dragged));
  // Acts only on a change, so the sound plays once on entering and once on leaving instead of on
  // every move.
  if (on != m_bDraggedOn) {
    m_bDraggedOn = on;
    ShowStateParts("DraggedOn", -1, on);
    ShowStateParts("DraggedOff", -1, !on);
    PlaySound(on ? APPARATUS_SOUND_BURNED : APPARATUS_SOUND_FINISHED_IDLE, true);
  }
  return false;
}

CItemData* CLoc7CoffeeMaker::AcceptedBeans(const Vector2& point, IItemNode* draggedBase)
{
  CItemNode* dragged = AsItemNode(draggedBase);
  if (!dragged || dragged->GetItemData().m_eNodeState != ITEM_NODE_DRAGGED)
    return nullptr;
  // The highlight is taken back before the drop is judged, so it also goes when the drop is
  // refused.
  if (m_bDraggedOn) {
    ShowStateParts("DraggedOn", -1, false);
    ShowStateParts("DraggedOff", -1, true);
  }
  m_bDraggedOn = false;
  CItemData& beans = dragged->GetItemData();
  if (!m_bEnabled || IsAutomaticModeOn() || !beans.m_pOutputItem || !IsAcceptedInput(dragged) ||
      !HitTest(DropPoint(point, *dragged)))
    return nullptr;
  return &beans;
}

void CLoc7CoffeeMaker::MovePortionEffects(bool forceStop)
{
  // Stopping runs up to the new count. If a refill raises the portions from 1 to 3, effects 0 to 3
  // stop and effect 3 starts.
  for (int portion = 0; portion <= m_iPortions; ++portion)
    SetStateEmitters("Active", portion, false, forceStop);
  SetStateEmitters("Active", m_iPortions, true, true);
}

bool CLoc7CoffeeMaker::OnPointerUp(const Vector2& point, IItemNode* draggedBase)
{
  CItemData* beans = AcceptedBeans(point, draggedBase);
  if (!beans)
    return false;
  // A drop refills the machine; it never adds to what is left.
  m_iPortions = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  ShowIndicator();
  // If StartBrewing starts a cup it also starts the effect for the new count. If none starts while
  // cups are still brewing, the effect has to be moved separately.
  const int working = m_iWorkingPlaces;
  StartBrewing();
  if (m_iWorkingPlaces == working && m_iBrewing > 0)
    MovePortionEffects(false);
  PlaySound(APPARATUS_SOUND_STARTED, true);
  SendApparatusEvent(EUserEventType::Placed, beans->m_pOutputItem, 0);
  beans->m_eNodeState = ITEM_NODE_USED;
  return true;
}

// The automatic machine only brews by itself; taps are handled by the ordinary OnTap.
int CLoc7CoffeeMaker::OnTapAutomatic(const Vector2& point, IItemNode** dragSlot) { return OnTap(point, dragSlot); }

} // namespace Ovenfly
