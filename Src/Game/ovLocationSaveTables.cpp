// The current restaurant's tables of the save record: appliances, ingredients,
// prepared dishes and interior timers, the restaurant flags and the reward
// unlock.
#include "Src/Game/ovGameData.h"

#include <algorithm>
#include <cstring>

#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

constexpr int kUpgradeSteps = 5;
// Restaurants whose second flag word starts at 1; the others keep -1.
constexpr int kFlaggedRestaurants[] = {3, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 24, 25,
                                       26, 27, 28, 29, 30, 32, 33, 35, 36};

// A saveIndex of -1 marks the entry as free, which is the value FreeApparatusEntry searches for.
void ClearApparatusEntry(SApparatusSave& entry)
{
  std::fill(std::begin(entry.flags), std::end(entry.flags), 0);
  entry.saveIndex = entry.level = entry.baseLevel = -1;
  entry.bought = entry.shown = 0;
  std::fill(std::begin(entry.upgradeSteps), std::end(entry.upgradeSteps), uint8_t(0));
}

// Everything but the automatic flag word and the broken byte.
void WriteApparatusEntry(SApparatusSave& entry, int index, const IApparatus& apparatus)
{
  entry.saveIndex = index;
  entry.baseLevel = apparatus.GetBaseLevel();
  entry.level = apparatus.GetUpgradeLevel();
  entry.bought = apparatus.m_bBought;
  // The step bytes form a filled bar: a counter of 2 gives 1 1 1 0 0. Because the counter is held
  // to 0..4, the first byte is set even for a negative counter, and a counter of 9 sets all five.
  const int counter = std::clamp(apparatus.m_iUpgradeCounter, 0, kUpgradeSteps - 1);
  for (int step = 0; step < kUpgradeSteps; ++step)
    entry.upgradeSteps[step] = step <= counter;
  // A bought appliance is recorded as not shown, whatever its own m_bShown says.
  entry.shown = !apparatus.m_bBought && apparatus.m_bShown;
}

// For an appliance in automatic mode the broken byte stays as it is in the entry.
void WriteBroken(SApparatusSave& entry, const IApparatus& apparatus, bool broken)
{
  if (!apparatus.IsAutomaticModeOn())
    entry.broken = broken;
}

// Returns the first match or null. Searching for -1 finds the first free entry.
SApparatusSave* FindApparatusEntry(SLocationSave& block, int index)
{
  for (SApparatusSave& entry : block.apparatus)
    if (entry.saveIndex == index)
      return &entry;
  return nullptr;
}

SApparatusSave* FreeApparatusEntry(SLocationSave& block) { return FindApparatusEntry(block, -1); }

SIngredientSave* FindIngredientEntry(SLocationSave& block, int index)
{
  for (SIngredientSave& entry : block.ingredients)
    if (entry.saveIndex == index)
      return &entry;
  return nullptr;
}

} // namespace

// After a non-null result the callers may use m_pSaveData and m_pLocationData without checking
// them again; with needModule the save module is known to be there too.
SLocationSave* CGameData::GetSaveTableBlock(bool needModule)
{
  if (!m_pSaveData || (needModule && !m_pSaveModule) || !m_pLocationData)
    return nullptr;
  return GetCurrentLocationSave();
}

// Needs m_pLocationData, which GetSaveTableBlock has checked for the callers. In a restaurant
// without a cupcake heap the stored count stays unchanged.
void CGameData::StoreHeapValue(SLocationSave& block)
{
  if (IApparatus* heap = m_pLocationData->FindCupcakeHeap())
    block.cupcakes = heap->GetPortionCount();
}

// Rebuilds the whole table from the live appliances, so entries of appliances no longer in the
// list disappear. It doesn't mark the save dirty; SaveLevelProgressAll does that after calling it.
void CGameData::SaveApparatusStates()
{
  SLocationSave* block = GetSaveTableBlock(true);
  if (!block)
    return;
  for (SApparatusSave& entry : block->apparatus)
    ClearApparatusEntry(entry);
  // Counts filled entries, not appliances, so skipped appliances leave no gaps and the free
  // entries stay together at the end.
  size_t n = 0;
  for (IApparatus* apparatus : m_pLocationData->GetApparatusList()) {
    if (apparatus->m_bSkipSave)
      continue;
    // With a full table the remaining appliances are not recorded.
    if (n == std::size(block->apparatus))
      break;
    SApparatusSave& entry = block->apparatus[n++];
    WriteApparatusEntry(entry, m_pLocationData->GetApparatusIndex(apparatus->GetName()), *apparatus);
    WriteBroken(entry, *apparatus, apparatus->IsBroken());
    // The automatic flags are written in this full save; UpdateApparatusSaveData and
    // SaveApparatusBroken don't touch them.
    entry.flags[0] = apparatus->GetAutomaticFlags();
  }
  StoreHeapValue(*block);
}

