/*
 * Runs a board whose dish is seasoned only while the player holds its place. ReceiveItem puts an
 * ingredient on the first plate and starts its row paused, OnTap lets the row count, and
 * OnPointerUp pauses it again. When the row finishes, CSeasoning::OnStageChanged calls
 * FinishSeasoning, which adds the base ingredient and tries to hand the dish to the target cooker.
 * m_iSeasonedPlace ties these steps together: it holds the place being seasoned, or 0 for none,
 * and Update moves shakers, effects and sounds only while it is set. A dish the target refuses
 * stays on the plate, and a later tap tries again.
 */
#include "Src/Apparatus/Location25/ovLoc25SeasoningBoard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/Particles/Particles.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/Location25/ovLoc25CookerCombiner.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovRandom.h"
#include "Src/Game/ovUserEvents.h"
#include "tinyxml2.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;
using L::IObject;
using Ulmara::MagicParticles::CEmitter;
using Mech = CLoc25ProcessingMech;

// FinishSeasoning raises its kitchen counter only in the location with this number.
constexpr int kSeasoningLocation = 25;

bool IsEmpty(const char* text) { return !text || !*text; }

const char* Loc25SeasoningBoardNameOf(const COutputItem* item) { return item ? item->GetName() : ""; }

} // namespace

CLoc25SeasoningBoard::CLoc25SeasoningBoard(const char* name, const char* nameId, int kind, CGameData* gameData,
                                           Ulmara::CEventDispatcher* dispatcher)
    : CCombiner(name, nameId, kind, gameData, dispatcher), m_pSeasoning(std::make_unique<CSeasoning>(*this))
{
}

CLoc25SeasoningBoard::~CLoc25SeasoningBoard() = default;

bool CLoc25SeasoningBoard::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  switch (object->GetTypeID()) {
  case L::OBJECT_SPINEANIM:
    // Shakers, effects and seasoning sounds are collected for the whole board; shakers and effects
    // are matched to a place later by their place property.
    m_vecShakers.push_back(object);
    return false;
  case L::OBJECT_EFFECT:
    m_vecEffects.push_back(object);
    return false;
  case L::OBJECT_SOUND:
    // A sound that names an apparatus sound belongs to the base class; the others join the random
    // seasoning sounds.
    if (!IsEmpty(GetPropertyApparatusSound(object)))
      return CCombiner::BindLayoutObject(object, kitchen);
    if (auto* sound = dynamic_cast<L::CSoundObject*>(object))
      m_vecSeasoningSounds.push_back(sound);
    return false;
  case L::OBJECT_DUMMY:
    break;
  default:
    return CCombiner::BindLayoutObject(object, kitchen);
  }
  const int place = GetPropertyPlaceNR(object);
  // Places count from 1 and the zone array from 0, so place 4 uses index 3 and place 5 is left
  // out.
  if (place < 1 || place > kPlaces) {
    Platform::System::LogTagged("Apparatus", "%s: zone of place %d has no slot; left out", GetName(), place);
    return false;
  }
  // The first zone bound for a plate becomes its selection object; later ones only widen the area
  // that can be tapped.
  if (CItemNode* plate = FindPlate(place); plate && !plate->GetItemData().m_pSelectionObject)
    plate->GetItemData().m_pSelectionObject = object;
  AddZone(m_avecPlaceZones[size_t(place - 1)], *object);
  return false;
}

void CLoc25SeasoningBoard::UnbindLayout()
{
  m_vecShakers.clear();
  m_vecEffects.clear();
  m_vecSeasoningSounds.clear();
  for (Loc25Zones& zones : m_avecPlaceZones)
    zones.clear();
  CCombiner::UnbindLayout();
}

void CLoc25SeasoningBoard::RegisterSpineEvents()
{
  CCombiner::RegisterSpineEvents();
  // Rebuilding the rows follows the base call and drops the seasoning time counted so far.
  m_pSeasoning->Reset();
}

void CLoc25SeasoningBoard::RefreshPresentation()
{
  CCombiner::RefreshPresentation();
  m_pSeasoning->Reset();
}

void CLoc25SeasoningBoard::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CCombiner::ParseEquipmentXML(element);
  // An unknown target name leaves m_pcTarget as it was. Whether the target is a cooker combiner is
  // checked later, in HandOver.
  if (const char* target = element->Attribute("TargetApparatus"))
    if (auto* found = dynamic_cast<CApparatus*>(m_pcLocationData ? m_pcLocationData->FindApparatus(target) : nullptr))
      m_pcTarget = found;
  m_pSeasoning->ParseEquipment(element);
}

