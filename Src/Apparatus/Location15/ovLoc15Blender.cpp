/*
 * Runs a mixer whose places start with the base ingredient and blend in what is dropped on them.
 * OnPointerUp stores the dropped ingredient and calls StartPlace, Update turns the place's timer
 * into blend progress, and FinishBlend adds the ingredient and works out the outputs anew. A
 * finished dish leaves through OnTap and PickUpOutput, and OnItemUsed puts a place back to the
 * base. The methods share m_aPlaceStates, where idle is 1 for a waiting place and 0 for a blending
 * one, and m_aPlaceIngredients, both indexed by place number minus one.
 */
#include "Src/Apparatus/Location15/ovLoc15Blender.h"

#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResources.h"
#include "Src/Nodes/ovLoc15BlenderNode.h"

namespace Ovenfly {
namespace {

using Ulmara::Layout::IObject;

constexpr float kHighlightScale = 1.1f;
constexpr int kBlenderLocation = 15;

// Marks are cleared only on a real change, so repeated pointer moves cost nothing. The exact
// comparison works because callers pass the same two constants, 1.0 and 1.1.
void SetDrawScale(CApparatusNode* place, float scale)
{
  if (place->m_fDrawScale == scale)
    return;
  place->m_fDrawScale = scale;
  place->ClearObjectMarks();
}

} // namespace

// This body runs before the array's and the base class's destructors, so neither of them meets an
// ingredient pointer in these records.
CLoc15Blender::~CLoc15Blender()
{
  for (SItemRecord& ingredient : m_aPlaceIngredients)
    ingredient.item = nullptr;
}

bool CLoc15Blender::BindLayoutObject(IObject* object, Ulmara::Layout::CLayout2D* kitchen)
{
  // A value of -1 passes, as does an object without the property. Place 5 is turned away before 5
  // - 1 could index past the place arrays.
  if (object->HasProperty("PlaceNR")) {
    const int place = GetPropertyPlaceNR(object);
    // The place records exist for places 1 to 4 only.
    if (place != -1 && (place < 1 || place > kMaxPlaces)) {
      Platform::System::LogTagged("Apparatus", "%s: part of place %d outside 1 to %d; ignored", GetName(), place,
                                  kMaxPlaces);
      return false;
    }
  }
  return CMultiBlender::BindLayoutObject(object, kitchen);
}

void CLoc15Blender::CreateItemNodes()
{
  // The nodes must be made first and with this type: the setup writes through the drag node and
  // casts every place unchecked.
  CreatePlaceNodes<CLoc15BlenderNode>("Loc15BlenderNodeDragable", 0);
  SetUpBlenderNodes();
}

void CLoc15Blender::SetUpBlenderNodes()
{
  m_pMixShader = FindResource("MixShader");
  static_cast<CLoc15BlenderNode*>(m_pcKindDragNode)->m_pMixShader = m_pMixShader;
  for (CApparatusNode* place : m_lPlaces) {
    static_cast<CLoc15BlenderNode*>(place)->m_pMixShader = m_pMixShader;
    // With a PlaceCount of 2, places 1 and 2 are shown and 3 stays hidden. A manual machine
    // without an upgrade shows none, an automatic one shows all.
    place->m_bShown = IsAutomatic() || (m_pcUpgrade && place->m_iPlace <= m_pcUpgrade->PlaceCount);
    UpdatePlaceOutputs(place);
    place->GetItemData().UpdateAcceptedItems();
  }
}

CLoc15BlenderNode* CLoc15Blender::FindBlenderPlace(int place) const
{
  return static_cast<CLoc15BlenderNode*>(FindPlace(place));
}

void CLoc15Blender::RefreshBreakdownEligibility()
{
  CMultiBlender::RefreshBreakdownEligibility();
  // Every place starts over with the base ingredient.
  for (int place = 1; place <= m_iMaxPlaceCount; ++place)
    OnItemUsed(place);
}

void CLoc15Blender::OnItemUsed(int number)
{
  CLoc15BlenderNode* place = FindBlenderPlace(number);
  if (!place || !place->m_bShown)
    return;
  CItemData& item = place->GetItemData();
  for (SItemObject* record : item.m_objects)
    record->visible = false;
  place->m_fBlendProgress = 0.0f;
  place->m_pBlendTarget = nullptr;
  place->m_bActive = true;
  place->m_bTakeable = false;
  item.m_held.clear();
  // UpdatePlaceOutputs sets the stage to 2 but never lowers it, so without this reset the bare
  // base would keep the stage OnTap looks for.
  item.m_iCookStage = 0;
  // The base takes its stacking order from the dishes an empty place can
  // start: a finished blend left none possible, and a base of no order
  // would refuse the next fruit.
  UpdatePlaceOutputs(place);
  const SItemRecord base{m_pcBaseIngredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f};
  item.AddItem(base);
  item.ShowItemSprites(base);
  // With nothing held, the first pass ruled out no dish; this one narrows the list to dishes that
  // contain the base.
  UpdatePlaceOutputs(place);
  item.UpdateAcceptedItems();
}

float CLoc15Blender::MixDuration() const { return m_bDurationOverride ? m_fDurationOverride : GetCookingTime(); }

void CLoc15Blender::Update(const Vector2& pointer, float dt)
{
  CMultiBlender::Update(pointer, dt);
  // Progress is derived from the timer: 1.5 seconds into a 3 second mix gives 0.5. It is read
  // after the base class update, so changes made there to timer or state count at once.
  const float duration = MixDuration();
  for (int n = 1; n <= m_iMaxPlaceCount; ++n) {
    const SPlaceState& state = m_aPlaceStates[n - 1];
    CLoc15BlenderNode* place = FindBlenderPlace(n);
    if (state.idle != 0 || !place)
      continue;
    // Without a time the mix is complete at once.
    place->m_fBlendProgress = duration > 0.0f ? state.timer / duration : 1.0f;
  }
}

bool CLoc15Blender::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  auto* carried = dynamic_cast<CApparatusNode*>(dragged);
  bool lit = false;
  for (CApparatusNode* place : m_lPlaces) {
    if (!place->m_bEnabled)
      continue;
    // Once a place is lit, the enabled ones after it go back to normal size, so a drag over
    // overlapping places highlights just the first.
    if (!carried || lit) {
      SetDrawScale(place, 1.0f);
      continue;
    }
    const Vector2 at{point.x + carried->m_grabOffset.x, point.y + carried->m_grabOffset.y};
    if (m_aPlaceStates[place->m_iPlace - 1].idle == 1 && place->HitTest(at) && place->m_bActive &&
        !place->m_bTakeable && place->GetItemData().GetStackLevel(carried->GetItemData()).accepted) {
      // The sound belongs to the step up to 1.1; while the pointer stays over the place the scale
      // is already there and nothing plays.
      if (place->m_fDrawScale < kHighlightScale)
        PlaySound(APPARATUS_SOUND_OBJ_DRAGED, true);
      SetDrawScale(place, kHighlightScale);
      lit = true;
    } else {
      SetDrawScale(place, 1.0f);
    }
  }
  return false;
}

