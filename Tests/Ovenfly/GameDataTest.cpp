/*
 * Checks the central object: how its managers are made, looked up and released, and what its
 * getters answer from the save data, the config and the registered app states. Its life has steps
 * that the tests go through one by one. Construction leaves it without managers, CreateManagers
 * reads the config and makes the first of them, Init adds the rest, and ReleaseManagers takes
 * everything down. The fakes write to one shared log, so the order of calls and deletions can be
 * compared line by line.
 */
#include "Tests/Ovenfly/GameDataTestSupport.h"

#include "Src/Currency/ovItemCatalog.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Managers/ovChallengeManager.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveDataView.h"
#include "Tests/Common/NullManagers.h"

namespace {

using namespace Ovenfly;

// Notes the events the central object receives.
class ListeningGameData : public CGameData {
public:
  using CGameData::CGameData;
  void OnEvent(const Ulmara::SEvent* event) override { received.push_back(event->id); }
  std::vector<int> received;
};

class CentralObject : public GameDataTest {
protected:
  // The file order differs from the numbers, and RealNr is the number plus 10. A lookup by
  // position would therefore show: the second entry is restaurant 1 with RealNr 11, while
  // restaurant 2 has 12.
  Tools::GameConfigXml FourRestaurants()
  {
    Tools::GameConfigXml config;
    for (int nr : {3, 1, 2, 4})
      config.locations.push_back({{"Nr", std::to_string(nr)}, {"RealNr", std::to_string(nr + 10)}});
    return config;
  }
};

TEST_F(CentralObject, CheckedGettersStopWithTheirMessages)
{
  CGameData& central = Make(false, AllParts());
  // Checked getters stop the program with a message instead of returning null. Offers exist from
  // CreateManagers on, sounds and achievements only from Init on, so the same getters are tried
  // before and after each step.
  SR_EXPECT_FATAL(central.GetOffersMan(), "GetOffersMan(): return NULL");
  // The config can still be set after construction because CreateManagers is the first to read it.
  SetConfig(FourRestaurants());
  central.CreateManagers();
  EXPECT_NE(central.GetOffersMan(), nullptr);
  SR_EXPECT_FATAL(central.GetSoundLoader(), "GetSoundLoader(): return NULL");
  SR_EXPECT_FATAL(central.GetAchievementsMan(), "GetAchievementsMan(): return NULL");
  SR_EXPECT_FATAL(central.GetSLocation(7), "GetSLocation(int iNr), iNr = 7, not found.");
  SR_EXPECT_FATAL(central.GetLocationAccess(0), "GetLocationAccess(int iNr), iNr = 0, not found.");
  EXPECT_EQ(central.GetSLocation(2)->RealNr, 12);
  central.Init();
  EXPECT_NE(central.GetSoundLoader(), nullptr);
  EXPECT_NE(central.GetAchievementsMan(), nullptr);
}

TEST_F(CentralObject, WithoutAchievementsOfItsOwnInitMakesOnesThatReportNowhere)
{
  SGameParts parts = AllParts();
  // Without a maker, Init has to fill the gap itself, as the getter would otherwise stop the
  // program.
  parts.achievements = nullptr;
  CGameData& central = Make(false, std::move(parts));
  SetConfig(FourRestaurants());
  central.CreateManagers();
  central.Init();
  IAchievementManager* achievements = central.GetAchievementsMan();
  ASSERT_NE(achievements, nullptr);
  // There is nothing to compare afterwards; the test passes if both calls return.
  achievements->OnLevelResult(0, 3);
  achievements->CompleteAchievement(18);
}

TEST_F(CentralObject, RestaurantAccessFollowsTheSaveBlockAndRestaurantOneIsOpen)
{
  SetConfig(FourRestaurants());
  data->Location(1)->access = 2;
  data->Location(2)->access = 0;
  data->Location(3)->access = 1;
  data->Location(4)->access = 7;
  CGameData& central = Make();
  // Restaurant 1 reads 0 although the save says 2. The others take the saved value up to 2, so the
  // 7 of restaurant 4 becomes 2.
  const std::pair<int, int> want[] = {{1, 0}, {2, 0}, {3, 1}, {4, 2}};
  for (const auto& [nr, access] : want)
    EXPECT_EQ(central.GetLocationAccess(nr), access) << "restaurant " << nr;
  std::vector<int> order;
  for (const SLocation& location : central.GetLocations())
    order.push_back(location.Nr);
  EXPECT_EQ(order, (std::vector<int>{3, 1, 2, 4})) << "document order";
  EXPECT_EQ(central.GetHighestLocationNr(), 4);
}

TEST_F(CentralObject, SavedSelectionOutsideTheKindsReadsAsRestaurantSelection)
{
  CGameData& central = Make(false);
  central.GetAppStateEntries().push_back({1, "RestaurantSelection", "", {}, RestaurantSelection});
  central.GetAppStateEntries().push_back({2, "EnvUpgrades", "", {}, EnvUpgrades});
  // Stored value, then expected kind: 0, 9 and -1 are no valid kinds and fall back to 2,
  // RestaurantSelection, while 2 and 5 are found as stored. The value is read anew at each call.
  const std::pair<int, int> cases[] = {{0, 2}, {9, 2}, {-1, 2}, {5, 5}, {2, 2}};
  for (const auto& [stored, kind] : cases) {
    data->mapScreenKind = stored;
    ASSERT_NE(central.GetSavedSelectionState(), nullptr) << stored;
    EXPECT_EQ(central.GetSavedSelectionState()->kind, kind) << "stored " << stored;
  }
  // 7 lies within the kinds, so it does not fall back, but no entry of that kind is registered and
  // the answer is null.
  data->mapScreenKind = 7;
  EXPECT_EQ(central.GetSavedSelectionState(), nullptr);
  EXPECT_EQ(central.FindAppStateByName("EnvUpgrades")->kind, 5);
  EXPECT_EQ(central.FindAppStateByName("Nowhere"), nullptr);
}

TEST_F(CentralObject, CurrentAppStateFallsBackToTheRegisteredStates)
{
  CGameData& central = Make(false);
  FakeScreen game(log), location(log), selection(log);
  central.m_pGameState = &game;
  central.m_pLocationState = &location;
  central.GetAppStateEntries().push_back({1, "RestaurantSelection", "", {}, RestaurantSelection, nullptr, &selection});
  // The game and location screens have members of their own, which come first. Other kinds are
  // looked up in the entries, and those without an entry give null.
  const std::pair<int, Ulmara::IApplicationState*> cases[] = {
      {GameScreen, &game}, {LocationScreen, &location}, {EnvUpgrades, nullptr}, {StartScreen, nullptr},
      {RestaurantSelection, &selection}};
  for (const auto& [kind, state] : cases) {
    central.m_iCurrentAppStateKind = kind;
    EXPECT_EQ(central.GetCurrentAppState(), state) << "kind " << kind;
  }
  // Restaurants count from 1, so 0 and below have no save block. The same goes for the current one
  // until a restaurant has been chosen.
  EXPECT_EQ(central.GetLocationSave(0), nullptr);
  EXPECT_EQ(central.GetLocationSave(-3), nullptr);
  EXPECT_EQ(central.GetLocationSave(40), data->Location(40));
  EXPECT_EQ(central.GetCurrentLocationSave(), nullptr);
  central.m_iCurrentLocation = 2;
  EXPECT_EQ(central.GetCurrentLocationSave(), data->Location(2));
  // The screens live on this function's stack and are gone before TearDown runs, so the central
  // object has to let go of them here.
  central.ReleaseManagers();
}

TEST_F(CentralObject, SecondInitCreatesNothingButStillPostsTheCloudEvent)
{
  CGameData& central = Make(true, AllParts());
  EventRecorder recorder;
  dispatcher.AddHandler(&recorder, int(EUserEventType::ICloudSaveLoaded));
  central.Init();
  EXPECT_TRUE(central.IsInitialised());
  EXPECT_TRUE(central.IsFreshSave());
  ISoundLoader* sounds = central.GetSoundLoader();
  IHUD* hud = central.GetHUD();
  EXPECT_EQ(recorder.Count(103), 0);
  // The flag is global and works as a request: Init posts the event if it is set and clears it.
  // That holds for a repeated Init too, but the third one finds it cleared and posts nothing.
  g_bCloudSaveLoaded = true;
  central.Init();
  EXPECT_EQ(central.GetSoundLoader(), sounds);
  EXPECT_EQ(central.GetHUD(), hud);
  EXPECT_EQ(recorder.Count(103), 1);
  EXPECT_FALSE(g_bCloudSaveLoaded);
  central.Init();
  EXPECT_EQ(recorder.Count(103), 1);
  // The recorder is a local, so the dispatcher must forget it before the test returns.
  dispatcher.RemoveHandler(&recorder);
}

TEST_F(CentralObject, ManagersAreMadeInOrderAndReleasedInTheFixedOrder)
{
  CGameData& central = Make(false, AllParts());
  FakeScreen selection(log);
  // The loading screen is handed over and deleted with the managers. The state is only borrowed:
  // the release sets the pointer to null and leaves the screen on the stack alone.
  central.GetAppStateEntries().push_back(
      {1, "RestaurantSelection", "", {}, RestaurantSelection, new FakeLoadingScreen(log, "Loading"), &selection});
  central.CreateManagers();
  central.Init();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"BuildRestaurantSlots", "Server.Start", "Tutorials.LoadConfig",
                                                 "Tutorials.CreateInteractiveHelp"}));
  log.lines.clear();
  central.ReleaseManagers();
  // The order matters because parts use each other. Restaurant slots and loading screens go first,
  // then the tutorial is stopped and its scripts unloaded while the HUD and the dialogs still
  // exist. The server goes last.
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"FreeRestaurantSlots", "~Loading", "Tutorials.StopTutorial",
                                      "Tutorials.UnloadScripts", "~HUD", "~Offers", "~SpecialOfferMachines",
                                      "~ButtonRenderer", "~MusicPlayer", "~Tasks", "~Tutorials", "~LocationData",
                                      "~SoundLoader", "~Achievements", "~Challenges", "~Dialogs", "~SocialPool",
                                      "~RestaurantLoader", "~Notifications", "~DictionaryList", "~SecondDictionary",
                                      "~ScreenShade", "~Facebook", "~Server"}));
  // These getters answer null after the release, unlike the checked ones, which stop the program
  // as GetSoundLoader does below.
  EXPECT_EQ(central.GetHUD(), nullptr);
  EXPECT_EQ(central.GetServerManager(), nullptr);
  EXPECT_EQ(central.GetLocationData(), nullptr);
  EXPECT_EQ(central.GetTutorialsManager(), nullptr);
  EXPECT_EQ(central.GetDialogManager(), nullptr);
  EXPECT_EQ(central.GetNotificationManager(), nullptr);
  EXPECT_EQ(central.GetInfoSaver(), nullptr);
  EXPECT_EQ(central.GetSaveView(), nullptr);
  EXPECT_EQ(central.GetAppStateEntries().front().loading, nullptr);
  EXPECT_EQ(central.GetAppStateEntries().front().state, nullptr);
  SR_EXPECT_FATAL(central.GetSoundLoader(), "GetSoundLoader(): return NULL");
  log.lines.clear();
  central.ReleaseManagers();
  EXPECT_TRUE(log.lines.empty()) << "a second release finds nothing left";
}

