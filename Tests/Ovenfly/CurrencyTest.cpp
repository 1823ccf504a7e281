/*
 * Checks how the game data changes coins, gems, cupcakes and experience, and what each change sets
 * off. A test usually builds the game with Ready(), calls one operation, then compares three
 * things: the stored record in data, the events caught by the recorder, and the lines that the
 * fake parts write to log. Levels and pending counts are stored before the game is initialised,
 * because that is when they are read. Where a test loops over several games, it releases and
 * resets each one, while data lives on and is set again for the next.
 */
#include "Tests/Ovenfly/GameDataTestSupport.h"

#include "Src/Game/ovApparatusModel.h"
#include "Tests/Common/NullApparatus.h"
#include "Src/Game/ovUserEvents.h"
#include "Tests/Common/NullManagers.h"

#include <cstdint>

namespace {

using namespace Ovenfly;

// The dispatcher and the recorder work with int ids, so the enum values are converted once here.
constexpr int kAdded = int(EUserEventType::CoinsAddedToBalance);
constexpr int kRemoved = int(EUserEventType::CoinsRemovedFromBalance);
constexpr int kGems = int(EUserEventType::EarnedGems);
constexpr int kXP = int(EUserEventType::EarnedXP);

class Currencies : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    // One recorder listens to all four kinds, so events.ids also shows the order of events of
    // different kinds.
    for (int id : {kAdded, kRemoved, kGems, kXP})
      dispatcher.AddHandler(&events, id);
  }
  void TearDown() override
  {
    // The recorder is a member of this class and is destroyed before the base fixture's members,
    // so it must not stay registered with the dispatcher.
    dispatcher.RemoveHandler(&events);
    GameDataTest::TearDown();
  }
  // Builds and initialises the game, then clears the log and the dirty flag so that a test sees
  // just its own effects. The event recorder is not cleared, which matters to tests that call this
  // more than once.
  CGameData& Ready()
  {
    CGameData& central = Make(true, AllParts());
    central.Init();
    log.lines.clear();
    central.ClearSaveDirty();
    return central;
  }
  EventRecorder events;
};

TEST_F(Currencies, SpendingNeverGoesBelowZeroAndStillPosts)
{
  CGameData& central = Ready();
  data->coins = 30;
  data->gems = 4;
  // Coins are unsigned, so 30 - 31 would wrap to a huge balance; the result has to be 0. The
  // second argument decides whether the save becomes dirty, but the event is posted with value 1
  // either way.
  central.SpendCoins(31, false);
  EXPECT_EQ(data->coins, 0u);
  EXPECT_FALSE(central.IsSaveDirty());
  central.SpendCoins(5, true);
  EXPECT_EQ(data->coins, 0u);
  EXPECT_TRUE(central.IsSaveDirty());
  EXPECT_EQ(events.ids, (std::vector<int>{kRemoved, kRemoved}));
  EXPECT_EQ(events.values, (std::vector<int>{1, 1}));

  central.SpendGems(3, true);
  EXPECT_EQ(data->gems, 1u);
  // Just 1 gem is left, yet the achievement is told the 9 that were asked for, not the 1 that was
  // taken.
  central.SpendGems(9, true);
  EXPECT_EQ(data->gems, 0u);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Achievements.OnGemsSpent 3", "Achievements.OnGemsSpent 9"}));
  EXPECT_EQ(events.Count(kGems), 2);
}

