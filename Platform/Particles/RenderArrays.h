#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform::Particles {

class Emitter;

// What a prepared set of render arrays holds.
struct RenderingInfo {
  int32_t particles;
  int32_t vertices; // four per particle
  int32_t indices;  // six per particle
  uint32_t flags;   // kRenderColour
  int32_t textureLayers;
};
constexpr uint32_t kRenderColour = 1; // the vertices carry a colour array

enum RenderArrayKind : int32_t {
  kArrayVertices = 0,
  kArrayPosition = 1, // x, y floats
  kArrayColour = 2,   // red, green, blue, alpha bytes
  kArrayTexture = 3,  // u, v floats; v counts down from the image's top edge
  kArrayIndices = 4,  // 16-bit vertex numbers, two triangles per particle
};

// Array numbers: 0 describes the vertices as a whole, 1 the indices; the
// arrays to fill follow from 2 in the order position, colour, texture
// coordinates, indices.
constexpr int kArrayNumberVertexInfo = 0;
constexpr int kArrayNumberIndexInfo = 1;
constexpr int kArrayNumberFirst = 2;

struct RenderArrayData {
  int32_t kind;
  int32_t layer; // texture layer of a texture-coordinate array
  int32_t count;
  int32_t elementSize; // bytes
};

struct RenderBatch {
  int32_t firstIndex;
  int32_t indexCount;
};

enum RenderStateKind : int32_t {
  kStateBlend = 0,   // 0 alpha blending, 1 additive
  kStateTexture = 2, // static atlas number over all open files
};

struct RenderState {
  int32_t kind;
  int32_t value;
};

// An emitter's particles turned into sprite quads, copied into the caller's
// buffers, and split into batches that share render states.
class RenderArrays {
public:
  // yUp: whether the library's y axis points up on screen, which decides
  // which quad edge shows the top of the frame.
  void Prepare(const Emitter& emitter, int atlasBase, bool yUp, RenderingInfo& info);

  bool GetData(int number, RenderArrayData& data) const;
  bool SetData(int number, void* buffer, int offset, int stride);
  // Writes every array that has a buffer.
  void Fill() const;

  // Each batch restarts the render states it is drawn with.
  bool NextBatch(RenderBatch& batch);
  bool NextState(RenderState& state);

private:
  static constexpr int kFillArrays = 4;
  struct Target {
    uint8_t* buffer = nullptr;
    int offset = 0;
    int stride = 0;
  };
  struct Batch {
    RenderBatch range;
    std::vector<RenderState> states;
  };

  int ArrayCount(int fill) const;

  std::vector<float> m_positions;
  std::vector<uint8_t> m_colours;
  std::vector<float> m_uvs;
  std::vector<uint16_t> m_indices;
  std::vector<Batch> m_batches;
  size_t m_nextBatch = 0;
  size_t m_nextState = 0;
  Target m_targets[kFillArrays];
};

} // namespace Platform::Particles
