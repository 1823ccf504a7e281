/*
 * Covers the slot machine dialog's configuration, its light sequencer and its reels. A test builds
 * the configuration as data, WriteConfig brings it to the dialog, and the checks read the
 * resulting tables or advance the dialog by chosen times. Steps switch lights, sequences play
 * steps for given times and lead on to other sequences, and reels speed up, spin and settle on the
 * result set for them. Numbers in the configuration start at 1 while the dialog's tables for
 * reels, buttons and symbols start at 0, which many expected values reflect.
 */
#include <gtest/gtest.h>

#include "Tests/Ovenfly/SlotMachineSupport.h"

namespace {

using Config = Tools::SlotMachineLightsXml;
using Reel = Ovenfly::CSlotMachineDialog::SReel;

// A sequence of the steps' ids, each entry waiting the time.
Config::Group Sequence(int id, int repeat, int next, std::vector<std::pair<int, const char*>> steps,
                       const char* win = nullptr)
{
  Config::Group group{{{"ID", std::to_string(id)}, {"Repeat", std::to_string(repeat)}, {"Next", std::to_string(next)}}};
  // Without a value the attribute is left out altogether, which is a different input from "false".
  if (win)
    group.attributes.push_back({"WinSequence", win});
  for (const auto& [step, time] : steps)
    group.children.push_back({{"ID", std::to_string(step)}, {"Time", time}});
  return group;
}

// Step n turns blue light n on.
Config::Group Step(int id, const char* name = "Blue", const char* visible = "true")
{
  // The id doubles as the light's number, so a test can see from the lit light which step was
  // applied.
  return {{{"ID", std::to_string(id)}}, {{{"Nr", std::to_string(id)}, {"Name", name}, {"Visible", visible}}}};
}

using SlotMachineConfigTest = SlotMachineTest;

TEST_F(SlotMachineConfigTest, OnlyIdsFrom1To99AndReelsFrom1To3AreKept)
{
  Config config;
  for (int id : {0, 1, 99, 100})
    config.steps.push_back(Step(id));
  // An unknown group name and a missing one both end up in the Bottom group. The comparison with
  // "true" is exact, so "TRUE" leaves the light off, as does a missing attribute.
  config.steps.push_back({{{"ID", "2"}},
                          {{{"Nr", "4"}, {"Name", "Violet"}, {"Visible", "true"}},
                           {{"Nr", "5"}, {"Name", "Yellow"}, {"Visible", "TRUE"}},
                           {{"Nr", "6"}, {"Name", "Pink"}},
                           {{"Nr", "7"}, {"Visible", "true"}}}});
  for (int id : {0, 1, 99, 100})
    config.sequences.push_back(Sequence(id, 1, 0, {{1, "0.1"}}));
  for (const char* nr : {"0", "2", "4"})
    config.options.push_back({{"Nr", nr}, {"Delay", "0.25"}, {"MaxSpeed", "5.5"}, {"CostCoins", "40"}});
  // Button 2 with SubType 3 is read back as WinSize(1, 2). The entry without a type counts for
  // gems and so does not overwrite the 700 for coins. Button 0 and SubType 4 are outside their
  // ranges and are dropped.
  config.winSizes = {{{"Button", "2"}, {"SubType", "3"}, {"Type", "Coin"}, {"WinSize", "700"}},
                     {{"Button", "2"}, {"SubType", "3"}, {"WinSize", "9"}},
                     {{"Button", "0"}, {"SubType", "1"}, {"Type", "Coin"}, {"WinSize", "5"}},
                     {{"Button", "1"}, {"SubType", "4"}, {"Type", "Coin"}, {"WinSize", "5"}}};
  // Nr picks the reel and SubType the symbol, both counted from 1, so Nr 3 with SubType 3 becomes
  // symbol Coin 2 on reel 2. Nr 4 names no reel. The second chance has no symbols and is still
  // kept, with its reels left open.
  config.chances = {{{{"Probability", "12.5"}},
                     {{{"Nr", "1"}, {"SubType", "2"}, {"Type", "Gem"}},
                      {{"Nr", "3"}, {"SubType", "3"}, {"Type", "Coin"}},
                      {{"Nr", "4"}, {"SubType", "1"}, {"Type", "Coin"}},
                      {{"Nr", "2"}, {"SubType", "1"}, {"Type", "Any"}}}},
                    {{{"Probability", "30"}}}};
  WriteConfig(config);

  // The ids 0 and 100 lie just outside the range and 1 and 99 just inside it, so a limit that is
  // off by one shows up here. The highest sequence is 99 for the same reason.
  EXPECT_TRUE(dialog->GetStep(0).empty());
  ASSERT_EQ(dialog->GetStep(1).size(), 1u);
  EXPECT_EQ(dialog->GetStep(99).size(), 1u);
  const auto& lights = dialog->GetStep(2);
  ASSERT_EQ(lights.size(), 4u);
  EXPECT_EQ(lights[0].group, Dialog::Violet);
  EXPECT_TRUE(lights[0].on);
  EXPECT_EQ(lights[1].group, Dialog::Yellow);
  EXPECT_FALSE(lights[1].on) << "only \"true\" lights a light";
  EXPECT_EQ(lights[2].group, Dialog::Bottom);
  EXPECT_FALSE(lights[2].on);
  EXPECT_EQ(lights[3].group, Dialog::Bottom);
  EXPECT_EQ(dialog->GetHighestSequence(), 99);
  EXPECT_TRUE(dialog->GetSequence(0).entries.empty());
  EXPECT_EQ(dialog->GetSequence(99).entries.size(), 1u);

  EXPECT_EQ(dialog->GetReelSettings(1).delay, 0.25f);
  EXPECT_EQ(dialog->GetReelSettings(1).maxSpeed, 5.5f);
  // Of the three options only Nr 2 names a reel and lands at index 1. The neighbours keep a speed
  // of 0, so the entries with Nr 0 and 4 were not moved to the nearest reel.
  EXPECT_EQ(dialog->GetReelSettings(0).maxSpeed, 0.0f);
  EXPECT_EQ(dialog->GetReelSettings(2).maxSpeed, 0.0f);
  EXPECT_EQ(dialog->GetCost(1), 40);
  EXPECT_EQ(dialog->GetCost(0), 0);
  EXPECT_EQ(dialog->GetReel(0).height, 0.3f);

  EXPECT_EQ(dialog->WinSize(1, 2, Dialog::Coin), 700);
  EXPECT_EQ(dialog->WinSize(1, 2, Dialog::Gem), 9);
  EXPECT_EQ(dialog->WinSize(0, 0, Dialog::Coin), 0) << "a Win outside 1 to 3 is ignored";

  ASSERT_EQ(dialog->GetChances().size(), 2u);
  const auto& first = dialog->GetChances()[0];
  EXPECT_EQ(first.probability, 12.5f);
  EXPECT_TRUE(first.configured[0]);
  EXPECT_EQ(first.symbols[0], (Dialog::SSymbol{Dialog::Gem, 1}));
  EXPECT_FALSE(first.configured[1]) << "a type other than Coin or Gem leaves the reel random";
  EXPECT_TRUE(first.configured[2]);
  EXPECT_EQ(first.symbols[2], (Dialog::SSymbol{Dialog::Coin, 2}));
  EXPECT_FALSE(dialog->GetChances()[1].configured[0]);
}

TEST_F(SlotMachineConfigTest, TheLastWinSequenceCountsAndSequenceOneServesWithoutOne)
{
  Config config;
  // Sequences 2 and 3 both claim the win, and the later one is taken. Sequence 4 comes later
  // still, but its "false" does not count.
  config.sequences = {Sequence(1, 1, 0, {{1, "1"}}), Sequence(2, 1, 0, {{1, "1"}}, "true"),
                      Sequence(3, 1, 0, {{1, "1"}}, "true"), Sequence(4, 1, 0, {{1, "1"}}, "false")};
  WriteConfig(config);
  EXPECT_EQ(dialog->GetWinSequence(), 3);
  config.sequences = {Sequence(1, 1, 0, {{1, "1"}}), Sequence(2, 1, 0, {{1, "1"}})};
  WriteConfig(config);
  EXPECT_EQ(dialog->GetWinSequence(), 1);
}

TEST_F(SlotMachineConfigTest, MissingSectionsAndAMissingFileLeaveTheirPartsEmpty)
{
  // Loads a full configuration first, so that the empty tables afterwards prove that a new load
  // clears the old values.
  WriteConfig(Usual());
  Config onlySteps;
  onlySteps.steps = {Step(1)};
  WriteConfig(onlySteps);
  EXPECT_EQ(dialog->GetHighestSequence(), 0);
  EXPECT_EQ(dialog->GetCurrentSequence(), 0) << "no sequence: no light changes";
  EXPECT_EQ(dialog->GetReelSettings(0).maxSpeed, 0.0f);
  EXPECT_EQ(dialog->GetCost(2), 0);
  EXPECT_EQ(dialog->WinSize(2, 2, Dialog::Coin), 0);
  EXPECT_TRUE(dialog->GetChances().empty());

  // Takes the configuration out of the resource manager, so the load below finds none. Step 1 of
  // the load before must vanish, and the win sequence returns to its default of 1.
  if (Ulmara::CResourceBase* file = Ulmara::CResourceManager::GetInstance()->FindResource(Dialog::kConfigName))
    Ulmara::CResourceManager::GetInstance()->RemoveResource(file);
  dialog->LoadLightsConfig();
  EXPECT_TRUE(dialog->GetStep(1).empty());
  EXPECT_EQ(dialog->GetWinSequence(), 1);
}

// Light sequencer.

TEST_F(SlotMachineConfigTest, ARepeatedSequenceRunsItsCountThenItsNext)
{
  struct Case {
    int repeat;
    int runs;
  };
  // A repeat of 0 still plays the sequence once, just like a repeat of 1.
  for (const Case& c : {Case{3, 3}, Case{1, 1}, Case{0, 1}}) {
    Config config;
    config.steps = {Step(1), Step(2)};
    // The single step lasts 0.1 s, so one update of that length is one run. With a repeat of 3,
    // two updates stay in sequence 1 and the third moves on to 2, whose step of 10 s holds it
    // there for the check.
    config.sequences = {Sequence(1, c.repeat, 2, {{1, "0.1"}}), Sequence(2, 1, 2, {{2, "10"}})};
    WriteConfig(config);
    for (int run = 1; run < c.runs; ++run) {
      dialog->UpdateLightSequence(0.1f);
      EXPECT_EQ(dialog->GetCurrentSequence(), 1) << "repeat " << c.repeat << " run " << run;
    }
    dialog->UpdateLightSequence(0.1f);
    EXPECT_EQ(dialog->GetCurrentSequence(), 2) << "repeat " << c.repeat;
  }
}

TEST_F(SlotMachineConfigTest, NextZeroDrawsAmongAllSequencesUpToTheHighest)
{
  Config config;
  config.sequences = {Sequence(1, 1, 0, {{1, "0.1"}}), Sequence(2, 1, 0, {{1, "0.1"}}),
                      Sequence(3, 1, 0, {{1, "0.1"}}, "true")};
  WriteConfig(config);
  // Random() % 3 + 1: itself, the others and the win sequence.
  draws = {2, 4, 3, 0};
  // The draws 2, 4, 3 and 0 give 3, 2, 1 and 1. The last one draws the running sequence again,
  // which is allowed.
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    dialog->UpdateLightSequence(0.1f);
    seen.push_back(dialog->GetCurrentSequence());
  }
  EXPECT_EQ(seen, (std::vector<int>{3, 2, 1, 1}));
}

