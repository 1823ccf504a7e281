// The options played from input scripts: the menu's options button opens
// them, a volume slider is dragged, the privacy button opens the terms notice,
// whose link tells an offline player that there is no internet and whose OK
// closes it, and the language button opens the language list, where a
// finger chooses the second language.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/WavReader.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The information's interior button, the display's menu button and the
// menu's blue options button in its bottom left corner.
constexpr SPoint kOptionsRunInfoInterior{802, 472}, kOptionsRunMenuButton{42, 25}, kOptionsRunButton{496, 438};
// The music slider's knob at full volume and the track's middle.
constexpr SPoint kOptionsRunKnobAtFull{820, 222}, kOptionsRunTrackMiddle{712, 222};
constexpr int kOptionsRunKnobAtZeroX = 604;
// The language button under the sliders; the privacy button left of OK.
constexpr SPoint kOptionsRunLanguage{640, 359}, kOptionsRunPrivacy{474, 490};
// The terms notice's title, terms and acceptance texts and its OK.
constexpr SPoint kOptionsRunPrivacyTitle{640, 213}, kOptionsRunPrivacyTerms{640, 306},
    kOptionsRunPrivacyAccept{640, 407}, kOptionsRunPrivacyOk{640, 458};
constexpr SRgba kOptionsRunPrivacyPanel{50, 130, 110, 255};
// The English link over the terms, and the wallet's no-internet notice's
// button, an OK for a game with no wallet server.
constexpr SPoint kOptionsRunPrivacyLink{640, 306}, kOptionsRunNoInternetOk{640, 407};
constexpr SRgba kOptionsRunParchment{230, 215, 180, 255}, kOptionsRunNoInternetGreen{47, 148, 67, 255};
// The language list's second row; the rows' left ends, where no tick
// stands; the tick at the end of the first and the second row.
constexpr SPoint kOptionsRunSecondLanguage{760, 251};
constexpr int kOptionsRunRowLeft = 485;
constexpr SPoint kOptionsRunFirstTick{748, 197}, kOptionsRunSecondTick{748, 251};
constexpr SRgba kOptionsRunKnob{245, 245, 245, 255}, kOptionsRunBar{70, 190, 80, 255},
    kOptionsRunTrack{70, 70, 70, 255}, kOptionsRunChosenRow{245, 170, 60, 255}, kOptionsRunRow{215, 215, 215, 255};

