#pragma once
#include <string>

#include "Src/Apparatus/ovApparatusFactory.h"
#include "Tests/Ovenfly/KitchenFakes.h"
#include "Tests/Ovenfly/KitchenNodeSupport.h"

// Restaurant 7, whose appliances the factory builds by their type names
// from elements of the game XML writer.
class Loc7Kitchen : public KitchenNodeTest {
protected:
  void SetUp() override
  {
    KitchenNodeTest::SetUp();
    game->m_iCurrentLocation = 7;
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
};
