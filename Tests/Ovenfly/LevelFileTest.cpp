/*
 * Writes small level files as XML, has the game read them, and checks what reaches the location,
 * its customers and appliances, the music player and the save block. Most tests go through Load,
 * which writes the file, fetches the document, reads it and releases it, in that order. The
 * fixture ties a game to saved records for restaurant 4, and tests change those records directly
 * to set up a starting state. Other tests skip the file and drive level results, play counts and
 * level counters. Several load more than once in one game, so they also check that values from an
 * earlier level do not linger.
 */
#include <algorithm>
#include <cstdio>
#include <limits>
#include <cstring>
#include <fstream>
#include <iterator>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Src/Game/ovCustomer.h"
#include "Src/Game/ovLocationLoader.h"
#include "Src/Game/ovRandom.h"
#include "Platform/System/Log.h"
#include "Tests/Common/LogLines.h"
#include "Tests/Ovenfly/CustomerFixtures.h"
#include "Tests/Ovenfly/SavedRecords.h"
#include "Tests/Common/NullManagers.h"

namespace {

using namespace Ovenfly;
using Tools::LevelCustomerXml;
using Tools::LevelXml;
using Tools::XmlNode;

// Stands in for the challenge manager with a switch that a test can flip between calls, so one
// game can run both normal and challenge levels.
class Challenges : public FakePart<NullChallengeManager> {
public:
  using FakePart::FakePart;
  bool IsChallengeActive() const override { return active; }
  bool active = false;
};

// Type comes first and the extra attributes follow it; requests are dish names.
LevelCustomerXml Customer(const char* type, Tools::XmlAttributes more = {}, std::vector<std::string> requests = {})
{
  Tools::XmlAttributes attributes = {{"Type", type}};
  attributes.insert(attributes.end(), more.begin(), more.end());
  return {attributes, std::move(requests)};
}

// Bounds are passed as text, just as they stand in the file. The tests treat the lower bound as
// inclusive, the upper as exclusive, and an upper bound of "0" as open.
XmlNode Difficulty(const char* lo, const char* hi, std::vector<XmlNode> multipliers)
{
  return {"CustomDifficulty", {{"MinXpLevel", lo}, {"MaxXpLevel", hi}}, std::move(multipliers), {}};
}

// Without a value the Value attribute is left out entirely, which the reader takes as 0 and not as
// a neutral 1.
XmlNode Multiplier(const char* name, const char* value = nullptr)
{
  XmlNode node{name, {}, {}, {}};
  if (value)
    node.attributes = {{"Value", value}};
  return node;
}

// Restaurant 4 with a save module, a chef with a plain and a Christmas look,
// a grill, and a steak and a cupcake dish.
class Levels : public RestaurantTest {
protected:
  Ovenfly::SGameParts Parts() override
  {
    SGameParts parts = AllParts();
    // With no factory here the game ends up with a real CLocationLoader, which the reference level
    // test relies on in its dynamic_cast.
    parts.restaurantLoader = nullptr;
    // The factories keep a raw pointer to what they create, so hud and challenges stay null until
    // the game has called them.
    parts.hud = [this](CGameData&) -> IHUD* { return hud = new TimerHUD(log, "HUD"); };
    parts.challenges = [this](CGameData&) -> IChallengeManager* { return challenges = new Challenges(log, "Challenges"); };
    return parts;
  }
  void SetUp() override
  {
    RestaurantTest::SetUp();
    // The records are bound before Init, and the location's content is added only after it.
    records = std::make_unique<SavedRecords>(MakeTestDir("levels"));
    records->Bind(*game);
    game->Init();
    // Two looks carry no occasion, so the tests can tell that the first of them, Plain, is chosen
    // and not Later. Xmas is meant to win only while Christmas is among the game's occasions.
    Layout("ChefLayout", {Object("SpineAnim", 9, "Plain"), Object("SpineAnim", 9, "Xmas", {{"Occasion", "string", "Christmas"}}),
                          Object("SpineAnim", 9, "Later")});
    location->AddCustomerType("Chef", "Layout2D:ChefLayout", false, false, false, false);
    grill = Apparatus("Grill");
    meat = Ingredient("Meat");
    steak = Dish("Steak", grill, {meat});
    location->m_dishIndices.Insert(0, "Steak");
    Block().highestLevel = 1;
  }
  // The game goes before the records it was bound to, and its managers go before the game itself.
  // The test for null covers a SetUp that stopped early, since TearDown still runs then.
  void TearDown() override
  {
    if (game)
      game->ReleaseManagers();
    game.reset();
    records.reset();
    RestaurantTest::TearDown();
  }

