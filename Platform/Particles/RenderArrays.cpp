/*
 * Turns an emitter's live particles into sprite quads kept in vectors, then copies them into
 * buffers the caller describes. Prepare comes first: it rebuilds the vectors, forgets the caller's
 * buffers and rewinds the batch walk. GetData then gives the counts and element sizes, SetData
 * names a buffer for one array, and Fill copies. NextBatch and NextState step through the draw
 * ranges with two shared cursors, so a batch is fetched before its states.
 */
#include "Platform/Particles/RenderArrays.h"

#include "Platform/Particles/Emitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform::Particles {

namespace {

// A quad takes four vertices and indices are 16-bit, so 16384 particles use vertex numbers 0 to
// 65535; one more would wrap round to vertex 0.
constexpr size_t kMaxDrawnParticles = 65536 / 4;
constexpr int kElementSize[] = {8, 4, 8, 2}; // position, colour, texture, indices
constexpr int32_t kFillKind[] = {kArrayPosition, kArrayColour, kArrayTexture, kArrayIndices};

} // namespace

void RenderArrays::Prepare(const Emitter& emitter, int atlasBase, bool yUp, RenderingInfo& info)
{
  m_positions.clear();
  m_colours.clear();
  m_uvs.clear();
  m_indices.clear();
  m_batches.clear();
  m_nextBatch = m_nextState = 0;
  // Dropping the old targets means SetData is needed again after each Prepare before Fill writes
  // anything.
  for (Target& target : m_targets)
    target = Target();

  const EmitterDef& def = emitter.Def();
  const size_t particles = std::min(emitter.ParticleCount(), kMaxDrawnParticles);
  m_positions.reserve(particles * 8);
  m_colours.reserve(particles * 16);
  m_uvs.reserve(particles * 8);
  m_indices.reserve(particles * 6);
  size_t drawn = 0;
  for (size_t t = 0; t < def.types.size(); ++t) {
    const ParticleTypeDef& type = def.types[t];
    const std::vector<RenderState> states = {{kStateBlend, int32_t(type.blend)},
                                             {kStateTexture, atlasBase + type.atlas}};
    // Frame corners in quad order: top left, top right, bottom right, bottom
    // left; v stays counted from the image's top (the host turns it over for
    // textures whose first row is the picture's bottom).
    const float top = type.frame[1], bottom = type.frame[3];
    const float u[4] = {type.frame[0], type.frame[2], type.frame[2], type.frame[0]};
    const float v[4] = {top, top, bottom, bottom};
    // With y down the top edge is at -half.
    const float side = yUp ? 1.0f : -1.0f;
    const float cornerX[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    const float cornerY[4] = {side, side, -side, -side};

    for (const Particle& particle : emitter.Particles(t)) {
      if (drawn == kMaxDrawnParticles)
        break;
      // Types are walked in order and not sorted, which keeps the draw order. Neighbouring types
      // with equal blend and atlas share a batch, and a type without particles adds none.
      if (m_batches.empty() || m_batches.back().states[0].value != states[0].value ||
          m_batches.back().states[1].value != states[1].value)
        m_batches.push_back({{int32_t(m_indices.size()), 0}, states});

      const ParticleLook look = emitter.Look(t, particle);
      const double radians = look.angle * (3.14159265358979323846 / 180.0);
      const float c = static_cast<float>(std::cos(radians)), s = static_cast<float>(std::sin(radians));
      const float half = look.size * 0.5f;
      const uint16_t first = static_cast<uint16_t>(m_positions.size() / 2);
      for (int k = 0; k < 4; ++k) {
        // Turns the corner about the particle's centre. With size 10, angle 90 and y down, the top
        // left corner (-5, -5) lands at (5, -5), so the sprite turns clockwise on screen.
        const float dx = cornerX[k] * half, dy = cornerY[k] * half;
        m_positions.push_back(look.x + c * dx - s * dy);
        m_positions.push_back(look.y + s * dx + c * dy);
        m_colours.insert(m_colours.end(), look.colour, look.colour + 4);
        m_uvs.push_back(u[k]);
        m_uvs.push_back(v[k]);
      }
      for (int k : {0, 1, 2, 0, 2, 3})
        m_indices.push_back(static_cast<uint16_t>(first + k));
      m_batches.back().range.indexCount += 6;
      ++drawn;
    }
  }
  info.particles = int32_t(drawn);
  info.vertices = int32_t(drawn * 4);
  info.indices = int32_t(drawn * 6);
  info.flags = kRenderColour;
  info.textureLayers = 1;
}

int RenderArrays::ArrayCount(int fill) const
{
  return fill == 3 ? int(m_indices.size()) : int(m_positions.size() / 2);
}

bool RenderArrays::GetData(int number, RenderArrayData& data) const
{
  if (number == kArrayNumberVertexInfo) {
    data = {kArrayVertices, 0, ArrayCount(0), 8 + 4 + 8};
    return true;
  }
  if (number == kArrayNumberIndexInfo) {
    data = {kArrayIndices, 0, ArrayCount(3), 2};
    return true;
  }
  const int fill = number - kArrayNumberFirst;
  if (fill < 0 || fill >= kFillArrays)
    return false;
  data = {kFillKind[fill], 0, ArrayCount(fill), kElementSize[fill]};
  return true;
}

bool RenderArrays::SetData(int number, void* buffer, int offset, int stride)
{
  const int fill = number - kArrayNumberFirst;
  // A null buffer is accepted with whatever stride and takes the array out of Fill. A real one
  // needs a stride of at least the element size, or elements would overlap.
  if (fill < 0 || fill >= kFillArrays || offset < 0 || (buffer && stride < kElementSize[fill]))
    return false;
  m_targets[fill] = {static_cast<uint8_t*>(buffer), offset, stride};
  return true;
}

void RenderArrays::Fill() const
{
  const void* sources[kFillArrays] = {m_positions.data(), m_colours.data(), m_uvs.data(), m_indices.data()};
  for (int fill = 0; fill < kFillArrays; ++fill) {
    const Target& target = m_targets[fill];
    if (!target.buffer)
      continue;
    const size_t size = size_t(kElementSize[fill]);
    const uint8_t* from = static_cast<const uint8_t*>(sources[fill]);
    // Offsets and strides let one buffer hold several arrays: offsets 0, 8 and 12 with stride 20
    // interleave position, colour and texture.
    for (int i = 0, n = ArrayCount(fill); i < n; ++i)
      std::memcpy(target.buffer + target.offset + size_t(i) * size_t(target.stride), from + i * size, size);
  }
}

bool RenderArrays::NextBatch(RenderBatch& batch)
{
  if (m_nextBatch >= m_batches.size())
    return false;
  batch = m_batches[m_nextBatch++].range;
  m_nextState = 0;
  return true;
}

bool RenderArrays::NextState(RenderState& state)
{
  // m_nextBatch already points past the current batch, hence the minus one; while it is 0 no batch
  // has been delivered and there are no states to give.
  if (m_nextBatch == 0 || m_nextState >= m_batches[m_nextBatch - 1].states.size())
    return false;
  state = m_batches[m_nextBatch - 1].states[m_nextState++];
  return true;
}

} // namespace Platform::Particles
