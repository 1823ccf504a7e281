// Kept frames against drawing whole: a 1280×720 frame of sprite draws, one
// draw call each, of which one in fifty (or as many as asked) moves a pixel
// every frame (guests walking through a kitchen), drawn into a target keeping its frames and
// into one that does not, in turn within each iteration.
#include "Platform/Gfx/Device.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace Platform::Gfx;

constexpr int kKeptWidth = 1280, kKeptHeight = 720, kKeptSprite = 24;

struct KeptVertex {
  float x, y, z;
  uint8_t r, g, b, a;
  float u, v;
};

class KeptSprites {
public:
  KeptSprites(unsigned threads, int sprites, int moving, bool keep)
      : m_device(threads), m_sprites(sprites), m_moving(moving)
  {
    Context& c = m_device.ImmediateContext();
    TextureDesc desc;
    desc.width = kKeptWidth;
    desc.height = kKeptHeight;
    desc.bindFlags = BindRenderTarget | BindShaderResource;
    m_target = m_device.CreateTexture(desc, nullptr);
    if (keep)
      m_target->KeepFrames();
    std::vector<uint32_t> texels(static_cast<size_t>(kKeptSprite) * kKeptSprite);
    for (size_t i = 0; i < texels.size(); ++i)
      texels[i] = static_cast<uint32_t>(i * 2654435761u) | (i % 3 ? 0xFF000000u : 0x80000000u);
    desc.width = desc.height = kKeptSprite;
    desc.bindFlags = BindShaderResource;
    const SubresourceData data{texels.data(), kKeptSprite * 4};
    c.SetShaderResource(0, m_device.CreateTexture(desc, &data));

    const auto vs = EncodeProgramFile(ProgramStage::Vertex, "SimpleGeometry_Tex_VS");
    const auto ps = EncodeProgramFile(ProgramStage::Pixel, "SimpleGeometry_Tex_PS");
    const InputElement elements[] = {{"POS", 0, Format::R32G32B32_FLOAT, 0},
                                     {"COL", 0, Format::R8G8B8A8_UNORM, 12},
                                     {"UV", 0, Format::R32G32_FLOAT, 16}};
    c.SetVertexShader(m_device.CreateVertexShader(vs.data(), vs.size()));
    c.SetPixelShader(m_device.CreatePixelShader(ps.data(), ps.size()));
    c.SetInputLayout(m_device.CreateInputLayout(elements, 3, vs.data(), vs.size()));
    float m[16] = {};
    m[0] = 2.0f / kKeptWidth;
    m[5] = -2.0f / kKeptHeight;
    m[10] = m[15] = 1.0f;
    m[12] = -1.0f;
    m[13] = 1.0f;
    c.SetVertexConstantBuffer(0, m_device.CreateBuffer({64, Usage::Dynamic, BindConstantBuffer}, m));
    std::vector<uint16_t> indices;
    for (const int i : {0, 1, 2, 2, 3, 0})
      indices.push_back(static_cast<uint16_t>(i));
    c.SetIndexBuffer(m_device.CreateBuffer({12, Usage::Immutable, BindIndexBuffer}, indices.data()),
                     Format::R16_UINT, 0);
    m_vertices = m_device.CreateBuffer(
        {static_cast<uint32_t>(sprites * 4 * sizeof(KeptVertex)), Usage::Dynamic, BindVertexBuffer}, nullptr);
    c.SetTopology(Topology::TriangleList);
    c.SetSampler(0, m_device.CreateSamplerState({Filter::Point, AddressMode::Clamp, AddressMode::Clamp}));
    c.SetBlendState(m_device.CreateBlendState({true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::One,
                                               BlendFactor::Zero, WriteAll}),
                    {1, 1, 1, 1});
    c.SetRasterizerState(m_device.CreateRasterizerState({CullMode::None, true, false}));
    c.SetRenderTarget(m_target, nullptr);
    c.SetViewport({0, 0, kKeptWidth, kKeptHeight, 0, 1});
    uint32_t seed = 4711;
    for (int i = 0; i < sprites; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const int x = static_cast<int>((seed >> 8) % (kKeptWidth - 2 * kKeptSprite));
      seed = seed * 1664525u + 1013904223u;
      const int y = static_cast<int>((seed >> 8) % (kKeptHeight - kKeptSprite));
      m_places.push_back({x, y});
    }
  }

