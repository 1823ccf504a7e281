#pragma once
// What the context keeps of the frames of a target keeping them (see
// Context::FinishFrame), for Context.cpp and KeptFrames.cpp.
#include "Platform/Gfx/Context.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform::Gfx {

// One draw held back: everything its pixels depend on, owned, so that it
// can be drawn later and compared with the next frame's.
struct Context::KeptDraw {
  uint64_t hash = 0;
  // The rows and columns it may touch, bottom and right exclusive.
  int rowTop = 0, rowBottom = 0, columnLeft = 0, columnRight = 0;
  DrawState state; // its constants are in constants
  std::vector<uint8_t> constants[kMaxConstantBuffers];
  std::shared_ptr<Texture> textures[kMaxTextureSlots];
  std::shared_ptr<SamplerState> samplers[kMaxTextureSlots];
  uint64_t versions[kMaxTextureSlots] = {};
  std::vector<VertexOutput> shaded;
  std::vector<Primitive> primitives;

  // The state to draw it with.
  DrawState State() const;
  bool SameAs(const KeptDraw& other) const;
};

struct Context::KeptFrames {
  std::weak_ptr<Texture> target;
  // The frame being drawn, from its clear: valid while its draws describe
  // the target (a change from elsewhere ends that until the next clear);
  // drawn: how many of them the target holds, once applied.
  bool recording = false, valid = false, applied = false;
  uint32_t clear = 0;
  std::vector<KeptDraw> draws;
  size_t drawn = 0;
  // The frame the target held when this one began.
  bool shownValid = false;
  uint32_t shownClear = 0;
  std::vector<KeptDraw> shown;
  int rowsRedrawn = 0;
};

} // namespace Platform::Gfx
