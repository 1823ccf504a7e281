#pragma once
// A restaurant map of three restaurants with its menu buttons, the parts it
// talks to as fakes, and frames that load it.
#include <fstream>
#include <set>

#include "Framework/Core/Assets/ulResourceDescriptorList.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Src/Dialogs/Kit/ovButtonRenderer.h"
#include "Src/AppStates/ovRestaurantSelection.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/ButtonLayouts.h"
#include "Tests/Ovenfly/GameTestSupport.h"
#include "Tests/Ovenfly/RvsWrapperSupport.h"
#include "ZarN/ZRenderDevice.h"
#include "Tests/Common/NullManagers.h"

namespace RestaurantMapFixture {

using namespace Ovenfly;
using namespace ButtonLayouts;
using Strings = std::vector<std::string>;
using Ulmara::Vector2;

// The player's experience level as the heads-up display shows it.
class LevelHUD : public FakePart<NullHUD> {
public:
  using FakePart::FakePart;
  int GetLevel() const override { return level; }
  bool IsCountingCoins() const override { return countingCoins; }
  bool IsCountingExperience() const override { return countingExperience; }
  int level = 1;
  bool countingCoins = false, countingExperience = false;
};

class OpenOffers : public FakePart<NullOffersManager> {
public:
  using FakePart::FakePart;
  bool HasOpenOffer() const override { return open; }
  bool HasBonusOffer() const override { return bonus; }
  int GetOffersBadge() const override { return 4; }
  // The sales of restaurants 3, 5 and 6: a restaurant in the set runs one.
  bool IsSaleRunning(int location) const override { return sales.count(location) != 0; }
  void CloseAllOffers() override
  {
    sales.clear();
    open = false;
    Note("CloseAll");
  }
  void OpenSale(int location) override
  {
    sales.insert(location);
    Note("OpenSale " + std::to_string(location));
  }
  bool open = false;
  bool bonus = false;
  std::set<int> sales;
};

// The dialogs, noting what the map hands the holiday and offer pop-ups.
class MapDialogs : public StackDialogs {
public:
  using StackDialogs::StackDialogs;
  void RefreshHolidayOccasion(const char* occasion) override { Note(std::string("Holiday ") + occasion); }
  void RunOfferPopupFlow() override { Note("OfferPopup"); }
  void ShowComingSoon(bool forMap) override { Note(forMap ? "ComingSoon map" : "ComingSoon restaurant"); }
};

// Notes the online listeners and can hold the map's load at the wallet.
class ListeningServer : public FakeServer {
public:
  using FakeServer::FakeServer;
  void AddOnlineListener(IOnlineListener*) override { Note("AddListener"); }
  void RemoveOnlineListener(IOnlineListener*) override { Note("RemoveListener"); }
  bool IsWalletStarting() const override { return starting; }
  void Update(float dt) override { updates.push_back(dt); }
  int GetLocationOfferId() const override { return offerId; }
  void SetCurrentSale(int location) override { Note("CurrentSale " + std::to_string(location)); }
  std::string GetShopValue() const override { return shopValue; }
  bool CanDownloadContentPack(const char*) const override { return true; }
  bool DownloadContentPack(const char* pack) override
  {
    Note(std::string("Download ") + pack);
    return false;
  }
  bool starting = false;
  std::vector<float> updates;
  int offerId = 0;
  std::string shopValue;
};

// A loading screen with an opacity, shown again either anew or as it is.
class FadingLoadingScreen : public ShownLoadingScreen {
public:
  using ShownLoadingScreen::ShownLoadingScreen;
  void ShowKeepingOpacity(const char*) override
  {
    shown = true;
    Note("Keep");
  }
  void ShowOnLayer(const char*) override
  {
    shown = true;
    opacity = 1.0f;
    Note("Anew");
  }
  void Hide() override
  {
    shown = false;
    opacity = 0.0f;
  }
  float GetOpacity() const override { return opacity; }
  float opacity = 0.6f;
};

// The map with its application commands noted instead of sent.
class TestMap : public CRestaurantSelection {
public:
  TestMap() : CRestaurantSelection(nullptr, nullptr, RestaurantSelection) {}
  void PostAppCommand(const Ulmara::CApplicationEvent& command) override { commands.push_back(command.type); }
  // As the application numbers its registered states.
  void Register(int index) { m_iIndex = index; }
  std::vector<int> commands;
};

// Event ids with the state id and the dialog id of their dialog arguments.
struct MapEvents : Ulmara::IEventHandler {
  void OnEvent(const Ulmara::SEvent* event) override
  {
    ids.push_back(event->id);
    const auto* arg = event->args && event->args->m_iKind == CDialogArg::kKind
                          ? static_cast<const CDialogArg*>(event->args)
                          : nullptr;
    states.push_back(arg ? arg->m_iStateId : -1);
    dialogs.push_back(arg ? arg->m_iDialogId : -1);
  }
  int Count(int id) const { return int(std::count(ids.begin(), ids.end(), id)); }
  std::vector<int> DialogsShown() const
  {
    std::vector<int> shown;
    for (size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == int(EUserEventType::ShowDialog))
        shown.push_back(dialogs[i]);
    return shown;
  }
  std::vector<int> ids, states, dialogs;
};

inline Tools::SLayoutObject Role(Tools::SLayoutObject object, const char* role, int place = -1)
{
  object.properties.push_back({"UI_RestSelectionScreenPart", "string", role});
  if (place != -1)
    object.properties.push_back({"PlaceNR", "int", std::to_string(place)});
  return object;
}

inline Tools::SLayoutObject Marker(const char* role, const char* offset, const char* size, int place = -1)
{
  return Role(Child("Dummy", 0, role, {{"Offset", "Vector2", offset}, {"Size", "Vector2", size}}), role, place);
}

inline Tools::SLayoutObject ButtonObject(const char* name, const char* role, int place, const char* offset,
                                         const char* layout = "Layout2D:MapButton")
{
  Tools::SLayoutObject object = Role(Child("Layout2D", 15, name, {{"Offset", "Vector2", offset}}), role, place);
  object.record = Tools::AssetRecord(layout);
  return object;
}

// The map "RestaurantSelection" of restaurants 1, 2 and 9, 6 units wide
// with soft bounds 1.0 inside its edges, seen at aspect 1 (the test screen):
// the offset runs from -2 to 2 and springs back into -1 to 1. Each
// restaurant's buttons of all three access values lie about its spot:
// restaurant 1 at (0, 0), restaurant 2 at (0, 0.5), restaurant 9 at (0, -0.5).
class RestaurantMap : public RestaurantTest {
protected:
  SGameParts Parts() override
  {
    SGameParts parts = AllParts();
    parts.dialogs = [this](CGameData&) { return dialogs = new MapDialogs(log, "Dialogs"); };
    parts.hud = [this](CGameData&) { return hud = new LevelHUD(log, "HUD"); };
    parts.offers = [this](CGameData&) { return offers = new OpenOffers(log, "Offers"); };
    parts.server = [this](CGameData&) { return listening = new ListeningServer(log, "Server"); };
    // The game's own, which the map's scene draws its interactive buttons with.
    parts.buttonRenderer = [](CGameData&) -> IGamePart* { return new CButtonRenderer(); };
    return parts;
  }
  void SetUp() override
  {
    RestaurantTest::SetUp();
    savedWidth = Zarn::g_Device.backBufferWidth;
    savedHeight = Zarn::g_Device.backBufferHeight;
    Zarn::g_Device.backBufferWidth = Zarn::g_Device.backBufferHeight = 720;
    game->Init();
    Ulmara::g_pRenderModule = &render;
    game->SetLoadingScreen(&loading);
    dispatcher.AddGlobalHandler(&events);
    WriteMapFiles();
    map = std::make_unique<TestMap>();
    SSelectionMapEntry entry;
    entry.name = "RestaurantSelection";
    entry.kind = RestaurantSelection;
    entry.state = map.get();
    entry.xpLevel = 1;
    game->GetAppStateEntries().push_back(entry);
    data->locations[1].access = 2;
    data->locations[8].access = 2;
    for (const auto& [nr, level] : {std::pair{1, 1}, {2, 3}, {9, 2}}) {
      SLocation record;
      record.Nr = nr;
      record.XPLevel = level;
      record.CostCoins = 100 * nr;
      record.CostGems = nr;
      record.CostOfferCoins = 10 * nr;
      record.CostOfferGems = 0;
      record.appState = &game->GetAppStateEntries().back();
      game->AddSLocation(record);
    }
    map->CreateRestaurantSlots();
    log.lines.clear();
  }
  void TearDown() override
  {
    map.reset();
    backend.reset();
    dispatcher.RemoveHandler(&events);
    game->SetLoadingScreen(nullptr);
    game->GetAppStateEntries().clear();
    Ulmara::g_pRenderModule = nullptr;
    g_bMapLoadedOnce = false;
    Zarn::g_Device.backBufferWidth = savedWidth;
    Zarn::g_Device.backBufferHeight = savedHeight;
    RestaurantTest::TearDown();
  }

