#pragma once
#include <cstdint>

#include "ZarN/ZMath.h"

namespace Zarn::VideoMemory {
class CTextureBase;
}

// What drawing particles needs of the renderer: the render-state fields the
// particle render states change, and one indexed triangle-list draw of
// 24-byte vertices {x, y, z, r g b a, u, v} through the simple shader. The
// state persists between draws like the engine's render state does.
namespace Ulmara::MagicParticles {

struct SParticleDrawState {
  bool blendEnabled = true;
  int32_t blendMode = 1; // 1 alpha blending, 2 additive
  int32_t cullMode = 1;
  bool depthTest = false;
  int32_t depthWrite = 0;
  bool alphaTest = false;
  int32_t alphaTestRef = 0;
  // The shader's texture and its addressing.
  Zarn::VideoMemory::CTextureBase* texture = nullptr;
  bool repeatU = false;
  bool repeatV = false;
};

SParticleDrawState& DrawState();

struct SParticleDraw {
  const Zarn::M4* matrix;
  const void* vertices; // 24 bytes each
  int32_t vertexCount;
  const uint16_t* indices;
  int32_t firstIndex;
  int32_t indexCount;
};

// Null (the default) draws nothing; the renderer installs its own.
using ParticleDrawFunction = void (*)(const SParticleDrawState& state, const SParticleDraw& draw);
void SetDrawFunction(ParticleDrawFunction function);
ParticleDrawFunction GetDrawFunction();

} // namespace Ulmara::MagicParticles
