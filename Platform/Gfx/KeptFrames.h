#pragma once
// What the context keeps of the frames of a target keeping them (see
// Context::FinishFrame), for Context.cpp and KeptFrames.cpp.
#include "Platform/Gfx/Context.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform::Gfx {

// What one draw held back needs to be drawn again: everything its pixels
// depend on, owned, so that it can be drawn later and compared with the
// next frame's. Only what its pixel program reads is kept: other constants
// and textures are left empty. Held in a slot of KeptFrames::slots, which a
// draw equal in the next frame takes over as it is.
struct Context::KeptDraw {
  DrawState state; // its constants are in constants
  std::vector<uint8_t> constants[kMaxConstantBuffers];
  std::shared_ptr<Texture> textures[kMaxTextureSlots];
  std::shared_ptr<SamplerState> samplers[kMaxTextureSlots];
  uint64_t versions[kMaxTextureSlots] = {};
  std::vector<VertexOutput> shaded;
  std::vector<Primitive> primitives;

  // The state to draw it with.
  DrawState State() const;
  // Whether a draw of this state (its constants bound, unread slots empty),
  // these texture versions, vertices and primitives gives the same pixels.
  bool Matches(const DrawState& other, const uint64_t otherVersions[], const std::vector<VertexOutput>& otherShaded,
               const std::vector<Primitive>& otherPrimitives) const;
  // Lets go of the textures and samplers; the vectors' storage stays.
  void Release();
};

// A draw's place in a frame's list: what comparing the lists looks at, and
// the slot holding the rest.
struct Context::KeptPlace {
  static constexpr size_t kNoPartner = SIZE_MAX;

  uint64_t hash = 0;
  // The rows and columns it may touch, bottom and right exclusive.
  int rowTop = 0, rowBottom = 0, columnLeft = 0, columnRight = 0;
  uint32_t slot = 0;
  // The draw of the other list found equal to this one as it was kept
  // (both then share the slot).
  size_t partner = kNoPartner;

  bool Touches() const { return rowBottom > rowTop && columnRight > columnLeft; }
};

struct Context::KeptFrames {
  std::weak_ptr<Texture> target;
  // The frame being drawn, from its clear: valid while its draws describe
  // the target (a change from elsewhere ends that until the next clear);
  // drawn: how many of them the target holds, once applied.
  bool recording = false, valid = false, applied = false;
  uint32_t clear = 0;
  std::vector<KeptPlace> draws;
  size_t drawn = 0, copied = 0;
  // The frame the target held when this one began (or, not valid, the last
  // one kept: its slots serve the draws equal to its own). The draws kept
  // so far were paired with shown ones up to lastPaired (SIZE_MAX: none
  // yet), the last of them shownOffset places from its own.
  bool shownValid = false;
  uint32_t shownClear = 0;
  std::vector<KeptPlace> shown;
  size_t lastPaired = SIZE_MAX;
  ptrdiff_t shownOffset = 0;
  int rowsRedrawn = 0;
  bool compared = false;
  // The frame being compared is checked for keeping clearly not paying when
  // it has copied this many draws (SIZE_MAX: not checked).
  size_t nextCheck = SIZE_MAX;
  // What keeping the last compared frame cost against drawing it whole,
  // and the frames drawn whole since keeping stopped paying.
  double keptCostShare = 0, wholeCost = 0;
  int unpaid = 0, rest = 0, restLength = 0;
  // Set from the end of a rest until a frame compared after it decides.
  // stopped: a whole cycle did not pay at restDraws draws, so the rest lasts
  // until the scene moves: a frame's draw count (frameDraws, counted during
  // a rest once counting) moves from it, or most of the probes settle.
  // watching: counting with the kept target bound (kept up to date as
  // targets are bound, not looked up draw by draw).
  bool afterRest = false, stopped = false, counting = false, watching = false;
  size_t restDraws = 0, frameDraws = 0;
  // Some of the draws that differed in the last frame compared, by their
  // place in the frame, watched through a rest: whether each drew the same
  // vertices as in the frame before.
  struct Probe {
    size_t index;
    uint64_t hash;
    uint32_t frame; // the rest's frame it was hashed in
  };
  std::vector<Probe> probes;
  size_t probesMet = 0, probesStill = 0, nextProbe = SIZE_MAX;
  uint32_t restFrame = 0;
  // Since the target began keeping: draws held back, and draws compared
  // with one of the frame before.
  size_t heldBack = 0, comparisons = 0;
  // The draws' slots, kept from frame to frame with their vectors' storage;
  // those neither list holds.
  std::vector<KeptDraw> slots;
  std::vector<uint32_t> freeSlots;
  // Reused from frame to frame: each band's changed column ranges, and
  // what drawing them again sets up.
  std::vector<std::vector<std::pair<int, int>>> changed;
  struct Part {
    int top, bottom;
    const std::vector<std::pair<int, int>>* columns;
  };
  std::vector<Part> parts;
  std::vector<int> bandPart;
  std::vector<uint8_t> meets;
  std::vector<Rasterizer::Polygon> polygons;
};

// Whether a draw is held back or watched by a rest: inline, so that a rest
// costs a few instructions a draw.
inline bool Context::KeepsDraw()
{
  if (!m_keepsDraws)
    return false;
  KeptFrames& k = *m_kept;
  return k.recording || (k.watching && k.frameDraws++ == k.nextProbe);
}

} // namespace Platform::Gfx
