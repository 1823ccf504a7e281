/*
 * Runs a board on which ingredients are cut by tapping. OnPointerUp lays a dragged ingredient on a
 * free place, OnTap passes taps to Chop until the last stage is reached, and the next tap starts a
 * drag with the cut piece. Stage and tap counts are kept per place, indexed by place - 1, and the
 * stage picks the picture shown. RegisterSpineEvents sizes these counts and builds the effect
 * pools from the effects collected in BindLayoutObject, so binding must come first.
 */
#include "Src/Apparatus/Location24/ovLoc24CuttingBoard.h"
#include "ZarN/ZMath.h"

#include <algorithm>
#include <cstring>

#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/Particles/Particles.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovGeometry.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;
using L::IObject;
using Ulmara::MagicParticles::CEmitter;

namespace {

// Stages run from 0 to 3, so a cut takes three rounds of TapsPerStage() taps: 6 taps at 2 per
// stage.
constexpr int kLoc24CuttingBoardFinishedStage = 3;

// Row 1 has pools 2 and 3. Init reads the kind back as pool % kKinds, so the 2 here must equal
// kKinds.
int PoolIndex(int row, int kind) { return 2 * row + kind; }

bool IsCutEffectState(const char* state)
{
  return std::strcmp(state, "Finishing") == 0 || std::strcmp(state, "Finished") == 0;
}

} // namespace

CLoc24CuttingBoard::SSelectionZone::SSelectionZone(IObject* zone) : object(zone)
{
  // The corners are read once, when the zone is bound; a later move of the object does not reach
  // them.
  GetSelectionQuad(*zone, corners.data());
}

bool CLoc24CuttingBoard::SSelectionZone::Contains(const Vector2& point) const
{
  return IsPointInQuad(point, corners.data());
}