  // Gives a reference into the live save data, so assigning through it changes what the game reads
  // next.
  SLocationSave& Block() { return *records->data->Location(4); }

  // The resource name carries prefix, level and restaurant: level 2 gives Level_02_Loc04, or
  // ChallengeLevel_02_Loc04 with the prefix "Challenge". The restaurant part is fixed to match the
  // block used by the fixture.
  void WriteLevel(int level, const LevelXml& file, const char* prefix = "")
  {
    char name[64];
    std::snprintf(name, sizeof name, "%sLevel_%02d_Loc04", prefix, level);
    WriteXml(name, std::string(name) + ".xml", Tools::WriteLevelXml(file));
  }
  // Writes the file and reads it as level n.
  void Load(const LevelXml& file, int level = 1)
  {
    WriteLevel(level, file);
    tinyxml2::XMLDocument* document = game->GetLevelFile(level);
    // A failed ASSERT leaves only this helper; the calling test carries on after it.
    ASSERT_NE(document, nullptr);
    game->LoadLevelFile(level, document);
    game->ReleaseLevelFile(level);
  }
  // Uses at(), so a customer that was not built raises an exception instead of reading past the
  // end.
  CCustomer& LevelCustomer(size_t i) { return *location->m_levelCustomers.at(i); }

  std::unique_ptr<SavedRecords> records;
  TimerHUD* hud = nullptr;
  Challenges* challenges = nullptr;
  FakeApparatus* grill = nullptr;
  CIngredient* meat = nullptr;
  CDish* steak = nullptr;
};

TEST_F(Levels, StarMarksAreStoredOnlyWhenBothPositionsAreSet)
{
  // The case that sets the marks comes first, so the later ones also prove that a new load clears
  // the old positions.
  struct Case {
    const char* low;
    const char* medium;
    bool set;
  } cases[] = {{"0.3", "0.6", true}, {"0.3", "0", false}, {"0", "0.6", false}, {nullptr, nullptr, false}};
  for (const Case& c : cases) {
    LevelXml file;
    if (c.low)
      file.attributes = {{"StarLowPosition", c.low}, {"StarMedPosition", c.medium}};
    Load(file);
    const SLevelState& state = location->m_level;
    EXPECT_EQ(state.starMarksSet, c.set) << c.low << " " << c.medium;
    EXPECT_FLOAT_EQ(state.starLowPosition, c.set ? 0.3f : 0.0f);
    EXPECT_FLOAT_EQ(state.starMedPosition, c.set ? 0.6f : 0.0f);
  }
}

TEST_F(Levels, TargetsLevelAndBonusCoinsAreReadAndAnnounced)
{
  EventRecorder events;
  dispatcher.AddHandler(&events, 58);
  // Pairs of level and bonus coins: level 3 finds 70, and level 2 has no entry and gets 0.
  location->m_levelEntries = {{1, 20}, {3, 70}};
  LevelXml file;
  file.attributes = {{"TargetHigh", "300"}, {"TargetMedium", "200"}, {"TargetLow", "100"}};
  file.bias = {{"TimeInSeconds", "12.5"}, {"TimeMultiplier", "1.5"}};
  Load(file, 3);
  const SLevelState& state = location->m_level;
  EXPECT_EQ(state.TargetHigh, 300);
  EXPECT_EQ(state.TargetMedium, 200);
  EXPECT_EQ(state.TargetLow, 100);
  EXPECT_EQ(state.levelNumber, 3);
  EXPECT_EQ(state.levelBonusCoins, 70);
  EXPECT_FLOAT_EQ(state.TimeInSeconds, 12.5f);
  EXPECT_FLOAT_EQ(state.TimeMultiplier, 1.5f);
  EXPECT_EQ(events.Count(58), 1);

  // Loading an empty level over the previous one shows that bonus and multiplier are reset, here
  // from 70 to 0 and from 1.5 to 1.
  Load(LevelXml{}, 2);
  EXPECT_EQ(location->m_level.levelBonusCoins, 0) << "a level without an entry";
  EXPECT_FLOAT_EQ(location->m_level.TimeMultiplier, 1.0f) << "no Bias leaves the cleared values";
  // The recorder is a local variable, so it must be unregistered before it goes out of scope.
  dispatcher.RemoveHandler(&events);
}

TEST_F(Levels, TheFirstFittingDifficultyScalesTheCustomers)
{
  LevelXml file;
  // The third entry has no limits and would fit any level, but the first fit wins and it is never
  // reached. Were it applied, the exit time would read 90 instead of 10.
  file.difficulties = {Difficulty("0", "5", {Multiplier("TipMultiplier", "2"), Multiplier("XPRateMultiplier", "1.5")}),
                       Difficulty("5", "0", {Multiplier("TipMultiplier"), Multiplier("DelayMultiplier", "3")}),
                       Difficulty("0", "0", {Multiplier("ExitTimeMultiplier", "9")})};
  file.customers = {Customer("Chef", {{"MaxTip", "4"}, {"Delay", "2"}, {"ExitTime", "10"}, {"TipTime", "5"}})};
  struct Case {
    // The factors multiply the customer's own values. At level 3 the tip is 4 * 2 = 8 and the
    // delay stays 2; at level 5 the tip is 4 * 0 = 0 and the delay 2 * 3 = 6. TipTime is not
    // scaled by the tip multiplier.
    float reference;
    float maxTip, delay, exitTime, xpRate;
  } cases[] = {
      {3.0f, 8.0f, 2.0f, 10.0f, 1.5f},  // the first range
      {5.0f, 0.0f, 6.0f, 10.0f, 1.0f},  // open upwards; a multiplier without Value is 0
      {40.0f, 0.0f, 6.0f, 10.0f, 1.0f},
  };
  for (const Case& c : cases) {
    // A reference other than zero is kept by the load, so each case is judged by exactly this
    // level.
    Block().customDifficultyXPLevel = c.reference;
    Load(file);
    CCustomer& customer = LevelCustomer(0);
    EXPECT_FLOAT_EQ(customer.m_fBaseMaxTip, c.maxTip) << c.reference;
    EXPECT_FLOAT_EQ(customer.m_fMaxTip, c.maxTip);
    EXPECT_FLOAT_EQ(customer.m_fWaitDelay, c.delay);
    EXPECT_FLOAT_EQ(customer.m_fBaseExitTime, c.exitTime);
    EXPECT_FLOAT_EQ(customer.m_fTipTime, 5.0f);
    EXPECT_FLOAT_EQ(location->GetLevelXPRate(), c.xpRate);
  }
}

TEST_F(Levels, TheReferenceLevelIsTakenOnceFromTheFirstStart)
{
  records->data->xpLevel = 4;
  // Zero means that no reference has been taken yet; the load then copies the player's current
  // experience level into it.
  Block().customDifficultyXPLevel = 0.0f;
  // Clears the flag first, so that a dirty save afterwards can only come from the load.
  game->ClearSaveDirty();
  Load(LevelXml{});
  EXPECT_FLOAT_EQ(Block().customDifficultyXPLevel, 4.0f);
  EXPECT_TRUE(game->IsSaveDirty());
  records->data->xpLevel = 9;
  Load(LevelXml{});
  EXPECT_FLOAT_EQ(Block().customDifficultyXPLevel, 4.0f) << "later experience changes nothing";

  // Back to zero, as otherwise the kept 4 would hide whether the level-start mode really prevents
  // the copy.
  Block().customDifficultyXPLevel = 0.0f;
  auto* loader = dynamic_cast<CLocationLoader*>(game->GetRestaurantLoader());
  ASSERT_NE(loader, nullptr);
  loader->m_bLevelStartMode = true;
  Load(LevelXml{});
  EXPECT_FLOAT_EQ(Block().customDifficultyXPLevel, 0.0f) << "not in the level-start mode";
}

TEST_F(Levels, CustomersGetTheirRequestsLookAndQueue)
{
  game->GetOccasions() = {"Christmas"};
  LevelXml file;
  // Pie is no known dish and is dropped, while the repeated Steak counts as two requests. The
  // level's dish list still names Steak once.
  file.customers = {Customer("Chef", {{"EnterPos", "2"}}, {"Steak", "Pie", "Steak"}),
                    Customer("Ghost", {}, {"Steak"}), Customer("", {}), Customer("Chef", {{"ExtraCustomer", "true"}})};
  // Removes even the empty Type, so this customer has no type attribute at all, whereas Ghost has
  // one that is unknown.
  file.customers[2].attributes.clear();
  Load(file);
  ASSERT_EQ(location->m_levelCustomers.size(), 1u) << "unknown and missing types are skipped";
  ASSERT_EQ(location->m_extraCustomers.size(), 1u);
  // Refers to a customer of the first load and is not used after the second, which fills the queue
  // anew.
  CCustomer& chef = LevelCustomer(0);
  EXPECT_EQ(chef.m_sCharacterName, "Chef");
  EXPECT_EQ(chef.m_iEnterPos, 2);
  EXPECT_FALSE(chef.m_bExtraCustomer);
  EXPECT_EQ(chef.m_requests.size(), 2u) << "the unknown dish is skipped";
  EXPECT_EQ(location->m_level.levelDishes, std::vector<CDish*>{steak});
  ASSERT_NE(chef.m_pSpine, nullptr);
  EXPECT_STREQ(chef.m_pSpine->GetName(), "Xmas");

  // The same file without the occasion must fall back to the plain look, so the choice is made at
  // each load.
  game->GetOccasions().clear();
  Load(file);
  EXPECT_STREQ(LevelCustomer(0).m_pSpine->GetName(), "Plain");
}

TEST_F(Levels, AnOpenCupcakeHeapGivesEveryCustomerTheCupcake)
{
  CIngredient* cupcakes = Ingredient("Cupcakes", {1}, true);
  FakeApparatus* heap = Apparatus("Heap", cupcakes);
  heap->m_iKind = IApparatus::KIND_HEAP;
  heap->countLimited = heap->refillable = true;
  // The heap's kind and flags are set after it was created, so the active list is rebuilt to take
  // them into account.
  location->RebuildActiveApparatusList();
  CDish* cupcake = Dish("Cupcake", heap, {cupcakes});
  LevelXml file;
  // The second customer asks for nothing, yet still gets the cupcake as a special request.
  file.customers = {Customer("Chef", {}, {"Steak"}), Customer("Chef")};
  Load(file);
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(LevelCustomer(i).m_pSpecialRequest, cupcake) << i;
  // The cupcake comes first in the list although the steak dish was created earlier.
  EXPECT_EQ(location->m_level.levelDishes, (std::vector<CDish*>{cupcake, steak}));
}

TEST_F(Levels, OnlyTrackNamesEnterThePlaylist)
{
  LevelXml file;
  // The accepted names are a w with three digits; w12 is too short and menu has another form. The
  // order of the file is kept.
  file.music = {"w001", "menu", "w12", "w002"};
  Load(file);
  EXPECT_EQ(game->GetMusicPlayer()->GetLevelPlaylist(), (std::vector<std::string>{"w001", "w002"}));
}

TEST_F(Levels, BreakdownsAreTimedAndArmedOnlyWhereTheyCanHappen)
{
  FakeApparatus* oven = Apparatus("Oven");
  FakeApparatus* automatic = Apparatus("Auto");
  // Automatic mode keeps an appliance from breaking even when the file names it.
  automatic->SetAutomaticFlags(SAutomaticPart::kAutomaticMode);
  FakeApparatus* bare = Apparatus("Bare");
  bare->breakdownParts = false;
  FakeApparatus* idle = Apparatus("Idle");
  // Set beforehand and not named by any event, so the load has to switch it off.
  idle->m_bCanBreak = true;
  LevelXml file;
  // Equal bounds give exactly 10, and a maximum below the minimum gives the minimum, again 10. An
  // event for an appliance that does not exist is passed over.
  file.breaks = {{{"Apparatus", "Grill"}, {"MinDelay", "10"}, {"MaxDelay", "10"}},
                 {{"Apparatus", "Oven"}, {"MinDelay", "10"}, {"MaxDelay", "5"}},
                 {{"Apparatus", "Auto"}, {"MinDelay", "1"}},
                 {{"Apparatus", "Bare"}, {"MinDelay", "1"}},
                 {{"Apparatus", "Missing"}, {"MinDelay", "1"}}};
  // A fixed seed makes the random delays the same in every run.
  SeedRandom(7);
  Load(file);
  EXPECT_FLOAT_EQ(grill->m_fBreakDelay, 10.0f);
  EXPECT_FLOAT_EQ(oven->m_fBreakDelay, 10.0f);
  for (FakeApparatus* armed : {grill, oven}) {
    EXPECT_TRUE(armed->m_bCanBreak) << armed->name;
    EXPECT_EQ(armed->m_iRepairState, IApparatus::REPAIR_ARMED);
    // The repairman's resources are requested once for each armed appliance, not once more for the
    // level.
    EXPECT_EQ(std::count(armed->calls.begin(), armed->calls.end(), "AcquireRepairmanResources"), 1);
  }
  for (FakeApparatus* safe : {automatic, bare, idle}) {
    EXPECT_FALSE(safe->m_bCanBreak) << safe->name;
    EXPECT_EQ(safe->m_iRepairState, IApparatus::REPAIR_SAFE) << safe->name;
  }

  // A range draws inside it.
  file.breaks = {{{"Apparatus", "Grill"}, {"MinDelay", "2"}, {"MaxDelay", "4"}}};
  Load(file);
  EXPECT_GE(grill->m_fBreakDelay, 2.0f);
  EXPECT_LE(grill->m_fBreakDelay, 4.0f);
}

TEST_F(Levels, WithoutEventsTheRepairmanStaysOnlyForABrokenAppliance)
{
  FakeApparatus* oven = Apparatus("Oven");
  Load(LevelXml{});
  for (FakeApparatus* apparatus : {grill, oven})
    EXPECT_EQ(apparatus->calls.back(), "ReleaseRepairmanResources") << apparatus->name;
  // Empties the call logs, so the counts below belong to the second load alone.
  grill->calls.clear();
  oven->calls.clear();
  // The record in slot 0 names save index 1, and it is the oven, created after the grill, that
  // must come up broken.
  Block().apparatus[0].saveIndex = 1;
  Block().apparatus[0].broken = 1;
  Load(LevelXml{});
  EXPECT_EQ(oven->m_iRepairState, IApparatus::REPAIR_BROKEN);
  EXPECT_EQ(std::count(oven->calls.begin(), oven->calls.end(), "AcquireRepairmanResources"), 1);
  // One broken appliance is enough to keep the repairman, so the intact grill must not release its
  // resources either.
  EXPECT_EQ(std::count(grill->calls.begin(), grill->calls.end(), "ReleaseRepairmanResources"), 0);
}

TEST_F(Levels, PlayCountsOneAndMultiplesOfFiveAllowBreakdowns)
{
  location->m_iLevelNr = 3;
  // The order matters: 6 comes last, so the increment below gives 7 and the two decrements give 5.
  // Counts are stored from zero, so level 3 uses entry 2.
  for (int count : {0, 1, 5, 10, 15, 2, 3, 4, 6}) {
    Block().playCount[2] = count;
    EXPECT_EQ(game->IsBreakdownLevelRun(), count == 0 || count == 1 || count % 5 == 0) << count;
  }
  game->IncrementLevelPlayCount();
  EXPECT_EQ(Block().playCount[2], 7);
  game->DecrementLevelPlayCount();
  game->DecrementLevelPlayCount();
  EXPECT_EQ(Block().playCount[2], 5);
}

TEST_F(Levels, LevelResultsKeepTheBestAndChallengesCountOnceAfterTheNormalLevels)
{
  location->m_iLevelCount = 20;
  // The weaker second result must not replace the first.
  game->SetLevelResult(2, 2);
  game->SetLevelResult(2, 1);
  EXPECT_EQ(game->GetLevelResult(2), 2);
  challenges->active = true;
  // A challenge is stored behind the normal levels: 20 + 3 = level 23, which is entry 22. It can
  // then be read as level 23 with the challenge switched off.
  game->SetLevelResult(3, 3);
  EXPECT_EQ(Block().bestResult[22], 1) << "capped at 1, stored as level 23";
  challenges->active = false;
  EXPECT_EQ(game->GetLevelResult(23), 1);
}

TEST_F(Levels, LevelsOutsideTheTableAreNeitherReadNorWritten)
{
  // A copy of the whole block, compared byte by byte below, so a stray write into a neighbouring
  // field is caught as well as one into the result tables.
  const SLocationSave before = Block();
  // With 95 normal levels, challenge 8 lands on 103. The plain numbers 0, -3 and 101 cover both
  // ends without a challenge.
  location->m_iLevelCount = 95;
  challenges->active = true;
  game->SetLevelResult(8, 1); // level 103
  challenges->active = false;
  for (int level : {0, -3, 101})
    game->SetLevelResult(level, 3);
  location->m_iLevelNr = 101;
  game->IncrementLevelPlayCount();
  EXPECT_FALSE(game->IsBreakdownLevelRun());
  EXPECT_EQ(std::memcmp(&before, &Block(), sizeof before), 0);
  for (int level : {0, 101, 200})
    EXPECT_EQ(game->GetLevelResult(level), 0) << level;
}

TEST_F(Levels, LevelCountersFollowTheCurrentLevel)
{
  location->m_iLevelNr = 4;
  // The highest level starts at 1 from the fixture and is raised to 4 along with the last level
  // played.
  game->SaveCurrentLevel();
  EXPECT_EQ(Block().lastLevel, 4);
  EXPECT_EQ(Block().highestLevel, 4);
  game->AdvanceLevel();
  EXPECT_EQ(Block().lastLevel, 5);
  EXPECT_EQ(Block().highestLevel, 5);
  EXPECT_EQ(location->m_iHighestLevel, 5);

  // The location is set to values that differ from the save, so the load has to bring them back.
  // It resumes at the last level, 3, and not at the highest, 5.
  location->m_iHighestLevel = 1;
  location->m_iLevelNr = 1;
  Block().lastLevel = 3;
  game->LoadLocation();
  EXPECT_EQ(location->m_iHighestLevel, 5);
  EXPECT_EQ(location->m_iLevelNr, 3);
}

TEST_F(Levels, LoadLocationWithoutSaveModuleStops)
{
  // Only the save module is null here; having the save data alone is not enough to load.
  game->SetSaveData(records->data, records->tutorials, nullptr);
  SR_EXPECT_FATAL(game->LoadLocation(), "LoadLocation(): Could not load. SaveData or SaveModule is NULL");
}

TEST_F(Levels, StartLevelReadsTheFileOfTheLevelOrTheChallenge)
{
  LevelXml file;
  file.attributes = {{"TargetLow", "10"}};
  file.customers = {Customer("Chef", {{"Delay", "1"}, {"ExitTime", "3"}})};
  // Both files are for level 2 and differ in TargetLow, so 10 or 99 tells which one was read.
  WriteLevel(2, file);
  file.attributes = {{"TargetLow", "99"}};
  WriteLevel(2, file, "Challenge");
  EXPECT_TRUE(game->StartLevel(2));
  EXPECT_EQ(location->m_level.TargetLow, 10);
  EXPECT_EQ(Block().lastLevel, 2);
  // The number of customers must reach both the level state and the HUD.
  EXPECT_EQ(location->m_level.customers, 1);
  EXPECT_EQ(hud->customers, 1);
  Ulmara::CResourceBase* resource = Ulmara::CResourceManager::GetInstance()->FindResource("Level_02_Loc04");
  EXPECT_EQ(resource->m_iRequestCount, 0) << "the file is let go again";

  challenges->active = true;
  EXPECT_TRUE(game->StartLevel(2));
  EXPECT_EQ(location->m_level.TargetLow, 99);
  EXPECT_EQ(location->m_iChallengeLevelNr, 2);

  challenges->active = false;
  // The level number is saved before the file is looked for. A failed start therefore leaves
  // lastLevel at 7 while the level state is still that of the challenge before it.
  EXPECT_FALSE(game->StartLevel(7)) << "no file for level 7";
  EXPECT_EQ(location->m_level.TargetLow, 99) << "the previous level state stays";
  EXPECT_EQ(Block().lastLevel, 7) << "the level is recorded all the same";
}

// The demo's first level is read by the same reader.
TEST_F(Levels, TheDemosFirstLevelIsReadable)
{
  std::ifstream demo(std::string(SR_SOURCE_DIR) + "/Content/Data/Configs/Level_01_Loc01.xml");
  const std::string text(std::istreambuf_iterator<char>(demo), {});
  // A stream on a file that cannot be opened just yields no text, so this catches a wrong path
  // before the reader is blamed.
  ASSERT_FALSE(text.empty());
  // Unknown customer types and dishes are skipped by the reader, so those the demo uses must be
  // registered before the load for the counts below to come out.
  for (const char* type : {"Regular", "Student", "Grandma"})
    location->AddCustomerType(type, "Layout2D:ChefLayout", false, false, false, false);
  CDish* burger = Dish("Burger", grill, {meat});
  location->m_dishIndices.Insert(1, "Burger");
  // The text is stored under restaurant 4's name for level 1, because the game builds the name
  // from its current restaurant.
  WriteXml("Level_01_Loc04", "Demo.xml", text);
  tinyxml2::XMLDocument* document = game->GetLevelFile(1);
  ASSERT_NE(document, nullptr);
  game->LoadLevelFile(1, document);
  game->ReleaseLevelFile(1);
  EXPECT_EQ(location->m_levelCustomers.size(), 3u);
  EXPECT_EQ(location->m_extraCustomers.size(), 1u);
  EXPECT_TRUE(location->m_level.starMarksSet);
  EXPECT_EQ(location->m_level.levelDishes, std::vector<CDish*>{burger});
  EXPECT_EQ(game->GetMusicPlayer()->GetLevelPlaylist(), std::vector<std::string>{"w001"});
}

// Each customer clones its Spine object, so a level with more customers than
// the game can seat is refused by name before any is built.
TEST_F(Levels, ALevelWithMoreCustomersThanTheLimitIsRefusedBeforeAnyIsBuilt)
{
  // The limit itself is still allowed: 500 customers load and 501 are refused.
  struct Case {
    int customers;
    bool refused;
  } cases[] = {{500, false}, {501, true}, {100000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.customers) + " customers");
    LevelXml file;
    file.customers.assign(size_t(c.customers), Customer("Chef", {}, {"Steak"}));
    if (c.refused) {
      SR_EXPECT_FATAL(Load(file), "Level_01_Loc04: more than 500 customers");
      // The fatal error cuts Load short before its own release, so the file is let go here.
      game->ReleaseLevelFile(1);
      // The count is checked up front, so a refused level leaves no partly filled queue.
      EXPECT_TRUE(location->m_levelCustomers.empty());
    } else {
      Load(file);
      EXPECT_EQ(location->m_levelCustomers.size(), size_t(c.customers));
    }
    location->ClearCustomerQueues();
  }
}

