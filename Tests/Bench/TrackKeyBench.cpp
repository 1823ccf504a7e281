// Sampling a long float track at increasing times, with the per-binding cursor
// and without it (every look-up walks from the first key).
#include "ZarN/Animation/ZA_Tracks.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Zarn::Animation;

CTrack<float> MakeTrack(int keys)
{
  CTrack<float> track;
  for (int i = 0; i < keys; ++i) {
    track.keys.push_back({i * 0.1f, 1.0f});
    track.values.push_back(static_cast<float>(i));
  }
  track.ComputeSpans();
  return track;
}

void SampleTrack(benchmark::State& state, bool withCursor)
{
  const CTrack<float> track = MakeTrack(static_cast<int>(state.range(0)));
  const float end = track.keys.back().time;
  float t = 0.0f;
  int cursor = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Sample(track, t, withCursor ? &cursor : nullptr));
    t += 0.016f;
    if (t > end) {
      t = 0.0f;
      cursor = 0;
    }
  }
}

void BM_SampleWithCursor(benchmark::State& state) { SampleTrack(state, true); }
void BM_SampleWithoutCursor(benchmark::State& state) { SampleTrack(state, false); }

BENCHMARK(BM_SampleWithCursor)->Arg(16)->Arg(1024);
BENCHMARK(BM_SampleWithoutCursor)->Arg(16)->Arg(1024);

} // namespace