// Unlike SaveApparatusStates, this keeps the table: a known appliance has just its broken byte
// refreshed, while its recorded level, bought and shown values stay. An appliance without an entry
// gets a full one in the first free place, if there is one.
void CGameData::UpdateApparatusSaveData(bool markDirty)
{
  SLocationSave* block = GetSaveTableBlock(true);
  if (!block)
    return;
  for (IApparatus* apparatus : m_pLocationData->GetApparatusList()) {
    const int index = m_pLocationData->GetApparatusIndex(apparatus->GetName());
    // The lookup comes before the m_bSkipSave test, so an appliance that already has an entry is
    // updated even when it is marked to be skipped.
    if (SApparatusSave* entry = FindApparatusEntry(*block, index)) {
      WriteBroken(*entry, *apparatus, apparatus->IsBroken());
      continue;
    }
    if (apparatus->m_bSkipSave)
      continue;
    if (SApparatusSave* entry = FreeApparatusEntry(*block)) {
      WriteApparatusEntry(*entry, index, *apparatus);
      WriteBroken(*entry, *apparatus, apparatus->IsBroken());
      StoreHeapValue(*block);
    }
  }
  if (markDirty)
    SetSaveDirty();
}

// Records the state the caller passes, not apparatus->IsBroken(), so it can be called before the
// appliance itself changes. In automatic mode nothing is written and the save isn't marked dirty.
void CGameData::SaveApparatusBroken(IApparatus* apparatus, bool broken)
{
  SLocationSave* block = GetSaveTableBlock(true);
  if (!block || !apparatus || apparatus->IsAutomaticModeOn())
    return;
  const int index = m_pLocationData->GetApparatusIndex(apparatus->GetName());
  if (SApparatusSave* entry = FindApparatusEntry(*block, index)) {
    entry->broken = broken;
  } else if (!apparatus->m_bSkipSave) {
    if (SApparatusSave* free = FreeApparatusEntry(*block)) {
      WriteApparatusEntry(*free, index, *apparatus);
      free->broken = broken;
      StoreHeapValue(*block);
    }
  }
  // Reached as well when the appliance is skipped or the table is full, so the save can be marked
  // dirty without a changed entry.
  SetSaveDirty();
}

void CGameData::SaveHeapValue()
{
  SLocationSave* block = GetSaveTableBlock(false);
  if (!block)
    return;
  StoreHeapValue(*block);
  SetSaveDirty();
}

// The reverse of WriteBroken: each used entry with the broken byte set is matched to a live
// appliance by its index, and entries with no such appliance are passed over.
void CGameData::RestoreBrokenAppliances()
{
  SLocationSave* block = GetSaveTableBlock(false);
  if (!block)
    return;
  for (const SApparatusSave& entry : block->apparatus) {
    if (entry.saveIndex == -1 || !entry.broken)
      continue;
    for (IApparatus* apparatus : m_pLocationData->GetApparatusList())
      if (m_pLocationData->GetApparatusIndex(apparatus->GetName()) == entry.saveIndex) {
        // The mode is tested again here because the appliance may be in automatic mode now
        // although its entry was written outside it.
        if (!apparatus->IsAutomaticModeOn())
          apparatus->Break(false);
        break;
      }
  }
}

// Rebuilds the ingredient table in the same way as SaveApparatusStates does for appliances. Pass
// false when the caller marks the save dirty itself.
void CGameData::SaveIngredientUpgrades(bool markDirty)
{
  SLocationSave* block = GetSaveTableBlock(true);
  if (!block)
    return;
  for (SIngredientSave& entry : block->ingredients) {
    entry.saveIndex = entry.level = entry.baseLevel = -1;
    entry.bought = entry.shown = 0;
  }
  size_t n = 0;
  for (CIngredient* ingredient : m_pLocationData->GetIngredients()) {
    if (ingredient->m_bSkipSave)
      continue;
    if (n == std::size(block->ingredients))
      break;
    SIngredientSave& entry = block->ingredients[n++];
    entry.saveIndex = m_pLocationData->GetIngredientIndex(ingredient->GetName());
    entry.level = ingredient->GetUpgradeLevel();
    // Ingredients have no bought flag here: m_bAcknowledged fills that field, and the new mark is
    // recorded only until the ingredient is acknowledged.
    entry.bought = ingredient->m_bAcknowledged;
    entry.shown = !ingredient->m_bAcknowledged && ingredient->m_bNewMark;
    const SIngredientUpgrade* first = ingredient->GetFirstUpgrade();
    // An ingredient without upgrades gets base level 0, not the -1 that a free entry holds.
    entry.baseLevel = first ? first->Level : 0;
  }
  if (markDirty)
    SetSaveDirty();
}

