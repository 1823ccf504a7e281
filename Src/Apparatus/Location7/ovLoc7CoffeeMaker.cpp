// The coffee machine's layout, nodes, resources and level resets.
#include "Src/Apparatus/Location7/ovLoc7CoffeeMaker.h"
#include "Src/Apparatus/Location7/ovLoc7CoffeeParts.h"

#include <cstring>
#include <string>
#include <tinyxml2.h>

#include "Framework/Layout/ulProperty.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Apparatus/ovHeap.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Nodes/ovLoc7CoffeeNode.h"

namespace Ovenfly {

using Ulmara::Layout::IObject;
namespace L = Ulmara::Layout;

// Sorts the machine's layout objects into part lists and chooses by level and mode which are drawn
// and have their resources held. BindLayoutObject fills the lists, and RegisterSpineEvents then
// files the sprites among them by state, so it has to run after binding. ResetForLevel sets the
// portion count and the starting pictures. RefreshBreakdownEligibility clears the brewing state
// and sends the places through OnItemUsed, which may start brewing at once.
CLoc7CoffeeMaker::CLoc7CoffeeMaker(const char* name, const char* nameId, int kind, CGameData* gameData,
                                   Ulmara::CEventDispatcher* dispatcher)
    : CCooker(name, nameId, kind, gameData, dispatcher)
{
  // The work timers, place animations and place sounds exist for four places.
  m_iPlaceLimit = kPlaces;
}

CLoc7CoffeeMaker::~CLoc7CoffeeMaker()
{
  // These containers hold plain pointers, so clearing them deletes no layout object.
  m_mStateParts.clear();
  m_mCoffeeInCup.clear();
  m_mEmptyCup.clear();
  m_lEffects.clear();
  std::fill(std::begin(m_apPlaceSpine), std::end(m_apPlaceSpine), nullptr);
}

// The result is false on every path, also for objects that were stored. The order of the tests
// matters: a cup picture is caught by its part name before its type or its automatic flag is
// looked at.
bool CLoc7CoffeeMaker::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  const char* part = GetPropertyApparatusPart(object);
  const int place = GetPropertyPlaceNR(object);
  const int type = object->GetTypeID();
  if (Is(part, "Output")) {
    BindCoffeeOutput(*this, object, kitchen, true);
  } else if (Is(part, "SelectionZone")) {
    const int level = GetPropertyApparatusUpgrade(object);
    // A zone with a place number belongs to that place's node, which must already exist or the
    // zone is dropped silently. Without a place number it is the whole machine's quad for one
    // level, 0 to 3.
    if (place > 0) {
      if (CItemNode* node = FindPlaceNode(place))
        node->SetSelectionZone(object);
    } else if (level >= 0 && level < 4) {
      GetSelectionQuad(*object, m_aSelectionQuad[level]);
    } else {
      LogSkipped(GetName(), "selection zone of level", level);
    }
  } else if (Is(part, "EmptyCup") || Is(part, "CoffeeInCup")) {
    object->SetVisible(false);
    (Is(part, "EmptyCup") ? m_mEmptyCup : m_mCoffeeInCup)[place].push_back(object);
    // Cup pictures are kept twice: by place for ShowCupParts, and here so that level changes and
    // resource requests reach them.
    m_lUpgradeParts.push_back(object);
  } else if (type == L::OBJECT_EFFECT) {
    m_lEffects.push_back(object);
    m_lUpgradeParts.push_back(object);
  } else if (type == L::OBJECT_SPINEANIM) {
    // Places count from 1 and the array from 0, so place 4 lands in slot 3 and place 5 is only
    // logged.
    if (place >= 1 && place <= kPlaces)
      m_apPlaceSpine[place - 1] = object;
    else
      LogSkipped(GetName(), "Spine object of place", place);
  } else if (GetPropertyApparatusAutomatic(object) && type != L::OBJECT_SOUND) {
    m_lUpgradeParts.push_back(object);
  } else if (Is(part, "DragableItem") && !object->HasProperty("PlaceNR")) {
    // The cooker gives the carried cup its pictures and its drawing in the
    // kitchen; without it a taken cup would not show.
    CCooker::BindLayoutObject(object, kitchen);
  } else if (!CApparatus::BindLayoutObject(object, kitchen)) {
    // Only objects the base class did not take get here. Indicators are filed under a fixed key
    // because ShowIndicator looks them up by it.
    if (Is(part, "Indicator")) {
      m_mStateParts["Indicator"].push_back(object);
      m_lUpgradeParts.push_back(object);
    } else if (!object->HasProperty("PlaceNR") &&
               (object->HasProperty("IngredientUpgrade") || object->HasProperty("ApparatusUpgrade") ||
                *GetPropertyApparatusState(object))) {
      m_lUpgradeParts.push_back(object);
    }
  }
  return false;
}