  void WriteLayout(const char* name, const std::vector<Tools::SLayoutObject>& objects)
  {
    Tools::SLayoutFile file;
    file.xmlObjects = objects;
    std::ofstream(TestDir() + "/" + name + ".2dl") << Tools::MakeLayoutDescriptor(file);
  }
  void WriteMapFiles()
  {
    WriteLayout("PanelButton", {ButtonLayouts::Sprite("Face", "0.3;0.2", "0;0", {{"UI_State", "string", "Available"}})});
    WriteLayout("MapButton", {ButtonLayouts::Sprite("Face", "0.3;0.2", "0;0", {}),
                              ButtonLayouts::Sprite("Done", "0.3;0.2", "0;0", {{"UI_SetID", "int", "1"}, {"UI_State", "string", "Available"}})});
    std::vector<Tools::SLayoutObject> objects = {
        Marker("BackgroundSize", "0;0", "6;2"),
        Marker("LeftSoftBoundary", "-2.1;0", "0.2;2"),
        Marker("RightSoftBoundary", "2.1;0", "0.2;2"),
        Marker("InitialScrollPosition", "0.5;0", "0;0"),
        Marker("DefaultScrollPosition", "-0.5;0", "0;0"),
        Role(ButtonLayouts::Sprite("House1", "0.5;0.5", "0;0", {}), "Restaurant_Unlocked", 1),
        Role(ButtonLayouts::Sprite("House2", "0.5;0.5", "0;0.5", {}), "Restaurant_Locked", 2),
        Role(ButtonLayouts::Sprite("House2Sale", "0.5;0.5", "0;0.5", {}), "Restaurant_ForSale", 2),
        // A restaurant of no map of this content: left out.
        Role(ButtonLayouts::Sprite("Stray", "0.5;0.5", "0;0", {}), "Restaurant_Locked", 7),
    };
    for (const auto& [place, y] : {std::pair{1, "0"}, {2, "0.5"}, {9, "-0.5"}}) {
      const std::string at = std::string("0;") + y;
      for (const char* role : {"Button_Play", "Button_ForSale", "Button_Locked"})
        objects.push_back(ButtonObject((std::string(role) + std::to_string(place)).c_str(), role, place, at.c_str()));
    }
    // The menu row: options, offers, achievements from the right.
    objects.push_back(ButtonObject("Options", "Button_Options", 1, "1.5;0.9"));
    objects.push_back(ButtonObject("Offers", "Button_Offers", 2, "1.2;0.9"));
    objects.push_back(ButtonObject("Achievements", "Button_Achievments", 3, "0.9;0.9"));
    objects.push_back(ButtonObject("Merchandise", "Button_Merchandise", 4, "0.6;0.9"));
    // The panel's two places slide in from the right edge; the shop takes
    // the first, the loot box the second.
    for (const auto& [place, y] : {std::pair{1, "-0.8"}, {2, "-0.5"}}) {
      objects.push_back(Marker("InteractiveButtonDummyStart", (std::string("2.5;") + y).c_str(), "0;0", place));
      objects.push_back(Marker("InteractiveButtonDummyEnd", (std::string("1.5;") + y).c_str(), "0;0", place));
    }
    objects.push_back(ButtonObject("Shop", "Button_Shop", 1, "1.5;-0.8", "Layout2D:PanelButton"));
    objects.push_back(ButtonObject("LootBox", "Lootbox_Button", 2, "1.5;-0.5", "Layout2D:PanelButton"));
    // One logo per language.
    for (const char* language : {"en", "de"})
      objects.push_back(Role(ButtonLayouts::Sprite((std::string("Logo_") + language).c_str(), "0.4;0.2", "-1.5;0.9",
                                                   {{"UI_LangSelectionFlag", "string", language}}),
                             "Logo"));
    WriteLayout("RestaurantSelection", objects);
    std::ofstream(TestDir() + "/MapList.res")
        << "<R><Layout2D Name='Layout2D:MapButton' FileName='MapButton'/>"
           "<Layout2D Name='Layout2D:PanelButton' FileName='PanelButton'/>"
           "<Layout2D Name='Layout2D:RestaurantSelection' FileName='RestaurantSelection'/></R>";
    std::ofstream(TestDir() + "/Map.res") << "<R><ResourceList Name='RestaurantSelection' FileName='MapList'/></R>";
    Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
    manager->AddLoader(new Ulmara::CResourceDescriptorList::Loader(manager));
    manager->AddResourceList("Map.res", nullptr);
  }

