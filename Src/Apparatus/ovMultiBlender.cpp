/*
 * Runs a machine whose numbered places each keep their own work timer. On a manual machine a tap
 * in a place's zone goes through StartPlace, Update counts the time, FinishPlace marks the node
 * active, and a later tap passes the product on through HandToTarget. An automatic machine gets
 * its places started together by StartWorking and needs no stock. The methods share
 * m_aPlaceStates, indexed by place number minus one, where idle 0 means running and 1 means at
 * rest. ResetForLevel or AcquireResources must have set a place's stocked flag before StartPlace
 * will accept it.
 */
#include "Src/Apparatus/ovMultiBlender.h"

#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Platform/System/Log.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovCooker.h"
#include "Src/Apparatus/ovStateSpines.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovNames.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;
using L::IObject;

// Place numbers start at 1 while the arrays start at 0, so places 1 to 4 map to indexes 0 to 3.
// Check a number here before using number - 1 as an index.
bool MultiBlenderInRange(int place) { return place >= 1 && place <= CMultiBlender::kMaxPlaces; }

} // namespace

CMultiBlender::CMultiBlender(const char* name, const char* nameId, int kind, CGameData* gameData,
                             Ulmara::CEventDispatcher* dispatcher)
    : CPlaceApparatus(name, nameId, kind, gameData, dispatcher)
{
  // Quads and place states exist for four places.
  m_iPlaceLimit = kMaxPlaces;
}

// True means the base class took the object. Parts bound here still answer false, so the result
// does not tell whether a part was used.
bool CMultiBlender::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  if (CApparatus::BindLayoutObject(object, kitchen))
    return true;
  if (!object->HasProperty("ApparatusPart")) {
    m_lLevelParts.push_back(object);
    return false;
  }
  const char* part = GetPropertyApparatusPart(object);
  // A missing number becomes -1, which fails the range check for selection zones.
  const int number = object->HasProperty("PlaceNR") ? GetPropertyPlaceNR(object) : -1;
  if (Is(part, "TableIngredient")) {
    m_lTableIngredients.push_back(object);
  } else if (Is(part, "SelectionZone")) {
    if (!MultiBlenderInRange(number)) {
      Platform::System::LogTagged("Apparatus", "%s: SelectionZone without a place from 1 to %d; ignored", GetName(),
                                  kMaxPlaces);
      return false;
    }
    // The quad is copied into a fixed array of four, so the range check above has to come first:
    // place 4 fills index 3.
    GetSelectionQuad(*object, m_aSelectionQuads[number - 1].data());
  } else if (Is(part, "DragableItem") && m_pcKindDragNode) {
    m_pcKindDragNode->GetItemData().ShowIngredientObject(object);
    // Each DragableItem part is registered with the drag item, but only the first 2D layout gets
    // the drawing delegate; m_bRenderBound blocks the later ones.
    if (object->GetTypeID() == L::OBJECT_LAYOUT2D && !m_pcKindDragNode->m_bRenderBound) {
      m_pcKindDragNode->m_bRenderBound = true;
      object->SetVisible(true);
      AttachSubstituteDelegate(kitchen, object, m_pcKindDragNode);
    }
  } else if (Is(part, "Output")) {
    CApparatusNode* place = FindPlace(number);
    if (!place)
      return false;
    // An Output part with a selection zone property is the place's touch area and not a picture,
    // so it leaves before the code that shows and registers pictures.
    if (GetPropertySelectionZone(object)) {
      place->SetSelectionZone(object);
      return false;
    }
    CItemData& item = place->GetItemData();
    AcquireSubLayout(object);
    object->SetVisible(true);
    item.ShowIngredientObject(object);
    // The first picture of a place becomes its main output object. Further ones are only
    // registered with the item.
    if (!place->m_bRenderBound) {
      place->m_bRenderBound = true;
      item.m_pOutputObject = object;
      AttachSubstituteDelegate(kitchen, object, place);
    }
  }
  return false;
}

// Normally the base ingredient decides. If it is optional and something has been produced, the
// ingredient named like the last output decides instead. With no ingredient found the level is -1,
// which matches only pictures whose own ingredient level reads -1.
int CMultiBlender::StockLevel() const
{
  const CIngredient* ingredient = m_pcBaseIngredient;
  if (m_bBaseIngredientOptional && m_pcLastOutput && m_pcLocationData)
    ingredient = m_pcLocationData->FindIngredient(m_pcLastOutput->GetName());
  return ingredient ? ingredient->GetUpgradeLevel() : -1;
}

bool CMultiBlender::IsPlaceShown(int number) const
{
  const CApparatusNode* place = FindPlace(number);
  return place && place->m_bShown;
}

