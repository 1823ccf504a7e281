// The restaurant map: its staged loading, the restaurants' access values and
// tiles, taps on them, the scroll, the menu buttons and leaving.
#include <fstream>

#include "Framework/Core/Assets/ulResourceDescriptorList.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Src/AppStates/ovRestaurantSelection.h"
#include "Src/Dialogs/ovButton.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/ButtonLayouts.h"
#include "Tests/Ovenfly/GameTestSupport.h"
#include "ZarN/ZRenderDevice.h"

namespace {

using namespace Ovenfly;
using namespace ButtonLayouts;
using Strings = std::vector<std::string>;
using Ulmara::Vector2;

// The player's experience level as the heads-up display shows it.
class LevelHUD : public FakePart<IHUD> {
public:
  using FakePart::FakePart;
  int GetLevel() const override { return level; }
  int level = 1;
};

class OpenOffers : public FakePart<IOffersManager> {
public:
  using FakePart::FakePart;
  bool HasOpenOffer() const override { return open; }
  bool HasBonusOffer() const override { return bonus; }
  int GetOffersBadge() const override { return 4; }
  bool open = false;
  bool bonus = false;
};

// Notes the online listeners and can hold the map's load at the wallet.
class ListeningServer : public FakeServer {
public:
  using FakeServer::FakeServer;
  void AddOnlineListener(IOnlineListener*) override { Note("AddListener"); }
  void RemoveOnlineListener(IOnlineListener*) override { Note("RemoveListener"); }
  bool IsWalletStarting() const override { return starting; }
  bool starting = false;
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

Tools::SLayoutObject Role(Tools::SLayoutObject object, const char* role, int place = -1)
{
  object.properties.push_back({"UI_RestSelectionScreenPart", "string", role});
  if (place != -1)
    object.properties.push_back({"PlaceNR", "int", std::to_string(place)});
  return object;
}

Tools::SLayoutObject Marker(const char* role, const char* offset, const char* size)
{
  return Role(Child("Dummy", 0, role, {{"Offset", "Vector2", offset}, {"Size", "Vector2", size}}), role);
}

Tools::SLayoutObject ButtonObject(const char* name, const char* role, int place, const char* offset)
{
  Tools::SLayoutObject object = Role(Child("Layout2D", 15, name, {{"Offset", "Vector2", offset}}), role, place);
  object.record = Tools::AssetRecord("Layout2D:MapButton");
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
    parts.dialogs = [this](CGameData&) { return dialogs = new StackDialogs(log, "Dialogs"); };
    parts.hud = [this](CGameData&) { return hud = new LevelHUD(log, "HUD"); };
    parts.offers = [this](CGameData&) { return offers = new OpenOffers(log, "Offers"); };
    parts.server = [this](CGameData&) { return listening = new ListeningServer(log, "Server"); };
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
    objects.push_back(Role(ButtonLayouts::Sprite("Options", "0.2;0.2", "1.5;0.9", {}), "Button_Options"));
    objects.push_back(ButtonObject("Offers", "Button_Offers", -1, "1.2;0.9"));
    WriteLayout("RestaurantSelection", objects);
    std::ofstream(TestDir() + "/MapList.res")
        << "<R><Layout2D Name='Layout2D:MapButton' FileName='MapButton'/>"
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
  std::unique_ptr<TestMap> map;
  uint32_t savedWidth = 0, savedHeight = 0;
};

TEST_F(RestaurantMap, LoadsOnePhasePerIdleFrameIgnoringInputAndAnnouncesItsKind)
{
  map->DeclareResources("");
  map->OnEnter();
  EXPECT_EQ(game->m_iCurrentAppStateKind, RestaurantSelection);
  EXPECT_EQ(Lines("Loading."), Strings{"Loading.Keep"}) << "coming from the start state";
  // Phases wait while the wallet's start-up runs; the map takes no input.
  listening->starting = true;
  for (int frame = 0; frame < 8; ++frame)
    Frame();
  EXPECT_TRUE(map->IsLoading());
  EXPECT_EQ(events.Count(int(EUserEventType::AppStateLoaded)), 0);
  map->OnPressed({0.0f, 0.0f});
  listening->starting = false;
  Frame();
  EXPECT_FALSE(map->IsLoading());
  const auto loaded = std::find(events.ids.begin(), events.ids.end(), int(EUserEventType::AppStateLoaded));
  ASSERT_NE(loaded, events.ids.end());
  EXPECT_EQ(events.states[size_t(loaded - events.ids.begin())], RestaurantSelection);
  EXPECT_EQ(Lines("SoundLoader.Play"), Strings{"SoundLoader.Play " + std::string("47")});
  EXPECT_EQ(data->mapScreenKind, RestaurantSelection) << "the game restarts on this map";

  // Entering again from another screen shows the loading screen anew; the
  // start sound belongs to the run's first load only.
  map->OnLeave();
  game->m_iCurrentAppStateKind = LocationScreen;
  log.lines.clear();
  const int frames = EnterAndLoad();
  EXPECT_EQ(frames, 5) << "the dictionaries are taken once per run";
  EXPECT_EQ(Lines("Loading."), Strings{"Loading.Anew"});
  EXPECT_TRUE(Lines("SoundLoader.Play").empty());
}

TEST_F(RestaurantMap, AccessFollowsTheUnlockWordAndTheExperienceLevel)
{
  struct Case {
    int restaurant, word, level;
    int access, wordAfter;
  };
  const Case cases[] = {
      {2, 2, 2, 2, 2}, // below its level: locked
      {2, 2, 3, 1, 1}, // level reached: for sale
      {2, 1, 5, 1, 1},
      {2, 0, 1, 0, 0}, // unlocked
      {9, 2, 1, 2, 2},
      {9, 2, 2, 0, 0}, // the slot machine opens by itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.restaurant) + " word " + std::to_string(c.word) + " level " + std::to_string(c.level));
    game->GetSLocation(c.restaurant)->access = 2;
    data->locations[c.restaurant - 1].access = c.word;
    hud->level = c.level;
    map->UpdateLocationAccess(false);
    EXPECT_EQ(game->GetLocationAccess(c.restaurant), c.access);
    EXPECT_EQ(data->locations[c.restaurant - 1].access, c.wordAfter);
  }
}

TEST_F(RestaurantMap, TilesShowTheButtonOfTheirAccessAndTheSlotMachineNeverALockOrPrice)
{
  hud->level = 3;
  data->locations[1].access = 1;
  EnterAndShow();
  EXPECT_TRUE(Shown(Slot(1).play.get()));
  EXPECT_FALSE(Shown(Slot(1).lockedButton.get()));
  EXPECT_TRUE(Shown(Slot(2).forSaleButton.get()));
  EXPECT_FALSE(Shown(Slot(2).play.get()));
  EXPECT_TRUE(Slot(2).forSale[0]->IsVisible());
  EXPECT_FALSE(Slot(2).locked[0]->IsVisible());
  EXPECT_EQ(game->GetLocationAccess(9), 0) << "reached at level 2";
  EXPECT_TRUE(Shown(Slot(9).play.get()));

  game->GetSLocation(9)->access = 2;
  Slot(9).dirty = true;
  map->RefreshRestaurantSlots();
  Frame();
  EXPECT_FALSE(Shown(Slot(9).lockedButton.get()));
  EXPECT_FALSE(Shown(Slot(9).forSaleButton.get()));
  EXPECT_EQ(Slot(9).HitTest({0.0f, -0.5f}), nullptr);
  EXPECT_EQ(map->GetSlot(7), nullptr) << "the stray object made no slot";
}

TEST_F(RestaurantMap, ThePlayButtonTakesSetOneWhenEveryLevelHasAResult)
{
  struct Case {
    int count;
    std::vector<int> results;
    int set;
  };
  const Case cases[] = {
      {0, {}, 1}, {-1, {}, 0}, {2, {1, 3}, 1}, {2, {1, 0}, 0}, {3, {2, 2, -1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    SLocationSave& block = data->locations[0];
    block.mapLevelCount = c.count;
    for (size_t i = 0; i < c.results.size(); ++i)
      block.bestResult[i] = c.results[i];
    EXPECT_EQ(Slot(1).PlaySet(), c.set);
  }
  EXPECT_EQ(Slot(9).PlaySet(), 0) << "the slot machine keeps set 0";
}

TEST_F(RestaurantMap, ALevelCountBeyondTheKeptResultsIsCapped)
{
  SLocationSave& block = data->locations[0];
  block.mapLevelCount = 5000;
  for (int32_t& result : block.bestResult)
    result = 2;
  EXPECT_EQ(Slot(1).PlaySet(), 1);
}

TEST_F(RestaurantMap, AnOpenTileAsksForTheRestaurantInformationOthersForTheUnlockDialog)
{
  hud->level = 3;
  data->locations[1].access = 2;
  game->GetSLocation(2)->access = 1;
  data->locations[1].access = 1;
  EnterAndShow();
  struct Case {
    Vector2 at;
    std::vector<int> dialogs;
  };
  const Case cases[] = {
      {{0.0f, 0.0f}, {22}},  // restaurant 1, open
      {{0.0f, 0.5f}, {34}},  // restaurant 2, for sale
      {{0.0f, -0.5f}, {23}}, // the slot machine
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at.y);
    events = {};
    map->OnPressed(c.at);
    map->OnReleased(c.at);
    EXPECT_EQ(events.DialogsShown(), c.dialogs);
  }
  // Locked: the unlock dialog shows what it takes.
  data->locations[1].access = 2;
  game->GetSLocation(2)->access = 2;
  hud->level = 1;
  Slot(2).dirty = true;
  map->RefreshRestaurantSlots();
  Frame();
  events = {};
  map->OnPressed({0.0f, 0.5f});
  map->OnReleased({0.0f, 0.5f});
  EXPECT_EQ(events.DialogsShown(), std::vector<int>{34});
}

TEST_F(RestaurantMap, AReleaseThatEndsADragReachesNoTile)
{
  EnterAndShow();
  events = {};
  map->OnPressed({0.0f, 0.0f});
  EXPECT_EQ(Scroll().pressedItem, Slot(1).play.get());
  Scroll().OnMove({0.2f, 0.0f});
  EXPECT_TRUE(Scroll().dragging);
  EXPECT_EQ(Scroll().pressedItem, nullptr) << "the drag took the press from the button";
  map->OnReleased({0.2f, 0.0f});
  EXPECT_TRUE(events.DialogsShown().empty());
}

TEST_F(RestaurantMap, AReleaseSpringsBackIntoTheSoftBoundsAndTheOffsetNeverPassesTheHardOnes)
{
  EnterAndShow();
  struct Case {
    float softMin, softMax, offset, drag;
    float rest;
  };
  const Case cases[] = {
      {-1.0f, 1.0f, 0.9f, 0.3f, 1.0f},   // past the left soft bound
      {-1.0f, 1.0f, -0.9f, -0.3f, -1.0f}, // past the right one
      {-1.0f, 1.0f, 0.0f, 0.3f, 0.3f},   // inside: it stays
      {0.4f, 0.4f, -0.5f, -0.3f, 0.4f},  // equal bounds: always that point
      {0.4f, 0.4f, 1.0f, 0.3f, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + " + " + std::to_string(c.drag));
    CRestaurantSelection::SScroll& scroll = Scroll();
    scroll.softMin = c.softMin;
    scroll.softMax = c.softMax;
    scroll.offset = c.offset;
    scroll.current = scroll.target = {0.0f, 0.0f};
    scroll.OnPress({0.0f, 0.0f});
    scroll.OnMove({c.drag, 0.0f});
    for (int i = 0; i < 30; ++i) {
      scroll.Step();
      EXPECT_GE(scroll.offset, scroll.minOffset);
      EXPECT_LE(scroll.offset, scroll.maxOffset);
    }
    EXPECT_TRUE(scroll.OnRelease({c.drag, 0.0f}));
    for (int i = 0; i < 60; ++i)
      scroll.Step();
    EXPECT_NEAR(scroll.offset, c.rest, 0.01f);
  }
  // A fling far beyond the map stops at its hard bound.
  CRestaurantSelection::SScroll& scroll = Scroll();
  scroll.softMin = -5.0f;
  scroll.softMax = 5.0f;
  for (int i = 0; i < 20; ++i) {
    scroll.OnPress({0.0f, 0.0f});
    scroll.OnMove({1.0f, 0.0f});
    scroll.OnRelease({1.0f, 0.0f});
    for (int j = 0; j < 30; ++j)
      scroll.Step();
  }
  EXPECT_FLOAT_EQ(scroll.offset, scroll.maxOffset);
  EXPECT_FLOAT_EQ(scroll.maxOffset, 2.0f);
}

TEST_F(RestaurantMap, APressWhileTheAutomaticScrollMovesInterruptsIt)
{
  EnterAndLoad();
  Frame(); // the loading screen goes and the automatic scroll starts
  CRestaurantSelection::SScroll& scroll = Scroll();
  ASSERT_TRUE(map->GetScrollDelegate().active);
  EXPECT_FLOAT_EQ(scroll.offset, -0.5f) << "from the initial position";
  EXPECT_FLOAT_EQ(scroll.speed, 0.15f);
  Frame();
  EXPECT_NEAR(scroll.offset, -0.5f + 0.015f, 1e-5f) << "at most 0.015 a frame";
  scroll.OnPress({0.0f, 0.0f});
  EXPECT_FALSE(map->GetScrollDelegate().active);
  EXPECT_FLOAT_EQ(scroll.speed, 1.0f);
}

TEST_F(RestaurantMap, WhileADialogIsOpenPressesAreIgnoredUntilTheLastOneCloses)
{
  EnterAndShow();
  CRestaurantSelection::SScroll& scroll = Scroll();
  dialogs->open = {18, 2};
  dispatcher.Send(int(EUserEventType::DialogLoaded));
  scroll.OnPress({0.0f, 0.0f});
  EXPECT_FALSE(scroll.pressed);
  dialogs->open = {18};
  dispatcher.Send(int(EUserEventType::DialogClosed));
  scroll.OnPress({0.0f, 0.0f});
  EXPECT_FALSE(scroll.pressed) << "one is still open";
  dialogs->open.clear();
  dispatcher.Send(int(EUserEventType::DialogClosed));
  scroll.OnPress({0.0f, 0.0f});
  EXPECT_TRUE(scroll.pressed);
}

TEST_F(RestaurantMap, WithNoOpenOfferTheOffersButtonIsHiddenWithNoBadge)
{
  EnterAndShow();
  CButton* button = map->GetMenuButton(3);
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->IsVisible());
  offers->open = offers->bonus = true;
  dispatcher.Send(int(EUserEventType::OffersRefresh));
  EXPECT_TRUE(button->IsVisible());
  offers->open = false;
  dispatcher.Send(int(EUserEventType::OfferTimeEnded));
  EXPECT_FALSE(button->IsVisible());
  EXPECT_EQ(map->GetButtonPosition(4).x, 0.0f);
  EXPECT_EQ(map->GetButtonPosition(7).y, 0.0f);
}

TEST_F(RestaurantMap, UnlockingPaysTheSaleOrTheRegularPrice)
{
  struct Case {
    int stateId;
    uint32_t coins, gems;
  };
  for (const Case& c : {Case{1, 1000 - 20, 50}, Case{-1, 1000 - 200, 50 - 2}}) {
    SCOPED_TRACE(c.stateId);
    data->coins = 1000;
    data->gems = 50;
    data->locations[1].access = 1;
    game->GetSLocation(2)->access = 1;
    EnterAndShow();
    CDialogArg arg;
    arg.m_iDialogId = 2;
    arg.m_iStateId = c.stateId;
    dispatcher.Send(int(EUserEventType::UnlockLocation), &arg);
    EXPECT_EQ(data->coins, c.coins);
    EXPECT_EQ(data->gems, c.gems);
    EXPECT_EQ(data->locations[1].access, 0);
    // The tile changes once its pictures are loaded.
    Frame();
    Frame();
    EXPECT_TRUE(Shown(Slot(2).play.get()));
    map->OnLeave();
  }
}

TEST_F(RestaurantMap, AfterExitGameTheNextUpdateMovesOnAndThatLeaveDropsTheListener)
{
  EnterAndShow();
  EXPECT_EQ(Lines("Server.", "Listener"), Strings{"Server.AddListener"});
  // An ordinary leave keeps the listener and the next entry adds none.
  map->OnLeave();
  EnterAndShow();
  EXPECT_EQ(Lines("Server.", "Listener"), Strings{"Server.AddListener"});
  map->commands.clear();
  dispatcher.Send(int(EUserEventType::ExitGame));
  EXPECT_TRUE(map->commands.empty()) << "nothing happens inside the event";
  Frame();
  EXPECT_EQ(map->commands, std::vector<int>{Ulmara::CApplicationEvent::NextState});
  EXPECT_EQ(map->GetLeaveMode(), CRestaurantSelection::LeaveExit);
  map->OnLeave();
  EXPECT_EQ(Lines("Server.", "Listener"), (Strings{"Server.AddListener", "Server.RemoveListener"}));
}

TEST_F(RestaurantMap, TheRestaurantScreenIsReachedWithLeaveModeTwo)
{
  EnterAndShow();
  auto location = std::make_unique<TestMap>();
  location->Register(5);
  game->m_pLocationState = location.get();
  CDialogArg arg;
  arg.m_iStateId = LocationScreen;
  dispatcher.Send(int(EUserEventType::ShowAppState), &arg);
  EXPECT_EQ(map->GetLeaveMode(), CRestaurantSelection::LeaveToRestaurant);
  EXPECT_EQ(map->commands, (std::vector<int>{Ulmara::CApplicationEvent::AppendState,
                                             Ulmara::CApplicationEvent::NextState}));
  game->m_pLocationState = nullptr;
}

} // namespace
