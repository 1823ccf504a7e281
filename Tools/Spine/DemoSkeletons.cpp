/*
 * Turns a description into skeleton JSON by looking up its kind in one table and calling the
 * function found there. Each function first parses the text and then writes the skeleton from what
 * was parsed, so a description that fails never reaches the writing step. Nothing is kept between
 * calls.
 */
#include "Tools/Spine/DemoSkeletons.h"

#include "Tools/Spine/BakerySkeletons.h"
#include "Tools/Spine/CarverySkeletons.h"
#include "Tools/Spine/BentoShopSkeletons.h"
#include "Tools/Spine/CoffeeShopSkeletons.h"
#include "Tools/Spine/DinerSkeletons.h"
#include "Tools/Spine/EspressoBarSkeletons.h"
#include "Tools/Spine/FishShackSkeletons.h"
#include "Tools/Spine/GyroStandSkeletons.h"
#include "Tools/Spine/InteriorSkeletons.h"
#include "Tools/Spine/LootBoxSkeletons.h"
#include "Tools/Spine/NoodleBarSkeletons.h"
#include "Tools/Spine/PancakeHouseSkeletons.h"
#include "Tools/Spine/RiceBarSkeletons.h"
#include "Tools/Spine/SamovarCafeSkeletons.h"
#include "Tools/Spine/SoupKitchenSkeletons.h"
#include "Tools/Spine/TaqueriaSkeletons.h"
#include "Tools/Spine/TutorialSkeletons.h"

namespace Tools {

namespace {

// Makes one function of the table's shape out of a parser and a text builder. Both are template
// arguments, so each pair gives a plain function pointer that needs no stored state. On failure
// json keeps its old value and the parser's error goes to the caller.
template <bool (*Parse)(const std::string&, std::string&, std::string&), std::string (*Text)(const std::string&)>
bool Named(const std::string& text, std::string& json, std::string& error)
{
  std::string name;
  if (!Parse(text, name, error))
    return false;
  json = Text(name);
  return true;
}

// Written out because this parser also yields a number of places, which the builder needs beside
// the name; Named passes on a name alone.
bool Tank(const std::string& text, std::string& json, std::string& error)
{
  std::string name;
  int places = 0;
  if (!ParseSoupKitchenDescription(text, name, places, error))
    return false;
  json = SoupKitchenSkeletonText(name, places);
  return true;
}

// As with Tank, a second parsed value, here dx, has to travel from the parser to the builder.
bool Samovar(const std::string& text, std::string& json, std::string& error)
{
  std::string name;
  int dx = 0;
  if (!ParseSamovarCafeDescription(text, name, dx, error))
    return false;
  json = SamovarCafeSkeletonText(name, dx);
  return true;
}

struct SKind {
  const char* name;
  bool (*make)(const std::string& text, std::string& json, std::string& error);
};

// A new kind needs a row here; a parser or builder with other parameters needs its own adapter
// first.
constexpr SKind kKinds[] = {
    {"lootbox", Named<ParseLootBoxDescription, LootBoxSkeletonText>},
    {"noodlebar", Named<ParseNoodleBarDescription, NoodleBarSkeletonText>},
    {"gyrostand", Named<ParseGyroStandDescription, GyroStandSkeletonText>},
    {"bakery", Named<ParseBakeryDescription, BakerySkeletonText>},
    {"soupkitchen", Tank},
    {"samovarcafe", Samovar},
    {"coffeeshop", Named<ParseCoffeeShopDescription, CoffeeShopSkeletonText>},
    {"diner", Named<ParseDinerDescription, DinerSkeletonText>},
    {"espressobar", Named<ParseEspressoBarDescription, EspressoBarSkeletonText>},
    {"pancakehouse", Named<ParsePancakeHouseDescription, PancakeHouseSkeletonText>},
    {"carvery", Named<ParseCarveryDescription, CarverySkeletonText>},
    {"bentoshop", Named<ParseBentoShopDescription, BentoShopSkeletonText>},
    {"fishshack", Named<ParseFishShackDescription, FishShackSkeletonText>},
    {"taqueria", Named<ParseTaqueriaDescription, TaqueriaSkeletonText>},
    {"ricebar", Named<ParseRiceBarDescription, RiceBarSkeletonText>},
    {"tutorial", Named<ParseTutorialDescription, TutorialSkeletonText>},
    {"interior", Named<ParseInteriorDescription, InteriorSkeletonText>},
};

} // namespace

bool MakeDemoSkeleton(const std::string& kind, const std::string& text, std::string& json, std::string& error)
{
  // The match is exact, upper and lower case included: "Bakery" finds no row and ends in the error
  // below.
  for (const SKind& known : kKinds)
    if (kind == known.name)
      return known.make(text, json, error);
  error = "no skeleton kind \"" + kind + "\"";
  return false;
}

} // namespace Tools
