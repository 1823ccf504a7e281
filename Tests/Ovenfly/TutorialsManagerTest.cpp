/*
 * Sends events and direct calls to a tutorials manager and checks the traces they leave in Lua
 * globals, the save record and the posted events. The fixtures write ids and configuration as XML,
 * add scripts and then load the tutorials; most scripts are generated recorders. An event goes
 * through the manager into a script's HandleEvent, which may call back into the manager to start
 * its tutorial. A script has to be added before the loading that is to run it, and helpers lent to
 * the dispatcher or the central object are withdrawn before the base TearDown.
 */
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Framework/Layout/ulDummyObject.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovRefillCupcakesPanel.h"
#include "Src/Dialogs/Kit/ovScreenBlurShaderNode.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Dialogs/Kit/ovShadeNode.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Tutorials/ovTutorialScript.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Ovenfly/TutorialsTestSupport.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Tools/GameXmlWriter.h"
#include "Tools/LayoutWriter.h"

using namespace Ovenfly;

namespace {

// A script serving one tutorial name: it counts its runs, records every event
// it hears in `heard` as "name id argument managerType", and starts itself
// (through the test's `start`) on the event id given.
std::string RecordingScript(const std::string& name, int startOn = -1)
{
  // Running the script again keeps `heard` and raises the run counter, but replaces the tutorial's
  // table. So a test can tell a second run from the first without losing the lines recorded before
  // it. The default startOn of -1 equals no event id sent here, so such a script only listens.
  return "heard = heard or {}\nruns_" + name + " = (runs_" + name + " or 0) + 1\n" +
         "Tutorials['" + name + "'] = {\n"
         "  HandleEvent = function(m, id, arg)\n"
         "    local value = type(arg) == 'number' and tostring(arg) or type(arg)\n"
         "    heard[#heard + 1] = '" + name + " ' .. id .. ' ' .. value .. ' ' .. getmetatable(m).__type\n"
         "    if id == " + std::to_string(startOn) + " then start('" + name + "') end\n"
         "  end,\n"
         "  StartTutorial = function(m) started = (started or '') .. '" + name + "' end,\n"
         "}\n";
}

// A maxXp of 0 sets no limit: a tutorial with 0 is still asked at XP level 5, while one with 5 is
// retired there.
Tools::XmlAttributes General(const std::string& name, const std::string& script, int maxXp = 0)
{
  return {{"Name", name}, {"Script", script}, {"MaxXpLevel", std::to_string(maxXp)}};
}

// What the scripts heard, in order.
std::vector<std::string> Heard(lua_State* L)
{
  std::vector<std::string> lines;
  lua_getglobal(L, "heard");
  // lua_rawgeti also pushes the value that ends the loop, and the table lies below it. lua_settop
  // clears both, together with anything else on the stack, so a caller must not keep values there.
  // When `heard` is no table the list comes back empty.
  for (lua_Integer i = 1; lua_istable(L, -1) && lua_rawgeti(L, -1, i) == LUA_TSTRING; ++i) {
    lines.emplace_back(lua_tostring(L, -1));
    lua_pop(L, 1);
  }
  lua_settop(L, 0);
  return lines;
}

// Builds the line RecordingScript writes, so the two formats have to change together. Said("A",
// 49) gives "A 49 0 Ovenfly::CTutorialsManager"; the default "0" is how an event sent without an
// argument reaches the script.
std::string Said(const std::string& name, int id, const std::string& arg = "0")
{
  return name + " " + std::to_string(id) + " " + arg + " Ovenfly::CTutorialsManager";
}

// Records three kinds of posted events in `posted` and gives scripts a way to start a tutorial
// from within an event. Tests that need neither use Ready of the base class directly.
class TutorialsFlow : public TutorialsTest {
protected:
  // The manager over general tutorials, one script each, with the ids given
  // to them in order from 1; `start(name)` lets a script start itself.
  CTutorialsManager& ReadyGeneral(const std::vector<std::pair<std::string, int>>& tutorials,
                                  const std::vector<int>& startOn = {})
  {
    Tools::TutorialsIdXml ids;
    Tools::TutorialsXml config;
    // With {"A", "B"} and startOn {50}, A gets id 1 and starts on 50, while B gets id 2 and, past
    // the end of startOn, the -1 that never starts it. The name serves as the script's name too,
    // so each tutorial here has a file of its own.
    for (size_t i = 0; i < tutorials.size(); ++i) {
      const std::string& name = tutorials[i].first;
      ids.tutorials.push_back({{"ID", std::to_string(i + 1)}, {"Name", name}});
      config.tutorials.push_back(General(name, name, tutorials[i].second));
      AddScript(name, RecordingScript(name, i < startOn.size() ? startOn[i] : -1));
    }
    CTutorialsManager& tutorialsManager = ReadyToStart(ids, config);
    // The loading runs the scripts, so it follows both AddScript and the setting of `start`.
    tutorialsManager.LoadGeneralTutorials();
    return tutorialsManager;
  }
  // The manager whose scripts may start themselves, its posts recorded.
  CTutorialsManager& ReadyToStart(const Tools::TutorialsIdXml& ids, const Tools::TutorialsXml& config)
  {
    CTutorialsManager& tutorialsManager = Ready(ids, config);
    lua_State* L = State().GetState();
    // A C function in Lua has no `this`, so the manager travels as the closure's upvalue. Light
    // userdata is a bare pointer and keeps nothing alive: `start` may be called only while this
    // manager exists.
    lua_pushlightuserdata(L, &tutorialsManager);
    lua_pushcclosure(L, &StartFromScript, 1);
    lua_setglobal(L, "start");
    // The recorder is registered for these three ids only. A count of another id would be 0
    // whether or not the event was posted, so a test on a new event has to register it here.
    dispatcher.AddHandler(&posted, int(EUserEventType::TutorialFinished));
    dispatcher.AddHandler(&posted, int(EUserEventType::TutorialDelayWentOff));
    dispatcher.AddHandler(&posted, int(EUserEventType::TutorialBoxClose));
    return tutorialsManager;
  }
  void TearDown() override
  {
    // The dispatcher holds the address of a member of this fixture, so it is taken out before the
    // base class tears the rest down.
    dispatcher.RemoveHandler(&posted);
    TutorialsTest::TearDown();
  }

  static int StartFromScript(lua_State* L)
  {
    // Called from inside a script's HandleEvent, so the manager is entered again while it is still
    // handing out an event. It then calls the StartTutorial of the tutorial's table, which adds
    // the name to `started`.
    static_cast<CTutorialsManager*>(lua_touserdata(L, lua_upvalueindex(1)))->StartTutorial(lua_tostring(L, 1));
    return 0;
  }

