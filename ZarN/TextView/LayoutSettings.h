#pragma once
#include <cstdint>
#include <vector>

namespace Zarn::Text {

// Glyphs live in one 512 x 512 sheet: a bigger size, or a blur whose margins
// alone pass the sheet, could never be stored, and its bitmaps would cost
// gigabytes first.
constexpr uint32_t kMaxGlyphPixels = 512;
constexpr uint32_t kMaxBlurRadius = kMaxGlyphPixels / 2;

// One shadow copy of the glyphs: an offset and the blur radii, in pixels.
struct LayoutShadow {
  int32_t x = 0;
  int32_t y = 0;
  std::vector<uint32_t> radii;
};

// How the text of a span is measured and placed. The layout keeps a stack of
// them; each layout-settings attribute changes a copy for its span.
struct LayoutSettings {
  int32_t font = 0;  // id in the font registry
  uint32_t size = 0; // pixels
  int32_t grid = -1; // cluster widths round up to multiples of it; -1 none
  int32_t horizontalAlignment = 1; // 0 left, 1 centre, 2 right, 3 justify
  int32_t verticalAlignment = 1;   // 0 top, 1 centre, 2 bottom
  int32_t lineSpacingMode = 0;     // 0 none, 1 times the line height, 2 pixels
  float lineSpacing = 0;
  int32_t lineHeightMode = 0; // 0 natural, 1 times the natural height, 2 pixels
  float lineHeight = 0;
  uint32_t letterSpacing = 0; // pixels after every cluster
  uint32_t outlineWidth = 0;  // 0: no outline glyphs
  std::vector<LayoutShadow> shadows;
  bool underline = false;

  // A grid of 0 would divide by zero: only a positive one rounds.
  bool HasGrid() const { return grid > 0; }
};

constexpr int32_t kAlignLeft = 0;
constexpr int32_t kAlignCentre = 1;
constexpr int32_t kAlignRight = 2;
constexpr int32_t kAlignJustify = 3;
constexpr int32_t kAlignTop = 0;
constexpr int32_t kAlignBottom = 2;

constexpr int32_t kModeRelative = 1;
constexpr int32_t kModePixels = 2;

} // namespace Zarn::Text
