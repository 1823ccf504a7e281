#pragma once
#include <cstdint>

// Plain values shared by the graphics device, its context and the rasterizer.
namespace Platform::Gfx {

enum class Format : uint8_t {
  Unknown,
  R8G8B8A8_UNORM,
  B8G8R8A8_UNORM, // swap-chain buffers
  R8_UNORM,       // samples as (r, 0, 0, 1)
  BC1_UNORM,      // DXT1
  BC2_UNORM,      // DXT3
  BC3_UNORM,      // DXT5
  D24_UNORM_S8_UINT,
  // Index formats.
  R16_UINT,
  R32_UINT,
  // Vertex element formats.
  R32_FLOAT,
  R32G32_FLOAT,
  R32G32B32_FLOAT,
  R32G32B32A32_FLOAT,
  R8G8B8A8_UINT,
  R16G16_SINT,
  R16G16B16A16_SINT,
  R16G16_SNORM,
  R16G16B16A16_SNORM,
};

bool IsBlockCompressed(Format format);

enum class Usage : uint8_t { Default, Immutable, Dynamic, Staging };

enum BindFlags : uint32_t {
  BindVertexBuffer = 1,
  BindIndexBuffer = 2,
  BindConstantBuffer = 4,
  BindShaderResource = 8,
  BindRenderTarget = 32,
  BindDepthStencil = 64,
};

enum class Topology : uint8_t { LineList, LineStrip, TriangleList, TriangleStrip };

enum class BlendFactor : uint8_t {
  Zero,
  One,
  SrcAlpha,
  InvSrcAlpha,
  DestAlpha,
  InvDestAlpha,
  BlendFactor, // the constant colour given with the blend state
  InvBlendFactor,
};

enum ColorWrite : uint8_t { WriteRed = 1, WriteGreen = 2, WriteBlue = 4, WriteAlpha = 8, WriteAll = 15 };

// The operation is always addition: result = source × srcFactor + dest × destFactor.
struct BlendDesc {
  bool enable = false;
  BlendFactor srcColor = BlendFactor::One;
  BlendFactor destColor = BlendFactor::Zero;
  BlendFactor srcAlpha = BlendFactor::One;
  BlendFactor destAlpha = BlendFactor::Zero;
  uint8_t writeMask = WriteAll;

  bool operator==(const BlendDesc&) const = default;
};

enum class Comparison : uint8_t { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

// The stencil test is always off; the stencil bits are only cleared.
struct DepthStencilDesc {
  bool depthEnable = true;
  bool depthWrite = true;
  Comparison depthFunc = Comparison::Less;

  bool operator==(const DepthStencilDesc&) const = default;
};

enum class CullMode : uint8_t { None, Back };

// Faces are judged on the render target with y pointing down.
struct RasterizerDesc {
  CullMode cull = CullMode::Back;
  bool frontCounterClockwise = false;
  bool scissorEnable = false;

  bool operator==(const RasterizerDesc&) const = default;
};

enum class Filter : uint8_t { Point, Linear }; // for minification, magnification and mip selection alike
enum class AddressMode : uint8_t { Wrap, Mirror, Clamp };

struct SamplerDesc {
  Filter filter = Filter::Linear;
  AddressMode addressU = AddressMode::Clamp;
  AddressMode addressV = AddressMode::Clamp;

  bool operator==(const SamplerDesc&) const = default;
};

// Colour targets that are also shader resources may ask for their smaller
// levels to be made from the top one (Context::GenerateMips).
enum MiscFlags : uint32_t { MiscGenerateMips = 1 };

struct TextureDesc {
  int width = 0;
  int height = 0;
  int mipLevels = 1; // 0: every level down to 1 × 1
  Format format = Format::R8G8B8A8_UNORM;
  Usage usage = Usage::Default;
  uint32_t bindFlags = BindShaderResource;
  uint32_t miscFlags = 0;
};

struct BufferDesc {
  uint32_t byteWidth = 0;
  Usage usage = Usage::Default;
  uint32_t bindFlags = 0;
};

// Initial contents of one texture level or of a buffer.
struct SubresourceData {
  const void* data = nullptr;
  uint32_t rowPitch = 0; // bytes per row (per row of 4×4 blocks for compressed formats)
};

// One field of a vertex, matched by semantic to the inputs of a vertex program.
struct InputElement {
  const char* semanticName = nullptr;
  int semanticIndex = 0;
  Format format = Format::R32G32B32_FLOAT;
  uint32_t byteOffset = 0;
};

struct Viewport {
  float x = 0, y = 0, width = 0, height = 0;
  float minDepth = 0, maxDepth = 1;

  bool operator==(const Viewport&) const = default;
};

// Pixel rectangle, right and bottom exclusive.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;

  bool operator==(const Rect&) const = default;
};

struct Float4 {
  float r = 0, g = 0, b = 0, a = 0;

  bool operator==(const Float4&) const = default;
};

enum class MapMode : uint8_t { Read, WriteDiscard };

struct MappedSubresource {
  void* data = nullptr;
  uint32_t rowPitch = 0;
};

enum ClearFlags : uint32_t { ClearDepth = 1, ClearStencil = 2 };

enum class PresentResult : uint8_t { Ok, DeviceRemoved };

} // namespace Platform::Gfx
