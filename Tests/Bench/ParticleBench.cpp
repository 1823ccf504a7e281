// A full emitter (16384 live particles): one frame's update, and turning it
// into filled render arrays.
#include "Platform/Particles/Particles.h"
#include "Tools/ParticleWriter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

namespace pp = Platform::Particles;

// Builds a particle file in memory, loads its one emitter and runs it forward until it is
// populated, so that the benchmarks start from a busy state. Each benchmark function owns its own
// emitter, created before the timed loop and released after it. One times only the update; the
// other leaves the emitter's time alone and repeats the prepare, register and fill steps on the
// same particles.
struct SFullEmitter {
  int file = 0;
  int emitter = 0;

  SFullEmitter()
  {
    pp::FileData data;
    data.atlases.push_back({"Sparks.png", ""});
    pp::EmitterDef def;
    def.name = "Full";
    def.loop = pp::LoopMode::Loop;
    pp::ParticleTypeDef type;
    type.rate = 20000.0f;
    type.life = 2000.0f;
    type.maxParticles = pp::kMaxParticlesPerType;
    type.speed = 100.0f;
    type.speedSpread = 50.0f;
    type.angleSpread = 360.0f;
    type.spinStart = 90.0f;
    def.types.push_back(type);
    data.root.emitters.push_back(def);
    const std::vector<uint8_t> bytes = Tools::MakeParticleFile(data);
    file = pp::Magic_OpenFileInMemory(bytes.data(), bytes.size());
    emitter = pp::Magic_LoadEmitter(file, "Full");
    pp::Magic_SetInterpolationMode(emitter, true);
    pp::Magic_EmitterToInterval1(emitter);
    pp::Magic_Update(emitter, 1000.0);
  }
  ~SFullEmitter()
  {
    // The emitter goes before the file it was loaded from, the reverse of the order in the
    // constructor.
    pp::Magic_UnloadEmitter(emitter);
    pp::Magic_CloseFile(file);
  }
};

void BM_ParticleUpdate(benchmark::State& state)
{
  SFullEmitter full;
  for (auto _ : state)
    benchmark::DoNotOptimize(pp::Magic_Update(full.emitter, 1000.0 / 60.0));
}
BENCHMARK(BM_ParticleUpdate);

void BM_ParticleRenderArrays(benchmark::State& state)
{
  SFullEmitter full;
  // Four vertices of 24 bytes for each of 16384 particles: 65536 vertices, the most a 16-bit index
  // can address.
  std::vector<uint8_t> vertices(65536 * 24);
  std::vector<uint16_t> indices(65536 / 4 * 6);
  for (auto _ : state) {
    pp::RenderingInfo info;
    const int arrays = pp::Magic_PrepareRenderArrays(full.emitter, &info);
    // The three vertex streams interleave in one buffer, starting at bytes 0, 12 and 16 of each
    // 24-byte vertex; the indices go to their own buffer, 2 bytes apart.
    pp::Magic_SetRenderArrayData(arrays, pp::kArrayNumberFirst, vertices.data(), 0, 24);
    pp::Magic_SetRenderArrayData(arrays, pp::kArrayNumberFirst + 1, vertices.data(), 12, 24);
    pp::Magic_SetRenderArrayData(arrays, pp::kArrayNumberFirst + 2, vertices.data(), 16, 24);
    pp::Magic_SetRenderArrayData(arrays, pp::kArrayNumberFirst + 3, indices.data(), 0, 2);
    pp::Magic_FillRenderArrays(arrays);
    benchmark::DoNotOptimize(vertices.data());
  }
}
BENCHMARK(BM_ParticleRenderArrays);

} // namespace