// The midpoint of two opposite corners: (10, 10) and (50, 30) give (30, 20).
Vector2 CLoc24CuttingBoard::SSelectionZone::Centre() const
{
  return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

int CLoc24CuttingBoard::SCutSounds::Play(int taps, int stage)
{
  int number;
  // The opening tap plays sound 1, the finishing one sound 4, and those between alternate 2 and 3.
  // Chop passes the tap count after its reset, so with two taps per stage and next at 2, six taps
  // play 1, 2, 3, 2, 3, 4. The alternation is shared by the places of the board.
  if (taps == 1 && stage == 0) {
    number = 1;
  } else if (stage == kLoc24CuttingBoardFinishedStage) {
    number = 4;
  } else {
    number = next;
    next = next == 2 ? 3 : 2;
  }
  // For sounds, the place number property holds the sound's number. The number is returned even if
  // no sound has it or there is no game data.
  for (IObject* sound : sounds)
    if (GetPropertyPlaceNR(sound) == number) {
      if (gameData)
        gameData->GetSoundLoader()->PlaySoundObject(static_cast<L::CSoundObject*>(sound), nullptr, 0);
      break;
    }
  return number;
}

CLoc24CuttingBoard::SCutEffects::~SCutEffects()
{
  // Only the clones made by Init are removed; the layout's own effects stay. Each clone is asked
  // for its parent, so the containers must still exist at this point.
  for (IObject* clone : m_clones) {
    if (auto* container = dynamic_cast<L::CContainerObject*>(clone->GetParent()))
      container->RemoveChild(clone, true);
    else
      delete clone;
  }
}

void CLoc24CuttingBoard::SCutEffects::Init(std::vector<IObject*> effects, CGameData* gameData)
{
  const int restaurant = gameData ? gameData->m_iCurrentLocation : 0;
  for (int pool = 0; pool < kRows * kKinds; ++pool) {
    // Slots start as null and stay so where the layout has no effect for a row and kind, which is
    // why the other methods test each instance.
    pools[std::size_t(pool)].assign(std::size_t(kInstances[pool % kKinds]), nullptr);
    ring[std::size_t(pool)] = 0;
  }
  for (IObject* effect : effects) {
    const int row = GetIngredientIndex(GetPropertyIngredientLoc(effect, restaurant));
    if (row < 0 || row >= kRows)
      continue;
    const int kind = std::strcmp(GetPropertyApparatusState(effect), "Finished") == 0 ? 1 : 0;
    std::vector<IObject*>& pool = pools[std::size_t(PoolIndex(row, kind))];
    // The layout's own effect takes the first slot, and a second one for the same row and kind
    // would replace it there.
    pool[0] = effect;
    effect->SetVisible(true);
    // Only the effect of ordinary cuts gets copies, so that quick taps can overlap instead of
    // cutting each other short.
    if (kind != 0)
      continue;
    auto* container = dynamic_cast<L::CContainerObject*>(effect->GetParent());
    for (std::size_t copy = 1; copy < pool.size(); ++copy) {
      IObject* clone = effect->Clone();
      clone->SetVisible(true);
      if (CEmitter* emitter = EmitterOf(clone))
        emitter->SetLoopMode(0);
      // The copy goes right behind the original, which keeps it at the same depth among the
      // siblings.
      if (container)
        container->InsertChild(clone, container->IndexOfChild(effect) + 1);
      m_clones.push_back(clone);
      pool[copy] = clone;
    }
  }
}

void CLoc24CuttingBoard::SCutEffects::StopAll()
{
  for (const auto& pool : pools)
    for (IObject* instance : pool)
      if (CEmitter* emitter = instance ? EmitterOf(instance) : nullptr) {
        StopEmitter(emitter);
        // Sets the state to stopped outright, so the next Play does not take the emitter for one
        // that is still stopping.
        emitter->m_iState = CEmitter::kStopped;
      }
}

int CLoc24CuttingBoard::SCutEffects::GetIngredientIndex(const std::string& ingredient) const
{
  // Names other than "Beef" share row 0, so an unknown or empty name still gets an effect.
  return ingredient == "Beef" ? 1 : 0;
}

void CLoc24CuttingBoard::SCutEffects::Update(float dt)
{
  for (const auto& pool : pools)
    for (IObject* instance : pool)
      if (instance)
        instance->Tick(dt);
}

void CLoc24CuttingBoard::SCutEffects::Play(int row, int kind, const Vector2& position)
{
  if (row < 0 || row >= kRows)
    return;
  const std::size_t index = std::size_t(PoolIndex(row, kind));
  std::vector<IObject*>& pool = pools[index];
  if (pool.empty())
    return;
  // The instances take turns: a pool of three plays 0, 1, 2 and then 0 again. The turn moves on
  // even when the slot is empty.
  int& next = ring[index];
  IObject* instance = pool[std::size_t(next)];
  if (CEmitter* emitter = instance ? EmitterOf(instance) : nullptr) {
    // The move comes before the restart, so the particles begin at the tapped point and not at the
    // previous one.
    instance->SetOffset(position);
    instance->Update();
    // An emitter that is still stopping carries an interrupt, which must be lifted or the
    // restarted effect would go on ending.
    if (emitter->m_iState == CEmitter::kStopping)
      Platform::Particles::Magic_SetInterrupt(emitter->m_iHandle, false);
    Platform::Particles::Magic_EmitterToInterval1(emitter->m_iHandle);
    emitter->m_iState = CEmitter::kPlaying;
  }
  next = (next + 1) % int(pool.size());
}

CLoc24CuttingBoard::~CLoc24CuttingBoard() = default;

bool CLoc24CuttingBoard::BindLayoutObject(IObject* object, L::CLayout2D* kitchen)
{
  // A sound without a place number is no cut sound and falls through to the base class.
  if (object->GetTypeID() == L::OBJECT_SOUND && GetPropertyPlaceNR(object) != -1) {
    m_cutSounds.sounds.push_back(object);
    return true;
  }
  if (object->GetTypeID() == L::OBJECT_EFFECT && IsCutEffectState(GetPropertyApparatusState(object))) {
    m_vecCutEffectObjects.push_back(object);
    return true;
  }
  if (std::strcmp(GetPropertyApparatusPart(object), "SelectionZone") == 0) {
    m_lstSelectionZones.emplace_back(object);
    return true;
  }
  const char* ingredient = IngredientOf(object);
  // An ingredient name without a part name marks a stage picture. It stays hidden until ShowStage
  // picks it.
  if (*ingredient && !*GetPropertyApparatusPart(object)) {
    m_mapStageObjects[ingredient].push_back(object);
    object->SetVisible(false);
    return true;
  }
  return CLoc19CuttingBoard::BindLayoutObject(object, kitchen);
}

void CLoc24CuttingBoard::RegisterSpineEvents()
{
  // Calls CApparatus directly, so the steps of the classes between are not run; the tables and
  // effects are set up here instead.
  CApparatus::RegisterSpineEvents();
  m_vecPlaceStage.assign(std::size_t(m_iMaxPlaceCount), 0);
  m_vecPlaceTaps.assign(std::size_t(m_iMaxPlaceCount), 0);
  m_cutSounds.gameData = m_pcGameData;
  m_pCutEffects = MakeCutEffects();
  m_pCutEffects->Init(m_vecCutEffectObjects, m_pcGameData);
}

int CLoc24CuttingBoard::PlaceStage(int place) const
{
  const std::size_t index = std::size_t(place - 1);
  // Place 0 would wrap to a huge index, so the lower bound is tested before the table is read.
  // Unknown places count as stage 0.
  return place >= 1 && index < m_vecPlaceStage.size() ? m_vecPlaceStage[index] : 0;
}

std::string CLoc24CuttingBoard::GetCutIngredientName(CItemNode* place) const
{
  return BoardIngredientName(place->GetItemData().m_pOutputItem);
}

IObject* CLoc24CuttingBoard::FindStageObject(const std::string& ingredient, int place, int stage)
{
  const CIngredient* found = m_pcLocationData ? m_pcLocationData->FindIngredient(ingredient.c_str()) : nullptr;
  const int ingredientLevel = found ? found->GetUpgradeLevel() : -1;
  // A picture must match the stage, the place, the ingredient's level and the board's level. The
  // lookup adds an empty list for a name not seen before, which is harmless here but keeps the
  // method from being const.
  for (IObject* object : m_mapStageObjects[ingredient])
    if (GetPropertyStateNr(object) == stage && GetPropertyPlaceNR(object) == place &&
        GetPropertyIngredientUpgrade(object) == ingredientLevel &&
        GetPropertyApparatusUpgrade(object) == GetUpgradeLevel())
      return object;
  return nullptr;
}

void CLoc24CuttingBoard::ShowStage(CItemNode* place, int stage, bool visible)
{
  if (IObject* picture = FindStageObject(GetCutIngredientName(place), place->GetPlaceNumber(), stage))
    picture->SetVisible(visible);
}

const CLoc24CuttingBoard::SSelectionZone* CLoc24CuttingBoard::ZoneAt(const Vector2& point) const
{
  for (const SSelectionZone& zone : m_lstSelectionZones)
    if (GetPropertyApparatusUpgrade(zone.object) == GetUpgradeLevel() && zone.Contains(point))
      return &zone;
  return nullptr;
}

CItemNode* CLoc24CuttingBoard::FreePlaceAt(const Vector2& at, const std::function<bool(CItemNode&)>& alsoNeeds)
{
  for (const SSelectionZone& zone : m_lstSelectionZones) {
    // A zone whose place is taken does not end the search, so an overlapping zone with a free
    // place can still win. An empty alsoNeeds adds no condition.
    if (GetPropertyApparatusUpgrade(zone.object) != GetUpgradeLevel() || !zone.Contains(at))
      continue;
    CItemNode* node = FindPlaceNode(GetPropertyPlaceNR(zone.object));
    if (node && (!alsoNeeds || alsoNeeds(*node)) && node->m_bShown && node->m_bEnabled && !node->m_bActive &&
        !node->m_bTakeable)
      return node;
  }
  return nullptr;
}

bool CLoc24CuttingBoard::OnPointerUp(const Vector2& point, IItemNode* draggedBase)
{
  auto* dragged = dynamic_cast<CItemNode*>(draggedBase);
  if (!m_bEnabled || !dragged)
    return false;
  CItemData& source = dragged->GetItemData();
  // The checks, here and for a free place, come before the first change, so a refused item stays
  // with its source.
  if (source.m_eNodeState != ITEM_NODE_DRAGGED || source.m_iCookStage == 3 || !AcceptsItem(source.m_pOutputItem))
    return false;
  const Vector2 at{point.x + dragged->m_grabOffset.x, point.y + dragged->m_grabOffset.y};
  CItemNode* place = FreePlaceAt(at);
  if (!place)
    return false;
  const int number = place->GetPlaceNumber();
  CItemData& item = place->GetItemData();
  place->m_bActive = true;
  item.m_iCookStage = 0;
  item.m_pOutputItem = FindOutputForInput(source.m_pOutputItem);
  item.m_held.clear();
  // Only the first held record moves to the board; further ones are left behind.
  if (!source.m_held.empty())
    item.m_held.push_back(source.m_held.front());
  m_vecPlaceStage[std::size_t(number - 1)] = 0;
  m_vecPlaceTaps[std::size_t(number - 1)] = 0;
  // Must follow the setting of the output item, since ShowStage finds the picture by that item's
  // name.
  ShowStage(place, 0, true);
  ReportPlaced(item, number, source);
  return true;
}

int CLoc24CuttingBoard::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  const SSelectionZone* zone = ZoneAt(point);
  CItemNode* place = zone ? FindPlaceNode(GetPropertyPlaceNR(zone->object)) : nullptr;
  if (!place || !HoldsBoardItem(place))
    return kTapNotHandled;
  // Chop sets cook stage 2 on the last cut, so a finished piece is picked up and never chopped
  // further.
  if (place->GetItemData().m_iCookStage == 2) {
    StartPickUp(place, point, dragSlot);
    return kTapDragStarted;
  }
  Chop(place, point);
  // The cut has been made, yet the tap is reported as not handled, because no drag was started.
  return kTapNotHandled;
}

