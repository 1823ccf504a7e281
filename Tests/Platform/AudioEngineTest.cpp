/*
 * Drives the audio engine with a clock that the test steps by hand, and compares the samples that
 * reach a WAV file with values worked out beforehand. A fixture test calls Open, which installs a
 * sink factory, creates the engine and opens the mastering voice; it then queues buffers on source
 * voices, advances the clock and reads the file back. The clock is shared with the sink, so the
 * test decides how many frames are written. The sink factory outlives a single engine, so each
 * test that changes it leaves a null sink behind. The two tests without the fixture cover
 * real-time pacing and failures at creation.
 */
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/WavReader.h"

#include "Platform/Audio/AudioEngine.h"
#include "Platform/Audio/NullSink.h"
#include "Platform/Audio/WavSink.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>
#include <numeric>

namespace {

using namespace Platform::Audio;

// An engine whose output goes to a WAV file, mixed only as the test advances it.
class AudioEngineTest : public ::testing::Test {
protected:
  // The default mask has two bits set, hence the stereo files. A failed ASSERT here returns from
  // Open only, not from the test that called it.
  void Open(uint32_t channelMask = 0x3)
  {
    path = MakeTestDir("AudioEngine_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())) + "/out.wav";
    // The factory reads path when it is called, so path has to be set first. It also keeps a
    // pointer to this fixture, which is why TearDown must replace it.
    SetSinkFactory([this, channelMask] { return std::make_unique<WavSink>(path, channelMask, clock); });
    engine = Engine::Create();
    ASSERT_TRUE(engine);
    master = engine->CreateMasteringVoice();
    ASSERT_TRUE(master);
  }
  void TearDown() override
  {
    engine.reset();
    SetSinkFactory([] { return std::make_unique<NullSink>(); });
  }
  // The mono channel 0 of everything written so far.
  std::vector<int16_t> Left()
  {
    // The whole file is read again on each call, so indexes count from the first frame ever
    // written, not from the last Advance.
    const WavContents wav = ReadWavFile(path);
    std::vector<int16_t> out;
    for (size_t f = 0; f < wav.Frames(); ++f)
      out.push_back(wav.At(f, 0));
    return out;
  }

  std::shared_ptr<StepClock> clock = std::make_shared<StepClock>();
  std::string path;
  std::unique_ptr<Engine> engine;
  // Points to a voice held by the engine, so it must not be used once the engine is reset.
  MasteringVoice* master = nullptr;
};

// Sample i has the value i * step, so an output value tells which source sample it came from. The
// product has to fit in 16 bits: 300 samples at step 100 end at 29900, while 400 would pass 32767.
std::vector<int16_t> Ramp(int count, int step = 100)
{
  std::vector<int16_t> s(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    s[size_t(i)] = int16_t(i * step);
  return s;
}

TEST_F(AudioEngineTest, ABufferPlaysSampleForSampleOnBothFrontChannels)
{
  Open();
  const auto samples = Ramp(300);
  SourceVoice* voice = engine->CreateSourceVoice(2.0f);
  ASSERT_TRUE(voice->SubmitSourceBuffer({samples.data(), 300}));
  voice->Start();
  // Runs 100 frames past the end of the buffer, to show that an empty queue gives silence and that
  // those frames are not counted as played.
  clock->Advance(400);
  const WavContents wav = ReadWavFile(path);
  ASSERT_EQ(wav.channels, 2);
  ASSERT_EQ(wav.sampleRate, 44100);
  ASSERT_EQ(wav.Frames(), 400u);
  for (size_t f = 0; f < 300; ++f) {
    ASSERT_EQ(wav.At(f, 0), samples[f]) << f;
    ASSERT_EQ(wav.At(f, 1), samples[f]) << f;
  }
  for (size_t f = 300; f < 400; ++f)
    ASSERT_EQ(wav.At(f, 0), 0);
  EXPECT_EQ(voice->GetState().buffersQueued, 0u);
  EXPECT_EQ(voice->GetState().samplesPlayed, 300u);
}

TEST_F(AudioEngineTest, VolumesMultiplyAndTheMixSaturates)
{
  Open();
  const std::vector<int16_t> loud(100, 30000);
  SourceVoice* a = engine->CreateSourceVoice(2.0f);
  SourceVoice* b = engine->CreateSourceVoice(2.0f);
  a->SetVolume(0.5f);
  const float half = 0.5f;
  a->SetChannelVolumes(1, &half);
  master->SetVolume(0.5f);
  a->SubmitSourceBuffer({loud.data(), 50});
  b->SubmitSourceBuffer({loud.data() + 50, 50});
  a->Start();
  clock->Advance(50);
  // Three halvings multiply: voice, channel and master give 0.125, so 30000 becomes 3750. Voice b
  // has a buffer queued but is not started, so it adds nothing yet.
  EXPECT_EQ(Left()[10], 30000 / 8);
  master->SetVolume(1.0f);
  b->Start();
  a->SubmitSourceBuffer({loud.data(), 50});
  clock->Advance(50);
  // Voice a still plays at 0.25 and gives 7500, and b adds 30000. The sum of 37500 is above the
  // 16-bit limit; wrapped, it would come out as -28036.
  EXPECT_EQ(Left()[60], 32767) << "the mix is clamped, not wrapped";
}

TEST_F(AudioEngineTest, FrequencyRatioResamplesAndIsLimited)
{
  Open();
  const auto samples = Ramp(200);
  SourceVoice* voice = engine->CreateSourceVoice(2.0f);
  voice->SetFrequencyRatio(4.0f);
  // The number given when the voice is created is its highest ratio, so a request for 4 is cut to
  // 2 and not refused.
  EXPECT_FLOAT_EQ(voice->GetFrequencyRatio(), 2.0f);
  voice->SubmitSourceBuffer({samples.data(), 200});
  voice->Start();
  clock->Advance(100);
  auto out = Left();
  // At ratio 2 the voice moves two source samples for each output frame, so 100 frames use up all
  // 200 samples and the buffer leaves the queue.
  for (size_t f = 0; f < 100; ++f)
    ASSERT_EQ(out[f], samples[2 * f]) << f;
  EXPECT_EQ(voice->GetState().buffersQueued, 0u);

  voice->SetFrequencyRatio(0.5f);
  voice->SubmitSourceBuffer({samples.data(), 200});
  clock->Advance(10);
  out = Left();
  // Half speed interpolates halfway between neighbours.
  EXPECT_EQ(out[100], 0);
  // The new buffer starts at output frame 100 and moves half a sample a frame. Frame 101 is at
  // position 0.5, between 0 and 100, which gives 50; frame 109 is at 4.5, which gives 450.
  EXPECT_EQ(out[101], 50);
  EXPECT_EQ(out[102], 100);
  EXPECT_EQ(out[109], 450);
}

TEST_F(AudioEngineTest, PlayAndLoopRegions)
{
  Open();
  const auto s = Ramp(10);
  SourceVoice* voice = engine->CreateSourceVoice(2.0f);
  // Plays 2..7, with 4..5 repeated twice more.
  Buffer b{s.data(), 10, 2, 6, 4, 2, 2};
  ASSERT_TRUE(voice->SubmitSourceBuffer(b));
  voice->Start();
  clock->Advance(12);
  // The loop count is the number of repeats after the first pass, so samples 4 and 5 are heard
  // three times. That makes 2 + 6 + 2 = 10 frames, and the last two of the 12 are silent.
  const std::vector<int16_t> expected = {200, 300, 400, 500, 400, 500, 400, 500, 600, 700, 0, 0};
  EXPECT_EQ(Left(), expected);
}

TEST_F(AudioEngineTest, AnInfiniteLoopKeepsPlayingUntilFlushed)
{
  Open();
  const auto s = Ramp(4, 1000);
  SourceVoice* voice = engine->CreateSourceVoice(2.0f);
  // Zero lengths for the play and loop regions stand for the whole buffer, so all four samples
  // repeat.
  voice->SubmitSourceBuffer({s.data(), 4, 0, 0, 0, 0, kLoopInfinite});
  voice->Start();
  clock->Advance(4000);
  auto out = Left();
  for (size_t f = 0; f < 4000; ++f)
    ASSERT_EQ(out[f], s[f % 4]) << f;
  // A buffer that loops for ever never ends by itself and keeps its place in the queue until it is
  // flushed.
  EXPECT_EQ(voice->GetState().buffersQueued, 1u);
  voice->FlushSourceBuffers();
  clock->Advance(4);
  out = Left();
  EXPECT_EQ(out.back(), 0);
  EXPECT_EQ(voice->GetState().buffersQueued, 0u);
}

TEST_F(AudioEngineTest, QueuedBuffersPlayInOrderAndReportTheirEnds)
{
  std::mutex m;
  std::vector<intptr_t> ends;
  Open();
  const auto s = Ramp(30);
  SourceVoice* voice = engine->CreateSourceVoice(2.0f, [&](void* context) {
    // The lock allows for the callback running on another thread than the test.
    std::lock_guard lock(m);
    ends.push_back(reinterpret_cast<intptr_t>(context));
  });
  // Each buffer covers its own ten samples and carries the context 1, 2 or 3, so the callback can
  // tell which one ended.
  for (intptr_t i = 0; i < 3; ++i)
    voice->SubmitSourceBuffer({s.data() + i * 10, 10, 0, 0, 0, 0, 0, reinterpret_cast<void*>(i + 1)});
  EXPECT_EQ(voice->GetState().buffersQueued, 3u);
  voice->Start();
  clock->Advance(15);
  // After 15 frames the first buffer is done and the second is half played; a buffer counts as
  // queued until its last sample is used.
  EXPECT_EQ(voice->GetState().buffersQueued, 2u);
  {
    // The lock is held only for this check. Kept during the next Advance, it would block the
    // callback that has to record the other ends.
    std::lock_guard lock(m);
    EXPECT_EQ(ends, std::vector<intptr_t>{1});
  }
  clock->Advance(20);
  std::lock_guard lock(m);
  EXPECT_EQ(ends, (std::vector<intptr_t>{1, 2, 3}));
  const auto out = Left();
  EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 30), s);
}

TEST_F(AudioEngineTest, ABufferEndCallbackMaySubmitTheNextBuffer)
{
  Open();
  const std::vector<int16_t> block(64, 1234);
  std::atomic<int> submitted{0};
  // The callback captures this variable by reference, so it must exist before the voice does. It
  // is read only when a buffer ends, by which time it has been assigned.
  SourceVoice* voice = nullptr;
  voice = engine->CreateSourceVoice(2.0f, [&](void*) {
    // fetch_add returns the count before the call, so the first three ends submit a buffer and the
    // fourth does not. With the one submitted below, four blocks of 64 play and the fifth is
    // silent.
    if (submitted.fetch_add(1) < 3)
      voice->SubmitSourceBuffer({block.data(), 64});
  });
  voice->SubmitSourceBuffer({block.data(), 64});
  voice->Start();
  // A buffer submitted from the callback plays from the next mixed block on.
  for (int i = 0; i < 5; ++i)
    clock->Advance(64);
  const auto out = Left();
  EXPECT_EQ(out[64 * 4 - 1], 1234);
  EXPECT_EQ(out[64 * 4], 0);
}

// The samples depend only on the voices, not on how the output is cut into
// blocks: one block or many of odd sizes give the same file, byte for byte.
TEST_F(AudioEngineTest, TheOutputDoesNotDependOnHowItIsCutIntoBlocks)
{
  const auto ramp = Ramp(300, 97);
  const auto loop = Ramp(37, -500);
  auto play = [&](const std::vector<int>& steps) {
    Open();
    SourceVoice* a = engine->CreateSourceVoice(2.0f);
    a->SubmitSourceBuffer({ramp.data(), 300});
    a->SubmitSourceBuffer({loop.data(), 37, 0, 0, 5, 20, 40});
    // Ratios that are not whole numbers leave the read position between two samples at block
    // edges, where a lost fraction would change the output.
    a->SetFrequencyRatio(0.73f);
    a->SetVolume(0.8f);
    a->Start();
    SourceVoice* b = engine->CreateSourceVoice(2.0f);
    b->SubmitSourceBuffer({loop.data(), 37, 0, 0, 0, 0, kLoopInfinite});
    b->SetFrequencyRatio(1.9f);
    b->Start();
    // Each list of steps adds up to 3000 frames; otherwise the files would differ in length and
    // could not be compared.
    for (const int frames : steps)
      clock->Advance(frames);
    // The engine is destroyed before the file is read, so that the sink has finished it. The next
    // run writes to the same path, so the bytes are returned as a copy.
    engine.reset();
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const auto whole = play({3000});
  EXPECT_EQ(play({1, 7, 130, 512, 1000, 1350}), whole);
  EXPECT_EQ(play(std::vector<int>(100, 30)), whole);
}

TEST_F(AudioEngineTest, StopPausesInPlaceAndStartContinues)
{
  Open();
  const auto s = Ramp(20);
  SourceVoice* voice = engine->CreateSourceVoice(2.0f);
  voice->SubmitSourceBuffer({s.data(), 20});
  voice->Start();
  clock->Advance(5);
  voice->Stop();
  clock->Advance(5);
  voice->Start();
  clock->Advance(5);
  // The five silent frames use up no source samples: the voice goes on with sample 5, value 500.
  const std::vector<int16_t> expected = {0, 100, 200, 300, 400, 0, 0, 0, 0, 0, 500, 600, 700, 800, 900};
  EXPECT_EQ(Left(), expected);
}

TEST_F(AudioEngineTest, TheOutputMatrixPlacesAMonoVoiceOnEachChannel)
{
  Open(0x3F);
  EXPECT_EQ(master->GetChannelMask(), 0x3Fu);
  EXPECT_EQ(master->GetChannelCount(), 6);
  const std::vector<int16_t> tone(10, 10000);
  SourceVoice* voice = engine->CreateSourceVoice(2.0f);
  const float levels[6] = {1.0f, 0.5f, 0.0f, 0.0f, 1.0f, 0.5f};
  ASSERT_TRUE(voice->SetOutputMatrix(1, 6, levels));
  const float tooMany[7] = {};
  // Seven levels do not match the six output channels. The refused call leaves the earlier matrix
  // in force, as the samples checked below show.
  EXPECT_FALSE(voice->SetOutputMatrix(1, 7, tooMany));
  voice->SubmitSourceBuffer({tone.data(), 10});
  voice->Start();
  clock->Advance(10);
  const WavContents wav = ReadWavFile(path);
  ASSERT_EQ(wav.channels, 6);
  const int16_t expected[6] = {10000, 5000, 0, 0, 10000, 5000};
  for (int c = 0; c < 6; ++c)
    EXPECT_EQ(wav.At(3, c), expected[c]) << c;
}

TEST_F(AudioEngineTest, BadBuffersAreRefused)
{
  Open();
  const auto s = Ramp(10);
  SourceVoice* voice = engine->CreateSourceVoice(2.0f);
  // A buffer needs samples, and its regions must lie inside it. The third entry begins at 10,
  // where the last index is 9; the fourth would end at 5 + 6 = 11 of 10 samples.
  const Buffer bad[] = {
      {nullptr, 10},
      {s.data(), 0},
      {s.data(), 10, 10},
      {s.data(), 10, 5, 6},
      {s.data(), 10, 0, 5, 4, 2, 1},  // loop ends past the play region
      {s.data(), 10, 6, 0, 0, 4, 1},  // loop ends before play begins
  };
  for (const Buffer& b : bad)
    EXPECT_FALSE(voice->SubmitSourceBuffer(b));
  EXPECT_EQ(voice->GetState().buffersQueued, 0u);
}

// Paced by the wall clock, the output asks for whole blocks (at most its
// lead), never for the few frames that fall due at each moment.
TEST(RealTimeOutput, AsksForWholeBlocks)
{
  NullSink sink;
  ASSERT_TRUE(sink.Open());
  for (const int block : {512, 512, 100, 512, 5000}) {
    const int frames = sink.WaitForRoom(block);
    // The lead is a fiftieth of a second, 882 frames at 44100 a second. Requests for 512 and 100
    // are granted whole, and 5000 is cut to the lead.
    EXPECT_EQ(frames, std::min(block, kSampleRate / 50)) << block;
    sink.Write(nullptr, frames);
  }
  sink.Close();
}

TEST(AudioEngineCreation, FailsWithoutAnOutputOrWhenItCannotOpen)
{
  SetSinkFactory([] { return nullptr; });
  // Without a sink there is no engine at all. A sink that cannot open is noticed later, when the
  // mastering voice is created, so the second engine below does exist.
  EXPECT_FALSE(Engine::Create());
  SetSinkFactory([] { return std::make_unique<WavSink>("/nonexistent-folder/x.wav"); });
  auto engine = Engine::Create();
  ASSERT_TRUE(engine);
  EXPECT_FALSE(engine->CreateMasteringVoice());
  EXPECT_FALSE(engine->CreateSourceVoice(2.0f)) << "no voices without a mastering voice";
  SetSinkFactory([] { return std::make_unique<NullSink>(); });
  engine = Engine::Create();
  MasteringVoice* master = engine->CreateMasteringVoice();
  ASSERT_TRUE(master);
  EXPECT_FALSE(engine->CreateMasteringVoice()) << "one mastering voice at a time";
  // Destroying the mastering voice frees the one place for it, and master must not be used after
  // this.
  master->Destroy();
  EXPECT_TRUE(engine->CreateMasteringVoice()) << "the output can be opened again";
}

} // namespace
