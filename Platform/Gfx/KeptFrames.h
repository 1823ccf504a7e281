#pragma once
// What the context keeps of the frames of a target keeping them (see
// Context::FinishFrame), for Context.cpp and KeptFrames.cpp.
#include "Platform/Gfx/Context.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform::Gfx {

// One draw held back: everything its pixels depend on, owned, so that it
// can be drawn later and compared with the next frame's. Only what its
// pixel program reads is kept: other constants and textures are left empty.
struct Context::KeptDraw {
  static constexpr size_t kNoPartner = SIZE_MAX;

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
  // The draw of the other list found equal to this one as it was kept
  // (its data then moved here: the shown one keeps only its place).
  size_t partner = kNoPartner;

  // The state to draw it with.
  DrawState State() const;
  // Whether a draw of this state (its constants bound, unread slots empty),
  // these texture versions, vertices and primitives gives the same pixels.
  bool Matches(const int box[4], const DrawState& other, const uint64_t otherVersions[],
               const std::vector<VertexOutput>& otherShaded, const std::vector<Primitive>& otherPrimitives) const;
  bool SameAs(const KeptDraw& other) const;
};

// Draws whose storage outlives the frame: a list cleared keeps its entries'
// vectors for the next frame's draws to fill.
class Context::KeptList {
public:
  size_t size() const { return m_count; }
  bool empty() const { return m_count == 0; }
  KeptDraw& operator[](size_t i) { return m_items[i]; }
  const KeptDraw& operator[](size_t i) const { return m_items[i]; }
  KeptDraw* begin() { return m_items.data(); }
  KeptDraw* end() { return m_items.data() + m_count; }
  const KeptDraw* begin() const { return m_items.data(); }
  const KeptDraw* end() const { return m_items.data() + m_count; }
  // The next entry, holding whatever an earlier frame left in it.
  KeptDraw& Add();
  // Lets go of the textures the entries hold; their storage stays.
  void Clear();

private:
  std::vector<KeptDraw> m_items;
  size_t m_count = 0;
};

struct Context::KeptFrames {
  std::weak_ptr<Texture> target;
  // The frame being drawn, from its clear: valid while its draws describe
  // the target (a change from elsewhere ends that until the next clear);
  // drawn: how many of them the target holds, once applied.
  bool recording = false, valid = false, applied = false;
  uint32_t clear = 0;
  KeptList draws;
  size_t drawn = 0;
  // The frame the target held when this one began. The draws kept so far
  // were paired with shown ones up to lastPaired (SIZE_MAX: none yet), the
  // last of them shownOffset places from its own.
  bool shownValid = false;
  uint32_t shownClear = 0;
  KeptList shown;
  size_t lastPaired = SIZE_MAX;
  ptrdiff_t shownOffset = 0;
  int rowsRedrawn = 0;
  bool compared = false;
  // What keeping the last compared frame cost against drawing it whole,
  // and the frames drawn whole since keeping stopped paying.
  double keptCostShare = 0, wholeCost = 0;
  int unpaid = 0, rest = 0, restLength = 0;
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

} // namespace Platform::Gfx