bool CMultiBlender::HasStock(int number) const
{
  if (m_lTableIngredients.empty())
    return true;
  // Both the place and the level must match: a level 2 picture for place 1 does not stock place 1
  // while StockLevel() is 1.
  for (const IObject* part : m_lTableIngredients)
    if (GetPropertyPlaceNR(part) == number && GetPropertyIngredientUpgrade(part) == StockLevel())
      return true;
  return false;
}

void CMultiBlender::RefreshVisuals()
{
  CApparatus::RefreshVisuals();
  ResetPlaces();
  for (IObject* part : m_lTableIngredients)
    part->SetVisible(GetPropertyIngredientUpgrade(part) == StockLevel() && IsPlaceShown(GetPropertyPlaceNR(part)));
  // The first active effect with a delay other than -1 sets the lead time that Update subtracts
  // from the work time. If there is none, the earlier lead time stays.
  for (const IObject* effect : m_lActiveEffects)
    if (effect->HasProperty("Delay") && GetPropertyDelay(effect) != -1.0f) {
      m_fEffectLeadTime = GetPropertyDelay(effect);
      break;
    }
}

void CMultiBlender::RefreshPresentation()
{
  CApparatus::RefreshPresentation();
  ResetPartSpines(m_lLevelParts);
  // Goes over all four states, including those above the current place count. The stocked flags
  // are kept, since they depend on the pictures and not on the cycle.
  for (SPlaceState& state : m_aPlaceStates) {
    state.idle = 1;
    state.timer = 0.0f;
  }
}

void CMultiBlender::ResetPlaces()
{
  // m_iMaxPlaceCount must not exceed kMaxPlaces, because n - 1 indexes the array of four states.
  for (int n = 1; n <= m_iMaxPlaceCount; ++n) {
    m_aPlaceStates[n - 1].idle = 1;
    if (CApparatusNode* place = FindPlace(n))
      place->Reset();
    ShowPlaceStateParts(n, "Idle");
  }
}

void CMultiBlender::ShowPlaceStateParts(int place, const char* state) { SwitchPlaceStateParts(place, state, true); }

void CMultiBlender::OnItemArrived(int number)
{
  CPlaceApparatus::OnItemArrived(number);
  FinishPlace(number);
}

void CMultiBlender::AcquireResources()
{
  if (!AcquireGuarded())
    return;
  AcquirePartListResources();
  for (CApparatusNode* place : m_lPlaces)
    place->GetItemData().RequestVisibleResources();
  for (IObject* part : m_lTableIngredients) {
    const int number = GetPropertyPlaceNR(part);
    // IsPlaceShown also proves that a place with this number exists, which the index below relies
    // on.
    if (GetPropertyIngredientUpgrade(part) != StockLevel() || !IsPlaceShown(number))
      continue;
    m_aPlaceStates[number - 1].stocked = true;
    RequestLayoutPart(part);
    // The requested parts are remembered because the stock level or the shown places can change
    // before the release. ReleaseResources then gives back exactly what was requested here.
    m_lAcquiredTableParts.push_back(part);
  }
  m_pcKindDragNode->GetItemData().RequestVisibleResources();
  // The target cooker shows this machine's product: its pictures follow.
  if (m_pcTarget && m_pcTarget->m_pcUpgrade && m_pcTarget->m_bResourcesHeld) {
    m_pcTarget->ReleaseResources();
    m_pcTarget->AcquireResources();
  }
}

void CMultiBlender::ReleaseResources()
{
  if (!ReleaseGuarded())
    return;
  ReleasePartListResources();
  for (CApparatusNode* place : m_lPlaces)
    place->GetItemData().ReleaseVisibleResources();
  for (const IObject* part : m_lAcquiredTableParts)
    ReleaseLayoutPart(part);
  m_lAcquiredTableParts.clear();
  m_pcKindDragNode->GetItemData().ReleaseVisibleResources();
}

void CMultiBlender::StartWorking(bool playSound)
{
  if (playSound && !IsSoundPlaying(APPARATUS_SOUND_AUTOMATIC_STARTED))
    PlaySound(APPARATUS_SOUND_AUTOMATIC_STARTED, false);
  if (SAutomaticPart* part = GetAutomaticPart())
    part->SetVisible(true);
  // The machine's picture restarts, and the places start with it: a machine
  // with a Spine picture must start its places too.
  RestartAutomaticWorking();
  // Places with a waiting product (m_bActive) or already running are left alone, so calling this
  // in the middle of a cycle only starts the free ones.
  for (CApparatusNode* place : m_lPlaces) {
    SPlaceState& state = m_aPlaceStates[place->m_iPlace - 1];
    if (place->m_bActive || state.idle != 1)
      continue;
    state.idle = 0;
    RestartAutomaticEffects(place->m_iPlace);
  }
  ShowPlaceStateParts(0, "Active");
  for (IObject* part : m_lLevelParts)
    part->SetVisible(false);
  for (IObject* part : m_lTableIngredients)
    part->SetVisible(false);
}

