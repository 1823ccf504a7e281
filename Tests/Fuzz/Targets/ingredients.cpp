#include "Tests/Fuzz/Support/FuzzInput.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Registry/ovGameParts.h"

#include <tinyxml2.h>

// A restaurant's ingredient elements: every child of the document's root is
// read by a plain ingredient, a limited one and restaurant 18's wood, whose
// upgrade records are then priced and bought level by level as the shop does.
namespace {

void Use(Ovenfly::CIngredient& ingredient)
{
  for (const Ovenfly::SIngredientUpgrade& upgrade : ingredient.m_upgrades) {
    for (bool discount : {false, true})
      ingredient.GetUpgradeCostGems(upgrade.Level, discount);
    ingredient.HasNextLevelDiscount();
    ingredient.SetUpgradeLevel(upgrade.Level, false);
    ingredient.GetLevelRatio(upgrade.Level, 0);
  }
  ingredient.HasNextLevelDiscount();
  ingredient.SetUpgradeLevel(-1, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static Ulmara::CEventDispatcher dispatcher;
  static Ovenfly::CGameData game(&dispatcher, nullptr, nullptr, Ovenfly::Registry::WithRequiredParts({}));
  tinyxml2::XMLDocument document;
  if (document.Parse(reinterpret_cast<const char*>(data), size) != tinyxml2::XML_SUCCESS || !document.RootElement())
    return 0;
  for (const tinyxml2::XMLElement* e = document.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
    Ovenfly::CIngredient plain(e->Name(), "Fuzz", false, false, &game);
    Ovenfly::CIngredient limited(e->Name(), "Fuzz", true, true, &game);
    Ovenfly::CLoc18WoodIngredient wood(e->Name(), "Fuzz", false, true, &game);
    for (Ovenfly::CIngredient* ingredient : {&plain, &limited, static_cast<Ovenfly::CIngredient*>(&wood)})
      Fuzz::UntilFatal([&] {
        ingredient->ParseXML(e);
        Use(*ingredient);
      });
  }
  return 0;
}