bool CLoc15Blender::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  if (CApparatus::OnPointerUp(point, dragged))
    return true;
  auto* carried = dynamic_cast<CApparatusNode*>(dragged);
  if (!carried)
    return false;
  CItemData& item = carried->GetItemData();
  if (item.m_eNodeState != ITEM_NODE_DRAGGED || item.m_held.empty())
    return false;
  // Only ingredients are mixed in.
  if (item.m_pOutputItem && item.m_pOutputItem->m_eOutput != COutputItem::OUTPUT_INGREDIENT)
    return false;
  const Vector2 at{point.x + carried->m_grabOffset.x, point.y + carried->m_grabOffset.y};
  for (CApparatusNode* place : m_lPlaces) {
    if (m_aPlaceStates[place->m_iPlace - 1].idle != 1 || !place->HitTest(at) || !place->m_bShown ||
        !place->m_bEnabled || place->m_bTakeable || !place->GetItemData().GetStackLevel(item).accepted)
      continue;
    carried->m_bTakeable = true;
    item.m_eNodeState = ITEM_NODE_USED;
    // Stored before StartPlace, which looks up the blend target from it. Only the first held item
    // goes in.
    m_aPlaceIngredients[place->m_iPlace - 1] = item.m_held.front();
    StartPlace(place->m_iPlace);
    return true;
  }
  return false;
}