void CLoc7CoffeeMaker::CreateItemNodes() { CreateCoffeeNodes(*this); }

// In automatic mode only the automatic flag counts and the level is ignored. Otherwise the level
// must match exactly, so a part of level -1 stays hidden here, whereas CountsInMode lets it pass.
bool CLoc7CoffeeMaker::IsShownPart(const IObject* object) const
{
  if (IsAutomaticModeOn())
    return GetPropertyApparatusAutomatic(object);
  return GetPropertyApparatusUpgrade(object) == GetUpgradeLevel();
}

// Turns on all listed parts of the current level or mode at once, whatever their state, full and
// empty cups included. RefreshPresentation, ShowStateParts and ShowIndicator narrow that down, so
// they have to come after it.
void CLoc7CoffeeMaker::RefreshVisuals()
{
  CApparatus::RefreshVisuals();
  for (IObject* part : m_lUpgradeParts)
    part->SetVisible(false);
  for (IObject* part : m_lUpgradeParts)
    if (IsShownPart(part))
      part->SetVisible(true);
}

// Appends to the state lists without clearing them, and reads m_lUpgradeParts as binding left it.
void CLoc7CoffeeMaker::RegisterSpineEvents()
{
  CApparatus::RegisterSpineEvents();
  m_pCoffeeBeans = m_pcLocationData ? m_pcLocationData->FindIngredient("CoffeeBeans") : nullptr;
  for (IObject* part : m_lUpgradeParts)
    if (const char* state = GetPropertyApparatusState(part); part->GetTypeID() == L::OBJECT_SPRITE2D && *state)
      m_mStateParts[state].push_back(part);
}

void CLoc7CoffeeMaker::RefreshPresentation()
{
  StopSound(APPARATUS_SOUND_WORKING, true);
  for (int place = 1; place <= m_iMaxPlaceCount; ++place) {
    ShowEmptyCup(place, true);
    ShowCoffeeInCup(place, false);
  }
}

void CLoc7CoffeeMaker::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  ParseProducerEquipment(*this, element);
}

// Decides which effects SetStateEmitters may touch. At level 2 an effect without the automatic
// flag passes with level -1 or 2 but not with 1; in automatic mode such effects are still judged
// by level.
bool CLoc7CoffeeMaker::CountsInMode(const IObject* object) const
{
  if (GetPropertyApparatusAutomatic(object))
    return IsAutomaticModeOn();
  const int level = GetPropertyApparatusUpgrade(object);
  return level == -1 || level == GetUpgradeLevel();
}

void CLoc7CoffeeMaker::AcquireResources()
{
  if (!AcquireGuarded())
    return;
  // Requests only what is shown now. ReleaseResources applies the same test, so level and mode
  // must not change between the two calls, or what is released differs from what was requested.
  for (const IObject* part : m_lUpgradeParts)
    if (IsShownPart(part))
      RequestLayoutPart(part);
  for (const IObject* part : m_lSoundParts)
    RequestLayoutPart(part);
  for (CItemNode* node : m_lPlaceNodes)
    node->GetItemData().RequestVisibleResources();
  if (m_pDragNode)
    m_pDragNode->GetItemData().RequestVisibleResources();
  RefreshVisuals();
  // The place animations are used by the automatic machine alone, so their resources are not
  // loaded otherwise.
  if (IsAutomaticModeOn())
    for (const IObject* spine : m_apPlaceSpine)
      if (spine)
        RequestObjectResource(spine);
}