  void Frame(float dt = 0.1f)
  {
    map->HandleInput(dt);
    map->Update(dt);
    CommitQueuedLoads(Ulmara::CResourceManager::GetInstance());
  }
  // Enters and runs frames until the map takes input (at most 20).
  int EnterAndLoad()
  {
    map->DeclareResources("");
    map->OnEnter();
    int frames = 0;
    while (map->IsLoading() && frames < 20) {
      Frame();
      ++frames;
    }
    return frames;
  }
  // Loaded, the loading screen gone, the tiles in place and the map still
  // at offset 0.
  void EnterAndShow()
  {
    EnterAndLoad();
    Frame();
    Frame();
    ASSERT_FALSE(loading.shown);
    CRestaurantSelection::SScroll& scroll = Scroll();
    map->GetScrollDelegate().End(scroll);
    scroll.Step();
    scroll.offset = 0.0f;
    scroll.current = scroll.target = {0.0f, 0.0f};
  }
  // The logged lines with the prefix that hold the word.
  Strings Lines(const std::string& prefix, const std::string& word = "") const
  {
    Strings lines;
    for (const std::string& line : RestaurantTest::Lines(prefix))
      if (line.find(word) != std::string::npos)
        lines.push_back(line);
    return lines;
  }
  CRestaurantSelection::SScroll& Scroll() { return map->GetScroll(); }
  CRestaurantSelection::SRestaurantSlot& Slot(int nr) { return *map->GetSlot(nr); }
  static bool Shown(CButton* button) { return button && button->IsVisible(); }

  Ulmara::CRenderModule render;
  FadingLoadingScreen loading{log, "Loading"};
  MapEvents events;
  StackDialogs* dialogs = nullptr;    // owned by the central object
  LevelHUD* hud = nullptr;            // owned by the central object
  OpenOffers* offers = nullptr;       // owned by the central object
  ListeningServer* listening = nullptr; // owned by the central object
  // The backend's offers: a shop offer, the loot box, content packs.
  std::unique_ptr<RvsOfflineBackend> backend = std::make_unique<RvsOfflineBackend>(
      ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::unique_ptr<TestMap> map;
  uint32_t savedWidth = 0, savedHeight = 0;
};

} // namespace RestaurantMapFixture