TEST(OptionsRun, TheMenusOptionsMoveTheMusicSliderAndOpenTheLanguageList)
{
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string dir = MakeTestDir(mouse ? "OptionsByMouse" : "OptionsByTouch");
    ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
      record.firstLevelCompleted = 1;
      record.musicVolume = 1.0f;
    }));
    const COfflineProbe offline(dir);
    ASSERT_NE(offline.Port(), 0);
    CPlayScript script(SkipLogos());
    script.Tap(180, {kHouseX, kPlayY});
    script.Tap(300, kOptionsRunInfoInterior);
    script.Tap(490, kOptionsRunMenuButton);
    script.Tap(530, kOptionsRunButton);
    script.Shot(570, dir + "/options.png");
    script.Drag(580, kOptionsRunKnobAtFull, kOptionsRunTrackMiddle);
    script.Shot(610, dir + "/slider.png");
    // By mouse the terms notice is opened on the way; its link, offline,
    // opens the no-internet notice over it, whose OK leaves the terms,
    // whose own OK closes them.
    const long later = mouse ? 160 : 0;
    if (mouse) {
      script.Tap(620, kOptionsRunPrivacy);
      script.Shot(660, dir + "/privacy.png");
      script.Tap(670, kOptionsRunPrivacyLink);
      script.Shot(705, dir + "/offline.png");
      script.Tap(710, kOptionsRunNoInternetOk);
      script.Shot(740, dir + "/answered.png");
      script.Tap(750, kOptionsRunPrivacyOk);
      script.Shot(775, dir + "/closed.png");
    }
    script.Tap(620 + later, kOptionsRunLanguage);
    script.Shot(670 + later, dir + "/languages.png");
    // By finger the second language is chosen.
    const long chosen = mouse ? 0 : 70;
    if (!mouse) {
      script.Tap(680, kOptionsRunSecondLanguage);
      script.Shot(740, dir + "/chosen.png");
    }
    const std::string input = WriteInput(dir, mouse ? WithMouse(script.Text()) : script.Text());
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(680 + later + chosen), "--input", input});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    // At full volume the knob stands at the track's right end, the bar
    // shown along the whole track.
    ExpectSpots(dir + "/options.png", {{kOptionsRunKnobAtFull.x, kOptionsRunKnobAtFull.y, kOptionsRunKnob},
                                       {700, 222, kOptionsRunBar}});
    // Dragged to the middle: the bar ends at the knob, the track shows
    // beyond it.
    ExpectSpots(dir + "/slider.png", {{kOptionsRunTrackMiddle.x, kOptionsRunTrackMiddle.y, kOptionsRunKnob},
                                      {650, 222, kOptionsRunBar},
                                      {780, 222, kOptionsRunTrack}});
    if (mouse) {
      // The notice whole over the options: its panel, title, terms,
      // acceptance and OK; closed, the options stand as they were.
      const std::string privacy = dir + "/privacy.png";
      ExpectSpots(privacy, {{400, 250, kOptionsRunPrivacyPanel}, {880, 380, kOptionsRunPrivacyPanel}});
      for (const SPoint at : {kOptionsRunPrivacyTitle, kOptionsRunPrivacyTerms, kOptionsRunPrivacyAccept,
                              kOptionsRunPrivacyOk})
        EXPECT_TRUE(HasWhiteTextNear(privacy, at.x, at.y)) << at.x << ", " << at.y;
      // Offline, the link opens the no-internet notice over the terms: its
      // title and message dark on its parchment, its OK; answered, the
      // terms stand alone again.
      const std::string offline = dir + "/offline.png";
      ExpectSpots(offline, {{500, 340, kOptionsRunParchment}, {600, 395, kOptionsRunNoInternetGreen}});
      EXPECT_TRUE(HasDarkTextNear(offline, 640, 238)) << "the notice's title";
      EXPECT_TRUE(HasDarkTextNear(offline, 640, 310)) << "the notice's message";
      EXPECT_TRUE(HasWhiteTextNear(offline, kOptionsRunNoInternetOk.x, kOptionsRunNoInternetOk.y)) << "its OK";
      ExpectSpots(dir + "/answered.png", {{400, 250, kOptionsRunPrivacyPanel}, {880, 380, kOptionsRunPrivacyPanel}});
      for (const SPoint at : {kOptionsRunPrivacyTitle, kOptionsRunPrivacyTerms, kOptionsRunPrivacyOk})
        EXPECT_TRUE(HasWhiteTextNear(dir + "/answered.png", at.x, at.y)) << at.x << ", " << at.y;
      ExpectSpots(dir + "/closed.png", {{kOptionsRunTrackMiddle.x, kOptionsRunTrackMiddle.y, kOptionsRunKnob},
                                        {650, 222, kOptionsRunBar}});
      EXPECT_FALSE(AnyPixelNear(dir + "/closed.png", 400, 250, [](const SRgba& p) {
        return std::abs(p.r - 50) < 16 && std::abs(p.g - 130) < 16 && std::abs(p.b - 110) < 16;
      })) << "the notice is gone";
    }
    // The current language's row first, chosen; the next one idle.
    ExpectSpots(dir + "/languages.png",
                {{kOptionsRunRowLeft, 197, kOptionsRunChosenRow}, {kOptionsRunRowLeft, 251, kOptionsRunRow}});
    // The current language's tick stands finished on its row.
    const auto star = [](const SRgba& p) { return p.r > 245 && p.g > 235 && p.b > 150; };
    EXPECT_TRUE(AnyPixelNear(dir + "/languages.png", kOptionsRunFirstTick.x, kOptionsRunFirstTick.y, star))
        << "no tick on the current language";
    EXPECT_FALSE(AnyPixelNear(dir + "/languages.png", kOptionsRunSecondTick.x, kOptionsRunSecondTick.y, star));
    EXPECT_TRUE(HasDarkTextNear(dir + "/languages.png", 604, 197)) << "the first row's name";
    // Chosen, the second row is the list's choice and its language the
    // game's: the title is in its words.
    if (!mouse) {
      ExpectSpots(dir + "/chosen.png",
                  {{kOptionsRunRowLeft, 197, kOptionsRunRow}, {kOptionsRunRowLeft, 251, kOptionsRunChosenRow}});
      EXPECT_TRUE(AnyPixelNear(dir + "/chosen.png", kOptionsRunSecondTick.x, kOptionsRunSecondTick.y, star))
          << "no tick on the chosen language";
      EXPECT_TRUE(HasDarkTextNear(dir + "/chosen.png", 604, 251)) << "the chosen row's name";
      EXPECT_TRUE(HasDarkTextNear(dir + "/chosen.png", 640, 110)) << "the title";
    }
    // The dragged volume is saved, and the chosen language.
    auto record = std::make_unique<Ovenfly::SSaveData>();
    ASSERT_TRUE(ReadGameRecord(dir, *record));
    EXPECT_NEAR(record->musicVolume, 0.5f, 0.02f);
    EXPECT_EQ(record->language, mouse ? Zarn::LANG_UK : Zarn::LANG_ID);
  }
}

// The music slider's knob dragged to its left end, where a pixel short of
// it looks the same, silences the music: with the sounds off as well, the
// recording is silent from soon after the drag.
TEST(OptionsRun, TheMusicSliderAtZeroSilencesTheMusic)
{
  const std::string dir = MakeTestDir("OptionsMusicOff");
  ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
    record.firstLevelCompleted = 1;
    record.musicVolume = 1.0f;
    record.sfxVolume = 0.0f;
  }));
  CPlayScript script(SkipLogos());
  script.Tap(180, {kHouseX, kPlayY});
  script.Tap(300, kOptionsRunInfoInterior);
  script.Tap(490, kOptionsRunMenuButton);
  script.Tap(530, kOptionsRunButton);
  script.Drag(580, kOptionsRunKnobAtFull, {kOptionsRunKnobAtZeroX + 1, kOptionsRunKnobAtFull.y});
  constexpr long kFrames = 760;
  const SRun run = RunHeadless(dir, {"--frames", std::to_string(kFrames), "--audio-out", dir + "/out.wav", "--input",
                                     WriteInput(dir, script.Text())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(record->musicVolume, 0.0f);
  const WavContents wav = ReadWavFile(dir + "/out.wav");
  ASSERT_GT(wav.sampleRate, 0);
  // Music sounded before the drag; from frame 620 (12.4 s) on, nothing.
  const std::vector<int> before = PeaksByHalfSecond(wav, size_t(wav.sampleRate) * 8);
  ASSERT_FALSE(before.empty());
  EXPECT_GT(before.front(), 1000) << "no music to silence";
  const std::vector<int> after = PeaksByHalfSecond(wav, size_t(wav.sampleRate) * 124 / 10);
  ASSERT_FALSE(after.empty());
  for (size_t i = 0; i < after.size(); ++i)
    EXPECT_EQ(after[i], 0) << "sound at " << 12.4 + 0.5 * double(i) << " s";
}

} // namespace
