/*
 * Drives the achievement manager through its public calls and checks the progress, streaks and
 * stamps it leaves in the saved game data, along with the events it sends. AchievementsTest::Ready
 * writes a configuration holding only the wanted achievements, has the central object supply the
 * real manager and attaches the recorders. BurningDishes sets up the same manager beside a working
 * grill, where the count of burning dishes decides the outcome.
 */
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovCooker.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/ovAchievementManager.h"
#include "Src/Managers/ovNotificationManager.h"
#include "Tests/Ovenfly/ApparatusTestSupport.h"

using namespace Ovenfly;

namespace {

constexpr int kCompletedId = int(EUserEventType::AchievementCompleted);

// The configuration naming each index with its "CollectCount".
std::string AchievementsFile(const std::vector<std::pair<int, int>>& targets)
{
  Tools::AchievementsXml xml;
  // Only the listed indexes get an entry; the tests count on the rest being disabled, as index 9
  // is in CompletionSetsTheTargetAndNotifiesOnce.
  for (auto [index, target] : targets)
    xml.achievements.push_back({{"AchievementID", CAchievementManager::kIds[index]},
                                {"FlurryEventID", "event"},
                                {"CollectCount", std::to_string(target)}});
  return Tools::WriteAchievementsXml(xml);
}

// Records the notifications sent, copied as they were.
class NotificationRecorder : public Ulmara::IEventHandler {
public:
  void OnEvent(const Ulmara::SEvent* event) override
  {
    const auto* arg = static_cast<const CNotificationArg*>(event->args);
    // Events without an argument, or with one of another kind, are passed over.
    if (arg && arg->m_iKind == CNotificationArg::kKind)
      seen.push_back({arg->m_iNotificationKind, arg->m_iShowTime, arg->m_iValue});
  }
  struct SSeen {
    int kind, showTime, value;
    bool operator==(const SSeen&) const = default;
  };
  std::vector<SSeen> seen;
};

class AchievementsTest : public GameDataTest {
protected:
  // The manager over the configured targets: id and CollectCount each.
  CAchievementManager& Ready(const std::vector<std::pair<int, int>>& targets)
  {
    // The file has to be in place before the central object is initialised.
    WriteXml("XmlFile:Configs.Achievements", "Achievements.xml", AchievementsFile(targets));
    SGameParts parts = AllParts();
    // With no achievements part given, the central object ends up with a real CAchievementManager,
    // which the cast below relies on.
    parts.achievements = nullptr;
    CGameData& central = Make(true, std::move(parts));
    central.Init();
    // Attached after Init, so nothing sent during start-up is counted.
    dispatcher.AddHandler(&completed, kCompletedId);
    dispatcher.AddHandler(&notes, int(EUserEventType::ShowNotification));
    return *static_cast<CAchievementManager*>(central.GetAchievementsMan());
  }
  void TearDown() override
  {
    // The recorders are members of the fixture, so the dispatcher must let go of them before they
    // are destroyed.
    dispatcher.RemoveHandler(&completed);
    dispatcher.RemoveHandler(&notes);
    GameDataTest::TearDown();
  }
  int Progress(int n) const { return data->achievements[n].progress; }

