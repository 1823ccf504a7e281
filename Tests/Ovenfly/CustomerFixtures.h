/*
 * Sets up a game around the real data of restaurant 4, for tests that add just the appliances,
 * ingredients and dishes they need. SetUp() builds the game, makes restaurant 4 current and
 * registers the loaders for Spine and layout resources. The helpers then either add objects to
 * that restaurant or write small resource files into the test directory and load them from there.
 * Layouts that others show as scenes have to be loaded first.
 */
#pragma once
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovOutputItem.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/SpineFixture.h"
#include "Tools/LayoutWriter.h"
#include "Tests/Common/NullManagers.h"

// A heads-up display with a level timer of 3 s that keeps what the level
// start tells it.
class TimerHUD : public FakePart<Ovenfly::NullHUD> {
public:
  using FakePart::FakePart;
  void SetCustomersRemaining(int count) override { customers = count; }
  float GetLevelTimerDuration() const override { return 3.0f; }
  void SetLevelTimerSpeed(float value) override { speed = value; }
  // Neither a count nor a speed the level start would normally set, so a test can tell "never set"
  // from 0.
  int customers = -1;
  float speed = -1.0f;
};

// The real restaurant data of restaurant 4, with appliances, ingredients and
// dishes the test adds, and Spine objects over skeletons written at test time.
class RestaurantTest : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    Ovenfly::SGameParts parts = Parts();
    // Without a factory for this part the game provides its own location data, which the cast
    // below confirms.
    parts.locationData = nullptr;
    Make(true, std::move(parts));
    Ovenfly::SLocation record;
    record.Nr = 4;
    // The record and the current restaurant are set before the location data is asked for, so that
    // the game has restaurant 4 to answer with.
    game->AddSLocation(record);
    game->m_iCurrentLocation = 4;
    location = dynamic_cast<Ovenfly::CLocationData*>(game->GetLocationData());
    // A fatal failure in SetUp() makes the framework skip the test body, so the tests can use
    // location without a check.
    ASSERT_NE(location, nullptr);
    Ulmara::CResourceManager::GetInstance()->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
    Ulmara::CResourceManager::GetInstance()->AddLoader(new Ulmara::CResourceLayout2D::CLoader(nullptr, &dispatcher));
  }
  void TearDown() override
  {
    // The layout objects go first, while the game and the resources set up by the base fixture are
    // still there.
    objects.clear();
    GameDataTest::TearDown();
  }

  // A derived fixture can override this to supply other parts; it is called from SetUp(), when the
  // override is already in effect. A locationData factory it sets is dropped again there.
  virtual Ovenfly::SGameParts Parts() { return AllParts(); }

  FakeApparatus* Apparatus(const char* name, Ovenfly::CIngredient* base = nullptr)
  {
    auto* apparatus = new FakeApparatus(name);
    apparatus->m_bBought = true;
    apparatus->base = base;
    // The index is the list's size before the appliance is added: 0 for the first, 1 for the
    // second. Adding first would leave the name pointing one place too far.
    location->m_apparatusIndices.Insert(int(location->GetApparatusList().size()), name);
    location->AddApparatus(apparatus);
    return apparatus;
  }
  // Makes an available ingredient with one upgrade per level given, by default a single one of
  // level 0.
  Ovenfly::CIngredient* Ingredient(const char* name, std::vector<int> levels = {0}, bool limited = false)
  {
    auto* ingredient = new Ovenfly::CIngredient(name, "", limited, false, game.get());
    for (int level : levels) {
      Ovenfly::SIngredientUpgrade upgrade;
      upgrade.Level = level;
      ingredient->AddUpgrade(upgrade);
    }
    // Comes after the loop, because there has to be an upgrade to select.
    ingredient->SelectFirstUpgrade();
    ingredient->m_bAvailable = true;
    // As with the appliances, the name is entered before the ingredient, while the list's size is
    // still its index.
    location->m_ingredientIndices.Insert(int(location->GetIngredients().size()), name);
    location->AddIngredient(ingredient);
    return ingredient;
  }
  // A dish of the ingredients (raw), made by the appliance.
  Ovenfly::CDish* Dish(const char* name, Ovenfly::IApparatus* producer, std::vector<Ovenfly::CIngredient*> parts)
  {
    auto* dish = new Ovenfly::CDish(name, "HotMeal");
    dish->m_pProducer = producer;
    for (Ovenfly::CIngredient* part : parts) {
      dish->m_components.push_back({part});
      // One limited ingredient is enough to mark the whole dish, whatever its place in the list.
      dish->m_bHasLimitedComponent |= part->m_bLimited;
    }
    location->AddDish(dish);
    return dish;
  }

  Ulmara::CResourceBase* SpineResource(const std::string& name, const std::vector<SpineClip>& clips)
  {
    return LoadSpineResource(TestDir(), name, clips);
  }
  Ulmara::Layout::CSpineAnimObject* SpineObject(Ulmara::CResourceBase* resource) { return MakeSpineObject(resource); }
  // Layout objects of the writer: a kind with its own record, and a scene
  // showing the layout "Layout2D:<inner>".
  static Tools::SLayoutObject Object(const char* type, int typeId, const std::string& name,
                                     std::vector<Tools::SLayoutProperty> properties = {},
                                     std::vector<Tools::SLayoutProperty> record = {})
  {
    Tools::SLayoutObject object;
    object.type = type;
    object.typeId = typeId;
    object.name = name;
    object.properties = std::move(properties);
    object.record = std::move(record);
    return object;
  }
  // The scene refers to the inner layout by resource name alone, so that layout needs the same
  // name in Layout().
  static Tools::SLayoutObject Scene(const std::string& name, const std::string& inner,
                                    std::vector<Tools::SLayoutProperty> properties = {})
  {
    return Object("Layout2D", 3, name, std::move(properties), Tools::AssetRecord("Layout2D:" + inner));
  }
  static Tools::SLayoutObject Sprite(const std::string& name, std::vector<Tools::SLayoutProperty> properties = {})
  {
    return Object("UserObject", 16, name, std::move(properties));
  }
  // Registers "Layout2D:<name>"; loads it unless told not to. Scenes find
  // their layouts when those were loaded first.
  Ulmara::CResourceLayout2D* Layout(const std::string& name, const std::vector<Tools::SLayoutObject>& objects,
                                    bool load = true)
  {
    Tools::SLayoutFile file;
    file.xmlObjects = objects;
    // The descriptor and the list that names it are both on disk before the list is registered and
    // the load opens them.
    Write(name + ".2dl", Tools::MakeLayoutDescriptor(file));
    Write(name + ".res", "<R><Layout2D Name='Layout2D:" + name + "' FileName='" + name + "'/></R>");
    Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
    manager->AddResourceList((name + ".res").c_str(), nullptr);
    // The cast relies on the list just written, which declares this name as a Layout2D.
    auto* resource = static_cast<Ulmara::CResourceLayout2D*>(manager->FindResource(("Layout2D:" + name).c_str()));
    // With load set to false the resource is registered and returned unloaded, and the caller
    // decides when to load it.
    if (load) {
      resource->BeginLoad();
      resource->EndLoad();
      // Not fatal, so the resource is returned even after a failed load and the test goes on with
      // the failure noted.
      EXPECT_TRUE(resource->IsLoaded()) << name;
    }
    return resource;
  }

  void Write(const std::string& file, const std::string& text)
  {
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // when the next call reads it.
    std::ofstream(std::filesystem::path(TestDir()) / file) << text;
  }

  // Fetched from the game in SetUp() and of use just as long as that game exists.
  Ovenfly::CLocationData* location = nullptr;
  // Owns the layout objects a test puts here until TearDown() clears them.
  std::vector<std::unique_ptr<Ulmara::Layout::IObject>> objects;
};