// NaN would fail every comparison the game makes, so a number that is not
// finite reads as an absent one, naming itself in the log.
TEST_F(Levels, NumbersThatAreNotFiniteReadAsAbsentWithALogLine)
{
  struct Case {
    const char* attribute;
    const char* text;
  } cases[] = {{"StarLowPosition", "nan"}, {"TimeMultiplier", "nan"}, {"TimeInSeconds", "inf"}, {"Delay", "-nan"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    LevelXml file;
    file.attributes = {{"StarLowPosition", "0.3"}, {"StarMedPosition", "0.6"}};
    file.bias = {{"TimeInSeconds", "12"}, {"TimeMultiplier", "2"}};
    file.customers = {Customer("Chef", {{"Delay", "4"}}, {"Steak"})};
    // The case names one attribute, and whichever list holds it gets the bad text in place. The
    // other values stay valid and must still be read.
    for (Tools::XmlAttributes* list : {&file.attributes, &file.bias, &file.customers[0].attributes})
      for (auto& [name, value] : *list)
        if (name == c.attribute)
          value = c.text;
    LogLines().clear();
    // The sink captures nothing and writes to the shared LogLines store, which is why that is
    // cleared before each case. It is removed again before the checks.
    Platform::System::SetLogSink([](const char* line) { LogLines().emplace_back(line); });
    Load(file);
    Platform::System::SetLogSink(nullptr);
    const SLevelState& state = location->m_level;
    const std::string name = c.attribute;
    // Losing one star position drops both marks, the same rule as for a position of 0.
    EXPECT_EQ(state.starMarksSet, name != "StarLowPosition");
    // The Bias element is still there, so its unreadable multiplier becomes 0; only a level
    // without Bias keeps the cleared value of 1.
    EXPECT_FLOAT_EQ(state.TimeMultiplier, name == "TimeMultiplier" ? 0.0f : 2.0f);
    EXPECT_FLOAT_EQ(state.TimeInSeconds, name == "TimeInSeconds" ? 0.0f : 12.0f);
    EXPECT_FLOAT_EQ(LevelCustomer(0).m_fWaitDelay, name == "Delay" ? 0.0f : 4.0f);
    const std::string line = name + "=\"" + c.text + "\"";
    // Exactly one line must quote the attribute as written, for example Delay="-nan".
    EXPECT_EQ(std::count_if(LogLines().begin(), LogLines().end(),
                            [&](const std::string& l) { return l.find(line) != std::string::npos; }),
              1);
    location->ClearCustomerQueues();
  }
}

// Times far beyond a level's length still give a whole-second count.
TEST_F(Levels, AHugeLevelTimeGivesTheLargestWholeSecondCount)
{
  LevelXml file;
  // 1e30 is finite and so passes as a number, but it is far above the largest int. Converting such
  // a float to int is undefined in C++, so the count has to be limited first.
  file.bias = {{"TimeInSeconds", "1e30"}, {"TimeMultiplier", "1e30"}};
  file.customers = {Customer("Chef", {{"Delay", "1"}}, {"Steak"})};
  Load(file);
  location->ComputeLevelTime();
  EXPECT_EQ(location->m_level.wholeSeconds, std::numeric_limits<int>::max());
  // Checked again after Start, which must leave the limited count in place.
  location->m_level.Start();
  EXPECT_EQ(location->m_level.wholeSeconds, std::numeric_limits<int>::max());
  location->ClearCustomerQueues();
}

// A level's daily income raises the restaurant's income value, never lowers
// it, and a level past the restaurant's count is not looked at.
TEST_F(Levels, GeneratingCoinsOnlyRaiseTheRestaurantsIncomeValue)
{
  location->m_iLevelCount = 2;
  Block().idleIncomeValue = 50;
  const struct {
    int level;
    std::string coins; // empty: no attribute
    // The cases build on each other from 50: 80 raises the value, 30 and a missing attribute leave
    // it at 80, and 120 raises it again.
    int expected;
  } cases[] = {{1, "80", 80}, {2, "30", 80}, {2, "", 80}, {1, "120", 120}};
  for (const auto& c : cases) {
    LevelXml file;
    file.generatingCoins = c.coins;
    WriteLevel(c.level, file);
    // Finds the level's file by its number, so writing the file is enough and no level has to be
    // loaded.
    game->UpdateGeneratingCoins(c.level);
    EXPECT_EQ(Block().idleIncomeValue, c.expected) << c.level << " " << c.coins;
  }
  // Level 3 is past the count of 2, so its 900 is ignored although the file exists.
  LevelXml beyond;
  beyond.generatingCoins = "900";
  WriteLevel(3, beyond);
  game->UpdateGeneratingCoins(3);
  EXPECT_EQ(Block().idleIncomeValue, 120);
}

} // namespace
