#pragma once
#include <cstddef>
#include <string>

// Look-ups of the rewards on the wallet's item catalog and on the save
// record's item tables. Restaurants are numbered 1 to 40; anything the
// catalog does not hold answers -1 (levels, indexes) or "" (texts).
namespace Ovenfly {

struct SSaveData;
struct SLocationSave;
struct SApparatusSave;
struct SIngredientSave;

int FindApparatusSaveIndex(int restaurant, const std::string& name);
int GetApparatusMaxLevel(int restaurant, int index);
int GetApparatusFirstLevel(int restaurant, int index);
int GetIngredientMaxLevel(int restaurant, int index);
int GetIngredientFirstLevel(int restaurant, int index);
std::string GetApparatusNameId(int index, int restaurant);
std::string GetIngredientNameId(int index, int restaurant);
// Appliance and ingredient Name; "" when unknown.
std::string GetApparatusName(int restaurant, int index);
std::string GetIngredientName(int restaurant, int index);
// The restaurant's cupcake ingredient and appliance; -1 when it has none.
int GetCupcakeIngredient(int restaurant);
int GetCupcakeApparatus(int restaurant);
// "LOCATION_%02d".
std::string GetLocationName(int restaurant);

// The first entry of a save table whose index word is the save index (-1
// finds a free one); null when none.
template <class Entry, size_t Count>
Entry* FindSavedEntry(Entry (&table)[Count], int index)
{
  for (Entry& entry : table)
    if (entry.saveIndex == index)
      return &entry;
  return nullptr;
}
SApparatusSave* FindSavedApparatusEntry(SLocationSave& block, int index);
SIngredientSave* FindSavedIngredientEntry(SLocationSave& block, int index);

// The table's entry of the save index gets the level. Without one, the
// first free entry is cleared and given the index, the level and the second
// value, and answered for the caller to finish; null otherwise, and when
// the table is full.
template <class Entry, size_t Count>
Entry* SetSavedLevel(Entry (&table)[Count], int index, int level, int secondValue)
{
  if (Entry* entry = FindSavedEntry(table, index)) {
    entry->level = level;
    return nullptr;
  }
  Entry* entry = FindSavedEntry(table, -1);
  if (!entry)
    return nullptr;
  *entry = Entry{};
  entry->saveIndex = index;
  entry->level = level;
  entry->baseLevel = secondValue;
  return entry;
}

// The saved level; without an entry -1 when the catalog does not know the
// appliance or it arrives as new equipment, else 0.
int GetSavedApparatusLevel(SSaveData& record, int restaurant, int index);
// The cupcake ingredient's saved level; without an entry as
// GetSavedApparatusLevel of the cupcake appliance.
int GetSavedCupcakeLevel(SSaveData& record, int restaurant);
// The cupcake appliance is owned: its saved level reaches its first level.
bool IsCupcakeApparatusOwned(SSaveData& record, int restaurant);

} // namespace Ovenfly