void CMultiBlender::StopActiveEmitters(int place)
{
  if (IsAutomatic())
    InterruptAutomaticEffects(place);
  else
    CApparatus::StopActiveEmitters(place);
}

void CMultiBlender::OnItemUsed(int number)
{
  if (CApparatusNode* place = FindPlace(number)) {
    ClearPlace(*place);
    place->GetItemData().StopEffects();
  }
  if (IsAutomatic() && IsAutomaticCycleOver())
    StartWorking(true);
  RefreshPresentation();
}

// The automatic time goes before the override, and the override before the normal cooking time.
float CMultiBlender::WorkDuration() const
{
  if (IsAutomatic())
    return GetAutomaticCookingTime();
  if (m_bDurationOverride)
    return m_fDurationOverride;
  return GetCookingTime();
}

void CMultiBlender::Update(const Vector2& pointer, float dt)
{
  const float duration = WorkDuration();
  // With a duration of 4 seconds and a lead time of 0.5, the emitters are stopped from 3.5 seconds
  // on and the place finishes at 4.
  const float stopAt = duration - m_fEffectLeadTime;
  for (int n = 1; n <= m_iMaxPlaceCount; ++n) {
    SPlaceState& state = m_aPlaceStates[n - 1];
    // The timer of a resting place stands still. Manual places must also be stocked, while
    // automatic ones run without stock.
    if (state.idle != 0 || !(state.stocked || IsAutomatic()))
      continue;
    state.timer += dt;
    // Checked before the finish resets the timer, so that effects without
    // a lead time stop too.
    if (state.timer >= stopAt)
      StopActiveEmitters(n);
    if (state.timer >= duration) {
      // FinishPlace sets the timer to zero, so time beyond the duration is not carried into the
      // next cycle.
      FinishPlace(n);
      SendApparatusEvent(EUserEventType::Cooked, m_pcLastOutput, n);
    }
  }
  // The nodes are updated last and so already see the places that finished in this frame.
  CPlaceApparatus::Update(pointer, dt);
}

// Reached from Update when the time is up and from OnItemArrived when an item comes back to its
// place. Both end with an active node and a resting state.
void CMultiBlender::FinishPlace(int number)
{
  if (!MultiBlenderInRange(number))
    return;
  SPlaceState& state = m_aPlaceStates[number - 1];
  if (auto* place = static_cast<CMultiBlenderNode*>(FindPlace(number))) {
    place->m_bActive = true;
    place->ActivateObjects();
  }
  // An item that returns to a resting place finds idle at 1, so the finish sound is kept for
  // places that were really working.
  if (state.idle == 0 && !IsAutomatic()) {
    StopSound(APPARATUS_SOUND_WORKING, false);
    PlaySound(APPARATUS_SOUND_FINISHED, true);
    ShowPlaceStateParts(number, "Idle");
  }
  state.idle = 1;
  state.timer = 0.0f;
  if (IsAutomatic()) {
    // The shared working sound ends with the last running place. If places 1 and 2 of three are
    // done and 3 still has idle 0, it goes on. This place must be set idle before the loop, or the
    // test could not succeed.
    bool allIdle = true;
    for (int n = 1; n <= m_iMaxPlaceCount; ++n)
      allIdle = allIdle && m_aPlaceStates[n - 1].idle == 1;
    if (allIdle) {
      StopSound(APPARATUS_SOUND_AUTOMATIC_STARTED, true);
      ShowPlaceStateParts(number, "Idle");
    }
  }
}

void CMultiBlender::StartPlace(int number)
{
  if (!MultiBlenderInRange(number))
    return;
  SPlaceState& state = m_aPlaceStates[number - 1];
  // A tap on a running place is ignored, so it cannot restart the timer or the sounds.
  if (!m_bEnabled || !state.stocked || state.idle != 1)
    return;
  PlaySound(APPARATUS_SOUND_STARTED, true);
  PlaySound(APPARATUS_SOUND_WORKING, false);
  state.idle = 0;
  StartActiveEmitters(number, false);
  ShowPlaceStateParts(number, "Active");
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, "", number);
}