bool CLoc15Blender::PicturesIngredient(const IObject* object, const COutputItem* ingredient) const
{
  // The level must match exactly: -1 is no wildcard here, unlike in StartActivePlaceEmitters, but
  // the level assumed when there is no base ingredient.
  const int level = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  return ingredient && GetPropertyIngredientUpgrade(object) == level &&
         Is(GetPropertyIngredientLoc(object, GetLocationNr()), ingredient->GetName());
}

const IObject* CLoc15Blender::IngredientPicture(CApparatusNode* place, const COutputItem* ingredient) const
{
  for (const SItemObject* record : place->GetItemData().m_objects)
    if (PicturesIngredient(record->object, ingredient))
      return record->object;
  return nullptr;
}

void CLoc15Blender::StartPlace(int number)
{
  if (number < 1 || number > kMaxPlaces)
    return;
  SPlaceState& state = m_aPlaceStates[number - 1];
  CLoc15BlenderNode* place = FindBlenderPlace(number);
  if (!m_bEnabled || !state.stocked || state.idle != 1 || !place)
    return;
  PlaySound(APPARATUS_SOUND_STARTED, true);
  PlaySound(APPARATUS_SOUND_WORKING, false);
  // Update and FinishBlend take 0 as blending, and a second call meanwhile stops at the check
  // above. The timer is not reset here; FinishBlend leaves it at 0.
  state.idle = 0;
  StartActivePlaceEmitters(number);
  ShowPlaceStateParts(number, "Active");
  place->m_pBlendTarget = IngredientPicture(place, m_aPlaceIngredients[number - 1].item);
  place->m_fBlendProgress = 0.0f;
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, "", -1);
}

void CLoc15Blender::FinishPlace(int number)
{
  // The automatic machine hands out its own product.
  if (IsAutomatic() || !FinishBlend(number))
    return;
  // Derived blenders inherit this method, so the counter is tied to the location and does not grow
  // elsewhere.
  if (GetLocationNr() == kBlenderLocation)
    AddKitchenCounter(1345, 0.08f);
}

bool CLoc15Blender::FinishBlend(int number)
{
  if (number < 1 || number > kMaxPlaces)
    return false;
  SPlaceState& state = m_aPlaceStates[number - 1];
  CLoc15BlenderNode* place = FindBlenderPlace(number);
  if (state.idle != 0 || !place)
    return false;
  StopSound(APPARATUS_SOUND_WORKING, false);
  PlaySound(APPARATUS_SOUND_FINISHED, true);
  place->m_bActive = true;
  place->ActivateObjects();
  CItemData& item = place->GetItemData();
  const SItemRecord& added = m_aPlaceIngredients[number - 1];
  // UpdatePlaceOutputs compares the dishes with the held items, so the new ingredient has to be in
  // before it runs.
  item.AddItem(added);
  UpdatePlaceOutputs(place);
  item.UpdateAcceptedItems();
  item.ShowItemSprites(added);
  ShowBlendedPictures(*place, added);
  place->m_fBlendProgress = 0.0f;
  place->m_pBlendTarget = nullptr;
  // The place can take another drop from here on. Its entry in m_aPlaceIngredients stays, because
  // PickUpOutput still reads it.
  state.idle = 1;
  state.timer = 0.0f;
  StopActiveEmitters(number);
  ShowPlaceStateParts(number, "Idle");
  return true;
}

void CLoc15Blender::ShowBlendedPictures(CApparatusNode& place, const SItemRecord& added)
{
  for (SItemObject* record : place.GetItemData().m_objects)
    record->visible = PicturesIngredient(record->object, added.item);
}

void CLoc15Blender::ShowPlaceStateParts(int place, const char* state)
{
  // The machine's own parts, in automatic mode too.
  SwitchPlaceStateParts(place, state, false);
}

