#pragma once
#include "Platform/Gfx/Device.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A device drawing into a small render target, with the vertex layout of the
// engine's simple geometry and a transform that takes vertex x and y in pixels.
namespace GfxTest {

using namespace Platform::Gfx;

struct Vertex {
  float x, y, z;
  uint8_t r, g, b, a;
  float u, v;
};
static_assert(sizeof(Vertex) == 24);

constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
  return r | (g << 8) | (b << 16) | (a << 24);
}
constexpr uint32_t kBlack = Rgba(0, 0, 0, 255);
constexpr uint32_t kWhite = Rgba(255, 255, 255, 255);

constexpr uint32_t Channel(uint32_t rgba, int c) { return (rgba >> (8 * c)) & 255; }

// round(x / 255) in integers: never a tie, 255 being odd.
constexpr uint32_t RoundDiv255(uint32_t x) { return (x + 127) / 255; }

// Where two pictures width pixels wide first differ ("x 3 y 7"), or "none",
// for a failure message.
std::string FirstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width);

class Rig {
public:
  // threads: raster threads of the device (0: one per core).
  Rig(int width, int height, unsigned threads = 0);

  void UsePrograms(const char* vertexProgram, const char* pixelProgram);
  void SetBlend(const BlendDesc& blend, const Float4& factor = {1, 1, 1, 1});
  void SetRasterizer(const RasterizerDesc& desc);
  void SetDepth(const DepthStencilDesc& desc);
  void SetSampler(Filter filter, AddressMode u, AddressMode v);
  void SetTexture(std::shared_ptr<Texture> texture, int slot = 0);
  void SetAlphaReference(float reference);
  void Clear(uint32_t rgba);
  void Draw(Topology topology, const std::vector<Vertex>& vertices);
  // A triangle list of vertices shared through 16-bit indices.
  void DrawIndexed(const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices);
  // Two triangles as a strip covering [x0, x1) × [y0, y1) with u, v from 0 to 1.
  void DrawRect(float x0, float y0, float x1, float y1, uint32_t rgba, float uMax = 1, float vMax = 1);

  uint32_t Pixel(int x, int y) const { return target->Texels()[y * target->Width() + x]; }
  // Every pixel of the target, row by row.
  std::vector<uint32_t> Pixels() const
  {
    const Texture& t = *target;
    return {t.Texels(), t.Texels() + static_cast<size_t>(t.Width()) * t.Height()};
  }
  std::shared_ptr<Texture> MakeTexture(int width, int height, const std::vector<uint32_t>& rgba);

  Device device;
  Context& context;
  std::shared_ptr<Texture> target, depth;

private:
  std::shared_ptr<Platform::Gfx::Buffer> m_transform, m_pixelConstants;
};

} // namespace GfxTest