void CLoc25SeasoningBoard::ReleaseResources()
{
  CCombiner::ReleaseResources();
  for (const auto* list : {&m_vecShakers, &m_vecEffects})
    for (const IObject* object : *list)
      ReleaseLayoutPart(object);
  for (const L::CSoundObject* sound : m_vecSeasoningSounds)
    ReleaseLayoutPart(sound);
}

void CLoc25SeasoningBoard::AcquireResources()
{
  CCombiner::AcquireResources();
  for (const auto* list : {&m_vecShakers, &m_vecEffects})
    for (const IObject* object : *list)
      RequestLayoutPart(object);
  for (const L::CSoundObject* sound : m_vecSeasoningSounds)
    RequestLayoutPart(sound);
}

void CLoc25SeasoningBoard::Update(const Vector2& /*pointer*/, float dt)
{
  // The row counts before the check below, and finishing it here can set m_iSeasonedPlace to 0,
  // which ends the animations and sounds in the same frame.
  m_pSeasoning->Update(dt);
  if (m_iSeasonedPlace == 0)
    return;
  // All shakers and effects of the board advance, not just those of the held place.
  for (const IObject* shaker : m_vecShakers)
    if (Ulmara::CSpineAnimation* animation = AnimationOf(shaker))
      animation->Update(dt);
  for (const IObject* effect : m_vecEffects)
    if (CEmitter* emitter = EmitterOf(effect))
      emitter->Update(dt);
  m_fSoundTimer += dt;
  // The timer goes back to 0 only when a sound really plays, so a failed try is repeated on the
  // next update.
  if (m_fSoundTimer > kSoundInterval)
    PlaySeasoningSound();
}

int CLoc25SeasoningBoard::GetLevelValue(int which, int level)
{
  if (which == 0) {
    const SIngredientUpgrade* upgrade = m_pcBaseIngredient ? m_pcBaseIngredient->FindUpgrade(level) : nullptr;
    return upgrade ? upgrade->IncomeCoins : 0;
  }
  if (which == 1) {
    const SApparatusUpgrade* upgrade = FindUpgrade(level);
    // The cast cuts off the fraction, so a cooking time of 2.9 is given as 2.
    return upgrade ? int(upgrade->CookingTime) : 0;
  }
  return 0;
}

bool CLoc25SeasoningBoard::OnPointerMove(const Vector2& /*point*/, IItemNode* /*dragged*/)
{
  return m_iSeasonedPlace != 0;
}

bool CLoc25SeasoningBoard::OnPointerUp(const Vector2& /*point*/, IItemNode* /*dragged*/)
{
  const int place = m_iSeasonedPlace;
  if (place >= 1 && place <= PlaceCount()) {
    // Pausing the row comes before the stage change because a cooked row that can spoil stays
    // active while it counts towards burning. Only with active cleared does OnStageChanged see it
    // as finished and call FinishSeasoning.
    if (Mech::SRow* row = m_pSeasoning->GetRow(place))
      row->active = false;
    m_pSeasoning->OnStageChanged(place);
    // The stage change may have finished the seasoning already.
    PlayShaker(m_iSeasonedPlace);
    RestartEffects(m_iSeasonedPlace);
    m_fSoundTimer = 0.0f;
    SendApparatusEvent(EUserEventType::ApparatusTurnedOff, Loc25SeasoningBoardNameOf(m_pcBaseIngredient), m_iSeasonedPlace);
  }
  m_iSeasonedPlace = 0;
  return false;
}

bool CLoc25SeasoningBoard::SetUpgradeLevel(int level, bool force)
{
  if (level == 0 && m_pcBaseIngredient)
    m_pcBaseIngredient->m_bAvailable = false;
  const bool set = CCombiner::SetUpgradeLevel(level, force);
  // The base ingredient follows the board's level; without location data the saved ingredient is
  // looked up with index -1.
  if (level > 0 && m_pcBaseIngredient && m_pcGameData) {
    m_pcBaseIngredient->SetUpgradeLevel(level, force);
    const int index = m_pcLocationData ? m_pcLocationData->GetIngredientIndex(m_pcBaseIngredient->GetName()) : -1;
    CatchUpSavedIngredient(*m_pcGameData, index, level, m_pcBaseIngredient->GetName());
  }
  return set;
}