TEST_F(CentralObject, ReleaseWaitsWhileTheApplicationIsSuspended)
{
  CGameData& central = Make(true, AllParts());
  central.SetAppActive(false);
  // While suspended the call does nothing at all, and the managers stay usable.
  central.ReleaseManagers();
  EXPECT_NE(central.GetServerManager(), nullptr);
  // Active again, so that the release in TearDown really takes place.
  central.SetAppActive(true);
}

TEST_F(CentralObject, SubscribesToItsFiveEvents)
{
  // Built by hand instead of with Make to get the listening class, but kept in the fixture's
  // pointer so that TearDown takes care of it.
  game = std::make_unique<ListeningGameData>(&dispatcher, nullptr, nullptr);
  game->SetSaveData(data.get(), tutorials.get(), nullptr);
  game->CreateManagers();
  // Sending a whole range of ids shows both the events it subscribed to and that none of the
  // others arrive.
  for (int id = 1; id <= 150; ++id)
    dispatcher.Send(id);
  EXPECT_EQ(static_cast<ListeningGameData&>(*game).received, (std::vector<int>{24, 101, 102, 112, 127}));
  game->ReleaseManagers();
  // The release also ends the subscription: the count stays at 5.
  dispatcher.Send(24);
  EXPECT_EQ(static_cast<ListeningGameData&>(*game).received.size(), 5u);
}