  EventRecorder completed;
  NotificationRecorder notes;
};

TEST_F(AchievementsTest, TheTableKeepsItsExactIds)
{
  EXPECT_STREQ(CAchievementManager::kIds[0], "5LevelsWithoutLooses");
  // The trailing space belongs to the id. AchievementsFile writes these strings into the
  // configuration as they stand.
  EXPECT_STREQ(CAchievementManager::kIds[61], "ThrowAwayFoodWhen0Coins ");
  EXPECT_STREQ(CAchievementManager::kIds[65], "3StarsInLocation10");
}

TEST_F(AchievementsTest, CompletionSetsTheTargetAndNotifiesOnce)
{
  CAchievementManager& achievements = Ready({{8, 2}});
  achievements.AddProgress(8, 1);
  EXPECT_EQ(Progress(8), 1);
  // 1 + 5 passes the target of 2, so progress stops at 2; the call after it neither adds nor
  // notifies again.
  achievements.AddProgress(8, 5);
  achievements.AddProgress(8, 1);
  EXPECT_EQ(Progress(8), 2);
  EXPECT_EQ(completed.Count(kCompletedId), 1);
  // One notification of kind 0 with show time 3; its value 9 is one more than the index 8.
  EXPECT_EQ(notes.seen, (std::vector<NotificationRecorder::SSeen>{{0, 3, 9}}));
  // Disabled ids change nothing.
  achievements.AddProgress(9, 4);
  achievements.CompleteAchievement(9);
  EXPECT_EQ(Progress(9), 0);
  EXPECT_EQ(completed.Count(kCompletedId), 1);
}

TEST_F(AchievementsTest, SetProgressLowersUntilCompleted)
{
  CAchievementManager& achievements = Ready({{2, 10}});
  achievements.SetProgress(2, 6);
  // An open achievement follows the value down as well as up.
  achievements.SetProgress(2, 3);
  EXPECT_EQ(Progress(2), 3);
  // Reaching the target of 10 completes it, and from then on the lower value is ignored.
  achievements.SetProgress(2, 10);
  achievements.SetProgress(2, 1);
  EXPECT_EQ(Progress(2), 10);
  EXPECT_TRUE(achievements.IsCompleted(2));
}

TEST_F(AchievementsTest, LosingCompletesOnlyAtTheExactRun)
{
  CAchievementManager& achievements = Ready({{39, 3}});
  for (int loss = 1; loss <= 2; ++loss)
    achievements.OnLevelResult(1, 0);
  EXPECT_FALSE(achievements.IsCompleted(39));
  achievements.OnLevelResult(1, 0);
  EXPECT_TRUE(achievements.IsCompleted(39));
  // The first slot tells the direction of the run, -1 for losses and 1 for wins, and the second
  // its length.
  EXPECT_EQ(data->achievementStreaks[0], -1);
  EXPECT_EQ(data->achievementStreaks[1], 3);
}

TEST_F(AchievementsTest, FourQuickServesCompleteWhateverTheTarget)
{
  CAchievementManager& achievements = Ready({{29, 50}});
  // The serves fall at 0, 0.9, 1.8 and 2.7 seconds of play time. The fourth completes the
  // achievement although the configured target is 50.
  for (int serve = 0; serve < 3; ++serve) {
    achievements.OnCustomerServed(0);
    achievements.UpdatePlayTime(0.9f);
  }
  EXPECT_FALSE(achievements.IsCompleted(29));
  achievements.OnCustomerServed(0);
  EXPECT_TRUE(achievements.IsCompleted(29));
}

TEST_F(AchievementsTest, TheTenthBinnedDishCompletesAndLevelLeftRestarts)
{
  CAchievementManager& achievements = Ready({{26, 10}});
  for (int dish = 0; dish < 9; ++dish)
    achievements.OnGameEvent(int(EAchievementEvent::DishBinned));
  // Leaving the level drops the nine counted so far, so the nine that follow do not complete it
  // even though eighteen were binned in all.
  achievements.OnGameEvent(int(EAchievementEvent::LevelLeft));
  for (int dish = 0; dish < 9; ++dish)
    achievements.OnGameEvent(int(EAchievementEvent::DishBinned));
  EXPECT_FALSE(achievements.IsCompleted(26));
  achievements.OnGameEvent(int(EAchievementEvent::DishBinned));
  EXPECT_TRUE(achievements.IsCompleted(26));
}

TEST_F(AchievementsTest, ThreeStarWinsCountEachTime)
{
  // The high target keeps the achievement open, so progress shows the plain count: two wins with
  // three stars, and the two-star win adds nothing.
  CAchievementManager& achievements = Ready({{59, 250}});
  achievements.OnLevelResult(0, 3);
  achievements.OnLevelResult(0, 3);
  achievements.OnLevelResult(0, 2);
  EXPECT_EQ(Progress(59), 2);
}

// Replays count again; the recheck sets 59 to the distinct three-star
// levels of the restaurants (restaurant 9 left out), only while it is open.
TEST_F(AchievementsTest, TheRecheckSetsThreeStarLevelsWhileOpen)
{
  CAchievementManager& achievements = Ready({{59, 5}});
  for (int nr : {1, 2, 9}) {
    SLocation restaurant;
    restaurant.Nr = nr;
    game->AddSLocation(restaurant);
  }
  // Restaurants 1, 2 and 9 sit at indexes 0, 1 and 8. Restaurant 1 gives one three-star level, its
  // two-star level not counting, and restaurant 2 gives another; the one in restaurant 9 is left
  // out, which makes 2.
  data->locations[0].bestResult[0] = 3;
  data->locations[0].bestResult[1] = 2;
  data->locations[1].bestResult[4] = 3;
  data->locations[8].bestResult[0] = 3;
  for (int replay = 0; replay < 4; ++replay)
    achievements.OnLevelResult(0, 3);
  EXPECT_EQ(Progress(59), 4);
  achievements.RecheckFromSave();
  EXPECT_EQ(Progress(59), 2) << "lowered to the two distinct levels";

  // Counting goes on from the lowered value: 2 + 3 reaches the target of 5.
  for (int replay = 0; replay < 3; ++replay)
    achievements.OnLevelResult(0, 3);
  ASSERT_TRUE(achievements.IsCompleted(59));
  achievements.RecheckFromSave();
  EXPECT_EQ(Progress(59), 5) << "a completed achievement keeps its target";
  EXPECT_EQ(completed.Count(kCompletedId), 1);
}

TEST_F(AchievementsTest, PlayTimeRestartsAfterASuspension)
{
  CAchievementManager& achievements = Ready({{3, 1}});
  // 700 steps of 5 seconds make 3500 seconds, just short of what is needed.
  for (int i = 0; i < 700; ++i)
    achievements.UpdatePlayTime(5.0f);
  EXPECT_FALSE(achievements.IsCompleted(3));
  achievements.OnSuspend();
  achievements.OnResume();
  // Another 3500 seconds would bring the total to 7000 if the suspension had not restarted the
  // count. The 30 steps after these raise the new count to 3650, which is enough.
  for (int i = 0; i < 700; ++i)
    achievements.UpdatePlayTime(5.0f);
  EXPECT_FALSE(achievements.IsCompleted(3));
  for (int i = 0; i < 30; ++i)
    achievements.UpdatePlayTime(5.0f);
  EXPECT_TRUE(achievements.IsCompleted(3));
}

TEST_F(AchievementsTest, StampsKeepAtMostSeventy)
{
  CAchievementManager& achievements = Ready({});
  // Stamps are recorded even with no achievement configured; of 75 wins the count stops at 70.
  for (int win = 0; win < 75; ++win)
    achievements.OnLevelResult(0, 1);
  EXPECT_EQ(data->timestampCount, 70);
}

TEST_F(AchievementsTest, StoredCountersSurviveARestart)
{
  // Set before the manager exists, as a loaded save would be: a winning run of four, which one
  // more win brings to the target of 5.
  data->achievementStreaks[0] = 1;
  data->achievementStreaks[1] = 4;
  CAchievementManager& achievements = Ready({{0, 5}});
  achievements.OnLevelResult(0, 1);
  EXPECT_TRUE(achievements.IsCompleted(0));
  EXPECT_EQ(data->achievementStreaks[1], 5);
}

// A restaurant with a grill of four places that cooks raw meat in 5 s and
// burns it 4 s later, and the real achievements over "burning at once" 3.
class BurningDishes : public ApparatusTest {
protected:
  void AdjustParts(SGameParts& parts) override
  {
    // Written in this hook so that the file exists before the central object is built from the
    // parts.
    WriteXml("XmlFile:Configs.Achievements", "Achievements.xml", AchievementsFile({{63, 3}}));
    parts.achievements = nullptr;
  }
  void SetUp() override
  {
    ApparatusTest::SetUp();
    meat = Ingredient("Meat");
    location->m_ingredientIndices.Insert(0, "Meat");
    Tools::ApparatusXml xml{{{"Name", "Grill"}, {"BaseIngredient", "Meat"}}, {{"Ingredient", "Meat"}}};
    xml.upgrades.push_back({{"Level", "0"}, {"PlaceCount", "4"}, {"CookingTime", "5"}, {"BurnTime", "4"}});
    // The cooker is released to the kitchen, and the fixture keeps only a borrowed pointer.
    grill = Add(Parse<CCooker>(xml, int(EApparatusKind::Cooker)).release());
    grill->CreateItemNodes();
    grill->SetUpgradeLevel(0, true);
    // The checked cast makes set-up fail if any other achievements object is in place.
    achievements = dynamic_cast<CAchievementManager*>(game->GetAchievementsMan());
    ASSERT_NE(achievements, nullptr);
    dispatcher.AddHandler(&completed, kCompletedId);
  }
  void TearDown() override
  {
    dispatcher.RemoveHandler(&completed);
    ApparatusTest::TearDown();
  }
  // Frames of half a second: the kitchen, then the game data's play time.
  void Run(float seconds)
  {
    // The small margin keeps rounding from adding a frame; Run(3.0f) makes six.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.5f) {
      grill->Update({9.0f, 9.0f}, 0.5f);
      achievements->UpdatePlayTime(0.5f);
    }
  }
  void Load(int count)
  {
    for (int i = 0; i < count; ++i)
      ASSERT_EQ(grill->LoadItem(meat), CApparatus::kTapUsed);
  }

