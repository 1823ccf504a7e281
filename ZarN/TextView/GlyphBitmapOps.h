#pragma once
#include <cstdint>

#include "ZarN/TextView/IFont.h"

// What the layout does to glyph bitmaps before caching outline and shadow
// glyphs.
namespace Zarn::Font {

// Shrinks the rectangle (x, y, w, h) of a buffer rows stride bytes apart to
// its non-zero pixels; an all-zero one ends with w and h 0.
void TrimGlyphMargins(const uint8_t* buffer, int& x, int& y, int& w, int& h, int stride);

// Three box blurs adding up to radius (r / 3, (r + 1) / 3, (r + 2) / 3),
// trimmed to what is left non-zero; the placement follows the pixels.
GlyphBitmap BlurGlyphBitmap(const GlyphBitmap& bitmap, int radius);

// Screen-blends added into accumulated, which grows to the union of both.
void MergeGlyphBitmaps(GlyphBitmap& accumulated, const GlyphBitmap& added);

} // namespace Zarn::Font