TEST_F(CentralObject, FindResourceIgnoresCaseAndAnswersNullForUnknownNames)
{
  EXPECT_NE(FindResource("xmlfile:configs.gameconfig"), nullptr);
  EXPECT_EQ(FindResource("XMLFILE:CONFIGS.GAMECONFIG"), FindResource("XmlFile:Configs.GameConfig"));
  EXPECT_EQ(FindResource("XmlFile:Configs.Nothing"), nullptr);
  EXPECT_EQ(FindResource(nullptr), nullptr);
  // Where FindResource answers null, the Require form stops the program and names the resource.
  SR_EXPECT_FATAL(RequireXmlDocument("XmlFile:Configs.Nothing"), "\"XmlFile:Configs.Nothing\"");
}

// The wallet's item catalogue reads each restaurant's file while the
// managers are made; the challenges read it again when the map sets the
// central object up, after the state switch has unloaded what nobody held.
// The file is parsed once for both, and let go once they are done.
TEST_F(CentralObject, ARestaurantFileStartUpReadsTwiceIsParsedOnce)
{
  SetConfig(FourRestaurants());
  WriteXml("Loc01", "Loc01.xml",
           "<Location><LevelCount>5</LevelCount><NewEquipment><Apparatus Name='Grill'><Upgrade LevelNr='3'/></Apparatus>"
           "</NewEquipment></Location>");
  SGameParts parts = AllParts();
  // The maker runs inside Make, so the catalogue reads the file here for the first time, before
  // Init.
  parts.offers = [this](CGameData&) -> IOffersManager* {
    Currency::BuildItemCatalog(1);
    return new QuietOffers(log, "Offers");
  };
  CChallengeManager* challenges = nullptr;
  parts.challenges = [&](CGameData& game) -> IChallengeManager* { return challenges = new CChallengeManager(&game); };
  CGameData& central = Make(true, std::move(parts));
  Ulmara::CResourceBase* file = FindResource("Loc01");
  ASSERT_TRUE(file && file->IsLoaded());
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  // The file has to survive this call, since the challenges have not read it yet.
  manager->UnloadUnused(); // the switch from the start state to the map
  // Read again, the file would name another level.
  std::ofstream(std::filesystem::path(TestDir()) / "Loc01.xml") << "<Location><LevelCount>5</LevelCount></Location>";
  central.Init();
  ASSERT_NE(challenges, nullptr);
  EXPECT_EQ(challenges->GetRequiredLevel(1), 3);
  // With both readers done nothing holds the file, and the same call that spared it before now
  // unloads it.
  manager->UnloadUnused();
  EXPECT_FALSE(file->IsLoaded());
}

