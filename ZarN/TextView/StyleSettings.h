#pragma once
#include <cstdint>
#include <vector>

namespace Zarn::Text {

// How the text of a span is coloured. Colours hold red in the lowest byte,
// then green, blue and alpha. The effective colours are the sources with the
// span's opacity folded into their alpha; whoever changes a source or alpha
// calls the matching update.
struct StyleSettings {
  uint32_t fillTop = 0;
  uint32_t fillBottom = 0;
  uint32_t outlineTop = 0;
  uint32_t outlineBottom = 0;
  std::vector<uint32_t> shadowColors; // one per shadow layer, in layer order
  uint32_t effectiveFillTop = 0;
  uint32_t effectiveFillBottom = 0;
  uint32_t effectiveOutlineTop = 0;
  uint32_t effectiveOutlineBottom = 0;
  uint8_t alpha = 255;

  void UpdateFillColors();
  void UpdateOutlineColors();
};

// (a × b + 127) / 255: a byte scaled by another as by a fraction of 255.
constexpr uint32_t ScaleByte(uint32_t a, uint32_t b) { return (a * b + 127) / 255; }

// The colour with its alpha scaled by alpha.
uint32_t WithAlpha(uint32_t color, uint8_t alpha);

// Every channel of a scaled by the same channel of b.
uint32_t MultiplyColors(uint32_t a, uint32_t b);

// Red, green and blue scaled by the colour's own alpha.
uint32_t Premultiplied(uint32_t color);

} // namespace Zarn::Text
