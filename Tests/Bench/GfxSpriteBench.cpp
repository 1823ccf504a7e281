// Textured, alpha-blended sprites into a 1280×720 target: our rasterizer
// against SDL2's software renderer drawing the same sprites, and against
// plain memory copies of the sprites' rows (the cost of moving the pixels at
// all). Sprites of 16, 64 and 256 pixels drawn one texel per pixel, and of
// 64 stretched to 96 (texels no longer one per pixel). Then one full-screen
// quad magnified from a small texture with linear filtering, against SDL2's
// linear stretch; and the dialogs' screen blur over the whole target.
#include "Platform/Gfx/Device.h"
#include "Platform/System/SdlLibrary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <iterator>
#include <vector>

// SDL's software renderer, opened as the program opens SDL; the functions
// the program itself calls are defined with it.
SR_SDL_FUNCTION(SDL_Surface*, SDL_CreateRGBSurfaceWithFormat,
                (Uint32 flags, int width, int height, int depth, Uint32 format), (flags, width, height, depth, format),
                nullptr)
SR_SDL_FUNCTION(SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom,
                (void* pixels, int width, int height, int depth, int pitch, Uint32 format),
                (pixels, width, height, depth, pitch, format), nullptr)
SR_SDL_FUNCTION(SDL_Renderer*, SDL_CreateSoftwareRenderer, (SDL_Surface * surface), (surface), nullptr)
SR_SDL_FUNCTION(SDL_Texture*, SDL_CreateTextureFromSurface, (SDL_Renderer * renderer, SDL_Surface* surface),
                (renderer, surface), nullptr)
SR_SDL_FUNCTION(int, SDL_RenderFlush, (SDL_Renderer * renderer), (renderer), -1)
SR_SDL_FUNCTION(int, SDL_SetRenderDrawColor, (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a),
                (renderer, r, g, b, a), -1)
SR_SDL_FUNCTION(int, SDL_SetTextureBlendMode, (SDL_Texture * texture, SDL_BlendMode blendMode), (texture, blendMode),
                -1)
SR_SDL_FUNCTION(int, SDL_SetTextureScaleMode, (SDL_Texture * texture, SDL_ScaleMode scaleMode), (texture, scaleMode),
                -1)

namespace {

using namespace Platform::Gfx;

constexpr int kWidth = 1280, kHeight = 720, kSprite = 64;

// Fewer of the largest, so that a frame stays within a few target-fulls.
int SpriteCount(int size)
{
  return size > 64 ? 250 : 2000;
}

struct Vertex {
  float x, y, z;
  uint8_t r, g, b, a;
  float u, v;
};

// A soft-edged ellipse: opaque centre, alpha fading to 0 at the rim.
std::vector<uint32_t> SpritePixels(int width, int height)
{
  std::vector<uint32_t> pixels(static_cast<size_t>(width * height));
  const float halfWidth = static_cast<float>(width) / 2.0f, halfHeight = static_cast<float>(height) / 2.0f;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - halfWidth) / halfWidth;
      const float dy = (static_cast<float>(y) + 0.5f - halfHeight) / halfHeight;
      const float d = std::sqrt(dx * dx + dy * dy);
      const uint32_t a = d >= 1.0f ? 0 : static_cast<uint32_t>(255.0f * std::fmin(1.0f, (1.0f - d) * 3.0f));
      pixels[static_cast<size_t>(y * width + x)] = static_cast<uint32_t>(x * 255 / width) |
                                                   (static_cast<uint32_t>(y * 255 / height) << 8) | (160u << 16) |
                                                   (a << 24);
    }
  return pixels;
}

// The ellipse's colours with every texel translucent: alpha from 40 to 220
// across and down, so that no group of pixels takes the opaque or clear
// shortcuts.
std::vector<uint32_t> TranslucentPixels(int width, int height)
{
  std::vector<uint32_t> pixels = SpritePixels(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto a = static_cast<uint32_t>(40 + 180 * (x + y) / (width + height - 2));
      uint32_t& p = pixels[static_cast<size_t>(y * width + x)];
      p = (p & 0x00FFFFFFu) | (a << 24);
    }
  return pixels;
}

