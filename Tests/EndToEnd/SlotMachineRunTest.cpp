// The casino on the demo map, played from input scripts by touch and with
// the mouse: its play button opens the slot machine, and an offline spin
// spends the first button's cost, runs the reels and, once the win has
// been presented, credits its prize.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/WavReader.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The casino's play button above between the first two houses, and the
// first spin button under the left reel.
constexpr SPoint kCasinoPlay{748, 230};
constexpr SPoint kFirstSpin{460, 447};
// The demo's first spin button costs 50 coins; a first spin always shows
// three medium coins, which that button pays 250 for.
constexpr uint32_t kSpinCost = 50, kFirstPrize = 250;

TEST(SlotMachineRun, TheCasinoOpensTheSlotMachineAndASpinPaysItsPrize)
{
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "SlotMachineMouse" : "SlotMachineTouch");
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) { record.coins = 500; }));
    CPlayScript script(SkipLogos());
    script.Tap(180, kCasinoPlay);
    script.Shot(220, dir + "/machine.png");
    script.Tap(230, kFirstSpin);
    script.Shot(260, dir + "/spinning.png");
    const std::string text = mouse ? WithMouse(script.Text()) : script.Text();
    const SRun run = RunHeadless(dir, {"--frames", "720", "--screenshot", dir + "/paid.png", "--audio-out",
                                       dir + "/out.wav", "--input", WriteInput(dir, text)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;

    // The machine's frame over the map, its reels' window in the middle; each
    // spin button's cost written under it, and the message in green letters
    // under those.
    ExpectSpots(dir + "/machine.png", {{560, 75, {230, 215, 180, 255}}});
    for (const int x : {466, 650, 830})
      EXPECT_TRUE(HasDarkTextNear(dir + "/machine.png", x, 487)) << "the cost under the spin button at " << x;
    EXPECT_TRUE(AnyPixelNear(dir + "/paid.png", 640, 530,
                             [](const SRgba& p) { return p.g > p.r + 40 && p.g > 90 && p.b < 110; }))
        << "the message under the reels";

    auto record = std::make_unique<Ovenfly::SSaveData>();
    ASSERT_TRUE(ReadGameRecord(dir, *record));
    EXPECT_EQ(record->slotMachineSpins, 1);
    EXPECT_EQ(record->coins, 500 - kSpinCost + kFirstPrize);
    EXPECT_EQ(*record->Word(68189), 0) << "nothing stays pending";

    // The lever, the reels and the win were heard after the spin.
    const std::vector<int> loudness = PeaksByHalfSecond(ReadWavFile(dir + "/out.wav"));
    ASSERT_GT(loudness.size(), 9u);
    EXPECT_GT(*std::max_element(loudness.begin() + 8, loudness.end()), 0);
  }
}

} // namespace