  CIngredient* meat = nullptr;
  CCooker* grill = nullptr;
  CAchievementManager* achievements = nullptr;
  EventRecorder completed;
};

TEST_F(BurningDishes, OnlyExactlyTheTargetBurningAtOnceCompletesOncePerRun)
{
  Load(2);
  Run(3.0f);
  Load(2);
  // A dish starts burning 5 + 4 = 9 seconds after loading. The first pair, loaded at 0, burns from
  // 9 and the second, loaded at 3, from 12, so at 10.5 seconds only two burn.
  Run(7.5f);
  ASSERT_EQ(grill->CountBurningPlaces(), 2);
  EXPECT_FALSE(achievements->IsCompleted(63));
  // At 13.5 seconds the second pair burns too. The count never stood at three, and four does not
  // complete a target of 3.
  Run(3.0f);
  ASSERT_EQ(grill->CountBurningPlaces(), 4) << "from two straight to four";
  EXPECT_FALSE(achievements->IsCompleted(63));

  // A disabled place's dish does not count: three remain.
  grill->SetEnabled(false, 4);
  ASSERT_EQ(grill->CountBurningPlaces(), 3);
  Run(0.5f);
  EXPECT_TRUE(achievements->IsCompleted(63));
  EXPECT_EQ(completed.Count(kCompletedId), 1);

  // Once per run: with its progress gone, three burning again change nothing.
  data->achievements[63].progress = 0;
  // The count goes back to four and then down to three, meeting the target afresh. With the saved
  // progress cleared, only the manager's own memory of the run can hold back a second completion.
  grill->SetEnabled(true, 4);
  Run(0.5f);
  grill->SetEnabled(false, 4);
  Run(0.5f);
  EXPECT_EQ(data->achievements[63].progress, 0);
  EXPECT_EQ(completed.Count(kCompletedId), 1);
}

} // namespace
