/*
 * Runs the win screen through its payment, star reveal, coin count, rating question, safe
 * animation and buttons. WinParts supplies one set of objects that SetUp registers under three
 * layout names, so a test can tell which layout was chosen. Tests put the level result, save block
 * and challenge state in place first, then Show passes the result and opens the screen. The same
 * screen object serves all rows of a test's table, which is why a row ends with OnClosed and then
 * Clear. Answers queued for the game thread take effect when RunDeferredCalls runs. Connection
 * profile, URL opener and data folder are process-wide and are put back afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulResourceSpineAnim.h"
#include "Platform/Particles/Particles.h"
#include "Platform/System/Connectivity.h"
#include "Platform/System/DataFolder.h"
#include "Platform/System/UrlLauncher.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Menu/ovHelpInfoDialog.h"
#include "Src/Dialogs/Progress/ovWinScreenDialog.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovPendingCalls.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Common/FakeOpener.h"
#include "Tests/Ovenfly/ResultScreenFixture.h"
#include "Tools/Spine/SpineWriter.h"

namespace {

using namespace ResultScreenTest;
using Ulmara::MagicParticles::CEmitter;

std::vector<Tools::SLayoutObject> WinParts()
{
  std::vector<Tools::SLayoutObject> objects = CommonParts();
  objects.push_back(Text("BonusCoins", "Text_Bonus_Coins"));
  // Two texts share the part "Bonus" and differ in their state tag, so the screen can show one
  // without the other.
  objects.push_back(Text("Done", "Bonus", "RESULT_DONE", {{"UI_WinLoseScreenState", "string", "Bonus_Completed"}}));
  objects.push_back(Text("Reached", "Bonus", nullptr, {{"UI_WinLoseScreenState", "string", "Bonus_Reached"}}));
  objects.push_back(Effect("Balance", "Effect_Balance"));
  // The three stars share one part name, and the place number 1 to 3 tells them apart.
  for (int place = 1; place <= 3; ++place)
    objects.push_back(Effect(("Star" + std::to_string(place)).c_str(), "Effect_Star", place));
  objects.push_back(Effect("Lock", "Effect_LockReleased"));
  objects.push_back(Effect("Glitter", "Effect_SafeCoinsGlitter"));
  Tools::SLayoutObject safe = Part("SpineAnim", 9, "Safe", "Spine_SafeOpening");
  // This name has to match the resource that SetUp registers, or the safe would have no animation
  // to play.
  safe.record = Tools::SpineAnimRecord("SpineAnim:WinSafe", "", "");
  objects.push_back(std::move(safe));
  return objects;
}

// A door that swings open in one second.
std::string WinSafeSkeleton()
{
  Tools::SpineSkeletonWriter writer;
  writer.Bone("root").Bone("door", {.parent = "root"});
  writer.Slot("door", {.bone = "door"});
  // The last key stands at 1 s, which makes the animation one second long. The safe test relies on
  // that length when it expects the sound at about 1.0 s.
  writer.Animation("animation")["bones"]["door"]["rotate"] = {Tools::SpineSkeletonWriter::Key(0, {{"angle", 0}}),
                                                              Tools::SpineSkeletonWriter::Key(1, {{"angle", 90}})};
  return writer.Text();
}

class WinScreenDialogTest : public ResultScreenFixture {
protected:
  void SetUp() override
  {
    ResultScreenFixture::SetUp();
    Platform::System::SetUrlOpener(std::string());
    // Fixing the profile keeps the rating question independent of the network of the machine
    // running the tests.
    Online(true);
    // The loader and both WinSafe files must exist before Prepare, which brings in the resource
    // that refers to them. The streams are temporaries, so each file is flushed and closed at the
    // end of its statement.
    Manager()->AddLoader(new Ulmara::CResourceSpineAnim::CLoader(11));
    std::ofstream(TestDir() + "/WinSafe.json") << WinSafeSkeleton();
    std::ofstream(TestDir() + "/WinSafe.xml")
        << "<S><UseAtlas>False</UseAtlas><ReferenceWidth>1280</ReferenceWidth>"
           "<ReferenceHeight>720</ReferenceHeight></S>";
    Prepare({{"WinScreen", WinParts()}, {"WinScreenNoBonus", WinParts()}, {"ChallengeWinScreen", WinParts()}},
            {{"SpineAnim:WinSafe", "<SpineAnim Name='SpineAnim:WinSafe' FileName='WinSafe'/>"}});
    m_shownLayout = "WinScreen";
    screen = std::make_unique<CWinScreenDialog>(game.get());
  }
  void TearDown() override
  {
    // Calls that a test left queued run now, before the base TearDown, and cannot spill into the
    // next test.
    RunDeferredCalls();
    Platform::System::UnfixInternetConnectionProfile();
    Platform::System::SetUrlOpener(std::nullopt);
    ResultScreenFixture::TearDown();
  }
  static void Online(bool online)
  {
    Platform::System::FixInternetConnectionProfile(Platform::System::ConnectionProfile{
        online ? Platform::System::NetworkConnectivityLevel::InternetAccess
               : Platform::System::NetworkConnectivityLevel::None});
  }
  // The cast is valid because SetUp fills screen with a CWinScreenDialog.
  CWinScreenDialog& Win() { return static_cast<CWinScreenDialog&>(*screen); }
  void Show(int stars, bool bonus = false, bool completed = false)
  {
    // The result has to be set before opening, since payment, report and star reveal are all
    // decided at the show.
    Win().SetResult(stars, bonus, completed);
    Open(Win());
  }
  // The times, after the show, at which the star sounds played.
  std::map<std::string, float> StarSounds(float seconds)
  {
    std::map<std::string, float> at;
    // Drops the sounds made by the show itself, so the map starts with the first update.
    Sounds();
    for (float t = 0.05f; t <= seconds; t += 0.05f) {
      Win().Update(0.05f);
      // Sound 35 is the coin count's tick and would clutter the map. For other sounds the first
      // time is kept and repeats are ignored.
      for (const std::string& line : Sounds())
        if (line != "SoundLoader.Play 35" && !at.count(line))
          at[line] = t;
    }
    return at;
  }
};

TEST_F(WinScreenDialogTest, ThePaymentHappensOnceAtShowAndClosingDuringTheCountLosesNothing)
{
  // A plain win pays 100 in earnings and 20 in tips. The bonus adds 50 and makes 170, but in a
  // challenge the payment stays at 120 even with the bonus flag set.
  const struct {
    const char* what;
    bool bonus, challenge;
    int paid;
    std::vector<const char*> reported, absent;
  } cases[] = {
      {"plain win", false, false, 120, {"\"coins\":120", "\"xp\":9", "\"status\":\"completed\""}, {"bonus", "type"}},
      {"bonus level", true, false, 170, {"\"bonus\":50", "\"status\":\"completed\""}, {"type"}},
      {"challenge", true, true, 120, {"\"type\":\"challenge\"", "\"id\":2"}, {"bonus"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The reports pile up over the rows, so the check is for one more than before, not for a total
    // of one.
    const size_t reports = WalletFields("levelPlayed").size();
    challenges->active = c.challenge;
    // Set for the plain win too, which shows that the bonus flag, not the amount, decides whether
    // it is paid.
    Level().levelBonusCoins = 50;
    game->GetSaveView()->Coins() = 1000;
    events.ids.clear();
    events.values.clear();
    log.lines.clear();
    Show(3, c.bonus);
    EXPECT_EQ(Balance(), 1000 + c.paid);
    EXPECT_EQ(events.Count(int(EUserEventType::CoinsAddedToBalance)), 1);
    // Index 0 works because the record was emptied before Show and the payment is the first event
    // noted.
    EXPECT_EQ(events.values[0], 1) << "posted with the integer 1";
    EXPECT_TRUE(game->IsSaveDirty());
    // The coins achievement gains what was paid once, the tips achievements the tips.
    EXPECT_EQ(Lines("Achievements.AddProgress"),
              (std::vector<std::string>{"Achievements.AddProgress 11 " + std::to_string(c.paid),
                                        "Achievements.AddProgress 12 20", "Achievements.AddProgress 13 20",
                                        "Achievements.AddProgress 14 20"}));
    const std::vector<std::string> all = WalletFields("levelPlayed");
    ASSERT_EQ(all.size(), reports + 1) << "one report per show";
    const std::string& fields = all.back();
    for (const char* part : c.reported)
      EXPECT_NE(fields.find(part), std::string::npos) << fields;
    for (const char* part : c.absent)
      EXPECT_EQ(fields.find(part), std::string::npos) << fields;
    // Closes half a second into a two-second count. The coins were paid at the show, so the
    // unfinished count must not change the balance.
    Win().Update(0.5f);
    Win().OnClosed();
    Win().Clear();
    EXPECT_EQ(Balance(), 1000 + c.paid) << "closed before the count ended";
  }
}

TEST_F(WinScreenDialogTest, ContinueFollowsTheChallengeThePerfectedRestaurantTheCompletionAndTheFifthLevels)
{
  // The map registered as the application's seventh state: the screen
  // events name it by its kind, which differs.
  SAppStateEntry registered;
  registered.stateId = 6;
  registered.kind = RestaurantSelection;
  game->GetAppStateEntries().push_back(registered);
  const int mapState = RestaurantSelection;
  // The rows also fix which rule wins. A fully won challenge comes before the fifth-level rule,
  // and a perfected restaurant before a merely completed one. Otherwise levels 5 and 10 lead to
  // EnvUpgrades and level 7 to LocationScreen.
  const struct {
    const char* what;
    bool challenge, allChallengeWon, perfected, completed;
    int level;
    int event, state, dialog;
  } cases[] = {
      {"every challenge level won", true, true, false, false, 3, 26, -1, EDialogID::ChallengeReward},
      {"a challenge's fifth level", true, false, false, false, 5, 18, EnvUpgrades, -1},
      {"a perfected restaurant", false, false, true, true, 7, 25, mapState, -1},
      {"the restaurant completed", false, false, false, true, 7, 26, -1, EDialogID::LocationCompleted},
      {"a tenth level", false, false, false, false, 10, 18, EnvUpgrades, -1},
      {"a seventh level", false, false, false, false, 7, 18, LocationScreen, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    challenges->active = c.challenge;
    result->challengeLevelCount = 2;
    // Both numbers are set alike, so a row's level holds whether the screen reads the normal or
    // the challenge one.
    result->levelNr = result->challengeLevelNr = c.level;
    // With two challenge levels, slots 30 and 31 hold their results. A 0 in slot 31 means the
    // challenge is not fully won.
    Block().bestResult[30] = 2;
    Block().bestResult[31] = c.allChallengeWon ? 1 : 0;
    Block().flag1342b1 = c.perfected ? 1 : 0;
    Show(2, false, c.completed);
    CButtonNode* next = Win().GetButton(CResultScreenDialog::ButtonContinue);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->m_iEventId, c.event);
    // The target is either a state or a dialog, and the unused one of the two stays at -1.
    EXPECT_EQ(Win().GetContinueArg()->m_iStateId, c.state);
    EXPECT_EQ(Win().GetContinueArg()->m_iDialogId, c.dialog);
    EXPECT_FALSE(Win().GetContinueArg()->m_bFlag);
    Win().OnClosed();
    Win().Clear();
  }
}

TEST_F(WinScreenDialogTest, StarsShowOneAfterAnotherWithTheirSoundsAndRestAtNinetyPercent)
{
  const struct {
    const char* what;
    int stars;
    bool challenge;
    // Stars start 1.1 s apart and sound 0.19 s later, at 0.19, 1.29 and 2.39 s. Rounded up to the
    // 0.05 s steps that gives 0.2, 1.3 and 2.4. A challenge with two stars plays a single sound,
    // at the second star's time.
    std::map<std::string, float> sounds; // first play after the show, seconds
  } cases[] = {
      {"no star", 0, false, {}},
      // Each sound follows its star by 0.19 of the one-second effect.
      {"three stars", 3, false,
       {{"SoundLoader.Play 32", 0.2f}, {"SoundLoader.Play 33", 1.3f}, {"SoundLoader.Play 34", 2.4f}}},
      {"a challenge", 2, true, {{"SoundLoader.Play 64", 1.3f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    challenges->active = c.challenge;
    m_shownLayout = c.challenge ? "ChallengeWinScreen" : "WinScreen";
    Show(c.stars);
    EXPECT_EQ(Win().IsRevealingStars(), c.stars > 0);
    for (int i = 0; i < 3; ++i) {
      auto* star = dynamic_cast<Ulmara::Layout::CEffectObject*>(Win().GetStarEffect(i));
      ASSERT_NE(star, nullptr);
      ASSERT_NE(star->GetEmitter(), nullptr);
      // Updates then step by the time given, not by whole library steps.
      Platform::Particles::Magic_SetInterpolationMode(star->GetEmitter()->m_iHandle, true);
    }
    const std::map<std::string, float> at = StarSounds(5.0f);
    ASSERT_EQ(at.size(), c.sounds.size());
    for (const auto& [sound, seconds] : c.sounds) {
      ASSERT_TRUE(at.count(sound)) << sound;
      // The tolerance is just over one 0.05 s step, the finest that StarSounds can tell apart.
      EXPECT_NEAR(at.at(sound), seconds, 0.051f) << sound;
    }
    EXPECT_FALSE(Win().IsRevealingStars());
    for (int i = 0; i < 3; ++i) {
      // The cast and the emitter need no new check here, as the loop before the run has already
      // asserted both for all three stars.
      CEmitter* emitter = dynamic_cast<Ulmara::Layout::CEffectObject*>(Win().GetStarEffect(i))->GetEmitter();
      if (i < c.stars) {
        EXPECT_EQ(emitter->m_iState, CEmitter::kPaused) << i;
        EXPECT_NEAR(emitter->GetProgress(), 0.9f, 0.01f) << i;
      } else {
        EXPECT_NE(emitter->m_iState, CEmitter::kPlaying) << i << " not earned";
      }
    }
    Win().OnClosed();
    Win().Clear();
  }
}

TEST_F(WinScreenDialogTest, TheCountShowsTruncatedSharesTicksAndFollowsCoinsPaidMeanwhile)
{
  Show(1);
  // Count time: twice the 0.5 s delay and the one-second effect.
  EXPECT_FLOAT_EQ(Win().GetCountUp().GetCountTime(), 2.0f);
  EXPECT_EQ(TextOf("Earnings"), "0");
  EXPECT_EQ(TextOf("Balance"), "0");
  // Lost and Served carry their numbers from the show on, while the coin texts start at 0 and
  // count up.
  EXPECT_EQ(TextOf("Lost"), "2");
  EXPECT_EQ(TextOf("Served"), "11");
  EXPECT_EQ(TextOf("Title"), "Level 7 %s %x") << "only the one number is filled in";
  log.lines.clear();
  Win().Update(0.3f);
  EXPECT_EQ(TextOf("Earnings"), "15") << "trunc(100 × 0.3 ÷ 2)";
  // The tips are not in yet: counted along, 120 × 0.3 ÷ 2 would give 18. They join later and bring
  // the total to 120.
  EXPECT_EQ(TextOf("EarnedToday"), "15");
  EXPECT_EQ(TextOf("Balance"), "1015") << "the balance before the level plus the count";
  EXPECT_EQ(Lines("SoundLoader.Play 35").size(), 1u) << "one tick after 0.3 s";
  Win().AddPaidCoins(200);
  // The call writes the raised base, 1000 + 200, without the 15 counted so far. The next update
  // adds the count again: 1200 + 100 × 0.6 ÷ 2 = 1230.
  EXPECT_EQ(TextOf("Balance"), "1200") << "the level-up's coins over the open screen";
  Win().Update(0.3f);
  EXPECT_EQ(TextOf("Balance"), "1230");
  // Closing the flag by hand blocks further paid coins but not the count. The final 1320 is 1000 +
  // 200 + 120, so the 500 never entered the base.
  Win().m_bOpen = false;
  Win().AddPaidCoins(500);
  EXPECT_EQ(TextOf("Balance"), "1230") << "only while open";
  // Six seconds is ample for the earnings and for the tips that follow them.
  for (int i = 0; i < 60; ++i)
    Win().Update(0.1f);
  EXPECT_FALSE(Win().GetCountUp().IsCounting());
  EXPECT_EQ(TextOf("Earnings"), "100");
  EXPECT_EQ(TextOf("Tips"), "20");
  EXPECT_EQ(TextOf("EarnedToday"), "120");
  EXPECT_EQ(TextOf("Balance"), "1320");
}

TEST_F(WinScreenDialogTest, TheRatingIsAskedOnceAfterAFifthLevelAndTheAnswerOpensTheStoreOrWarns)
{
  // The order of the rows matters: the second expects no question because the first has already
  // marked level 10 as asked. The others fail on a level not divisible by five, on no prompts
  // left, and on the missing connection.
  const struct {
    const char* what;
    int level, counter;
    bool online, asked;
  } cases[] = {
      {"tenth level", 10, 7, true, true}, {"the same level again", 10, 6, true, false},
      {"twelfth level", 12, 6, true, false}, {"no prompts left", 15, 0, true, false},
      {"offline", 20, 6, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Online(c.online);
    result->levelNr = c.level;
    data->rateUsLeft = c.counter;
    Show(1);
    EXPECT_EQ(Win().IsRateUsPending(), c.asked);
    EXPECT_EQ(data->rateUsLeft, c.asked ? c.counter - 1 : c.counter);
    // The condition covers the whole "or", so level 10 expects 1 in both of its rows. The slot is
    // the level number minus one.
    EXPECT_EQ(Block().rateShown[c.level - 1], c.asked || c.level == 10 ? 1 : 0);
    // Lets the question be asked and answered inside its own row, so no queued answer reaches the
    // next one.
    Win().Update(0.01f);
    RunDeferredCalls();
    Win().OnClosed();
    Win().Clear();
  }

  // Headless message boxes take the first button: rate.
  FakeOpener opener(TestDir());
  Platform::System::SetUrlOpener(opener.Path());
  // Offline runs first. When the online pass then finds a single run of the opener, it also proves
  // that the offline answer launched nothing.
  for (const bool online : {false, true}) {
    SCOPED_TRACE(online);
    // The question is raised only while online, so the connection is on for the show and switched
    // to the tested value before the answer.
    Online(true);
    // Slot 24 belongs to level 25. Without the reset the first pass would leave it marked and the
    // second would not be asked.
    Block().rateShown[24] = 0;
    result->levelNr = 25;
    data->rateUsLeft = 3;
    data->ratingRewardPending = 0;
    game->GetResultMessages().clear();
    Show(1);
    ASSERT_TRUE(Win().IsRateUsPending());
    Online(online);
    Win().Update(0.01f);
    EXPECT_FALSE(Win().IsRateUsPending());
    EXPECT_EQ(data->ratingRewardPending, 0) << "the answer arrives on the game thread's next round";
    RunDeferredCalls();
    EXPECT_EQ(data->ratingRewardPending, online ? 1 : 0);
    const bool warned = !game->GetResultMessages().empty() && game->GetResultMessages().front().kind == 7;
    EXPECT_EQ(warned, !online);
    if (online) {
      const auto runs = opener.WaitForRuns(1);
      ASSERT_EQ(runs.size(), 1u) << "the store opened once, only when online";
      // Searching backwards from position 0 can match only at the start, so this tests the prefix
      // and leaves the rest of the address open.
      EXPECT_EQ(runs[0].back().rfind("ms-windows-store:REVIEW?PFN=", 0), 0u) << runs[0].back();
    }
    Win().OnClosed();
    Win().Clear();
  }
}

// A run against loopback stand-ins has no internet route; marked online in
// its "online.json", the fifth level asks as it would online.
TEST_F(WinScreenDialogTest, ARunMarkedOnlineAsksForTheRatingWithoutAnInternetRoute)
{
  for (const bool marked : {false, true}) {
    SCOPED_TRACE(marked ? "marked online" : "not marked");
    // Each pass has a folder of its own, so the marker of one cannot be read by the other. The
    // file is written before Show, where the question is decided.
    Platform::System::SetDataFolder(MakeTestDir(marked ? "win_rate_marked" : "win_rate_unmarked") + "/");
    std::ofstream(Platform::System::GetDataFolder() + "online.json")
        << "{\"networkAvailable\":" << (marked ? "true" : "false") << "}";
    // The profile says offline in both passes, which leaves the marker as the only difference
    // between them.
    Online(false);
    result->levelNr = 30;
    Block().rateShown[29] = 0;
    data->rateUsLeft = 7;
    Show(1);
    EXPECT_EQ(Win().IsRateUsPending(), marked);
    EXPECT_EQ(data->rateUsLeft, marked ? 6 : 7);
    Win().OnClosed();
    Win().Clear();
  }
  // Put back here because TearDown does not touch the data folder.
  Platform::System::SetDataFolder("");
}

TEST_F(WinScreenDialogTest, ABonusOpensTheSafeWhoseGlitterAndSoundFollowTheEndOfItsAnimation)
{
  // The pass without a bonus comes second on the same screen, so it also shows that the safe, lock
  // and glitter do not stay on from the first.
  for (const bool bonus : {true, false}) {
    SCOPED_TRACE(bonus);
    Level().levelBonusCoins = 50;
    Show(1, bonus);
    auto* lock = dynamic_cast<Ulmara::Layout::CEffectObject*>(ObjectIn("WinScreen", "Lock"));
    auto* glitter = dynamic_cast<Ulmara::Layout::CEffectObject*>(ObjectIn("WinScreen", "Glitter"));
    auto* safe = dynamic_cast<Ulmara::Layout::CSpineAnimObject*>(ObjectIn("WinScreen", "Safe"));
    ASSERT_TRUE(lock && glitter && safe);
    ASSERT_TRUE(lock->GetEmitter() && glitter->GetEmitter() && safe->GetAnimation());
    for (const char* name : {"Lock", "Glitter", "Safe"})
      EXPECT_EQ(ObjectIn("WinScreen", name)->IsVisible(), bonus) << name;
    // The glitter's emitter counts as playing from the show on, yet its progress stands at 0 until
    // the safe is open.
    EXPECT_EQ(glitter->GetEmitter()->m_iState == CEmitter::kPlaying, bonus);
    EXPECT_EQ(lock->GetEmitter()->m_iState == CEmitter::kPlaying, bonus);
    Platform::Particles::Magic_SetInterpolationMode(glitter->GetEmitter()->m_iHandle, true);
    log.lines.clear();
    float opened = -1.0f, glitterBefore = -1.0f;
    for (int step = 1; step <= 20; ++step) {
      Win().Update(0.1f);
      // Step 9 is 0.9 s, the last step that surely falls before the one-second animation ends.
      if (step == 9)
        glitterBefore = glitter->GetEmitter()->GetProgress();
      if (opened < 0.0f && !Lines("SoundLoader.Play 23").empty())
        opened = 0.1f * float(step);
    }
    EXPECT_EQ(Lines("SoundLoader.Play 23").size(), bonus ? 1u : 0u) << "the safe's sound, once";
    if (bonus) {
      // The sound may come at step 10 or one step later, hence a tolerance slightly above 0.1 s.
      EXPECT_NEAR(opened, 1.0f, 0.11f) << "once the one-second animation is complete";
      EXPECT_EQ(glitterBefore, 0.0f) << "the glitter waits for the open door";
      EXPECT_GT(glitter->GetEmitter()->GetProgress(), 0.0f);
    }
    Win().OnClosed();
    Win().Clear();
  }
}

TEST_F(WinScreenDialogTest, TheAchievementsBadgeStandsAtItsLayoutPlace)
{
  achievements->unclaimed = 3;
  Show(1);
  // The event is sent without a number, so the 3 has to come from the achievements themselves.
  dispatcher.Send(int(EUserEventType::AchievementCompleted));
  ASSERT_EQ(Win().GetBadge().GetCount(), 3);
  // Its layout offset, moved with the dialog.
  const Vector2 at = Win().GetBadge().GetBackgroundCenter();
  EXPECT_NEAR(at.x, 0.44f + Win().m_offset.x, 1e-4f);
  EXPECT_NEAR(at.y, -0.36f + Win().m_offset.y, 1e-4f);
  Win().OnClosed();
  Win().Clear();
}

TEST_F(WinScreenDialogTest, HelpPageBadgeAndTutorialButtonsFollowTheLevelAndTheAchievements)
{
  // The highest level stays at 8 in all rows. A bonus at level 9 is then still ahead and gives the
  // bonus page, even when level 40 is played, while one at level 5 lies behind. The layout and the
  // help button follow the played level and the challenge instead.
  const struct {
    const char* what;
    int level;
    bool challenge;
    std::vector<std::pair<int, int>> bonuses;
    int page; // -1: left as it was
    bool helpOffered;
    const char* layout;
  } cases[] = {
      {"a bonus level ahead", 7, false, {{5, 10}, {9, 50}}, Dialog_Bonus, true, "WinScreen"},
      {"no bonus level left", 7, false, {{5, 10}}, Dialog_No_Bonus, true, "WinScreen"},
      {"level 40 without a bonus", 40, false, {{9, 50}}, Dialog_Bonus, false, "WinScreenNoBonus"},
      {"a challenge", 7, true, {{9, 50}}, Dialog_Bonus, false, "ChallengeWinScreen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    challenges->active = c.challenge;
    result->levelNr = c.level;
    result->highest = 8;
    result->levelCount = 50;
    result->bonuses = c.bonuses;
    // Starting at -1 makes it visible that the show itself chose the page.
    helpDialogs->help.page = -1;
    m_shownLayout = c.layout;
    achievements->unclaimed = 0;
    Show(1);
    EXPECT_EQ(Win().UsesNoBonusLayout(), c.level == 40);
    EXPECT_EQ(helpDialogs->help.page, c.page);
    // A help button that is not offered has its position left at x = 0.
    EXPECT_EQ(Win().GetElementPosition(CResultScreenDialog::ButtonHelp).x != 0.0f, c.helpOffered);
    for (const int id : {1, 2, 4, 8, 16}) {
      Win().SetUIActiveObj(false, id);
      // Switching a button off must clear its input flag. A help button that is not offered is the
      // exception: the call leaves it alone and its flag stays set.
      const bool left = id == CResultScreenDialog::ButtonHelp && !c.helpOffered;
      EXPECT_EQ(Win().GetButton(id)->m_bInputEnabled, left) << id;
      // Switched back on, so the next id is tested with the others active.
      Win().SetUIActiveObj(true, id);
    }
    if (c.level == 7 && !c.challenge) {
      EXPECT_EQ(ObjectIn(c.layout, "Done")->IsVisible(), c.page == Dialog_Bonus) << "the next bonus level's note";
    }
    // The badge hides at 0 and follows completed and claimed achievements.
    EXPECT_FALSE(Win().GetBadge().IsVisible());
    EXPECT_EQ(Win().GetButton(CResultScreenDialog::ButtonAchievements)->m_state, Hidden);
    achievements->unclaimed = 3;
    dispatcher.Send(int(EUserEventType::AchievementCompleted));
    EXPECT_EQ(Win().GetBadge().GetCount(), 3);
    achievements->unclaimed = 2;
    dispatcher.Send(int(EUserEventType::AchievementClaimed));
    EXPECT_EQ(Win().GetBadge().GetCount(), 2);
    Win().OnClosed();
    // The number changes and the event is sent after OnClosed but before Clear, while the badge
    // can still be read. It must keep the 2 it had.
    achievements->unclaimed = 5;
    dispatcher.Send(int(EUserEventType::AchievementClaimed));
    EXPECT_EQ(Win().GetBadge().GetCount(), 2) << "no longer listening once closed";
    Win().Clear();
  }
}

} // namespace
