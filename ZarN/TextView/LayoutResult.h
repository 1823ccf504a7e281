#pragma once
#include <cstdint>
#include <vector>

#include "ZarN/TextView/Attribute.h"

// The laid-out text: what the layout builder hands over and the render data
// and the caret queries read by index. Positions are integer pixels, y down.
namespace Zarn::Text {

constexpr int32_t kPlacementSpace = 0;       // draws nothing
constexpr int32_t kPlacementGlyph = 1;       // glyph cache entry
constexpr int32_t kPlacementSprite = 2;      // sprite registry record
constexpr int32_t kPlacementSpriteGlyph = 3; // sprite-font glyph registry record

constexpr int32_t kLayerGlyph = 0;
constexpr int32_t kLayerOutline = 1;
constexpr int32_t kLayerFirstShadow = 2; // + shadow index

// One drawable piece of a cluster, offset from the cluster origin.
struct GlyphPlacement {
  int32_t kind = kPlacementSpace;
  int32_t layer = kLayerGlyph;
  int32_t id = 0;
  int32_t advance = 0;
  int32_t xOffset = 0;
  int32_t yOffset = 0;
  int32_t scale = 1;

  bool operator==(const GlyphPlacement&) const = default;
};

// A grapheme cluster or inserted sprite; its placements run from
// firstPlacement to the next cluster's.
struct LayoutCluster {
  int32_t caretX = 0; // pen plus half the kerning before the cluster
  int32_t left = 0;
  int32_t right = 0;
  int32_t firstPlacement = 0;

  bool operator==(const LayoutCluster&) const = default;
};

struct LayoutLine {
  int32_t bottom = 0; // the top while the line is open
  int32_t left = 0;
  int32_t right = 0;        // right edge of the last cluster
  int32_t contentRight = 0; // right edge of the last visible cluster, or left
  int32_t baseline = 0;
  int32_t firstCluster = 0;
  bool wrapped = false; // ended where the width broke it, not by the text
};

// The lines that went into one container.
struct LayoutBlock {
  int32_t top = 0;
  int32_t bottom = 0;
  int32_t minLeft = 0;
  int32_t maxRight = 0;
  int32_t firstLine = 0;
};

// An underline-like band over clusters; top and bottom relative to the
// baseline (positive upwards).
struct LayoutBand {
  int32_t firstCluster = 0;
  int32_t lastCluster = -1; // -1 while open
  int32_t top = 0;
  int32_t bottom = 0;
};

// A style span starts (attribute set) or the innermost one ends (null) at a
// cluster.
struct StyleChange {
  AttributeRef attribute;
  int32_t cluster = 0;
};

// A rectangle of the layout: bounds, cluster boxes, selection pieces.
struct LayoutBounds {
  int32_t x = 0, y = 0, width = 0, height = 0;

  bool operator==(const LayoutBounds&) const = default;
};

struct LayoutResult {
  void Clear() { *this = LayoutResult(); }

  // Position queries for carets and selections. Binary searches; an index
  // outside the result answers 0, -1, an empty box or no rectangles.
  int32_t GetLineCount(int32_t block) const;
  // The last block starting at or before the cluster; -1 for none.
  int32_t FindBlock(int32_t cluster) const;
  // The last line of the block starting at or before the block's first
  // cluster plus the offset, as an offset from the block's first line.
  int32_t FindLineInBlock(int32_t block, int32_t clusterOffset) const;
  // The cluster's left and right edges over its line's height.
  LayoutBounds GetClusterBox(int32_t block, int32_t lineOffset, int32_t clusterOffset) const;
  LayoutBounds GetClusterBox(int32_t cluster) const;
  // Rectangles covering clusters [from, to), per line and block; lines of
  // the same extent one below the other merge into one rectangle.
  std::vector<LayoutBounds> GetSelectionRects(int32_t from, int32_t to) const;
  // The width of the last line's only visible cluster when the line before
  // it wrapped; 0 otherwise.
  int32_t LoneLastClusterWidth() const;

  std::vector<GlyphPlacement> placements;
  std::vector<LayoutCluster> clusters;
  std::vector<LayoutLine> lines;
  std::vector<LayoutBlock> blocks;
  LayoutBounds bounds;
  std::vector<StyleChange> styleChanges;
  std::vector<LayoutBand> bands;

private:
  int32_t BlockEndLine(int32_t block) const;
  int32_t LineEndCluster(int32_t line) const;
  int32_t BlockFirstCluster(int32_t block) const;
  // The line (index into lines) holding the cluster; -1 for none.
  int32_t LineOfCluster(int32_t cluster) const;
  // The previous line's bottom within the block, or the block's top.
  int32_t LineTop(int32_t block, int32_t line) const;
};

} // namespace Zarn::Text
