/*
 * Checks the music player's choice of track, its fades and its volume against a fake output that
 * logs files played, stops and volumes. From silence Play starts a track at once; during other
 * music the track stays pending until the fade-out ends, and Update carries the state through
 * FadingOut and FadingIn to Playing. UpdateUntil and StartPlaying step the player to a wanted
 * state before a test reads its getters and the log. Menu and level music use the same path, with
 * the location and the save record deciding on the level track.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Src/Game/ovMusicPlayer.h"
#include "Src/Game/ovRandom.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"

namespace {

using Ovenfly::CMusicPlayer;

class MusicPlayerTest : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    Make(false);
    player = std::make_unique<CMusicPlayer>(game.get(), std::make_unique<FakeMusicOutput>(&music));
  }
  void TearDown() override
  {
    // The player holds a plain pointer to the game, so it goes before the base fixture is torn
    // down.
    player.reset();
    GameDataTest::TearDown();
  }
  // Updates until the state is reached; the number of updates taken, -1
  // when it never is.
  int UpdateUntil(int state, float dt = 0.1f)
  {
    // Updates first and looks afterwards, so a state that was already reached still costs one
    // update and gives 1. At the default step the limit of 200 updates is 20 seconds.
    for (int i = 1; i <= 200; ++i) {
      player->Update(dt);
      if (player->GetState() == state)
        return i;
    }
    return -1;
  }
  // Returns void because ASSERT_GT leaves the function with a bare return when it fails.
  void StartPlaying(const char* name)
  {
    player->Play(name);
    ASSERT_GT(UpdateUntil(CMusicPlayer::Playing), 0);
  }

  // Declared before the player, whose output writes to it, so it is also destroyed after the
  // player.
  MusicLog music;
  std::unique_ptr<CMusicPlayer> player;
};

TEST(MusicTrackName, OnlyWAndThreeDigitsIsATrack)
{
  // The rejected names break one rule at a time: a capital W, too few or too many digits, a letter
  // among the digits, another first letter. Empty and null names are simply no tracks.
  const struct {
    const char* name;
    bool track;
  } cases[] = {{"w008", true},  {"w123", true},  {"W008", false}, {"w08", false},   {"w0081", false},
               {"w0a8", false}, {"menu", false}, {"", false},     {nullptr, false}, {"x008", false}};
  for (const auto& c : cases)
    EXPECT_EQ(CMusicPlayer::IsTrackName(c.name), c.track) << (c.name ? c.name : "null");
}

TEST_F(MusicPlayerTest, TheLevelPlaylistTakesOnlyTrackNames)
{
  EXPECT_TRUE(player->AddLevelTrack("w001"));
  EXPECT_FALSE(player->AddLevelTrack("w1"));
  EXPECT_TRUE(player->AddLevelTrack("w002"));
  EXPECT_EQ(player->GetLevelPlaylist(), (std::vector<std::string>{"w001", "w002"}));
  player->ClearLevelPlaylist();
  EXPECT_TRUE(player->GetLevelPlaylist().empty());
}

TEST_F(MusicPlayerTest, PlayFromSilenceFadesTheTrackIn)
{
  player->Play("w003");
  EXPECT_EQ(music.played, (std::vector<std::string>{"VFS/Music/w003.ogg"}));
  EXPECT_EQ(player->GetState(), CMusicPlayer::FadingIn);
  // The file is started silent. One update of 0.1 then brings the fade, and with it the volume,
  // from 0 to 0.5.
  EXPECT_FLOAT_EQ(music.volumes.back(), 0.0f);
  player->Update(0.1f);
  EXPECT_FLOAT_EQ(player->GetFade(), 0.5f);
  EXPECT_FLOAT_EQ(music.volumes.back(), 0.5f);
  EXPECT_GT(UpdateUntil(CMusicPlayer::Playing), 0);
  EXPECT_FLOAT_EQ(player->GetFade(), 1.0f);
  EXPECT_FLOAT_EQ(music.volumes.back(), 1.0f);
}

TEST_F(MusicPlayerTest, LevelMusicFadesTheMenuTrackOutAndTheLevelTrackIn)
{
  // Fixes the random sequence. The same seed is set again below to work out which track was drawn,
  // which holds only while nothing else draws in between.
  Ovenfly::SeedRandom(5);
  player->PlayMenuMusic(false);
  EXPECT_EQ(music.played, (std::vector<std::string>{"VFS/Music/menu.ogg"}));
  ASSERT_GT(UpdateUntil(CMusicPlayer::Playing), 0);
  player->PlayMenuMusic(false);
  EXPECT_EQ(music.played.size(), 1u) << "menu music already on";

  player->AddLevelTrack("w001");
  player->AddLevelTrack("w002");
  player->AddLevelTrack("w003");
  // Location 13 has a track of its own, so another location is needed to get a draw from the
  // playlist.
  game->m_iCurrentLocation = 2;
  player->PlayLevelMusic();
  EXPECT_TRUE(player->IsLevelMusicOn());
  EXPECT_FALSE(player->IsMenuMusicOn());
  EXPECT_EQ(player->GetState(), CMusicPlayer::FadingOut);
  EXPECT_FLOAT_EQ(player->GetTargetFade(), 0.0f);
  player->Update(0.1f);
  EXPECT_FLOAT_EQ(player->GetFade(), 0.5f) << "the old track fades out first";
  EXPECT_EQ(music.stops, 0);
  EXPECT_GT(UpdateUntil(CMusicPlayer::FadingIn), 0);
  EXPECT_EQ(music.stops, 1);
  Ovenfly::SeedRandom(5);
  // The first draw after the seed, modulo the three tracks, gives the position in the playlist:
  // remainder 0 is w001 and remainder 2 is w003.
  const std::string expected = "VFS/Music/w00" + std::to_string(1 + Ovenfly::Random() % 3) + ".ogg";
  ASSERT_EQ(music.played.size(), 2u);
  EXPECT_EQ(music.played.back(), expected);
  EXPECT_FALSE(player->GetPendingTrack());
  EXPECT_GT(UpdateUntil(CMusicPlayer::Playing), 0);
  player->PlayLevelMusic();
  EXPECT_EQ(music.played.size(), 2u) << "level music already on";
}

TEST_F(MusicPlayerTest, TwoPlaysDuringOneFadeOutPlayOnlyTheSecond)
{
  StartPlaying("w001");
  player->Stop(false);
  // There is room for one pending track, so the next Play replaces w002 before it ever reaches the
  // output.
  player->Play("w002");
  player->Play("w003");
  EXPECT_GT(UpdateUntil(CMusicPlayer::FadingIn), 0);
  EXPECT_EQ(music.played, (std::vector<std::string>{"VFS/Music/w001.ogg", "VFS/Music/w003.ogg"}));
}

TEST_F(MusicPlayerTest, ABarePlayWhilePlayingSwitchesAtTheNextUpdate)
{
  StartPlaying("w001");
  player->Play("w002");
  EXPECT_EQ(player->GetState(), CMusicPlayer::FadingOut);
  EXPECT_FLOAT_EQ(player->GetTargetFade(), 1.0f) << "Play alone leaves the fade alone";
  // The fade already stands at its target of 1, so there is nothing to wait for and even a step of
  // 0.016 makes the switch.
  player->Update(0.016f);
  EXPECT_EQ(player->GetState(), CMusicPlayer::FadingIn);
  EXPECT_EQ(music.played.back(), "VFS/Music/w002.ogg");
}

TEST_F(MusicPlayerTest, StopImmediatelySilencesAndAFadeOutWithoutPendingEndsSilent)
{
  StartPlaying("w001");
  player->Stop(false);
  EXPECT_GT(UpdateUntil(CMusicPlayer::Silent), 0);
  EXPECT_EQ(music.stops, 1);
  EXPECT_FLOAT_EQ(music.volumes.back(), 0.0f);

  StartPlaying("w002");
  player->Stop(true);
  EXPECT_EQ(player->GetState(), CMusicPlayer::Silent);
  // The finished fade-out counted one stop and the immediate stop adds the second; starting w002
  // from silence added none.
  EXPECT_EQ(music.stops, 2);
  EXPECT_FLOAT_EQ(player->GetTargetFade(), 1.0f);
  EXPECT_FLOAT_EQ(music.volumes.back(), 0.0f);
}

TEST_F(MusicPlayerTest, Restaurant13PlaysW008OncePerSaveRecord)
{
  player->AddLevelTrack("w001");
  game->m_iCurrentLocation = 13;
  ASSERT_EQ(data->musicW008Played, 0);
  player->PlayLevelMusic();
  EXPECT_EQ(music.played.back(), "VFS/Music/w008.ogg");
  // The flag read by name above is checked here at its byte position in the save record, so a
  // shift in the record's layout would show up too.
  EXPECT_EQ(*data->Byte(275556), 1);
  EXPECT_TRUE(game->IsSaveDirty());

  // Forcing the menu music ends the level music at once. While level music was still on, the next
  // PlayLevelMusic would do nothing.
  player->PlayMenuMusic(true);
  player->PlayLevelMusic();
  EXPECT_GT(UpdateUntil(CMusicPlayer::FadingIn), 0);
  EXPECT_EQ(music.played.back(), "VFS/Music/w001.ogg") << "the next level draws from the playlist";
}

TEST_F(MusicPlayerTest, AnEmptyLevelPlaylistOnlyFadesOut)
{
  StartPlaying("menu");
  // At location 13 with the flag unset w008 would be due, but an empty playlist comes first: no
  // level music is turned on and the flag stays 0, so w008 is not used up.
  game->m_iCurrentLocation = 13;
  player->PlayLevelMusic();
  EXPECT_EQ(player->GetState(), CMusicPlayer::FadingOut);
  EXPECT_FALSE(player->IsLevelMusicOn());
  EXPECT_EQ(data->musicW008Played, 0);
}

TEST_F(MusicPlayerTest, MenuMusicWaitsForAPendingProgressResetUnlessForced)
{
  game->m_bProgressResetPending = true;
  player->PlayMenuMusic(false);
  EXPECT_TRUE(music.played.empty());
  StartPlaying("w001");
  player->PlayMenuMusic(true);
  EXPECT_EQ(player->GetState(), CMusicPlayer::FadingIn) << "forced: stopped at once and started";
  EXPECT_EQ(music.played.back(), "VFS/Music/menu.ogg");
  EXPECT_TRUE(player->IsMenuMusicOn());
}

TEST_F(MusicPlayerTest, SetVolumeMovesOnePercentAtOnceThenAtItsSpeed)
{
  StartPlaying("w001");
  player->SetVolume(0.5f, false);
  // One percent of the way from 1 to 0.5 is taken at once: 1 + 0.01 * (0.5 - 1) = 0.995. The rest
  // is left to Update.
  EXPECT_FLOAT_EQ(player->GetVolume(), 0.995f);
  EXPECT_FLOAT_EQ(player->m_fTargetVolume, 0.5f);
  player->Update(0.1f);
  EXPECT_FLOAT_EQ(player->GetVolume(), 0.995f + 5.0f * (0.5f - 0.995f) * 0.1f);
  EXPECT_FLOAT_EQ(music.volumes.back(), player->GetVolume());
  // Each update of 0.1 halves the distance to the target: 0.2475 after the first, then about
  // 0.124, 0.062 and 0.031, which is within the snapping range. Twenty updates are more than
  // enough.
  for (int i = 0; i < 20; ++i)
    player->Update(0.1f);
  EXPECT_FLOAT_EQ(player->GetVolume(), 0.5f) << "snaps within 0.05";

  // Under the override a new volume goes to the saved target and leaves the active target at 0.5,
  // yet the immediate flag still moves the current volume to 0.
  player->m_bVolumeOverride = true;
  player->SetVolume(0.0f, true);
  EXPECT_FLOAT_EQ(player->m_fSavedTargetVolume, 0.0f);
  EXPECT_FLOAT_EQ(player->m_fTargetVolume, 0.5f);
  EXPECT_FLOAT_EQ(player->GetVolume(), 0.0f);
  EXPECT_FLOAT_EQ(music.volumes.back(), 0.0f);
}

TEST_F(MusicPlayerTest, TheAppliedVolumeIsSettingTimesFadeTimesVolumeClamped)
{
  StartPlaying("w001");
  const struct {
    float setting, volume, applied;
  } cases[] = {{1.0f, 1.0f, 1.0f}, {0.5f, 0.8f, 0.4f}, {2.0f, 1.0f, 1.0f}, {-1.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
  for (const auto& c : cases) {
    // The setting is written straight to the field and reaches the output with the SetVolume call
    // after it. The fade is 1 by now, so 0.5 * 1 * 0.8 gives 0.4, while 2 * 1 * 1 is cut to 1 and
    // -1 to 0.
    player->m_fMusicSetting = c.setting;
    player->SetVolume(c.volume, true);
    EXPECT_FLOAT_EQ(music.volumes.back(), c.applied) << c.setting << " " << c.volume;
  }
}

TEST_F(GameDataTest, InitMakesTheRealMusicPlayer)
{
  // Uses the base fixture, because MusicPlayerTest builds its own player around the fake output.
  // Until Init runs, the game has no player at all.
  Ovenfly::CGameData& made = Make();
  EXPECT_EQ(made.GetMusicPlayer(), nullptr);
  made.Init();
  ASSERT_NE(made.GetMusicPlayer(), nullptr);
  EXPECT_EQ(made.GetMusicPlayer()->GetState(), CMusicPlayer::Silent);
}

} // namespace
