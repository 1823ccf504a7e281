// 2,000 textured, alpha-blended 64×64 sprites into a 1280×720 target: our
// rasterizer against SDL2's software renderer drawing the same sprites. The
// ratio benchmark also draws them stretched to 96×96 (texels no longer one
// per pixel).
#include "Platform/Gfx/Device.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace Platform::Gfx;

constexpr int kWidth = 1280, kHeight = 720, kSprite = 64, kSprites = 2000;

struct Vertex {
  float x, y, z;
  uint8_t r, g, b, a;
  float u, v;
};

// A soft-edged disc: opaque centre, alpha fading to 0 at the rim.
std::vector<uint32_t> SpritePixels()
{
  std::vector<uint32_t> pixels(kSprite * kSprite);
  for (int y = 0; y < kSprite; ++y)
    for (int x = 0; x < kSprite; ++x) {
      const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
      const float d = std::sqrt(dx * dx + dy * dy) / 32.0f;
      const uint32_t a = d >= 1.0f ? 0 : static_cast<uint32_t>(255.0f * std::fmin(1.0f, (1.0f - d) * 3.0f));
      pixels[static_cast<size_t>(y * kSprite + x)] = static_cast<uint32_t>(x * 4) | (static_cast<uint32_t>(y * 4) << 8) |
                                                     (160u << 16) | (a << 24);
    }
  return pixels;
}

std::vector<std::pair<int, int>> SpritePositions(int size)
{
  std::vector<std::pair<int, int>> positions;
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int i = 0; i < kSprites; ++i) {
    const int x = static_cast<int>(next() % static_cast<uint32_t>(kWidth - size));
    const int y = static_cast<int>(next() % static_cast<uint32_t>(kHeight - size));
    positions.emplace_back(x, y);
  }
  return positions;
}

class OurSprites {
public:
  // size: the sprites' drawn width and height in pixels.
  explicit OurSprites(unsigned threads, int size = kSprite) : m_device(threads)
  {
    Context& c = m_device.ImmediateContext();
    TextureDesc desc;
    desc.width = kWidth;
    desc.height = kHeight;
    desc.bindFlags = BindRenderTarget | BindShaderResource;
    m_target = m_device.CreateTexture(desc, nullptr);
    const auto pixels = SpritePixels();
    desc.width = desc.height = kSprite;
    desc.bindFlags = BindShaderResource;
    const SubresourceData data{pixels.data(), kSprite * 4};
    auto sprite = m_device.CreateTexture(desc, &data);

    const auto vs = EncodeProgramFile(ProgramStage::Vertex, "SimpleGeometry_Tex_VS");
    const auto ps = EncodeProgramFile(ProgramStage::Pixel, "SimpleGeometry_Tex_PS");
    const InputElement elements[] = {{"POS", 0, Format::R32G32B32_FLOAT, 0},
                                     {"COL", 0, Format::R8G8B8A8_UNORM, 12},
                                     {"UV", 0, Format::R32G32_FLOAT, 16}};
    c.SetVertexShader(m_device.CreateVertexShader(vs.data(), vs.size()));
    c.SetPixelShader(m_device.CreatePixelShader(ps.data(), ps.size()));
    c.SetInputLayout(m_device.CreateInputLayout(elements, 3, vs.data(), vs.size()));

    float m[16] = {};
    m[0] = 2.0f / kWidth;
    m[5] = -2.0f / kHeight;
    m[10] = m[15] = 1.0f;
    m[12] = -1.0f;
    m[13] = 1.0f;
    c.SetVertexConstantBuffer(0, m_device.CreateBuffer({64, Usage::Dynamic, BindConstantBuffer}, m));

    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    for (const auto& [x, y] : SpritePositions(size)) {
      const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
      const float x1 = x0 + static_cast<float>(size), y1 = y0 + static_cast<float>(size);
      const auto base = static_cast<uint16_t>(vertices.size());
      vertices.push_back({x0, y1, 0, 255, 255, 255, 255, 0, 1});
      vertices.push_back({x1, y1, 0, 255, 255, 255, 255, 1, 1});
      vertices.push_back({x1, y0, 0, 255, 255, 255, 255, 1, 0});
      vertices.push_back({x0, y0, 0, 255, 255, 255, 255, 0, 0});
      for (const int i : {0, 1, 2, 2, 3, 0})
        indices.push_back(static_cast<uint16_t>(base + i));
    }
    c.SetVertexBuffer(m_device.CreateBuffer({static_cast<uint32_t>(vertices.size() * sizeof(Vertex)), Usage::Immutable,
                                             BindVertexBuffer},
                                            vertices.data()),
                      sizeof(Vertex), 0);
    c.SetIndexBuffer(m_device.CreateBuffer({static_cast<uint32_t>(indices.size() * 2), Usage::Immutable, BindIndexBuffer},
                                           indices.data()),
                     Format::R16_UINT, 0);
    m_indexCount = static_cast<uint32_t>(indices.size());
    c.SetTopology(Topology::TriangleList);
    c.SetShaderResource(0, sprite);
    c.SetSampler(0, m_device.CreateSamplerState({Filter::Point, AddressMode::Clamp, AddressMode::Clamp}));
    c.SetBlendState(m_device.CreateBlendState({true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::One,
                                               BlendFactor::Zero, WriteAll}),
                    {1, 1, 1, 1});
    c.SetRasterizerState(m_device.CreateRasterizerState({CullMode::None, true, false}));
    c.SetRenderTarget(m_target, nullptr);
    c.SetViewport({0, 0, kWidth, kHeight, 0, 1});
  }

