/*
 * Sets up a game around real restaurant data and a sound loader that records its calls, for
 * appliance tests to build on. SetUp leaves the restaurant in location and the loader in
 * gameSounds. A test describes an appliance as XML attributes, Parse writes them out as text and
 * has the appliance read them back, and Add hands it to the restaurant.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>
#include <tinyxml2.h>

#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovLocationData.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "Tools/GameXmlWriter.h"

// Notes the appliance sounds played (by the handle each is played into) and
// stopped; game sounds count as held unless a test says otherwise.
class GameSoundLoader : public FakeSoundLoader {
public:
  using FakeSoundLoader::FakeSoundLoader;
  void PlayGameSound(Ulmara::CSoundData*, std::weak_ptr<Ulmara::SSoundHandle> out) override
  {
    // Kept as a bare address, so this list does not keep a handle alive: compare entries, do not
    // dereference them. An expired handle is noted as null.
    played.push_back(out.lock().get());
  }
  void StopGameSound(Ulmara::CSoundData*, const Ulmara::SSoundHandle&) override { ++stops; }
  bool AreGameSoundsHeld() const override { return held; }
  void StartUISound(int id, Ulmara::SSoundHandle* out) override
  {
    uiStarted.push_back(id);
    out->invalid = false;
  }
  void StopUISound(const Ulmara::SSoundHandle&) override { ++uiStops; }

  std::vector<int> uiStarted;
  int uiStops = 0;
  std::vector<const Ulmara::SSoundHandle*> played;
  int stops = 0;
  bool held = true;
};

// A central object with the real restaurant data; appliances are read from
// elements the game XML writer makes.
class ApparatusTest : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    Ovenfly::SGameParts parts = AllParts();
    parts.locationData = nullptr;
    parts.soundLoader = [this](Ovenfly::CGameData&) -> Ovenfly::ISoundLoader* {
      return gameSounds = new GameSoundLoader(log, "SoundLoader");
    };
    // Runs after the defaults are set, so a fixture can replace them. One that replaces
    // soundLoader has to set gameSounds itself if its tests read it.
    AdjustParts(parts);
    Make(true, std::move(parts));
    game->Init();
    game->m_iCurrentLocation = 1;
    location = dynamic_cast<Ovenfly::CLocationData*>(game->GetLocationData());
    ASSERT_NE(location, nullptr);
  }

  // A fixture's own fakes in place of the shared ones.
  virtual void AdjustParts(Ovenfly::SGameParts& /*parts*/) {}

  Ovenfly::CIngredient* Ingredient(const char* name, bool limited = false)
  {
    auto* ingredient = new Ovenfly::CIngredient(name, "", limited, false, game.get());
    location->AddIngredient(ingredient);
    return ingredient;
  }
  Ovenfly::CDish* Dish(const char* name, std::vector<Ovenfly::CIngredient*> components)
  {
    auto* dish = new Ovenfly::CDish(name, "HotMeal");
    for (Ovenfly::CIngredient* component : components) {
      Ovenfly::SItemRecord record;
      record.item = component;
      dish->m_components.push_back(record);
    }
    location->AddDish(dish);
    return dish;
  }
  // The restaurant owns it from now on.
  template <class T>
  T* Add(T* apparatus)
  {
    // The size is read before AddApparatus lengthens the list, so it is the index of an appliance
    // appended next: 2 when two are already there.
    location->m_apparatusIndices.Insert(int(location->GetApparatusList().size()), apparatus->GetName());
    location->AddApparatus(apparatus);
    return apparatus;
  }

  static void ParseInto(Ovenfly::CApparatus& apparatus, const Tools::ApparatusXml& xml)
  {
    tinyxml2::XMLDocument document;
    // ASSERT_EQ needs a function returning void, so the appliance comes in by reference. A failure
    // leaves just this helper; Parse still returns the appliance.
    ASSERT_EQ(document.Parse(Tools::WriteEquipmentXml({Tools::MakeApparatusNode(xml)}).c_str()), tinyxml2::XML_SUCCESS);
    apparatus.ParseEquipmentXML(document.RootElement()->FirstChildElement("Apparatus"));
  }
  template <class T>
  std::unique_ptr<T> Parse(const Tools::ApparatusXml& xml, int kind = 3)
  {
    std::string name;
    // The constructor takes the name before the XML is read, so it is looked up here first. It
    // stays empty without a Name attribute, and the last of several counts.
    for (const auto& [key, value] : xml.attributes)
      if (key == "Name")
        name = value;
    auto apparatus = std::make_unique<T>(name.c_str(), "", kind, game.get(), game->GetDispatcher());
    ParseInto(*apparatus, xml);
    return apparatus;
  }
  // Levels 0 to 2 costing 100, 200 and 300 coins and 4, 5 and 6 gems.
  template <class T>
  std::unique_ptr<T> ThreeLevels()
  {
    Tools::ApparatusXml xml{{{"Name", "Grill"}}};
    // The cooking time falls as the level rises: 6, 5, then 4.
    for (int level = 0; level < 3; ++level)
      xml.upgrades.push_back({{"Level", std::to_string(level)},
                              {"CostCoins", std::to_string(100 * (level + 1))},
                              {"CostGems", std::to_string(4 + level)},
                              {"CookingTime", std::to_string(6 - level)}});
    return Parse<T>(xml);
  }

  Ovenfly::CLocationData* location = nullptr;
  GameSoundLoader* gameSounds = nullptr;
};
