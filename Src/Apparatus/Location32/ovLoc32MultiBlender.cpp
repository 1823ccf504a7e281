/*
 * Turns taps in the layout's zones into starting a place or handing over its product. Binding
 * sorts the zones by level; SetUpgradeLevel and SetAutomaticMode then choose which of them
 * m_pStartZone and m_pTakeZone point to, and OnTap looks at those two alone. PlaceToStart accepts
 * a place whose idle state is 1, the value FinishPlace writes at the end of a run. Places are
 * numbered from 1, their states from 0.
 */
#include "Src/Apparatus/Location32/ovLoc32MultiBlender.h"

#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/Location32/ovLoc32Zones.h"
#include "Src/Apparatus/Location35/ovLoc35Zones.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovNames.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

} // namespace

bool CLoc32MultiBlender::BindLayoutObject(L::IObject* object, L::CLayout2D* kitchen)
{
  const int kind = object->GetTypeID();
  // Caught ahead of the base and the part names, so the automatic zone never lands among the zones
  // stored by level.
  if (GetPropertyApparatusAutomatic(object) && kind == L::OBJECT_DUMMY) {
    m_pAutomaticZone = object;
    return false;
  }
  if (CApparatus::BindLayoutObject(object, kitchen))
    return true;
  const char* part = GetPropertyApparatusPart(object);
  if (!*part) {
    m_lLevelParts.push_back(object);
  } else if (Is(part, "TableIngredient")) {
    m_lTableIngredients.push_back(object);
  } else if (Is(part, "SelectionZone") && kind == L::OBJECT_DUMMY) {
    StoreLevelObject(m_apSelectionZones, object, GetName(), part);
  } else if (Is(part, "DragableItem") && m_pcKindDragNode) {
    m_pcKindDragNode->GetItemData().ShowIngredientObject(object);
    // Only the first sub-layout gets the substitute delegate; later ones are still added to the
    // node's pictures.
    if (kind == L::OBJECT_LAYOUT2D && !m_pcKindDragNode->m_bRenderBound) {
      m_pcKindDragNode->m_bRenderBound = true;
      object->SetVisible(true);
      AttachSubstituteDelegate(kitchen, object, m_pcKindDragNode);
    }
  } else if (Is(part, "Output") && kind == L::OBJECT_DUMMY) {
    StoreLevelObject(m_apOutputZones, object, GetName(), part);
  } else if (Is(part, "Output") && kind == L::OBJECT_LAYOUT2D) {
    // A picture of a place that does not exist is left alone.
    CApparatusNode* place = FindPlace(GetPropertyPlaceNR(object));
    if (!place)
      return false;
    AcquireSubLayout(object);
    object->SetVisible(true);
    place->GetItemData().ShowIngredientObject(object);
    if (!place->m_bRenderBound) {
      place->m_bRenderBound = true;
      AttachSubstituteDelegate(kitchen, object, place);
    }
  }
  return false;
}

void CLoc32MultiBlender::UnbindLayout()
{
  // The take and start zones point to the same layout objects as these arrays, so all of them are
  // cleared together.
  m_apOutputZones.fill(nullptr);
  m_apSelectionZones.fill(nullptr);
  m_pAutomaticZone = m_pTakeZone = m_pStartZone = nullptr;
  CMultiBlender::UnbindLayout();
}

void CLoc32MultiBlender::RegisterSpineEvents()
{
  CMultiBlender::RegisterSpineEvents();
  m_pTakeZone = IsAutomatic() ? m_pAutomaticZone : LevelSpine(m_apOutputZones, GetUpgradeLevel());
}

void CLoc32MultiBlender::StartWorking(bool playSound)
{
  // Read before the base call, which may start this sound itself; the working sound is added only
  // if the automatic one was not already playing.
  const bool running = IsSoundPlaying(APPARATUS_SOUND_AUTOMATIC_STARTED);
  CMultiBlender::StartWorking(playSound);
  if (playSound && !running)
    PlaySound(APPARATUS_SOUND_WORKING, false);
}

// Place -1 is left to the base. For other places a selection zone is the stateless sprite of the
// current level, and an output is the first sprite among the place's pictures; when nothing fits,
// the result is (0, 0).
Vector2 CLoc32MultiBlender::GetPartPosition(const char* part, int place)
{
  if (place == -1)
    return CMultiBlender::GetPartPosition(part, place);
  if (Is(part, "SelectionZone")) {
    for (const L::IObject* object : m_lLevelParts)
      if (object->GetTypeID() == L::OBJECT_SPRITE2D && GetPropertyPlaceNR(object) == place &&
          GetPropertyApparatusUpgrade(object) == GetUpgradeLevel() && !*GetPropertyApparatusState(object))
        return object->GetPosition();
  } else if (Is(part, "Output")) {
    if (CApparatusNode* node = FindPlace(place))
      for (const SItemObject* record : node->GetItemData().m_objects)
        if (record->object->GetTypeID() == L::OBJECT_SPRITE2D)
          return record->basePosition;
  }
  return {0.0f, 0.0f};
}

