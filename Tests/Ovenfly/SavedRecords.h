#pragma once
#include <memory>
#include <string>

#include "Framework/Core/Saves/ulSaveModule.h"
#include "Platform/System/DataFolder.h"
#include "Src/Game/ovGameData.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZCore.h"

// The game's two records kept by a real save module in slot files under a
// test folder. Open(true) is the next run of the program: a fresh module
// reads back what the last one wrote.
class SavedRecords {
public:
  explicit SavedRecords(const std::string& dir)
  {
    Zarn::ResetEngineStateForTests();
    Platform::System::SetDataFolder(dir);
    Open(false);
  }
  ~SavedRecords()
  {
    module.reset();
    Platform::System::SetDataFolder("");
    Zarn::ResetEngineStateForTests();
  }
  SavedRecords(const SavedRecords&) = delete;
  SavedRecords& operator=(const SavedRecords&) = delete;

  void Open(bool load)
  {
    module.reset();
    module = std::make_unique<Ulmara::CSaveModule>();
    module->m_bMessages = false;
    module->Init();
    data = static_cast<Ovenfly::SSaveData*>(
        module->RegisterRecord(Ovenfly::kSaveDataName, int(Ovenfly::kSaveDataSize), new Ovenfly::CDataIniter()));
    tutorials = static_cast<Ovenfly::STutorialsSaveData*>(module->RegisterRecord(
        Ovenfly::kTutorialsSaveDataName, int(Ovenfly::kTutorialsSaveDataSize), new Ovenfly::CTutorialsDataIniter()));
    if (load) {
      module->Load(Ovenfly::kSaveDataName);
      module->WaitUntilIdle();
    }
  }
  void Save()
  {
    module->Save(Ovenfly::kSaveDataName, 0);
    module->WaitUntilIdle();
  }
  void Bind(Ovenfly::CGameData& game) { game.SetSaveData(data, tutorials, module.get()); }
  // Bound under the names the program uses, with managers, initialised.
  void BindReady(Ovenfly::CGameData& game)
  {
    Bind(game);
    game.m_saveDataName = Ovenfly::kSaveDataName;
    game.m_tutorialsSaveDataName = Ovenfly::kTutorialsSaveDataName;
    game.CreateManagers();
    game.Init();
  }

  std::unique_ptr<Ulmara::CSaveModule> module;
  Ovenfly::SSaveData* data = nullptr;
  Ovenfly::STutorialsSaveData* tutorials = nullptr;
};