void CLoc24CuttingBoard::Chop(CItemNode* place, const Vector2& point)
{
  const int number = place->GetPlaceNumber();
  if (number < 1 || std::size_t(number) > m_vecPlaceStage.size())
    return;
  // References, so the counting below writes straight into the tables.
  int& stage = m_vecPlaceStage[std::size_t(number - 1)];
  int& taps = m_vecPlaceTaps[std::size_t(number - 1)];
  ++taps;
  const int row = m_pCutEffects ? m_pCutEffects->GetIngredientIndex(GetCutIngredientName(place)) : 0;
  bool finished = false;
  if (taps == TapsPerStage()) {
    taps = 0;
    // The old picture is hidden before the stage is raised and the new one shown after, because
    // ShowStage finds pictures by the stage number.
    ShowStage(place, stage, false);
    ++stage;
    ShowStage(place, stage, true);
    if (stage == kLoc24CuttingBoardFinishedStage) {
      OnCutFinished(number);
      finished = true;
      CItemData& item = place->GetItemData();
      item.m_iCookStage = 2;
      item.m_eCondition = m_iStage;
      // Plates build their dish from the held records: a board with a
      // preparation hands it on to them, as a cooker does.
      if (m_iStage != ITEM_CONDITION_NONE)
        for (SItemRecord& held : item.m_held)
          held.condition = m_iStage;
      SendApparatusEvent(EUserEventType::Cooked, item.m_pOutputItem, number);
    }
  }
  if (m_pCutEffects)
    m_pCutEffects->Play(row, finished ? 1 : 0, point);
  // On a tap that completes a stage, taps is already back at 0 and stage already raised.
  m_cutSounds.Play(taps, stage);
}