// Returns the dish index even if there is no save to write to, and -1 without location data. It
// doesn't mark the save dirty, so a caller that wants the change written must do so.
int CGameData::MarkDishPrepared(const char* dish)
{
  const int index = m_pLocationData ? m_pLocationData->GetDishIndex(dish) : -1;
  if (SLocationSave* block = GetSaveTableBlock(false))
    for (SDishSave& entry : block->dishes)
      if (entry.saveIndex == index)
        entry.prepared = 1;
  return index;
}

void CGameData::SaveTimedItem(const char* name, int key, int value, const STimeValue* start, const STimeValue* end,
                              bool notify)
{
  SLocationSave* block = GetSaveTableBlock(false);
  if (!block)
    return;
  SEnvTimerSave* entry = nullptr;
  // Takes the first entry that has this key or is free, whichever comes first. This relies on used
  // entries standing before free ones; a gap would give the same key a second entry.
  for (SEnvTimerSave& timer : block->envTimers)
    if (timer.saveIndex == key || timer.saveIndex < 0) {
      entry = &timer;
      break;
    }
  if (entry) {
    entry->saveIndex = key;
    entry->level = value;
    entry->running = notify;
    // A missing time overwrites the old one with a default value, so nothing of an earlier timer
    // remains.
    entry->start = start ? *start : STimeValue{};
    entry->end = end ? *end : STimeValue{};
    if (end && notify) {
      STimeValue now;
      now.SetToGameTime();
      const int32_t earliest = m_pSaveData->earliestEnvUpgradeEnd;
      // The new end replaces the earliest one if it is sooner or if the stored one has passed. At
      // time 1000 with 1500 stored, an end of 1200 replaces it and 1800 does not; with 900 stored,
      // 1800 does. Name and time are written together so that the text belongs to the stored end.
      if ((earliest > end->seconds || earliest <= now.seconds) && end->seconds > 0 && name) {
        // The field holds 100 bytes; a full one has no terminator.
        char* field = m_pSaveData->textArrays[2];
        // The size is taken from the array itself, since sizeof field would give the size of a
        // pointer.
        const size_t size = sizeof m_pSaveData->textArrays[2];
        std::memset(field, 0, size);
        std::memcpy(field, name, std::min(std::strlen(name), size));
        m_pSaveData->earliestEnvUpgradeEnd = end->seconds;
      }
      // The latest end only moves forward here and, unlike the earliest one, needs no name.
      if (end->seconds > 0 && end->seconds > m_pSaveData->latestEnvUpgradeEnd)
        m_pSaveData->latestEnvUpgradeEnd = end->seconds;
    }
  }
  SetSaveDirty();
}

// Neither of the two table saves marks the record dirty in this call, so it is done once at the
// end, after the tasks have been stored too.
void CGameData::SaveLevelProgressAll()
{
  SaveApparatusStates();
  SaveIngredientUpgrades(false);
  if (m_pTasksManager)
    m_pTasksManager->SaveProgress();
  SetSaveDirty();
}

void CGameData::InitRestaurantFlags()
{
  if (!m_pSaveData)
    return;
  // The first pass gives -1 to every restaurant and the second overwrites the listed ones, so the
  // order matters. With a highest location of 6, restaurants 3, 5 and 6 end with 1, and 1, 2 and 4
  // with -1.
  for (int nr = 1; nr <= m_iHighestLocation; ++nr)
    if (SLocationSave* block = GetLocationSave(nr)) {
      block->challengeAvailable = 1;
      block->challengeWords[0] = -1;
    }
  for (int nr : kFlaggedRestaurants)
    if (nr <= m_iHighestLocation)
      if (SLocationSave* block = GetLocationSave(nr))
        block->challengeWords[0] = 1;
}

bool CGameData::IsSpecialOfferMachineAvailable(int location)
{
  if (!m_pSaveData)
    return false;
  // Expiry goes first so that the checks below see the offer states it leaves behind.
  if (m_pSpecialOfferMachines)
    m_pSpecialOfferMachines->ExpireOffers(location);
  if (m_pSaveData->IsSpecialMachineOfferRunning(location))
    return true;
  const SLocationSave* block = GetLocationSave(location);
  if (!block || !m_pSpecialOfferMachines)
    return false;
  // An offer that isn't running still counts if it has no slot in the save and the player's
  // highest level has reached its gameLevel.
  for (const SSpecialOffer& offer : m_pSpecialOfferMachines->GetOffers())
    if (offer.location == location && m_pSaveData->GetSpecialMachineOfferStatus(location) == SSaveData::OfferNoSlot &&
        offer.gameLevel <= block->highestLevel)
      return true;
  return false;
}