  void Frame()
  {
    Context& c = m_device.ImmediateContext();
    ++m_frame;
    MappedSubresource mapped;
    c.Map(*m_vertices, MapMode::WriteDiscard, mapped);
    auto* out = static_cast<KeptVertex*>(mapped.data);
    for (int i = 0; i < m_sprites; ++i) {
      const int walk = i % m_moving == 0 ? m_frame % kKeptSprite : 0;
      const float x0 = static_cast<float>(m_places[static_cast<size_t>(i)].first + walk);
      const float y0 = static_cast<float>(m_places[static_cast<size_t>(i)].second);
      const float x1 = x0 + kKeptSprite, y1 = y0 + kKeptSprite;
      out[4 * i + 0] = {x0, y1, 0, 255, 255, 255, 255, 0, 1};
      out[4 * i + 1] = {x1, y1, 0, 255, 255, 255, 255, 1, 1};
      out[4 * i + 2] = {x1, y0, 0, 255, 255, 255, 255, 1, 0};
      out[4 * i + 3] = {x0, y0, 0, 255, 255, 255, 255, 0, 0};
    }
    c.Unmap(*m_vertices);
    c.SetVertexBuffer(m_vertices, sizeof(KeptVertex), 0);
    c.ClearRenderTarget(*m_target, {0.1f, 0.2f, 0.3f, 1});
    for (int i = 0; i < m_sprites; ++i)
      c.DrawIndexed(6, 0, 4 * i);
    c.FinishFrame(*m_target);
    benchmark::DoNotOptimize(static_cast<const Texture&>(*m_target).Texels()[0]);
  }

  const Context& Drawn() { return m_device.ImmediateContext(); }

private:
  Device m_device;
  int m_sprites;
  int m_moving; // one sprite in this many moves
  std::shared_ptr<Texture> m_target;
  std::shared_ptr<Buffer> m_vertices;
  std::vector<std::pair<int, int>> m_places;
  int m_frame = 0;
};

double KeptCpuSeconds()
{
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The kept and the whole frames drawn by functions of their own (never
// folded into one), whose instructions callgrind then counts apart.
[[gnu::noinline, gnu::noipa]] void DrawKeptFrame(KeptSprites& sprites) { sprites.Frame(); }
[[gnu::noinline, gnu::noipa]] void DrawWholeFrame(KeptSprites& sprites) { sprites.Frame(); }

// kept_ms and whole_ms per frame (wall clock), and kept_vs_whole, the kept
// frame's processor time over the whole one's (the goal: never above 1);
// held_back and compared: draws held back and compared per kept frame.
// range(0): raster threads, 0 for one per core; range(1): sprite draws;
// range(2): one sprite in this many moves.
void BM_KeptFramesVsWhole(benchmark::State& state)
{
  const unsigned threads = static_cast<unsigned>(state.range(0));
  const int sprites = static_cast<int>(state.range(1));
  const int moving = static_cast<int>(state.range(2));
  KeptSprites kept(threads, sprites, moving, true), whole(threads, sprites, moving, false);
  kept.Frame(); // the first kept frame is drawn whole
  double keptWall = 0, wholeWall = 0, keptCpu = 0, wholeCpu = 0;
  for (auto _ : state) {
    for (auto [draw, sprites, wall, cpu] : {std::tuple{&DrawKeptFrame, &kept, &keptWall, &keptCpu},
                                            std::tuple{&DrawWholeFrame, &whole, &wholeWall, &wholeCpu}}) {
      const auto t0 = std::chrono::steady_clock::now();
      const double c0 = KeptCpuSeconds();
      draw(*sprites);
      *cpu += KeptCpuSeconds() - c0;
      *wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["kept_ms"] = keptWall / frames * 1000.0;
  state.counters["whole_ms"] = wholeWall / frames * 1000.0;
  state.counters["kept_vs_whole"] = keptCpu / wholeCpu;
  state.counters["held_back"] = static_cast<double>(kept.Drawn().DrawsHeldBack()) / (frames + 1);
  state.counters["compared"] = static_cast<double>(kept.Drawn().DrawsCompared()) / (frames + 1);
}
BENCHMARK(BM_KeptFramesVsWhole)
    ->ArgNames({"threads", "draws", "moving"})
    ->ArgsProduct({{1, 0}, {100, 400, 1600, 3200, 10000}, {50}})
    // Many draws changing, where keeping must not cost more than it saves.
    ->ArgsProduct({{1, 0}, {3200, 10000}, {5, 10, 20}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
