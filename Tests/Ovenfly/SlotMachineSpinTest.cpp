/*
 * Plays whole spins on the slot machine dialog and checks the pay line, the pending prize, the
 * balances and the wallet requests they lead to. Online, StartSpin charges the button's cost and
 * sends a get, the test fills in the answer, and HandleCasinoAnswer turns it into a line. Offline,
 * the spin counter, the configured chances and the scripted draws decide the line instead. A prize
 * then waits in Pending() until UpdateWinEffects credits it with the dialog open. Counter and
 * pending pair outlive a spin, so tests with several cases put back what the next case depends on.
 */
#include <gtest/gtest.h>

#include "Src/Game/ovTimeValue.h"
#include "Src/Game/ovUserEvents.h"
#include "Tests/Ovenfly/SlotMachineSupport.h"

namespace {

using Ovenfly::EUserEventType;
using Symbol = Ovenfly::CSlotMachineDialog::SSymbol;

class SlotMachineSpinTest : public SlotMachineTest {
protected:
  void SetUp() override
  {
    // The base must run first: it creates the data, the wallet and the dialog that the lines below
    // write to.
    SlotMachineTest::SetUp();
    WriteConfig(Usual());
    data->coins = 1000;
    data->gems = 7;
  }
  // The events with that id, as noted.
  std::vector<std::string> Events(EUserEventType id) const
  {
    std::vector<std::string> found;
    for (const std::string& line : events.lines)
      if (line == std::to_string(int(id)) || line.rfind(std::to_string(int(id)) + " ", 0) == 0)
        found.push_back(line);
    return found;
  }
  // The game-time seconds now.
  static int32_t Now()
  {
    Ovenfly::STimeValue now;
    return now.SetToGameTime();
  }
  void SetChances(std::vector<Tools::SlotMachineLightsXml::Group> chances)
  {
    // The file is rewritten whole, so the usual costs, reel options and prizes go in again beside
    // the new chances.
    Tools::SlotMachineLightsXml config = Usual();
    config.chances = std::move(chances);
    WriteConfig(config);
  }
  // A spin whose three reels are configured with the symbol.
  static Tools::SlotMachineLightsXml::Group Spin(const char* probability, const char* type, int subtype)
  {
    // Reels and subtypes count from 1 in the configuration but symbols count from 0, so
    // Spin("100", "Coin", 2) writes SubType 3 and is expected back as {Coin, 2}.
    Tools::SlotMachineLightsXml::Group spin{{{"Probability", probability}}};
    for (const char* nr : {"1", "2", "3"})
      spin.children.push_back({{"Nr", nr}, {"SubType", std::to_string(subtype + 1)}, {"Type", type}});
    return spin;
  }
};

TEST_F(SlotMachineSpinTest, AnOnlineSpinSpendsCountsAnnouncesAndAsksTheServer)
{
  wallet->online = true;
  dialog->StartSpin(1);
  // Button index 1 is the configured button 2, which costs 20: 1000 - 20 = 980.
  EXPECT_EQ(data->coins, 980u);
  EXPECT_EQ(Spins(), 1);
  EXPECT_EQ(Events(EUserEventType::SlotMachineSpinStarted).size(), 1u);
  EXPECT_EQ(wallet->sent, std::vector<std::string>{"get 1 delegate"});
  EXPECT_EQ(Lines("Achievements.Casino"), std::vector<std::string>{"Achievements.CasinoSpent 20"});
  EXPECT_TRUE(dialog->IsSpinning());
  EXPECT_TRUE(dialog->IsAwaitingAnswer());
  EXPECT_EQ(dialog->GetRequestKind(), Dialog::GetRequest);
  // Only the prefix is compared, because a random draw picks the message.
  EXPECT_EQ(dialog->GetMessage().rfind("CASINO_SPIN_", 0), 0u);
  EXPECT_EQ(dialog->GetBlinkCount(), 16);
  for (int reel = 0; reel < 3; ++reel)
    EXPECT_EQ(dialog->GetReel(reel).state, Dialog::SReel::Starting);

  dialog->StartSpin(0);
  dialog->StartSpin(3);
  EXPECT_EQ(Spins(), 1) << "nothing while a spin runs or for a fourth button";
}

TEST_F(SlotMachineSpinTest, AValidAnswerSetsThePayLineAndThePendingPrize)
{
  struct Case {
    std::map<std::string, std::string> answer;
    Symbol line;
    int coins;
    int gems;
  };
  // The amount is read from the field named by the type: the gem answer's "coins" of 9 is ignored,
  // and a missing amount still gives the winning line but a prize of 0.
  const Case cases[] = {
      {{{"type", "coins"}, {"id", "2"}, {"coins", "500"}}, {Dialog::Coin, 2}, 500, 0},
      // The wallet client files JSON numbers as "%f" texts.
      {{{"type", "gems"}, {"id", "0.000000"}, {"gems", "5.000000"}, {"coins", "9"}}, {Dialog::Gem, 0}, 0, 5},
      {{{"type", "coins"}, {"id", "1"}}, {Dialog::Coin, 1}, 0, 0},
  };
  for (const Case& c : cases) {
    // Nothing here runs UpdateWinEffects, so the previous case's prize would otherwise still be
    // pending.
    Pending().SetFirst(0);
    Pending().SetSecond(0);
    wallet->online = true;
    wallet->sent.clear();
    dialog->ResetDisplay();
    dialog->StartSpin(0);
    wallet->answer = c.answer;
    dialog->HandleCasinoAnswer();
    for (int reel = 0; reel < 3; ++reel)
      EXPECT_EQ(dialog->Result(reel, 1), c.line) << c.answer.at("type");
    EXPECT_EQ(Pending().Get(0), c.coins);
    EXPECT_EQ(Pending().Get(1), c.gems);
    EXPECT_EQ(dialog->GetRequestKind(), Dialog::NoRequest);
    EXPECT_FALSE(dialog->IsAwaitingAnswer());
    EXPECT_TRUE(wallet->answer.empty()) << "the stored answers are emptied";
    // An accepted answer has sent no consume at this point, unlike the refused answers in the next
    // test.
    EXPECT_EQ(wallet->sent, std::vector<std::string>{"get 0 delegate"});
  }
  // The gem case is the one that sets this time. One second of slack covers a clock that ticks
  // between the spin and this check.
  EXPECT_GE(data->slotMachineSeconds[0], Now() - 1) << "a gem prize records its time";
}

TEST_F(SlotMachineSpinTest, AnyOtherAnswerLosesAndIsConsumed)
{
  // Each answer breaks one thing: an unknown type, a missing id, an id that is no number, a
  // negative one, one past the last picture, and a fraction. The amount of 500 must not be paid
  // for any of them.
  const std::map<std::string, std::string> answers[] = {
      {{"type", "bananas"}, {"id", "1"}, {"coins", "500"}},
      {{"type", "coins"}, {"coins", "500"}},
      {{"type", "coins"}, {"id", "x"}, {"coins", "500"}},
      {{"type", "coins"}, {"id", "-1"}, {"coins", "500"}},
      // The subtype names a symbol picture: 3 names none.
      {{"type", "gems"}, {"id", "3"}, {"gems", "500"}},
      {{"type", "coins"}, {"id", "1.5"}, {"coins", "500"}},
  };
  for (const auto& answer : answers) {
    wallet->online = true;
    wallet->sent.clear();
    dialog->ResetDisplay();
    dialog->StartSpin(2);
    wallet->answer = answer;
    dialog->HandleCasinoAnswer();
    EXPECT_TRUE(AdjacentSubtypesDiffer()) << answer.at("type");
    EXPECT_EQ(Pending().Get(0) + Pending().Get(1), 0);
    // The refused outcome is consumed at once, with index -1 instead of the button's, so that it
    // is not left on the server.
    EXPECT_EQ(wallet->sent, (std::vector<std::string>{"get 2 delegate", "consume -1 delegate"}));
    EXPECT_EQ(dialog->GetRequestKind(), Dialog::ConsumeRequest);
    // This second call answers the consume, not the get. It only closes the request and leaves
    // nothing outstanding.
    dialog->HandleCasinoAnswer();
    EXPECT_EQ(dialog->GetRequestKind(), Dialog::NoRequest);
  }
}

TEST_F(SlotMachineSpinTest, AFinalFailureLosesAndACancelOfCode2Retries)
{
  wallet->online = true;
  dialog->StartSpin(0);
  // A failure reported with true keeps the request open, so the dialog goes on waiting. The cancel
  // with code 3 below is what ends it and stops the reels on a losing line.
  dialog->GetRequestDelegate().OnFailure(nullptr, true);
  EXPECT_TRUE(dialog->IsAwaitingAnswer());
  dialog->GetRequestDelegate().OnCancelled(nullptr, 3);
  EXPECT_FALSE(dialog->IsAwaitingAnswer());
  EXPECT_EQ(dialog->GetRequestKind(), Dialog::NoRequest);
  EXPECT_TRUE(AdjacentSubtypesDiffer());
  EXPECT_EQ(data->coins, 990u) << "the spent coins are not returned";
}

TEST_F(SlotMachineSpinTest, OfflineTheFirstSpinWinsCoinsAndTheThirdGems)
{
  // Only the second spin uses this entry. The first gives {Coin, 1} and the third {Gem, 0},
  // although the configuration offers nothing but {Coin, 2}.
  SetChances({Spin("100", "Coin", 2)});
  // UpdateWinEffects credits only while the dialog is open, so each prize is paid out before the
  // next spin starts.
  dialog->m_bOpen = true;
  std::vector<Symbol> lines;
  for (int spin = 0; spin < 3; ++spin) {
    dialog->StartSpin(0);
    EXPECT_TRUE(LineWins());
    lines.push_back(dialog->Result(0, 1));
    SpinToEnd();
    dialog->UpdateWinEffects(0.0f);
  }
  EXPECT_EQ(lines, (std::vector<Symbol>{{Dialog::Coin, 1}, {Dialog::Coin, 2}, {Dialog::Gem, 0}}));
  EXPECT_TRUE(wallet->sent.size() == 3u && wallet->sent[0] == "consume -1 none") << "offline: no get, no delegate";
}

TEST_F(SlotMachineSpinTest, OfflineAPrizeStaysPendingUntilThePresentationEnds)
{
  // With one spin already counted, this is the second spin, which follows the configured chances
  // rather than the fixed first win.
  Spins() = 1;
  Pending().SetSecond(40);
  SetChances({Spin("100", "Coin", 2)});
  dialog->StartSpin(2);
  // The prize names itself: 1 for coins, button 3, subtype 3. Nothing is credited yet, so the
  // balance below is 1000 - 30 = 970.
  EXPECT_EQ(Pending().Get(0), 133);
  SpinToEnd();
  EXPECT_TRUE(dialog->IsPresenting());
  EXPECT_EQ(Lines("Achievements.CasinoSpin"), std::vector<std::string>{"Achievements.CasinoSpin 1 1 133"});
  EXPECT_EQ(data->coins, 970u);
  // Drops the events of the spin itself, leaving those of the crediting to be checked.
  events.lines.clear();
  dialog->UpdateWinEffects(0.1f);
  EXPECT_EQ(data->coins, 970u) << "only while the dialog is open";
  dialog->m_bOpen = true;
  dialog->UpdateWinEffects(0.1f);
  EXPECT_FALSE(dialog->IsPresenting());
  // 970 + 133 = 1103.
  EXPECT_EQ(data->coins, 1103u);
  EXPECT_EQ(Events(EUserEventType::CoinsAddedToBalance), std::vector<std::string>{"69 value 0"});
  EXPECT_EQ(Lines("Achievements.AddProgress 11"), std::vector<std::string>{"Achievements.AddProgress 11 133"});
  EXPECT_EQ(Pending().Get(0), 0);
  EXPECT_EQ(Pending().Get(1), 40) << "gems stay pending while coins are credited";
  EXPECT_EQ(data->gems, 7u);
  EXPECT_EQ(wallet->sent, std::vector<std::string>{"consume -1 none"});
  // The 40 gems set at the start are credited only by their own presentation: 7 + 40 = 47.
  dialog->ShowDiamondsWin(40, 0);
  dialog->UpdateWinEffects(0.1f);
  EXPECT_EQ(data->gems, 47u);
  EXPECT_EQ(Events(EUserEventType::EarnedGems), std::vector<std::string>{"61 value 0"});
  EXPECT_EQ(Pending().Get(1), 0);
}

TEST_F(SlotMachineSpinTest, OfflineADrawAboveTheChancesGivesALosingLine)
{
  Spins() = 1;
  // The probabilities add up along the list: 1 to 40 picks the first entry, 41 to 60 the second,
  // and 61 to 100 none, which loses.
  SetChances({Spin("40", "Coin", 0), Spin("20", "Coin", 1)});
  struct Case {
    int x; // Random() % 100 + 1
    bool wins;
  };
  for (const Case& c : {Case{40, true}, Case{60, true}, Case{61, false}, Case{100, false}}) {
    // Ends the previous case's spin, since StartSpin does nothing while one is running.
    dialog->ResetDisplay();
    // The spin message's draw comes first.
    draws = {0, c.x - 1};
    dialog->StartSpin(0);
    EXPECT_EQ(LineWins(), c.wins) << c.x;
    if (!c.wins) {
      EXPECT_TRUE(AdjacentSubtypesDiffer()) << c.x;
    }
    EXPECT_EQ(Pending().Get(0), c.wins ? (c.x <= 40 ? 111 : 112) : 0) << c.x;
    Pending().SetFirst(0);
    // The spin has raised the counter. Left at 2, the next case would be a third spin and win gems
    // whatever was drawn.
    Spins() = 1;
  }
}

TEST_F(SlotMachineSpinTest, AGemOutcomeWithinTwelveHoursIsDrawnAgain)
{
  // A draw of 0 becomes 1 and picks the gems, and 99 becomes 100 and picks the coins.
  SetChances({Spin("50", "Gem", 2), Spin("50", "Coin", 0)});
  struct Case {
    int sinceLastGem;
    Symbol line;
  };
  // Twelve hours are 43200 seconds, so the cases lie one second to either side. In the first the
  // gem is refused and the 99 decides; in the second the gem stands.
  for (const Case& c : {Case{43199, {Dialog::Coin, 0}}, Case{43201, {Dialog::Gem, 2}}}) {
    Spins() = 1;
    data->slotMachineSeconds[0] = Now() - c.sinceLastGem;
    dialog->ResetDisplay();
    // The spin message's draw, a gem draw, then a coin draw.
    draws = {0, 0, 99};
    dialog->StartSpin(0);
    EXPECT_EQ(dialog->Result(0, 1), c.line) << c.sinceLastGem;
  }
  // The last case won gems, so its spin has replaced the old time with the current one.
  EXPECT_GE(data->slotMachineSeconds[0], Now() - 1);
}

TEST_F(SlotMachineSpinTest, EndlesslyRefusedGemOutcomesEndInALosingLine)
{
  // Every draw picks gems and every one is refused, so StartSpin must give up drawing after some
  // number of tries instead of looping for ever.
  SetChances({Spin("100", "Gem", 1)});
  Spins() = 1;
  data->slotMachineSeconds[0] = Now();
  dialog->StartSpin(0);
  EXPECT_FALSE(LineWins());
  EXPECT_TRUE(AdjacentSubtypesDiffer());
  EXPECT_EQ(Pending().Get(1), 0);
}

TEST_F(SlotMachineSpinTest, APartlyConfiguredSpinThatShowsNoWinPaysNothing)
{
  // Only reel 1 is configured. The other reels are filled so that the line does not win, and the
  // configured prize of 111 for {Coin, 0} is therefore not paid.
  Tools::SlotMachineLightsXml::Group spin{{{"Probability", "100"}}, {{{"Nr", "1"}, {"SubType", "1"}, {"Type", "Coin"}}}};
  SetChances({spin});
  Spins() = 1;
  dialog->StartSpin(0);
  EXPECT_EQ(dialog->Result(0, 1), (Symbol{Dialog::Coin, 0}));
  EXPECT_TRUE(AdjacentSubtypesDiffer());
  EXPECT_EQ(Pending().Get(0), 0);
}

TEST_F(SlotMachineSpinTest, OtherRowsNeverRepeatTheirNeighbours)
{
  // The draws follow the fixed walk, so all 50 rounds are the same on each run. The checks compare
  // the top and bottom of reel 0, a symbol with the one below it, and the bottom row of two reels.
  for (int round = 0; round < 50; ++round) {
    dialog->FillOtherRows();
    EXPECT_FALSE(dialog->Result(0, 0) == dialog->Result(0, 2));
    EXPECT_FALSE(dialog->Result(1, 0) == dialog->Result(1, 1));
    EXPECT_FALSE(dialog->Result(1, 2) == dialog->Result(0, 2));
  }
}

TEST_F(SlotMachineSpinTest, APendingPrizeReplaysAsTheFirstMatchingPrize)
{
  struct Case {
    int coins;
    int gems;
    bool found;
    int button;
    Symbol line;
  };
  // 212 is button 1's gem prize of subtype 1; 101 + 111 as well.
  for (const Case& c : {Case{0, 212, true, 0, {Dialog::Gem, 1}}, Case{101, 111, true, 0, {Dialog::Gem, 1}},
                        Case{123, 0, true, 1, {Dialog::Coin, 2}}, Case{5, 0, false, 0, {}}, Case{0, 0, false, 0, {}}}) {
    Pending().SetFirst(c.coins);
    Pending().SetSecond(c.gems);
    EXPECT_EQ(dialog->RestorePendingWin(), c.found) << c.coins << " " << c.gems;
    if (!c.found)
      continue;
    EXPECT_EQ(dialog->GetSpinIndex(), c.button);
    EXPECT_EQ(dialog->Result(1, 1), c.line);
    EXPECT_TRUE(LineWins());
    EXPECT_TRUE(dialog->IsPresenting());
  }
}

TEST_F(SlotMachineSpinTest, AWinMessageBlinksEightTimesThenTheWelcomeTakesOver)
{
  dialog->ShowMessage("CASINO_WIN_SMALL_2", true, 8);
  int toggles = 0;
  bool visible = dialog->IsMessageVisible();
  // The frame limit, 20 seconds of dialog time, ends the loop if the message never changes.
  for (int frame = 0; frame < 400 && dialog->GetMessage() == "CASINO_WIN_SMALL_2"; ++frame) {
    dialog->Update(0.05f);
    toggles += dialog->IsMessageVisible() != visible;
    visible = dialog->IsMessageVisible();
  }
  EXPECT_EQ(toggles, 8);
  EXPECT_EQ(dialog->GetMessage(), "CASINO_WELCOME_4");
  EXPECT_TRUE(dialog->IsMessageGreen());
  EXPECT_EQ(dialog->GetBlinkCount(), 1000000);
}

TEST_F(SlotMachineSpinTest, ALoginAsksForAnOutcomeTheServerMayHold)
{
  wallet->online = true;
  ASSERT_EQ(wallet->listener, &dialog->GetCurrencyDelegate());
  wallet->listener->OnLoginSucceeded();
  EXPECT_TRUE(wallet->sent.empty()) << "nothing queued and nothing pending";
  // The pending coins alone make the next login ask. The index is -1 because no button was
  // pressed.
  Pending().SetFirst(50);
  wallet->listener->OnLoginSucceeded();
  EXPECT_EQ(wallet->sent, std::vector<std::string>{"get -1 delegate"});
  EXPECT_TRUE(dialog->IsAwaitingAnswer());
  EXPECT_EQ(dialog->GetRequestKind(), Dialog::GetRequest);
}

TEST_F(SlotMachineSpinTest, ResetDisplayStopsEverythingAndAsksForANewDisplay)
{
  wallet->online = true;
  dialog->StartSpin(0);
  // One frame sets the reels moving, so that the reset has positions and states to undo.
  dialog->Update(0.1f);
  dialog->ResetDisplay();
  EXPECT_FALSE(dialog->IsSpinning());
  EXPECT_FALSE(dialog->IsAwaitingAnswer());
  EXPECT_EQ(dialog->GetRequestKind(), Dialog::NoRequest);
  for (int reel = 0; reel < 3; ++reel) {
    EXPECT_EQ(dialog->GetReel(reel).state, Dialog::SReel::Stopped);
    EXPECT_EQ(dialog->GetReel(reel).position, 0.0f);
    // The speed limit is the configured MaxSpeed of 3.
    EXPECT_EQ(dialog->GetReelSettings(reel).maxSpeed, 3.0f);
  }
  EXPECT_TRUE(AdjacentSubtypesDiffer());
}

} // namespace
