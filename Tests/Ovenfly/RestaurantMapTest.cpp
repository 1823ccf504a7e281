// The restaurant map: its staged loading, the restaurants' access values and
// tiles, taps on them, the scroll, the menu buttons and leaving.
#include "Tests/Ovenfly/RestaurantMapFixture.h"

#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Src/Dialogs/Progress/ovLevelUpDialog.h"
#include "Src/Game/ovDialogIDs.h"
#include "Tests/Framework/ResourceTestSupport.h"

#include <algorithm>

using namespace RestaurantMapFixture;

namespace {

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
  // The wallet's exchange runs on the frames' time, or its timers never
  // run out.
  ASSERT_FALSE(listening->updates.empty());
  for (const float dt : listening->updates)
    EXPECT_FLOAT_EQ(dt, 0.1f);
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

// Back from a restaurant of the map, the map shows at once where that
// restaurant stands, centred as far as the soft bounds allow, and stays
// there; from elsewhere, or from a restaurant of another map, the
// automatic scroll runs from the initial place to the default one.
TEST_F(RestaurantMap, BackFromARestaurantTheMapRestsAtItAtOnce)
{
  // Restaurant 1 at 1.5, restaurant 2 at 2.5 beyond the soft bound at 2.
  Tools::SLayoutFile file;
  file.xmlObjects = {Marker("BackgroundSize", "0;0", "8;2"), Marker("LeftSoftBoundary", "-3.1;0", "0.2;2"),
                     Marker("RightSoftBoundary", "3.1;0", "0.2;2"),
                     Marker("InitialScrollPosition", "0.5;0", "0;0"), Marker("DefaultScrollPosition", "-0.5;0", "0;0"),
                     Role(ButtonLayouts::Sprite("House1", "0.5;0.5", "1.5;0", {}), "Restaurant_Unlocked", 1),
                     Role(ButtonLayouts::Sprite("House2", "0.5;0.5", "2.5;0", {}), "Restaurant_Unlocked", 2)};
  std::ofstream(TestDir() + "/RestaurantSelection.2dl") << Tools::MakeLayoutDescriptor(file);
  struct Case {
    const char* from;
    int kind, restaurant;
    bool rests;
    float offset;
  };
  const Case cases[] = {
      {"the level", GameScreen, 1, true, -1.5f},
      {"the kitchen", LocationScreen, 2, true, -2.0f},
      {"the interior", EnvUpgrades, 1, true, -1.5f},
      {"the start", StartScreen, 1, false, -0.5f},
      {"another map's restaurant", GameScreen, 7, false, -0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    game->m_iCurrentAppStateKind = c.kind;
    game->m_iCurrentLocation = c.restaurant;
    EnterAndLoad();
    Frame(); // the loading screen goes
    CRestaurantSelection::SScroll& scroll = Scroll();
    EXPECT_EQ(map->GetScrollDelegate().active, !c.rests);
    EXPECT_FLOAT_EQ(scroll.offset, c.offset);
    for (int i = 0; i < 100; ++i)
      Frame();
    EXPECT_NEAR(scroll.offset, c.rests ? c.offset : 0.5f, 0.002f) << "where it rests";
    map->OnLeave();
  }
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

// A house out of the scroll's reach is neither loaded nor shown; it loads
// and shows as the scroll comes within a screen of it, is given back once
// the scroll is more than two screens away, and loads again on the way back.
TEST_F(RestaurantMap, AHouseOutOfReachLoadsOnApproachAndIsGivenBackWhenFar)
{
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  if (!manager->GetLoader("Texture"))
    manager->AddLoader(new ProbeLoader("Texture", "", ".bmp"));
  auto house = [](const char* name, const char* offset, const char* texture, const char* role, int place) {
    Tools::SLayoutObject object = ButtonLayouts::Sprite(name, "2;2", offset, {});
    object.imageSource = Tools::SLayoutImageSource{"FromTexture", 1, {{"Asset", "Asset", texture}}, {}};
    return Role(object, role, place);
  };
  std::ofstream(TestDir() + "/Houses.res") << "<R><Texture Name='Texture:HouseNear' FileName='HouseNear' Load='False'/>"
                                              "<Texture Name='Texture:HouseFar' FileName='HouseFar' Load='False'/></R>";
  manager->AddResourceList("Houses.res", nullptr);
  Tools::SLayoutFile file;
  file.xmlObjects = {Marker("BackgroundSize", "10;0", "26;2"), Marker("LeftSoftBoundary", "-2.9;0", "0.2;2"),
                     Marker("RightSoftBoundary", "22.9;0", "0.2;2"),
                     house("HouseNear", "0;0", "Texture:HouseNear", "Restaurant_Unlocked", 1),
                     house("HouseFar", "12;0", "Texture:HouseFar", "Restaurant_Locked", 2)};
  std::ofstream(TestDir() + "/RestaurantSelection.2dl") << Tools::MakeLayoutDescriptor(file);
  EnterAndShow();
  ASSERT_EQ(Slot(2).locked.size(), 1u);
  IObject* farHouse = Slot(2).locked[0];
  IObject* nearHouse = Slot(1).unlocked.at(0);
  Ulmara::CResourceBase* nearTexture = manager->FindResource("Texture:HouseNear");
  Ulmara::CResourceBase* farTexture = manager->FindResource("Texture:HouseFar");
  ASSERT_TRUE(nearTexture && farTexture);
  EXPECT_TRUE(nearTexture->IsLoaded());
  EXPECT_TRUE(nearHouse->IsVisible());
  EXPECT_FALSE(farTexture->IsLoaded()) << "loaded while more than a screen away";
  EXPECT_FALSE(farHouse->IsVisible());

  CRestaurantSelection::SScroll& scroll = Scroll();
  auto scrollTo = [&](float offset) {
    scroll.offset = offset;
    scroll.Apply();
    for (int i = 0; i < 3; ++i)
      Frame();
  };
  // The view is as wide as high, x from −1 − offset to 1 − offset.
  scrollTo(-7.9f); // the reach ends at 10.9, short of the far house's edge
  EXPECT_FALSE(farTexture->IsLoaded());
  scrollTo(-8.5f);
  EXPECT_TRUE(farTexture->IsLoaded());
  EXPECT_TRUE(farHouse->IsVisible());

  scrollTo(-6.5f); // out of reach, but within two screens of the far house: kept
  EXPECT_TRUE(farTexture->IsLoaded());
  scrollTo(0.0f);
  EXPECT_FALSE(farTexture->IsLoaded()) << "kept more than two screens away";
  EXPECT_FALSE(farHouse->IsVisible());
  scrollTo(-8.5f);
  EXPECT_TRUE(farTexture->IsLoaded()) << "not loaded again on the way back";
  EXPECT_TRUE(farHouse->IsVisible());
  EXPECT_FALSE(nearTexture->IsLoaded()) << "the near house kept more than two screens away";

  map->OnLeave();
  manager->UnloadUnused();
  EXPECT_FALSE(farTexture->IsLoaded());
}

TEST_F(RestaurantMap, TheGamesMapNodeIsDrawnOnTheMapLayerAndEmptiedOnLeaving)
{
  Ulmara::CRenderNode& node = game->GetMapNode();
  struct : Ulmara::IRenderer {
    void Render() override {}
  } picture;
  node.Hide();
  node.m_renderers.push_back(&picture);
  EnterAndShow();
  const Ulmara::CSceneManager::SLayer* layer = render.GetSceneManager().FindLayer("RestaurantSelection");
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(std::any_of(layer->entries.begin(), layer->entries.end(),
                          [&](const auto& entry) { return entry.node == &node; }));
  EXPECT_TRUE(node.IsDrawn());
  map->OnLeave();
  EXPECT_TRUE(node.m_renderers.empty());
}

TEST_F(RestaurantMap, ABuiltMapOpensTheCloudSignInPromptALevelUpLeftPendingOnce)
{
  CLevelUpDialog levelUp(game.get());
  dialogs->built[Ovenfly::EDialogID::LevelUpXp] = &levelUp;
  levelUp.SetCloudSignInPending(true);
  EnterAndLoad();
  EXPECT_EQ(events.DialogsShown(), std::vector<int>{Ovenfly::EDialogID::CloudSignIn});
  EXPECT_FALSE(levelUp.IsCloudSignInPending());
  map->OnLeave();
  events.ids.clear();
  events.dialogs.clear();
  EnterAndLoad();
  EXPECT_TRUE(events.DialogsShown().empty()) << "taken by the first map";
  dialogs->built.clear();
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

// A plain picture whose texture loads only when asked for by itself waits
// hidden and unloaded until the scroll comes within a screen of it, shows
// once loaded, and is given up with the map.
// A restaurant still to come shows its button from the start, and a tap on
// it opens the coming-soon notice.
TEST_F(RestaurantMap, AComingSoonButtonIsShownOnceTheMapShowsAndOpensTheNotice)
{
  Tools::SLayoutObject soon = ButtonObject("Soon", "Button_ComingSoon", -1, "0.8;0");
  soon.properties.push_back({"UI_ID", "int", "1"});
  Tools::SLayoutFile file;
  file.xmlObjects = {Marker("BackgroundSize", "0;0", "6;2"), Marker("LeftSoftBoundary", "-2.1;0", "0.2;2"),
                     Marker("RightSoftBoundary", "2.1;0", "0.2;2"), soon};
  std::ofstream(TestDir() + "/RestaurantSelection.2dl") << Tools::MakeLayoutDescriptor(file);
  EnterAndShow();
  auto* resource = dynamic_cast<Ulmara::CResourceLayout2D*>(
      Ulmara::CResourceManager::GetInstance()->FindResource("Layout2D:RestaurantSelection"));
  ASSERT_TRUE(resource && resource->GetLayout());
  IObject* face = nullptr;
  for (int i = 0; i < resource->GetLayout()->GetObjectCount(); ++i) {
    auto* scene = dynamic_cast<Ulmara::Layout::CSceneObject*>(resource->GetLayout()->GetObject(i));
    if (scene && scene->GetLayout() && scene->GetLayout()->GetObjectCount() > 0)
      face = scene->GetLayout()->GetObject(0);
  }
  ASSERT_NE(face, nullptr);
  EXPECT_TRUE(face->IsVisible()) << "the button's face, before any press";
  map->OnPressed({0.8f, 0.0f});
  map->OnReleased({0.8f, 0.0f});
  EXPECT_EQ(Lines("Dialogs", "ComingSoon"), Strings{"Dialogs.ComingSoon restaurant"});
}

TEST_F(RestaurantMap, AFarPictureLoadsAsTheScrollNearsItAndShowsOnceLoaded)
{
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  if (!manager->GetLoader("Texture"))
    manager->AddLoader(new ProbeLoader("Texture", "", ".bmp"));
  auto picture = [](const char* name, const char* offset, const char* texture) {
    Tools::SLayoutObject object = ButtonLayouts::Sprite(name, "2;2", offset, {});
    object.imageSource = Tools::SLayoutImageSource{"FromTexture", 1, {{"Asset", "Asset", texture}}, {}};
    return object;
  };
  // The map's list was read with the fixture's layout: the pictures' textures
  // come with a list of their own.
  std::ofstream(TestDir() + "/Far.res") << "<R><Texture Name='Texture:Near' FileName='Near' Load='False'/>"
                                           "<Texture Name='Texture:Far' FileName='Far' Load='False'/></R>";
  manager->AddResourceList("Far.res", nullptr);
  Tools::SLayoutFile file;
  file.xmlObjects = {Marker("BackgroundSize", "10;0", "26;2"), Marker("LeftSoftBoundary", "-2.9;0", "0.2;2"),
                     Marker("RightSoftBoundary", "22.9;0", "0.2;2"), picture("Near", "2;0", "Texture:Near"),
                     picture("Far", "12;0", "Texture:Far")};
  std::ofstream(TestDir() + "/RestaurantSelection.2dl") << Tools::MakeLayoutDescriptor(file);
  EnterAndShow();
  auto* resource = dynamic_cast<Ulmara::CResourceLayout2D*>(manager->FindResource("Layout2D:RestaurantSelection"));
  ASSERT_TRUE(resource && resource->GetLayout());
  IObject *nearPicture = nullptr, *farPicture = nullptr;
  for (int i = 0; i < resource->GetLayout()->GetObjectCount(); ++i) {
    IObject* object = resource->GetLayout()->GetObject(i);
    const std::string name = object->GetName() ? object->GetName() : "";
    (name == "Near" ? nearPicture : name == "Far" ? farPicture : object) = object;
  }
  ASSERT_TRUE(nearPicture && farPicture);
  Ulmara::CResourceBase* nearTexture = manager->FindResource("Texture:Near");
  Ulmara::CResourceBase* farTexture = manager->FindResource("Texture:Far");
  ASSERT_TRUE(nearTexture && farTexture);
  // The screen is as wide as high: the view shows x from −1 to 1, and a
  // screen beyond reaches 3, where the near one begins.
  EXPECT_TRUE(nearTexture->IsLoaded());
  EXPECT_TRUE(nearPicture->IsVisible());
  EXPECT_FALSE(farTexture->IsLoaded());
  EXPECT_FALSE(farPicture->IsVisible());

  CRestaurantSelection::SScroll& scroll = Scroll();
  scroll.offset = -7.9f; // the reach ends at 10.9, short of the far one's edge
  scroll.Apply();
  Frame();
  EXPECT_FALSE(farTexture->IsLoaded());
  scroll.offset = -8.5f;
  scroll.Apply();
  EXPECT_FALSE(farPicture->IsVisible()) << "shown before its texture loaded";
  Frame();
  Frame();
  EXPECT_TRUE(farTexture->IsLoaded());
  EXPECT_TRUE(farPicture->IsVisible());

  map->OnLeave();
  manager->UnloadUnused();
  EXPECT_FALSE(farTexture->IsLoaded());
  EXPECT_FALSE(nearTexture->IsLoaded());
}