// What a frame draws: quads of one texture, each at (x, y) drawn at w × h.
struct Scene {
  int textureWidth = kSprite, textureHeight = kSprite;
  Filter filter = Filter::Point;
  bool clear = true; // each frame on a cleared target
  bool translucent = false; // TranslucentPixels, not SpritePixels
  const char* pixelProgram = "SimpleGeometry_Tex_PS";
  struct Quad {
    int x, y, w, h;
  };
  std::vector<Quad> quads;
};

// Sprites of a texture's size in texels drawn at size pixels, scattered.
Scene SpriteScene(int texture, int size)
{
  Scene scene;
  scene.textureWidth = scene.textureHeight = texture;
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int i = 0; i < SpriteCount(size); ++i) {
    const int x = static_cast<int>(next() % static_cast<uint32_t>(kWidth - size));
    const int y = static_cast<int>(next() % static_cast<uint32_t>(kHeight - size));
    scene.quads.push_back({x, y, size, size});
  }
  return scene;
}

// The whole target from a 48 × 16 texture, linearly filtered: a stretched
// backdrop as the map and the levels draw them.
Scene StretchScene(bool translucent)
{
  Scene scene;
  scene.translucent = translucent;
  scene.textureWidth = 48;
  scene.textureHeight = 16;
  scene.filter = Filter::Linear;
  scene.clear = false; // the quad alone is timed
  scene.quads.push_back({0, 0, kWidth, kHeight});
  return scene;
}

class OurSprites {
public:
  OurSprites(unsigned threads, const Scene& scene) : m_device(threads)
  {
    Context& c = m_device.ImmediateContext();
    TextureDesc desc;
    desc.width = kWidth;
    desc.height = kHeight;
    desc.bindFlags = BindRenderTarget | BindShaderResource;
    m_target = m_device.CreateTexture(desc, nullptr);
    const auto pixels = scene.translucent ? TranslucentPixels(scene.textureWidth, scene.textureHeight)
                                          : SpritePixels(scene.textureWidth, scene.textureHeight);
    desc.width = static_cast<uint32_t>(scene.textureWidth);
    desc.height = static_cast<uint32_t>(scene.textureHeight);
    desc.bindFlags = BindShaderResource;
    const SubresourceData data{pixels.data(), static_cast<uint32_t>(scene.textureWidth) * 4};
    auto sprite = m_device.CreateTexture(desc, &data);

    const auto vs = EncodeProgramFile(ProgramStage::Vertex, "SimpleGeometry_Tex_VS");
    const auto ps = EncodeProgramFile(ProgramStage::Pixel, scene.pixelProgram);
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
    for (const Scene::Quad& q : scene.quads) {
      const float x0 = static_cast<float>(q.x), y0 = static_cast<float>(q.y);
      const float x1 = x0 + static_cast<float>(q.w), y1 = y0 + static_cast<float>(q.h);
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
    c.SetSampler(0, m_device.CreateSamplerState({scene.filter, AddressMode::Clamp, AddressMode::Clamp}));
    c.SetBlendState(m_device.CreateBlendState({true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::One,
                                               BlendFactor::Zero, WriteAll}),
                    {1, 1, 1, 1});
    c.SetRasterizerState(m_device.CreateRasterizerState({CullMode::None, true, false}));
    c.SetRenderTarget(m_target, nullptr);
    c.SetViewport({0, 0, kWidth, kHeight, 0, 1});
    c.ClearRenderTarget(*m_target, {0, 0, 0, 1});
    m_clear = scene.clear;
  }

  // The blur's constants: its amount, then a texel's width and height.
  void SetBlurAmount(float amount, const Scene& scene)
  {
    const float constants[4] = {amount, 1.0f / static_cast<float>(scene.textureWidth),
                                1.0f / static_cast<float>(scene.textureHeight), 0.0f};
    m_device.ImmediateContext().SetPixelConstantBuffer(
        0, m_device.CreateBuffer({16, Usage::Dynamic, BindConstantBuffer}, constants));
  }

  void Frame()
  {
    Context& c = m_device.ImmediateContext();
    if (m_clear)
      c.ClearRenderTarget(*m_target, {0, 0, 0, 1});
    c.DrawIndexed(m_indexCount, 0, 0);
    benchmark::DoNotOptimize(m_target->Texels()[0]);
  }

private:
  Device m_device;
  std::shared_ptr<Texture> m_target;
  uint32_t m_indexCount = 0;
  bool m_clear = true;
};

class SdlSprites {
public:
  explicit SdlSprites(const Scene& scene) : m_scene(scene)
  {
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    // R, G, B, A bytes: ABGR8888 as a 32-bit value
    auto pixels = scene.translucent ? TranslucentPixels(scene.textureWidth, scene.textureHeight)
                                    : SpritePixels(scene.textureWidth, scene.textureHeight);
    SDL_Surface* sprite = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), scene.textureWidth, scene.textureHeight,
                                                             32, scene.textureWidth * 4, SDL_PIXELFORMAT_ABGR8888);
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(sprite, SDL_PIXELFORMAT_ARGB8888, 0);
    m_texture = SDL_CreateTextureFromSurface(m_renderer, converted);
    SDL_FreeSurface(converted);
    SDL_FreeSurface(sprite);
    SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(m_texture, scene.filter == Filter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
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
    if (m_scene.clear) {
      SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
      SDL_RenderClear(m_renderer);
    }
    for (const Scene::Quad& q : m_scene.quads) {
      const SDL_Rect dst{q.x, q.y, q.w, q.h};
      SDL_RenderCopy(m_renderer, m_texture, nullptr, &dst);
    }
    SDL_RenderFlush(m_renderer);
    benchmark::DoNotOptimize(static_cast<uint32_t*>(m_surface->pixels)[0]);
  }

private:
  SDL_Surface* m_surface = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_texture = nullptr;
  Scene m_scene;
};

