#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Tests/Ovenfly/Loc7Support.h"
#include "Tools/LayoutWriter.h"

// Restaurant 21; scene parts are real layouts written at test time.
class Loc21Kitchen : public Loc7Kitchen {
protected:
  void SetUp() override
  {
    Loc7Kitchen::SetUp();
    game->m_iCurrentLocation = 21;
    Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
    manager->AddLoader(new Ulmara::CResourceLayout2D::CLoader(nullptr, &dispatcher));
    manager->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
  }

  // A picture of a scene: "Ingredient_Loc21" with more int properties.
  static Tools::SLayoutObject Picture(const std::string& name, const char* ingredient,
                                      std::vector<std::pair<const char*, int>> ints = {},
                                      std::vector<Tools::SLayoutProperty> texts = {})
  {
    Tools::SLayoutObject object;
    object.type = "UserObject";
    object.typeId = 16;
    object.name = name;
    object.properties = std::move(texts);
    if (ingredient)
      object.properties.push_back({"Ingredient_Loc21", "string", ingredient});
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
