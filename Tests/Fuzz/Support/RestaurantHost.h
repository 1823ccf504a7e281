#pragma once
#include "Tests/Fuzz/Support/FuzzInput.h"
#include "Tests/Fuzz/Support/GameRecord.h"
#include "Tests/Fuzz/Support/XmlResources.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Saves/ulSaveModule.h"
#include "Platform/System/DataFolder.h"
#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocationLoader.h"
#include "Src/Game/ovRestaurantParts.h"
#include "Src/Registry/ovGameParts.h"
#include "Tests/Common/NullApparatus.h"

#include <memory>

// What the restaurant targets share: restaurant 3's files as resources of
// the game's manager, and a game started on them that loads level one and
// the interior.
namespace Fuzz {

// The names restaurant 3's files are registered under, with their files, in
// the order the restaurant targets take them.
inline constexpr const char* kRestaurantFiles[][2] = {
    {"XmlFile:Configs.GameConfig", "GameConfig.xml"}, {"Ingredients_Loc03", "Ingredients_Loc03.xml"},
    {"Dishes_Loc03", "Dishes_Loc03.xml"},             {"Equipment_Loc03", "Equipment_Loc03.xml"},
    {"Loc03", "Loc03.xml"},                           {"Environment_Loc03", "Environment_Loc03.xml"},
    {"Chef_Config", "Chef_Config.xml"},               {"Level_01_Loc03", "Level_01_Loc03.xml"}};

// The manager, able to make appliances of two kinds, each without parts;
// their own equipment elements are read by the appliance classes, not here.
inline Ulmara::CResourceManager* RestaurantManager()
{
  static Ulmara::CResourceManager* manager = [] {
    Ulmara::CResourceManager* made = XmlManager();
    for (int kind : {0, int(Ovenfly::IApparatus::KIND_HEAP)})
      Ovenfly::RegisterApparatusFactoryEntry(
          {kind ? "Heap" : "Grill", kind,
           [](const char*, const char*, int kind, Ovenfly::CGameData*, Ulmara::CEventDispatcher*) {
             auto* apparatus = new NullApparatus();
             apparatus->m_iKind = kind;
             return apparatus;
           }});
    return made;
  }();
  return manager;
}

// Loading a restaurant asks for a save module; with no record registered,
// saves the run asks for write nothing.
inline Ulmara::CSaveModule* RestaurantSaveModule()
{
  static Ulmara::CSaveModule* module = [] {
    Platform::System::SetDataFolder(FolderOnDisk() + "data");
    auto* made = new Ulmara::CSaveModule();
    made->m_bMessages = false;
    made->Init();
    return made;
  }();
  return module;
}

// The central object starts on the records, then the loader builds
// restaurant 3 with level one and reads the interior, every resource being
// loaded already, so each frame takes the next stage.
inline void PlayLevelOne(SGameRecords& records)
{
  Ulmara::CResourceManager* manager = RestaurantManager();
  Ulmara::CEventDispatcher dispatcher;
  auto game = std::make_unique<Ovenfly::CGameData>(&dispatcher, nullptr, nullptr, Ovenfly::Registry::WithRequiredParts({}));
  bool started = false;
  UntilFatal([&] {
    game->SetSaveData(records.game.get(), records.tutorials.get(), RestaurantSaveModule());
    game->CreateManagers();
    game->Init();
    started = true;
  });
  auto* loader = dynamic_cast<Ovenfly::CLocationLoader*>(game->GetRestaurantLoader());
  if (started && loader) {
    game->m_iCurrentLocation = 3;
    const auto frame = [&](auto stage) {
      for (int i = 0; i < 8 && !stage(); ++i)
        manager->ClearAsyncPending();
    };
    UntilFatal([&] { frame([&] { return loader->LoadLevel(-1); }); });
    UntilFatal([&] { frame([&] { return loader->LoadInterior(); }); });
  }
  game->ReleaseManagers();
}

} // namespace Fuzz
