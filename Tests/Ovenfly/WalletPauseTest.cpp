/*
 * Checks what the wallet keeps of a level when the app is paused in the middle of it, and how the
 * next start turns that record into one "levelPlayed" command. Fake location, challenge and social
 * parts feed the wallet fixed values. The record lives in the game's save, so it outlasts the
 * manager; tests play a restart by resetting the manager and calling Start again.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Game/ovLevelState.h"
#include "Tests/Ovenfly/WalletServerStateSupport.h"
#include "Tests/Common/NullManagers.h"

namespace {

using namespace Ovenfly;

// The level being played: restaurant 3, level 7, 45 experience so far.
class WalletPauseLevel : public FakePart<NullLocationData> {
public:
  using FakePart::FakePart;
  // Hands out the member itself, so a test changes what the wallet sees by writing to state.
  SLevelState* GetLevelState() override { return &state; }
  int GetLevelNr() const override { return 7; }
  // Differs from GetLevelNr's 7 so that the record shows which of the two was read.
  int GetChallengeLevelNr() const override { return 2; }
  SLevelState state;
};

class WalletPauseChallenges : public FakePart<NullChallengeManager> {
public:
  using FakePart::FakePart;
  bool IsChallengeActive() const override { return active; }
  bool active = false;
};

class WalletPauseSocial : public FakePart<NullFacebookHelper> {
public:
  using FakePart::FakePart;
  std::string GetFacebookId() const override { return "fb-31"; }
};

class WalletPauseTest : public WalletServerStateTest {
protected:
  // Swaps three game parts for fakes and keeps plain pointers to two of them. The pointers are set
  // only when the game calls these makers, so they may be used only after the game has been built.
  void AdjustParts(SGameParts& parts) override
  {
    parts.locationData = [this](CGameData&) -> ILocationData* { return level = new WalletPauseLevel(log, "Level"); };
    parts.challenges = [this](CGameData&) -> IChallengeManager* {
      return challenges = new WalletPauseChallenges(log, "Challenges");
    };
    parts.facebook = [this](CGameData&) -> IFacebookHelper* { return new WalletPauseSocial(log, "Facebook"); };
  }
  // The interrupted-level record. As the tests read it, word 0 is the location, 1 the level
  // number, 2 the experience, 3 the challenge mark and 4 the time of the pause in seconds.
  SInfoValuePair& Record() { return game->GetInfoSaver()->Group(9); }
  void EnterLevel(int phase)
  {
    game->m_iCurrentAppStateKind = GameScreen;
    game->m_iLevelPhase = phase;
    game->m_iCurrentLocation = 3;
    level->state.experience = 45;
  }

  WalletPauseLevel* level = nullptr;
  WalletPauseChallenges* challenges = nullptr;
};

// Level phases 0 and 1 are recorded. Phase 2 and any pause outside the level screen leave the
// record at zero.
TEST_F(WalletPauseTest, APauseDuringALevelRecordsItForTheNextStart)
{
  const struct {
    int screen, phase;
    bool challenge, recorded;
  } cases[] = {{GameScreen, 0, false, true},
               {GameScreen, 1, true, true},
               {GameScreen, 2, false, false},
               {RestaurantSelection, 0, false, false}};
  Ovenfly::CCurrencyManager& wallet = Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen) + " " + std::to_string(c.phase));
    // Zeroes the record first, so that an unrecorded case is not judged by words left from the
    // case before.
    for (size_t i = 0; i < 5; ++i)
      Record().Set(i, 0);
    EnterLevel(c.phase);
    // Overrides the screen that EnterLevel has just set, so the last case differs from the first
    // in the screen alone.
    game->m_iCurrentAppStateKind = c.screen;
    challenges->active = c.challenge;
    // The clock is read on both sides of the pause, because the second may change in between; the
    // recorded time must lie within the two.
    const int32_t before = int32_t(std::time(nullptr));
    wallet.OnPause();
    const int32_t after = int32_t(std::time(nullptr));
    if (!c.recorded) {
      EXPECT_EQ(Record().Get(2), 0);
      EXPECT_EQ(Record().Get(4), 0);
      continue;
    }
    EXPECT_EQ(Record().Get(0), 3);
    // With a challenge active, the challenge's level number 2 is recorded in place of 7, and word
    // 3 is set to 1 to tell them apart.
    EXPECT_EQ(Record().Get(1), c.challenge ? 2 : 7);
    EXPECT_EQ(Record().Get(2), 45);
    EXPECT_EQ(Record().Get(3), c.challenge ? 1 : 0);
    EXPECT_GE(Record().Get(4), before);
    EXPECT_LE(Record().Get(4), after);
    wallet.OnResume();
  }
}

TEST_F(WalletPauseTest, TheNextStartReportsTheInterruptedLevelOnceAndClearsTheRecord)
{
  StoreAccount("player.AAEC");
  EnterLevel(0);
  Start().OnPause();
  // The old manager must be gone first: Start builds the new one before the assignment would
  // destroy the old.
  manager.reset();

  Start();
  const std::vector<const Currency::CommandRequest*> played = QueuedCommands("levelPlayed");
  ASSERT_EQ(played.size(), 1u);
  // The command carries what EnterLevel set up: location 3, level 7 and 45 experience, with no
  // coins.
  EXPECT_NE(played.front()->m_sFields.find("\"location\":3,\"id\":7,\"coins\":0,\"xp\":45"), std::string::npos)
      << played.front()->m_sFields;
  EXPECT_EQ(Record().Get(2), 0);
  // The challenge mark is cleared to -1, not 0, since 0 already means a level outside a challenge.
  EXPECT_EQ(Record().Get(3), -1);
  EXPECT_EQ(Record().Get(4), 0);
  // Another restart finds the cleared record and must not report the level a second time.
  manager.reset();
  Start();
  EXPECT_TRUE(QueuedCommands("levelPlayed").empty());
}

TEST_F(WalletPauseTest, TheSocialIdIsTheOneTheGameStoredUnlessATestFixesIt)
{
  // The fake social part already returns an id, but the wallet reports none until the game has
  // stored it.
  EXPECT_EQ(Start().GetSocialId(), "");
  game->StoreSocialId();
  EXPECT_EQ(manager->GetSocialId(), "fb-31");
  manager.reset();
  socialId = "fixed";
  EXPECT_EQ(StartAccount().GetSocialId(), "fixed");
}

} // namespace
