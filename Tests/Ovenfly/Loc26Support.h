#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulSoundObject.h"
#include "Src/Game/ovApparatusSounds.h"
#include "Tests/Ovenfly/Loc20Support.h"

// Restaurant 26, the candy shop: chocolate mass with milk or cocoa makes a
// milk or dark chocolate bar, and the restaurant's sound objects say which
// press or pile each sound belongs to.
class Loc26Kitchen : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 26;
    mass = LevelledIngredient("ChocolateMass", 2, 0);
    milk = LevelledIngredient("Milk", 1, 1);
    cocoa = LevelledIngredient("Cocoa", 1, 2);
    milkBar = Dish("MilkChocolate", {mass, milk});
    darkBar = Dish("DarkChocolate", {mass, cocoa});
    location->m_pSoundObjects = std::make_unique<Ovenfly::CApparatusSounds>(game.get());
    supplier = Add(new Ovenfly::CGenericApparatus("Supplier", "", 1, game.get(), &dispatcher));
  }

  // A restaurant sound of that appliance, kind and ingredient ("" none).
  Ulmara::Layout::CSoundObject* RestaurantSound(const char* apparatus, const char* kind, const char* ingredient = "")
  {
    restaurantSounds.push_back(std::make_unique<Ulmara::Layout::CSoundObject>(nullptr));
    Ulmara::Layout::CSoundObject* sound = restaurantSounds.back().get();
    AddText(*sound, "Apparatus_Loc26", apparatus);
    AddText(*sound, "ApparatusSound", kind);
    if (*ingredient)
      AddText(*sound, "Ingredient_Loc26", ingredient);
    location->m_pSoundObjects->Add(sound);
    return sound;
  }
  // The restaurant sounds played so far, in order.
  std::vector<const Ulmara::Layout::CSoundObject*> RestaurantPlays() const
  {
    std::vector<const Ulmara::Layout::CSoundObject*> heard;
    for (const auto* object : soundLoader()->played)
      heard.push_back(object);
    return heard;
  }
  // A "SelectionZone" dummy of a place and level, centred on the point.
  Ulmara::Layout::CDummyObject* PlaceZone(Ulmara::Vector2 at, int place, int level = 0,
                                          Ulmara::Vector2 size = {0.4f, 0.4f})
  {
    Ulmara::Layout::CDummyObject* zone = Zone(at, size);
    AddText(*zone, "ApparatusPart", "SelectionZone");
    AddInt(*zone, "PlaceNR", place);
    AddInt(*zone, "ApparatusUpgrade", level);
    return zone;
  }
  float Counter(int word) const
  {
    const Ovenfly::SLocationSave* save = game->GetLocationSave(26);
    return word == 1343 ? save->levelStatistic : word == 1344 ? save->kitchenCounter : save->levelStatistic3;
  }

  Ovenfly::CIngredient* mass = nullptr;
  Ovenfly::CIngredient* milk = nullptr;
  Ovenfly::CIngredient* cocoa = nullptr;
  Ovenfly::CDish* milkBar = nullptr;
  Ovenfly::CDish* darkBar = nullptr;
  Ovenfly::CApparatus* supplier = nullptr;
  std::vector<std::unique_ptr<Ulmara::Layout::CSoundObject>> restaurantSounds;

private:
  const FakeSoundLoader* soundLoader() const { return gameSounds; }
};
