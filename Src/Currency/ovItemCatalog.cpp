/*
 * Builds a catalog of each restaurant's equipment, ingredients and interior items from the
 * numbered XML files, for lookup by restaurant number. BuildItemCatalog sizes the shared list and
 * runs the four builders, each of which visits one kind of file and fills its part of the record.
 * Items are keyed by their position in the file, so skipped entries still use up a number. The
 * offers builder depends on the equipment builder having run first.
 */
#include "Src/Currency/ovItemCatalog.h"

#include "Platform/System/Log.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovXmlRead.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <tinyxml2.h>

namespace Ovenfly::Currency {
namespace {

using tinyxml2::XMLElement;

// The restaurant loader refuses more places than this for the same file.
constexpr int kMaxPlaceCount = 64;

std::string Attr(const XMLElement* e, const char* name)
{
  const char* text = e ? e->Attribute(name) : nullptr;
  return text ? text : "";
}

// A missing attribute reads as 0, and text after the digits is ignored: "12a" gives 12.
int Decimal(const XMLElement* e, const char* name)
{
  const char* text = e ? e->Attribute(name) : nullptr;
  return text ? int(std::strtol(text, nullptr, 10)) : 0;
}

// Takes the level of the last such child in file order, not the highest; -1 when there is none.
int LastLevel(const XMLElement* parent, const char* childName)
{
  int level = -1;
  Xml::ForEachChild(parent, childName, [&level](const XMLElement* e) { level = Decimal(e, "Level"); });
  return level;
}

int FirstLevel(const XMLElement* parent, const char* childName)
{
  const XMLElement* first = parent ? parent->FirstChildElement(childName) : nullptr;
  return first ? Decimal(first, "Level") : -1;
}

// Visits the root of each restaurant's file that exists, with its record.
void ForEachRestaurantFile(const char* pattern,
                           const std::function<void(const XMLElement*, SRestaurantCatalog&, int)>& visit)
{
  std::vector<SRestaurantCatalog>& catalog = ItemCatalog();
  for (size_t i = 0; i < catalog.size(); ++i) {
    std::string name;
    FormatString(name, pattern, int(i + 1));
    // A restaurant without this file keeps the defaults in that part of its record.
    if (!FindResource(name.c_str()))
      continue;
    WithXmlFile(name.c_str(), [&](const XMLElement* root) {
      if (root)
        visit(root, catalog[i], int(i + 1));
    });
  }
}

SCatalogItem NamedItem(const XMLElement* e)
{
  SCatalogItem item;
  item.name = Attr(e, "Name");
  item.nameId = Attr(e, "NameID");
  return item;
}

} // namespace

// Created at first use and shared by the builders and the lookup, with no lock around it.
std::vector<SRestaurantCatalog>& ItemCatalog()
{
  static std::vector<SRestaurantCatalog> catalog;
  return catalog;
}

// Numbers start at 1, so 0 and numbers past the end give null. The pointer is valid until the next
// BuildItemCatalog, which empties the list.
const SRestaurantCatalog* FindRestaurantCatalog(int number)
{
  const std::vector<SRestaurantCatalog>& catalog = ItemCatalog();
  return number >= 1 && size_t(number) <= catalog.size() ? &catalog[size_t(number - 1)] : nullptr;
}

void BuildEquipmentCatalog()
{
  ForEachRestaurantFile("Equipment_Loc%02d", [](const XMLElement* root, SRestaurantCatalog& record, int) {
    int index = 0;
    Xml::ForEachChild(root, "Apparatus", [&](const XMLElement* e) {
      // Counted before the skip so that keys stay equal to file positions: if the second of three
      // is skipped, the keys are 0 and 2.
      const int at = index++;
      if (e->BoolAttribute("SkipSave") || e->BoolAttribute("Special"))
        return;
      SCatalogItem& item = record.apparatus[at];
      item = NamedItem(e);
      const XMLElement* upgrades = e->FirstChildElement("UpgradeList");
      // An item without upgrades is still listed, with its default levels.
      if (!upgrades || !upgrades->FirstChildElement())
        return;
      // If several qualify, the last one in the file is kept.
      if (Decimal(upgrades, "Count") > 0)
        record.cupcakeApparatus = at;
      item.baseLevel = Decimal(upgrades->FirstChildElement(), "Level");
      item.topLevel = Decimal(upgrades->LastChildElement(), "Level");
    });
  });
}

void BuildSpecialOffersCatalog()
{
  ForEachRestaurantFile("Loc%02d", [](const XMLElement* root, SRestaurantCatalog& record, int) {
    const XMLElement* offers = root->FirstChildElement("SpecialOffers");
    if (const XMLElement* offer = offers ? offers->FirstChildElement("ApparatusOffer") : nullptr) {
      // Without a Type attribute the name is null, which MachineTypeFromName turns into 2.
      record.offerMachineType = MachineTypeFromName(offer->Attribute("Type"));
      record.offerNameId = Attr(offer, "NameID");
      record.offerGameLevel = Decimal(offer, "GameLevel");
    }
    Xml::ForEachChild(root->FirstChildElement("NewEquipment"), "Apparatus", [&record](const XMLElement* e) {
      const std::string name = Attr(e, "Name");
      // Matches by name against the items BuildEquipmentCatalog stored. Run before it, this loop
      // would find nothing, and skipped apparatus get no offer level either.
      for (auto& [index, item] : record.apparatus)
        if (item.name == name)
          item.offerLevelNr = Decimal(e, "LevelNr");
    });
  });
}

void BuildIngredientsCatalog()
{
  ForEachRestaurantFile("Ingredients_Loc%02d", [](const XMLElement* root, SRestaurantCatalog& record, int) {
    int index = 0;
    Xml::ForEachChild(root, "Ingredient", [&](const XMLElement* e) {
      // Counts skipped ingredients too, as the equipment builder does.
      const int at = index++;
      if (e->BoolAttribute("SkipSave"))
        return;
      SCatalogItem& item = record.ingredients[at];
      item = NamedItem(e);
      if (e->BoolAttribute("Limited"))
        record.limitedIngredient = at;
      item.baseLevel = FirstLevel(e, "Upgrade");
      item.topLevel = LastLevel(e, "Upgrade");
    });
  });
}

void BuildEnvironmentCatalog()
{
  ForEachRestaurantFile("Environment_Loc%02d", [](const XMLElement* root, SRestaurantCatalog& record, int number) {
    // Interior keys start at 1 and count places, not elements: a plain item, then a "Table" with
    // PlaceCount 3, then another item take key 1, keys 2 to 4 (Table1 to Table3) and key 5.
    int index = 1;
    Xml::ForEachChild(root->FirstChildElement("UpgradableItems"), "Item", [&](const XMLElement* e) {
      SCatalogItem item = NamedItem(e);
      item.topLevel = FirstLevel(e, "Upgrade");
      item.baseLevel = 0;
      int places = Decimal(e, "PlaceCount");
      // A larger count is logged and cut, which keeps a bad file from filling the map with
      // entries.
      if (places > kMaxPlaceCount) {
        Platform::System::LogTagged("Wallet", "Environment_Loc%02d: %s has PlaceCount %d; %d kept", number,
                                    item.name.c_str(), places, kMaxPlaceCount);
        places = kMaxPlaceCount;
      }
      if (places <= 0) {
        record.interior[index++] = item;
        return;
      }
      // Kept apart because item.name is rewritten on each pass; appending to it directly would
      // turn Table1 into Table12.
      const std::string base = item.name;
      for (int p = 1; p <= places; ++p) {
        item.name = base + std::to_string(p);
        record.interior[index++] = item;
      }
    });
  });
}

void BuildItemCatalog(int restaurantCount)
{
  std::vector<SRestaurantCatalog>& catalog = ItemCatalog();
  catalog.clear();
  // A negative count becomes 0; cast directly, it would ask for an enormous list.
  catalog.resize(size_t(restaurantCount > 0 ? restaurantCount : 0));
  // Equipment comes before the offers, which add their levels to the items it stored.
  BuildEquipmentCatalog();
  BuildSpecialOffersCatalog();
  BuildIngredientsCatalog();
  BuildEnvironmentCatalog();
}

// Null and unknown names both fall to type 2, so a caller cannot tell them from a real type 2.
int32_t MachineTypeFromName(const char* name)
{
  if (name && std::strcmp(name, "AutomaticAutoCooker") == 0)
    return 1;
  if (name && std::strcmp(name, "AutomaticHeapMachine") == 0)
    return 3;
  return 2;
}

// Gives "loc7" for 7, without the zero padding of the file names, and an empty string outside 1 to
// 40.
std::string LocationKey(int number)
{
  return number >= 1 && number <= 40 ? "loc" + std::to_string(number) : std::string();
}

} // namespace Ovenfly::Currency