void CLoc7CoffeeMaker::ReleaseResources()
{
  if (!ReleaseGuarded())
    return;
  for (const IObject* part : m_lUpgradeParts)
    if (IsShownPart(part))
      ReleaseObjectResource(part, false, true);
  for (const IObject* part : m_lSoundParts)
    ReleaseObjectResource(part, false, true);
  // Items release only the records of the visible upgrade variant.
  auto releaseItem = [](CItemData& item) {
    for (const SItemObject* record : item.m_objects)
      if (item.IsUpgradeVariantVisible(record))
        ReleaseObjectResource(record->object, false, true);
  };
  for (CItemNode* node : m_lPlaceNodes)
    releaseItem(node->GetItemData());
  if (m_pDragNode)
    releaseItem(m_pDragNode->GetItemData());
  if (IsAutomaticModeOn())
    for (const IObject* spine : m_apPlaceSpine)
      if (spine)
        ReleaseObjectResource(spine, false, true);
}

void CLoc7CoffeeMaker::ResetForLevel()
{
  CCooker::ResetForLevel();
  const bool automatic = IsAutomaticModeOn();
  m_iWorkingPlaces = 0;
  // Without the automatic machine the level starts empty, and brewing waits for the first drop of
  // beans. This must be set before ShowIndicator, which draws the count.
  m_iPortions = automatic ? kAutomaticPortions : 0;
  for (const char* state : {"Full", "Active", "DraggedOn"})
    ShowStateParts(state, -1, false);
  ShowStateParts("Empty", -1, true);
  ShowStateParts("Idle", -1, true);
  ShowStateParts("DraggedOff", -1, !automatic);
  ShowIndicator();
  const int usable = automatic ? m_iMaxPlaceCount : m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0;
  // With a PlaceCount of 2, places 1 and 2 pass (0 < 2, 1 < 2) and place 3 does not (2 < 2).
  // Places not shown are skipped by StartBrewing.
  for (CItemNode* node : m_lPlaceNodes)
    node->m_bShown = node->GetPlaceNumber() - 1 < usable;
  // The automatic machine takes no beans, so the heap's pictures on the table are hidden.
  if (automatic) {
    if (auto* heap = dynamic_cast<CHeap*>(m_pcLocationData ? m_pcLocationData->FindApparatus("CoffeePile") : nullptr))
      for (IObject* part : heap->m_lTableIngredientParts)
        part->SetVisible(false);
  }
  for (const IObject* effect : m_lEffects)
    if (Ulmara::MagicParticles::CEmitter* emitter = EmitterOf(effect))
      StopEmitter(emitter);
  // All cups go dark here; OnItemUsed shows the empty ones again.
  for (auto* cups : {&m_mEmptyCup, &m_mCoffeeInCup})
    for (auto& [place, parts] : *cups)
      for (IObject* part : parts)
        part->SetVisible(false);
  for (IObject* spine : m_apPlaceSpine)
    if (spine)
      spine->SetVisible(automatic);
}

void CLoc7CoffeeMaker::RefreshBreakdownEligibility()
{
  CApparatus::RefreshBreakdownEligibility();
  IApparatus* pile = m_pcLocationData ? m_pcLocationData->FindApparatus("CoffeePile") : nullptr;
  // The current flag is part of the condition, so this can switch the heap off but never turns on
  // one that was disabled.
  if (auto* heap = dynamic_cast<CHeap*>(pile); heap && heap->m_iKind == int(EApparatusKind::Heap))
    heap->SetEnabled(heap->m_bEnabled && !IsAutomaticModeOn(), 1);
  m_bDraggedOn = false;
  // Timers and the brewing count must be zero before the OnItemUsed calls below, because those
  // lead to StartBrewing, which adds to them.
  std::fill(std::begin(m_afWorkTimer), std::end(m_afWorkTimer), 0.0f);
  m_iBrewing = 0;
  StopSound(APPARATUS_SOUND_WORKING, true);
  // Sound handles are kept per level row, so the working sound is stopped in each row and not just
  // in the current level's.
  if (ISoundLoader* sounds = m_pcGameData ? m_pcGameData->GetSoundLoader() : nullptr)
    for (int row = 0; row < kLevelSoundRows; ++row)
      if (L::CSoundObject* sound = m_apcSound[row][APPARATUS_SOUND_WORKING])
        sounds->StopGameSound(sound->GetSoundData(), m_asSoundHandle[row][APPARATUS_SOUND_WORKING]);
  for (int place = 1; place <= m_iMaxPlaceCount; ++place)
    OnItemUsed(place);
}

} // namespace Ovenfly
