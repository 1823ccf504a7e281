#include "Tests/Fuzz/Support/FuzzInput.h"
#include "Tests/Fuzz/Support/GameRecord.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Assets/ulResourceXmlFile.h"
#include "Src/Game/ovGameData.h"
#include "Src/Registry/ovGameParts.h"
#include "Src/Save/ovSaveData.h"

#include <algorithm>
#include <memory>

// The game's start-up over what it reads from outside: the game configuration
// ("GameConfig.xml", the input up to its first zero byte) and the saved game
// record (the rest: changes to a fresh record, see GameRecord.h). The central
// object is made, bound to the records and started as the program does, then
// asked what the screens ask of the record.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static Ulmara::CResourceManager* manager = [] {
    auto* made = new Ulmara::CResourceManager();
    made->AddLoader(new Ulmara::CResourceXmlFile::CLoader());
    Ulmara::CResourceManager::SetInstance(made);
    return made;
  }();
  const uint8_t* split = std::find(data, data + size, 0);
  const char* config = Fuzz::PutFile("GameConfig.xml", data, size_t(split - data));
  const char* kName = "XmlFile:Configs.GameConfig";
  if (Ulmara::CResourceBase* old = manager->FindResource(kName))
    manager->RemoveResource(old);
  manager->AddResource(kName, new Ulmara::CResourceXmlFile(config, manager, Ulmara::CResourceXmlFile::CParams()));

  Fuzz::SGameRecords records(split == data + size ? split : split + 1, data + size);
  Ulmara::CEventDispatcher dispatcher;
  auto game = std::make_unique<Ovenfly::CGameData>(&dispatcher, nullptr, nullptr, Ovenfly::Registry::WithRequiredParts({}));
  Fuzz::UntilFatal([&] {
    game->SetSaveData(records.game.get(), records.tutorials.get(), nullptr);
    game->CreateManagers();
    game->Init();
  });
  Fuzz::UntilFatal([&] { game->GetSavedSelectionState(); });
  for (int nr = 0; nr <= Ovenfly::kLocationCount + 1; ++nr) {
    Fuzz::UntilFatal([&] { game->GetLocationAccess(nr); });
    Fuzz::UntilFatal([&] { records.game->GetSpecialMachineOfferStatus(nr); });
    Fuzz::UntilFatal([&] { records.game->IsSpecialMachineOfferRunning(nr); });
  }
  Fuzz::UntilFatal([&] { game->HasEnoughPositiveSlots(); });
  for (int amount : {1, 250, 5000, -7})
    Fuzz::UntilFatal([&] { game->AddXP(amount, true); });
  Fuzz::UntilFatal([&] { game->GrantReward(10, 1, 2, records.game->saleOfferId, false); });
  game->ReleaseManagers();
  return 0;
}
