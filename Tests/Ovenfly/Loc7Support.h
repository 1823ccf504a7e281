#pragma once
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulImageSource.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"

#include "Src/Apparatus/ovApparatusFactory.h"
#include "Src/Apparatus/ovCooker.h"
#include "Src/Game/ovItemData.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"
#include "Tools/LayoutWriter.h"

// Restaurant 7, whose appliances the factory builds by their type names
// from elements of the game XML writer; scene parts are real layouts
// written at test time.
class Loc7Kitchen : public KitchenNodeTest {
protected:
  void SetUp() override
  {
    KitchenNodeTest::SetUp();
    game->m_iCurrentLocation = 7;
    Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
    manager->AddLoader(new Ulmara::CResourceLayout2D::CLoader(nullptr, &dispatcher));
    manager->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
  }
  void TearDown() override
  {
    objects.clear();
    KitchenNodeTest::TearDown();
  }

  // The appliance of that type, read from the element and owned by the
  // restaurant, with its nodes and level 0.
  template <class T>
  T* Create(const char* type, const Tools::ApparatusXml& xml)
  {
    const Ovenfly::SApparatusFactoryEntry* row = Ovenfly::FindApparatusFactoryEntry(type);
    EXPECT_NE(row, nullptr) << type;
    std::string name;
    for (const auto& [key, value] : xml.attributes)
      if (key == "Name")
        name = value;
    auto* apparatus = dynamic_cast<T*>(row->create(name.c_str(), "", row->kind, game.get(), game->GetDispatcher()));
    EXPECT_NE(apparatus, nullptr) << type;
    ParseInto(*apparatus, xml);
    Add(apparatus);
    apparatus->CreateItemNodes();
    apparatus->SetUpgradeLevel(0, true);
    return apparatus;
  }
  // Levels 0 to n - 1 with these attributes each.
  static void Levels(Tools::ApparatusXml& xml, int n, const Tools::XmlAttributes& each)
  {
    for (int level = 0; level < n; ++level) {
      xml.upgrades.push_back(each);
      xml.upgrades.back().insert(xml.upgrades.back().begin(), {"Level", std::to_string(level)});
    }
  }
  Ovenfly::CIngredient* LevelledIngredient(const char* name, int levels, int index)
  {
    Ovenfly::CIngredient* ingredient = Ingredient(name);
    location->m_ingredientIndices.Insert(index, name);
    for (int level = 0; level < levels; ++level) {
      Ovenfly::SIngredientUpgrade upgrade;
      upgrade.Level = level;
      ingredient->AddUpgrade(upgrade);
    }
    ingredient->SetUpgradeLevel(0, true);
    ingredient->m_bAvailable = true;
    return ingredient;
  }
  Ulmara::Layout::CSpriteObject* Sprite(std::vector<std::pair<const char*, const char*>> texts,
                                        std::vector<std::pair<const char*, int>> ints,
                                        Ulmara::Vector2 position = {0.0f, 0.0f}, Ulmara::Vector2 size = {0.1f, 0.1f})
  {
    return Object<Ulmara::Layout::CSpriteObject>(std::move(texts), std::move(ints), position, size);
  }

  // A picture on a texture of its own at each of the cooker's places: each
  // texture is asked for once while the cooker holds its resources and
  // given up with them (a look only the places' layout names loads no
  // other way).
  void ExpectPlacePicturesHeldWhileAcquired(Ovenfly::CCooker& cooker, int places)
  {
    const bool built = location->m_bBuilt;
    location->m_bBuilt = true;
    std::vector<PlainResource> textures(static_cast<size_t>(places));
    std::vector<Ulmara::Layout::CSpriteObject*> pictures;
    for (int place = 1; place <= places; ++place) {
      pictures.push_back(Sprite({}, {}));
      pictures.back()->SetImageSource(new Ulmara::Layout::ImageFromTexture(&textures[static_cast<size_t>(place - 1)]));
      cooker.FindPlaceNode(place)->GetItemData().ShowObjectAt(pictures.back(), 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, -1);
    }
    cooker.AcquireResources();
    for (const PlainResource& texture : textures)
      EXPECT_EQ(texture.m_iRequestCount, 1);
    cooker.ReleaseResources();
    for (const PlainResource& texture : textures)
      EXPECT_EQ(texture.m_iRequestCount, 0);
    // The textures go before the pictures do.
    for (Ulmara::Layout::CSpriteObject* picture : pictures)
      picture->SetImageSource(nullptr);
    location->m_bBuilt = built;
  }

  // A picture of a scene: the restaurant's "Ingredient_Loc%02d" (none
  // without an ingredient) with more int properties.
  Tools::SLayoutObject Picture(const std::string& name, const char* ingredient,
                               std::vector<std::pair<const char*, int>> ints = {},
                               std::vector<Tools::SLayoutProperty> texts = {}) const
  {
    Tools::SLayoutObject object;
    object.type = "UserObject";
    object.typeId = 16;
    object.name = name;
    object.properties = std::move(texts);
    if (ingredient) {
      char key[32];
      std::snprintf(key, sizeof key, "Ingredient_Loc%02d", game->m_iCurrentLocation);
      object.properties.push_back({key, "string", ingredient});
    }
    for (const auto& [key, value] : ints)
      object.properties.push_back({key, "int", std::to_string(value)});
    return object;
  }
  // A scene object over "Layout2D:<name>" holding the pictures, with the
  // scene's own properties; loaded from files written into the test folder.
  Ulmara::Layout::IObject* Scene(const std::string& name, const std::vector<Tools::SLayoutObject>& pictures,
                                 std::vector<Tools::SLayoutProperty> properties)
  {
    WriteLayout(name, pictures);
    Tools::SLayoutObject holder;
    holder.type = "Layout2D";
    holder.typeId = 3;
    holder.name = "Holder";
    holder.properties = std::move(properties);
    holder.record = Tools::AssetRecord("Layout2D:" + name);
    Ulmara::CResourceLayout2D* top = WriteLayout(name + "Top", {holder});
    return top->GetLayout()->GetRoot()->GetChildren().front();
  }
  static const std::vector<Ulmara::Layout::IObject*>& Children(const Ulmara::Layout::IObject* scene)
  {
    return dynamic_cast<const Ulmara::Layout::CSceneObject*>(scene)->GetLayout()->GetRoot()->GetChildren();
  }

private:
  Ulmara::CResourceLayout2D* WriteLayout(const std::string& name, const std::vector<Tools::SLayoutObject>& objects)
  {
    Tools::SLayoutFile file;
    file.xmlObjects = objects;
    auto write = [this](const std::string& file, const std::string& text) {
      std::ofstream(std::filesystem::path(TestDir()) / file) << text;
    };
    write(name + ".2dl", Tools::MakeLayoutDescriptor(file));
    write(name + ".res", "<R><Layout2D Name='Layout2D:" + name + "' FileName='" + name + "'/></R>");
    Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
    manager->AddResourceList((name + ".res").c_str(), nullptr);
    auto* resource = static_cast<Ulmara::CResourceLayout2D*>(manager->FindResource(("Layout2D:" + name).c_str()));
    resource->BeginLoad();
    resource->EndLoad();
    EXPECT_TRUE(resource->IsLoaded()) << name;
    return resource;
  }
};
