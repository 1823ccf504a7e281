// The restaurant screen: entering, loading behind the loading screen, the
// arrival dialog, its events and its way to the level.
#include "Tests/Ovenfly/GameTestSupport.h"

#include "Src/AppStates/ovLocation.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "Tools/GameXmlWriter.h"
#include "ZarN/ZInput.h"
#include "Tests/Common/NullManagers.h"

namespace {

using namespace Ovenfly;

using Strings = std::vector<std::string>;

// A tutorials manager that notes the pointer it hears.
class PointerTutorials : public FakePart<NullTutorialsManager> {
public:
  using FakePart::FakePart;
  bool OnPointerDown(const Ulmara::Vector2&) override
  {
    // Lands in the shared log as "Tutorials.Down", the prefix being the name that Parts() gives
    // this manager.
    Note("Down");
    return false;
  }
};

// The restaurant screen over restaurant 4 with fakes for the managers; the
// experience table needs 100 XP from level 1 to 2.
class RestaurantScreen : public RestaurantTest {
protected:
  // The screen is built last, when the render module, the loading screen and the event recorder
  // are already in place. It is only constructed here; each test enters it itself, mostly through
  // EnterAndLoad().
  void SetUp() override
  {
    RestaurantTest::SetUp();
    Tools::GameConfigXml config;
    config.xpLevels = {{{"Nr", "1"}, {"XP", "0"}}, {{"Nr", "2"}, {"XP", "100"}}, {{"Nr", "3"}, {"XP", "200"}}};
    SetConfig(config);
    game->Init();
    Ulmara::g_pRenderModule = &render;
    game->SetLoadingScreen(&loading);
    dispatcher.AddGlobalHandler(&events);
    screen = std::make_unique<CLocation>(nullptr, nullptr);
  }
  // Runs in the reverse direction of SetUp: the screen goes while the central object still exists.
  // The recorder, the loading screen and the render module are members of the fixture, so they are
  // unhooked before the base class tears down the rest. The check on game is needed because a test
  // may already have deleted the central object.
  void TearDown() override
  {
    screen.reset();
    dispatcher.RemoveHandler(&events);
    if (game)
      game->SetLoadingScreen(nullptr);
    Ulmara::g_pRenderModule = nullptr;
    RestaurantTest::TearDown();
  }
  SGameParts Parts() override
  {
    SGameParts parts = AllParts();
    // The factories also store the fakes in dialogs and loader, so both pointers stay null until
    // the managers have been built.
    parts.dialogs = [this](CGameData&) { return dialogs = new StackDialogs(log, "Dialogs"); };
    parts.restaurantLoader = [this](CGameData&) { return loader = new StepLoader(log, "Loader"); };
    parts.tutorials = [this](CGameData&) { return new PointerTutorials(log, "Tutorials"); };
    return parts;
  }

  // One application frame: input, then update, then the queued loads. A load queued during an
  // update is therefore committed after it, and the screen can react to it in the next frame at
  // the earliest.
  void Frame(float dt = 0.1f)
  {
    screen->HandleInput(dt);
    screen->Update(dt);
    CommitQueuedLoads(Ulmara::CResourceManager::GetInstance());
  }
  // Enters and runs frames until the kitchen shows (at most 10).
  int EnterAndLoad()
  {
    screen->DeclareResources("");
    screen->OnEnter();
    // Without this the fake loader would keep the screen loading until the limit of 10 frames. The
    // flag stays set, so a later entry in the same test finds the loader ready from the start.
    loader->ready = true;
    int frames = 0;
    while (screen->IsLoading() && frames < 10) {
      Frame();
      ++frames;
    }
    return frames;
  }
  std::vector<std::string> Layers() { return LayerNames(render); }
  void Send(int id, Ulmara::CEventArgs* args = nullptr) { dispatcher.Send(id, args); }