TEST_F(SlotMachineConfigTest, AFrameAppliesEveryDueStepAndCarriesTheRest)
{
  Config config;
  config.steps = {Step(1), Step(2), Step(3)};
  config.sequences = {Sequence(1, 1, 1, {{1, "0.05"}, {2, "0.03"}, {3, "1"}})};
  WriteConfig(config);
  for (int light = 1; light <= 3; ++light)
    dialog->AddLight(Dialog::Blue, light);
  // The frame of 0.1 s pays for the first step (0.05) and the second (0.03). The remaining 0.02 s
  // is carried into the third step's timer, so no time is lost between frames.
  dialog->UpdateLightSequence(0.1f);
  EXPECT_TRUE(dialog->GetLights()[0].on);
  EXPECT_TRUE(dialog->GetLights()[1].on);
  EXPECT_FALSE(dialog->GetLights()[2].on);
  EXPECT_EQ(dialog->GetCurrentEntry(), 2);
  EXPECT_NEAR(dialog->GetSequence(1).entries[2].timer, 0.02f, 1e-5f);
}

TEST_F(SlotMachineConfigTest, AWinSwitchesToTheWinSequenceAtItsFirstStep)
{
  Config config;
  config.sequences = {Sequence(1, 1, 1, {{1, "0.1"}, {1, "0.1"}}), Sequence(2, 1, 1, {{1, "0.5"}, {1, "0.5"}}, "true")};
  WriteConfig(config);
  // After 0.15 s the second step is running with about 0.05 s on its timer. Having time there
  // matters, because the switch must clear the timer of the step it leaves as well as that of the
  // step it enters.
  dialog->UpdateLightSequence(0.15f);
  ASSERT_EQ(dialog->GetCurrentEntry(), 1);
  dialog->SwitchToWinSequence();
  EXPECT_EQ(dialog->GetCurrentSequence(), 2);
  EXPECT_EQ(dialog->GetCurrentEntry(), 0);
  EXPECT_EQ(dialog->GetSequence(2).entries[0].timer, 0.0f);
  EXPECT_EQ(dialog->GetSequence(1).entries[1].timer, 0.0f);
}

