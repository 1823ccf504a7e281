/*
 * Plays generated WAV and Ogg files through the sound module on the running audio engine, with a
 * sample clock that the tests move by hand. Sound writes and loads a file, Play starts it, Advance
 * moves the clock and runs the audio update, and module.Update then reports ended sounds to the
 * event list in engine. An end therefore shows in the handle's state first and in the list after
 * the next module.Update, while a stop is reported inside the call. A derived fixture leaves the
 * ticker thread running, so that the audio update happens without the test's help.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Sound/ulAudioTicker.h"
#include "Framework/Core/Sound/ulResourceSound.h"
#include "Framework/Core/Sound/ulSoundData.h"
#include "Framework/Core/Sound/ulSoundModule.h"
#include "Platform/System/Counter.h"
#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/UndecodableOgg.h"
#include "Tests/Framework/SoundTestSupport.h"
#include "Tools/Audio/OggVorbisWriter.h"
#include "Tools/Audio/WavWriter.h"
#include "ZarN/ZAudioController.h"
#include "ZarN/ZCore.h"

namespace {

using Ulmara::CResourceSound;
using Ulmara::CSoundData;
using Ulmara::CSoundEventArgs;
using Ulmara::CSoundModule;
using Ulmara::SSoundHandle;

// The same rate serves the written files and the test's counter, so advancing by n samples plays n
// samples of a file.
constexpr uint64_t kRate = kSoundRate;

class SoundModuleTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The running test's name goes into the directory name, so tests do not find each other's
    // sound files.
    dir = MakeTestDir(std::string("SoundModule_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine.Start(KeepTicker());
  }
  void TearDown() override
  {
    // The sounds go first, while the module and the engine still run; Stop shuts down the module
    // and resets the engine state.
    resources.clear();
    engine.Stop();
  }
  // Asked by SetUp, which gtest calls on the finished object, so a derived fixture's override
  // takes effect.
  virtual bool KeepTicker() const { return false; }

  // Steps of at most 1024 samples, each followed by an audio update: 2000 samples make two steps,
  // 1024 and 976.
  static void Advance(uint64_t samples) { SoundEngine::Advance(samples); }

  // A committed sound resource over a WAV file (or an Ogg file when streamed).
  CResourceSound* Sound(const char* name, int samples, bool looped = false, bool streamed = false)
  {
    // The path has no extension. The file is written with .wav or .ogg added, but the resource
    // gets the bare path and picks the extension by its streamed flag.
    const std::string path = dir + "/" + name;
    if (streamed)
      EXPECT_TRUE(Tools::WriteOggVorbis(path + ".ogg", Tone(samples), 1, int(kRate)));
    else
      EXPECT_TRUE(Tools::WavWriter().Format(1, int(kRate), 16).Data(Tone(samples)).Write(path + ".wav"));
    CResourceSound::Params params;
    params.looped = looped;
    params.streamed = streamed;
    // The fixture owns the resource; the returned pointer is good until TearDown clears the list.
    resources.push_back(std::make_unique<CResourceSound>(path, nullptr, params));
    resources.back()->Load();
    resources.back()->Commit();
    EXPECT_TRUE(resources.back()->IsLoaded());
    return resources.back().get();
  }
  // Group 0 is the ungrouped one, which StopUngroupedSounds stops. The two numbers after the group
  // are the left and right volume.
  SSoundHandle Play(CResourceSound* sound, int group = 0) { return module.Play(sound->GetData(), group, 1.0f, -1.0f, 1.0f); }

  std::string dir;
  ScopedDiskVolume disk;
  SoundEngine engine;
  // These refer to members of engine, so engine has to stay declared above them.
  Ulmara::CEventDispatcher& dispatcher = engine.dispatcher;
  SoundEvents& events = engine.events;
  CSoundModule& module = engine.module;
  std::vector<std::unique_ptr<CResourceSound>> resources;
};

TEST_F(SoundModuleTest, TheTwentyFifthPlayGetsAnInvalidHandleOnChannel24)
{
  // A looped sound does not end by itself, so all 24 channels stay taken until the 25th play.
  CResourceSound* loop = Sound("loop", 441, true);
  for (uint32_t i = 0; i < 24; ++i) {
    const SSoundHandle handle = module.Play(loop->GetData(), 3, 0.5f, 0.25f, 1.0f);
    EXPECT_FALSE(handle.invalid);
    EXPECT_EQ(handle.channel, int(i));
    EXPECT_EQ(handle.playId, i);
    EXPECT_FLOAT_EQ(handle.volumeLeft, 0.5f);
    EXPECT_FLOAT_EQ(handle.volumeRight, 0.25f);
    EXPECT_TRUE(module.IsPlaying(handle));
  }
  // A refused play returns channel 24, one past the last, and play id 0. That id also belongs to
  // the first valid handle, so the invalid flag has to be looked at. Such a handle is neither
  // playing nor inactive.
  const SSoundHandle none = Play(loop);
  EXPECT_TRUE(none.invalid);
  EXPECT_EQ(none.channel, 24);
  EXPECT_EQ(none.playId, 0u);
  EXPECT_FALSE(module.IsPlaying(none));
  EXPECT_FALSE(module.IsInactive(none));
  // The refused play uses up no play id and starts no engine instance.
  EXPECT_EQ(module.GetPlayCounter(), 24u);
  EXPECT_EQ(Zarn::CountActiveSoundInstances(), 24);
  for (int i = 0; i < 24; ++i)
    EXPECT_EQ(module.GetChannel(i)->handle.playId, uint32_t(i));
}

TEST_F(SoundModuleTest, ASoundThatEndsIsReportedWithReasonZeroAtTheNextUpdate)
{
  CResourceSound* shortSound = Sound("short", 2000);
  const SSoundHandle handle = Play(shortSound, 5);
  Advance(1000);
  EXPECT_TRUE(module.IsPlaying(handle));
  // 1000 + 2000 samples are past the sound's 2000. The audio update ends the engine's instance,
  // but the channel keeps the sound and no event goes out before module.Update.
  Advance(2000);
  EXPECT_FALSE(module.IsPlaying(handle));
  EXPECT_TRUE(module.IsInactive(handle));
  EXPECT_TRUE(events.list.empty());

  module.Update();
  ASSERT_EQ(events.list.size(), 1u);
  EXPECT_EQ(events.list[0].reason, CSoundEventArgs::Ended);
  EXPECT_EQ(events.list[0].handle.channel, handle.channel);
  EXPECT_EQ(events.list[0].handle.playId, handle.playId);
  // The event is sent before the channel is cleared, so a handler can still look up the sound; the
  // two checks below see the channel after clearing.
  EXPECT_TRUE(events.list[0].soundStillOnChannel);
  EXPECT_EQ(module.GetChannel(0)->sound, nullptr);
  EXPECT_EQ(module.GetChannel(0)->group, -1);
  module.Update();
  EXPECT_EQ(events.list.size(), 1u);
}

TEST_F(SoundModuleTest, ThePlaylistStartsEachEntryWhenTheOneBeforeHasEnded)
{
  const std::string first = dir + "/first.ogg", second = dir + "/second.ogg";
  ASSERT_TRUE(Tools::WriteOggVorbis(first, Tone(3000), 1, int(kRate)));
  ASSERT_TRUE(Tools::WriteOggVorbis(second, Tone(3000), 1, int(kRate)));
  EXPECT_TRUE(module.IsMusicInactive());
  EXPECT_FALSE(module.IsMusicPlaying());

  // The second round reuses the module after StopPlaylist, and SetPlaylist has to leave the
  // position at -1 again.
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop);
    module.SetPlaylist({first, second}, loop);
    module.Update();
    EXPECT_EQ(module.GetPlaylistPosition(), -1) << "a list starts only when asked";
    module.StartPlaylist();
    EXPECT_EQ(module.GetPlaylistPosition(), 0);
    EXPECT_TRUE(module.IsMusicPlaying());
    EXPECT_FALSE(module.IsMusicInactive());
    module.Update();
    EXPECT_EQ(module.GetPlaylistPosition(), 0) << "playing music is waited for";

    // Each entry has 3000 samples, so 4000 pass its end. The next entry starts in module.Update,
    // not in the audio update.
    Advance(4000);
    EXPECT_FALSE(module.IsMusicPlaying());
    EXPECT_TRUE(module.IsMusicInactive());
    module.Update();
    EXPECT_EQ(module.GetPlaylistPosition(), 1);
    EXPECT_TRUE(module.IsMusicPlaying());

    Advance(4000);
    module.Update();
    // After the last entry a looped list goes back to 0 and plays on; a plain one falls to -1 and
    // is silent.
    EXPECT_EQ(module.GetPlaylistPosition(), loop ? 0 : -1);
    EXPECT_EQ(module.IsMusicPlaying(), loop);
    module.StopPlaylist();
    EXPECT_FALSE(module.IsMusicPlaying());
  }

  // An entry that cannot play stops the list.
  module.SetPlaylist({first, dir + "/missing.ogg", second}, true);
  // The first entry plays and ends, then the missing one fails. The list stops there although it
  // is looped and a playable entry follows.
  module.StartPlaylist();
  Advance(4000);
  module.Update();
  EXPECT_EQ(module.GetPlaylistPosition(), -1);
  EXPECT_FALSE(module.IsMusicPlaying());
}

TEST_F(SoundModuleTest, AStoppedSoundIsReportedWithReasonOneAtOnceAndOnlyOnce)
{
  CResourceSound* loop = Sound("loop", 441, true);
  const SSoundHandle handle = Play(loop);
  // Stop sends its event before it returns and, as with an ended sound, before the channel is
  // cleared. The second Stop below finds nothing of this handle and sends nothing.
  module.Stop(handle);
  ASSERT_EQ(events.list.size(), 1u);
  EXPECT_EQ(events.list[0].reason, CSoundEventArgs::Stopped);
  EXPECT_TRUE(events.list[0].soundStillOnChannel);
  EXPECT_EQ(Zarn::CountActiveSoundInstances(), 0);
  module.Stop(handle);
  module.Update();
  EXPECT_EQ(events.list.size(), 1u);
}

TEST_F(SoundModuleTest, AChannelPlayedAgainMakesTheOlderHandleStale)
{
  CResourceSound* loop = Sound("loop", 441, true);
  const SSoundHandle first = Play(loop);
  module.Stop(first);
  // Both handles name the same channel; the play ids 0 and 1 tell them apart. The older one is
  // then neither playing nor inactive, and stopping it leaves the new sound alone.
  const SSoundHandle second = Play(loop);
  ASSERT_EQ(second.channel, first.channel);
  EXPECT_EQ(second.playId, 1u);
  EXPECT_FALSE(module.IsPlaying(first));
  EXPECT_FALSE(module.IsInactive(first));
  module.Stop(first);
  EXPECT_EQ(events.list.size(), 1u);
  EXPECT_TRUE(module.IsPlaying(second));
}

TEST_F(SoundModuleTest, GroupsPauseAndResumeAndUngroupedSoundsStopTogether)
{
  CResourceSound* sound = Sound("tone", 4410);
  const SSoundHandle a = Play(sound, 0);
  const SSoundHandle b = Play(sound, 2);
  const SSoundHandle c = Play(sound, 0);
  module.PauseGroup(2);
  EXPECT_TRUE(module.IsInactive(b));
  EXPECT_FALSE(module.IsPlaying(b));
  EXPECT_TRUE(module.IsPlaying(a));
  // A paused sound does not move on.
  Advance(8000);
  // 8000 samples are past the 4410 of a and c, but b has not moved while paused, so two events
  // come.
  module.Update();
  ASSERT_EQ(events.list.size(), 2u);
  EXPECT_EQ(events.list[0].handle.playId, a.playId);
  EXPECT_EQ(events.list[1].handle.playId, c.playId);
  events.list.clear();
  module.ResumeGroup(2);
  EXPECT_TRUE(module.IsPlaying(b));
  // 4000 of b's 4410 samples are played now. Had the pause let it move on, it would have ended
  // here.
  Advance(4000);
  module.Update();
  EXPECT_TRUE(events.list.empty());

  const SSoundHandle d = Play(sound, 0);
  const SSoundHandle e = Play(sound, 0);
  module.StopUngroupedSounds();
  ASSERT_EQ(events.list.size(), 2u);
  EXPECT_EQ(events.list[0].handle.playId, d.playId);
  EXPECT_EQ(events.list[1].handle.playId, e.playId);
  EXPECT_EQ(events.list[1].reason, CSoundEventArgs::Stopped);
  EXPECT_TRUE(module.IsPlaying(b));
}

TEST_F(SoundModuleTest, ALoopedStreamKeepsPlayingAndAPlainOneEnds)
{
  CResourceSound* looped = Sound("looped", 3000, true, true);
  CResourceSound* once = Sound("once", 3000, false, true);
  const SSoundHandle loopHandle = Play(looped);
  const SSoundHandle onceHandle = Play(once);
  // A streamed sound's data lists the handle of each channel playing it, and the sound counts no
  // memory of its own.
  EXPECT_EQ(looped->GetData()->m_handles.size(), 1u);
  EXPECT_EQ(looped->GetMemorySize(), 0u);
  // Twenty lengths of the file: the looped stream has to start over many times, while the plain
  // one ends in the first round and gives up its handle and decoder.
  Advance(20 * 3000);
  module.Update();
  EXPECT_TRUE(module.IsPlaying(loopHandle));
  ASSERT_EQ(events.list.size(), 1u);
  EXPECT_EQ(events.list[0].handle.playId, onceHandle.playId);
  EXPECT_EQ(events.list[0].reason, CSoundEventArgs::Ended);
  EXPECT_TRUE(once->GetData()->m_handles.empty());
  EXPECT_EQ(module.GetChannel(onceHandle.channel)->stream.decoder, nullptr);
}

// A streamed sound over a file that does not decode loads, plays nothing
// and goes on the module's other channels; music that does not decode
// stops the playlist like a missing entry.
TEST_F(SoundModuleTest, AStreamThatDoesNotDecodePlaysNothingAndTheGameGoesOn)
{
  const std::string path = dir + "/broken";
  ASSERT_TRUE(WriteUndecodableOgg(path + ".ogg"));
  CResourceSound::Params params;
  params.streamed = true;
  CResourceSound broken(path, nullptr, params);
  broken.Load();
  broken.Commit();
  ASSERT_TRUE(broken.IsLoaded());
  // Loading succeeds without a stream, so the failure shows at Play, as an invalid handle.
  EXPECT_EQ(broken.GetData()->m_pStream, nullptr);
  const SSoundHandle none = Play(&broken);
  EXPECT_TRUE(none.invalid);
  EXPECT_FALSE(module.IsPlaying(none));
  EXPECT_EQ(Zarn::CountActiveSoundInstances(), 0);
  module.Update();
  EXPECT_TRUE(events.list.empty());

  // The refused play took no channel, so this one gets channel 0.
  const SSoundHandle tone = Play(Sound("tone", 20000, false, true));
  EXPECT_EQ(tone.channel, 0);
  EXPECT_TRUE(module.IsPlaying(tone));

  module.SetPlaylist({path + ".ogg"}, true);
  module.StartPlaylist();
  // The list gives up inside StartPlaylist, without waiting for an update, even though it is
  // looped.
  EXPECT_EQ(module.GetPlaylistPosition(), -1);
  EXPECT_FALSE(module.IsMusicPlaying());
  // This resource is a local outside the fixture's list, so the test unloads it itself.
  broken.Unload();
}

TEST_F(SoundModuleTest, ReleasingAStreamedSoundStopsItsChannelsAtOnce)
{
  CResourceSound* stream = Sound("stream", 20000, true, true);
  for (int i = 0; i < 3; ++i)
    Play(stream);
  EXPECT_EQ(stream->GetData()->m_handles.size(), 3u);
  // Streams are stopped through the module, so their events come during Unload and carry Stopped,
  // not Ended.
  stream->Unload();
  EXPECT_FALSE(stream->IsLoaded());
  ASSERT_EQ(events.list.size(), 3u);
  for (const SoundEvent& event : events.list)
    EXPECT_EQ(event.reason, CSoundEventArgs::Stopped);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(module.GetChannel(i)->sound, nullptr);
  EXPECT_EQ(Zarn::CountActiveSoundInstances(), 0);
}

TEST_F(SoundModuleTest, ReleasingAWholeSoundFreesItsChannelsAtTheNextUpdate)
{
  CResourceSound* sound = Sound("whole", 44100, true);
  // One channel of 16-bit samples: 2 * 44100 = 88200 bytes.
  EXPECT_EQ(sound->GetMemorySize(), 2u * 44100u);
  Play(sound);
  Play(sound);
  // Unload takes the engine's instances away without telling the module. The module finds them
  // gone at its next update and reports them as Ended.
  sound->Unload();
  EXPECT_TRUE(events.list.empty());
  EXPECT_EQ(Zarn::CountActiveSoundInstances(), 0);
  module.Update();
  ASSERT_EQ(events.list.size(), 2u);
  EXPECT_EQ(events.list[0].reason, CSoundEventArgs::Ended);
  EXPECT_EQ(events.list[1].reason, CSoundEventArgs::Ended);
}

TEST_F(SoundModuleTest, ShutdownSendsNothingAndSilencesStreams)
{
  CResourceSound* stream = Sound("stream", 20000, true, true);
  Play(stream);
  Play(Sound("whole", 441, true));
  // TearDown shuts the module down once more, so Shutdown has to bear a second call.
  module.Shutdown();
  EXPECT_TRUE(events.list.empty());
  EXPECT_EQ(module.GetChannel(0), nullptr);
  EXPECT_EQ(Zarn::CountActiveSoundInstances(), 1); // the whole sound plays on
  Advance(50000);                                   // no stream reads a freed channel
  stream->Unload();
  EXPECT_TRUE(events.list.empty());
}

TEST(SoundResource, TheLoaderReadsItsFlagsAndComposesThePath)
{
  CResourceSound::Loader loader;
  loader.m_sRootPath = "Content/";
  // Only the exact text "True" sets a flag; "true", "1" and a missing attribute leave it off.
  const struct {
    const char* attributes;
    bool looped;
    bool streamed;
  } cases[] = {
      {R"(Looped="True" Streamed="True")", true, true},
      {R"(Looped="true" Streamed="1")", false, false},
      {R"(Streamed="True")", false, true},
  };
  for (const auto& c : cases) {
    tinyxml2::XMLDocument descriptor;
    descriptor.Parse((std::string("<Sound ") + c.attributes + "/>").c_str());
    std::unique_ptr<Ulmara::CResourceBase> resource(
        loader.CreateFromXml("Sound:Click", "UI/Click", descriptor.RootElement(), false));
    auto* params = static_cast<CResourceSound::Params*>(resource->GetParams());
    EXPECT_EQ(params->looped, c.looped) << c.attributes;
    EXPECT_EQ(params->streamed, c.streamed) << c.attributes;
    EXPECT_EQ(resource->m_sPath, "Content/Sounds\\UI/Click");
    EXPECT_EQ(resource->m_sKindName, "Sound");
  }
}

// Keeps the module's ticker, which SoundModuleTest stops right after Init.
class SoundTickerTest : public SoundModuleTest {
protected:
  bool KeepTicker() const override { return true; }
};

TEST_F(SoundTickerTest, TheTickerRunsTheAudioUpdateWhileTheGameThreadIsBusy)
{
  ASSERT_NE(module.GetTicker(), nullptr);
  EXPECT_STREQ(module.GetTicker()->GetName(), "CAudioTicker");
  EXPECT_FLOAT_EQ(module.GetTicker()->m_fInterval, 0.05f);
  const SSoundHandle handle = Play(Sound("short", 1000));
  // Time passes; only the ticker runs the engine's update.
  SoundEngine::s_now += 5000;
  // Waits at most 5000 sleeps of one millisecond, so a ticker that does not run fails the test and
  // does not hang it. Advance is not used, because it would run the audio update itself.
  for (int i = 0; i < 5000 && module.IsPlaying(handle); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(module.IsInactive(handle));
  module.Update();
  ASSERT_EQ(events.list.size(), 1u);
  EXPECT_EQ(events.list[0].reason, CSoundEventArgs::Ended);

  module.StopTicker();
  EXPECT_TRUE(module.GetTicker()->IsFinished());
}

} // namespace