  Ulmara::CRenderModule render;
  ShownLoadingScreen loading{log, "Loading"};
  EventRecorder events;
  StackDialogs* dialogs = nullptr; // owned by the central object
  StepLoader* loader = nullptr;    // owned by the central object
  std::unique_ptr<CLocation> screen;
};

TEST_F(RestaurantScreen, EnteringShowsOnlyTheLoadingScreenUntilTheKitchenIsLoadedThenPauses)
{
  screen->DeclareResources("");
  screen->OnEnter();
  // A trailing asterisk marks a layer that is shown; the names without one exist but are hidden.
  EXPECT_EQ(Layers(), (Strings{"Default*", "TableAndApparatus", "BlurNode", "Dialog", "HUD", "CoinsEffects",
                               "InterstitialNode*", "LoadingLayer*", "SystemInfo*", "DebugInfo*"}));
  EXPECT_EQ(game->m_iCurrentAppStateKind, LocationScreen);
  EXPECT_TRUE(game->m_bScreenEntered);
  EXPECT_EQ(screen->GetGroupMode("Tutorials"), Ulmara::IApplicationState::LoadInBackground);

  // The loader is asked for the restaurant's current level and nothing shows
  // while it works.
  game->GetCurrentLocationSave()->lastLevel = 3;
  for (int frame = 0; frame < 4; ++frame)
    Frame();
  EXPECT_TRUE(screen->IsLoading());
  ASSERT_FALSE(loader->levels.empty());
  // The 3 was stored after OnEnter, so the level is read while the frames run and not on entry.
  EXPECT_EQ(loader->levels.front(), 3);
  EXPECT_EQ(events.Count(24), 0);
  EXPECT_TRUE(dialogs->open.empty());

  loader->ready = true;
  Frame();
  EXPECT_FALSE(screen->IsLoading());
  EXPECT_EQ(Layers(), (Strings{"Default*", "TableAndApparatus*", "BlurNode*", "Dialog*", "HUD*", "CoinsEffects*",
                               "InterstitialNode*", "LoadingLayer*", "SystemInfo*", "DebugInfo*"}));
  EXPECT_EQ(game->m_eGameStatus, 1);
  ASSERT_EQ(events.Count(24), 1);
  // The recorder's ids and values run in parallel, so the position of the first 24 picks the value
  // sent with it.
  EXPECT_EQ(events.values[std::find(events.ids.begin(), events.ids.end(), 24) - events.ids.begin()], -1);
  // The loading screen goes once the arrival dialog is open.
  EXPECT_TRUE(loading.shown);
  Frame();
  EXPECT_FALSE(loading.shown);
}

TEST_F(RestaurantScreen, TheDialogsBlurSwitchesTheKitchenLayersOfTheCurrentScreen)
{
  EnterAndLoad();
  // GetCurrentAppState() can only return this screen once it is registered here; entering has
  // already set the current kind to LocationScreen.
  game->m_pLocationState = screen.get();
  auto* layers = dynamic_cast<ISceneLayerSwitch*>(game->GetCurrentAppState());
  ASSERT_NE(layers, nullptr) << "the blur finds the screen through the central object";
  layers->ShowSceneLayers(false);
  // Only TableAndApparatus and CoinsEffects change; the blur, the dialogs and the HUD stay
  // visible.
  EXPECT_EQ(Layers(), (Strings{"Default*", "TableAndApparatus", "BlurNode*", "Dialog*", "HUD*", "CoinsEffects",
                               "InterstitialNode*", "LoadingLayer*", "SystemInfo*", "DebugInfo*"}));
  layers->ShowSceneLayers(true);
  EXPECT_EQ(Layers(), (Strings{"Default*", "TableAndApparatus*", "BlurNode*", "Dialog*", "HUD*", "CoinsEffects*",
                               "InterstitialNode*", "LoadingLayer*", "SystemInfo*", "DebugInfo*"}));
  // The fixture owns the screen and deletes it before the central object, which must not keep a
  // pointer to it.
  game->m_pLocationState = nullptr;
}

TEST_F(RestaurantScreen, TheArrivalDialogIsTheOneTheLevelLeftFor)
{
  struct Case {
    int leaveReason;
    int dialog;
  };
  for (const Case& c : {Case{14, 14}, Case{32, 32}}) {
    SCOPED_TRACE(c.leaveReason);
    // The reason is set before the new screen is built and entered, as it would be when coming
    // from a level.
    game->m_iLeaveReason = c.leaveReason;
    screen = std::make_unique<CLocation>(nullptr, nullptr);
    // The dialog stack outlives the screen. Left uncleared, the second round would still hold the
    // 14 of the first and not equal {32}.
    dialogs->open.clear();
    EnterAndLoad();
    EXPECT_EQ(dialogs->open, std::vector<int>{c.dialog});
    screen->OnLeave();
  }
}

TEST_F(RestaurantScreen, APressReachesTheTutorialsButNothingOfTheKitchenAndTheGameStaysPaused)
{
  EnterAndLoad();
  Frame();
  // Drops what was noted while loading, so that the check below counts this press alone.
  log.lines.clear();
  Zarn::OnKeyDown(Zarn::kKeyMouseLeft);
  Zarn::UpdateKeyboard();
  Frame();
  EXPECT_TRUE(screen->IsPressed());
  Zarn::OnKeyUp(Zarn::kKeyMouseLeft);
  Zarn::UpdateKeyboard();
  Zarn::UpdateKeyboard();
  Frame();
  EXPECT_FALSE(screen->IsPressed());
  // Two frames ran, one with the button down and one after its release, yet the tutorials heard a
  // single press.
  EXPECT_EQ(Lines("Tutorials."), Strings{"Tutorials.Down"});
  EXPECT_EQ(game->m_eGameStatus, 1);
}

TEST_F(RestaurantScreen, BuyingMoreAddsExactlyTheExperienceMissingForTheNextLevel)
{
  EnterAndLoad();
  Frame();
  SSaveData* save = game->GetSaveData();
  // Level 2 takes 100 XP, so 63 are missing. Adding exactly those gives level 2 with 0 XP left; a
  // larger amount would show up as a remainder.
  save->xp = 37;
  save->xpLevel = 1;
  // Gives the event a dialog to close.
  dialogs->open = {14};
  Send(int(EUserEventType::BuyMore));
  EXPECT_TRUE(dialogs->open.empty()) << "the top dialog closes";
  EXPECT_EQ(save->xp, 37) << "carried out at the next update";
  Frame();
  EXPECT_EQ(save->xpLevel, 2);
  EXPECT_EQ(save->xp, 0);
  EXPECT_TRUE(game->IsSaveDirty());
  Frame();
  EXPECT_EQ(save->xpLevel, 2) << "once";
}

TEST_F(RestaurantScreen, CloseAndBackCloseTheTopDialogAndShowDialogOpensTheArgumentsDialog)
{
  EnterAndLoad();
  for (int event : {int(EUserEventType::GoBack), int(EUserEventType::CloseDialog)}) {
    // The last entry is the top dialog, so 22 closes and 14 stays. The stack is refilled for each
    // event.
    dialogs->open = {14, 22};
    Send(event);
    EXPECT_EQ(dialogs->open, std::vector<int>{14});
  }
  CDialogArg arg;
  arg.m_iDialogId = 38;
  Send(int(EUserEventType::ShowDialog), &arg);
  // The new dialog goes on top of the 14 left by the loop.
  EXPECT_EQ(dialogs->open, (std::vector<int>{14, 38}));
}

TEST_F(RestaurantScreen, LeavingForAScreenThatIsNotRegisteredStaysHere)
{
  EnterAndLoad();
  SLocationSave* block = game->GetCurrentLocationSave();
  block->highestLevel = 7;
  block->lastLevel = 2;
  // No level state is registered in this test: the level becomes current
  // but nothing switches.
  Send(int(EUserEventType::StartHighestLevel));
  // The highest level is stored as the current one even though the switch itself does not take
  // place.
  EXPECT_EQ(block->lastLevel, 7);
  EXPECT_EQ(screen->GetLeaveKind(), 0);
  // Besides numbers such as -1 and 77, the list holds this screen's own kind. The leave kind has
  // to stay 0 after all of them.
  for (int kind : {-1, 0, int(LocationScreen), int(EnvUpgrades), 77})
    screen->ShowScreen(kind);
  EXPECT_EQ(screen->GetLeaveKind(), 0);
}

// A run that ends on this screen deletes the central object before the
// application leaves the screen.
TEST_F(RestaurantScreen, LeavingAfterTheCentralObjectIsGoneTouchesNothingOfIt)
{
  EnterAndLoad();
  // The loading screen is withdrawn while the central object can still be called. After the next
  // two lines dialogs and loader point to deleted managers and must not be used.
  game->SetLoadingScreen(nullptr);
  game->ReleaseManagers();
  game.reset();
  // There is no expectation to check: the test passes if leaving and destroying the screen both
  // get by without the central object.
  screen->OnLeave();
  screen.reset();
}

} // namespace