void CLoc25SeasoningBoard::ResetForLevel()
{
  if (CItemNode* plate = FirstPlate()) {
    // The row is emptied before the stage change. FinishSeasoning calls this method while
    // m_iSeasonedPlace is still set, so a row still marked done would call FinishSeasoning again
    // and never end.
    if (Mech::SRow* row = m_pSeasoning->GetRow(plate->GetPlaceNumber()))
      row->Reset();
    m_pSeasoning->OnStageChanged(plate->GetPlaceNumber());
  }
  m_pSeasoning->Reset();
  CCombiner::ResetForLevel();
  if (CItemNode* plate = FirstPlate())
    plate->m_bActive = true;
  m_iSeasonedPlace = 0;
  m_fSoundTimer = 0.0f;
  for (CItemNode* plate : m_lPlates) {
    // Shakers and effects go back to their start and wait there, since Update leaves them alone
    // until a place is held.
    PlayShaker(plate->GetPlaceNumber());
    RestartEffects(plate->GetPlaceNumber());
  }
}

int CLoc25SeasoningBoard::OnTap(const Vector2& point, IItemNode** /*dragSlot*/)
{
  CItemNode* plate = FirstPlate();
  // Only the front plate can be seasoned, and only when it already holds something.
  if (!plate || !plate->m_bShown || !m_bEnabled || !plate->m_bEnabled || plate->m_bTakeable ||
      plate->GetItemData().m_held.empty() || !IsPointInPlace(point, plate->GetPlaceNumber()))
    return kTapNotHandled;
  const int place = plate->GetPlaceNumber();
  // A finished row here means an earlier hand-over was refused, so the tap tries it again instead
  // of seasoning. Success clears the board, and the tap counts as not handled either way.
  if (m_pSeasoning->IsFinished(place)) {
    if (HandOver(plate))
      ResetForLevel();
    return kTapNotHandled;
  }
  m_iSeasonedPlace = place;
  if (Mech::SRow* row = m_pSeasoning->GetRow(place))
    row->active = true;
  m_pSeasoning->OnStageChanged(place);
  PlaySeasoningSound();
  SendApparatusEvent(EUserEventType::ApparatusTurnedOn, Loc25SeasoningBoardNameOf(m_pcBaseIngredient), place);
  return kTapUsed;
}

void CLoc25SeasoningBoard::ReceiveItem(const SItemRecord& record, CApparatus* source)
{
  CItemNode* plate = FirstPlate();
  if (!plate)
    return;
  const int place = plate->GetPlaceNumber();
  if (!m_pSeasoning->CanAccept(place, record.item))
    return;
  // The base call reports no result, so a changed number of held items is the sign that the plate
  // took the item.
  const size_t held = plate->GetItemData().m_held.size();
  CCombiner::ReceiveItem(record, source);
  // A plate that refused the item has nothing to season.
  if (plate->GetItemData().m_held.size() == held)
    return;
  if (CApparatus* provider = FindByBaseIngredient(m_pcLocationData, record.item))
    provider->PlaySound(APPARATUS_SOUND_STARTED, true);
  plate->GetItemData().m_iCookStage = 0;
  m_pSeasoning->StartStage(place, record.item);
  // StartStage sets the row running, but seasoning time may count only while the player holds the
  // place, so the row is paused at once.
  if (Mech::SRow* row = m_pSeasoning->GetRow(place))
    row->active = false;
  m_pSeasoning->OnStageChanged(place);
}

bool CLoc25SeasoningBoard::HandOver(CItemNode* plate)
{
  auto* target = dynamic_cast<CLoc25CookerCombiner*>(m_pcTarget);
  if (!target) {
    Platform::System::LogTagged("Apparatus", "%s: no cooker combiner takes the seasoned dish", GetName());
    return false;
  }
  // The target gets a copy, and the plate itself is not changed here; both callers run
  // ResetForLevel when this returns true.
  const std::vector<SItemRecord> held = plate->GetItemData().m_held;
  return target->AcceptSeasoned(held);
}

void CLoc25SeasoningBoard::FinishSeasoning()
{
  const int place = m_iSeasonedPlace;
  // Without a held place nothing is added, so a second call after the place was cleared has no
  // effect.
  if (place == 0)
    return;
  // The base version is called directly because this class's ReceiveItem would check the item
  // against the rules and start a row for it.
  CCombiner::ReceiveItem(SItemRecord{m_pcBaseIngredient, ITEM_CONDITION_NONE, -1, 0, 0.3f, 0.0f}, this);
  CItemNode* plate = FindPlate(place);
  if (plate) {
    // The cook stage selects the seasoned pictures in ShowSeasonedPictures, which compares it with
    // each record's condition.
    plate->GetItemData().m_iCookStage = 1;
    if (HandOver(plate)) {
      ResetForLevel();
    } else {
      PlayShaker(place);
      RestartEffects(place);
    }
  }
  m_iSeasonedPlace = 0;
  if (GetLocationNr() == kSeasoningLocation)
    AddKitchenCounter(1343, 1.0f);
}