TEST_F(SlotMachineConfigTest, AnEmptyOrUnknownNextFallsBackToSequenceOne)
{
  // The ids stand for a gap below the highest sequence, an id outside the permitted range and one
  // above the highest loaded. All three must lead back to sequence 1.
  for (int next : {2, 100, 5}) {
    Config config;
    // Sequence 2 has no steps; 5 is above the highest id.
    config.sequences = {Sequence(1, 1, 3, {{1, "0.1"}}), Sequence(3, 1, next, {{1, "0.1"}})};
    WriteConfig(config);
    dialog->UpdateLightSequence(0.1f);
    ASSERT_EQ(dialog->GetCurrentSequence(), 3);
    dialog->UpdateLightSequence(0.1f);
    EXPECT_EQ(dialog->GetCurrentSequence(), 1) << next;
  }
  Config config;
  // Sequence 2 exists but is not chosen in place of the missing 1. The current sequence becomes 0,
  // and an update in that state has to leave it there.
  config.sequences = {Sequence(2, 1, 1, {{1, "0.1"}})};
  WriteConfig(config);
  EXPECT_EQ(dialog->GetCurrentSequence(), 0) << "without sequence 1 the lights stop";
  dialog->UpdateLightSequence(1.0f);
  EXPECT_EQ(dialog->GetCurrentSequence(), 0);
}