  EventRecorder posted;
};

TEST_F(TutorialsFlow, ANameListedTwiceKeepsItsFirstIdAndAnUnknownNameIsNeverStored)
{
  // Names match without regard to case, so "INTRO" is the same tutorial as "Intro" and its id 9 is
  // dropped.
  Tools::TutorialsIdXml ids{{{{"ID", "5"}, {"Name", "Intro"}}, {{"ID", "9"}, {"Name", "INTRO"}}}};
  CTutorialsManager& tutorialsManager = Ready(ids, {{General("Intro", "Main")}, {}});
  EXPECT_EQ(tutorialsManager.GetTutorialID("intro"), 5);
  EXPECT_EQ(tutorialsManager.GetTutorialID("Nobody"), -1);
  // A free entry that says completed must not answer for names without id.
  data->tutorials[0].completed = 1;
  // An unknown name yields the id -1, and -1 is also what marks an entry as free. A search by id
  // alone would therefore match entry 0 and report its completed flag.
  EXPECT_FALSE(tutorialsManager.IsTutorialCompleted("Nobody"));
  // Cleared so that the check below sees only what the call for the unknown name does to the save.
  game->ClearSaveDirty();
  tutorialsManager.SetTutorialCompleted("Nobody");
  EXPECT_EQ(data->tutorials[0].id, -1);
  EXPECT_FALSE(game->IsSaveDirty());
  tutorialsManager.SetTutorialCompleted("Intro");
  EXPECT_EQ(data->tutorials[0].id, 5);
  EXPECT_TRUE(tutorialsManager.IsTutorialCompleted("INTRO"));
  // A completion is kept in two places, the save entry and the manager's own entry for the
  // tutorial, and both have to agree.
  EXPECT_TRUE(tutorialsManager.GetTutorials()[0].completed);
}

TEST_F(TutorialsFlow, TheDemoConfigurationReads)
{
  // Feeds the shipped configuration through the same XML resources the other tests fill with
  // generated text. A file that cannot be opened gives an empty text, which then shows in the
  // entry count below.
  auto read = [this](const char* resource, const char* name) {
    std::ifstream file(std::string(SR_SOURCE_DIR) + "/Content/Data/Configs/" + name);
    WriteXml(resource, name, std::string(std::istreambuf_iterator<char>(file), {}));
  };
  read("XmlFile:Configs.TutorialsID", "TutorialsID.xml");
  read("XmlFile:Configs.Tutorials", "Tutorials.xml");
  SGameParts parts = AllParts();
  // The central object is built with a real manager in place of the fake part; `manager` is set
  // when this factory runs, so it is valid only after Make.
  parts.tutorials = [this](CGameData& central) -> ITutorialsManager* { return manager = new CTutorialsManager(&central); };
  Make(true, std::move(parts)).Init();
  const auto& entries = manager->GetTutorials();
  ASSERT_EQ(entries.size(), 10u);
  EXPECT_EQ(entries[0].kind, ETutorialKind::General);
  EXPECT_EQ(entries[0].maxXpLevel, 3);
  // Restaurant 1's own tutorial comes before those of its levels.
  EXPECT_EQ(entries[1].name, "KitchenUpgrades");
  EXPECT_EQ(entries[1].kind, ETutorialKind::Location);
  EXPECT_EQ(entries[1].location, 1);
  for (size_t i = 2; i < entries.size(); ++i)
    EXPECT_EQ(entries[i].kind, ETutorialKind::Level) << entries[i].name;
  // Ten tutorials but nine files: a script that two tutorials name is listed once. An entry
  // therefore reaches its script through entry.file and not through its own position.
  ASSERT_EQ(manager->GetScriptFiles().size(), 9u);
  EXPECT_EQ(manager->GetScriptFiles()[0].resourceName, "Scripts.Tutorials.Welcome");
  // Apart from the first level's, restaurants' tutorials have scripts of
  // their own.
  for (const auto& entry : entries)
    if (entry.name != "Welcome" && entry.name != "FirstCustomer") {
      EXPECT_EQ(manager->GetScriptFiles()[entry.file].resourceName, "Scripts.Tutorials." + entry.name);
    }
  EXPECT_EQ(manager->GetTutorialID("FirstCustomer"), 2);
  // Every tutorial saves its completion under an id of its own, 1 to 10; a
  // tutorial added later takes the next id wherever its restaurant lists it.
  EXPECT_EQ(manager->GetTutorialID("CupcakeRefill"), 7);
  EXPECT_EQ(manager->GetTutorialID("NachoWarm"), 8);
  EXPECT_EQ(manager->GetTutorialID("KitchenUpgrades"), 9);
  EXPECT_EQ(manager->GetTutorialID("SoyButtons"), 10);
  std::set<int> ids;
  for (const auto& entry : entries) {
    // Ten ids that all lie within 1 to 10 and are all different use up exactly that range. insert
    // reports a repeated id through its second value, so the message can name the tutorial that
    // came later.
    const int id = manager->GetTutorialID(entry.name.c_str());
    EXPECT_TRUE(id >= 1 && id <= int(entries.size())) << entry.name << ": " << id;
    EXPECT_TRUE(ids.insert(id).second) << entry.name << " shares id " << id;
  }
}

// Every screen's loading runs every tutorial script again, so the demo's
// first-level tutorial of restaurant 1 hears the start of another
// restaurant's level too: it stays quiet there.
TEST_F(TutorialsFlow, TheDemosFirstRestaurantTutorialStaysQuietInAnotherRestaurant)
{
  std::ifstream script(std::string(SR_SOURCE_DIR) + "/Content/Data/Scripts/Tutorials/Welcome.lua");
  AddScript("Welcome", std::string(std::istreambuf_iterator<char>(script), {}));
  Tools::TutorialsIdXml ids;
  ids.tutorials = {{{"ID", "1"}, {"Name", "Welcome"}}, {{"ID", "2"}, {"Name", "FirstCustomer"}}};
  Tools::TutorialsXml config;
  config.tutorials = {General("Welcome", "Welcome", 3)};
  // Restaurant 1 has no tutorials of its own here, and its level 1 lists one that shares the
  // general tutorial's script. Running that one file thus brings in the handlers of both.
  config.locations = {{{{"Nr", "1"}}, {}, {{{{"Nr", "1"}}, {General("FirstCustomer", "Welcome")}}}}};
  CTutorialsManager& tutorialsManager = Ready(ids, config);
  // The configuration above has no restaurant 30, so FirstCustomer does not belong to the level
  // whose events follow.
  game->m_iCurrentLocation = 30;
  tutorialsManager.LoadAllTutorials(false);
  for (const EUserEventType id :
       {EUserEventType::LevelTargetsSet, EUserEventType::StartLevel, EUserEventType::CustomerCame})
    Send(id);
  EXPECT_EQ(tutorialsManager.GetRunning(), nullptr);
  EXPECT_FALSE(tutorialsManager.IsTutorialCompleted("FirstCustomer"));
  // Compared with an empty list and not by empty(), so that a failure prints the errors the script
  // raised.
  EXPECT_EQ(scriptErrors, std::vector<std::string>{});
}

TEST(TutorialScripts, PairsThatFitNoKindStopTheProgram)
{
  struct Case {
    int location, level;
    const char* message;
  };
  // The first pair has a level without a restaurant, the other two have a negative number. The
  // message carries both numbers, so each case also checks that they are reported in the right
  // order.
  const Case cases[] = {{0, 2, "CTutorialScript could not be created:Location 0 Level 2"},
                        {-1, 0, "CTutorialScript could not be created:Location -1 Level 0"},
                        {3, -1, "CTutorialScript could not be created:Location 3 Level -1"}};
  for (const Case& c : cases)
    SR_EXPECT_FATAL(CTutorialScript("Bad", c.location, c.level, 0, 0), c.message);
  // The counterpart to the failures: a positive restaurant with a positive level is accepted and
  // gives the kind Level.
  EXPECT_EQ(CTutorialScript("Good", 3, 2, 0, 0).kind, ETutorialKind::Level);
}

TEST_F(TutorialsFlow, EnteringARestaurantSilencesTheOtherRestaurantsTutorials)
{
  Tools::TutorialsXml config;
  config.locations = {{{{"Nr", "1"}}, {{{"Name", "One"}, {"Script", "One"}}}},
                      {{{"Nr", "2"}}, {{{"Name", "Two"}, {"Script", "Two"}}}}};
  AddScript("One", RecordingScript("One"));
  AddScript("Two", RecordingScript("Two"));
  CTutorialsManager& tutorialsManager = Ready({}, config);
  // Joins the scripts now marked as loaded in file order. Had the first restaurant's script stayed
  // loaded, the second check would read "OneTwo".
  auto loaded = [&] {
    std::string names;
    for (const STutorialScriptFile& file : tutorialsManager.GetScriptFiles())
      names += file.loaded ? file.script : "";
    return names;
  };
  game->m_iCurrentLocation = 1;
  tutorialsManager.LoadLocationTutorials();
  EXPECT_EQ(loaded(), "One");
  game->m_iCurrentLocation = 2;
  tutorialsManager.LoadLocationTutorials();
  EXPECT_EQ(loaded(), "Two");
  Send(EUserEventType::CustomerCame);
  // One's table was put into Lua by the first loading, yet no line "One 49 0" appears: the manager
  // stops asking a tutorial once its file is no longer marked loaded. The tutorials were given no
  // ids, so hearing events does not depend on having one.
  EXPECT_EQ(Heard(State().GetState()), (std::vector<std::string>{Said("Two", 49)}));
}

TEST_F(TutorialsFlow, LevelTutorialsLoadOnlyWhileTheLevelHasNoResult)
{
  Tools::TutorialsXml config;
  config.locations = {{{{"Nr", "1"}}, {}, {{{{"Nr", "3"}}, {General("Lvl", "Lvl")}}}}};
  AddScript("Lvl", RecordingScript("Lvl"));
  CTutorialsManager& tutorialsManager = Ready({}, config);
  game->m_iCurrentLocation = 1;
  location->level = 3;
  // The results are indexed from 0 and the levels from 1, so level 3 is bestResult[2]. A 0 there
  // means the level has no result yet.
  data->Location(1)->bestResult[2] = 0;
  tutorialsManager.LoadLevelTutorials();
  EXPECT_TRUE(tutorialsManager.GetScriptFiles()[0].loaded);
  // Level tutorials run their script again each time: their tables start fresh.
  tutorialsManager.LoadLevelTutorials();
  // Two loadings, two runs: a file already marked loaded does not keep the script from running
  // again.
  EXPECT_EQ(Global("runs_Lvl"), "2");
  data->Location(1)->bestResult[2] = 1;
  tutorialsManager.LoadLevelTutorials();
  // The loading does more than skip the tutorial: it also takes back the mark left by the loading
  // before, so the finished level's script is no longer asked.
  EXPECT_FALSE(tutorialsManager.GetScriptFiles()[0].loaded);
}

// A script whose resource has not loaded yet is not counted as run: the
// next loading of its tutorials runs it once it is there.
TEST_F(TutorialsFlow, AScriptLoadedLateRunsAtTheNextLoading)
{
  Tools::TutorialsXml config;
  config.locations = {{{{"Nr", "1"}}, {}, {{{{"Nr", "3"}}, {General("Late", "Late")}}}}};
  CTutorialsManager& tutorialsManager = Ready({}, config);
  game->m_iCurrentLocation = 1;
  location->level = 3;
  data->Location(1)->bestResult[2] = 0;
  tutorialsManager.LoadLevelTutorials();
  EXPECT_FALSE(tutorialsManager.GetScriptFiles()[0].loaded);
  // The resource appears between two identical loadings, so only its presence can change the
  // outcome. A count of 1 afterwards shows that the first pass ran nothing.
  AddScript("Late", RecordingScript("Late"));
  tutorialsManager.LoadLevelTutorials();
  EXPECT_TRUE(tutorialsManager.GetScriptFiles()[0].loaded);
  EXPECT_EQ(Global("runs_Late"), "1");
}

// The level screen and the copy of the record it took at the level start,
// which a restart puts back.
class TutorialsLevelScreen : public FakeScreen {
public:
  using FakeScreen::FakeScreen;
  // The caller gets a plain pointer into `start`, which stays with the screen, so the record can
  // be read and written only while the screen lives.
  SSaveData* GetLevelStartSave() override { return start.get(); }
  std::unique_ptr<SSaveData> start = std::make_unique<SSaveData>();
};

// Level 3 of restaurant 1 teaches two things: "Done" is finished in the
// run, "Half" still runs when the player starts the level over.
TEST_F(TutorialsFlow, ALevelStartedOverKeepsItsFinishedTutorialAndBeginsTheRunningOneAfresh)
{
  Tools::TutorialsIdXml ids{{{{"ID", "1"}, {"Name", "Done"}}, {{"ID", "2"}, {"Name", "Half"}}}};
  Tools::TutorialsXml config;
  config.locations = {{{{"Nr", "1"}}, {}, {{{{"Nr", "3"}}, {General("Done", "Done"), General("Half", "Half")}}}}};
  AddScript("Done", RecordingScript("Done", 50));
  AddScript("Half", RecordingScript("Half", 51));
  CTutorialsManager& tutorialsManager = ReadyToStart(ids, config);
  TutorialsLevelScreen screen(log);
  game->m_pGameState = &screen;
  // The screen is a local variable, so the central object must drop its pointer before the screen
  // dies. Declared after the screen, this guard is destroyed first, and it also runs when an
  // ASSERT leaves the test early.
  struct SScreenGone {
    CGameData& game;
    ~SScreenGone() { game.m_pGameState = nullptr; }
  } screenGone{*game};
  game->m_iCurrentAppStateKind = GameScreen;
  game->m_iCurrentLocation = 1;
  location->level = 3;
  data->Location(1)->bestResult[2] = 0;
  *screen.start = *data;
  tutorialsManager.LoadLevelTutorials();

  Send(EUserEventType(50));
  // The completion is saved while Done is still the running tutorial. The call takes no name and
  // FinishTutorial leaves nothing running, so the two cannot change places.
  tutorialsManager.SaveAsCompletedTutorial();
  tutorialsManager.FinishTutorial();
  Send(EUserEventType(51));
  ASSERT_NE(tutorialsManager.GetRunning(), nullptr);
  EXPECT_EQ(tutorialsManager.GetRunning()->name, "Half");
  // The completion has to reach the level-start record as well as the current one. The restart
  // copies that record back, and a completion kept only in the current record would be lost with
  // it.
  EXPECT_TRUE(std::any_of(std::begin(screen.start->tutorials), std::end(screen.start->tutorials),
                          [](const STutorialSave& entry) { return entry.id == 1 && entry.completed == 1; }))
      << "the level-start record lacks the finished tutorial";

  // The restart: the record goes back to the level start, the tutorials
  // start over.
  std::memcpy(data->tutorials, screen.start->tutorials, sizeof(data->tutorials));
  // Empties the list before the restart, so the lines compared below come from the restart and
  // later. The scripts keep an existing `heard`, so running them again does not bring old lines
  // back.
  ASSERT_TRUE(luaL_dostring(State().GetState(), "heard = {}") == LUA_OK);
  const int finished = posted.Count(int(EUserEventType::TutorialFinished));
  // Half is running here, and the restart ends it with a finished event, hence the count of one
  // more. Its completion is not saved, so it is loaded again, while Done is left out.
  tutorialsManager.RestartScreenTutorials();
  EXPECT_EQ(tutorialsManager.GetRunning(), nullptr);
  EXPECT_EQ(posted.Count(int(EUserEventType::TutorialFinished)), finished + 1);
  EXPECT_TRUE(tutorialsManager.IsTutorialCompleted("Done"));
  EXPECT_TRUE(tutorialsManager.GetTutorials()[0].completed);
  EXPECT_FALSE(tutorialsManager.GetScriptFiles()[0].loaded);
  // Only the unfinished one hears the level (from its own end on), and
  // starts again.
  Send(EUserEventType(50));
  // 50 is the event Done starts on and 51 the one for Half. Had Done come back, it would have
  // started on 50 and been the only one to hear 51.
  Send(EUserEventType(51));
  EXPECT_EQ(Heard(State().GetState()),
            (std::vector<std::string>{Said("Half", 140), Said("Half", 50), Said("Half", 51)}));
  ASSERT_NE(tutorialsManager.GetRunning(), nullptr);
  EXPECT_EQ(tutorialsManager.GetRunning()->name, "Half");
}

TEST_F(TutorialsFlow, TheFirstTutorialThatStartsItselfIsTheLastOneAsked)
{
  CTutorialsManager& tutorialsManager = ReadyGeneral({{"A", 0}, {"B", 0}}, {50, 50});
  // While no tutorial runs, an event goes to the tutorials in the order they are listed.
  Send(EUserEventType(49));
  // Both scripts would start on 50, but A is asked first and starts during its own HandleEvent, so
  // B is not asked about this event at all.
  Send(EUserEventType(50));
  ASSERT_NE(tutorialsManager.GetRunning(), nullptr);
  EXPECT_EQ(tutorialsManager.GetRunning()->name, "A");
  EXPECT_EQ(Global("started"), "A");
  // The number inside the event's argument reaches the script as a Lua number, hence the "7". With
  // A running, 60 goes to A alone.
  CIntArg seven(7);
  Send(EUserEventType(60), &seven);
  EXPECT_EQ(Heard(State().GetState()),
            (std::vector<std::string>{Said("A", 49), Said("B", 49), Said("A", 50), Said("A", 60, "7")}));
  EXPECT_TRUE(scriptErrors.empty()) << scriptErrors.front();
}

TEST_F(TutorialsFlow, EventsThatNeverReachTheScripts)
{
  // Loading ran A's script, so `heard` exists as an empty table, and a forwarded event would have
  // left a line in it.
  ReadyGeneral({{"A", 0}});
  for (EUserEventType id : {EUserEventType::LanguageChanged, EUserEventType::OSKTextChanged,
                            EUserEventType::OSKVisibilityChanged})
    Send(id);
  EXPECT_TRUE(Heard(State().GetState()).empty());
}

TEST_F(TutorialsFlow, AReachedMaxXpLevelRetiresATutorialWithoutAskingIt)
{
  // The limit counts as reached at the very level: XP level 5 retires a tutorial whose maximum is
  // 5. Going only by levels above it would still ask Old.
  data->xpLevel = 5;
  CTutorialsManager& tutorialsManager = ReadyGeneral({{"Old", 5}, {"Young", 0}});
  Send(EUserEventType(49));
  EXPECT_EQ(Heard(State().GetState()), (std::vector<std::string>{Said("Young", 49)}));
  EXPECT_TRUE(tutorialsManager.GetTutorials()[0].completed);
  EXPECT_TRUE(tutorialsManager.IsTutorialCompleted("Old"));
  EXPECT_EQ(tutorialsManager.GetRunning(), nullptr);
  // Retiring marks the tutorial completed in the manager and in the save, but it never ran, so
  // listeners are not told that one finished.
  EXPECT_EQ(posted.Count(int(EUserEventType::TutorialFinished)), 0);
}

TEST_F(TutorialsFlow, AMissingTableOrFunctionIsLoggedNotCalled)
{
  CTutorialsManager& tutorialsManager = ReadyGeneral({{"A", 0}});
  // The first change leaves no table to find, the second a table whose HandleEvent is a number and
  // which has no StartTutorial. Calling either would raise a script error.
  ASSERT_TRUE(luaL_dostring(State().GetState(), "Tutorials['A'] = nil") == LUA_OK);
  Send(EUserEventType(49));
  ASSERT_TRUE(luaL_dostring(State().GetState(), "Tutorials['A'] = { HandleEvent = 3 }") == LUA_OK);
  Send(EUserEventType(49));
  tutorialsManager.StartTutorial("A");
  EXPECT_TRUE(scriptErrors.empty());
  // A tutorial counts as running even when its table has no function to start it with.
  EXPECT_EQ(tutorialsManager.GetRunning()->name, "A");
}

TEST_F(TutorialsFlow, WhileACloudDialogIsOpenNothingIsForwardedAndNothingFinishes)
{
  CTutorialsManager& tutorialsManager = ReadyGeneral({{"A", 0}});
  auto* shadeNode = dynamic_cast<CShadeNode*>(game->GetScreenShade());
  ASSERT_NE(shadeNode, nullptr);
  tutorialsManager.StartTutorial("A");
  // m_bBoxShown records that the box belongs on screen, while IsDrawn tells whether it is drawn
  // now. The manager needs the first to know what to bring back after the dialog closes.
  tutorialsManager.m_bBoxShown = true;
  tutorialsManager.GetTutorialNode()->Show();
  shadeNode->m_bShown = true;
  // The list of open dialogs is changed before the event is sent, since the manager can look at it
  // while handling the event.
  dialogs->open = {EDialogID::ICloud};
  SendDialog(EUserEventType::DialogLoaded, EDialogID::ICloud);
  EXPECT_FALSE(tutorialsManager.GetTutorialNode()->IsDrawn());
  EXPECT_FALSE(shadeNode->m_bShown);
  Send(EUserEventType(55));
  // Refused while the dialog is open: the tutorial goes on running and nothing is posted. A caller
  // cannot take it for granted that FinishTutorial ends a tutorial.
  tutorialsManager.FinishTutorial();
  EXPECT_NE(tutorialsManager.GetRunning(), nullptr);
  EXPECT_EQ(posted.Count(int(EUserEventType::TutorialFinished)), 0);
  dialogs->open = {};
  SendDialog(EUserEventType::DialogClosed, EDialogID::ICloud);
  EXPECT_TRUE(tutorialsManager.GetTutorialNode()->IsDrawn());
  EXPECT_TRUE(shadeNode->m_bShown);
  Send(EUserEventType(56));
  // The event 55, sent while the dialog was open, is dropped and not delivered later. The closing
  // itself comes through because the dialog is already off the list, and its argument arrives as
  // userdata.
  EXPECT_EQ(Heard(State().GetState()), (std::vector<std::string>{Said("A", 112, "userdata"), Said("A", 56)}));
}

TEST_F(TutorialsFlow, FinishingPostsTheEventAndLeavesAnUncompletedTutorialLive)
{
  CTutorialsManager& tutorialsManager = ReadyGeneral({{"A", 0}}, {50});
  Send(EUserEventType(50));
  tutorialsManager.FinishTutorial();
  EXPECT_EQ(posted.Count(int(EUserEventType::TutorialFinished)), 1);
  EXPECT_EQ(tutorialsManager.GetRunning(), nullptr);
  // Finishing without a saved completion runs the script a second time, so the tutorial gets a
  // fresh table and can start on the same event again.
  EXPECT_EQ(Global("runs_A"), "2");
  Send(EUserEventType(50));
  ASSERT_NE(tutorialsManager.GetRunning(), nullptr);
  // `started` is a global that the script never resets, so one "A" for each start is left in it.
  EXPECT_EQ(Global("started"), "AA");
}

TEST_F(TutorialsFlow, AForcedEndCompletesSelectLocationAndFinishesEveryOther)
{
  // ForceEnd treats this name differently: SelectLocation comes out completed, while Other is only
  // finished and may start again. Both post the finished event, which gives the count of 2 after
  // the loop.
  CTutorialsManager& tutorialsManager = ReadyGeneral({{"SelectLocation", 0}, {"Other", 0}});
  for (const char* name : {"SelectLocation", "Other"}) {
    tutorialsManager.StartTutorial(name);
    tutorialsManager.ForceEnd();
    EXPECT_EQ(tutorialsManager.GetRunning(), nullptr) << name;
  }
  EXPECT_EQ(posted.Count(int(EUserEventType::TutorialFinished)), 2);
  EXPECT_TRUE(tutorialsManager.IsTutorialCompleted("SelectLocation"));
  EXPECT_FALSE(tutorialsManager.IsTutorialCompleted("Other"));
}

TEST_F(TutorialsFlow, AReplacedSaveFinishesARunningTutorialItMarksCompleted)
{
  CTutorialsManager& tutorialsManager = ReadyGeneral({{"A", 0}, {"B", 0}}, {50});
  Send(EUserEventType(50));
  // Completing a tutorial by name does not touch the one that is running. B's completion goes to
  // the first free entry, entry 0, which is overwritten next.
  tutorialsManager.SetTutorialCompleted("B");
  // The new record knows A as completed and has never heard of B.
  data->tutorials[0] = {1, 1, {}, {-1, -1}};
  // The sync works in both directions: A's completion is taken from the new record and ends the
  // running tutorial, and B's completion, which that record lacks, is kept.
  tutorialsManager.SyncCompletedTutorials();
  EXPECT_EQ(tutorialsManager.GetRunning(), nullptr);
  EXPECT_EQ(posted.Count(int(EUserEventType::TutorialFinished)), 1);
  EXPECT_TRUE(tutorialsManager.GetTutorials()[0].completed);
  EXPECT_TRUE(tutorialsManager.IsTutorialCompleted("B"));
  // Completed, A is never asked again.
  Send(EUserEventType(49));
  // B was not asked about 50 because A had started on it, and by the time 49 is sent both are
  // completed. So a single line remains.
  EXPECT_EQ(Heard(State().GetState()), (std::vector<std::string>{Said("A", 50)}));
}

TEST_F(TutorialsFlow, AStartDelaySendsOnceWhenItDropsBelowZero)
{
  struct Case {
    const char* name;
    float delay;
    std::vector<float> steps;
    int sent;
  };
  // The steps are exact in binary. First case: 0.5 - 0.25 - 0.25 is exactly 0, which ends the
  // delay without an event, and the third step finds nothing to count. Second case: 0.5 - 0.25 -
  // 0.5 is -0.25, which sends the event, and the third step does not repeat it.
  const Case cases[] = {{"lands on zero", 0.5f, {0.25f, 0.25f, 0.25f}, 0},
                        {"crosses zero", 0.5f, {0.25f, 0.5f, 0.5f}, 1}};
  CTutorialsManager& tutorialsManager = ReadyGeneral({{"A", 0}});
  for (const Case& c : cases) {
    // The recorder adds up over the whole test, so it is emptied to make the count belong to this
    // case alone.
    posted.ids.clear();
    tutorialsManager.StartTutorialDelay(c.delay);
    for (float step : c.steps)
      tutorialsManager.Update(step);
    EXPECT_EQ(posted.Count(int(EUserEventType::TutorialDelayWentOff)), c.sent) << c.name;
  }
}

TEST_F(TutorialsFlow, ACompletionUpdatesItsOwnEntryFirstThenTakesTheFirstFreeOne)
{
  CTutorialsManager& tutorialsManager = ReadyGeneral({{"A", 0}, {"B", 0}, {"C", 0}});
  // Id 1 stands in both arrays, at index 3 of the save's own and at index 0 of the second. The
  // save's own array is searched first, and a match there wins over the free entries before it.
  data->tutorials[3].id = 1;
  tutorials->tutorials[0].id = 1;
  tutorialsManager.SetTutorialCompleted("A");
  EXPECT_EQ(data->tutorials[3].completed, 1);
  EXPECT_EQ(tutorials->tutorials[0].completed, 0);
  tutorialsManager.SetTutorialCompleted("B");
  // B has no entry yet, so it takes the first free one, which is index 0 although index 3 is in
  // use.
  EXPECT_EQ(data->tutorials[0].id, 2);
  for (STutorialSave& entry : data->tutorials)
    if (entry.id == -1)
      entry.id = 99;
  // With the free entries of the first array filled by a foreign id, C goes on to the second one.
  // Index 0 there already belongs to id 1, so C lands at index 1.
  tutorialsManager.SetTutorialCompleted("C");
  EXPECT_EQ(tutorials->tutorials[1].id, 3);
  EXPECT_EQ(tutorials->tutorials[1].completed, 1);
  EXPECT_TRUE(game->IsSaveDirty());
}

TEST_F(TutorialsFlow, WithCloseOnTapAnyPressIsTakenAndItsReleaseAsksToClose)
{
  CTutorialsManager& tutorialsManager = ReadyGeneral({{"A", 0}});
  tutorialsManager.m_bCloseOnTap = true;
  tutorialsManager.GetTutorialNode()->Show();
  EXPECT_FALSE(tutorialsManager.OnPointerDown({3.0f, 3.0f})) << "no tutorial runs";
  tutorialsManager.StartTutorial("A");
  // Set again after the start, so that the checks below do not depend on what StartTutorial does
  // to the box.
  tutorialsManager.m_bCloseOnTap = true;
  tutorialsManager.GetTutorialNode()->Show();
  tutorialsManager.m_fAutoCloseTime = 3.0f;
  EXPECT_TRUE(tutorialsManager.OnPointerDown({3.0f, 3.0f}));
  tutorialsManager.OnPointerUp({3.0f, 3.0f});
  EXPECT_EQ(posted.Count(int(EUserEventType::TutorialBoxClose)), 1);
  // Clearing the time keeps the auto-close from asking a second time for a box the tap has already
  // asked to close.
  EXPECT_EQ(tutorialsManager.m_fAutoCloseTime, 0.0f);
  // A release counts only after a press that was taken, so this one, with no press before it,
  // posts nothing.
  tutorialsManager.OnPointerUp({3.0f, 3.0f});
  EXPECT_EQ(posted.Count(int(EUserEventType::TutorialBoxClose)), 1);
}

TEST_F(TutorialsFlow, AutoCloseStandsStillWhileTheGameIsPausedUnlessOnADialog)
{
  struct Case {
    bool onDialog;
    int status;
    int sent;
  };
  // Status 1 stands for the paused game. Two updates of 2 seconds pass the limit of 3 on the
  // second one, 4 against 3, if the time runs at all. It stands still only in the first case,
  // paused and without a dialog.
  const Case cases[] = {{false, 1, 0}, {false, 0, 1}, {true, 1, 1}};
  CTutorialsManager& tutorialsManager = ReadyGeneral({{"A", 0}});
  for (const Case& c : cases) {
    posted.ids.clear();
    tutorialsManager.GetTutorialNode()->Show();
    tutorialsManager.m_bBoxOnDialog = c.onDialog;
    tutorialsManager.m_fAutoCloseTime = 3.0f;
    // The box time starts from zero in every case, otherwise the seconds counted in one case would
    // bring the next one closer to its limit.
    tutorialsManager.m_fBoxTime = 0.0f;
    game->m_eGameStatus = c.status;
    tutorialsManager.Update(2.0f);
    tutorialsManager.Update(2.0f);
    EXPECT_EQ(posted.Count(int(EUserEventType::TutorialBoxClose)), c.sent) << c.onDialog << " " << c.status;
  }
}

// A help layout with the shade's alpha and four round corners of 0.2
// tiling a 0.4 square around the origin.
void WriteShadeHelpLayout(const std::string& dir)
{
  Tools::SLayoutFile file;
  Tools::SLayoutObject alpha;
  alpha.type = "Dummy";
  alpha.name = "Alpha";
  alpha.properties = {{"UI_InteractiveHelpPart", "string", "Shade_Alpha"}, {"Color", "RGBA", "0;0;0;90"}};
  file.xmlObjects.push_back(alpha);
  for (const char* direction : {"NorthEast", "SouthEast", "SouthWest", "NorthWest"}) {
    // The direction names carry both axes: "NorthEast" contains East and North and gives (0.1,
    // 0.1). With a size of 0.2 that corner covers 0 to 0.2 on both axes, and the four together
    // cover -0.2 to 0.2.
    const float x = std::strstr(direction, "East") ? 0.1f : -0.1f;
    const float y = std::strstr(direction, "North") ? 0.1f : -0.1f;
    Tools::SLayoutObject corner;
    corner.type = "Sprite2D";
    corner.typeId = 1;
    corner.name = std::string("Round") + direction;
    corner.properties = {{"UI_InteractiveHelpPart", "string", "Shade_Corner_Round"},
                         {"CardinalDirection", "string", direction},
                         {"Offset", "Vector2", std::to_string(x) + ";" + std::to_string(y)},
                         {"Size", "Vector2", "0.2;0.2"}};
    file.xmlObjects.push_back(corner);
  }
  // Both streams are temporaries, so each file is written out and closed at the end of its
  // statement, before a test lets the resource manager read it.
  std::ofstream(dir + "/InteractiveHelp.2dl") << Tools::MakeLayoutDescriptor(file);
  std::ofstream(dir + "/Help.res") << "<R><Layout2D Name='InteractiveHelp' FileName='InteractiveHelp'/></R>";
}

TEST_F(TutorialsFlow, TheHelpLayoutGivesTheShadeItsAlphaAndPiecesUntilItIsReleased)
{
  WriteShadeHelpLayout(TestDir());
  Ulmara::CResourceManager* resources = Ulmara::CResourceManager::GetInstance();
  resources->AddLoader(new Ulmara::CResourceLayout2D::CLoader(nullptr, &dispatcher));
  resources->AddResourceList("Help.res", nullptr);
  CTutorialsManager& tutorialsManager = ReadyGeneral({{"A", 0}});
  CShadeNode* shadeNode = tutorialsManager.GetShade();
  ASSERT_NE(shadeNode, nullptr);
  // The list only makes the layout known; it is the start of the tutorial that brings it in and
  // hands its alpha of 90 and its corner pieces to the shade.
  tutorialsManager.StartTutorial("A");
  EXPECT_EQ(shadeNode->m_uAlpha, 90);
  EXPECT_NEAR(shadeNode->m_fRoundCornerWidth, 0.2f, 1e-5f);
  // A hole of 0.8 by 0.4 at (0.5, 0): the corners stretch to frame it.
  tutorialsManager.ShadeBySize(0.8f, 0.4f, 0.5f, 0.0f, true);
  // The hole is centred on the point given: 0.5 minus and plus half of 0.8 gives 0.1 and 0.9, and
  // 0 minus and plus half of 0.4 gives -0.2 and 0.2.
  EXPECT_NEAR(shadeNode->GetHoleMin().x, 0.1f, 1e-4f);
  EXPECT_NEAR(shadeNode->GetHoleMax().x, 0.9f, 1e-4f);
  EXPECT_NEAR(shadeNode->GetHoleMin().y, -0.2f, 1e-4f);
  EXPECT_NEAR(shadeNode->GetHoleMax().y, 0.2f, 1e-4f);
  // The pieces drew the released layout's pictures: they go with it.
  tutorialsManager.FinishTutorial();
  tutorialsManager.ShadeBySize(0.8f, 0.4f, 0.5f, 0.0f, true);
  // The same call as before now leaves a hole without width, because there are no pieces left to
  // frame one.
  EXPECT_EQ(shadeNode->GetHoleMin().x, shadeNode->GetHoleMax().x);
}

// Before any tutorial runs: the help layout loaded when the central object
// is set up gives the screen shade its alpha, and a dialog's shade takes it.
TEST_F(TutorialsFlow, TheHelpLayoutGivesTheShadeItsAlphaAtGameDataStartAndDialogsShadeByIt)
{
  WriteShadeHelpLayout(TestDir());
  Ulmara::CResourceManager* resources = Ulmara::CResourceManager::GetInstance();
  resources->AddLoader(new Ulmara::CResourceLayout2D::CLoader(nullptr, &dispatcher));
  resources->AddResourceList("Help.res", nullptr);
  Ulmara::CResourceManager::RequestResource("InteractiveHelp", true);
  // The layout has to be loaded before ReadyGeneral, since no tutorial starts in this test and
  // nothing else would load it in time for the shade to take its alpha.
  resources->LoadRequested();
  CTutorialsManager& tutorialsManager = ReadyGeneral({{"A", 0}});
  ASSERT_NE(tutorialsManager.GetShade(), nullptr);
  EXPECT_EQ(tutorialsManager.GetShade()->m_uAlpha, 90);
  CScreenBlurShaderNode blur(nullptr, nullptr);
  blur.SetBlurEnabled(true);
  // The blur node is given nothing but null pointers, so the 90 it aims for can only be the alpha
  // the layout gave.
  EXPECT_FLOAT_EQ(blur.m_fShadeTarget, 90.0f);
  // Gives back the request made above, so that the layout does not stay held by the shared
  // resource manager after the test.
  resources->ReleaseResource("InteractiveHelp", true);
}

TEST_F(TutorialsFlow, ADialogOverTheBoxHidesItUntilTheBoxsDialogIsOnTopAgain)
{
  CTutorialsManager& tutorialsManager = ReadyGeneral({{"A", 0}});
  tutorialsManager.StartTutorial("A");
  dialogs->open = {5};
  // The box belongs to dialog 5. The last dialog in `open` is the top one, so {5, 7} puts 7 over
  // the box's dialog and {5} uncovers it again.
  tutorialsManager.m_nBoxDialogID = 5;
  tutorialsManager.m_bBoxShown = true;
  tutorialsManager.GetTutorialNode()->Show();
  dialogs->open = {5, 7};
  SendDialog(EUserEventType::DialogLoaded, 7);
  EXPECT_FALSE(tutorialsManager.GetTutorialNode()->IsDrawn());
  dialogs->open = {5};
  SendDialog(EUserEventType::DialogClosed, 7);
  // The tutorial did not ask for its box a second time: m_bBoxShown stayed set while the box was
  // hidden, and the closing of 7 is enough to draw it again.
  EXPECT_TRUE(tutorialsManager.GetTutorialNode()->IsDrawn());
}

// A restaurant with the cupcake refill controls, where "Intro" runs.
class TutorialRefillControls : public TutorialsTest {
protected:
  void SetUp() override
  {
    TutorialsTest::SetUp();
    Tools::TutorialsIdXml ids;
    ids.tutorials.push_back({{"ID", "7"}, {"Name", "Intro"}});
    Tools::TutorialsXml config;
    config.tutorials.push_back({{"Name", "Intro"}, {"Script", "Intro"}, {"MaxXpLevel", "0"}});
    // The script has no HandleEvent, as these tests start the tutorial by a direct call and send
    // no events.
    AddScript("Intro", "Tutorials['Intro'] = { StartTutorial = function(m) end }\n");
    Ready(ids, config);
    manager->LoadGeneralTutorials();
    // `restaurant` is set by the factory in AdjustParts, so the controls can be attached only once
    // the central object has been built.
    restaurant->m_pRefillButton = game->GetRestaurantUI()->MakeRefillButton(nullptr);
    restaurant->m_pRefillPanel = std::make_unique<CRefillCupcakesPanel>(game.get(), &panel);
  }
  void TearDown() override
  {
    // The refill panel works on the member `panel` through a bare pointer, so it is released here,
    // ahead of the base TearDown. The check covers a set-up that failed before the restaurant was
    // made.
    if (restaurant)
      restaurant->m_pRefillPanel.reset();
    TutorialsTest::TearDown();
  }
  void AdjustParts(SGameParts& parts) override
  {
    parts.locationData = [this](CGameData& central) -> ILocationData* {
      return restaurant = new CLocationData(&central);
    };
  }
  CLocationData* restaurant = nullptr; // owned by the central object
  Ulmara::Layout::CDummyObject panel{nullptr};
};

TEST_F(TutorialRefillControls, AStartingTutorialPutsTheRefillPanelAwayAndShowsTheRefillButton)
{
  // The state after a tap on the refill button: the button hidden, the panel open. Both have to be
  // turned round by the start of the tutorial.
  restaurant->m_pRefillButton->SetVisible(false);
  panel.SetVisible(true);
  // Confirms that the refill panel takes its state from the object behind it; otherwise the check
  // after the start could pass for a panel that was never open.
  ASSERT_TRUE(restaurant->m_pRefillPanel->IsShown());
  manager->StartTutorial("Intro");
  ASSERT_TRUE(manager->IsTutorialRunning());
  EXPECT_FALSE(restaurant->m_pRefillPanel->IsShown());
  EXPECT_TRUE(restaurant->m_pRefillButton->AsButtonNode()->IsVisible());
}

TEST_F(TutorialRefillControls, TheEndOfALevelMakesTheRefillButtonActiveAgain)
{
  restaurant->m_pRefillButton->AsButtonNode()->m_bInputEnabled = false;
  // No tutorial runs in this test, so the end of a level frees the button whether or not there is
  // a tutorial to end.
  manager->OnLevelFinished();
  EXPECT_TRUE(restaurant->m_pRefillButton->AsButtonNode()->m_bInputEnabled);
}

// A restaurant whose refill controls its own layout gives, built by the
// real assembly, where the refill tutorial's script starts itself when the
// refill panel shows (as a tap on "ButtonRefill" shows it) and freezes the
// button, as a tutorial explaining it does.
class TutorialRefillInPlay : public TutorialsTest {
protected:
  void SetUp() override
  {
    TutorialsTest::SetUp();
    Ulmara::CResourceManager::GetInstance()->AddLoader(new Ulmara::CResourceLayout2D::CLoader(nullptr, &dispatcher));
    Tools::TutorialsXml config;
    config.tutorials.push_back({{"Name", "Refill"}, {"Script", "Refill"}, {"MaxXpLevel", "0"}});
    // The event's number is put into the script's text when the fixture is set up, so the script
    // follows the enum. It starts the tutorial first and freezes the button afterwards, which
    // leaves the button visible but without input.
    AddScript("Refill", "Tutorials['Refill'] = {\n"
                        "  HandleEvent = function(m, id, arg)\n"
                        "    if id == " + std::to_string(int(EUserEventType::RefillLayoutShow)) + " then\n"
                        "      m:StartTutorial('Refill')\n"
                        "      m:SetUIActiveGameObj(false, 1)\n"
                        "    end\n"
                        "  end,\n"
                        "  StartTutorial = function(m) end,\n"
                        "}\n");
    Ready({}, config);
    manager->LoadGeneralTutorials();
    // Restaurant number 4 goes with the layout name 04_Location used below: the number in two
    // digits. It is made the current one before the restaurant is built.
    SLocation record;
    record.Nr = 4;
    game->AddSLocation(record);
    game->m_iCurrentLocation = 4;
    Tools::SLayoutFile file;
    for (const char* part : {"ButtonRefill", "RefillLayout"}) {
      Tools::SLayoutObject object;
      object.type = "Container";
      object.typeId = 15;
      object.name = part;
      // The LocationPart property tells the assembly which control a container stands for. Both
      // parts are needed, as the test uses the button and the panel.
      object.properties = {{"LocationPart", "string", part}};
      file.xmlObjects.push_back(object);
    }
    std::ofstream(TestDir() + "/04_Location.2dl") << Tools::MakeLayoutDescriptor(file);
    std::ofstream(TestDir() + "/Kitchen.res") << "<R><Layout2D Name='Layout2D:04_Location' FileName='04_Location'/></R>";
    Ulmara::CResourceManager* resources = Ulmara::CResourceManager::GetInstance();
    resources->AddResourceList("Kitchen.res", nullptr);
    layout = static_cast<Ulmara::CResourceLayout2D*>(resources->FindResource("Layout2D:04_Location"));
    // Held as the restaurant screen holds its kitchen: the panel's release
    // unloads whatever is unused.
    Ulmara::CResourceManager::Request(layout, false);
    // Loads the layout at once by calling both halves of the loading directly, so that its objects
    // are there when BuildFromLayout reads them.
    layout->BeginLoad();
    layout->EndLoad();
    // The restaurant is given its own node list to build into, so this has to come before
    // BuildFromLayout.
    restaurant->m_pNodes = &restaurant->m_nodes;
    restaurant->BuildFromLayout();
  }
  void TearDown() override
  {
    // What was built from the layout is cleared while the central object and the resources still
    // exist; the base TearDown comes after it.
    if (restaurant)
      restaurant->Clear();
    TutorialsTest::TearDown();
  }
  void AdjustParts(SGameParts& parts) override
  {
    parts.locationData = [this](CGameData& central) -> ILocationData* {
      return restaurant = new CLocationData(&central);
    };
  }
  CLocationData* restaurant = nullptr; // owned by the central object
  Ulmara::CResourceLayout2D* layout = nullptr;
};

TEST_F(TutorialRefillInPlay, TheRefillTutorialPutsThePanelAwayAndTheLevelsEndGivesTheButtonBack)
{
  // Shows that the assembly made both controls from the layout. The steps below go through these
  // pointers, so the test stops here if either is missing.
  ASSERT_NE(restaurant->m_pRefillButton, nullptr);
  ASSERT_NE(restaurant->m_pRefillPanel, nullptr);
  // The player taps the refill button: the panel shows, the button hides.
  restaurant->m_pRefillPanel->SetShown(true);
  restaurant->SetRefillButtonVisible(false);
  // One event runs the whole chain: the script starts the tutorial, which puts the panel away and
  // shows the button, and then takes the button's input. Visible and frozen together show that
  // both steps happened.
  Send(EUserEventType::RefillLayoutShow);
  ASSERT_TRUE(manager->IsTutorialRunning()) << "started by its script";
  EXPECT_FALSE(restaurant->m_pRefillPanel->IsShown());
  EXPECT_TRUE(restaurant->m_pRefillButton->AsButtonNode()->IsVisible());
  EXPECT_FALSE(restaurant->m_pRefillButton->AsButtonNode()->m_bInputEnabled) << "the script froze it";
  // Ends the running tutorial too, unlike in the test with the hand-made controls, and lifts the
  // freeze that the script itself never takes back.
  manager->OnLevelFinished();
  EXPECT_FALSE(manager->IsTutorialRunning());
  EXPECT_TRUE(restaurant->m_pRefillButton->AsButtonNode()->m_bInputEnabled);
  EXPECT_TRUE(scriptErrors.empty()) << scriptErrors.front();
}

} // namespace
