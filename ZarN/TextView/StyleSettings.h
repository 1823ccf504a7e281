#pragma once
#include <cstdint>
#include <vector>

namespace Zarn::Text {

// How the text of a span is coloured. The render data keeps a stack of them
// while it walks the style changes of a layout; each style attribute changes
// a copy for its span. Colours hold red in the lowest byte, then green, blue
// and alpha.
struct StyleSettings {
  uint32_t fillTop = 0, fillBottom = 0;
  uint32_t outlineTop = 0, outlineBottom = 0;
  std::vector<uint32_t> shadowColors; // one per shadow layer, in layer order
  // The colours above with their alpha scaled by the span's opacity.
  uint32_t effectiveFillTop = 0, effectiveFillBottom = 0;
  uint32_t effectiveOutlineTop = 0, effectiveOutlineBottom = 0;
  uint8_t alpha = 255;

  void UpdateFillColors();
  void UpdateOutlineColors();
};

// The colour with its alpha scaled by opacity: (alpha x opacity + 127) / 255.
uint32_t ScaleAlpha(uint32_t color, uint8_t opacity);

// Red, green and blue scaled the same way by the colour's own alpha.
uint32_t Premultiplied(uint32_t color);

} // namespace Zarn::Text
