/*
 * Runs one interior item and its info panel through real layout files, from resource loading to
 * pointer hits, timers and upgrade completion. The fixture writes three nested layouts to the test
 * directory, loads them through the resource manager and feeds the screen's objects to the
 * interior, which builds the item and its panel. The tests then push state forward by finished
 * animation loops, interior updates, sent events or direct member writes, and read back members
 * and layout objects. Pointer mode, back buffer size and the resource manager are process-wide, so
 * teardown has to put them back or release what was loaded.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Interior/ovEnvPriceButton.h"
#include "Src/Dialogs/Interior/ovFinishNowButton.h"
#include "Src/Dialogs/Interior/ovInfoBottom.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovMusicPlayer.h"
#include "Src/Game/ovUserEvents.h"
#include "Tests/Ovenfly/InteriorFixture.h"
#include "Tools/LayoutWriter.h"
#include "ZarN/ZRenderDevice.h"

namespace {

using namespace Ovenfly;
using namespace InteriorFixture;
using Props = std::vector<Tools::SLayoutProperty>;
using Ulmara::Vector2;

// Makes a nested layout object. The properties come by value, so a caller can pass a braced list
// and the offset is appended to a private copy.
Tools::SLayoutObject LScene(const char* name, const char* layout, const char* offset, Props properties)
{
  properties.push_back({"Offset", "Vector2", offset});
  Tools::SLayoutObject object = LObject("Layout2D", 3, name, std::move(properties));
  // The record must equal a Name in the resource list that SetUp writes: "Face" becomes
  // "Layout2D:Face". With another name the nested layout would not be found.
  object.record = Tools::AssetRecord(std::string("Layout2D:") + layout);
  return object;
}

// Makes a text object of fixed size. The "-" is a start text that a running timer replaces, so a
// test can tell that a text was really set.
Tools::SLayoutObject LText(const char* name, Props properties)
{
  properties.push_back({"Size", "Vector2", "0.3;0.1"});
  Tools::SLayoutObject object = LObject("Text", 4, name, std::move(properties));
  object.textSource = Tools::SLayoutTextSource{};
  object.textSource->text = "-";
  return object;
}

// A panel part of one look.
Props Part(const char* part, const char* look, int level = -1)
{
  Props properties = {{"InfoBottomPart", "string", part}, {"InfoBottomState", "string", look}};
  // Stars carry a level. Texts, fills and backgrounds keep the default -1 and get no UpgradeLevel
  // property at all, and a level of 0 would be left out in the same way.
  if (level > 0)
    properties.push_back({"UpgradeLevel", "int", std::to_string(level)});
  return properties;
}

// Ties a layout object to the item through the EnvItem_Loc04 property. Its value has to match the
// name of the item data kept in SetUp, otherwise the object would not join the lamp's place.
Props Lamp(Props more = {})
{
  more.push_back({"EnvItem_Loc04", "string", "Lamp"});
  return more;
}

// The lamp of restaurant 4 on a written interior screen (aspect 2, so the
// view spans -2..2): its panel at (1, -0.5), a selection zone, a picture per
// level and a sound; beside it a poster of the screen and the extent markers.
// The panel has both looks with stars, timer texts and fills, a 1 x 0.4
// selection zone, the info button's dummy at (0.4, 0) and three buttons.
class InteriorScreen : public Interior {
protected:
  void SetUp() override
  {
    Interior::SetUp();
    // The device size is global state, so it is saved before it is overwritten and TearDown writes
    // it back for the tests that follow.
    savedWidth = Zarn::g_Device.backBufferWidth;
    savedHeight = Zarn::g_Device.backBufferHeight;
    Zarn::g_Device.backBufferWidth = 200;
    Zarn::g_Device.backBufferHeight = 100;
    g_bMouseInput = true;
    server->loggedIn = true;
    server->serverTime = 1000000;
    WriteLayout("Face", {LSprite("Face", "0;0", "0.2;0.2", {})});
    std::vector<Tools::SLayoutObject> panel = {
        LScene("Info", "Face", "-0.3;0", {{"InfoBottomPart", "string", "Button_Info"}}),
        LScene("Price", "Face", "0;0", {{"InfoBottomPart", "string", "Button_Price"}}),
        LScene("FinishNow", "Face", "0.3;0", {{"InfoBottomPart", "string", "Button_FinishNow"}}),
        LObject("Dummy", 0, "InfoSpot", {{"InfoBottomPart", "string", "Dummy_Button_Info"}, {"Offset", "Vector2", "0.4;0"}}),
        LObject("Dummy", 0, "Zone", {{"InfoBottomPart", "string", "Dummy_Selection_Zone"}, {"Size", "Vector2", "1;0.4"}}),
        LText("Name", Part("Text_Name", "Unselected")),
    };
    // Each look gets ten parts: three yellow stars, three white stars, a time text, a fill, its
    // bounds and a background. The look is also part of the object name, so "YellowSelected2" can
    // be found by path later.
    for (const char* look : {"Selected", "Unselected"}) {
      const std::string tag = look;
      for (int level = 1; level <= 3; ++level) {
        panel.push_back(LSprite(("Yellow" + tag + std::to_string(level)).c_str(), "0;0.1", "0.05;0.05",
                               Part("StarYellow", look, level)));
        panel.push_back(LSprite(("White" + tag + std::to_string(level)).c_str(), "0;0.1", "0.05;0.05",
                               Part("StarWhite", look, level)));
      }
      panel.push_back(LText(("Time" + tag).c_str(), Part("Text_Time", look)));
      panel.push_back(LSprite(("Fill" + tag).c_str(), "0;-0.1", "0.6;0.05", Part("TimerFill", look)));
      panel.push_back(LSprite(("Bounds" + tag).c_str(), "0;-0.1", "0.6;0.05", Part("TimerFillBounds", look)));
      panel.push_back(LSprite(("Back" + tag).c_str(), "0;0", "1;0.4", Part("Background", look)));
    }
    WriteLayout("Panel", panel);
    Tools::SLayoutObject sound = LObject("Sound", 7, "Hum", Lamp());
    sound.record = Tools::SoundRecord("");
    WriteLayout("Screen",
                {LObject("Dummy", 0, "Width",
                        {{"EnvUpgradeScreenPart", "string", "EnvironmentWidth"}, {"Size", "Vector2", "8;2"}}),
                 LObject("Dummy", 0, "Damping",
                        {{"EnvUpgradeScreenPart", "string", "EnvironmentDampingDummy"}, {"Size", "Vector2", "2;2"}}),
                 LScene("LampPanel", "Panel", "1;-0.5", Lamp({{"EnvUpgradeScreenPart", "string", "InfoBottom"}})),
                 LObject("Dummy", 0, "LampZone",
                        Lamp({{"EnvUpgradeScreenPart", "string", "SelectionZone"}, {"Size", "Vector2", "1;1"},
                              {"Offset", "Vector2", "1;0.5"}})),
                 LSprite("LampOne", "1;0.5", "1;1", Lamp({{"EnvItemUpgrade", "int", "1"}})),
                 LSprite("LampTwo", "1;0.5", "1;1", Lamp({{"EnvItemUpgrade", "int", "2"}})),
                 sound,
                 LSprite("Poster", "-3;0", "1;1", {})});
    // The stream is a temporary, so the file is closed at the end of this statement and is
    // complete when AddResourceList reads it. WriteLayout relies on the same thing.
    std::ofstream(TestDir() + "/Interior.res")
        << "<R><Layout2D Name='Layout2D:Face' FileName='Face'/><Layout2D Name='Layout2D:Panel' FileName='Panel'/>"
           "<Layout2D Name='Layout2D:Screen' FileName='Screen'/></R>";
    Manager()->AddResourceList("Interior.res", nullptr);
    // The layouts load from the inside out: Panel refers to Face, and Screen refers to Panel.
    // Loading is driven by hand with BeginLoad and EndLoad, so nothing is left pending when the
    // scene is built.
    for (const char* name : {"Layout2D:Face", "Layout2D:Panel", "Layout2D:Screen"}) {
      Ulmara::CResourceBase* resource = Manager()->FindResource(name);
      ASSERT_NE(resource, nullptr) << name;
      resource->BeginLoad();
      resource->EndLoad();
      ASSERT_TRUE(resource->IsLoaded()) << name;
      // Held as the interior screen holds its layout: an upgrade's unload
      // pass keeps it.
      ++resource->m_iRequestCount;
    }
    // The scene must have its asset, an update and its replacements applied before its children
    // are read below, since the interior takes pointers to those very objects.
    screen = std::make_unique<Ulmara::Layout::CSceneObject>(nullptr);
    screen->m_pAsset->SetValue(Manager()->FindResource("Layout2D:Screen"));
    screen->Update();
    screen->ApplyReplacements();
    // The fixture's places make way for the screen's.
    interior().m_pSelected = nullptr;
    // The item data is copied before Reset and handed back after it. Table is kept too but has no
    // object on the screen, which is why one place is expected below and not two.
    std::vector<std::unique_ptr<CEnvironmentItemData>> kept;
    for (const char* name : {"Table", "Lamp"})
      kept.push_back(std::make_unique<CEnvironmentItemData>(*interior().FindItemData(name)));
    interior().Reset();
    for (auto& item : kept)
      interior().AddItem(std::move(item));
    // Objects go in one by one, and FinishLayout runs after the last of them. The places are read
    // only after that call.
    for (Ulmara::Layout::IObject* object : screen->GetLayout()->GetRoot()->GetChildren())
      interior().AddLayoutObject(object);
    interior().FinishLayout();
    ASSERT_EQ(interior().GetPlaces().size(), 1u);
    // Both raw pointers refer to objects that go away with the interior's contents, so they must
    // not be used after Reset.
    lamp = interior().GetPlaces()[0].get();
    lamp->RefreshLevel();
    panel_ = lamp->GetPanel();
    ASSERT_NE(panel_, nullptr);
    // Building the screen may log lines of its own. Clearing here lets the tests count just what
    // they cause themselves.
    log.lines.clear();
  }
  void TearDown() override
  {
    // The order matters: items and panels point into the screen's layout, so they go first, then
    // the scene, then the layouts from the outermost to the innermost. The base fixture comes last
    // because it owns the interior used here.
    interior().Reset();
    screen.reset();
    for (const char* name : {"Layout2D:Screen", "Layout2D:Panel", "Layout2D:Face"})
      Manager()->FindResource(name)->Unload();
    Zarn::g_Device.backBufferWidth = savedWidth;
    Zarn::g_Device.backBufferHeight = savedHeight;
    // The panel hit test leaves touch mode switched on, so the default is set again for later
    // tests.
    g_bMouseInput = true;
    Interior::TearDown();
  }
  static Ulmara::CResourceManager* Manager() { return Ulmara::CResourceManager::GetInstance(); }
  void WriteLayout(const char* name, const std::vector<Tools::SLayoutObject>& objects)
  {
    Tools::SLayoutFile file;
    file.xmlObjects = objects;
    std::ofstream(TestDir() + "/" + name + ".2dl") << Tools::MakeLayoutDescriptor(file);
  }
  // Finds a part inside the panel's own layout. The cast is unchecked and holds because the
  // panel's object was written by LScene.
  Ulmara::Layout::IObject* PanelPart(const char* name) const
  {
    auto* scene = static_cast<Ulmara::Layout::CSceneObject*>(panel_->m_pObject);
    return scene->GetLayout()->FindObject((std::string("root/") + name).c_str());
  }
  Ulmara::Layout::IObject* ScreenPart(const char* name) const
  {
    return screen->GetLayout()->FindObject((std::string("root/") + name).c_str());
  }
  // Reports finished animation loops straight to the item without any time passing. A phase change
  // is checked after a following Tick, so call this first and Tick second.
  void Loops(int count)
  {
    for (int i = 0; i < count; ++i)
      lamp->OnLoopComplete({});
  }
  // Goes through the interior and not straight to the item, so the item is updated along the same
  // path as in the game.
  void Tick(float dt = 0.1f) { interior().Update(dt); }

  uint32_t savedWidth = 0, savedHeight = 0;
  std::unique_ptr<Ulmara::Layout::CSceneObject> screen;
  CEnvironmentItem* lamp = nullptr;
  CInfoBottom* panel_ = nullptr;
};

TEST_F(InteriorScreen, TheLayoutMakesOneItemWithItsPanelZoneLevelsAndSoundAndTheScreenItsRange)
{
  // The width dummy is 8 wide around 0, so it spans -4..4. With the view at -2..2 the largest
  // scroll is -2 - (-4) = 2, and the smallest is 2 - 4 = -2.
  EXPECT_FLOAT_EQ(interior().m_fMaxScroll, 2.0f) << "-aspect - left";
  EXPECT_FLOAT_EQ(interior().m_fMinScroll, -2.0f);
  EXPECT_FLOAT_EQ(interior().m_fDampingStart, 0.5f) << "1 - 2 x 2 / 8";
  // The poster is the one object without an item or screen part property, so it alone counts as
  // part of the screen itself.
  EXPECT_EQ(interior().m_screenParts.size(), 1u) << "the poster";
  EXPECT_EQ(lamp->m_levelGroups[0].parts, std::vector<Ulmara::Layout::IObject*>{ScreenPart("LampOne")});
  EXPECT_EQ(lamp->m_levelGroups[1].parts, std::vector<Ulmara::Layout::IObject*>{ScreenPart("LampTwo")});
  // LampOne is centred at x = 1 and is 1 wide, which gives 0.5..1.5. These bounds decide later
  // whether the item counts as on screen.
  EXPECT_FLOAT_EQ(lamp->m_levelGroups[0].minX, 0.5f);
  EXPECT_FLOAT_EQ(lamp->m_levelGroups[0].maxX, 1.5f);
  EXPECT_EQ(lamp->m_sounds.size(), 1u);
  ASSERT_EQ(lamp->m_selectionZones.size(), 1u);
  EXPECT_TRUE(lamp->HitSelectionZones({1.2f, 0.7f}, {0.0f, 0.0f}));
  // The offset is the scroll position: 0.2 - (-1) = 1.2, the same spot in the zone as in the check
  // before.
  EXPECT_TRUE(lamp->HitSelectionZones({0.2f, 0.7f}, {-1.0f, 0.0f})) << "the point minus the offset";
  lamp->m_bEnabled = false;
  EXPECT_FALSE(lamp->HitSelectionZones({1.2f, 0.7f}, {0.0f, 0.0f})) << "a disabled item";
  // Nothing is bought yet, so the next level is the first one.
  EXPECT_EQ(lamp->m_pNextLevel, lamp->FindLevel(1));
  const Vector2 at = interior().GetItemPanelPosition("Lamp", 0);
  EXPECT_FLOAT_EQ(at.x, 1.0f);
  EXPECT_FLOAT_EQ(at.y, -0.5f);
  // Table has item data but no panel on this screen, and the query answers with zero instead of
  // failing.
  const Vector2 none = interior().GetItemPanelPosition("Table", 0);
  EXPECT_FLOAT_EQ(none.x, 0.0f);
}

// With three idle and two active loops, the music target drops after the second idle loop and the
// animation changes after the third. Two more loops end the playing phase and bring the music back
// to 1.
TEST_F(InteriorScreen, TheIdleAndPlayingCycleDucksTheMusicOneLoopEarlyAndPlaysTheSoundOnlyWhilePlaying)
{
  CMusicPlayer* music = game->GetMusicPlayer();
  lamp->m_pCurrentLevel = lamp->FindLevel(1);
  lamp->m_iActiveTime = 2;
  lamp->m_iIdleTime = 3;
  lamp->RefreshLevel();
  EXPECT_EQ(lamp->m_sAnimation, "Lamp_lvl1_Idle");
  struct Step {
    int loops;
    const char* animation;
    bool active;
    bool sound;
    float musicTarget;
  } steps[] = {
      {1, "Lamp_lvl1_Idle", false, false, 1.0f},    {1, "Lamp_lvl1_Idle", false, true, 0.0f},
      {1, "Lamp_lvl1_Playing", true, true, 0.0f},   {1, "Lamp_lvl1_Playing", true, true, 0.0f},
      {1, "Lamp_lvl1_Idle", false, false, 1.0f},    {2, "Lamp_lvl1_Idle", false, true, 0.0f},
      {1, "Lamp_lvl1_Playing", true, true, 0.0f},
  };
  int round = 0;
  for (const Step& step : steps) {
    // The sixth step finishes two loops before its Tick. It starts from a fresh idle count, so it
    // lands on 2 of 3, the point where the music ducks again.
    Loops(step.loops);
    Tick();
    EXPECT_EQ(lamp->m_sAnimation, step.animation) << round;
    EXPECT_EQ(lamp->m_bActivePhase, step.active) << round;
    EXPECT_EQ(lamp->m_bSoundPlaying, step.sound) << round;
    EXPECT_FLOAT_EQ(music->m_fTargetVolume, step.musicTarget) << round;
    ++round;
  }
  // The sound flag is already set during the last idle loop, but the steps contain two playing
  // phases and the sound is started just twice.
  EXPECT_EQ(sounds->played.size(), 2u) << "once per playing phase";
}

TEST_F(InteriorScreen, OffScreenOrUnboughtAnItemStaysIdle)
{
  lamp->m_iActiveTime = 2;
  lamp->m_iIdleTime = 3;
  lamp->RefreshLevel();
  // Not bought: the idle count runs, the playing phase never comes.
  for (int i = 0; i < 8; ++i) {
    // Eight loops are more than one whole cycle of 3 + 2, so a playing phase would have shown up
    // if an unbought item could reach it.
    Loops(1);
    Tick();
    EXPECT_EQ(lamp->m_sAnimation, "Lamp_lvl1_Idle") << i;
    EXPECT_FALSE(lamp->m_bSoundPlaying) << i;
  }
  EXPECT_FLOAT_EQ(game->GetMusicPlayer()->m_fTargetVolume, 1.0f);
  EXPECT_TRUE(sounds->played.empty());

  // Bought but scrolled away: the count reached waits for the screen.
  lamp->m_pCurrentLevel = lamp->FindLevel(1);
  lamp->RefreshLevel();
  // The count is set to the idle time, so the playing phase is due at once. The scroll of -4 moves
  // the picture from 0.5..1.5 to -3.5..-2.5, left of the view's edge at -2.
  lamp->m_iLoopCount = 3;
  lamp->UpdateVisibility(-4.0f);
  ASSERT_FALSE(lamp->m_bOnScreen);
  EXPECT_FALSE(ScreenPart("LampOne")->IsVisible());
  Loops(2);
  Tick();
  EXPECT_EQ(lamp->m_iLoopCount, 3) << "no loops counted off screen";
  EXPECT_FALSE(lamp->m_bActivePhase);
  lamp->UpdateVisibility(0.0f);
  // One update without a further loop is enough, because the count had already been reached before
  // the item came back.
  Tick();
  EXPECT_TRUE(lamp->m_bActivePhase);
  EXPECT_EQ(lamp->m_sAnimation, "Lamp_lvl1_Playing");
}

// The level in the name is the current one, plus one while upgrading, held within 1..3: level 2
// upgrading gives lvl3, level 3 upgrading stays lvl3, and no level gives lvl1. A null suffix
// becomes Idle when the item has a cycle and is left out otherwise. A given suffix is used either
// way.
TEST_F(InteriorScreen, AnimationNamesTakeTheLevelShownWithinOneToThree)
{
  // Declared before the item that takes its address, so it is destroyed after it. Within this test
  // the name hides the fixture's save data.
  CEnvironmentItemData data("Sofa", "ENV_SOFA", "Furniture");
  data.m_upgrades = {Level(1, 1, 0), Level(2, 1, 0), Level(3, 1, 0)};
  CEnvironmentItem sofa(game.get(), &data, 0);
  struct Case {
    int level;
    bool upgrading;
    bool cycle;
    const char* suffix;
    const char* name;
  } cases[] = {
      {0, false, false, nullptr, "Sofa_lvl1"},        {0, true, false, nullptr, "Sofa_lvl1"},
      {2, false, true, nullptr, "Sofa_lvl2_Idle"},    {2, true, false, "Playing", "Sofa_lvl3_Playing"},
      {3, true, true, nullptr, "Sofa_lvl3_Idle"},     {3, false, false, "Idle", "Sofa_lvl3_Idle"},
  };
  for (const Case& c : cases) {
    sofa.m_pCurrentLevel = sofa.FindLevel(c.level);
    sofa.m_bUpgrading = c.upgrading;
    // A time of -1 for both phases means that the item has no idle and playing cycle.
    sofa.m_iActiveTime = sofa.m_iIdleTime = c.cycle ? 2 : -1;
    EXPECT_EQ(sofa.AnimationName(c.suffix), c.name) << c.level << " " << c.upgrading;
  }
}

TEST_F(InteriorScreen, RestoredUpgradesEndAtTheFirstUpdateOnScreenOrRunTheirRest)
{
  const int now = int(server->serverTime);
  // Ended while away: completes at the first update on screen, 48 then 39.
  lamp->UpdateVisibility(-4.0f);
  // The end time lies 40 seconds in the past, so there is no rest to count down and just the
  // completion is outstanding.
  interior().RestoreItemState(3, 0, STimeValue{now - 100, 0}, STimeValue{now - 40, 0}, true);
  ASSERT_TRUE(lamp->m_bUpgrading);
  EXPECT_FALSE(panel_->m_bTimerRunning) << "no timer for an ended upgrade";
  Tick();
  EXPECT_TRUE(lamp->m_bUpgrading) << "off screen it waits";
  lamp->UpdateVisibility(0.0f);
  // Cleared so that the list holds what the completing update sends. The comparison also fixes the
  // order: the pre-end event has to come before the end event.
  sent.ids.clear();
  Tick();
  EXPECT_EQ(sent.ids, (std::vector<int>{int(EUserEventType::EnvPreEndUpgrade), int(EUserEventType::EnvEndUpgrade)}));
  EXPECT_EQ(lamp->GetLevelNumber(), 1);
  EXPECT_EQ(panel_->m_nLevel, 1);
  EXPECT_EQ(block->envTimers[0].level, 1) << "saved by the end event";
  EXPECT_EQ(block->envTimers[0].running, 0);
  EXPECT_EQ(Lines("Tasks.Upgraded"), std::vector<std::string>{"Tasks.Upgraded Lamp 1"});

  // Running: the timer takes the rest, counted from the saved start.
  lamp->m_pCurrentLevel = nullptr;
  // The first half of the test raised the lamp to level 1. Taking that back lets the same upgrade
  // be restored once more, this time while it is still running.
  lamp->RefreshLevel();
  interior().RestoreItemState(3, 0, STimeValue{now - 20, 0}, STimeValue{now + 40, 0}, true);
  EXPECT_TRUE(panel_->m_bTimerRunning);
  // The total is the span from start to end, 20 + 40 = 60 seconds, of which 40 are left.
  EXPECT_FLOAT_EQ(panel_->m_fTimerTotal, 60.0f);
  Tick();
  EXPECT_FLOAT_EQ(panel_->m_fTimerRemaining, 40.0f);
  EXPECT_EQ(panel_->m_sTimerText, "00:00:40");
  // The clock moves 5 seconds while Tick passes a tenth, and the text drops by 5. The rest
  // therefore follows the server time and not the sum of the frame times.
  server->serverTime += 5;
  Tick();
  EXPECT_EQ(panel_->m_sTimerText, "00:00:35");
}

TEST_F(InteriorScreen, APaidFinishCompletesWithinHalfASecondOnScreenAndWaitsOffScreen)
{
  data->coins = 1000;
  data->gems = 100;
  // The upgrade and finish events carry no item, so the lamp has to be selected before they are
  // sent.
  interior().SelectItem(lamp);
  dispatcher.Send(int(EUserEventType::EnvStartUpgrade));
  ASSERT_TRUE(lamp->m_bUpgrading);
  EXPECT_TRUE(panel_->m_pFinishNowButton->IsVisible());
  EXPECT_FALSE(panel_->m_pPriceButton->IsVisible());
  dispatcher.Send(int(EUserEventType::EnvFinishNow));
  ASSERT_TRUE(lamp->m_bFinishing);
  EXPECT_FALSE(panel_->m_pFinishNowButton->IsVisible());

  int updates = 0;
  // The cap of 20 updates ends the loop even if the upgrade never completes, so a failure shows in
  // the checks below instead of as a hang.
  while (lamp->m_bUpgrading && updates < 20) {
    Tick(0.1f);
    ++updates;
  }
  // Summed tenths in float may land just below or on a half, so either the fifth or the sixth
  // update may complete the upgrade.
  EXPECT_GE(updates, 5);
  EXPECT_LE(updates, 6) << "about half a second";
  EXPECT_EQ(lamp->GetLevelNumber(), 1);
  EXPECT_EQ(interior().m_iUpgradesDone, 1);

  // Off screen a paid finish waits, and ends at the first update back.
  lamp->m_pCurrentLevel = nullptr;
  lamp->RefreshLevel();
  lamp->BeginUpgrade(60.0f);
  // Set directly, so this part needs no second payment. The ten updates that follow make a full
  // second, twice the finishing time, and still nothing ends off screen.
  lamp->m_bFinishing = true;
  lamp->UpdateVisibility(-4.0f);
  for (int i = 0; i < 10; ++i)
    Tick();
  EXPECT_TRUE(lamp->m_bUpgrading);
  lamp->UpdateVisibility(0.0f);
  Tick();
  EXPECT_FALSE(lamp->m_bUpgrading);
}

// Rounding up keeps a started second on display: 3725.2 shows as 3726 seconds, or 01:02:06, and
// 59.5 left still reads 00:01:00. An elapsed time beyond the total, 25 of 10, is held at zero and
// stops the timer.
TEST_F(InteriorScreen, ThePanelTimerRoundsSecondsUpAndStopsAtZero)
{
  struct Case {
    float total;
    float elapsed;
    const char* text;
    bool running;
  } cases[] = {{3725.2f, 0.0f, "01:02:06", true},
               {60.0f, 0.5f, "00:01:00", true},
               {10.0f, 25.0f, "00:00:00", false},
               {1.0f, 0.25f, "00:00:01", true}};
  for (const Case& c : cases) {
    panel_->SetTimer(c.total, true);
    panel_->TickTimer(c.elapsed);
    EXPECT_EQ(panel_->m_sTimerText, c.text) << c.total;
    EXPECT_EQ(panel_->m_bTimerRunning, c.running) << c.total;
    EXPECT_GE(panel_->m_fTimerRemaining, 0.0f);
    // The panel rests here, so this text belongs to the hidden look. The texts of both looks are
    // kept current, and a change of look needs no refresh of the time.
    EXPECT_STREQ(static_cast<Ulmara::Layout::CTextObject*>(PanelPart("TimeSelected"))->GetText(), c.text);
  }
  // No total: nothing filled, never a division by zero.
  panel_->m_fTimerTotal = 0.0f;
  EXPECT_FLOAT_EQ(panel_->GetProgress(), 0.0f);
}

// Pressed and Selected share the selected look, and Rest uses the other one. A change of state
// within a look stores the new number without touching the parts, unless it is forced.
TEST_F(InteriorScreen, PanelStatesOnlyRenumberWithinALookUnlessForced)
{
  Ulmara::Layout::IObject* selectedBack = PanelPart("BackSelected");
  Ulmara::Layout::IObject* restBack = PanelPart("BackUnselected");
  EXPECT_EQ(panel_->m_eState, CInfoBottom::Rest);
  EXPECT_FALSE(selectedBack->IsVisible());
  EXPECT_TRUE(restBack->IsVisible());

  panel_->SetState(CInfoBottom::Pressed, false);
  EXPECT_TRUE(selectedBack->IsVisible());
  EXPECT_FALSE(restBack->IsVisible());
  // Hiding the background by hand works as a probe: if the look were applied again, the part would
  // become visible.
  selectedBack->SetVisible(false);
  panel_->SetState(CInfoBottom::Selected, false);
  EXPECT_EQ(panel_->m_eState, CInfoBottom::Selected);
  EXPECT_FALSE(selectedBack->IsVisible()) << "the same look: only the number changed";

  panel_->SetState(CInfoBottom::Rest, false);
  restBack->SetVisible(false);
  panel_->SetState(CInfoBottom::Rest, true);
  EXPECT_TRUE(restBack->IsVisible()) << "forced: the look again";

  // Stars: one earned, the second blinking while a timer runs.
  panel_->m_nLevel = 1;
  // Starting the timer refreshes the stars. With one level earned, yellow shows for 1 and 2, and
  // white for 2 is shown as well because that star blinks between the two.
  panel_->SetTimer(30.0f, true);
  EXPECT_TRUE(PanelPart("YellowUnselected1")->IsVisible());
  EXPECT_TRUE(PanelPart("YellowUnselected2")->IsVisible()) << "the star being earned";
  EXPECT_FALSE(PanelPart("YellowUnselected3")->IsVisible());
  EXPECT_FALSE(PanelPart("WhiteUnselected1")->IsVisible());
  EXPECT_TRUE(PanelPart("WhiteUnselected2")->IsVisible());
  EXPECT_TRUE(PanelPart("TimeUnselected")->IsVisible());
  EXPECT_FALSE(PanelPart("TimeSelected")->IsVisible());
}

TEST_F(InteriorScreen, PanelHitsFollowThePointerMode)
{
  struct Case {
    bool mouse;
    int state;
    Vector2 point;
    bool hit;
    int after;
  } cases[] = {
      {true, CInfoBottom::Rest, {1.2f, -0.5f}, true, CInfoBottom::Growing},
      {true, CInfoBottom::Selected, {1.2f, -0.5f}, true, CInfoBottom::Selected},
      {true, CInfoBottom::Rest, {3.0f, -0.5f}, false, CInfoBottom::Rest},
      {false, CInfoBottom::Rest, {1.2f, -0.5f}, false, CInfoBottom::Rest},
      {false, CInfoBottom::Pressed, {1.2f, -0.5f}, false, CInfoBottom::Pressed},
      {false, CInfoBottom::Pressed, {3.0f, -0.5f}, false, CInfoBottom::Shrinking},
      {false, CInfoBottom::Growing, {3.0f, -0.5f}, false, CInfoBottom::Shrinking},
      {false, CInfoBottom::Selected, {3.0f, -0.5f}, false, CInfoBottom::Selected},
  };
  for (const Case& c : cases) {
    g_bMouseInput = c.mouse;
    // Forced, so each case starts with its state and look fully applied, whatever the case before
    // left behind.
    panel_->SetState(c.state, true);
    EXPECT_EQ(panel_->HitTest(c.point, {0.0f, 0.0f}), c.hit) << c.mouse << " " << c.state << " " << c.point.x;
    EXPECT_EQ(panel_->m_eState, c.after) << c.mouse << " " << c.state << " " << c.point.x;
  }
  g_bMouseInput = false;
  panel_->SetState(CInfoBottom::Pressed, true);
  panel_->HitTest({3.0f, -0.5f}, {0.0f, 0.0f});
  EXPECT_TRUE(PanelPart("BackUnselected")->IsVisible()) << "released to the rest look";
}

// Hiding wins over the other two flags, and an upgrade swaps the price button for the finish
// button. The case without a next level must stay last, because the position checks after the loop
// read what it leaves.
TEST_F(InteriorScreen, AtTheLastLevelOnlyTheInfoButtonShowsAtItsDummy)
{
  struct Case {
    bool show, hasNext, upgrading;
    bool info, price, finishNow;
  } cases[] = {{true, true, false, true, true, false},
               {true, true, true, true, false, true},
               {false, true, true, false, false, false},
               {true, false, false, true, false, false}};
  for (const Case& c : cases) {
    panel_->ShowButtons(c.show, c.hasNext, c.upgrading);
    EXPECT_EQ(panel_->m_pInfoButton->IsVisible(), c.info);
    EXPECT_EQ(panel_->m_pPriceButton->IsVisible(), c.price);
    EXPECT_EQ(panel_->m_pFinishNowButton->IsVisible(), c.finishNow);
  }
  // The info button was laid out at -0.3. At the last level it moves to its dummy at 0.4, given in
  // the panel's own coordinates.
  EXPECT_NEAR(panel_->m_pInfoButton->GetCenter().x, 0.4f, 1e-4f);
  EXPECT_NEAR(panel_->m_vInfoButtonPos.x, 0.4f, 1e-4f);
}

TEST_F(InteriorScreen, APanelLayoutTakesOneFillSubstitutePerLook)
{
  auto* layout = static_cast<Ulmara::Layout::CSceneObject*>(panel_->m_pObject)->GetLayout();
  // Counts user objects among the layout's direct children, which is the type the fill substitutes
  // are created with.
  auto count = [layout] {
    int substitutes = 0;
    for (Ulmara::Layout::IObject* child : layout->GetRoot()->GetChildren())
      substitutes += child->GetTypeID() == Ulmara::Layout::OBJECT_USEROBJECT;
    return substitutes;
  };
  EXPECT_EQ(count(), 2);
  const std::string root = layout->GetRoot()->GetFullPath();
  for (const char* name : {"/TimerFill.Substitute0", "/TimerFill.Substitute1"})
    EXPECT_NE(layout->FindObject((root + name).c_str()), nullptr) << name;
  // A second panel over the same scene object meets the substitutes that the first one added to
  // the shared layout.
  CInfoBottom second("ENV_LAMP", panel_->m_pObject, lamp);
  EXPECT_EQ(count(), 2) << "the paths are taken: no second substitute";
  EXPECT_TRUE(second.m_avTimerParts[0].size() == 1u) << "only the time text";
}

TEST_F(InteriorScreen, SelectingShowsTheSelectedLookWithItsButtonsAndDeselectingLetsItShrink)
{
  interior().SelectItem(lamp);
  EXPECT_TRUE(lamp->IsPanelSelected());
  EXPECT_TRUE(panel_->m_pPriceButton->IsVisible());
  EXPECT_TRUE(panel_->m_pInfoButton->IsVisible());
  EXPECT_FALSE(panel_->m_pFinishNowButton->IsVisible());
  EXPECT_EQ(Lines("SoundLoader.Play 51").size(), 1u);
  // The conversion cuts off the fraction: 127.5 becomes 127 here, and 63.75 becomes 63 after
  // deselecting.
  EXPECT_EQ(ScreenPart("LampOne")->GetAlphaI(), uint8_t(0.5f * 255.0f)) << "not bought, selected";
  interior().DeselectItem();
  EXPECT_EQ(panel_->m_eState, CInfoBottom::Shrinking);
  EXPECT_FALSE(panel_->m_pInfoButton->IsVisible());
  EXPECT_EQ(ScreenPart("LampOne")->GetAlphaI(), uint8_t(0.25f * 255.0f));
  // Deselecting does not jump to Rest. The state passes through Shrinking, and one second of
  // updates is enough to finish it.
  for (int i = 0; i < 10; ++i)
    Tick(0.1f);
  EXPECT_EQ(panel_->m_eState, CInfoBottom::Rest) << "the press animation ran back";
}

TEST_F(InteriorScreen, ADialogOverTheScreenHoldsTheSoundsAndLetsTheMusicBack)
{
  CMusicPlayer* music = game->GetMusicPlayer();
  // The current state kind is 5. Showing dialog 5 leaves the item running, whereas dialog 19 on
  // top suspends it.
  game->m_iCurrentAppStateKind = 5;
  // Sets up by hand an item that is sounding while the music is ducked, so the volume to be saved
  // is 0 and differs from the 1 used during the dialog.
  lamp->m_bSoundPlaying = true;
  music->m_fTargetVolume = 0.0f;
  struct Case {
    int dialog;
    bool suspended;
  } cases[] = {{5, false}, {19, true}};
  for (const Case& c : cases) {
    CDialogArg arg;
    arg.m_iDialogId = c.dialog;
    dispatcher.Send(int(EUserEventType::ShowDialog), &arg);
    EXPECT_EQ(lamp->m_bSuspended, c.suspended) << c.dialog;
  }
  // While the dialog is open the ducked target of 0 is stored aside and the music plays at 1.
  // Closing the dialog ends the override and brings the stored value back.
  EXPECT_TRUE(music->m_bVolumeOverride);
  EXPECT_FLOAT_EQ(music->m_fTargetVolume, 1.0f);
  EXPECT_FLOAT_EQ(music->m_fSavedTargetVolume, 0.0f);
  CDialogArg closed;
  closed.m_iDialogId = 19;
  dispatcher.Send(int(EUserEventType::DialogClosed), &closed);
  EXPECT_FALSE(lamp->m_bSuspended);
  EXPECT_FALSE(music->m_bVolumeOverride);
  EXPECT_FLOAT_EQ(music->m_fTargetVolume, 0.0f) << "ducked again for the playing item";
}

} // namespace
