/*
 * Drives the engine's audio output against a WAV file sink and a hand-advanced clock, so that
 * mixed sound can be read back sample by sample. A test installs its sink before StartAudio, plays
 * buffers or stream blocks on a numbered voice, advances the clock to mix them and compares
 * Output() with exact values. Two time sources are moved separately here: the counter in now
 * drives the master fade, while clock drives the mixing. Tests that check sample values finish the
 * fade first, because the master volume scales whatever is mixed.
 */
#include "Tests/Zarn/AudioTestSupport.h"

namespace {

using Zarn::g_AudioOutput;

using AudioOutput = AudioTest;

TEST_F(AudioOutput, StartingTwiceChangesNothingAndARestartKeepsTheStreamBuffers)
{
  Zarn::StartAudio();
  ASSERT_TRUE(Zarn::IsAudioStarted());
  auto* engine = g_AudioOutput.engine.get();
  auto* firstVoice = g_AudioOutput.voices[0].voice;
  // Addresses are kept, not contents, so the last loop can tell that a restart reuses the same
  // memory.
  const int16_t* buffers[Zarn::kAudioVoiceCount][Zarn::kStreamBuffersPerVoice];
  for (int v = 0; v < Zarn::kAudioVoiceCount; ++v)
    for (int b = 0; b < Zarn::kStreamBuffersPerVoice; ++b)
      buffers[v][b] = g_AudioOutput.voices[v].streamBuffers[b].get();

  // A second start must leave the running engine and its voices alone, which the unchanged
  // pointers show.
  Zarn::StartAudio();
  EXPECT_EQ(g_AudioOutput.engine.get(), engine);
  EXPECT_EQ(g_AudioOutput.voices[0].voice, firstVoice);

  Zarn::StopAudio();
  EXPECT_FALSE(Zarn::IsAudioStarted());
  // Stopping clears the voice pointers while the stream buffers stay allocated for the next start.
  for (const auto& v : g_AudioOutput.voices)
    EXPECT_EQ(v.voice, nullptr);
  Zarn::StartAudio();
  for (int v = 0; v < Zarn::kAudioVoiceCount; ++v) {
    EXPECT_NE(g_AudioOutput.voices[v].voice, nullptr);
    for (int b = 0; b < Zarn::kStreamBuffersPerVoice; ++b)
      EXPECT_EQ(g_AudioOutput.voices[v].streamBuffers[b].get(), buffers[v][b]);
  }
}

TEST_F(AudioOutput, WithoutAnOutputAudioStaysOffAndEveryStartTriesAgain)
{
  int attempts = 0;
  // The first kind of failure: the factory runs but yields no sink at all.
  Platform::Audio::SetSinkFactory([&]() -> std::unique_ptr<Platform::Audio::Sink> {
    ++attempts;
    return nullptr;
  });
  Zarn::StartAudio();
  EXPECT_FALSE(Zarn::IsAudioStarted());
  // A device that will not open fails the mastering voice instead.
  Platform::Audio::SetSinkFactory([&] {
    ++attempts;
    return std::make_unique<Platform::Audio::WavSink>(dir + "/missing/out.wav");
  });
  Zarn::StartAudio();
  EXPECT_FALSE(Zarn::IsAudioStarted());
  // One factory call per failed start: a failure is neither retried within the same start nor
  // remembered so as to block the next one.
  EXPECT_EQ(attempts, 2);
  Zarn::StopVoice(0); // harmless without voices
  // This also replaces the lambda that refers to the local attempts, so a later start cannot call
  // it.
  UseWavOutput(0x3);
  Zarn::StartAudio();
  EXPECT_TRUE(Zarn::IsAudioStarted());
}

TEST_F(AudioOutput, TheMasterFadesInOverATenthOfASecond)
{
  Zarn::StartAudio();
  EXPECT_FLOAT_EQ(g_AudioOutput.master->GetVolume(), 0.0f);
  for (int step = 1; step <= 10; ++step) {
    // 44100 / 100 is 441 ticks, or 10 ms, so ten steps cover the 4410 ticks of the whole fade and
    // the ninth is still below full level.
    now += kTicksPerSecond / 100;
    Zarn::UpdateAudioFade();
    if (step < 10) {
      EXPECT_LT(g_AudioOutput.masterLevel, 1.0f) << step;
    }
  }
  EXPECT_FLOAT_EQ(g_AudioOutput.masterLevel, 1.0f);
  EXPECT_FLOAT_EQ(g_AudioOutput.master->GetVolume(), 1.0f);
  // The counter value of the last step taken; if it stays put after another second, the update
  // returned without doing a step.
  const uint64_t lastStep = g_AudioOutput.lastFadeCounter;
  now += kTicksPerSecond;
  Zarn::UpdateAudioFade();
  EXPECT_EQ(g_AudioOutput.lastFadeCounter, lastStep) << "nothing changes once faded in";

  // A restart fades in again from silence.
  Zarn::StopAudio();
  Zarn::StartAudio();
  EXPECT_FLOAT_EQ(g_AudioOutput.masterLevel, 0.0f);
  // 44100 / 20 is 2205 ticks, half of the 4410 the fade takes, hence a level of 0.5.
  now += kTicksPerSecond / 20;
  Zarn::UpdateAudioFade();
  EXPECT_NEAR(g_AudioOutput.masterLevel, 0.5f, 1e-5);
}

TEST_F(AudioOutput, ABusyOutputLockSkipsTheFadeStep)
{
  Zarn::StartAudio();
  now += kTicksPerSecond;
  // The lock can be entered again by the thread that holds it, so the update inside still runs.
  // The counter moved a full second, ten times the fade, so one step reaches 1.0.
  std::thread holder([] {
    Platform::System::CriticalSectionLock lock(g_AudioOutput.lock);
    Zarn::UpdateAudioFade();
    EXPECT_FLOAT_EQ(g_AudioOutput.masterLevel, 1.0f) << "the holder's own step runs";
  });
  holder.join();
  // The restart puts the master level back to 0 for the second half.
  Zarn::StopAudio();
  Zarn::StartAudio();
  g_AudioOutput.lock.Enter();
  // The update must give up at once when another thread holds the lock. If it waited, join would
  // never return, since the lock is left only after it.
  std::thread other([] { Zarn::UpdateAudioFade(); });
  other.join();
  g_AudioOutput.lock.Leave();
  EXPECT_FLOAT_EQ(g_AudioOutput.masterLevel, 0.0f);
}

// One speaker layout and the levels expected on it. The length of gains is also the channel count
// the WAV file must have.
struct LayoutCase {
  uint32_t mask;
  std::vector<float> gains; // per output channel for left 1.0, right 0.5
};

class AudioLayouts : public AudioTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(AudioLayouts, AMonoVoiceIsPannedOntoTheSpeakerLayout)
{
  const LayoutCase& layout = GetParam();
  // Replaces the stereo sink installed by SetUp, and has to come before StartAudio, which is when
  // the factory is called.
  UseWavOutput(layout.mask);
  Zarn::StartAudio();
  ASSERT_TRUE(Zarn::IsAudioStarted());
  FinishFade();
  // A constant tone makes the gain readable from any frame: 20000 at gain 0.5 gives 10000.
  const std::vector<int16_t> tone(100, 20000);
  auto buffer = Zarn::CreatePlatformBuffer(tone.data(), 100, 44100, false);
  Zarn::SetVoiceVolumes(3, 1.0f, 0.5f);
  Zarn::PlayPlatformBuffer(3, buffer.get(), 0);
  // Advances by exactly the buffer's length, so the file must hold 100 frames.
  clock->Advance(100);
  const WavContents wav = Output();
  ASSERT_EQ(size_t(wav.channels), layout.gains.size());
  ASSERT_EQ(wav.Frames(), 100u);
  for (int c = 0; c < wav.channels; ++c)
    EXPECT_EQ(wav.At(50, c), int16_t(20000 * layout.gains[size_t(c)])) << "channel " << c;
  Zarn::StopAudio();
}

// Each mask has one gain per set bit: 51 is binary 110011, so four gains, with the left and right
// levels repeated on the second pair. Masks 4 and 7 differ from the rest: the first channel gets
// full level and any others stay silent, so the right volume of 0.5 appears nowhere.
INSTANTIATE_TEST_SUITE_P(EachLayout, AudioLayouts,
                         ::testing::Values(LayoutCase{3, {1, 0.5f}}, LayoutCase{11, {1, 0.5f, 0}},
                                           LayoutCase{263, {1, 0.5f, 0, 0}}, LayoutCase{51, {1, 0.5f, 1, 0.5f}},
                                           LayoutCase{59, {1, 0.5f, 0, 1, 0.5f}},
                                           LayoutCase{63, {1, 0.5f, 0, 0, 1, 0.5f}},
                                           LayoutCase{255, {1, 0.5f, 0, 0, 1, 0.5f, 0, 0}},
                                           LayoutCase{1551, {1, 0.5f, 0, 0, 1, 0.5f}},
                                           LayoutCase{1599, {1, 0.5f, 0, 0, 1, 0.5f, 1, 0.5f}},
                                           LayoutCase{4, {1}}, LayoutCase{7, {1, 0, 0}}));

TEST_F(AudioOutput, PlayingStartsAtTheStartSampleOrFromZeroPastTheEnd)
{
  StartEngine();
  // Sample i has the value 10 * i, so each output value tells which sample was played.
  const auto ramp = Ramp(200, 10);
  auto buffer = Zarn::CreatePlatformBuffer(ramp.data(), 200, 44100, false);
  Zarn::SetVoiceVolumes(0, 1.0f, 1.0f);
  Zarn::PlayPlatformBuffer(0, buffer.get(), 150);
  // Samples 150 to 199 fill frames 0 to 49, and the ten frames after them are silent.
  clock->Advance(60);
  Zarn::PlayPlatformBuffer(0, buffer.get(), 500);
  clock->Advance(10);
  const WavContents wav = Output();
  EXPECT_EQ(wav.At(0, 0), 1500);
  EXPECT_EQ(wav.At(49, 0), 1990);
  EXPECT_EQ(wav.At(50, 0), 0) << "a buffer that is not looped ends";
  EXPECT_EQ(wav.At(60, 0), 0);
  // Frame 60 is sample 0 of the second play and would read 0 in silence too; frame 69, sample 9,
  // proves that playing began again from zero.
  EXPECT_EQ(wav.At(69, 0), 90);
}

TEST_F(AudioOutput, ALoopedBufferLoopsWholeAndOtherRatesUseTheFrequencyRatio)
{
  StartEngine();
  const auto ramp = Ramp(100, 10);
  auto looped = Zarn::CreatePlatformBuffer(ramp.data(), 100, 22050, true);
  // 22050 / 44100, the buffer's rate over the output rate.
  EXPECT_FLOAT_EQ(looped->rateRatio, 0.5f);
  Zarn::SetVoiceVolumes(0, 1.0f, 1.0f);
  Zarn::PlayPlatformBuffer(0, looped.get(), 90);
  EXPECT_FLOAT_EQ(g_AudioOutput.voices[0].voice->GetFrequencyRatio(), 0.5f);
  // The speed multiplies the buffer's ratio: 0.5 * 2.0 is 1.0, so each output frame is one source
  // sample and the values below are exact.
  Zarn::SetVoiceSpeed(0, 2.0f);
  EXPECT_FLOAT_EQ(g_AudioOutput.voices[0].voice->GetFrequencyRatio(), 1.0f);
  clock->Advance(30);
  const WavContents wav = Output();
  EXPECT_EQ(wav.At(0, 0), 900);
  EXPECT_EQ(wav.At(9, 0), 990);
  EXPECT_EQ(wav.At(10, 0), 0) << "from the end back to the start";
  // Ten frames play samples 90 to 99, then the loop restarts at sample 0, not at the start sample
  // 90, so frame 29 is sample 19.
  EXPECT_EQ(wav.At(29, 0), 190);
}

TEST_F(AudioOutput, StreamBlocksQueueInOrderAndStoppingSilences)
{
  StartEngine();
  std::vector<int16_t> block(Zarn::kStreamBlockSamples);
  Zarn::SetVoiceVolumes(5, 1.0f, 1.0f);
  for (int b = 0; b < 3; ++b) {
    // The same vector is refilled before anything is mixed, so the values expected below hold only
    // if each submit copies its block.
    std::fill(block.begin(), block.end(), int16_t(1000 * (b + 1)));
    Zarn::SubmitStreamBlock(5, block.data(), 44100);
  }
  EXPECT_EQ(g_AudioOutput.voices[5].streamIndex, 0);
  EXPECT_EQ(g_AudioOutput.voices[5].voice->GetState().buffersQueued, 3u);
  // Stops ten samples into the third block, so StopVoice still has something queued to discard.
  clock->Advance(Zarn::kStreamBlockSamples * 2 + 10);
  EXPECT_EQ(Output().At(0, 0), 1000);
  EXPECT_EQ(Output().At(Zarn::kStreamBlockSamples, 0), 2000);
  EXPECT_EQ(Output().At(Zarn::kStreamBlockSamples * 2 + 5, 0), 3000);
  Zarn::StopVoice(5);
  EXPECT_EQ(g_AudioOutput.voices[5].voice->GetState().buffersQueued, 0u);
  EXPECT_FALSE(g_AudioOutput.voices[5].voice->IsStarted());
  // One source channel onto two outputs, both at zero: stopping also clears the panning.
  const auto matrix = g_AudioOutput.voices[5].voice->GetOutputMatrix();
  EXPECT_EQ(matrix, std::vector<float>({0.0f, 0.0f}));
}

TEST_F(AudioOutput, AVoiceDropsStreamBlocksBeyondSixtyFourQueued)
{
  StartEngine();
  std::vector<int16_t> block(Zarn::kStreamBlockSamples, 1);
  // The clock stands still, so no block is consumed and the last six submits find the queue full.
  for (int b = 0; b < 70; ++b)
    Zarn::SubmitStreamBlock(1, block.data(), 44100);
  EXPECT_EQ(g_AudioOutput.voices[1].voice->GetState().buffersQueued, 64u);
}

} // namespace