TEST_F(CentralObject, MissingGameConfigStopsNamingIt)
{
  CGameData& central = Make(false);
  // The file is there but its tag is never closed, so it cannot be parsed. The message has to
  // carry the resource name.
  WriteXml("XmlFile:Configs.GameConfig", "GameConfig.xml", "<GameConfig");
  SR_EXPECT_FATAL(central.CreateManagers(), "XmlFile:Configs.GameConfig");
}

} // namespace

namespace {

// Gives two different level numbers, so the answer shows which of the two was asked for.
class LevelData : public FakePart<Ovenfly::NullLocationData> {
public:
  using FakePart::FakePart;
  int GetLevelNr() const override { return 4; }
  int GetChallengeLevelNr() const override { return 9; }
};

// The flag can be switched while the central object is running.
class Challenges : public FakePart<Ovenfly::NullChallengeManager> {
public:
  using FakePart::FakePart;
  bool IsChallengeActive() const override { return active; }
  bool active = false;
};

TEST_F(CentralObject, CurrentLevelIsTheChallengesWhileOneRuns)
{
  Ovenfly::SGameParts parts;
  Challenges* challenges = nullptr;
  parts.locationData = [this](Ovenfly::CGameData&) -> Ovenfly::ILocationData* { return new LevelData(log, "Level"); };
  parts.challenges = [&](Ovenfly::CGameData&) -> Ovenfly::IChallengeManager* {
    // Keeps a pointer for the test, while the central object owns the manager and deletes it on
    // release.
    return challenges = new Challenges(log, "Challenges");
  };
  Ovenfly::CGameData& central = Make(true, parts);
  central.Init();
  EXPECT_EQ(central.GetCurrentLevelNr(), 4);
  challenges->active = true;
  // The challenge is asked at each call, so the level changes from 4 to 9 without another Init.
  EXPECT_EQ(central.GetCurrentLevelNr(), 9);
  // Without a maker of its own the dialog manager is the real one.
  auto* welcome = dynamic_cast<Ovenfly::CBaseDialogNode*>(central.GetDialog(35));
  ASSERT_NE(welcome, nullptr);
  EXPECT_EQ(welcome->m_iKind, 35);
  EXPECT_EQ(central.GetDialog(3), nullptr) << "BuyMoreCoins has no dialog";
}

} // namespace
