// The level screen: entering, the loading stages, the scene set-up, the level
// files and the save snapshot.
#include "Tests/Ovenfly/GameTestSupport.h"

#include "Framework/Core/Application/ulInputModule.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Game/ovLocationBackground.h"
#include "Src/Game/ovPointerInput.h"
#include "Src/Save/ovSaveData.h"

namespace {

using namespace Ovenfly;

using Strings = std::vector<std::string>;

// A trailing star in the Layers() list marks a layer that is shown. Entering puts every layer in
// place at once but keeps the level's own ones, from GameBackground to GameDialogsHUD, hidden
// until the scene has been set up.
TEST_F(GameTest, EnteringInsertsTheLayersInDrawingOrderWithOnlyInterstitialsAndLoadingShown)
{
  Enter();
  EXPECT_EQ(Layers(), (Strings{"Default*", "GameBackground", "StandingChars", "CoinsEffects", "TableAndApparatus",
                               "ApparatusAnimation", "BlurNode", "GameDialogsHUD", "InterstitialNode*",
                               "LoadingLayer*", "SystemInfo*", "DebugInfo*"}));
  EXPECT_EQ(Lines("Loading."), (Strings{"Loading.ShowOnLayer LoadingLayer"}));
  EXPECT_EQ(game->m_iCurrentAppStateKind, GameScreen);
  EXPECT_TRUE(game->m_bScreenEntered);
  EXPECT_TRUE(level->IsLoading());
  EXPECT_EQ(level->GetGroupMode("XMLs"), Ulmara::IApplicationState::LoadInBackground);
  EXPECT_EQ(level->GetGroupMode("Shaders"), Ulmara::IApplicationState::LoadInBackground);
}

TEST_F(GameTest, NothingOfTheLevelRunsUntilTheRestaurantIsBuiltThenTheSceneShowsOnce)
{
  Enter();
  // Starting from 0 makes the 1 checked further down proof that the level-start dialog changed the
  // status.
  game->m_eGameStatus = 0;
  // The restaurant loader is started once and then asked every frame.
  for (int frame = 0; frame < 5; ++frame)
    Frame();
  // Five frames leave four entries, because one frame goes into starting the loader and the other
  // four ask it.
  EXPECT_EQ(loader->levels.size(), 4u);
  EXPECT_FALSE(level->IsSceneShown());
  EXPECT_TRUE(dialogs->open.empty());
  EXPECT_EQ(events.Count(24), 0);
  EXPECT_EQ(level->GetSaveSnapshot(), nullptr);
  EXPECT_EQ(Layers()[1], "GameBackground");

  // Ready: one frame for the customers' resources, the next sets up and shows.
  EXPECT_EQ(RunUntilShown(), 2);
  EXPECT_EQ(Layers(), (Strings{"Default*", "GameBackground*", "StandingChars*", "CoinsEffects*",
                               "TableAndApparatus*", "ApparatusAnimation*", "BlurNode*", "GameDialogsHUD*",
                               "InterstitialNode*", "LoadingLayer*", "SystemInfo*", "DebugInfo*"}));
  EXPECT_EQ(dialogs->open, (std::vector<int>{10}));
  EXPECT_EQ(events.Count(24), 1);
  // The recorder fills ids and values in step, so the position of the first 24 in ids finds the
  // value posted with it.
  EXPECT_EQ(events.values[std::find(events.ids.begin(), events.ids.end(), 24) - events.ids.begin()], -1);
  // The level-start dialog pauses the level; the snapshot is taken.
  EXPECT_EQ(game->m_eGameStatus, 1);
  ASSERT_NE(level->GetSaveSnapshot(), nullptr);
  EXPECT_FALSE(level->IsLoading());

  // The loading screen goes once the dialog is open and nothing loads.
  EXPECT_FALSE(loading.shown);
  // Once the scene is shown, a further frame must not ask the restaurant loader again.
  const size_t asked = loader->levels.size();
  Frame();
  EXPECT_EQ(loader->levels.size(), asked);
}

// A loaded restaurant layout of these objects as the kitchen.
class GameKitchen : public GameTest {
protected:
  // The real heads-up display.
  SGameParts Parts() override
  {
    SGameParts parts = GameTest::Parts();
    // With this part left null the game uses its own CHUD instead of the fake one. The coin bar
    // test depends on that, since it casts the HUD to CHUD.
    parts.hud = nullptr;
    return parts;
  }
  void Kitchen(std::vector<Tools::SLayoutObject> objects)
  {
    // Has to be called before the scene is built, because building takes its objects from this
    // resource.
    location->m_pLayoutResource = Layout("04_Location", objects);
  }
};

TEST_F(GameKitchen, OnlyAHudRendererObjectPutsAHudNodeOnTheDialogsLayer)
{
  struct Case {
    const char* renderer;
    Strings nodes;
  };
  const Case cases[] = {
      {"HUD", {"HUD"}},
      {"StandCharacters", {}},
      {"Other", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.renderer);
    Kitchen({Sprite("Object", {{"Renderer", "string", c.renderer}})});
    Enter();
    level->BuildKitchenScene();
    EXPECT_EQ(Nodes("GameDialogsHUD"), c.nodes);
    // Each round enters the level again, so the layers are cleared in between. Otherwise a HUD
    // node of the first round could still be listed in the next.
    level->OnLeave();
    render.GetSceneManager().ResetLayers();
  }
}

TEST_F(GameKitchen, ALevelStartEmptiesTheCoinBarAndItsQueue)
{
  auto* hud = dynamic_cast<CHUD*>(game->GetHUD());
  ASSERT_NE(hud, nullptr);
  SLevelState& state = location->m_level;
  state.TargetLow = 10;
  state.TargetMedium = 20;
  state.TargetHigh = 30;
  // Two totals are queued and one collection starts the bar, so the reset meets both a running
  // animation and a total that still waits. The collection after the reset shows that neither is
  // left.
  hud->QueueCoinTotal(20);
  hud->QueueCoinTotal(25);
  hud->OnTableCoinsCollected();
  ASSERT_TRUE(hud->IsCoinBarAnimating());
  level->ResetLevel();
  EXPECT_FALSE(hud->IsCoinBarAnimating());
  EXPECT_FLOAT_EQ(hud->GetCoinFill(), 0.0f);
  hud->OnTableCoinsCollected();
  EXPECT_FALSE(hud->IsCoinBarAnimating()) << "the queued total went with the reset";
}

// The real dialog layer too.
class GameDialogLayer : public GameKitchen {
protected:
  SGameParts Parts() override
  {
    // Building on GameKitchen::Parts() keeps the HUD real as well, so both real objects meet on
    // the same layer.
    SGameParts parts = GameKitchen::Parts();
    parts.dialogs = nullptr;
    return parts;
  }
};

TEST_F(GameDialogLayer, TheDialogsDrawOverTheHudOnTheDialogsLayer)
{
  Kitchen({Sprite("Object", {{"Renderer", "string", "HUD"}})});
  Enter();
  level->SetUpLevelScene();
  EXPECT_EQ(Nodes("GameDialogsHUD"), (Strings{"HUD", "DialogRenderer"}));
}

TEST_F(GameTest, EachSetUpShowsTheNextBackgroundSceneOfTheRestaurant)
{
  location->m_iLevelNr = 2;
  RegisterLevelFiles();
  location->m_pBackground = std::make_unique<CLocationBackground>(game.get());
  std::vector<std::unique_ptr<Ulmara::Layout::CSceneObject>> scenes;
  for (int i = 0; i < 3; ++i) {
    scenes.push_back(std::make_unique<Ulmara::Layout::CSceneObject>(nullptr));
    location->m_pBackground->AddObject(scenes.back().get());
  }
  Enter();
  // The scene follows the restaurant's counter, wrapped at the number of scenes: with three
  // scenes, four set-ups show 0, 1, 2 and 0 again. The counter itself does not wrap and ends at 4.
  for (int shown : {0, 1, 2, 0}) {
    level->SetUpLevelScene();
    EXPECT_EQ(location->m_pBackground->GetSelectedScene(), scenes[size_t(shown)].get());
  }
  EXPECT_EQ(game->GetSLocation(4)->sceneCounter, 4u);
  // The background was given raw pointers to scenes that this test owns, so it is dropped while
  // they still exist.
  location->m_pBackground.reset();
}

TEST_F(GameTest, TheGameKeysAreBoundWhileTheLevelIsCurrent)
{
  Ulmara::CInputModule input;
  ASSERT_TRUE(input.Init());
  Ulmara::g_pInputModule = &input;
  Enter();
  EXPECT_NE(input.GetInput()->Key(kGameKeys[0]).stateFunction, nullptr);
  level->OnLeave();
  // One key is enough to show the binding, but after leaving each key is checked, since a single
  // one left bound would still call into a level that is no longer current.
  for (int key : kGameKeys)
    EXPECT_EQ(input.GetInput()->Key(key).stateFunction, nullptr) << key;
  // The global points at a local object and must be cleared before that object is shut down and
  // destroyed.
  Ulmara::g_pInputModule = nullptr;
  input.Shutdown();
}

TEST_F(GameTest, AMissingFileOfTheRestaurantOrLevelFallsBackToRestaurantOne)
{
  location->m_iLevelNr = 2;
  RegisterLevelFiles();
  level->CheckLevelFiles();
  EXPECT_EQ(game->m_iCurrentLocation, 4);
  // Each round leaves one file unregistered and sets the restaurant back to 4, because the
  // fallback of the round before left it at 1. The check above, with nothing missing, shows that 4
  // otherwise stays.
  for (const char* missing : kLevelFiles) {
    SCOPED_TRACE(missing);
    RegisterLevelFiles(missing);
    game->m_iCurrentLocation = 4;
    level->CheckLevelFiles();
    EXPECT_EQ(game->m_iCurrentLocation, 1);
  }
}

// The snapshot of a level start with one appliance entry of save index 3.
class GameSnapshot : public GameTest {
protected:
  void SetUp() override
  {
    GameTest::SetUp();
    // The index is set before the snapshot is taken, because KeepApparatusUpgrade() picks the
    // snapshot's entry by it.
    entry().saveIndex = 3;
    level->TakeSaveSnapshot();
  }
  SApparatusSave& entry() { return data->locations[3].apparatus[0]; }
  const SApparatusSave& kept() { return level->GetSaveSnapshot()->locations[3].apparatus[0]; }
};

TEST_F(GameSnapshot, KeepingAnUpgradeSetsTheLevelFlagsUpToItAndLeavesTheHigherOnes)
{
  struct Case {
    int id, level;
    std::vector<int> flags;
  };
  // Flag 4 is set beforehand in every case. Index 3 with level 2 sets flags 0 to 2 and leaves 3
  // and 4 alone. Level 5 lies past the last of the five flags, -1 lies below the first, and index
  // 4 has no entry, so these change nothing.
  const Case cases[] = {
      {3, 2, {1, 1, 1, 0, 1}}, {3, 0, {1, 0, 0, 0, 1}}, {3, 5, {0, 0, 0, 0, 1}},
      {3, -1, {0, 0, 0, 0, 1}}, {4, 2, {0, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.level));
    level->TakeSaveSnapshot();
    // The level hands its snapshot out as const; the cast lets the test put known flags into it.
    auto& snapshot = const_cast<SApparatusSave&>(kept());
    std::fill(std::begin(snapshot.upgradeSteps), std::end(snapshot.upgradeSteps), 0);
    snapshot.upgradeSteps[4] = 1;
    level->KeepApparatusUpgrade(c.id, c.level);
    EXPECT_EQ(std::vector<int>(std::begin(kept().upgradeSteps), std::end(kept().upgradeSteps)), c.flags);
  }
}

TEST_F(GameSnapshot, RestoringRollsTheBlocksBackButKeepsAKeptUpgrade)
{
  data->coins = 900;
  data->locations[3].highestLevel = 7;
  data->locations[3].lastLevel = 7;
  entry().level = 4;
  entry().upgradeSteps[1] = 1;
  // The upgrade is kept in the snapshot, not only in the live record. That is why both flags
  // survive the restore, while the live entry's level of 4 goes back to the snapshot's -1.
  level->KeepApparatusUpgrade(3, 1);
  level->RestoreSaveSnapshot();
  EXPECT_EQ(data->coins, level->GetSaveSnapshot()->coins);
  EXPECT_EQ(data->locations[3].highestLevel, level->GetSaveSnapshot()->locations[3].highestLevel);
  EXPECT_EQ(entry().level, -1);
  EXPECT_EQ(entry().upgradeSteps[0], 1);
  EXPECT_EQ(entry().upgradeSteps[1], 1);
  EXPECT_TRUE(game->IsSaveDirty());
}

TEST_F(GameSnapshot, ADefaultApparatusEntryReadsFree)
{
  const SApparatusSave& free = data->locations[0].apparatus[5];
  // Free is marked by -1 because 0 is a real value here: keeping level 0 sets the first flag.
  EXPECT_EQ(free.saveIndex, -1);
  EXPECT_EQ(free.level, -1);
  EXPECT_EQ(free.baseLevel, -1);
  EXPECT_EQ(free.broken + free.bought + free.shown, 0);
  for (uint8_t flag : free.upgradeSteps)
    EXPECT_EQ(flag, 0);
}

} // namespace