TEST_F(SlotMachineConfigTest, StepsWithoutTimeDoNotHangAFrame)
{
  Config config;
  config.steps = {Step(1)};
  // Both steps take no time and the sequence leads to itself, so a loop that runs until the
  // frame's time is used up would not end. The update must return and still have applied the step.
  config.sequences = {Sequence(1, 0, 1, {{1, "0"}, {1, "0"}})};
  WriteConfig(config);
  dialog->AddLight(Dialog::Blue, 1);
  dialog->UpdateLightSequence(0.1f);
  EXPECT_TRUE(dialog->GetLights()[0].on);
  EXPECT_EQ(dialog->GetCurrentSequence(), 1);
}

TEST_F(SlotMachineConfigTest, LightsFadeAt3000AlphaUnitsPerSecond)
{
  dialog->AddLight(Dialog::Green, 4);
  // A second light with the same group and number checks that SetLight stops at the first match.
  // Switching Yellow 9, which was not added, must change nothing.
  dialog->AddLight(Dialog::Green, 4);
  dialog->AddLight(Dialog::Blue, 4);
  dialog->SetLight(Dialog::Green, 4, true);
  dialog->SetLight(Dialog::Yellow, 9, true);
  dialog->UpdateLightFades(0.01f);
  EXPECT_EQ(dialog->GetLights()[0].alpha, 30);
  EXPECT_EQ(dialog->GetLights()[1].alpha, 0) << "only the first light with the number";
  EXPECT_EQ(dialog->GetLights()[2].alpha, 0);
  // The first fade adds 3000 * 0.01 = 30. This one would add 300 and is held at 255, and the fade
  // out below is held at 0.
  dialog->UpdateLightFades(0.1f);
  EXPECT_EQ(dialog->GetLights()[0].alpha, 255);
  dialog->SetLight(Dialog::Green, 4, false);
  dialog->UpdateLightFades(0.1f);
  EXPECT_EQ(dialog->GetLights()[0].alpha, 0);
}

// Reels.

TEST_F(SlotMachineConfigTest, AReelFirstMovesBackwardThenRunsAtFullSpeed)
{
  Config config;
  // The long spin time keeps the reel from settling while the test looks at its start.
  config.options = {{{"Nr", "1"}, {"StartSpeed", "2"}, {"Accelerate", "4"}, {"MaxSpeed", "3"}, {"SpinTime", "9"}}};
  WriteConfig(config);
  Reel& reel = dialog->GetReel(0);
  reel.Start();
  // Start sets the velocity against the running direction. Acceleration then raises it by 4 a
  // second, and the speed sums it up, so the reel first swings back and then turns.
  EXPECT_EQ(reel.velocity, -2.0f);
  const float dt = 0.001f;
  for (int i = 0; i < 500; ++i)
    reel.Update(dt);
  // -2t + 2t^2 at t = 0.5, within the steps' error.
  EXPECT_NEAR(reel.speed, -0.5f, 0.01f);
  EXPECT_LT(reel.position, 0.0f);
  // By the same formula the speed reaches 3 after about 1.8 s, well within the steps allowed here.
  // The limit on the loop makes a reel that does not get there fail instead of hang.
  for (int i = 0; i < 3000 && reel.state == Reel::Starting; ++i)
    reel.Update(dt);
  EXPECT_EQ(reel.state, Reel::Spinning);
  EXPECT_EQ(reel.speed, 3.0f);
  EXPECT_EQ(Lines("SoundLoader.Play"), std::vector<std::string>{"SoundLoader.Play 8"});
}