bool CLoc32MultiBlender::SetUpgradeLevel(int level, bool force)
{
  // A refused level change leaves both zones as they were.
  if (!CMultiBlender::SetUpgradeLevel(level, force))
    return false;
  // Taking goes through the level's zone until the automatic mode is set
  // again.
  m_pTakeZone = LevelSpine(m_apOutputZones, level);
  m_pStartZone = LevelSpine(m_apSelectionZones, level);
  return true;
}

void CLoc32MultiBlender::SetAutomaticMode(bool on)
{
  CMultiBlender::SetAutomaticMode(on);
  // Switching on takes the automatic zone as it is; switching off keeps the present zone if the
  // level has none of its own.
  if (on)
    m_pTakeZone = m_pAutomaticZone;
  else if (L::IObject* zone = LevelSpine(m_apOutputZones, GetUpgradeLevel()))
    m_pTakeZone = zone;
}

CApparatusNode* CLoc32MultiBlender::PlaceToStart() const
{
  const int places = m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  CApparatusNode* holding = nullptr;
  for (CApparatusNode* place : m_lPlaces) {
    const int n = place->GetPlaceNumber();
    // The number is held to the upgrade's place count and to kMaxPlaces, as n - 1 indexes the
    // state array. If place 1 is ready but holds a product and place 2 is ready and empty, 2 is
    // returned; if 2 is still running, 1 is.
    if (n < 1 || n > places || n > kMaxPlaces || m_aPlaceStates[n - 1].idle != 1)
      continue;
    if (!place->m_bActive)
      return place;
    if (!holding)
      holding = place;
  }
  return holding;
}

int CLoc32MultiBlender::OnTap(const Vector2& point, IItemNode** /*dragSlot*/)
{
  if (!IsAutomatic()) {
    if (m_iRepairState != REPAIR_REPAIRED && m_bEnabled && TapRepairButton(point))
      return kTapUsed;
    // A tap here ends the call even when no place is ready, so it never also takes a product from
    // an overlapping take zone.
    if (DummyContains(m_pStartZone, point)) {
      if (CApparatusNode* place = PlaceToStart())
        StartPlace(place->GetPlaceNumber());
      return kTapNotHandled;
    }
  }
  if (!DummyContains(m_pTakeZone, point))
    return kTapNotHandled;
  for (CApparatusNode* place : m_lPlaces) {
    if (!place->m_bShown || !place->m_bActive || !place->m_bEnabled || place->m_bTakeable)
      continue;
    // One tap hands over at most one product. If the target refuses the first finished place, the
    // later ones are not tried.
    if (!HandToTarget(place))
      return kTapNotHandled;
    const SAutomaticPart* part = GetAutomaticPart();
    // Handing over frees the automatic part to run again, but a main animation still in its cycle
    // is not restarted.
    if (IsAutomatic() && part && (!part->hasSpineMain || IsAutomaticCycleOver()))
      StartWorking(true);
    return kTapNotHandled;
  }
  return kTapNotHandled;
}

void CLoc32MultiBlender::FinishPlace(int number)
{
  if (number < 1 || number > kMaxPlaces)
    return;
  SPlaceState& state = m_aPlaceStates[number - 1];
  if (auto* place = static_cast<CMultiBlenderNode*>(FindPlace(number))) {
    place->m_bActive = true;
    place->ActivateObjects();
  }
  // A finished place sounds and shows itself in automatic mode too.
  if (state.idle == 0) {
    // Guarded by the idle state, so finishing an already finished place does not repeat the sound.
    StopSound(APPARATUS_SOUND_WORKING, false);
    PlaySound(APPARATUS_SOUND_FINISHED, true);
    ShowPlaceStateParts(number, "Idle");
  }
  state.idle = 1;
  state.timer = 0.0f;
  if (!IsAutomatic())
    return;
  // The automatic sound lasts until the last place is done: with three places in states 1, 1 and 0
  // it plays on.
  for (int n = 1; n <= m_iMaxPlaceCount && n <= kMaxPlaces; ++n)
    if (m_aPlaceStates[n - 1].idle != 1)
      return;
  StopSound(APPARATUS_SOUND_AUTOMATIC_STARTED, true);
  ShowPlaceStateParts(number, "Idle");
}

} // namespace Ovenfly
