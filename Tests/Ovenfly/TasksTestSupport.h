/*
 * Builds the test bed for the tasks manager: a task table is written to disk, a central object is
 * made with fakes for the display and the dialogs, and its manager is handed to the test. The
 * fakes record what the manager does to them, so a test drives the manager and then reads the
 * fakes. Ready has to run before the manager or a fake is used. Another call to it replaces them
 * all, so pointers from before that call are stale.
 */
#pragma once
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Src/Apparatus/ovApparatusParts.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Managers/ovTasksManager.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "Tools/GameXmlWriter.h"
#include "Tests/Common/NullManagers.h"

namespace tasks_support {

// The heads-up display's badge as the manager last set it; -1 before.
class BadgeHud : public FakePart<Ovenfly::NullHUD> {
public:
  using FakePart::FakePart;
  void SetTaskCount(uint32_t count) override
  {
    badge = int(count);
    ++counts;
  }
  // Kept apart from counts, so a test can tell a repeated call with the same number from no call
  // at all.
  int badge = -1;
  int counts = 0;
};

// Notes the dialogs closed.
class ClosingDialogs : public FakePart<Ovenfly::NullDialogManager> {
public:
  using FakePart::FakePart;
  bool CloseDialog(int kind, bool) override
  {
    closed.push_back(kind);
    return true;
  }
  std::vector<int> closed;
};

// A warmer place holding one item whose held parts are named.
class HeldPlace : public Ovenfly::IItemNode {
public:
  HeldPlace(int placeNumber, const std::vector<const char*>& held) : place(placeNumber)
  {
    for (const char* name : held) {
      items.push_back(std::make_unique<Ovenfly::COutputItem>(name, Ovenfly::COutputItem::OUTPUT_INGREDIENT,
                                                             Ovenfly::COutputItem::SERVING_OTHER));
      Ovenfly::SItemRecord record;
      // The record holds a bare pointer to a part that items owns. When items grows, only the
      // unique_ptrs move, so pointers taken earlier stay valid.
      record.item = items.back().get();
      data.m_held.push_back(record);
    }
  }
  int GetPlaceNumber() const override { return place; }
  bool IsShown() const override { return true; }
  bool IsEnabled() const override { return true; }
  void SetEnabled(bool) override {}
  void Reset() override {}
  Ovenfly::CItemData& GetItemData() override { return data; }
  int place;
  std::vector<std::unique_ptr<Ovenfly::COutputItem>> items;
  Ovenfly::CItemData data;
};

// The real tasks manager of a central object over fresh records, with the
// table of restaurant 4 written by the writer and loaded during a level.
class TasksFixture : public GameDataTest {
protected:
  static constexpr int kRestaurant = 4;

  Ovenfly::CTasksManager& Ready(const std::vector<Tools::XmlAttributes>& rows, bool load = true)
  {
    WriteXml("Tasks_Loc04", "Tasks_Loc04.xml", Tools::WriteTasksXml(rows));
    Ovenfly::SGameParts parts = AllParts();
    // With this entry cleared the central object makes its own manager, which the static_cast
    // below relies on.
    parts.tasks = nullptr;
    // The factory also keeps the raw pointer, so hud stays null until the central object asks for
    // its display; dialogs works the same way.
    parts.hud = [this](Ovenfly::CGameData&) -> Ovenfly::IHUD* { return hud = new BadgeHud(log, "HUD"); };
    parts.dialogs = [this](Ovenfly::CGameData&) -> Ovenfly::IDialogManager* {
      return dialogs = new ClosingDialogs(log, "Dialogs");
    };
    // A case table builds the central object again for each case.
    if (game)
      game->ReleaseManagers();
    game.reset();
    Ovenfly::CGameData& central = Make(true, std::move(parts));
    central.Init();
    central.m_iCurrentLocation = kRestaurant;
    central.m_iCurrentAppStateKind = Ovenfly::GameScreen;
    manager = static_cast<Ovenfly::CTasksManager*>(central.GetTasksManager());
    // With load false the caller gets the manager in the same level state and can call LoadTasks
    // itself.
    if (load)
      manager->LoadTasks(kRestaurant);
    return *manager;
  }
  Ovenfly::STask& Task(size_t n) { return *manager->GetTasks().at(n); }
  Ovenfly::STaskSave& Entry(int k) { return data->Location(kRestaurant)->tasks[k]; }
  // The progress is a float kept in the raw bytes that begin at element 3 of state. Copying the
  // bytes keeps the exact bits, so a saved 0.5f reads back as 0.5f.
  float SavedProgress(int k)
  {
    float progress = 0.0f;
    std::memcpy(&progress, &Entry(k).state[3], sizeof(float));
    return progress;
  }
  void SetSavedProgress(int k, float progress) { std::memcpy(&Entry(k).state[3], &progress, sizeof(float)); }

  Ovenfly::CTasksManager* manager = nullptr;
  BadgeHud* hud = nullptr;
  ClosingDialogs* dialogs = nullptr;
};

} // namespace tasks_support
