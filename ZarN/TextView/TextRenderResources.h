#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "ZarN/ZMath.h"
#include "ZarN/ZShaderProgram.h"

namespace Platform::Gfx {
class Buffer;
struct BlendState;
} // namespace Platform::Gfx

namespace Zarn::Text {

// One corner of a text quad; the colour is premultiplied, red in the lowest
// byte.
struct TextVertex {
  float x = 0, y = 0, z = 0;
  float u = 0, v = 0;
  uint32_t color = 0;
};
static_assert(sizeof(TextVertex) == 24, "the text programs read 24-byte vertices");

// Batch kinds, each drawn by its own program pair.
constexpr int32_t kBatchAlpha = 0;    // glyph cache atlas coverage
constexpr int32_t kBatchColor = 1;    // a texture as it is
constexpr int32_t kBatchColorMul = 2; // a texture times the vertex colour
constexpr int32_t kBatchPlain = 3;    // no texture
constexpr int kBatchKinds = 4;

struct TextShader {
  std::unique_ptr<CShaderProgram> program;
  CShaderProgram::SVertexLayout layout;
  CShaderProgram::SConstantField* transform = nullptr;
  CShaderProgram::SConstantField* tint = nullptr;
  CShaderProgram::SConstantField* uvScale = nullptr;  // textured kinds only
  CShaderProgram::STextureBinding* texture = nullptr; // textured kinds only
  CShaderProgram::SDrawGeometry unitQuad;
};

struct TextBuffer {
  int32_t elementSize = 0; // bytes per index or vertex
  int32_t count = 0;
  std::shared_ptr<Platform::Gfx::Buffer> buffer;
};

// One draw call of a built text.
struct TextRenderBatch {
  const TextShader* shader = nullptr;
  TextBuffer vertices;
  CShaderProgram::SDrawGeometry draw;
  VideoMemory::CTextureBase* texture = nullptr; // not owned; null for plain quads
  int32_t indexCount = 0;
};

using TextRenderBatches = std::vector<TextRenderBatch>;

// What every text draw shares: the quad index buffer, a unit quad for plain
// rectangles and the four program pairs. One instance, in the text
// services; needs the render device and the program files.
class TextRenderResources {
public:
  static constexpr int kQuads = 16384;
  static constexpr int kMaxBatchVertices = 4 * kQuads;

  TextRenderResources();
  TextRenderResources(const TextRenderResources&) = delete;
  TextRenderResources& operator=(const TextRenderResources&) = delete;

  // A rectangle of pixels (x, y, width, height) in the premultiplied
  // colour, through the transform onto the current render target.
  void DrawRect(uint32_t color, const M4& transform, float x, float y, float width, float height);

  TextBuffer quadIndices;
  TextBuffer unitQuad;
  TextShader shaders[kBatchKinds];
  // Source one, destination one minus source alpha, for colour and alpha;
  // the second writes no alpha.
  std::shared_ptr<Platform::Gfx::BlendState> blend;
  std::shared_ptr<Platform::Gfx::BlendState> blendRgb;
  // The one of the two that the engine's colour write mask asks for.
  const std::shared_ptr<Platform::Gfx::BlendState>& CurrentBlend() const;
};

// Draws built batches in order through the transform (pixels in, pixels of
// the current render target out) with a tint colour. The batches' programs
// are those of the text services' resources.
void DrawTextBatches(const TextRenderBatches& batches, const M4& transform, uint32_t tint);

} // namespace Zarn::Text
