// The game's start state on a real application: resource lists, restaurant
// maps, save files and the switch to the saved map.
#include "Tests/Common/AppTestSupport.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Saves/ulSaveModule.h"
#include "Platform/System/DataFolder.h"
#include "Platform/System/Log.h"
#include "Src/AppStates/ovStart.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovSharedRenderers.h"
#include "Src/Registry/ovGameParts.h"
#include "Src/Save/ovSaveDataView.h"
#include "Src/Save/ovSaveKeeper.h"
#include "Tools/LayoutWriter.h"
#include "Tests/Common/NullManagers.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace Ovenfly;

// Creates the missing parent folders first, since an output stream creates a file but no folder.
// Binary mode keeps the bytes as given, which the comparison of a kept save file with its original
// relies on.
void WriteFile(const fs::path& path, const std::string& text)
{
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Reads the whole file unchanged. A file that cannot be opened yields an empty string, not an
// error.
std::string ReadFileText(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// CaptureLog is a free function that receives just the line, so the lines collect in a global.
// SetUp empties it, or one test could pass on another's messages.
std::vector<std::string> g_logLines;
void CaptureLog(const char* line) { g_logLines.emplace_back(line); }

// A loading screen that notes what the start state asks of it.
class StartLoadingScreen : public FakeLoadingScreen {
public:
  using FakeLoadingScreen::FakeLoadingScreen;
  void AcquireResources() override { Note("AcquireResources"); }
  void ShowOnLayer(const char* layer) override { Note(std::string("ShowOnLayer ") + layer); }
  void Update(float) override { ++updates; }
  // Counted and not noted in the log, because the number of passes before the switch depends on
  // how fast the save tasks work.
  int updates = 0;
};

class StartState : public AppTest {
protected:
  // The base goes first because the paths below are built from its contentDir. The log sink and
  // data folder are process-wide settings and TearDown puts them back.
  void SetUp() override
  {
    AppTest::SetUp();
    g_bAllSavesLoaded = false;
    g_logLines.clear();
    Platform::System::SetLogSink(CaptureLog);
    dataDir = contentDir + "/data";
    Platform::System::SetDataFolder(dataDir);
    // Lists without entries are enough for the start state to load. A test that needs a resource
    // overwrites its list before Start().
    for (const char* list : {"Common", "DialogsAll", "LoadingScreen", "Characters", "Tutorials", "TournamentFlags",
                             "LocationResources"})
      WriteFile(contentDir + "/Configs/" + list + ".res", "<Resources/>");
    WriteFile(contentDir + "/Configs/ShaderResources.xml", "<Resources/>");
    WriteFile(contentDir + "/Configs/XMLs.res", R"(<Resources><Directory Path="Configs" ExplicitDir="True">
      <XmlFile Name="XmlFile:Configs.GameConfig" FileName="GameConfig"/>
      <XmlFile Name="XmlFile:Configs.Hints" FileName="Hints"/>
      <XmlFile Name="XmlFile:Configs.Languages" FileName="Languages"/>
    </Directory></Resources>)");
    WriteFile(contentDir + "/Configs/Hints.xml", Tools::WriteHintsXml({}));
    // The third language has a name but no ID and must be left out: the first-run test expects
    // just "en" and "de".
    WriteFile(contentDir + "/Configs/Languages.xml",
              Tools::WriteLanguagesXml({{{{"ID", "en"}}, {{"ID", "de"}, {"Name", "Deutsch"}}, {{"Name", "none"}}}}));
    // Of the first map's three music packs only "Jazz" has a name and both extensions; "Half" has
    // an empty DlcExtension and "Part" has none. The last map carries a name that the kind table
    // does not know.
    config.selectionMaps = {
        {{{"Name", "RestaurantSelection"}},
         {{{"Name", "Jazz"}, {"DlcExtension", "jazz"}, {"FileExtension", "ogg"}},
          {{"Name", "Half"}, {"DlcExtension", ""}, {"FileExtension", "ogg"}},
          {{"Name", "Part"}, {"FileExtension", "ogg"}}}},
        {{{"Name", "RestaurantSelectionParadise"}, {"XPLevel", "12"}, {"DlcName", "Paradise"}}},
        {{{"Name", "Nowhere"}}},
    };
    config.locations = {{{"Nr", "1"}, {"RealNr", "1"}, {"XPLevel", "1"}, {"AppState", "RestaurantSelection"}}};
  }

  // The game data was built on the application's dispatcher, environment controller and config, so
  // its managers and then the object itself go before the base tears down. The pointer is null
  // when a test ends before Start() has made it.
  void TearDown() override
  {
    if (game)
      game->ReleaseManagers();
    game.reset();
    ClearSharedRenderers();
    ResetLanguageFonts();
    AppTest::TearDown();
    Platform::System::SetDataFolder("");
    Platform::System::SetLogSink(nullptr);
    g_bAllSavesLoaded = false;
  }

  // The application started with the start state queued after the
  // framework's, the records registered as the game's start-up does.
  void Start()
  {
    // Written here and not in SetUp, so a test can still change config before it calls Start().
    // Init() comes after it, as the game data and the start state both take the application's
    // config.
    WriteFile(contentDir + "/Configs/GameConfig.xml", Tools::WriteGameConfigXml(config));
    app->Init();
    SGameParts parts = ConstructorParts(partLog);
    parts.restaurantLoader = [this](CGameData&) {
      return new FakePart<NullRestaurantLoader>(partLog, "RestaurantLoader");
    };
    parts.server = [this](CGameData&) -> IServerManager* { return new FakeServer(partLog, "Server"); };
    game = std::make_unique<CGameData>(app->GetDispatcher(), app->GetEnvController(), app->GetConfig(),
                                       Registry::WithRequiredParts(std::move(parts)));
    // The save module is borrowed from the global after Init(). The records must be registered
    // before the first pass, because saves are read during the passes below.
    module = Ulmara::g_pSaveModule;
    ASSERT_NE(module, nullptr);
    RegisterSaveRecords(*module);
    SStartParts startParts;
    // Each map gets a plain test state in place of its real one, so a test can watch the switch
    // without running a restaurant screen.
    startParts.mapState = [this](const SSelectionMapEntry& map) -> Ulmara::IApplicationState* {
      return new TestState(app, map.name, log);
    };
    // Screens are numbered in the order they are asked for, so "Loading0" in the log belongs to
    // the first map.
    startParts.loadingScreen = [this]() -> ILoadingScreen* {
      loadingScreens.push_back(new StartLoadingScreen(partLog, "Loading" + std::to_string(loadingScreens.size())));
      return loadingScreens.back();
    };
    start = new CStart(app, app->GetConfig(), std::move(startParts));
    // The map states are registered after this one and take the ids that follow: with three maps,
    // startId + 1 to startId + 3.
    startId = app->RegisterState("OvenflyStart", start);
    Queue(startId);
    // The framework's start state reads the game record first.
    RunUntil(startId);
  }

  // Passes, a millisecond apart so the save tasks can work, until the state
  // is current (at most five seconds).
  void RunUntil(int index)
  {
    for (int pass = 0; pass < 5000 && app->GetCurrent().index != index; ++pass) {
      ASSERT_TRUE(app->RunPass());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The loop also ends when its passes run out, so this check tells an arrival from a timeout.
    ASSERT_EQ(app->GetCurrent().index, index);
  }

  // Usable after Start(). Callers dereference the result unchecked, so the name must be one of
  // config's selection maps.
  SSelectionMapEntry* Map(const char* name) { return game->FindAppStateByName(name); }

  // Needs the registered records, so it works after Start() only; a file that must exist before
  // that goes to GameSlotPath().
  std::string SlotPath(const char* name, int slot)
  {
    CZarnSave::CEntry* entry = module->FindRecord(name)->entry;
    return CZarnSave::GetSlotPath(entry, slot);
  }

  // The game record's first slot file, before the start-up.
  static std::string GameSlotPath() { return CZarnSave::GetSlotPath(CZarnSave::GetDefaultEntry(), 0); }

  // A save file of the game record in slot 0 with this payload.
  static void WriteGameSlot(const std::vector<uint8_t>& payload)
  {
    // Room for the header comes first and the payload is copied behind it before sealing, which
    // takes the payload's size and not the file's. Any payload length gets a sealed header, so a
    // test can produce a well-formed file of the wrong size.
    std::vector<uint8_t> file(CZarnSave::kHeaderSize + payload.size());
    std::memcpy(file.data() + CZarnSave::kHeaderSize, payload.data(), payload.size());
    CZarnSave::SealSlot(file.data(), uint32_t(payload.size()), 1700000000);
    WriteFile(GameSlotPath(), std::string(file.begin(), file.end()));
  }

  // The block holds the defaults (their two time stamps aside).
  static bool HoldsDefaults(const void* block)
  {
    // The two time stamps are copied from the block into the expected defaults, so they always
    // match. Every other byte of the save data has to be equal.
    auto* data = static_cast<const SSaveData*>(block);
    std::vector<uint8_t> defaults = Defaults();
    auto* expected = reinterpret_cast<SSaveData*>(defaults.data());
    expected->lastDailyVisit = data->lastDailyVisit;
    expected->locations[0].idleIncomeStart = data->locations[0].idleIncomeStart;
    return std::memcmp(block, defaults.data(), kSaveDataSize) == 0;
  }

  // Runs the game's own initialiser over a zeroed block, so bytes that Init() does not touch have
  // a known value in the comparison.
  static std::vector<uint8_t> Defaults()
  {
    std::vector<uint8_t> block(kSaveDataSize);
    CDataIniter initer;
    initer.SetData(block.data());
    initer.Init();
    return block;
  }

  // Finds the copies by the ".rejected-" in their names, in all subfolders. The iterator throws if
  // the data folder does not exist, so call it once a save has been written.
  std::vector<fs::path> KeptFiles()
  {
    std::vector<fs::path> kept;
    for (const auto& file : fs::recursive_directory_iterator(dataDir))
      if (file.path().filename().string().find(".rejected-") != std::string::npos)
        kept.push_back(file.path());
    return kept;
  }

  void ExpectKeptAsideAndDefaults(const std::string& file);

  Tools::GameConfigXml config;
  std::string dataDir;
  PartLog partLog;
  std::unique_ptr<CGameData> game;
  // Borrowed from the framework's global; null until Start().
  Ulmara::CSaveModule* module = nullptr;
  CStart* start = nullptr;
  int startId = -1;
  std::vector<StartLoadingScreen*> loadingScreens; // owned by the central object
};

// Follows a start without save files: defaults in memory, a single write for each record, manager
// set-up, then the first map. The record with the empty name is the game's own.
TEST_F(StartState, AFirstRunWritesBothRecordsOnceThenSetsUpAndGoesToTheFirstMap)
{
  Start();
  // Before any file is read both records hold their defaults.
  EXPECT_TRUE(HoldsDefaults(module->FindRecord("")->data));
  EXPECT_TRUE(start->IsFirstTime());
  EXPECT_EQ(game->m_iCurrentAppStateKind, StartScreen);

  const int first = Map("RestaurantSelection")->stateId;
  RunUntil(first);
  for (const char* name : {"", "tutorials"}) {
    EXPECT_TRUE(module->FindRecord(name)->loaded) << name;
    // One write each: the defaults went to the first slot only.
    EXPECT_EQ(int(fs::exists(SlotPath(name, 0))) + int(fs::exists(SlotPath(name, 1))), 1) << name;
  }
  EXPECT_FALSE(start->IsFirstTime());
  EXPECT_EQ(game->GetSaveData(), module->FindRecord("")->data);
  EXPECT_EQ(game->GetSaveModule(), module);
  EXPECT_TRUE(game->AreManagersCreated());
  EXPECT_EQ(game->GetLanguageCodes(), (std::list<std::string>{"en", "de"}));
  EXPECT_EQ(game->GetSavedSelectionState()->kind, RestaurantSelection);
  EXPECT_TRUE(KeptFiles().empty()) << "no file to keep on a first run";

  // The first map's loading screen was set up and shown once, then updated
  // until the switch.
  ASSERT_EQ(game->GetLoadingScreen(), loadingScreens[0]);
  // Keeps the calls on the first screen in order and drops the hint and build lines, which this
  // test does not judge. Updates are missing here because they are counted instead.
  std::vector<std::string> asked;
  for (const std::string& line : partLog.lines)
    if (line.rfind("Loading0.", 0) == 0 && line.find("Hint") == std::string::npos && line.find("Build") == std::string::npos)
      asked.push_back(line);
  EXPECT_EQ(asked, (std::vector<std::string>{"Loading0.AcquireResources", "Loading0.ShowOnLayer LoadingLayer"}));
  EXPECT_GE(loadingScreens[0]->updates, 1);
}

// The central object is set up on the first map, before that map's
// background loads end: the help layout, whose shade alpha the tutorials
// manager reads then, is already loaded by the start.
TEST_F(StartState, TheHelpLayoutIsLoadedWhenTheFirstMapIsEntered)
{
  Tools::SLayoutFile layout;
  Tools::SLayoutObject alpha;
  alpha.type = "Dummy";
  alpha.name = "ShadeAlpha";
  alpha.properties = {{"UI_InteractiveHelpPart", "string", "Shade_Alpha"}, {"Color", "RGBA", "0;0;0;128"}};
  layout.xmlObjects.push_back(alpha);
  WriteFile(contentDir + "/Layouts/InteractiveHelp.2dl", Tools::MakeLayoutDescriptor(layout));
  // Replaces the empty Tutorials list from SetUp, so it has to be written before Start().
  WriteFile(contentDir + "/Configs/Tutorials.res", R"(<Resources><Directory Path="Layouts" ExplicitDir="True">
      <Layout2D Name="InteractiveHelp" FileName="InteractiveHelp"/>
    </Directory></Resources>)");
  Start();
  RunUntil(Map("RestaurantSelection")->stateId);
  Ulmara::CResourceManager* resources = Ulmara::CResourceManager::GetInstance();
  ASSERT_TRUE(resources->HasResource("InteractiveHelp"));
  // No pass runs between the switch and this check, so a layout still loading in the background
  // would fail it.
  EXPECT_TRUE(resources->FindResource("InteractiveHelp")->IsLoaded());
}

TEST_F(StartState, MapsTakeTheirKindFromTheNameTableAndOnlyCompleteMusicPacks)
{
  Start();
  ASSERT_EQ(game->GetAppStateEntries().size(), 3u);
  struct Case {
    const char* name;
    int kind;
    int xpLevel;
    const char* dlc;
    size_t music;
  };
  // Kind 0 is what a name outside the table gets. The single pack of the first map is "Jazz".
  const Case cases[] = {
      {"RestaurantSelection", 2, 0, "", 1},
      {"RestaurantSelectionParadise", 6, 12, "Paradise", 0},
      {"Nowhere", 0, 0, "", 0},
  };
  int expectedId = startId + 1;
  auto entry = game->GetAppStateEntries().begin();
  for (const Case& c : cases) {
    EXPECT_EQ(entry->name, c.name);
    EXPECT_EQ(entry->kind, c.kind) << c.name;
    EXPECT_EQ(entry->xpLevel, c.xpLevel) << c.name;
    EXPECT_EQ(entry->dlcName, c.dlc) << c.name;
    EXPECT_EQ(entry->musicPacks.size(), c.music) << c.name;
    EXPECT_EQ(entry->stateId, expectedId++) << "registered in document order: " << c.name;
    EXPECT_NE(entry->loading, nullptr) << c.name;
    ++entry;
  }
  const SMusicDlc& jazz = game->GetAppStateEntries().front().musicPacks.front();
  EXPECT_EQ(jazz.name + "." + jazz.dlcExtension + "." + jazz.fileExtension, "Jazz.jazz.ogg");
  // The lookup counts from 0 while the kinds are one higher. An unknown name gives -1, which
  // matches the kind 0 of "Nowhere" above.
  EXPECT_EQ(AppStateKindFromName("RestaurantSelectionMountains") + 1, RestaurantSelectionMountains);
  EXPECT_EQ(AppStateKindFromName("restaurantselection"), -1) << "names compare case-sensitively";
}

// Suspends the game right after the start state is entered. The sleeps give the save tasks at
// least 40 ms in total, so a read or write begun by mistake would have time to show.
TEST_F(StartState, WhileSuspendedNothingHappensHoweverManyFramesPass)
{
  Start();
  game->SetAppActive(false);
  for (int pass = 0; pass < 200; ++pass) {
    ASSERT_TRUE(app->RunPass());
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_EQ(app->GetCurrent().index, startId);
  EXPECT_TRUE(start->IsFirstTime());
  EXPECT_FALSE(fs::exists(SlotPath("", 0)) || fs::exists(SlotPath("", 1)));
  EXPECT_FALSE(module->FindRecord("")->loaded);

  // Once active again, the same start state must complete its work and reach the first map.
  game->SetAppActive(true);
  RunUntil(Map("RestaurantSelection")->stateId);
}

TEST_F(StartState, ASecondRunGoesToTheSavedMapAndKeepsItsFile)
{
  std::vector<uint8_t> saved = Defaults();
  SSaveDataView(reinterpret_cast<SSaveData*>(saved.data())).SelectionState() = RestaurantSelectionParadise;
  // A second value, apart from the selection, that is looked up after the start to show that the
  // block came from the file.
  saved[offsetof(SSaveData, resetMarker)] = 7;
  WriteGameSlot(saved);
  Start();
  RunUntil(Map("RestaurantSelectionParadise")->stateId);
  EXPECT_EQ(static_cast<SSaveData*>(module->FindRecord("")->data)->resetMarker, 7);
  EXPECT_TRUE(KeptFiles().empty());
}

// A file the game cannot use is copied aside before the defaults take its
// place; the game then starts on the defaults.
void StartState::ExpectKeptAsideAndDefaults(const std::string& file)
{
  // The argument is the content of the bad file, not its path. The caller has to write the file
  // first, since Start() already reads the game record.
  Start();
  RunUntil(Map("RestaurantSelection")->stateId);
  // The engine may have copied the file to the second slot: both are kept.
  const std::vector<fs::path> kept = KeptFiles();
  ASSERT_GE(kept.size(), 1u);
  // One copy must come from slot 0 and equal the original byte for byte; further copies are
  // allowed.
  EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [&](const fs::path& copy) {
    return copy.filename().string().rfind("0.save.rejected-", 0) == 0 && ReadFileText(copy.string()) == file;
  }));
  auto* data = static_cast<SSaveData*>(module->FindRecord("")->data);
  EXPECT_EQ(data->xpLevel, 1);
  EXPECT_EQ(data->rateUsLeft, 7);
  EXPECT_TRUE(std::any_of(g_logLines.begin(), g_logLines.end(),
                          [](const std::string& line) { return line.find("kept aside") != std::string::npos; }));
}

TEST_F(StartState, ARejectedSaveFileIsKeptAsideBeforeTheDefaultsAreWritten)
{
  WriteFile(GameSlotPath(), "not a save file at all");
  // The argument is evaluated before the call, so the bytes are read while the bad file is still
  // in place.
  ExpectKeptAsideAndDefaults(ReadFileText(GameSlotPath()));
  EXPECT_TRUE(fs::exists(CZarnSave::GetSlotPath(CZarnSave::GetDefaultEntry(), 1))) << "the defaults were written";
}

TEST_F(StartState, AWrongSizedSaveFileIsKeptAsideAndTheRecordStartsFromTheDefaults)
{
  // The payload is four bytes short but properly sealed, so its size is the only thing wrong with
  // the file.
  WriteGameSlot(std::vector<uint8_t>(kSaveDataSize - 4, 9));
  ExpectKeptAsideAndDefaults(ReadFileText(GameSlotPath()));
}

} // namespace