// The same sprites' texel rows copied into the target, one memcpy per row on
// one thread: no blending, no conversion.
class CopiedSprites {
public:
  explicit CopiedSprites(int size) : m_size(size), m_pixels(SpritePixels(size, size)),
    m_scene(SpriteScene(size, size)), m_target(static_cast<size_t>(kWidth) * kHeight)
  {
  }

  void Frame()
  {
    std::fill(m_target.begin(), m_target.end(), 0xFF000000u);
    const size_t rowBytes = static_cast<size_t>(m_size) * 4;
    for (const Scene::Quad& q : m_scene.quads)
      for (int row = 0; row < m_size; ++row)
        std::memcpy(&m_target[static_cast<size_t>(q.y + row) * kWidth + static_cast<size_t>(q.x)],
                    &m_pixels[static_cast<size_t>(row) * m_size], rowBytes);
    benchmark::DoNotOptimize(m_target.data());
    benchmark::ClobberMemory();
  }

private:
  int m_size;
  std::vector<uint32_t> m_pixels;
  Scene m_scene;
  std::vector<uint32_t> m_target;
};

// Wall-clock and processor time (all threads) of one frame.
struct Cost {
  double wall = 0, cpu = 0;
  Cost& operator+=(const Cost& o)
  {
    wall += o.wall;
    cpu += o.cpu;
    return *this;
  }
};

double ProcessCpuSeconds()
{
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

template <class Drawing>
Cost Measure(Drawing& drawing)
{
  const auto t0 = std::chrono::steady_clock::now();
  const double c0 = ProcessCpuSeconds();
  drawing.Frame();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), ProcessCpuSeconds() - c0};
}

