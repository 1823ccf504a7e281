#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/WavReader.h"

#include "Platform/Audio/NullSink.h"
#include "Platform/Audio/Pacer.h"
#include "Platform/Audio/WavSink.h"
#include "Platform/System/Counter.h"
#include "ZarN/ZAudio.h"
#include "ZarN/ZAudioController.h"
#include "ZarN/ZCore.h"

// Audio tests run on a counter that ticks once per output sample and on a
// WAV sink that mixes only as far as the test advances it.
class AudioTest : public ::testing::Test {
protected:
  static constexpr uint64_t kTicksPerSecond = 44100;

  void SetUp() override
  {
    Zarn::ResetEngineStateForTests();
    dir = MakeTestDir(std::string("Audio_") + ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
                      "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Platform::System::SetCounterSource([this](uint64_t& v) { v = now; return true; },
                                       [](uint64_t& f) { f = kTicksPerSecond; return true; });
    Zarn::InitTimer();
    UseWavOutput(0x3);
  }
  void TearDown() override
  {
    Zarn::ResetEngineStateForTests();
    Platform::System::SetCounterSource({}, {});
    Platform::Audio::SetSinkFactory([] { return std::make_unique<Platform::Audio::NullSink>(); });
  }

  void UseWavOutput(uint32_t channelMask)
  {
    wavPath = dir + "/out.wav";
    Platform::Audio::SetSinkFactory([this, channelMask] {
      return std::make_unique<Platform::Audio::WavSink>(wavPath, channelMask, clock);
    });
  }
  // Starts the engine as the program does, with the fade-in already done.
  void StartEngine()
  {
    Zarn::Init();
    ASSERT_TRUE(Zarn::IsAudioStarted());
    FinishFade();
  }
  static void FinishFade()
  {
    Zarn::g_AudioOutput.masterLevel = 1.0f;
    Zarn::g_AudioOutput.master->SetVolume(1.0f);
  }
  // Mixes ahead as a device does, then moves the clock on as far and runs
  // the controller's update.
  void Play(uint64_t samples, uint64_t step = 1024)
  {
    for (uint64_t done = 0; done < samples;) {
      const uint64_t n = std::min(step, samples - done);
      clock->Advance(int(n));
      now += n;
      Zarn::UpdateAudio();
      done += n;
    }
  }
  Zarn::CSound* LoadWavSound(const std::string& name, const std::vector<int16_t>& samples, bool looped = false,
                             int sampleRate = 44100);
  WavContents Output() const { return ReadWavFile(wavPath); }

  uint64_t now = 1000;
  std::shared_ptr<Platform::Audio::StepClock> clock = std::make_shared<Platform::Audio::StepClock>();
  std::string dir;
  std::string wavPath;
  ScopedDiskVolume disk;
};

inline std::vector<int16_t> SineTone(int count, double frequency, double amplitude, int sampleRate = 44100)
{
  std::vector<int16_t> s(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    s[size_t(i)] = int16_t(std::lround(amplitude * std::sin(2.0 * M_PI * frequency * i / sampleRate)));
  return s;
}

inline std::vector<int16_t> Ramp(int count, int step = 1)
{
  std::vector<int16_t> s(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    s[size_t(i)] = int16_t((i * step) % 30000);
  return s;
}

// One link of a chained Ogg Vorbis file: a tone, the same on every channel.
struct SOggLink {
  int samples; // per channel
  int channels;
  int rate;
};

// Writes the links one after another, each its own logical stream.
void WriteOggChain(const std::string& path, const std::vector<SOggLink>& links);

// The first channel of every link as libvorbisfile hands it out, each link
// brought to outputRate by the engine's rate converter.
std::vector<int16_t> ReferenceOggDecode(const std::string& path, int outputRate);