TEST_F(Currencies, AddingPostsWithTheFlagAndCountsCoinsForTheAchievement)
{
  CGameData& central = Ready();
  // The largest unsigned value: adding 2 without a limit would wrap to 1.
  data->coins = 0xFFFFFFFFu;
  central.AddCoins(0, false, false);
  EXPECT_TRUE(log.lines.empty()) << "nothing added, no progress";
  central.AddCoins(2, true, true);
  EXPECT_EQ(data->coins, CGameData::kBalanceLimit) << "adding stops at the limit, never wraps";
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Achievements.AddProgress 11 2", "Achievements.SaveCounters"}));
  central.AddGems(7, false, true);
  EXPECT_EQ(data->gems, 7u);
  EXPECT_EQ(events.ids, (std::vector<int>{kAdded, kAdded, kGems}));
  // The values follow the last argument of each call. Adding 0 coins still posts an event,
  // although it makes no achievement progress.
  EXPECT_EQ(events.values, (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(log.lines.size(), 2u) << "gems touch no achievement";
}

TEST_F(Currencies, CanAffordSetsOneShortageFlagAndClearsTheOther)
{
  CGameData& central = Ready();
  data->coins = 100;
  data->gems = 10;
  struct Case {
    unsigned coins, gems;
    bool afford, shortCoins, shortGems;
  };
  // The order of the cases matters, since each starts with the flags the one before left. Against
  // 100 coins and 10 gems, 101/0 lacks coins and 100/11 lacks gems. 100/10 is just affordable and
  // keeps the gem flag. 200/20 lacks both but reports coins alone, and 0/0 keeps that flag.
  const Case cases[] = {{101, 0, false, true, false},
                        {100, 11, false, false, true},
                        {100, 10, true, false, true}, // flags unchanged when affordable
                        {200, 20, false, true, false},
                        {0, 0, true, true, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(central.CanAfford(c.coins, c.gems), c.afford) << c.coins << "/" << c.gems;
    EXPECT_EQ(central.IsShortOfCoins(), c.shortCoins) << c.coins << "/" << c.gems;
    EXPECT_EQ(central.IsShortOfGems(), c.shortGems) << c.coins << "/" << c.gems;
  }
}

TEST_F(Currencies, GrantRewardCreditsCoinsGemsAndRestaurantCupcakes)
{
  CGameData& central = Ready();
  data->Location(3)->access = 0;
  data->Location(4)->access = 2;
  central.GrantReward(10, 2, 5, 3, false);
  // Restaurant 3 goes from a negative count to 5 and then to 9. Adding straight onto -1 would end
  // at 8.
  central.GrantReward(0, 0, 4, 3, false);
  central.GrantReward(0, 0, 6, 4, false);
  central.GrantReward(0, 0, 6, 9, false);
  EXPECT_EQ(data->coins, 10u);
  EXPECT_EQ(data->gems, 2u);
  EXPECT_EQ(data->Location(3)->cupcakes, 9) << "a negative heap count starts from 0";
  EXPECT_EQ(data->Location(4)->cupcakes, -1) << "a locked restaurant gets none";
  EXPECT_EQ(data->Location(9)->cupcakes, -1);
  // The three later grants carry 0 coins and 0 gems and post no event for them.
  EXPECT_EQ(events.ids, (std::vector<int>{kAdded, kGems}));
  EXPECT_TRUE(central.IsSaveDirty());
}

// The restaurant being played keeps its cupcakes in a live heap: a grant
// reaches it, so the heap's next save keeps the grant.
class CurrencyGrantHeap : public NullApparatus {
public:
  int GetPortionCount() const override { return portions; }
  void SetCupcakeCounts(int count) override { portions = count; }
  // Equal to the cupcakes the test stores for restaurant 2, so a grant of 6 has to bring both
  // numbers to 10.
  int portions = 4;
};

// Restaurant data that hands out the heap the test gives it, or null when none is set, and logs
// each change of the refill button.
class CurrencyGrantRestaurant : public FakePart<NullLocationData> {
public:
  using FakePart::FakePart;
  IApparatus* FindCupcakeHeap() const override { return heap; }
  void SetRefillButtonVisible(bool visible) override { Note(visible ? "RefillButton shown" : "RefillButton hidden"); }
  IApparatus* heap = nullptr;
};

TEST_F(Currencies, AGrantForTheRestaurantBeingPlayedReachesItsLiveHeap)
{
  CurrencyGrantHeap heap;
  CurrencyGrantRestaurant* restaurant = nullptr;
  SGameParts parts = AllParts();
  // The heap is attached inside the factory, so the restaurant already has it when the game
  // receives it.
  parts.locationData = [&](CGameData&) -> ILocationData* {
    restaurant = new CurrencyGrantRestaurant(log, "LocationData");
    restaurant->heap = &heap;
    return restaurant;
  };
  CGameData& central = Make(true, parts);
  central.Init();
  data->Location(2)->access = 0;
  data->Location(2)->cupcakes = 4;
  // Both the current restaurant and the game screen are needed for a grant to reach the heap; the
  // end of the test changes one at a time.
  central.m_iCurrentLocation = 2;
  central.m_iCurrentAppStateKind = GameScreen;
  log.lines.clear();
  central.GrantReward(0, 0, 6, 2, false);
  EXPECT_EQ(data->Location(2)->cupcakes, 10);
  EXPECT_EQ(heap.portions, 10) << "the next heap save writes 10, not 4";
  EXPECT_EQ(Lines("LocationData.RefillButton"), std::vector<std::string>{"LocationData.RefillButton hidden"});

  // Another restaurant's grant, or one on the map, leaves the heap alone.
  data->Location(3)->access = 0;
  central.GrantReward(0, 0, 6, 3, false);
  central.m_iCurrentAppStateKind = RestaurantSelection;
  central.GrantReward(0, 0, 6, 2, false);
  EXPECT_EQ(heap.portions, 10);
  // On the map the grant still goes to the stored count, 10 + 6 = 16, while the heap stays at 10.
  EXPECT_EQ(data->Location(2)->cupcakes, 16);
}

// Adds a level table to the currency tests. A test that wants one calls Table() before Ready(), so
// that the configuration is there when the game is built.
class Experience : public Currencies {
protected:
  // Level n needs xp[n - 2] to reach from the level before.
  void Table(std::vector<Tools::XmlAttributes> rows)
  {
    Tools::GameConfigXml config;
    config.xpLevels = std::move(rows);
    SetConfig(config);
  }
  static Tools::XmlAttributes Row(int nr, int xp) { return {{"Nr", std::to_string(nr)}, {"XP", std::to_string(xp)}}; }
};

TEST_F(Experience, PassingTwoThresholdsRaisesTwiceAndPostsOnce)
{
  Table({Row(1, 0), Row(2, 100), Row(3, 50), Row(4, 500)});
  // The same award is made on two screens: the levels and the event are equal, but the level sound
  // plays on the game screen alone, once for each level.
  for (int kind : {int(LocationScreen), int(GameScreen)}) {
    data->xp = 0;
    data->xpLevel = 1;
    data->pendingLevelUps = 0;
    CGameData& central = Ready();
    central.m_iCurrentAppStateKind = kind;
    // The recorder still holds the event of the previous pass.
    events.ids.clear();
    // Level 2 takes 100 of the 170 and level 3 takes 50 of the remaining 70, which leaves 20, too
    // little for the 500 of level 4.
    central.AddXP(170, true);
    EXPECT_EQ(data->xpLevel, 3);
    EXPECT_EQ(data->xp, 20);
    EXPECT_EQ(central.GetPendingLevelUps(), (std::list<int>{2, 3}));
    EXPECT_EQ(data->pendingLevelUps, 2);
    EXPECT_EQ(events.ids, std::vector<int>{kXP});
    EXPECT_EQ(central.GetCurrentXPLevel()->Nr, 3u);
    EXPECT_EQ(central.GetNextXPLevel()->Nr, 4u);
    const std::vector<std::string> sounds = {"SoundLoader.Play 42", "SoundLoader.Play 42"};
    EXPECT_EQ(log.lines, kind == GameScreen ? sounds : std::vector<std::string>{}) << "kind " << kind;
    central.AddPendingLevelUp(3);
    EXPECT_EQ(data->pendingLevelUps, 2) << "a level is recorded once";
    game->ReleaseManagers();
    game.reset();
    log.lines.clear();
  }
}

TEST_F(Experience, ALevelWithoutXPIsPassedAtOnce)
{
  // Row 2 has no XP attribute and so costs nothing: 1 point passes it and is kept. With 39 more
  // the total is 40, exactly the price of level 3.
  Table({Row(1, 0), {{"Nr", "2"}}, Row(3, 40)});
  CGameData& central = Ready();
  central.AddXP(1, false);
  EXPECT_EQ(data->xpLevel, 2);
  EXPECT_EQ(data->xp, 1);
  central.AddXP(39, false);
  EXPECT_EQ(data->xpLevel, 3);
  EXPECT_EQ(data->xp, 0);
}

TEST_F(Experience, BeyondTheTableTheLastRowApplies)
{
  Table({Row(1, 0), Row(2, 10), {{"Nr", "3"}, {"XP", "50"}, {"BonusCoins", "7"}}});
  data->xpLevel = 3;
  CGameData& central = Ready();
  // Level 4 has no row, so the next level repeats the price and bonus of row 3 under its own
  // number.
  EXPECT_EQ(central.GetNextXPLevel()->Nr, 4u);
  EXPECT_EQ(central.GetNextXPLevel()->XP, 50);
  EXPECT_EQ(central.GetNextXPLevel()->BonusCoins, 7u);
  central.AddXP(49, false);
  EXPECT_EQ(data->xpLevel, 3);
  // 49 + 51 = 100 pays for levels 4 and 5 at 50 each and leaves 0.
  central.AddXP(51, false);
  EXPECT_EQ(data->xpLevel, 5);
  EXPECT_EQ(data->xp, 0);
}

TEST_F(Experience, AFreeLastRowDoesNotLevelForever)
{
  // The last row repeats for all later levels. At a price of 0 each pass would take nothing and
  // the raising would never end, so the level stays and the points are kept.
  Table({Row(1, 0), Row(2, 0)});
  data->xpLevel = 2;
  CGameData& central = Ready();
  central.AddXP(5, false);
  EXPECT_EQ(data->xpLevel, 2);
  EXPECT_EQ(data->xp, 5);
}

TEST_F(Experience, DamagedExperienceIsPassedAHundredLevelsPerAward)
{
  Table({Row(1, 0), Row(2, 100)});
  data->xp = -50331398; // read unsigned: four billion
  CGameData& central = Ready();
  // Read unsigned the stored value is 4244635898, enough for over 42 million levels at 100 each.
  // One award stops after 100 levels, which also bounds the pending list, and the next award goes
  // on from there.
  central.AddXP(0, false);
  EXPECT_EQ(data->xpLevel, 101);
  EXPECT_EQ(central.GetPendingLevelUps().size(), 100u);
  central.AddXP(0, false);
  EXPECT_EQ(data->xpLevel, 201);
}

TEST_F(Experience, TheHighestLevelARecordHoldsHasNoNext)
{
  Table({Row(1, 0), Row(2, 100)});
  data->xpLevel = INT32_MAX;
  CGameData& central = Ready();
  EXPECT_EQ(central.GetCurrentXPLevel()->Nr, uint32_t(INT32_MAX));
  // The number after INT32_MAX does not fit the record, so there is no next level, and experience
  // just adds up.
  EXPECT_EQ(central.GetNextXPLevel(), nullptr);
  central.AddXP(1000, false);
  EXPECT_EQ(data->xpLevel, INT32_MAX);
  EXPECT_EQ(data->xp, 1000);

  // Reached from the level below it, the cursors are searched again.
  game->ReleaseManagers();
  game.reset();
  // Level INT32_MAX costs 5, so 7 points raise the level once and leave 2.
  Table({Row(1, 0), Row(2147483647, 5)});
  data->xpLevel = INT32_MAX - 1;
  data->xp = 0;
  CGameData& again = Ready();
  again.AddXP(7, false);
  EXPECT_EQ(data->xpLevel, INT32_MAX);
  EXPECT_EQ(data->xp, 2);
  EXPECT_EQ(again.GetNextXPLevel(), nullptr);
}

TEST_F(Experience, WithoutATableExperienceOnlyAdds)
{
  CGameData& central = Ready();
  // Without a next level there is no threshold to compare with. The points are stored and the save
  // becomes dirty, but no event is posted even though the flag is true.
  central.AddXP(1000, true);
  EXPECT_EQ(data->xp, 1000);
  EXPECT_EQ(data->xpLevel, 1);
  EXPECT_EQ(central.GetNextXPLevel(), nullptr);
  EXPECT_TRUE(events.ids.empty());
  EXPECT_TRUE(central.IsSaveDirty());
}

TEST_F(Experience, PendingLevelUpsAreRestoredBelowTheShownLevel)
{
  data->xpLevel = 6;
  data->pendingLevelUps = 3;
  CGameData& central = Make(true);
  central.Init();
  // The list counts back from the stored level: 3 pending at level 6 are 4, 5 and 6, in rising
  // order.
  EXPECT_EQ(central.GetPendingLevelUps(), (std::list<int>{4, 5, 6}));
}

TEST_F(Experience, ADamagedPendingCountIsCutToTheLevelsPassed)
{
  struct Case {
    int level, pending;
    size_t kept;
  };
  // Level 3 can have passed just levels 2 and 3, so 5 pending become 2. Level 1 and the negative
  // level have passed none, a huge count is held to 100, and a negative one gives an empty list.
  // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
  for (const Case& c : {Case{3, 5, 2}, Case{1, 3, 0}, Case{-2147483647 - 1, 2, 0}, Case{2147483647, 538976288, 100},
                        Case{6, -4, 0}}) {
    data->xpLevel = c.level;
    data->pendingLevelUps = c.pending;
    CGameData& central = Make(true);
    central.Init();
    EXPECT_EQ(central.GetPendingLevelUps().size(), c.kept) << c.level << " " << c.pending;
    if (c.kept) {
      // Whatever is cut off goes from the low end, so the newest entry is still the stored level.
      EXPECT_EQ(central.GetPendingLevelUps().back(), c.level);
    }
    game->ReleaseManagers();
    game.reset();
  }
}

} // namespace