bool CLoc25SeasoningBoard::IsPointInPlace(const Vector2& point, int place) const
{
  if (place < 1 || place > kPlaces)
    return false;
  return ZonesContain(m_avecPlaceZones[size_t(place - 1)], point);
}

// A board without seasoning sounds stays silent.
void CLoc25SeasoningBoard::PlaySeasoningSound()
{
  if (!m_pcGameData || m_pcGameData->m_iLevelPhase != 0 || m_vecSeasoningSounds.empty())
    return;
  const size_t count = m_vecSeasoningSounds.size();
  // Two or more sounds are picked at random; a single one is taken directly without drawing a
  // number.
  L::CSoundObject* sound = m_vecSeasoningSounds[count >= 2 ? size_t(Random()) % count : 0];
  if (!sound->GetResource())
    return;
  m_fSoundTimer = 0.0f;
  m_pcGameData->GetSoundLoader()->PlaySoundObject(sound, nullptr, 0);
}

void CLoc25SeasoningBoard::PlayShaker(int place)
{
  char skin[16];
  // Skins are named by level with two digits, so level 3 looks for "03"; if the skeleton has no
  // such skin, the current one stays.
  std::snprintf(skin, sizeof skin, "%02d", GetUpgradeLevel());
  for (IObject* shaker : m_vecShakers) {
    Ulmara::CSpineAnimation* animation = AnimationOf(shaker);
    if (!animation || GetPropertyPlaceNR(shaker) != place)
      continue;
    shaker->SetVisible(true);
    animation->SetToSetupPose();
    animation->SetAnimation("animation", true, 0);
    if (animation->FindSkin(skin))
      animation->SetSkin(skin);
    animation->Update(0.0f);
  }
}

void CLoc25SeasoningBoard::RestartEffects(int place)
{
  for (IObject* effect : m_vecEffects) {
    CEmitter* emitter = EmitterOf(effect);
    if (!emitter || GetPropertyPlaceNR(effect) != place)
      continue;
    effect->SetVisible(true);
    // An emitter that is still stopping has its interrupt withdrawn first, before it is sent back
    // to its first interval.
    if (emitter->m_iState == CEmitter::kStopping)
      Platform::Particles::Magic_SetInterrupt(emitter->m_iHandle, false);
    Platform::Particles::Magic_EmitterToInterval1(emitter->m_iHandle);
    emitter->m_iState = CEmitter::kPlaying;
  }
}

void CLoc25SeasoningBoard::CSeasoning::OnStageChanged(int number)
{
  const SRow* row = GetRow(number);
  if (!row)
    return;
  // A row that can spoil is cooked but still active, so it does not finish until the player lets
  // go. FinishSeasoning may rebuild the rows, so row is not used after it.
  if (!row->active && row->IsLastStage() && (row->state == ROW_DONE || row->state == ROW_COOKED))
    m_board.FinishSeasoning();
  m_board.ShowSeasonedPictures(number);
}

void CLoc25SeasoningBoard::ShowSeasonedPictures(int number)
{
  CItemNode* plate = FindPlate(number);
  if (!plate)
    return;
  CItemData& item = plate->GetItemData();
  // Ingredient pictures are all hidden first, so those of an earlier stage or dish do not stay on
  // screen. Records with index -1 belong to no ingredient and are left alone.
  for (SItemObject* record : item.m_objects)
    if (record->ingredientIndex != -1)
      record->visible = false;
  for (const SItemRecord& held : item.m_held) {
    const Mech::SInputRule* rule = m_pSeasoning->FindRule(held.item);
    // FindRule gives null for a null item too, so this check also guards the level lookup below.
    if (!rule)
      continue;
    const int level = held.item->GetUpgradeLevel();
    // Level, ingredient and cook stage must all match. Example: a level 2 ingredient after
    // seasoning shows the records with ingredientUpgrade 2 and condition 1.
    for (SItemObject* record : item.m_objects)
      if (record->ingredientUpgrade == level && record->ingredientIndex == rule->saveIndex &&
          record->condition == item.m_iCookStage) {
        record->visible = true;
        record->marker = 0;
      }
  }
}

} // namespace Ovenfly
