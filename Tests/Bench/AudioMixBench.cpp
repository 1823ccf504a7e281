/*
 * Measures mixing cost by stepping a clock by hand into a null sink, so the speed of a real audio
 * device plays no part.
 */
#include <benchmark/benchmark.h>

#include "Platform/Audio/AudioEngine.h"
#include "Platform/Audio/NullSink.h"

#include <cmath>

namespace {

using namespace Platform::Audio;

// One second of output with every one of 24 voices playing, resampled.
void BM_MixTwentyFourVoices(benchmark::State& state)
{
  auto clock = std::make_shared<StepClock>();
  SetSinkFactory([clock] { return std::make_unique<NullSink>(0x3F, clock); });
  auto engine = Engine::Create();
  engine->CreateMasteringVoice();
  std::vector<int16_t> tone(kSampleRate);
  for (size_t i = 0; i < tone.size(); ++i)
    tone[i] = int16_t(8000 * std::sin(double(i) * 0.05));
  for (int v = 0; v < 24; ++v) {
    SourceVoice* voice = engine->CreateSourceVoice(2.0f);
    voice->SubmitSourceBuffer({tone.data(), uint32_t(tone.size()), 0, 0, 0, 0, kLoopInfinite});
    // The ratios differ per voice: 0.5 for voice 0, 1.0 for voice 12, about 1.46 for voice 23.
    voice->SetFrequencyRatio(0.5f + float(v) / 24.0f);
    voice->Start();
  }
  for (auto _ : state)
    clock->Advance(kSampleRate);
  // The engine goes first, while the tone its voices were given still exists.
  engine.reset();
  SetSinkFactory({});
}
BENCHMARK(BM_MixTwentyFourVoices)->Unit(benchmark::kMillisecond);

} // namespace
