/*
 * Plays sounds, streams and music through the global audio controller and compares the output,
 * read back as a WAV file, sample by sample. Two things move separately: "now" is the time that
 * UpdateAudio goes by, and clock->Advance makes the output produce frames; Play moves both
 * together. Moving "now" alone stands for time without output, in which an instance still runs on.
 * Instance positions count in 1/256 of a sample. Ramps and counters serve as sources because the
 * value of a sample then tells its place in the data.
 */
#include "Tests/Common/UndecodableOgg.h"
#include "Tests/Zarn/AudioTestSupport.h"
#include "ZarN/ZAudioClock.h"

#include "Platform/System/Log.h"

#include "Tools/Audio/OggVorbisWriter.h"
#include "Tools/Audio/WavWriter.h"
#include "ZarN/oggdec/ZOggStream.h"

#include <filesystem>
#include <fstream>

namespace {

using Zarn::g_AudioController;
using Zarn::g_AudioOutput;
using Zarn::SSoundHandle;

using AudioController = AudioTest;

// The voice that carries the sound, or -1 while it runs without one. The handle must refer to an
// instance, as it is followed without a check.
int VoiceOf(const SSoundHandle& h) { return h.instance->voice; }

TEST_F(AudioController, InitEnablesTheControllerWithTwoGroupsAndStopDisablesIt)
{
  StartEngine();
  EXPECT_TRUE(g_AudioController.enabled);
  // The controller takes groups 0 and 1 for itself, so later allocations begin at 2.
  EXPECT_TRUE(g_AudioController.groups[0].allocated);
  EXPECT_TRUE(g_AudioController.groups[1].allocated);
  EXPECT_FALSE(g_AudioController.groups[2].allocated);
  Zarn::Stop();
  EXPECT_FALSE(g_AudioController.enabled);
  EXPECT_FALSE(Zarn::IsAudioStarted());
}

TEST_F(AudioController, AKnownToneComesOutAtItsLevelAndLength)
{
  StartEngine();
  const auto tone = SineTone(4410, 441, 16000);
  Zarn::CSound* sound = LoadWavSound("tone", tone);
  ASSERT_EQ(sound->sampleCount, 4410u);
  SSoundHandle handle;
  // Half volume turns the peak of 16000 into 8000. The right volume of -1 copies the left one, so
  // both channels have to be equal.
  Zarn::PlaySound(handle, sound, 0.5f, -1.0f, 1.0f);
  ASSERT_TRUE(handle.IsValid());
  Play(6000);
  const WavContents wav = Output();
  ASSERT_EQ(wav.Frames(), 6000u);
  int peak = 0;
  for (size_t f = 0; f < 4410; ++f) {
    // A difference of 1 is allowed, as halving an odd sample can round either way.
    ASSERT_NEAR(wav.At(f, 0), tone[f] / 2, 1) << f;
    ASSERT_EQ(wav.At(f, 1), wav.At(f, 0));
    peak = std::max(peak, std::abs(int(wav.At(f, 0))));
  }
  EXPECT_NEAR(peak, 8000, 2);
  for (size_t f = 4410; f < 6000; ++f)
    ASSERT_EQ(wav.At(f, 0), 0) << f;
  EXPECT_FALSE(handle.IsValid()) << "ended by the clock";
  Zarn::FreeSound(sound);
}

TEST_F(AudioController, TheTwentyFifthSoundPlaysSilentlyUntilItsLengthHasPassed)
{
  StartEngine();
  Zarn::CSound* sound = LoadWavSound("short", std::vector<int16_t>(4410, 1000));
  SSoundHandle handles[25];
  for (auto& h : handles)
    Zarn::PlaySound(h, sound, 1.0f, 1.0f, 1.0f);
  // The output has 24 voices. The sound after them still gets a valid handle and a length, but no
  // voice.
  for (int i = 0; i < 24; ++i)
    EXPECT_GE(VoiceOf(handles[i]), 0) << i;
  EXPECT_TRUE(handles[24].IsValid());
  EXPECT_EQ(VoiceOf(handles[24]), -1);
  // One tick short of the sound's 4410 samples it is still alive, and the next tick ends it. Only
  // the time moves here: a silent sound needs no output to finish.
  now += 4409;
  Zarn::UpdateAudio();
  EXPECT_TRUE(handles[24].IsValid());
  now += 1;
  Zarn::UpdateAudio();
  EXPECT_FALSE(handles[24].IsValid());
  EXPECT_EQ(Zarn::CountActiveSoundInstances(), 0);
  Zarn::FreeSound(sound);
}

TEST_F(AudioController, AStaleHandleStopsNothingEvenWhenItsRecordIsReused)
{
  StartEngine();
  Zarn::CSound* sound = LoadWavSound("s", std::vector<int16_t>(100, 1000));
  SSoundHandle old;
  Zarn::PlaySound(old, sound, 1.0f, 1.0f, 1.0f);
  // 200 ticks are more than the 100 samples, so the first sound has ended and its record is free.
  now += 200;
  Zarn::UpdateAudio();
  SSoundHandle fresh;
  Zarn::PlaySound(fresh, sound, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(fresh.instance, old.instance) << "the record is reused";
  // Both handles point at the same record, so the pointer alone cannot tell them apart. The old
  // handle has to be recognised as stale, or it would stop the new sound.
  EXPECT_FALSE(old.Stop());
  EXPECT_FALSE(Zarn::SetSoundVolume(old, 0.5f, 0.5f));
  EXPECT_TRUE(fresh.IsValid());
  EXPECT_TRUE(fresh.Stop());
  // Stop reports whether it stopped something, so a second call and an empty handle both give
  // false.
  EXPECT_FALSE(fresh.Stop());
  EXPECT_FALSE(SSoundHandle{}.Stop());
  Zarn::FreeSound(sound);
}

TEST_F(AudioController, VolumesAreLimitedAndANegativeRightFollowsTheLeft)
{
  StartEngine();
  Zarn::CSound* sound = LoadWavSound("v", std::vector<int16_t>(44100, 1000));
  struct Case {
    float left, right, expectLeft, expectRight;
  };
  // Limits are 0 and 1 for each side. A left volume below 0 becomes silence; only on the right
  // does a negative value mean "as on the left".
  const Case cases[] = {{0.25f, -1.0f, 0.25f, 0.25f}, {2.0f, 0.5f, 1.0f, 0.5f}, {-0.5f, 3.0f, 0.0f, 1.0f}};
  for (const Case& c : cases) {
    SSoundHandle h;
    Zarn::PlaySound(h, sound, c.left, c.right, 1.0f);
    const auto& voice = g_AudioOutput.voices[VoiceOf(h)];
    EXPECT_FLOAT_EQ(voice.volumeLeft, c.expectLeft);
    EXPECT_FLOAT_EQ(voice.volumeRight, c.expectRight);
    EXPECT_TRUE(Zarn::SetSoundVolume(h, c.left * 0.5f, -1.0f));
    // The right side follows the left after limiting: -0.5 x 0.5 = -0.25 gives 0, not -0.25.
    EXPECT_FLOAT_EQ(voice.volumeRight, std::clamp(c.left * 0.5f, 0.0f, 1.0f));
    h.Stop();
  }
  Zarn::FreeSound(sound);
}

TEST_F(AudioController, APausedSoundContinuesWherePausedAndTimeWithoutOutputCounts)
{
  StartEngine();
  Zarn::CSound* sound = LoadWavSound("ramp", Ramp(20000));
  SSoundHandle h;
  Zarn::PlaySound(h, sound, 1.0f, 1.0f, 1.0f);
  Play(1000);
  {
    // Pausing and resuming an instance by hand is done under the controller's lock. The block ends
    // the lock before Play runs the update.
    Platform::System::CriticalSectionLock lock(g_AudioController.instanceLock);
    h.instance->pausedByRequest = true;
    Zarn::PauseSoundInstance(h.instance);
  }
  // The position is kept in 1/256 of a sample, so 1000 samples played are 256000.
  EXPECT_EQ(h.instance->position, 1000u * 256);
  EXPECT_EQ(VoiceOf(h), -1);
  Play(5000);
  EXPECT_EQ(h.instance->position, 1000u * 256) << "paused time does not count";
  {
    Platform::System::CriticalSectionLock lock(g_AudioController.instanceLock);
    h.instance->pausedByRequest = false;
    Zarn::ResumeSoundInstance(h.instance);
  }
  Play(100);
  WavContents wav = Output();
  EXPECT_EQ(wav.At(999, 0), 999);
  EXPECT_EQ(wav.At(1000, 0), 0);
  // 1000 frames of sound and 5000 frames of silence come first, then the ramp goes on at its
  // sample 1000.
  EXPECT_EQ(wav.At(6000, 0), 1000) << "resumed where it was paused";
  EXPECT_EQ(wav.At(6099, 0), 1099);

  // Losing the output: the instance keeps running by the clock.
  Zarn::StopAudio();
  EXPECT_TRUE(h.IsValid());
  // The sound had reached sample 1100. Without a device 3000 more ticks pass, so the new output
  // must start at 4100.
  now += 3000;
  Zarn::UpdateAudio();
  Zarn::StartAudio();
  FinishFade();
  clock->Advance(10);
  wav = Output();
  ASSERT_EQ(wav.Frames(), 10u) << "a new output file";
  EXPECT_EQ(wav.At(0, 0), 4100);
  EXPECT_EQ(wav.At(9, 0), 4109);
  // Freeing a sound ends its instances, which makes their handles invalid.
  Zarn::FreeSound(sound);
  EXPECT_FALSE(h.IsValid());
}

TEST_F(AudioController, SuspensionPausesEverythingAndResumingContinues)
{
  StartEngine();
  Zarn::CSound* sound = LoadWavSound("ramp", Ramp(20000), true);
  SSoundHandle a, b;
  Zarn::PlaySound(a, sound, 1.0f, 1.0f, 1.0f);
  Play(500);
  Zarn::SuspendAudio();
  // Suspending twice is undone by one ResumeAudio: the calls are not counted.
  Zarn::SuspendAudio();
  EXPECT_EQ(VoiceOf(a), -1);
  Zarn::PlaySound(b, sound, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(VoiceOf(b), -1) << "started while suspended: waits";
  // The suspension is the only thing that holds the new sound back, so no other flag may be set,
  // and resuming is enough to start it.
  EXPECT_EQ(b.instance->flags, uint32_t(Zarn::SOUND_FLAG_AUDIO_SUSPENDED));
  Play(3000);
  EXPECT_EQ(a.instance->position, 500u * 256);
  Zarn::ResumeAudio();
  EXPECT_GE(VoiceOf(a), 0);
  EXPECT_GE(VoiceOf(b), 0);
  Play(100);
  // The first sound goes on from 500. The second one waited at 0 and has played only the last 100.
  EXPECT_EQ(a.instance->position, 600u * 256);
  EXPECT_EQ(b.instance->position, 100u * 256);
  Zarn::FreeSound(sound);
}

TEST_F(AudioController, ALoopedSoundWrapsAndAFreedSoundStopsItsInstances)
{
  StartEngine();
  Zarn::CSound* sound = LoadWavSound("loop", Ramp(1000), true, 22050);
  SSoundHandle h;
  Zarn::PlaySound(h, sound, 1.0f, 1.0f, 2.0f);
  Play(1500); // 1500 ticks at 22,050 Hz and double speed: 1500 samples
  EXPECT_TRUE(h.IsValid());
  // The ramp is 1000 samples long, so after 1500 the position has wrapped to 500. The output shows
  // the seam: 999 is followed by 0 without a gap.
  EXPECT_EQ(h.instance->position, 500u * 256);
  const WavContents wav = Output();
  EXPECT_EQ(wav.At(999, 0), 999);
  EXPECT_EQ(wav.At(1000, 0), 0);
  EXPECT_EQ(wav.At(1499, 0), 499);
  Zarn::FreeSound(sound);
  EXPECT_FALSE(h.IsValid());
  EXPECT_EQ(Zarn::CountActiveSoundInstances(), 0);
}

TEST_F(AudioController, GroupsScaleTheirVolumesAndRunOutAfterFourteen)
{
  StartEngine();
  std::vector<uint8_t> groups;
  // There are 16 groups, and two are taken at the start. The 14 left are handed out in order from
  // 2 to 15, and one more request is fatal.
  for (int i = 0; i < 14; ++i)
    groups.push_back(Zarn::AllocSoundGroup());
  EXPECT_EQ(groups.front(), 2);
  EXPECT_EQ(groups.back(), 15);
  SR_EXPECT_FATAL(Zarn::AllocSoundGroup(), "Out of free groups");

  SSoundHandle h;
  // The source fills every block completely, so the stream does not end while the volumes are
  // checked.
  Zarn::PlayStream(h, 44100, [](short* dst, int n, void*) { std::fill(dst, dst + n, short(1000)); return n; }, nullptr,
                   5, 0.8f, 0.4f, 1.0f);
  Zarn::SetSoundGroupVolume(5, 0.5f);
  // The voice gets the sound's own volume times that of its group: 0.8 x 0.5 and 0.4 x 0.5.
  // Changing the group reaches sounds that are already playing.
  EXPECT_FLOAT_EQ(g_AudioOutput.voices[VoiceOf(h)].volumeLeft, 0.4f);
  EXPECT_FLOAT_EQ(g_AudioOutput.voices[VoiceOf(h)].volumeRight, 0.2f);
  // Group volumes are limited to 1 as well, which brings the voice back to the sound's own 0.8.
  Zarn::SetSoundGroupVolume(5, 7.0f);
  EXPECT_FLOAT_EQ(g_AudioController.groups[5].volume, 1.0f);
  EXPECT_FLOAT_EQ(g_AudioOutput.voices[VoiceOf(h)].volumeLeft, 0.8f);
  h.Stop();
}

// A source counting up from 0, ending after a set number of samples.
struct Counter {
  int next = 0;
  int end = 0;
  // Counts the requests for data, which shows how many blocks were asked for.
  int calls = 0;
  // A static function, since the stream takes a plain function and passes the object back through
  // "user". Returning fewer than n samples says that the data has ended. Values start over at
  // 30000 to stay within the range of a short.
  static int Read(short* dst, int n, void* user)
  {
    auto* self = static_cast<Counter*>(user);
    ++self->calls;
    int produced = 0;
    while (produced < n && self->next < self->end)
      dst[produced++] = short(self->next++ % 30000);
    return produced;
  }
};

TEST_F(AudioController, AStreamPlaysContinuouslyAndEndsAfterItsShortBlock)
{
  StartEngine();
  Counter source{0, 30000};
  SSoundHandle h;
  Zarn::PlayStream(h, 44100, Counter::Read, &source, 0, 1.0f, -1.0f, 1.0f);
  EXPECT_EQ(source.calls, 2) << "both blocks filled at once";
  EXPECT_EQ(h.instance->user, &source);
  // More than the source holds, so the end of the data and the silence after it are both played.
  Play(34000);
  EXPECT_FALSE(h.IsValid()) << "ended with the data";
  const WavContents wav = Output();
  for (size_t f = 0; f < 30000; ++f)
    ASSERT_EQ(wav.At(f, 0), short(f % 30000)) << f;
  for (size_t f = 30000; f < 34000; ++f)
    ASSERT_EQ(wav.At(f, 0), 0) << f;
}

TEST_F(AudioController, AStreamFallingBehindSkipsAheadToTheClock)
{
  StartEngine();
  Counter source{0, 100000};
  SSoundHandle h;
  Zarn::PlayStream(h, 44100, Counter::Read, &source, 0, 1.0f, -1.0f, 1.0f);
  Play(100);
  // No update for more than two blocks: the data jumps to where the clock is.
  now += 20000;
  Zarn::UpdateAudio();
  ASSERT_TRUE(h.IsValid());
  // The blocks that were waiting are out of date and dropped. The position is 0 because playing
  // begins afresh, with data taken from where the clock is.
  EXPECT_EQ(h.instance->position, 0u);
  clock->Advance(10);
  const WavContents wav = Output();
  EXPECT_EQ(wav.At(99, 0), 99);
  // 100 samples played and 20000 ticks passed, so the next sample heard is 20100. Those between
  // are read from the source but not heard.
  EXPECT_EQ(wav.At(100, 0), 20100);
  EXPECT_EQ(wav.At(109, 0), 20109);
  h.Stop();
}

// The sounds' own counter, when one is installed.
uint64_t g_audioControllerGameTicks = 0;

// A mixer that runs on game time, on a machine slower than real time: the
// wall clock runs five times ahead of the sound, which still plays without a
// skip when its positions follow the game's counter.
TEST_F(AudioController, AStreamOnACustomCounterPlaysOnWhateverTheWallClockDoes)
{
  g_audioControllerGameTicks = 0;
  // Installed before the engine starts, so the stream is timed by this counter from its first
  // block.
  Zarn::SetCustomAudioCounter([] { return g_audioControllerGameTicks; });
  StartEngine();
  Counter source{0, 100000};
  SSoundHandle h;
  Zarn::PlayStream(h, 44100, Counter::Read, &source, 0, 1.0f, -1.0f, 1.0f);
  // 40 steps of 1024 give 40960 frames, enough to need new blocks many times. By "now" the stream
  // would look far behind and skip as in the test above; by the game's counter it is exactly on
  // time.
  for (int step = 0; step < 40; ++step) {
    clock->Advance(1024);
    g_audioControllerGameTicks += 1024;
    now += 5 * 1024;
    Zarn::UpdateAudio();
  }
  ASSERT_TRUE(h.IsValid());
  const WavContents wav = Output();
  ASSERT_EQ(wav.Frames(), 40u * 1024u);
  for (size_t f = 0; f < wav.Frames(); ++f)
    ASSERT_EQ(wav.At(f, 0), short(f % 30000)) << f;
  h.Stop();
}

TEST_F(AudioController, StreamsFollowTheDeviceAndSkipWhatPlayedWhileItWasDown)
{
  StartEngine();
  Counter source{0, 100000};
  SSoundHandle h;
  Zarn::PlayStream(h, 44100, Counter::Read, &source, 0, 1.0f, -1.0f, 1.0f);
  Play(1000);
  Zarn::StopAudio();
  now += 10000;
  Zarn::UpdateAudio();
  Zarn::StartAudio();
  FinishFade();
  clock->Advance(100);
  const WavContents wav = Output();
  // 1000 samples were heard before the stop and 10000 ticks passed without a device, so the new
  // output starts at 11000.
  EXPECT_EQ(wav.At(0, 0), 11000);
  EXPECT_EQ(wav.At(99, 0), 11099);
  h.Stop();
}

TEST_F(AudioController, WavFilesAreCheckedAndExtraChunksSkipped)
{
  const std::vector<int16_t> samples = {1, -2, 3, -4, 5};
  const std::string base = dir + "/w";
  // A LIST chunk and an odd-sized chunk (with its pad byte) before the data.
  ASSERT_TRUE(Tools::WavWriter()
                  .Format(1, 32000, 16)
                  .Chunk("LIST", std::vector<uint8_t>(12, 'x'))
                  .Chunk("odd ", std::vector<uint8_t>(3, 'y'))
                  .Data(samples)
                  .Write(base + ".wav"));
  // The name is given without its extension; the loader finds the file itself. It must step over
  // the pad byte after the three-byte chunk, or it would read the next chunk header one byte too
  // early.
  Zarn::CSound* sound = Zarn::LoadSound(base.c_str(), false);
  EXPECT_EQ(sound->sampleRate, 32000);
  ASSERT_EQ(sound->sampleCount, 5u);
  EXPECT_EQ(std::vector<int16_t>(sound->samples, sound->samples + 5), samples);
  EXPECT_EQ(sound->group, 0);
  Zarn::FreeSound(sound);

  // A game installed deep in the file system still finds its sounds.
  const std::string deep = dir + "/" + std::string(150, 'd') + "/" + std::string(150, 'e');
  // Two folder names of 150 characters make the path longer than 260, the classic path limit of
  // Windows.
  std::filesystem::create_directories(deep);
  ASSERT_TRUE(Tools::WavWriter().Format(1, 32000, 16).Data(samples).Write(deep + "/w.wav"));
  sound = Zarn::LoadSound((deep + "/w").c_str(), false);
  EXPECT_EQ(sound->sampleCount, 5u);
  Zarn::FreeSound(sound);

  struct Bad {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string message;
  };
  auto riff = [](std::vector<uint8_t> b) { return b; };
  // Each file differs from a good one in a single respect. The format tag 3 means floating point,
  // and "shortfmt" announces a format chunk of 8 bytes where PCM needs 16.
  const Bad bad[] = {
      {"stereo", Tools::WavWriter().Format(2, 44100, 16).Data(samples).Bytes(), ": 2 channels. Only mono WAV's are supported"},
      {"eight", Tools::WavWriter().Format(1, 44100, 8).Data(samples).Bytes(), ": 8-bit. Only 16-bit samples are supported"},
      {"float", Tools::WavWriter().Format(1, 44100, 32, 3).Data(samples).Bytes(), ": not a PCM"},
      {"nodata", Tools::WavWriter().Format(1, 44100, 16).Chunk("LIST", {1, 2}).Bytes(), ": data segment not found"},
      {"notwav", riff({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' ', 'L', 'I', 'S', 'T'}), ": Not a WAV"},
      {"shortfmt", riff({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 8, 0, 0, 0}), ": Unsupported format"},
  };
  for (const Bad& b : bad) {
    const std::string path = dir + "/" + b.name;
    std::ofstream(path + ".wav", std::ios::binary).write(reinterpret_cast<const char*>(b.bytes.data()), std::streamsize(b.bytes.size()));
    // The message begins with the full file name, extension included, so that the bad file can be
    // found.
    SR_EXPECT_FATAL(Zarn::LoadSound(path.c_str(), false), path + ".wav" + b.message);
  }
  // A file that does not exist is reported by the name that was asked for, without an extension.
  SR_EXPECT_FATAL(Zarn::LoadSound((dir + "/none").c_str(), false), "Failed to load sound " + dir + "/none");
}

TEST_F(AudioController, OggSoundsLoadWholeAndGetPlatformBuffersWithTheOutput)
{
  const std::string base = dir + "/ogg";
  ASSERT_TRUE(Tools::WriteOggVorbis(base + ".ogg", SineTone(3000, 440, 9000), 1, 22050));
  Zarn::CSound* sound = Zarn::LoadSound(base.c_str(), false);
  EXPECT_EQ(sound->sampleRate, 22050);
  EXPECT_EQ(sound->sampleCount, 3000u);
  // A sound can be loaded before there is an output. Starting the engine gives it a buffer, and
  // stopping the audio takes only the buffer away; the sound itself stays until FreeSound.
  EXPECT_EQ(sound->platformBuffer, nullptr) << "no output yet";
  StartEngine();
  ASSERT_NE(sound->platformBuffer, nullptr);
  // 22050 / 44100: the sound moves on by half a sample for each frame of output.
  EXPECT_FLOAT_EQ(sound->platformBuffer->rateRatio, 0.5f);
  Zarn::StopAudio();
  EXPECT_EQ(sound->platformBuffer, nullptr);
  Zarn::FreeSound(sound);
}

TEST_F(AudioController, MusicStreamsAnOggFileInItsOwnGroup)
{
  StartEngine();
  const std::string path = dir + "/theme.ogg";
  const auto tone = SineTone(20000, 330, 12000);
  ASSERT_TRUE(Tools::WriteOggVorbis(path, tone, 1, 44100));
  // The call fails, yet the music group has been allocated by then, as the next check shows.
  EXPECT_FALSE(Zarn::PlayMusic((dir + "/missing.ogg").c_str(), true));
  EXPECT_TRUE(g_AudioController.groups[2].allocated) << "the music group is taken first";
  ASSERT_TRUE(Zarn::PlayMusic(path.c_str(), true));
  EXPECT_EQ(Zarn::CountActiveSoundInstances(), 1);
  // The tone is 20000 samples long, so this plays it twice and 5000 samples of a third round.
  Play(45000);
  EXPECT_EQ(Zarn::CountActiveSoundInstances(), 1) << "looping music keeps playing";
  const WavContents wav = Output();
  // Lossy, but the same tone: compare against a decoder of our own.
  Zarn::COggStream* stream = Zarn::COggStream::Open(path.c_str());
  Zarn::COggDecoder* decoder = stream->CreateDecoder();
  std::vector<short> expected(45000);
  // The looped read wraps in the same way as the music, so the seams are compared exactly too.
  ASSERT_EQ(decoder->ReadLooped(expected.data(), 45000, true), 45000);
  for (size_t f = 0; f < 45000; ++f)
    ASSERT_EQ(wav.At(f, 0), expected[f]) << f;
  // The decoder belongs to the stream and goes first.
  stream->DestroyDecoder(decoder);
  stream->Free();

  Zarn::SetSoundGroupVolume(2, 0.0f);
  Zarn::StopMusic();
  EXPECT_EQ(Zarn::CountActiveSoundInstances(), 0);
  ASSERT_TRUE(Zarn::PlayMusic(path.c_str(), false));
  // 25000 frames are more than the file's 20000. The group is muted, but the music still has to
  // run and end.
  Play(25000);
  EXPECT_EQ(Zarn::CountActiveSoundInstances(), 0) << "music that does not loop ends";
  EXPECT_FALSE(g_AudioController.groups[3].allocated) << "the music group is allocated once";
}

// Global because the log sink is a plain function and has no other place to keep its lines.
std::vector<std::string> g_audioLogLines;
void KeepAudioLogLine(const char* line) { g_audioLogLines.emplace_back(line); }

// Music that does not decode is refused with one warning and nothing plays;
// the music after it plays as usual.
TEST_F(AudioController, MusicThatDoesNotDecodeIsRefusedWithOneWarning)
{
  StartEngine();
  const std::string broken = dir + "/broken.ogg", text = dir + "/text.ogg", theme = dir + "/theme.ogg";
  ASSERT_TRUE(WriteUndecodableOgg(broken));
  std::ofstream(text) << "not an Ogg file";
  ASSERT_TRUE(Tools::WriteOggVorbis(theme, SineTone(20000, 330, 12000), 1, 44100));
  // Two ways to fail: a file written to be undecodable, and one that is plain text.
  for (const std::string& path : {broken, text}) {
    SCOPED_TRACE(path);
    g_audioLogLines.clear();
    Platform::System::SetLogSink(KeepAudioLogLine);
    EXPECT_FALSE(Zarn::PlayMusic(path.c_str(), true));
    // The sink is removed before anything is checked, since a failing ASSERT leaves the test at
    // once and would leave the sink in place.
    Platform::System::SetLogSink(nullptr);
    // This has to be an ASSERT, because the line below reads the first entry.
    ASSERT_EQ(g_audioLogLines.size(), 1u);
    EXPECT_NE(g_audioLogLines[0].find(" in \"" + path + "\""), std::string::npos) << g_audioLogLines[0];
    EXPECT_EQ(Zarn::CountActiveSoundInstances(), 0);
    EXPECT_FALSE(Zarn::GetMusicHandle().IsValid());
    // Time goes on after the refusal, and the theme started later must still be the only instance.
    Play(1000);
  }
  ASSERT_TRUE(Zarn::PlayMusic(theme.c_str(), true));
  Play(1000);
  EXPECT_EQ(Zarn::CountActiveSoundInstances(), 1);
  Zarn::StopMusic();
}

// A chain of a mono and a stereo link at different rates plays whole, at the
// output's rate, as a sound and as music; nothing is refused or logged.
TEST_F(AudioController, AChainOfLinksOfDifferentRatesAndChannelsPlaysAsSoundAndMusic)
{
  StartEngine();
  const std::string base = dir + "/chain";
  WriteOggChain(base + ".ogg", {{20000, 1, 44100}, {10000, 2, 22050}});
  const std::vector<int16_t> reference = ReferenceOggDecode(base + ".ogg", 44100);
  // The stereo link has half the output's rate and so about doubles in length. The total is one
  // less than 20000 + 2 x 10000.
  ASSERT_EQ(reference.size(), 39999u);

  g_audioLogLines.clear();
  Platform::System::SetLogSink(KeepAudioLogLine);
  Zarn::CSound* sound = Zarn::LoadSound(base.c_str(), false);
  Platform::System::SetLogSink(nullptr);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(g_audioLogLines.empty()) << g_audioLogLines.front();
  EXPECT_EQ(sound->sampleRate, 44100);
  ASSERT_EQ(sound->sampleCount, reference.size());
  EXPECT_TRUE(std::equal(reference.begin(), reference.end(), sound->samples));
  SSoundHandle handle;
  Zarn::PlaySound(handle, sound, 1.0f, -1.0f, 1.0f);
  // One frame more than the sound has, which is enough to end it.
  Play(40000);
  EXPECT_FALSE(handle.IsValid()) << "ended by the clock";
  const WavContents played = Output();
  ASSERT_GE(played.Frames(), reference.size());
  for (size_t f = 0; f < reference.size(); ++f)
    ASSERT_EQ(played.At(f, 0), reference[f]) << f;
  Zarn::FreeSound(sound);

  // The music is written to the same output after the sound, so its first frame is found by
  // counting the frames so far.
  const size_t start = Output().Frames();
  ASSERT_TRUE(Zarn::PlayMusic((base + ".ogg").c_str(), false));
  Play(45000);
  EXPECT_EQ(Zarn::CountActiveSoundInstances(), 0) << "the music ended after both links";
  const WavContents music = Output();
  ASSERT_GE(music.Frames(), start + reference.size());
  for (size_t f = 0; f < reference.size(); ++f)
    ASSERT_EQ(music.At(start + f, 0), reference[f]) << f;
}

} // namespace