void CLoc15Blender::StartActivePlaceEmitters(int place)
{
  const int ingredientLevel = m_pcBaseIngredient ? m_pcBaseIngredient->GetUpgradeLevel() : -1;
  // An effect with place -1 and machine level 2 can start for any place of a level 2 machine; one
  // with place 3 starts for that place only.
  auto anyOr = [](int value, int wanted) { return value == -1 || value == wanted; };
  for (IObject* effect : m_lActiveEffects)
    if (anyOr(GetPropertyApparatusUpgrade(effect), GetUpgradeLevel()) &&
        anyOr(GetPropertyIngredientUpgrade(effect), ingredientLevel) && anyOr(GetPropertyPlaceNR(effect), place))
      StartPartEffect(effect, true);
}

// Sorts the dishes by what is held. With base and apple held, a dish of exactly those two becomes
// the output, one of base, apple and pear stays possible, and one without apple drops out. If
// several are complete, the last in m_lOutputs wins.
void CLoc15Blender::UpdatePlaceOutputs(CApparatusNode* place)
{
  CItemData& item = place->GetItemData();
  item.m_possibleOutputs.clear();
  item.m_pOutputItem = m_pcBaseIngredient;
  item.m_eCondition = ITEM_CONDITION_NONE;
  for (COutputItem* output : m_lOutputs) {
    auto* dish = dynamic_cast<CDish*>(output);
    if (!dish)
      continue;
    bool fits = true;
    for (const SItemRecord& held : item.m_held)
      fits = fits && dish->HasComponent(held.item, held.condition);
    if (!fits)
      continue;
    if (dish->m_components.size() != item.m_held.size()) {
      item.m_possibleOutputs.push_back(dish);
      continue;
    }
    item.m_pOutputItem = dish;
    item.m_iCookStage = 2;
    // Sent on each call that finds a complete dish, so call this method once per change of
    // contents.
    SendApparatusEvent(EUserEventType::Cooked, dish, place->m_iPlace);
    if (dish->m_ePreparation != ITEM_CONDITION_GRILLED && dish->m_ePreparation != ITEM_CONDITION_BAKED)
      ReportDishMade(*place);
  }
}

int CLoc15Blender::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  if (m_iRepairState != REPAIR_REPAIRED && m_bEnabled && TapRepairButton(point))
    return kTapUsed;
  CLoc15BlenderNode* taken = nullptr;
  for (CApparatusNode* place : m_lPlaces) {
    const CItemData& item = place->GetItemData();
    // m_bTakeable is set while the content is out on the drag node, so a true value rules the
    // place out.
    if (!place->m_bShown || item.m_iCookStage != 2 || !place->HitTest(point) || place->m_bTakeable ||
        !place->m_bEnabled || !item.m_pOutputItem)
      continue;
    if (item.m_pOutputItem->m_eOutput == COutputItem::OUTPUT_DISH || item.m_eCondition == m_iStage) {
      taken = static_cast<CLoc15BlenderNode*>(place);
      break;
    }
  }
  if (!taken)
    return kTapNotHandled;
  HandOutItem(*m_pcKindDragNode, *taken, dragSlot, [this, taken] { PickUpOutput(taken); });
  return kTapDragStarted;
}

void CLoc15Blender::PickUpOutput(CLoc15BlenderNode* place)
{
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, false);
  CApparatusNode* drag = m_pcKindDragNode;
  CItemData& item = drag->GetItemData();
  place->GetItemData().CopyTo(item);
  drag->m_bActive = true;
  drag->m_bTakeable = false;
  drag->m_iPlace = place->m_iPlace;
  item.m_eNodeState = ITEM_NODE_DRAGGED;
  // The place keeps its contents while the copy is dragged; OnItemUsed is what empties it and sets
  // both flags back.
  place->m_bActive = false;
  place->m_bTakeable = true;
  if (const IObject* main = place->GetItemData().m_pOutputObject) {
    // The drag starts where the place's main object stands; without one, the drag node keeps its
    // earlier positions.
    drag->m_home = drag->m_current = main->GetPosition();
    item.PlaceObjectsAt(main->GetPosition());
  }
  // The array remembers only the latest drop, so a dish blended from several ingredients is
  // dragged with the picture of the last one.
  const COutputItem* added = m_aPlaceIngredients[place->m_iPlace - 1].item;
  for (SItemObject* record : item.m_objects)
    record->visible = PicturesIngredient(record->object, added);
}

} // namespace Ovenfly
