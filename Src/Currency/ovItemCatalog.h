#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Ovenfly::Currency {

// An item of a restaurant as the save record indexes it.
struct SCatalogItem {
  std::string name;
  std::string nameId;
  int32_t topLevel = -1;
  int32_t baseLevel = -1;
  int32_t offerLevelNr = 0;
};

// What the wallet side knows of one restaurant's configuration: its items by
// save index, and its special offer.
struct SRestaurantCatalog {
  int32_t limitedIngredient = -1;
  int32_t cupcakeApparatus = -1;
  std::map<int32_t, SCatalogItem> apparatus;
  std::map<int32_t, SCatalogItem> interior;
  std::map<int32_t, SCatalogItem> ingredients;
  int32_t offerMachineType = 0;
  int32_t offerGameLevel = 0;
  std::string offerNameId;
};

// Record r - 1 belongs to restaurant r.
std::vector<SRestaurantCatalog>& ItemCatalog();
// Null for a number the catalog does not hold.
const SRestaurantCatalog* FindRestaurantCatalog(int number);

// Each fills every record from the restaurants' files that are registered.
void BuildEquipmentCatalog();
void BuildSpecialOffersCatalog();
void BuildIngredientsCatalog();
void BuildEnvironmentCatalog();
// Empties the catalog, sizes it and runs the four builders in order.
void BuildItemCatalog(int restaurantCount);

// 1 "AutomaticAutoCooker", 3 "AutomaticHeapMachine", 2 for any other name.
int32_t MachineTypeFromName(const char* name);
// "loc%u" for 1 to 40, else empty.
std::string LocationKey(int number);

} // namespace Ovenfly::Currency
