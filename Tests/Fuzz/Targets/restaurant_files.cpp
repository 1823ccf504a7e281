#include "Tests/Fuzz/Support/FuzzInput.h"
#include "Tests/Fuzz/Support/GameRecord.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Assets/ulResourceXmlFile.h"
#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocationLoader.h"
#include "Src/Game/ovRestaurantParts.h"

#include <algorithm>
#include <memory>

// The files of restaurant 3 as the restaurant loader reads them, from the
// input's pieces between zero bytes: the game configuration, then the
// ingredient, dish, equipment, restaurant ("Loc"), interior and customer mood
// ("Chef_Config") files. Each is loaded as an XML file resource as the
// program's resource manager does; then the central object starts, the
// loader builds the restaurant and a level, and reads the interior.
namespace {

constexpr const char* kFiles[][2] = {
    {"XmlFile:Configs.GameConfig", "GameConfig.xml"}, {"Ingredients_Loc03", "Ingredients_Loc03.xml"},
    {"Dishes_Loc03", "Dishes_Loc03.xml"},             {"Equipment_Loc03", "Equipment_Loc03.xml"},
    {"Loc03", "Loc03.xml"},                           {"Environment_Loc03", "Environment_Loc03.xml"},
    {"Chef_Config", "Chef_Config.xml"}};

Ulmara::CResourceManager* Manager()
{
  static Ulmara::CResourceManager* manager = [] {
    auto* made = new Ulmara::CResourceManager();
    made->AddLoader(new Ulmara::CResourceXmlFile::CLoader());
    Ulmara::CResourceManager::SetInstance(made);
    // Appliances of two kinds; their own equipment elements are read by
    // the appliance classes, not here.
    for (int kind : {0, int(Ovenfly::IApparatus::KIND_HEAP)})
      Ovenfly::RegisterApparatusFactoryEntry(
          {kind ? "Heap" : "Grill", kind,
           [](const char*, const char*, int kind, Ovenfly::CGameData*, Ulmara::CEventDispatcher*) {
             auto* apparatus = new Ovenfly::IApparatus();
             apparatus->m_iKind = kind;
             return apparatus;
           }});
    return made;
  }();
  return manager;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Ulmara::CResourceManager* manager = Manager();
  const uint8_t* at = data;
  const uint8_t* end = data + size;
  for (const auto& file : kFiles) {
    const uint8_t* piece = std::find(at, end, 0);
    const char* path = Fuzz::PutFile(file[1], at, size_t(piece - at));
    at = piece == end ? end : piece + 1;
    if (Ulmara::CResourceBase* old = manager->FindResource(file[0]))
      manager->RemoveResource(old);
    auto* resource = new Ulmara::CResourceXmlFile(path, manager, Ulmara::CResourceXmlFile::CParams());
    manager->AddResource(file[0], resource);
    Fuzz::UntilFatal([&] {
      resource->BeginLoad();
      resource->EndLoad();
    });
  }

  Fuzz::SGameRecords records(end, end);
  Ulmara::CEventDispatcher dispatcher;
  auto game = std::make_unique<Ovenfly::CGameData>(&dispatcher, nullptr, nullptr);
  bool started = false;
  Fuzz::UntilFatal([&] {
    game->SetSaveData(records.game.get(), records.tutorials.get(), nullptr);
    game->CreateManagers();
    game->Init();
    started = true;
  });
  auto* loader = dynamic_cast<Ovenfly::CLocationLoader*>(game->GetRestaurantLoader());
  if (started && loader) {
    game->m_iCurrentLocation = 3;
    // Every resource is loaded already, so each frame takes the next stage.
    const auto frame = [&](auto stage) {
      for (int i = 0; i < 8 && !stage(); ++i)
        manager->ClearAsyncPending();
    };
    Fuzz::UntilFatal([&] { frame([&] { return loader->LoadLevel(-1); }); });
    Fuzz::UntilFatal([&] { frame([&] { return loader->LoadInterior(); }); });
  }
  game->ReleaseManagers();
  return 0;
}
