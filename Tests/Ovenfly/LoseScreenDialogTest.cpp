/*
 * Checks the screen shown after a lost level: the income it pays and reports, where its buttons
 * lead, its counting texts and coin effects, and the help page it picks. The tests set the level's
 * result, the balance or the bonus list first and only then call Open, since the payment and the
 * texts follow from those values. One screen object serves all passes of a test, so each pass ends
 * with OnClosed and then Clear before the next Open. Update moves the count-up on in steps of a
 * tenth of a second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Dialogs/Menu/ovHelpInfoDialog.h"
#include "Src/Dialogs/Progress/ovLoseScreenDialog.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovUserEvents.h"
#include "Tests/Ovenfly/ResultScreenFixture.h"

namespace {

using namespace ResultScreenTest;
using Ulmara::MagicParticles::CEmitter;

std::vector<Tools::SLayoutObject> LoseParts()
{
  // Adds a text tagged as completed bonus to the common parts, so that the bonus test can see it
  // filled or left empty.
  std::vector<Tools::SLayoutObject> objects = CommonParts();
  objects.push_back(Text("Done", "Text_Bonus_Done", "RESULT_DONE",
                         {{"UI_WinLoseScreenState", "string", "Bonus_Completed"}}));
  return objects;
}

class LoseScreenDialogTest : public ResultScreenFixture {
protected:
  void SetUp() override
  {
    ResultScreenFixture::SetUp();
    Prepare({{"LoseScreen", LoseParts()}, {"ChallengeLoseScreen", LoseParts()}});
    // Two layouts with equal parts are prepared, and this names the one in which the fixture is to
    // look up texts.
    m_shownLayout = "LoseScreen";
    screen = std::make_unique<CLoseScreenDialog>(game.get());
  }
  CEmitter* LayoutEmitter(const char* name) const
  {
    // The cast gives null for an object that is not an effect, and the result is used at once, so
    // the name must belong to an effect object.
    return dynamic_cast<Ulmara::Layout::CEffectObject*>(ObjectIn("LoseScreen", name))->GetEmitter();
  }
};

TEST_F(LoseScreenDialogTest, TheIncomeIsPaidOnceAndReportedAsFinishedAndContinueAlwaysLeadsToTheRestaurant)
{
  // Level 10 is there because it is a multiple of five. It must lead to the same place as level 7.
  for (const int level : {7, 10}) {
    SCOPED_TRACE(level);
    result->levelNr = level;
    game->GetSaveView()->Coins() = 1000;
    events.ids.clear();
    log.lines.clear();
    const size_t reports = WalletFields("levelPlayed").size();
    Open(*screen);
    // The whole income is in the balance as soon as the screen opens: 1000 + 120 = 1120. The
    // counting that follows only changes what is displayed.
    EXPECT_EQ(Balance(), 1120);
    EXPECT_EQ(events.Count(int(EUserEventType::CoinsAddedToBalance)), 1);
    EXPECT_EQ(Lines("Achievements.AddProgress"), (std::vector<std::string>{"Achievements.AddProgress 11 120"}))
        << "no tips achievements on a lost level";
    const std::vector<std::string> all = WalletFields("levelPlayed");
    // This stops the test if no report was added, before back() is used on the list.
    ASSERT_EQ(all.size(), reports + 1);
    EXPECT_NE(all.back().find("\"coins\":120,\"xp\":9"), std::string::npos) << all.back();
    EXPECT_NE(all.back().find("\"status\":\"finished\""), std::string::npos) << all.back();
    EXPECT_EQ(all.back().find("bonus"), std::string::npos) << all.back();

    CButtonNode* next = screen->GetButton(CResultScreenDialog::ButtonContinue);
    EXPECT_EQ(next->m_iEventId, int(EUserEventType::ContinueGame));
    EXPECT_EQ(screen->GetContinueArg()->m_iStateId, LocationScreen) << "also after a fifth level";
    CButtonNode* replay = screen->GetButton(CResultScreenDialog::ButtonReplay);
    EXPECT_EQ(replay->m_iEventId, int(EUserEventType::RestartCompletedLevel));
    EXPECT_EQ(replay->m_pEventArg, nullptr);
    // Fifty steps of 0.1 make five seconds, enough for the displayed balance to reach 1120.
    for (int i = 0; i < 50; ++i)
      screen->Update(0.1f);
    EXPECT_EQ(Lines("SoundLoader.Play 35").size(), 0u) << "no ticking on the lose screen";
    EXPECT_EQ(Lines("SoundLoader.Play 24").size(), 1u);
    EXPECT_EQ(TextOf("Balance"), "1120");
    screen->OnClosed();
    screen->Clear();
    // Closing and clearing must not pay a second time.
    EXPECT_EQ(Balance(), 1120);
  }
}

TEST_F(LoseScreenDialogTest, CoinEffectsAreOwnCopiesAndNothingPlaysOrCountsForAnEmptyLevel)
{
  const struct {
    int coins, tips;
    bool playing;
  } cases[] = {{100, 20, true}, {0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    Level().coins = c.coins;
    Level().tips = c.tips;
    // The total is set by hand together with its two parts, so that the three values agree.
    Level().total = c.coins + c.tips;
    game->GetSaveView()->Coins() = 1000;
    Open(*screen);
    for (int phase : {CResultCountUp::Earnings, CResultCountUp::Tips})
      for (int place = 1; place <= 3; ++place) {
        const CResultCountUp::SCoinEffect& effect = screen->GetCountUp().GetEffect(phase, place);
        ASSERT_NE(effect.emitter, nullptr);
        // Clear drops these emitters, as the last check of the pass shows, so they must not be the
        // ones that belong to the layout.
        EXPECT_NE(effect.emitter, LayoutEmitter(phase == CResultCountUp::Tips ? "Tip1" : "Earn1"))
            << "a copy of its own";
        EXPECT_EQ(effect.emitter->m_iState == CEmitter::kPlaying, c.playing) << phase << " " << place;
      }
    screen->Update(0.1f);
    EXPECT_EQ(screen->GetCountUp().IsCounting(), c.playing) << "an empty level ends both phases at once";
    // The text starts from the balance before the payment. After one step 5 coins have been
    // counted, giving 1005 and 5 earned, while the empty level stays at 1000 and 0.
    EXPECT_EQ(TextOf("Balance"), c.playing ? "1005" : "1000") << "the balance, not 0, when nothing is counted";
    EXPECT_EQ(TextOf("EarnedToday"), c.playing ? "5" : "0");
    screen->OnClosed();
    screen->Clear();
    EXPECT_EQ(screen->GetCountUp().GetEffect(CResultCountUp::Earnings, 1).emitter, nullptr) << "freed by Clear";
  }
}

TEST_F(LoseScreenDialogTest, TheHelpPageAndTheBonusTextsFollowTheNextBonusLevel)
{
  // The level shown is 7. A bonus at 5 already lies behind it, so only the entry for level 12
  // counts as ahead, and without that entry both bonus texts are empty.
  const struct {
    const char* what;
    std::vector<std::pair<int, int>> bonuses;
    int page;
    const char* bonusLevel;
    const char* done;
  } cases[] = {
      {"a bonus level ahead", {{5, 10}, {12, 40}}, Dialog_Bonus, "Bonus at 12", "Bonus done"},
      {"no bonus level left", {{5, 10}}, Dialog_No_Bonus, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    result->bonuses = c.bonuses;
    Open(*screen);
    EXPECT_EQ(helpDialogs->help.page, c.page);
    EXPECT_EQ(TextOf("BonusLevel"), c.bonusLevel);
    EXPECT_EQ(TextOf("Done"), c.done);
    // The percent signs must reach the screen as plain characters.
    EXPECT_EQ(TextOf("Title"), "Level 7 %s %x");
    screen->OnClosed();
    screen->Clear();
  }
}

} // namespace