void CMultiBlender::StartDrag(int number)
{
  auto* place = static_cast<CMultiBlenderNode*>(FindPlace(number));
  auto* drag = static_cast<CMultiBlenderNode*>(m_pcKindDragNode);
  if (!place)
    return;
  PlaySound(APPARATUS_SOUND_OBJ_PICKED_UP, false);
  drag->m_bActive = true;
  drag->m_bTakeable = false;
  drag->GetItemData().m_eNodeState = ITEM_NODE_DRAGGED;
  drag->ActivateObjects();
  // The drag node carries the number of the place it came from, so that the item can be sent home.
  drag->m_iPlace = number;
  // Takeable together with inactive marks a place whose item is out on the drag node; OnTap passes
  // over such a place.
  place->m_bTakeable = true;
  place->m_bActive = false;
}

bool CMultiBlender::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  if (CApparatus::OnPointerUp(point, dragged))
    return true;
  return DropOnPlaces({m_lPlaces.begin(), m_lPlaces.end()}, point, dragged);
}

Vector2 CMultiBlender::GetPartPosition(const char* part, int number)
{
  CApparatusNode* place = FindPlace(number);
  // An unknown place or part gives the origin, so a caller cannot tell it from a real position at
  // 0, 0.
  if (!place || !MultiBlenderInRange(number))
    return {0.0f, 0.0f};
  if (Is(part, "SelectionZone"))
    return QuadCenter(m_aSelectionQuads[number - 1].data());
  if (Is(part, "Output"))
    return place->GetCenter();
  return {0.0f, 0.0f};
}

bool CMultiBlender::SetUpgradeLevel(int level, bool force)
{
  return ApplyUpgradeLevel(level, force, [this] {
    if (!IsAutomatic()) {
      ShowPlacesUpToLevel();
      return;
    }
    // An automatic machine shows all its places at every level, while a manual one follows the
    // level's place count.
    for (CApparatusNode* place : m_lPlaces)
      place->m_bShown = true;
  });
}

void CMultiBlender::ResetForLevel()
{
  m_eApparatusState = APPARATUS_STATE_IDLE;
  const int count = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  for (CApparatusNode* place : m_lPlaces) {
    // With a PlaceCount of 2, a manual machine shows places 1 and 2 and hides 3 and 4. Without
    // upgrade data the count is 0 and no manual place is shown. m_bShown must be set first,
    // because the stocked flag below is derived from it.
    place->m_bShown = IsAutomatic() || place->m_iPlace <= count;
    // Only a place whose stock is pictured can start.
    m_aPlaceStates[place->m_iPlace - 1].stocked = place->m_bShown && HasStock(place->m_iPlace);
    ClearPlace(*place);
  }
  m_pcKindDragNode->Reset();
  ResetPlaces();
}

bool CMultiBlender::HandToTarget(CApparatusNode* place)
{
  auto* cooker = m_pcLocationData ? dynamic_cast<CCooker*>(m_pcLocationData->FindApparatus(m_szTargetName.c_str()))
                                  : nullptr;
  // LoadItem stands last in the condition because it changes the cooker: it runs only once the
  // target has proved to be of the right kind. The place is emptied only after the cooker has
  // accepted.
  if (!cooker || cooker->m_iKind != int(EApparatusKind::Cooker) || cooker->LoadItem(m_pcBaseIngredient) != kTapUsed)
    return false;
  place->m_bActive = false;
  place->GetItemData().m_eNodeState = ITEM_NODE_IDLE;
  place->Reset();
  return true;
}

int CMultiBlender::OnTap(const Vector2& point, IItemNode** /*dragSlot*/)
{
  if (!IsAutomatic()) {
    if (m_iRepairState != REPAIR_REPAIRED && m_bEnabled && TapRepairButton(point))
      return kTapUsed;
    for (int n = 1; n <= m_iMaxPlaceCount; ++n)
      if (IsPointInQuad(point, m_aSelectionQuads[n - 1].data())) {
        // The first zone under the point takes the tap, even when StartPlace refuses it, and the
        // loop over finished products is not reached.
        StartPlace(n);
        return kTapNotHandled;
      }
  }
  for (CApparatusNode* place : m_lPlaces) {
    if (!place->m_bShown || !place->m_bActive || !place->HitTest(point) || place->m_bTakeable || !place->m_bEnabled)
      continue;
    // If the cooker refuses, the product stays on its place and a later tap can try again.
    if (!HandToTarget(place))
      continue;
    const SAutomaticPart* part = GetAutomaticPart();
    // Without a main Spine picture a freed place may restart at once. With one, the restart waits
    // until the whole cycle is over, because StartWorking also restarts the machine's picture.
    if (IsAutomatic() && part && (!part->hasSpineMain || IsAutomaticCycleOver()))
      StartWorking(true);
  }
  return kTapNotHandled;
}

} // namespace Ovenfly