// range(0): our raster threads, 0 for one per core.
void BM_SpritesOurRasterizer(benchmark::State& state)
{
  OurSprites ours(static_cast<unsigned>(state.range(0)), SpriteScene(kSprite, kSprite));
  for (auto _ : state)
    ours.Frame();
  state.counters["sprites/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * SpriteCount(kSprite), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpritesOurRasterizer)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// All three in turn within each iteration, so that the ratios compare
// like with like on a machine whose speed varies:
//   vs_sdl  = SDL's time ÷ ours (above 1: we are faster),
//   vs_copy = our time ÷ the copies' (the goal: near 1),
// in wall-clock time, and as cpu_vs_sdl and cpu_vs_copy in processor time
// summed over our threads (on a busy machine the wall clock says little).
// range(0): our raster threads, 0 for one per core; range(1): the texture's
// size; range(2): the drawn size.
void BM_SpritesRatios(benchmark::State& state)
{
  const int texture = static_cast<int>(state.range(1)), size = static_cast<int>(state.range(2));
  OurSprites ours(static_cast<unsigned>(state.range(0)), SpriteScene(texture, size));
  SdlSprites sdl(SpriteScene(texture, size));
  CopiedSprites copies(size);
  if (!sdl.Ok()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  Cost oursCost, sdlCost, copyCost;
  for (auto _ : state) {
    oursCost += Measure(ours);
    sdlCost += Measure(sdl);
    copyCost += Measure(copies);
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = oursCost.wall / frames * 1000.0;
  state.counters["sdl_ms"] = sdlCost.wall / frames * 1000.0;
  state.counters["copy_ms"] = copyCost.wall / frames * 1000.0;
  state.counters["vs_sdl"] = sdlCost.wall / oursCost.wall;
  state.counters["vs_copy"] = oursCost.wall / copyCost.wall;
  // Ours beyond the copies: both clear the same target, whose cost moves
  // from one run of the program to the next, and vs_copy with it.
  state.counters["beyond_copy_ms"] = (oursCost.wall - copyCost.wall) / frames * 1000.0;
  state.counters["cpu_vs_sdl"] = sdlCost.cpu / oursCost.cpu;
  state.counters["cpu_vs_copy"] = oursCost.cpu / copyCost.cpu;
}
BENCHMARK(BM_SpritesRatios)
    ->ArgNames({"threads", "texture", "size"})
    ->ArgsProduct({{1, 0}, {16}, {16}})
    ->ArgsProduct({{1, 0}, {64}, {64, 96}})
    ->ArgsProduct({{1, 0}, {256}, {256}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The full-screen quad magnified from 48 × 16 texels, linearly filtered and
// alpha-blended, ours and SDL2's in turn within each iteration: ns_per_pixel
// of each (wall clock; cpu_ns_per_pixel sums our threads' time) and vs_sdl =
// SDL's time ÷ ours. range(0): our raster threads, 0 for one per core;
// range(1): 1 for a texture translucent throughout (TranslucentPixels).
void BM_StretchRatios(benchmark::State& state)
{
  const Scene scene = StretchScene(state.range(1) != 0);
  OurSprites ours(static_cast<unsigned>(state.range(0)), scene);
  SdlSprites sdl(scene);
  if (!sdl.Ok()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  Cost oursCost, sdlCost;
  for (auto _ : state) {
    oursCost += Measure(ours);
    sdlCost += Measure(sdl);
  }
  const double pixels = static_cast<double>(state.iterations()) * kWidth * kHeight;
  state.counters["ns_per_pixel"] = oursCost.wall / pixels * 1e9;
  state.counters["cpu_ns_per_pixel"] = oursCost.cpu / pixels * 1e9;
  state.counters["sdl_ns_per_pixel"] = sdlCost.wall / pixels * 1e9;
  state.counters["vs_sdl"] = sdlCost.wall / oursCost.wall;
}
BENCHMARK(BM_StretchRatios)
    ->ArgNames({"threads", "translucent"})
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The dialogs' screen blur of a captured 1280 × 720 screen, drawn over the
// whole target on one thread at the amounts a transition passes through on
// its way to 4 texels: worst_ms is the dearest of them, mean_ms their mean.
// The blur alone; BM_DialogOpenFrame times the whole frames of a transition.
void BM_BlurFrame(benchmark::State& state)
{
  Scene scene;
  scene.textureWidth = kWidth;
  scene.textureHeight = kHeight;
  scene.filter = Filter::Linear;
  scene.pixelProgram = "BlurShader_PS";
  scene.clear = false;
  scene.quads.push_back({0, 0, kWidth, kHeight});
  OurSprites ours(1, scene);
  const float amounts[] = {0.35f, 1.2f, 2.05f, 2.9f, 3.55f, 3.95f};
  std::vector<double> seconds(std::size(amounts));
  for (auto _ : state)
    for (size_t i = 0; i < std::size(amounts); ++i) {
      ours.SetBlurAmount(amounts[i], scene);
      seconds[i] += Measure(ours).wall;
    }
  const double frames = static_cast<double>(state.iterations());
  double total = 0;
  for (const double s : seconds)
    total += s;
  state.counters["worst_ms"] = *std::max_element(seconds.begin(), seconds.end()) / frames * 1000.0;
  state.counters["mean_ms"] = total / static_cast<double>(seconds.size()) / frames * 1000.0;
}
BENCHMARK(BM_BlurFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
