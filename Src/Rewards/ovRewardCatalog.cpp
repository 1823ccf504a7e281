/*
 * Answers questions about a restaurant's appliances, ingredients and cupcake items from two
 * sources: the wallet's item catalog for names and level ranges, and the save record for the level
 * reached. Look-ups by index go through FindItem, whose null becomes -1 or an empty text. A saved
 * level comes from the save table when it has an entry and is otherwise worked out from the
 * catalog.
 */
#include "Src/Rewards/ovRewardCatalog.h"

#include "Src/Currency/ovItemCatalog.h"
#include "Src/Game/ovFormat.h"
#include "Src/Save/ovSaveData.h"

#include <map>

namespace Ovenfly {
namespace {

using Currency::SCatalogItem;

using ItemTable = std::map<int32_t, SCatalogItem> Currency::SRestaurantCatalog::*;

// The member pointer chooses which of the record's tables is searched, so appliances and
// ingredients share one look-up. The answer points into the catalog's own table and is not a copy.
const SCatalogItem* FindItem(int restaurant, int index, ItemTable items)
{
  const Currency::SRestaurantCatalog* record = Currency::FindRestaurantCatalog(restaurant);
  if (!record)
    return nullptr;
  auto it = (record->*items).find(index);
  return it == (record->*items).end() ? nullptr : &it->second;
}

const SCatalogItem* Apparatus(int restaurant, int index)
{
  return FindItem(restaurant, index, &Currency::SRestaurantCatalog::apparatus);
}

const SCatalogItem* Ingredient(int restaurant, int index)
{
  return FindItem(restaurant, index, &Currency::SRestaurantCatalog::ingredients);
}

} // namespace

// Scans by name a table ordered by index, so of two items with the same name the lower index is
// answered.
int FindApparatusSaveIndex(int restaurant, const std::string& name)
{
  if (const Currency::SRestaurantCatalog* record = Currency::FindRestaurantCatalog(restaurant))
    for (const auto& [index, item] : record->apparatus)
      if (item.name == name)
        return index;
  return -1;
}

int GetApparatusMaxLevel(int restaurant, int index)
{
  const SCatalogItem* item = Apparatus(restaurant, index);
  return item ? item->topLevel : -1;
}

int GetApparatusFirstLevel(int restaurant, int index)
{
  const SCatalogItem* item = Apparatus(restaurant, index);
  return item ? item->baseLevel : -1;
}

int GetIngredientMaxLevel(int restaurant, int index)
{
  const SCatalogItem* item = Ingredient(restaurant, index);
  return item ? item->topLevel : -1;
}

int GetIngredientFirstLevel(int restaurant, int index)
{
  const SCatalogItem* item = Ingredient(restaurant, index);
  return item ? item->baseLevel : -1;
}

// Takes the index before the restaurant, the reverse of GetApparatusName. Both are int, so swapped
// arguments still compile.
std::string GetApparatusNameId(int index, int restaurant)
{
  const SCatalogItem* item = Apparatus(restaurant, index);
  return item ? item->nameId : std::string();
}

std::string GetIngredientNameId(int index, int restaurant)
{
  const SCatalogItem* item = Ingredient(restaurant, index);
  return item ? item->nameId : std::string();
}

std::string GetApparatusName(int restaurant, int index)
{
  const SCatalogItem* item = Apparatus(restaurant, index);
  return item ? item->name : std::string();
}

std::string GetIngredientName(int restaurant, int index)
{
  const SCatalogItem* item = Ingredient(restaurant, index);
  return item ? item->name : std::string();
}

int GetCupcakeIngredient(int restaurant)
{
  const Currency::SRestaurantCatalog* record = Currency::FindRestaurantCatalog(restaurant);
  return record ? record->limitedIngredient : -1;
}

int GetCupcakeApparatus(int restaurant)
{
  const Currency::SRestaurantCatalog* record = Currency::FindRestaurantCatalog(restaurant);
  return record ? record->cupcakeApparatus : -1;
}

std::string GetLocationName(int restaurant)
{
  std::string name;
  // Restaurant 7 gives "LOCATION_07", restaurant 12 "LOCATION_12".
  FormatString(name, "LOCATION_%02d", restaurant);
  return name;
}

SApparatusSave* FindSavedApparatusEntry(SLocationSave& block, int index)
{
  return FindSavedEntry(block.apparatus, index);
}

SIngredientSave* FindSavedIngredientEntry(SLocationSave& block, int index)
{
  return FindSavedEntry(block.ingredients, index);
}

int GetSavedApparatusLevel(SSaveData& record, int restaurant, int index)
{
  SLocationSave* block = record.Location(restaurant);
  // Free entries carry the index -1, so a negative index must not reach the search: it would match
  // a free entry and answer that entry's level.
  if (block && index >= 0)
    if (const SApparatusSave* entry = FindSavedApparatusEntry(*block, index))
      return entry->level;
  const SCatalogItem* item = Apparatus(restaurant, index);
  return !item || item->offerLevelNr != 0 ? -1 : 0;
}

int GetSavedCupcakeLevel(SSaveData& record, int restaurant)
{
  const int ingredient = GetCupcakeIngredient(restaurant);
  SLocationSave* block = record.Location(restaurant);
  if (block && ingredient >= 0)
    if (const SIngredientSave* entry = FindSavedIngredientEntry(*block, ingredient))
      return entry->level;
  // Reached when the restaurant has no cupcake ingredient or the ingredient was never saved; the
  // appliance's level then stands in for it.
  return GetSavedApparatusLevel(record, restaurant, GetCupcakeApparatus(restaurant));
}

bool IsCupcakeApparatusOwned(SSaveData& record, int restaurant)
{
  const int apparatus = GetCupcakeApparatus(restaurant);
  // The index is tested first: with -1 for no cupcake appliance, the saved and the first level
  // would both be -1 and compare as owned. With a first level of 1, an appliance without an entry
  // has 0 or -1 and is not owned.
  return apparatus >= 0 &&
         GetSavedApparatusLevel(record, restaurant, apparatus) >= GetApparatusFirstLevel(restaurant, apparatus);
}

} // namespace Ovenfly