  void Frame()
  {
    Context& c = m_device.ImmediateContext();
    c.ClearRenderTarget(*m_target, {0, 0, 0, 1});
    c.DrawIndexed(m_indexCount, 0, 0);
    benchmark::DoNotOptimize(m_target->Texels()[0]);
  }

private:
  Device m_device;
  std::shared_ptr<Texture> m_target;
  uint32_t m_indexCount = 0;
};

class SdlSprites {
public:
  explicit SdlSprites(int size = kSprite) : m_size(size)
  {
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    auto pixels = SpritePixels(); // R, G, B, A bytes: ABGR8888 as a 32-bit value
    SDL_Surface* sprite = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSprite, kSprite, 32, kSprite * 4,
                                                             SDL_PIXELFORMAT_ABGR8888);
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(sprite, SDL_PIXELFORMAT_ARGB8888, 0);
    m_texture = SDL_CreateTextureFromSurface(m_renderer, converted);
    SDL_FreeSurface(converted);
    SDL_FreeSurface(sprite);
    SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
    m_positions = SpritePositions(size);
  }
  ~SdlSprites()
  {
    SDL_DestroyTexture(m_texture);
    SDL_DestroyRenderer(m_renderer);
    SDL_FreeSurface(m_surface);
  }
  bool Ok() const { return m_texture != nullptr; }

  void Frame()
  {
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    for (const auto& [x, y] : m_positions) {
      const SDL_Rect dst{x, y, m_size, m_size};
      SDL_RenderCopy(m_renderer, m_texture, nullptr, &dst);
    }
    SDL_RenderFlush(m_renderer);
    benchmark::DoNotOptimize(static_cast<uint32_t*>(m_surface->pixels)[0]);
  }

private:
  SDL_Surface* m_surface = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_texture = nullptr;
  std::vector<std::pair<int, int>> m_positions;
  int m_size;
};

void SetSpriteRate(benchmark::State& state)
{
  state.counters["sprites/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSprites, benchmark::Counter::kIsRate);
}

// range(0): raster threads, 0 for one per core.
void BM_SpritesOurRasterizer(benchmark::State& state)
{
  OurSprites ours(static_cast<unsigned>(state.range(0)));
  for (auto _ : state)
    ours.Frame();
  SetSpriteRate(state);
}
BENCHMARK(BM_SpritesOurRasterizer)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SpritesSdlSoftwareRenderer(benchmark::State& state)
{
  SdlSprites sdl;
  if (!sdl.Ok()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  for (auto _ : state)
    sdl.Frame();
  SetSpriteRate(state);
}
BENCHMARK(BM_SpritesSdlSoftwareRenderer)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both in turn within each iteration; ratio = ours ÷ SDL's sprites per
// second. range(0): our raster threads, 0 for one per core; range(1): the
// sprites' drawn size.
void BM_SpritesOursVsSdlRatio(benchmark::State& state)
{
  const int size = static_cast<int>(state.range(1));
  OurSprites ours(static_cast<unsigned>(state.range(0)), size);
  SdlSprites sdl(size);
  if (!sdl.Ok()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  using Clock = std::chrono::steady_clock;
  double oursSeconds = 0, sdlSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    ours.Frame();
    const auto t1 = Clock::now();
    sdl.Frame();
    const auto t2 = Clock::now();
    oursSeconds += std::chrono::duration<double>(t1 - t0).count();
    sdlSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["ours_sprites/s"] = frames * kSprites / oursSeconds;
  state.counters["sdl_sprites/s"] = frames * kSprites / sdlSeconds;
  state.counters["ratio"] = sdlSeconds / oursSeconds;
}
BENCHMARK(BM_SpritesOursVsSdlRatio)
    ->ArgsProduct({{1, 0}, {kSprite, 96}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
