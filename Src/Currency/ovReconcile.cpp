// The restaurants' side of a GET answer: the save blocks are made equal to
// what the server reports, rule by rule, clamped to the catalog's levels.
#include "Src/Currency/ovAccountRequest.h"
#include "Src/Currency/ovICurrencyManager.h"
#include "Src/Currency/ovGetRequest.h"
#include "Src/Currency/ovItemCatalog.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Save/ovSaveData.h"

#include <algorithm>
#include <cstring>

namespace Ovenfly::Currency {
namespace {

constexpr int kBlockWords = 1606;
// Words of a restaurant block.
constexpr int kState = 0;
constexpr int kSelectedLevel = 13;
constexpr int kCupcakes = 14;
constexpr int kUnlockedLevels = 16;
constexpr int kLevelSlots = 124;
constexpr int kLevelSlotCount = 40;
constexpr int kChallengeState = 1594;
// Tables: first word, entry size in words, the id's word in the entry and
// the number of entries.
struct STable {
  int first;
  int size;
  int idWord;
  int count;
};
// The tables lie back to back: 249 + 20 * 15 = 549 and 549 + 30 * 9 = 819, so an appliance or
// interior entry written past its table's count would overwrite the start of the next table.
constexpr STable kAppliances{249, 15, 10, 20};
constexpr STable kInterior{549, 9, 1, 30};
constexpr STable kIngredients{819, 6, 0, 20};

// Null when there is no save or the number is out of range. Restaurant 1 starts at save word 7,
// restaurant 2 at 7 + 1606 = 1613. Reconcile tests the result once for each restaurant, and the
// rules then use it without a test of their own.
int32_t* Block(int location)
{
  SSaveData* save = g_pGameData ? g_pGameData->GetSaveData() : nullptr;
  return save && location >= 1 && location <= kLocationCount ? save->Word(7 + (location - 1) * kBlockWords) : nullptr;
}

int32_t* Entry(int32_t* block, const STable& table, int e) { return block + table.first + table.size * e; }
int32_t& IdOf(int32_t* block, const STable& table, int e) { return Entry(block, table, e)[table.idWord]; }

// Entries in use: the table ends at the first id -1.
int CountEntries(int32_t* block, const STable& table)
{
  int count = 0;
  // A full table holds no -1, so the table's size is the second bound.
  while (count < table.count && IdOf(block, table, count) != -1)
    ++count;
  return count;
}

// Copied bytewise because byteOffset may be odd, where a direct uint16_t write would be
// misaligned.
void SetMarker(int32_t* word, int byteOffset, uint16_t value)
{
  std::memcpy(reinterpret_cast<uint8_t*>(word) + byteOffset, &value, sizeof value);
}

// With base 1 and top level 3, a value of 0 gives 1, 2 stays 2 and 5 gives 3.
int32_t ClampTo(int32_t value, int32_t base, const SCatalogItem& item)
{
  return value < base ? base : std::min(value, item.topLevel);
}

const SCatalogItem* FindItem(const std::map<int32_t, SCatalogItem>& items, int32_t id)
{
  auto it = items.find(id);
  return it == items.end() ? nullptr : &it->second;
}

void Log(const char* format, auto... values)
{
  std::string line;
  FormatString(line, format, values...);
  Request::LogDetail(line);
}

const char* Bought(bool bought) { return bought ? "purchased" : "not purchased"; }

// The last entry moves into the place and leaves an empty one behind.
void RemoveEntry(int32_t* block, const STable& table, int e, int& count, const std::vector<int>& emptyWords)
{
  const int last = count - 1;
  if (e != last)
    std::memcpy(Entry(block, table, e), Entry(block, table, last), sizeof(int32_t) * size_t(table.size));
  int32_t* gone = Entry(block, table, last);
  std::memset(gone, 0, sizeof(int32_t) * size_t(table.size));
  // emptyWords has to include the id's word: a -1 there is where CountEntries stops, while the
  // zero left by memset would count as an entry in use.
  for (int word : emptyWords)
    gone[word] = -1;
  --count;
}

} // namespace

// Brings each restaurant's block into line with m_locations, where restaurant r is at index r - 1.
// The rules erase matched items from m_locations as they go, so a second run on the same answer
// would find them missing and set their levels back to base or remove them. Restaurants the answer
// does not reach are left alone.
void GetRequest::Reconcile()
{
  ReconcileTotals();
  bool changed = false;
  for (int r : g_pGameData->GetLocationNumbers()) {
    if (r > int(m_locations.size()) || !Block(r))
      continue;
    m_upgrades.clear();
    // The rule stands left of || so that it runs even when an earlier one has already made a
    // change.
    changed = ReconcileRestaurantState(r) || changed;
    changed = ReconcileLevelLocks(r) || changed;
    changed = ReconcileChallenge(r) || changed;
    changed = ReconcileIngredients(r) || changed;
    changed = ReconcileAppliances(r) || changed;
    changed = ReconcileAutomaticMachine(r) || changed;
    changed = ReconcileInterior(r) || changed;
    ReportUpgrades(r);
  }
  if (changed) {
    g_pGameData->SetSaveDirty();
    SetPendingNotification();
  }
  const ICurrencyManager* manager = m_pOwner;
  if (manager && manager->GetPendingNotification() != 0)
    LogDetail("Client-server data conflict");
}

// State word 0 means bought and any other value not bought. Restaurants 1 and 9 are exempt, so
// this rule neither locks nor unlocks them.
bool GetRequest::ReconcileRestaurantState(int r)
{
  if (r == 1 || r == 9)
    return false;
  int32_t* w = Block(r);
  const bool local = w[kState] == 0;
  const bool server = m_locations[size_t(r - 1)].bought;
  if (local == server)
    return false;
  Log("Loc %d state [local %s; server %s]", r, Bought(local), Bought(server));
  w[kState] = server ? 0 : 2;
  SLocation* location = g_pGameData->GetSLocation(r);
  // Not bought splits in two: an xpLevel of 5 under an XPLevel of 8 gives access 2, and 8 or more
  // gives 1.
  location->access = server ? 0 : g_pGameData->GetSaveData()->xpLevel < location->XPLevel ? 2 : 1;
  return true;
}

// A negative slot word is a locked level, anything else is open. With 3 unlocked levels, negative
// slots 1 and 2 become 0 and open slots 3 to 39 become -1; slot 0 is never touched because n is at
// least 1.
bool GetRequest::ReconcileLevelLocks(int r)
{
  int32_t* w = Block(r);
  const int n = std::clamp(m_locations[size_t(r - 1)].unlockedLevels, 1, kLevelSlotCount);
  std::string unlocked;
  std::string locked;
  for (int slot = 1; slot < n; ++slot)
    if (w[kLevelSlots + slot] < 0) {
      w[kLevelSlots + slot] = 0;
      unlocked += std::to_string(slot) + " ";
    }
  for (int slot = n; slot < kLevelSlotCount; ++slot)
    if (w[kLevelSlots + slot] >= 0) {
      w[kLevelSlots + slot] = -1;
      locked += std::to_string(slot) + " ";
    }
  if (!locked.empty())
    Log("Loc %d locking levels [%s]", r, locked.c_str());
  if (!unlocked.empty())
    Log("Loc %d unlocking levels [%s]", r, unlocked.c_str());
  w[kUnlockedLevels] = n;
  w[kSelectedLevel] = std::min(w[kSelectedLevel], n);
  return !locked.empty() || !unlocked.empty();
}

// A server value outside 0 to 6 is ignored and the local state stays.
bool GetRequest::ReconcileChallenge(int r)
{
  int32_t* w = Block(r);
  const int32_t server = m_locations[size_t(r - 1)].challengeState;
  if (server < 0 || server > 6 || server == w[kChallengeState])
    return false;
  Log("Loc %d challenge state [local %d; server %d]", r, w[kChallengeState], server);
  w[kChallengeState] = server;
  return true;
}

// Entry words used here: 0 the id, 1 the level, 3 the base level. Without a catalog the table is
// left as it is, and only the cupcake amount is compared.
bool GetRequest::ReconcileIngredients(int r)
{
  const SRestaurantCatalog* catalog = FindRestaurantCatalog(r);
  int32_t* w = Block(r);
  SServerLocation& server = m_locations[size_t(r - 1)];
  bool changed = false;
  int count = CountEntries(w, kIngredients);
  if (catalog) {
    for (int e = 0; e < count; ++e) {
      int32_t* entry = Entry(w, kIngredients, e);
      const SCatalogItem* item = FindItem(catalog->ingredients, entry[0]);
      if (!item)
        continue;
      const int32_t base = entry[3];
      // An owned ingredient the answer does not mention falls back to its base level; it is not
      // removed.
      int32_t level = base;
      if (auto it = server.ingredients.find(entry[0]); it != server.ingredients.end()) {
        level = ClampTo(it->second, base, *item);
        // What is left in the map after the loop is what the save does not have yet.
        server.ingredients.erase(it);
      }
      if (entry[1] == level)
        continue;
      Log("Loc %d ingredient %s lvl [local %d; server %d]", r, item->name.c_str(), entry[1], level);
      if (level > entry[1])
        m_upgrades.emplace_back(item->name, level);
      entry[1] = level;
      changed = true;
    }
    for (const auto& [id, value] : server.ingredients) {
      const SCatalogItem* item = FindItem(catalog->ingredients, id);
      if (!item || count >= kIngredients.count)
        continue;
      int32_t* entry = Entry(w, kIngredients, count++);
      entry[0] = id;
      entry[3] = item->baseLevel;
      entry[1] = ClampTo(value, item->baseLevel, *item);
      SetMarker(entry, 8, 1);
      m_upgrades.emplace_back(item->name, entry[1]);
      Log("Loc %d ingredient %s [local not bought; server %d]", r, item->name.c_str(), entry[1]);
      changed = true;
    }
  }
  // A negative local amount counts as 0: a local -1 against a server 0 is no difference and stays.
  if (std::max(0, w[kCupcakes]) != server.cupcakes) {
    Log("Loc %d cupcake amount [local %d; server %d]", r, w[kCupcakes], server.cupcakes);
    w[kCupcakes] = server.cupcakes;
    changed = true;
  }
  return changed;
}

// Entry words used here: 10 the id, 11 the level, 12 the base level. The cupcake apparatus is the
// one entry that can be removed, when the answer neither lists it nor sets specialAppliance; any
// other known apparatus missing from the answer goes to its base level.
bool GetRequest::ReconcileAppliances(int r)
{
  const SRestaurantCatalog* catalog = FindRestaurantCatalog(r);
  if (!catalog)
    return false;
  int32_t* w = Block(r);
  SServerLocation& server = m_locations[size_t(r - 1)];
  const int32_t special = catalog->cupcakeApparatus;
  bool changed = false;
  bool specialSeen = false;
  int removed = -1;
  int count = CountEntries(w, kAppliances);
  for (int e = 0; e < count; ++e) {
    int32_t* entry = Entry(w, kAppliances, e);
    const int32_t id = entry[kAppliances.idWord];
    specialSeen = specialSeen || (special >= 0 && id == special);
    const SCatalogItem* item = FindItem(catalog->apparatus, id);
    if (!item)
      continue;
    int32_t& level = entry[11];
    const int32_t base = entry[12];
    int32_t target = base;
    if (auto it = server.appliances.find(id); it != server.appliances.end()) {
      target = ClampTo(it->second, base, *item);
      server.appliances.erase(it);
    } else if (id == special && !server.specialAppliance) {
      // Only noted here: RemoveEntry moves the last entry into this place, and the loop would pass
      // over it.
      removed = e;
      Log("Loc %d cupcakes are locked in server!", r);
    }
    if (level == target)
      continue;
    Log("Loc %d apparatus %s lvl [local %d; server %d]", r, item->name.c_str(), level, target);
    if (target > level)
      m_upgrades.emplace_back(item->name, target);
    level = target;
    changed = true;
  }
  if (removed >= 0) {
    RemoveEntry(w, kAppliances, removed, count, {10, 11, 12});
    changed = true;
  }
  // Value 1 goes through the same clamp as the rest, so with a base level of 2 the new entry gets
  // 2.
  if (server.specialAppliance && !specialSeen && special >= 0)
    server.appliances.emplace(special, 1);
  for (const auto& [id, value] : server.appliances) {
    const SCatalogItem* item = FindItem(catalog->apparatus, id);
    if (!item || count >= kAppliances.count)
      continue;
    int32_t* entry = Entry(w, kAppliances, count++);
    entry[10] = id;
    entry[12] = item->baseLevel;
    entry[11] = ClampTo(value, item->baseLevel, *item);
    auto* bytes = reinterpret_cast<uint8_t*>(entry + 13);
    bytes[0] = 0;
    SetMarker(entry + 13, 1, 1);
    m_upgrades.emplace_back(item->name, entry[11]);
    Log("Loc %d apparatus %s [local not bought; server %d]", r, item->name.c_str(), entry[11]);
    changed = true;
  }
  return changed;
}

// OfferMinus1 and OfferMinus2 both count as bought locally, and either one agrees with a server 1.
// A local purchase against a server 0 writes OfferStopped; a server 1 without a local purchase
// writes OfferMinus1.
bool GetRequest::ReconcileAutomaticMachine(int r)
{
  const SRestaurantCatalog* catalog = FindRestaurantCatalog(r);
  SSaveData* save = g_pGameData->GetSaveData();
  if (!catalog)
    return false;
  const int status = save->GetSpecialMachineOfferStatus(r);
  const bool local = status == SSaveData::OfferMinus1 || status == SSaveData::OfferMinus2;
  const int32_t machine = m_locations[size_t(r - 1)].automaticMachine;
  const bool server = machine == 1;
  if (local == server)
    return false;
  Log("Loc %d automatic apparatus [local %s; server %s]", r, Bought(local), Bought(server));
  save->SetSpecialMachineOffer(r, catalog->offerMachineType, 0,
                               machine != 0 ? SSaveData::OfferMinus1 : SSaveData::OfferStopped);
  return true;
}

// An item the catalog knows but the answer does not list is removed, not set back to a base level.
bool GetRequest::ReconcileInterior(int r)
{
  const SRestaurantCatalog* catalog = FindRestaurantCatalog(r);
  if (!catalog)
    return false;
  int32_t* w = Block(r);
  SServerLocation& server = m_locations[size_t(r - 1)];
  bool changed = false;
  std::vector<int> removed;
  int count = CountEntries(w, kInterior);
  for (int e = 0; e < count; ++e) {
    int32_t* entry = Entry(w, kInterior, e);
    const int32_t id = entry[1];
    const SCatalogItem* item = FindItem(catalog->interior, id);
    if (!item)
      continue;
    auto it = server.interior.find(id);
    if (it == server.interior.end()) {
      removed.push_back(e);
      Log("Loc %d env item %s [local %d; server not bought]", r, item->name.c_str(), entry[2]);
      changed = true;
      continue;
    }
    uint8_t& running = reinterpret_cast<uint8_t*>(entry)[1];
    const int32_t target = ClampTo(it->second, item->baseLevel, *item);
    // The bit adds one to the stored level: level 2 with the bit set counts as 3, so a server 3
    // leaves the entry alone, while a server 4 clears the bit and words 3 to 6 and stores 4.
    const int32_t local = entry[2] + (running & 1);
    server.interior.erase(it);
    if (local == target)
      continue;
    Log("Loc %d env item %s [local %d; server %d]", r, item->name.c_str(), local, target);
    running = uint8_t(running & ~1u);
    std::fill(entry + 3, entry + 7, 0);
    entry[2] = target;
    if (target > local)
      m_upgrades.emplace_back(item->name, target);
    changed = true;
  }
  // Back to front, because the last entry fills the gap. With 5 entries and 1 and 4 to go, entry 4
  // goes first and entry 3 then moves into 1; in the other order entry 4, itself due for removal,
  // would be moved into 1.
  for (auto e = removed.rbegin(); e != removed.rend(); ++e)
    RemoveEntry(w, kInterior, *e, count, {1, 2, 7, 8});
  for (const auto& [id, value] : server.interior) {
    const SCatalogItem* item = FindItem(catalog->interior, id);
    if (!item || count >= kInterior.count)
      continue;
    int32_t* entry = Entry(w, kInterior, count++);
    // On a little-endian machine this sets byte 0 to 1 and byte 1 to 0, so the bit read above
    // starts clear.
    SetMarker(entry, 0, 1);
    entry[1] = id;
    entry[2] = ClampTo(value, item->baseLevel, *item);
    std::fill(entry + 3, entry + 7, 0);
    m_upgrades.emplace_back(item->name, entry[2]);
    Log("Loc %d env item %s [local not bought; server %d]", r, item->name.c_str(), entry[2]);
    changed = true;
  }
  return changed;
}

// Tells the tasks manager about the levels raised for restaurant r. The task resource,
// "Tasks_Loc03" for restaurant 3, is requested before LoadTasks and released after the last
// report; if it is not found the upgrades go unreported.
void GetRequest::ReportUpgrades(int r)
{
  ITasksManager* tasks = g_pGameData ? g_pGameData->GetTasksManager() : nullptr;
  if (m_upgrades.empty() || !tasks)
    return;
  std::string name;
  FormatString(name, "Tasks_Loc%02d", r);
  Ulmara::CResourceBase* resource = FindResource(name.c_str());
  if (!resource)
    return;
  RequestResource(resource);
  const int previous = g_pGameData->m_iCurrentLocation;
  // The restaurant counts as current just for the load and the reports; the old number is put back
  // before returning.
  g_pGameData->m_iCurrentLocation = r;
  tasks->LoadTasks(r);
  for (const auto& [item, level] : m_upgrades)
    tasks->OnItemUpgraded(item.c_str(), level, 0, 0, 0, nullptr);
  g_pGameData->m_iCurrentLocation = previous;
  ReleaseResource(resource);
}

} // namespace Ovenfly::Currency