TEST_F(SlotMachineConfigTest, AReelIsFedItsResultAfterItsSpinTimeAndSettlesOnIt)
{
  WriteConfig(Usual());
  // Gives each row a different symbol, so that a result fed in the wrong order would be seen.
  for (int row = 0; row < 3; ++row)
    dialog->SetResult(0, row, {Dialog::Gem, row});
  Reel& reel = dialog->GetReel(0);
  reel.Start();
  bool settled = false;
  // The loop ends after 1000 frames, about 17 s, if the reel does not stop.
  for (int i = 0; i < 1000 && reel.state != Reel::Stopped; ++i) {
    reel.Update(1.0f / 60.0f);
    // Looks at the first frame of settling only. By then the three result symbols must have been
    // fed and the spin time must have passed.
    if (reel.state == Reel::Settling && !settled) {
      settled = true;
      EXPECT_TRUE(reel.ShowsResult());
      EXPECT_EQ(reel.fed, 3);
      EXPECT_GT(reel.spinTimer, 0.5f);
    }
  }
  EXPECT_TRUE(settled);
  EXPECT_EQ(reel.state, Reel::Stopped);
  EXPECT_EQ(reel.position, 0.0f);
  // The result runs against the reel's rows: result row 0 lies in rows[3], row 1 in rows[2] and
  // row 2 in rows[1]. Hence the middle symbol, Gem 1, is expected here.
  EXPECT_EQ(reel.rows[2], (Dialog::SSymbol{Dialog::Gem, 1}));
  EXPECT_EQ(Lines("SoundLoader.Play 10").size(), 1u);
}

TEST_F(SlotMachineConfigTest, AReelAlreadyShowingItsResultStopsUnfed)
{
  WriteConfig(Usual());
  Reel& reel = dialog->GetReel(1);
  reel.Start();
  // Sets the running state by hand to skip the acceleration and bring the reel to the moment when
  // its spin time is over.
  reel.state = Reel::Spinning;
  reel.speed = 3.0f;
  reel.spinTimer = 0.6f;
  reel.position = 0.2f;
  // Copies the symbols already in view into the result, in the reversed row order. Nothing has to
  // be fed then, and the reel settles at once with fed still at 0.
  for (int row = 0; row < 3; ++row)
    dialog->SetResult(1, row, reel.rows[3 - row]);
  reel.Update(0.01f);
  EXPECT_EQ(reel.state, Reel::Settling);
  EXPECT_EQ(reel.fed, 0);
  EXPECT_FLOAT_EQ(reel.position, 0.15f);
}

TEST_F(SlotMachineConfigTest, TheSpinTimeStandsStillWhileAnAnswerIsAwaited)
{
  WriteConfig(Usual());
  // Online, the spin's result comes from an answer, so StartSpin leaves the dialog waiting while
  // the reels already turn.
  wallet->online = true;
  game->GetSaveData()->coins = 100;
  dialog->StartSpin(0);
  ASSERT_TRUE(dialog->IsAwaitingAnswer());
  // These 600 frames are 10 s. A spin timer that ran on meanwhile would let the reels settle
  // before there is a result to show.
  for (int i = 0; i < 600; ++i)
    dialog->Update(1.0f / 60.0f);
  for (int reel = 0; reel < 3; ++reel) {
    EXPECT_EQ(dialog->GetReel(reel).state, Reel::Spinning);
    EXPECT_EQ(dialog->GetReel(reel).spinTimer, 0.0f);
  }
  wallet->answer = {{"type", "coins"}, {"id", "2"}, {"coins", "123"}};
  // Handling the answer ends the wait and supplies the result, after which the spin can run to its
  // end. The last reel then shows Coin 2 in its middle row, rows[2].
  dialog->HandleCasinoAnswer();
  EXPECT_GT(SpinToEnd(), 30);
  EXPECT_EQ(dialog->GetReel(2).rows[2], (Dialog::SSymbol{Dialog::Coin, 2}));
}

} // namespace