// Takes the record as a parameter so that the level-start copy can be asked as well as the live
// save. The id must not be -1, which would match a free entry.
bool CGameData::HasSavedIngredient(SSaveData& record, int location, int id)
{
  SLocationSave* block = record.Location(location);
  return block && FindIngredientEntry(*block, id);
}

bool CGameData::HasSavedApparatus(SSaveData& record, int location, int id)
{
  SLocationSave* block = record.Location(location);
  return block && FindApparatusEntry(*block, id);
}

// Doesn't look for an existing entry, so call HasSavedIngredient first or the id may be stored
// twice. An unknown location or a full table leaves the record unchanged.
void CGameData::AddSavedIngredient(SSaveData& record, int location, int id, int level)
{
  SLocationSave* block = record.Location(location);
  SIngredientSave* entry = block ? FindIngredientEntry(*block, -1) : nullptr;
  if (!entry)
    return;
  *entry = SIngredientSave{};
  entry->saveIndex = id;
  entry->level = level;
  entry->baseLevel = level;
  entry->unused1[0] = entry->unused1[1] = -1;
}

void CGameData::AddSavedApparatus(SSaveData& record, int location, int id, int level)
{
  SLocationSave* block = record.Location(location);
  SApparatusSave* entry = block ? FreeApparatusEntry(*block) : nullptr;
  if (!entry)
    return;
  *entry = SApparatusSave{};
  entry->saveIndex = id;
  entry->level = entry->baseLevel = level;
}

// Gives the reward in two layers: entries in the save records for any location, then changes to
// the live objects if that restaurant is loaded. Entries are added once, but the live part runs on
// every call.
void CGameData::UnlockLocationReward(int location)
{
  const SLocationReward* reward = m_pServerManager ? m_pServerManager->GetLocationReward(location) : nullptr;
  if (!m_pSaveData || !reward)
    return;
  // Also guards the uses of m_pLocationData below that depend on it.
  const bool current = location == m_iCurrentLocation && m_pLocationData;
  const bool levelScreen = m_iCurrentAppStateKind == GameScreen;
  const bool inLevel = levelScreen && m_iLevelPhase == 0;
  // Levels are changed directly on the location screen or outside phase 0 of the level screen.
  // During phase 0 the appliance gets its stored level and a queued refresh instead.
  const bool canUpgrade = m_iCurrentAppStateKind == LocationScreen || (levelScreen && !inLevel);
  // The level screen puts its level-start copy back when a level is left
  // or replayed; the reward must be in it as well.
  IAppStateScreen* screen = levelScreen ? GetCurrentScreen() : nullptr;
  SSaveData* levelStart = screen ? screen->GetLevelStartSave() : nullptr;

  if (!HasSavedIngredient(*m_pSaveData, location, reward->ingredientId)) {
    // Each record is checked on its own, because the level-start copy may already hold the entry
    // that the live save lacks.
    for (SSaveData* record : {m_pSaveData, levelStart})
      if (record && !HasSavedIngredient(*record, location, reward->ingredientId))
        AddSavedIngredient(*record, location, reward->ingredientId, reward->ingredientLevel);
    if (levelScreen && m_pLocationData)
      m_pLocationData->AddPendingRefresh(ILocationData::REFRESH_CUPCAKES);
  }
  if (current && canUpgrade)
    if (CIngredient* ingredient = m_pLocationData->GetIngredientAt(reward->ingredientId))
      ingredient->SetUpgradeLevel(reward->ingredientLevel, false);

  if (!HasSavedApparatus(*m_pSaveData, location, reward->apparatusId))
    for (SSaveData* record : {m_pSaveData, levelStart})
      if (record && !HasSavedApparatus(*record, location, reward->apparatusId))
        AddSavedApparatus(*record, location, reward->apparatusId, reward->apparatusLevel);
  IApparatus* apparatus = current ? m_pLocationData->GetApparatusAt(reward->apparatusId) : nullptr;
  if (!apparatus)
    return;
  if (m_iCurrentAppStateKind == LocationScreen || levelScreen)
    apparatus->m_iStoredLevel = reward->apparatusLevel;
  if (canUpgrade) {
    apparatus->SetUpgradeLevel(reward->apparatusLevel, true);
    m_pLocationData->RebuildActiveApparatusList();
  } else if (inLevel) {
    m_pLocationData->AddPendingRefresh(ILocationData::REFRESH_APPARATUS);
  }
  // The screen is set only on the level screen, so nothing is kept for the location screen.
  if (screen)
    screen->KeepApparatusUpgrade(reward->apparatusId, reward->apparatusLevel);
}

} // namespace Ovenfly
