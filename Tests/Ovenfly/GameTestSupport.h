#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Render/ulRenderModule.h"
#include "Src/AppStates/ovGame.h"
#include "Src/Apparatus/ovApparatusParts.h"
#include "Src/Game/ovCustomer.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLevelState.h"
#include "Tests/Ovenfly/CustomerFixtures.h"
#include "Tests/Common/NullManagers.h"

// The scene's layers in drawing order, "*" marking the visible ones.
inline std::vector<std::string> LayerNames(Ulmara::CRenderModule& render)
{
  std::vector<std::string> names;
  for (const Ulmara::CSceneManager::SLayer* layer : render.GetSceneManager().GetLayers())
    names.push_back(layer->name + (layer->visible ? "*" : ""));
  return names;
}

// A dialog layer that keeps a stack of open dialog kinds and notes the calls.
class StackDialogs : public FakePart<Ovenfly::NullDialogManager> {
public:
  using FakePart::FakePart;
  void ShowDialog(int kind, bool, int) override
  {
    open.push_back(kind);
    Note("Show " + std::to_string(kind));
  }
  void CloseTopDialog() override
  {
    if (!open.empty())
      open.pop_back();
    Note("CloseTop");
  }
  void CloseAllDialogs(bool, bool) override
  {
    open.clear();
    Note("CloseAll");
  }
  bool IsTopDialog(int kind) const override { return !open.empty() && open.back() == kind; }
  bool IsDialogOpen(int kind) const override { return std::find(open.begin(), open.end(), kind) != open.end(); }
  int GetTopDialogKind() const override { return open.empty() ? 0 : open.back(); }
  bool HasOpenDialogs() const override { return !open.empty(); }
  Ovenfly::IGamePart* FindDialog(int kind) override
  {
    const auto found = built.find(kind);
    return found == built.end() ? nullptr : found->second;
  }
  std::vector<int> open;
  std::map<int, Ovenfly::IGamePart*> built; // not owned
};

// An item on a place of its appliance, as the level drags it.
class TestItemNode : public Ovenfly::IItemNode {
public:
  explicit TestItemNode(int placeNumber = 1) : place(placeNumber) {}
  int GetPlaceNumber() const override { return place; }
  bool IsShown() const override { return true; }
  bool IsEnabled() const override { return true; }
  void SetEnabled(bool) override {}
  void Reset() override {}
  Ovenfly::CItemData& GetItemData() override { return data; }
  int place;
  Ovenfly::CItemData data;
};

// A restaurant loader that reports the level started once told to.
class StepLoader : public FakePart<Ovenfly::NullRestaurantLoader> {
public:
  using FakePart::FakePart;
  bool LoadLevel(int level) override
  {
    levels.push_back(level);
    return ready;
  }
  bool ready = false;
  std::vector<int> levels;
};

// A loading screen that is shown until hidden.
class ShownLoadingScreen : public FakePart<Ovenfly::NullLoadingScreen> {
public:
  using FakePart::FakePart;
  bool IsShown() const override { return shown; }
  void Hide() override { shown = false; }
  void ShowOnLayer(const char* layer) override
  {
    shown = true;
    Note(std::string("ShowOnLayer ") + layer);
  }
  bool shown = false;
};

// The level screen over the real restaurant data of restaurant 4 (one level
// of 60 s), fakes for the managers and a render module whose scene the level
// fills; the application is absent, so no test here switches screens.
class GameTest : public RestaurantTest {
protected:
  void SetUp() override
  {
    RestaurantTest::SetUp();
    game->Init();
    Ulmara::g_pRenderModule = &render;
    game->SetLoadingScreen(&loading);
    game->m_iCurrentAppStateKind = Ovenfly::LocationScreen;
    dispatcher.AddGlobalHandler(&events);
    level = std::make_unique<Ovenfly::CGame>(nullptr, nullptr);
  }
  void TearDown() override
  {
    level.reset();
    dispatcher.RemoveHandler(&events);
    if (game)
      game->SetLoadingScreen(nullptr);
    Ulmara::g_pRenderModule = nullptr;
    RestaurantTest::TearDown();
  }

  Ovenfly::SGameParts Parts() override
  {
    Ovenfly::SGameParts parts = AllParts();
    parts.dialogs = [this](Ovenfly::CGameData&) { return dialogs = new StackDialogs(log, "Dialogs"); };
    parts.restaurantLoader = [this](Ovenfly::CGameData&) { return loader = new StepLoader(log, "Loader"); };
    return parts;
  }

  // The files a level of restaurant 4 needs; the named one is left out.
  static constexpr const char* kLevelFiles[] = {"Dishes_Loc04", "Equipment_Loc04", "Ingredients_Loc04",
                                                "Loc04",        "Level_02_Loc04",  "04_Location"};
  void RegisterLevelFiles(const char* missing = "")
  {
    Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
    for (const char* file : kLevelFiles) {
      if (std::string(file) != missing)
        WriteXml(file, std::string(file) + ".xml", "<R/>");
      else if (Ulmara::CResourceBase* resource = manager->FindResource(file))
        manager->RemoveResource(resource);
    }
  }

  // A customer due long after any test ends: the level does not end on its
  // own for want of customers.
  void KeepLevelOpen()
  {
    location->AddCustomerType("Later", "Layout2D:NoLater", false, false, false, false);
    location->m_levelCustomers.push_back(std::make_unique<Ovenfly::CCustomer>(0, location->FindCustomerType("Later")));
    location->m_levelCustomers.back()->m_sCharacterName = "Later";
    location->m_levelCustomers.back()->m_fWaitDelay = 1000.0f;
  }
  // Enters the level as the framework does.
  void Enter()
  {
    level->DeclareResources("");
    level->OnEnter();
  }
  // Frames until the scene shows (at most 10); answers how many it took.
  int RunUntilShown()
  {
    loader->ready = true;
    int frames = 0;
    while (!level->IsSceneShown() && frames < 10) {
      Frame();
      ++frames;
    }
    return frames;
  }
  // One frame of the program; the resource loads it queued end with it.
  void Frame(float dt = 0.1f)
  {
    level->HandleInput(dt);
    level->Update(dt);
    CommitQueuedLoads(Ulmara::CResourceManager::GetInstance());
  }

  std::vector<std::string> Layers() { return LayerNames(render); }
  // Names of the nodes in the layer.
  std::vector<std::string> Nodes(const char* layerName)
  {
    std::vector<std::string> names;
    if (Ulmara::CSceneManager::SLayer* layer = render.GetSceneManager().FindLayer(layerName))
      for (const auto& entry : layer->entries)
        names.push_back(entry.node->m_sName);
    return names;
  }

  Ulmara::CRenderModule render;
  ShownLoadingScreen loading{log, "Loading"};
  EventRecorder events;
  StackDialogs* dialogs = nullptr; // owned by the central object
  StepLoader* loader = nullptr;    // owned by the central object
  std::unique_ptr<Ovenfly::CGame> level;
};
