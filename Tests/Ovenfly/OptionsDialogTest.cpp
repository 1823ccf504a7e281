/*
 * Builds a small options screen from hand-made layout objects, opens the real COptionsDialog on it
 * and checks its volume sliders, language button and other buttons. The helpers make tagged
 * objects, OptionsLayout gathers them, and the fixture loads the dictionary, prepares the layout
 * and opens the dialog. Volumes and language are put in the save data before opening, because the
 * dialog is checked against them straight afterwards. Tests then send pointer events or drive a
 * slider directly, and compare knob positions, saved volumes, played sounds and sent events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/System/Languages.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Menu/ovOptionsDialog.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovMouseInput.h"
#include "Src/Game/ovMusicPlayer.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/MenuDialogFixture.h"
#include "ZarN/ZLanguage.h"

namespace {

using namespace MenuDialogTest;
using OptionsSlider = COptionsDialog::SSlider;

// The sound id that SliderSounds looks for among the played ones, so that other menu sounds do not
// disturb the tick counts.
constexpr int kOptionsSliderSound = 27;

// An object without a picture that only gives a slider part its area. Size and offset are "x;y"
// strings in the same units as the knob positions the tests check.
Tools::SLayoutObject OptionsDummy(const char* name, const char* part, const char* size, const char* offset)
{
  return ButtonLayouts::Child("Dummy", 0, name,
                              {{"UI_OptionsSliderPart", "string", part}, {"Size", "Vector2", size}, {"Offset", "Vector2", offset}});
}

// The two knob pictures of a slider share one part name and differ only in their UI_State. Pass
// null for a part without states, such as the bar, and no UI_State property is added.
Tools::SLayoutObject OptionsSliderSprite(const char* name, const char* part, const char* state, const char* offset)
{
  Props tags{{"UI_OptionsSliderPart", "string", part}};
  if (state)
    tags.push_back({"UI_State", "string", state});
  return ButtonLayouts::Sprite(name, "0.1;0.1", offset, std::move(tags));
}

// All three language texts carry the same part name and phrase, so the depiction is the only thing
// that tells the system, game and same-language texts apart.
Tools::SLayoutObject OptionsLanguageText(const char* name, const char* depiction)
{
  Tools::SLayoutObject object = ButtonLayouts::Child(
      "Text", 4, name,
      {{"UI_OptionsScreenPart", "string", "Button_LanguageSelection"}, {"ObjectDepiction", "string", depiction}});
  // The source has to exist before the lines below can fill it. Its dictionary name must match the
  // one OpenOptions loads, or the phrase finds no words.
  object.textSource = Tools::SLayoutTextSource{};
  object.textSource->type = "Phrase";
  object.textSource->dictionary = "Dictionary:OptionsNames";
  object.textSource->phraseId = "LANGUAGE_SELF";
  return object;
}

// Every language button gets the same place, so the buttons lie on top of each other and only
// their language code differs.
Tools::SLayoutObject OptionsLanguageButton(const char* name, const char* code)
{
  Tools::SLayoutObject object = MenuContainer(name, "UI_OptionsScreenPart", "Button_LanguageSelection", "-0.5;-0.4");
  object.properties.push_back({"UI_LangSelectionFlag", "string", code});
  return object;
}

// Two sliders 0.8 long (music at y 0.3, sound at y -0.1), the buttons, the
// language texts and the script pictures. Without bounds, the music slider
// has no track.
std::vector<Tools::SLayoutObject> OptionsLayout(bool musicBounds = true)
{
  std::vector<Tools::SLayoutObject> objects{MenuSprite("Back")};
  if (musicBounds)
    objects.push_back(OptionsDummy("MusicBounds", "Slider_Music_Bounds", "0.8;0.1", "0;0.3"));
  // A vector is looped over rather than a bare list because list elements are const and could not
  // be moved out. The order matters too: German comes before English, which makes them language
  // buttons 0 and 1 in the tests.
  for (auto& object : std::vector<Tools::SLayoutObject>{
           OptionsDummy("MusicKnobZone", "Slider_Music_Dummy", "0.1;0.1", "0;0.3"),
           OptionsSliderSprite("MusicKnob", "Slider_Music", "Available", "0;0.3"),
           OptionsSliderSprite("MusicKnobPressed", "Slider_Music", "Pressed", "0;0.3"),
           OptionsSliderSprite("MusicBar", "Slider_Music_Bar", nullptr, "0;0.3"),
           OptionsDummy("SoundBounds", "Slider_Sound_Bounds", "0.8;0.1", "0;-0.1"),
           OptionsDummy("SoundKnobZone", "Slider_Sound_Dummy", "0.1;0.1", "0;-0.1"),
           OptionsSliderSprite("SoundKnob", "Slider_Sound", "Available", "0;-0.1"),
           OptionsSliderSprite("SoundKnobPressed", "Slider_Sound", "Pressed", "0;-0.1"),
           OptionsSliderSprite("SoundBar", "Slider_Sound_Bar", nullptr, "0;-0.1"),
           OptionsSliderSprite("FullScreen", "Slider_FullScreen", "Available", "0;-0.3"),
           MenuContainer("Ok", "UI_OptionsScreenPart", "Button_Ok", "0.5;-0.6"),
           MenuContainer("Reset", "UI_OptionsScreenPart", "Button_Reset", "0;-0.6"),
           MenuContainer("Support", "UI_OptionsScreenPart", "Button_Support", "-0.5;-0.6"),
           OptionsLanguageButton("German", "de"),
           OptionsLanguageButton("English", "en"),
           OptionsLanguageText("System", "SystemLanguage"),
           OptionsLanguageText("Game", "GameLanguage"),
           OptionsLanguageText("Same", "SameLanguage")})
    objects.push_back(std::move(object));
  // The script pictures share the language button's part name as well, and are told apart by their
  // depiction.
  for (const char* script : {"jp_system_language", "ko_system_language", "hans_system_language", "hant_system_language"})
    objects.push_back(ButtonLayouts::Sprite(script, "0.1;0.1", "0;-0.4",
                                            {{"UI_OptionsScreenPart", "string", "Button_LanguageSelection"},
                                             {"ObjectDepiction", "string", script}}));
  return objects;
}

class OptionsDialogTest : public MenuDialogFixture {
protected:
  // Tests start with touch input whatever the global flag was. The old value is kept because the
  // flag outlives the fixture.
  void SetUp() override
  {
    MenuDialogFixture::SetUp();
    m_bMouse = g_bMouseInput;
    g_bMouseInput = false;
  }
  // Puts back the two process-wide settings a test may have changed, the mouse flag and the
  // preferred languages, so that they do not leak into the next test.
  void TearDown() override
  {
    g_bMouseInput = m_bMouse;
    Platform::System::SetPreferredLanguages(std::nullopt);
    MenuDialogFixture::TearDown();
  }
  // Opens the dialog with the save data as it stands, so a test sets volumes and language first.
  // Pass false to leave out the music slider's bounds.
  COptionsDialog& OpenOptions(bool musicBounds = true)
  {
    // The texts find their dictionary when the layout loads.
    LoadDictionaryIn("OptionsNames", {{"en", {{"LANGUAGE_SELF", "English"}}},
                                      {"de", {{"LANGUAGE_SELF", "Deutsch"}}},
                                      {"ja", {{"LANGUAGE_SELF", "Nihongo"}}}});
    Prepare("Options", OptionsLayout(musicBounds));
    // Italian is missing here and has no button in the layout either, which the test of the
    // fallback button relies on.
    for (const char* code : {"en", "de", "fr", "jp", "es", "pt", "ko", "zh-Hans"})
      game->AddLanguageCode(code);
    return Open<COptionsDialog>();
  }
  // The pointer pressed at, then moved through, the points.
  static void Drag(COptionsDialog& options, const Vector2& from, const std::vector<Vector2>& through)
  {
    // There is no release at the end: the caller sends OnPointerUp itself and can look at the
    // slider while it is still held.
    options.OnPointerDown(from);
    for (const Vector2& point : through)
      options.OnPointerMove(point);
  }
  int SliderSounds() const
  {
    int count = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (int id : menuSounds->played)
      count += id == kOptionsSliderSound;
    return count;
  }
  // The own texts of a group's text elements.
  static std::vector<std::string> TextsOf(const COptionsDialog& options, int group)
  {
    std::vector<std::string> texts;
    options.ForEachTextOfGroup(group, [&texts](STextElement& element) { texts.push_back(element.text); });
    return texts;
  }

private:
  bool m_bMouse = true;
};

// The track is centred on x 0 and reaches 0.4 to each side. On a 200 by 100 screen one unit is 50
// pixels, so the ends lie at 100 - 20 = 80 and 100 + 20 = 120 pixels.
TEST_F(OptionsDialogTest, SavedVolumesAtTheEndsPutTheKnobExactlyOnTheTrackEnds)
{
  const struct {
    float saved;
    float end;
    float clip; // the bar's visible width in pixels of a 200 wide screen
  } cases[] = {{0.0f, -0.4f, 80.0f}, {1.0f, 0.4f, 120.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    data->musicVolume = data->sfxVolume = c.saved;
    COptionsDialog& options = OpenOptions();
    for (OptionsSlider* slider : {options.GetMusicSlider(), options.GetSoundSlider()}) {
      ASSERT_NE(slider, nullptr);
      // Compared without tolerance on purpose: a saved 0 or 1 must land on the end itself and read
      // back as the same value.
      EXPECT_EQ(slider->knob.x, slider->trackCentre.x + c.end);
      EXPECT_EQ(slider->Value(), c.saved);
      EXPECT_FLOAT_EQ(slider->BarClipWidth(200, 100), c.clip);
    }
    // Each case needs a newly opened dialog and a new save, so the fixture is renewed by hand.
    // SetUp comes last because gtest still runs its own TearDown after the test body.
    Finish(options);
    TearDown();
    SetUp();
  }
}

// The left edge of a 200 by 100 screen is at x -2. With the centre at 0.4 - 2 = -1.6, the knob at
// value 0 stands at -2, which is pixel 0.
TEST_F(OptionsDialogTest, AtZeroTheBarIsClippedToNothing)
{
  data->musicVolume = 0.0f;
  COptionsDialog& options = OpenOptions();
  OptionsSlider& music = *options.GetMusicSlider();
  // The track reaching the screen's left edge: nothing left of the knob.
  music.trackCentre.x = music.halfLength - 2.0f;
  // Moving the centre alone does not move the knob; setting the value again places it on the
  // shifted track.
  music.SetValue(0.0f, false);
  EXPECT_EQ(music.BarClipWidth(200, 100), 0.0f);
}

// The press lands 0.7 to the right of the knob, well outside its zone, so the track takes it. A
// track press has no grab offset, and the knob goes exactly under the pointer at the first move.
TEST_F(OptionsDialogTest, ADragOnTheTrackJumpsTheKnobUnderThePointerAndNeverLeavesTheTrack)
{
  data->musicVolume = 0.0f;
  COptionsDialog& options = OpenOptions();
  OptionsSlider& music = *options.GetMusicSlider();
  const Vector2 on{music.trackCentre.x + 0.3f, music.trackCentre.y};
  EXPECT_TRUE(options.OnPointerDown(on));
  EXPECT_EQ(music.state, OptionsSlider::Dragging);
  EXPECT_EQ(music.grabOffset, 0.0f);
  EXPECT_EQ(music.knob.x, music.trackCentre.x - 0.4f) << "nothing moves before the pointer does";
  options.OnPointerMove(on);
  EXPECT_FLOAT_EQ(music.knob.x, on.x);
  // Points far outside the screen are held to the track's ends: 5 gives +0.4 and -5 gives -0.4.
  for (const float far : {5.0f, -5.0f}) {
    options.OnPointerMove({far, on.y});
    EXPECT_EQ(music.knob.x, music.trackCentre.x + std::copysign(0.4f, far));
  }
  options.OnPointerUp({-5.0f, on.y});
  EXPECT_EQ(music.state, OptionsSlider::Idle);
  EXPECT_EQ(data->musicVolume, 0.0f);
  // The volume ends at the 0 it started from, so the value alone could not show that the release
  // stored anything; the dirty save is checked as well.
  EXPECT_TRUE(game->IsSaveDirty());
}

TEST_F(OptionsDialogTest, WithAMouseTheKnobZoneIsHalfAsWideAndHigh)
{
  const struct {
    bool mouse;
    float dx, dy;
    bool onKnob; // else the track took it, or nothing
    bool taken;
  } cases[] = {{false, 0.04f, 0.0f, true, true},  {true, 0.04f, 0.0f, false, true},
               {false, 0.0f, 0.04f, true, true},  {true, 0.0f, 0.04f, false, true},
               {true, 0.02f, 0.02f, true, true},  {true, 0.0f, 0.06f, false, false}};
  // Half volume puts the knob in the middle of the track, so the sideways offsets stay within the
  // track's length.
  data->sfxVolume = 0.5f;
  COptionsDialog& options = OpenOptions();
  OptionsSlider& sound = *options.GetSoundSlider();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mouse << " " << c.dx << " " << c.dy);
    g_bMouseInput = c.mouse;
    // A value no press gives, so a taken press that forgot to set the offset would be noticed.
    sound.grabOffset = 99.0f;
    const Vector2 at{sound.knob.x + c.dx, sound.knob.y + c.dy};
    EXPECT_EQ(sound.Press(at, c.mouse), c.taken);
    if (c.taken) {
      // On the knob the offset is knob minus pointer, which keeps the knob from jumping: a press
      // 0.04 to its right gives -0.04.
      EXPECT_FLOAT_EQ(sound.grabOffset, c.onKnob ? -c.dx : 0.0f);
    }
    // Press is called directly and no release follows, so the slider is let go by hand before the
    // next case.
    sound.state = OptionsSlider::Idle;
  }
}

// The 40 steps of 0.02 stay below the cap of 0.03 and count in full: 0.8 / 0.16 gives five ticks.
// The second drag counts 4 * 0.03 = 0.12, less than one tick distance, so only the press is heard.
TEST_F(OptionsDialogTest, TheSliderSoundPlaysOncePerTickDistanceAndAMoveCountsAtMostItsCap)
{
  data->sfxVolume = 0.0f;
  COptionsDialog& options = OpenOptions();
  OptionsSlider& sound = *options.GetSoundSlider();
  const float left = sound.trackCentre.x - 0.4f, y = sound.trackCentre.y;
  std::vector<Vector2> steps;
  for (int i = 1; i <= 40; ++i)
    steps.push_back({left + 0.02f * float(i), y});
  Drag(options, {left, y}, steps);
  EXPECT_EQ(SliderSounds(), 1 + 5) << "the press, then one per 0.16 of 0.8";
  options.OnPointerUp(steps.back());

  menuSounds->played.clear();
  // The first drag left the knob at the right end and a press does not move it, so even the move
  // to the left end is a long one.
  Drag(options, {left, y}, {{left, y}, {left + 0.8f, y}, {left, y}, {left + 0.8f, y}});
  EXPECT_EQ(SliderSounds(), 1) << "four long moves count 0.03 each";
  EXPECT_FLOAT_EQ(sound.travelled, 4 * OptionsSlider::kMaxTickStep);
  options.OnPointerUp({left, y});
}

// A quarter of the way is 0.2 left of the centre: (-0.2 + 0.4) / 0.8 = 0.25. Both volumes start at
// 1, so a write to the wrong one shows.
TEST_F(OptionsDialogTest, EachSliderWritesItsOwnWordAndSetting)
{
  const struct {
    bool music;
  } cases[] = {{true}, {false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.music);
    data->musicVolume = data->sfxVolume = 1.0f;
    COptionsDialog& options = OpenOptions();
    OptionsSlider& slider = c.music ? *options.GetMusicSlider() : *options.GetSoundSlider();
    const Vector2 quarter{slider.trackCentre.x - 0.2f, slider.trackCentre.y};
    // The move to the same point is needed, since a press on the track alone leaves the knob where
    // it was.
    Drag(options, quarter, {quarter});
    options.OnPointerUp(quarter);
    EXPECT_FLOAT_EQ(c.music ? data->musicVolume : data->sfxVolume, 0.25f);
    EXPECT_EQ(c.music ? data->sfxVolume : data->musicVolume, 1.0f) << "the other word stays";
    // The music player follows the music slider only; after a sound drag its setting is still 1.
    EXPECT_FLOAT_EQ(game->GetMusicPlayer()->m_fMusicSetting, c.music ? 0.25f : 1.0f);
    Finish(options);
    TearDown();
    SetUp();
  }
}

// After the cancel the slider is idle, so the move and the release that still arrive from the same
// pointer must neither move the knob nor change the volume.
TEST_F(OptionsDialogTest, CancelSliderDragEndsTheDragWithoutApplying)
{
  data->sfxVolume = 1.0f;
  COptionsDialog& options = OpenOptions();
  OptionsSlider& sound = *options.GetSoundSlider();
  const Vector2 at{sound.trackCentre.x - 0.3f, sound.trackCentre.y};
  options.OnPointerDown(at);
  options.CancelSliderDrag();
  EXPECT_EQ(sound.state, OptionsSlider::Idle);
  options.OnPointerMove(at);
  options.OnPointerUp(at);
  EXPECT_EQ(sound.knob.x, sound.trackCentre.x + 0.4f);
  EXPECT_EQ(data->sfxVolume, 1.0f);
}

// Without a track there is no length to turn a position into a value, so a drag must leave the
// saved 0.7 alone. The player's setting of 1 differs from it, which shows that neither the drag
// nor the opening passed a volume on.
TEST_F(OptionsDialogTest, ASliderWithoutBoundsKeepsItsSavedValue)
{
  data->musicVolume = 0.7f;
  COptionsDialog& options = OpenOptions(false);
  OptionsSlider& music = *options.GetMusicSlider();
  EXPECT_FALSE(music.HasTrack());
  Drag(options, music.knob, {{music.knob.x + 0.1f, music.knob.y}});
  options.OnPointerUp(music.knob);
  EXPECT_EQ(data->musicVolume, 0.7f);
  EXPECT_FLOAT_EQ(game->GetMusicPlayer()->m_fMusicSetting, 1.0f) << "nothing was applied";
}

// The button names the game's language once, in its own words, whatever the
// system's language; regional languages fold into their dictionary's.
TEST_F(OptionsDialogTest, TheLanguageButtonNamesTheGameLanguageOnceInItsOwnWords)
{
  using O = COptionsDialog;
  const struct {
    const char* system;
    int game;
    const char* text;
  } cases[] = {
      {"en-US", Zarn::LANG_UK, "English"}, {"en-GB", Zarn::LANG_US, "English"}, {"ja-JP", Zarn::LANG_UK, "English"},
      {"ko-KR", Zarn::LANG_DE, "Deutsch"}, {"de-DE", Zarn::LANG_UK, "English"}, {"en-GB", Zarn::LANG_JP, "Nihongo"},
      {"de-DE", Zarn::LANG_DE, "Deutsch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system);
    // Set before the dialog opens, because the groups and texts are checked right after opening
    // with nothing to refresh them.
    Platform::System::SetPreferredLanguages(std::vector<std::string>{c.system});
    data->language = c.game;
    COptionsDialog& options = OpenOptions();
    EXPECT_FALSE(options.IsGroupVisible(O::SystemLanguageText));
    EXPECT_FALSE(options.IsGroupVisible(O::GameLanguageText));
    EXPECT_TRUE(options.IsGroupVisible(O::SameLanguageText));
    for (int i = 0; i < O::kScriptCount; ++i)
      EXPECT_FALSE(options.IsGroupVisible(O::ScriptSprite + i)) << i;
    // Comparing with a list of one also fails when the group holds a second text, which is the
    // "once" of the test's name.
    EXPECT_EQ(TextsOf(options, O::SameLanguageText), std::vector<std::string>{c.text});
    Finish(options);
    TearDown();
    SetUp();
  }
}

// Button 0 is German and button 1 English. Italian has no button, so the first one is shown in its
// place.
TEST_F(OptionsDialogTest, TheGameLanguagesButtonIsShownElseTheFirst)
{
  const struct {
    int game;
    int shown; // index among the language buttons
  } cases[] = {{Zarn::LANG_UK, 1}, {Zarn::LANG_DE, 0}, {Zarn::LANG_IT, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.game);
    data->language = c.game;
    COptionsDialog& options = OpenOptions();
    const auto& buttons = options.GetLanguageButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(options.GetSelectedLanguageButton(), buttons[c.shown].first);
    EXPECT_EQ(buttons[c.shown].first->m_state, Available);
    // For a language without a button only the shown one is checked, not the state of the other.
    if (c.game != Zarn::LANG_IT) {
      EXPECT_EQ(buttons[1 - c.shown].first->m_state, Hidden);
    }
    Finish(options);
    TearDown();
    SetUp();
  }
}

// One dialog serves all four cases: the events are recorded, and the dialog still takes the next
// tap after Ok has asked to close it.
TEST_F(OptionsDialogTest, TheButtonsOpenTheirDialogs)
{
  COptionsDialog& options = OpenOptions();
  const struct {
    CButtonNode* button;
    int event;
    int dialog;
  } cases[] = {{options.GetOkButton(), int(EUserEventType::CloseDialog), -1},
               {options.GetSelectedLanguageButton(), int(EUserEventType::ShowDialog), EDialogID::LanguageSelection},
               {options.GetSupportButton(), int(EUserEventType::ShowDialog), EDialogID::Support},
               {options.GetResetButton(), int(EUserEventType::ShowDialog), EDialogID::ResetConfig}};
  for (const auto& c : cases) {
    ASSERT_NE(c.button, nullptr);
    // Emptied for each button, so the comparisons below demand exactly one event per tap.
    events.ids.clear();
    events.values.clear();
    const Vector2 centre = c.button->GetCenter();
    options.OnPointerDown(centre);
    options.OnPointerUp(centre);
    EXPECT_EQ(events.ids, std::vector<int>{c.event});
    EXPECT_EQ(events.values, std::vector<int>{c.dialog});
  }
}

} // namespace
