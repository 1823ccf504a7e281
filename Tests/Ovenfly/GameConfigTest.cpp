/*
 * Checks how the game config and the hints file become the central object's tables. A test
 * describes the file's content, registers it with SetConfig or SetHints, and only then lets the
 * managers be made, because that is when the config is read. Tests that need app state entries use
 * Make(false), add the entries and call CreateManagers themselves, so that restaurants can be
 * linked to them. Hints take a further call, LoadHints, which hands them to the loading screens of
 * those entries.
 */
#include "Tests/Ovenfly/GameDataTestSupport.h"

namespace {

using namespace Ovenfly;

class GameConfig : public GameDataTest {};

TEST_F(GameConfig, TablesStartZeroedAndALaterUpgradeWins)
{
  Tools::GameConfigXml config;
  // Level 2 appears twice and the second row replaces the first, giving 9 and 6. The rows for
  // levels 4 and 0 and the one without a level must not touch the table, so levels 1 and 3 keep
  // their zeros.
  config.refillUpgrades = {{{"Level", "2"}, {"Refill", "4"}, {"CostGems", "3"}},
                           {{"Level", "2"}, {"Refill", "9"}, {"CostGems", "6"}},
                           {{"Level", "4"}, {"Refill", "99"}, {"CostGems", "99"}},
                           {{"Level", "0"}, {"Refill", "98"}},
                           {{"Refill", "97"}}};
  config.requestTimes = {5, 6, 7};
  config.requestDelay = 11;
  SetConfig(config);
  CGameData& central = Make();
  EXPECT_EQ(central.GetCupcakesRefill(1).refill, 0);
  EXPECT_EQ(central.GetCupcakesRefill(2).refill, 9);
  EXPECT_EQ(central.GetCupcakesRefill(2).costGems, 6);
  EXPECT_EQ(central.GetCupcakesRefill(3).refill, 0) << "levels outside 1 to 3 are ignored";
  // The table has ten places whatever the file holds, and unused ones stay 0.
  const std::vector<int> times(central.GetCupcakeRequestTimes(), central.GetCupcakeRequestTimes() + 10);
  EXPECT_EQ(times, (std::vector<int>{5, 6, 7, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(central.GetCupcakeRequestDelay(), 11);
}

TEST_F(GameConfig, RequestTimesBeyondTheTenthAreIgnored)
{
  Tools::GameConfigXml config;
  // Values run from 10 to 130. The tenth, 100, fills the last place, and 110 to 130 are dropped.
  for (int i = 1; i <= 13; ++i)
    config.requestTimes.push_back(i * 10);
  SetConfig(config);
  CGameData& central = Make();
  EXPECT_EQ(central.GetCupcakeRequestTimes()[9], 100);
  EXPECT_EQ(central.GetCupcakeRequestDelay(), 0);
}

TEST_F(GameConfig, RestaurantsReadEveryFieldAndFindTheirScreen)
{
  Tools::GameConfigXml config;
  config.locations = {{{"Nr", "5"},
                       {"RealNr", "2"},
                       {"XPLevel", "7"},
                       {"CostCoins", "100"},
                       {"CostGems", "3"},
                       {"TVSaveIndex", "4"},
                       {"CostOfferCoins", "80"},
                       {"CostOfferGems", "2"},
                       {"AppState", "RestaurantSelectionParadise"}},
                      {{"Nr", "6"}, {"AppState", "RestaurantSelectionMountains"}},
                      {{"Nr", "7"}}};
  SetConfig(config);
  CGameData& central = Make(false);
  // The entry has to be in the list before CreateManagers, which looks up each restaurant's
  // AppState name there.
  central.GetAppStateEntries().push_back({3, "RestaurantSelectionParadise", "", {}, RestaurantSelectionParadise});
  central.CreateManagers();
  const SLocation& five = *central.GetSLocation(5);
  // The last field, third, has no attribute in the config above and still reads 1.
  const int fields[] = {five.RealNr,    five.XPLevel,        five.CostCoins,    five.CostGems,
                        five.TVSaveIndex, five.CostOfferCoins, five.CostOfferGems, five.third};
  EXPECT_EQ(std::vector<int>(std::begin(fields), std::end(fields)), (std::vector<int>{2, 7, 100, 3, 4, 80, 2, 1}));
  // The restaurant points at the entry in the list itself, not at a copy, so the addresses are
  // compared.
  EXPECT_EQ(five.appState, &central.GetAppStateEntries().front());
  EXPECT_EQ(central.GetSLocation(6)->appState, nullptr) << "no entry of that kind";
  EXPECT_EQ(central.GetSLocation(7)->appState, nullptr);
  // Attributes left out of the file read as 0.
  EXPECT_EQ(central.GetSLocation(7)->RealNr, 0);
  EXPECT_EQ(central.GetHighestLocationNr(), 7);
}

TEST_F(GameConfig, HintsGoToEveryLoadingScreenWithTheirPlace)
{
  Tools::HintsXml hints;
  // The third hint has no type and the fourth an unknown one. Both are kept and go to
  // RestaurantSelection, so every screen still gets four hints.
  hints.hints = {{{"Type", "MainMenu"}, {"MinXP", "2"}, {"HintID", "H1"}, {"FontSize", "0.5"}},
                 {{"Type", "Location"}, {"Location", "3"}, {"Level", "4"}, {"HintID", "H2"}},
                 {{"HintID", "H3"}},
                 {{"Type", "Elsewhere"}}};
  SetHints(hints);
  CGameData& central = Make(false);
  // These are not deleted here: the entries take them over, and ReleaseManagers deletes an entry's
  // loading screen.
  auto* plain = new FakeLoadingScreen(log, "Plain");
  auto* paradise = new FakeLoadingScreen(log, "Paradise");
  auto* welcome = new FakeLoadingScreen(log, "Welcome");
  central.GetAppStateEntries().push_back({1, "RestaurantSelectionParadise", "", {}, RestaurantSelectionParadise, paradise});
  central.GetAppStateEntries().push_back({2, "RestaurantSelection", "", {}, RestaurantSelection, plain});
  central.GetAppStateEntries().push_back({3, "WelcomeScreen", "", {}, WelcomeScreen, welcome});
  central.CreateManagers();
  central.LoadHints();
  for (FakeLoadingScreen* screen : {plain, paradise, welcome}) {
    ASSERT_EQ(screen->hints.size(), 4u);
    const int places[] = {SHint::MainMenu, SHint::Location, SHint::RestaurantSelection, SHint::RestaurantSelection};
    for (size_t i = 0; i < 4; ++i)
      EXPECT_EQ(screen->hints[i].place, places[i]) << "hint " << i;
  }
  const SHint& first = plain->hints[0];
  EXPECT_EQ(first.hintId, "H1");
  EXPECT_EQ(first.minXP, 2);
  EXPECT_FLOAT_EQ(first.fontSize, 0.5f);
  EXPECT_EQ(plain->hints[1].location, 3);
  EXPECT_EQ(plain->hints[1].level, 4);
  // A hint without an ID gets this text rather than an empty one.
  EXPECT_EQ(plain->hints[3].hintId, "(null)");
  // The screens are reset and then built one after the other in the order of the entries, and only
  // the Paradise entry passes a name to Build.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Paradise.ResetHintPosition", "Paradise.Build 'Paradise'",
                                                 "Plain.ResetHintPosition", "Plain.Build ''",
                                                 "Welcome.ResetHintPosition", "Welcome.Build ''"}));
  // The entry of kind RestaurantSelection decides, not the first in the list, which is Paradise.
  EXPECT_EQ(central.GetLoadingScreen(), plain);
}

// The demo's files are read by the same readers.
TEST_F(GameConfig, TheDemoContentsFilesAreReadable)
{
  auto read = [](const char* name) {
    std::ifstream file(std::string(SR_SOURCE_DIR) + "/Content/Data/Configs/" + name);
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  // The demo's text is registered under the resource names the game looks up, so it takes the same
  // way as the made-up files.
  WriteXml("XmlFile:Configs.GameConfig", "GameConfig.xml", read("GameConfig.xml"));
  WriteXml("XmlFile:Configs.Hints", "Hints.xml", read("Hints.xml"));
  CGameData& central = Make(false);
  auto* loading = new FakeLoadingScreen(log, "Loading");
  central.GetAppStateEntries().push_back({1, "RestaurantSelection", "", {}, RestaurantSelection, loading});
  central.CreateManagers();
  central.LoadHints();
  central.Init();
  // Mostly lower bounds, so the demo's numbers can be changed freely. Restaurant 1 must exist,
  // though, and name RestaurantSelection as its state.
  EXPECT_GE(central.GetLocations().size(), 1u);
  EXPECT_EQ(central.GetSLocation(1)->appState, &central.GetAppStateEntries().front());
  EXPECT_GT(central.GetCupcakesRefill(1).refill, 0);
  EXPECT_EQ(central.GetNextXPLevel()->Nr, 2u);
  EXPECT_FALSE(loading->hints.empty());
}

} // namespace