void CLoc24CuttingBoard::PickUpItem(CItemNode* place)
{
  const std::string ingredient = GetCutIngredientName(place);
  CItemData& from = place->GetItemData();
  // Looked up by the current stage while the place still holds its item. The picture is hidden so
  // that the piece is not seen both on the board and in the hand.
  IObject* picture = FindStageObject(ingredient, place->GetPlaceNumber(), PlaceStage(place->GetPlaceNumber()));
  if (picture)
    picture->SetVisible(false);
  from.m_pOutputObject = picture;
  // A takeable place is refused by FreePlaceAt, which keeps it reserved while its piece is being
  // carried.
  place->m_bTakeable = true;
  place->m_bActive = false;
  CItemData& to = m_pDragNode->GetItemData();
  from.CopyTo(to);
  const Vector2 home = picture ? picture->GetOffset() : Vector2{0.0f, 0.0f};
  m_pDragNode->m_home = home;
  m_pDragNode->m_iPlace = place->GetPlaceNumber();
  to.m_eNodeState = ITEM_NODE_DRAGGED;
  m_pDragNode->m_bActive = true;
  m_pDragNode->m_bTakeable = false;
  const CIngredient* found = m_pcLocationData ? m_pcLocationData->FindIngredient(ingredient.c_str()) : nullptr;
  const int level = found ? found->GetUpgradeLevel() : -1;
  // Shows the drag pictures of the same ingredient at its current level and sets them at the start
  // point. If several match, the last becomes the output object.
  for (SItemObject* record : to.m_objects) {
    if (ingredient != IngredientOf(record->object) || GetPropertyIngredientUpgrade(record->object) != level)
      continue;
    record->visible = true;
    to.m_pOutputObject = record->object;
    record->UpdateTransform(home);
  }
  PlayIngredientHeapSound(ingredient, APPARATUS_SOUND_OBJ_PICKED_UP);
}

void CLoc24CuttingBoard::OnItemArrived(int number)
{
  if (m_pDragNode)
    for (SItemObject* record : m_pDragNode->GetItemData().m_objects)
      record->visible = false;
  CItemNode* place = FindPlaceNode(number);
  if (!place)
    return;
  // Undoes the flags set by PickUpItem. The stage was kept during the drag, so the same picture
  // comes back.
  place->m_bActive = true;
  place->m_bTakeable = false;
  ShowStage(place, PlaceStage(number), true);
  PlayIngredientHeapSound(GetCutIngredientName(place), APPARATUS_SOUND_OBJ_DROPED);
}

void CLoc24CuttingBoard::ResetForLevel()
{
  CCooker::ResetForLevel();
  std::fill(m_vecPlaceStage.begin(), m_vecPlaceStage.end(), 0);
  std::fill(m_vecPlaceTaps.begin(), m_vecPlaceTaps.end(), 0);
  for (auto& [name, pictures] : m_mapStageObjects)
    for (IObject* picture : pictures)
      picture->SetVisible(false);
  for (CItemNode* place : m_lPlaceNodes)
    ClearPlace(*place);
  // The pools do not exist until RegisterSpineEvents has run, hence the test.
  if (m_pCutEffects)
    m_pCutEffects->StopAll();
  m_cutSounds.next = 2;
}

void CLoc24CuttingBoard::AcquireResources()
{
  // Each requested object is also noted in m_lLoadedObjects, so the two steps belong together for
  // pictures, effects and sounds alike.
  auto request = [this](IObject* object) {
    RequestLayoutPart(object);
    m_lLoadedObjects.push_back(object);
  };
  for (auto& [name, pictures] : m_mapStageObjects)
    for (IObject* picture : pictures)
      request(picture);
  for (IObject* effect : m_vecCutEffectObjects)
    request(effect);
  for (IObject* sound : m_cutSounds.sounds)
    request(sound);
  CLoc19CuttingBoard::AcquireResources();
}

void CLoc24CuttingBoard::Update(const Vector2& pointer, float dt)
{
  CLoc19CuttingBoard::Update(pointer, dt);
  if (m_pCutEffects)
    m_pCutEffects->Update(dt);
}

Vector2 CLoc24CuttingBoard::GetPartPosition(const char* /*part*/, int place)
{
  // The part name plays no role: the answer is the centre of the place's zone at the current
  // level, or the origin if there is none.
  for (const SSelectionZone& zone : m_lstSelectionZones)
    if (GetPropertyPlaceNR(zone.object) == place && GetPropertyApparatusUpgrade(zone.object) == GetUpgradeLevel())
      return zone.Centre();
  return {0.0f, 0.0f};
}

const SApparatusUpgrade* CLoc24CuttingBoard::FindUpgradeRecord(int level) const
{
  const SApparatusUpgrade* found = nullptr;
  // The loop does not stop at a match, so the last of several records with the same level counts.
  for (const SApparatusUpgrade* upgrade : m_lUpgrades)
    if (upgrade->Level == level)
      found = upgrade;
  return found;
}

int CLoc24CuttingBoard::GetLevelValue(int what, int level)
{
  const SApparatusUpgrade* found = FindUpgradeRecord(level);
  if (!found)
    return 0;
  if (what == 0)
    return found->PlaceCount;
  // A CookingTime of 2 gives 6. The saturating cast holds a result beyond the range of int at its
  // limit.
  if (what == 1)
    return Zarn::SaturatingCast<int>(found->CookingTime * 3.0);
  return 0;
}

} // namespace Ovenfly
