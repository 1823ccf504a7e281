/*
 * Trims, blurs and blends 8-bit glyph bitmaps while keeping their placement relative to the pen.
 * The blur copies a glyph into a canvas with a margin, then alternates horizontal and vertical box
 * passes between the canvas and a scratch buffer, trimming after each pass so the next one handles
 * fewer pixels. The merge grows one bitmap to the union of two and blends the second into it.
 */
#include "ZarN/TextView/GlyphBitmapOps.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace Zarn::Font {
namespace {

bool RowEmpty(const uint8_t* row, int w) { return std::all_of(row, row + w, [](uint8_t v) { return v == 0; }); }

// One box blur of radius n along a run of length pixels step bytes apart;
// the run's ends repeat outwards.
void BlurRun(const uint8_t* in, uint8_t* out, int length, int step, int n)
{
  // The window slides: one pixel enters and one leaves per step, so the cost does not depend on n.
  // Adding n before dividing rounds to nearest; 0, 30, 0 with n = 1 gives 10, 10, 10. The input is
  // still read behind the write position, so in and out must not overlap.
  auto at = [&](int i) { return int(in[std::ptrdiff_t(std::clamp(i, 0, length - 1)) * step]); };
  const int window = 2 * n + 1;
  int sum = 0;
  for (int i = -n; i <= n; ++i)
    sum += at(i);
  for (int i = 0; i < length; ++i) {
    out[std::ptrdiff_t(i) * step] = uint8_t((sum + n) / window);
    sum += at(i + n + 1) - at(i - n);
  }
}

struct Rect {
  int x, y, w, h;
};

} // namespace

void TrimGlyphMargins(const uint8_t* buffer, int& x, int& y, int& w, int& h, int stride)
{
  auto row = [&](int r) { return buffer + std::ptrdiff_t(r) * stride + x; };
  while (h > 0 && RowEmpty(row(y), w)) {
    ++y;
    --h;
  }
  while (h > 0 && RowEmpty(row(y + h - 1), w))
    --h;
  // An empty width also ends here, since a row of no pixels counts as empty. Past this point a
  // non-zero pixel exists, so first and last get set below.
  if (h == 0) {
    w = 0;
    return;
  }
  int first = w, last = -1;
  for (int r = y; r < y + h; ++r)
    for (int c = 0; c < w; ++c)
      if (row(r)[c]) {
        first = std::min(first, c);
        last = std::max(last, c);
      }
  // The row lambda reads x by reference, so x may only move once the scan is done.
  x += first;
  w = last + 1 - first;
}

GlyphBitmap BlurGlyphBitmap(const GlyphBitmap& b, int r)
{
  if (b.width == 0 || b.height == 0 || r < 0)
    return b;
  // The three radii add up to r (4 gives 1, 1, 2), so a margin of r on each side is enough for the
  // rectangle to grow without leaving the canvas.
  const int W = b.width + 2 * r, H = b.height + 2 * r;
  std::vector<uint8_t> buffers(size_t(W) * size_t(H) * 2, 0); // canvas, then scratch
  uint8_t* canvas = buffers.data();
  uint8_t* scratch = canvas + size_t(W) * size_t(H);
  for (int row = 0; row < b.height; ++row)
    std::memcpy(canvas + std::ptrdiff_t(row + r) * W + r, b.pixels.data() + std::ptrdiff_t(row) * b.width, size_t(b.width));
  Rect rect{r, r, b.width, b.height};
  TrimGlyphMargins(canvas, rect.x, rect.y, rect.w, rect.h, W);
  if (rect.w == 0)
    return b;
  for (int n : {r / 3, (r + 1) / 3, (r + 2) / 3}) {
    if (n == 0)
      continue;
    rect.x -= n;
    rect.w += 2 * n;
    for (int row = rect.y; row < rect.y + rect.h; ++row)
      BlurRun(canvas + std::ptrdiff_t(row) * W + rect.x, scratch + std::ptrdiff_t(row) * W + rect.x, rect.w, 1, n);
    TrimGlyphMargins(scratch, rect.x, rect.y, rect.w, rect.h, W);
    rect.y -= n;
    rect.h += 2 * n;
    for (int col = rect.x; col < rect.x + rect.w; ++col)
      BlurRun(scratch + std::ptrdiff_t(rect.y) * W + col, canvas + std::ptrdiff_t(rect.y) * W + col, rect.h, W, n);
    TrimGlyphMargins(canvas, rect.x, rect.y, rect.w, rect.h, W);
  }
  GlyphBitmap out;
  out.width = rect.w;
  out.height = rect.h;
  out.pixels.resize(size_t(rect.w) * size_t(rect.h));
  for (int row = 0; row < rect.h; ++row)
    std::memcpy(out.pixels.data() + std::ptrdiff_t(row) * rect.w, canvas + std::ptrdiff_t(rect.y + row) * W + rect.x,
                size_t(rect.w));
  // The source's first pixel sat at (r, r) in the canvas. A rectangle starting at (0, 0) therefore
  // moves left by r and, as top counts upwards, raises top by r.
  out.left = b.left + rect.x - r;
  out.top = b.top + r - rect.y;
  out.advance = b.advance;
  out.reserved = b.reserved;
  return out;
}

void MergeGlyphBitmaps(GlyphBitmap& a, const GlyphBitmap& b)
{
  // Only here does a take over b's advance; otherwise it keeps its own.
  if (a.width == 0 || a.height == 0) {
    a = b;
    return;
  }
  // The union box, y up.
  const int left = std::min(a.left, b.left), top = std::max(a.top, b.top);
  const int right = std::max(a.left + a.width, b.left + b.width);
  const int bottom = std::min(a.top - a.height, b.top - b.height);
  if (a.left != left || a.top != top || a.width != right - left || a.height != top - bottom) {
    std::vector<uint8_t> grown(size_t(right - left) * size_t(top - bottom), 0);
    for (int row = 0; row < a.height; ++row)
      std::memcpy(grown.data() + std::ptrdiff_t(top - a.top + row) * (right - left) + (a.left - left),
                  a.pixels.data() + std::ptrdiff_t(row) * a.width, size_t(a.width));
    a.pixels = std::move(grown);
    a.left = left;
    a.top = top;
    a.width = right - left;
    a.height = top - bottom;
  }
  const int dx = b.left - left, dy = top - b.top;
  for (int row = 0; row < b.height; ++row)
    for (int col = 0; col < b.width; ++col) {
      const int src = b.pixels[size_t(row) * size_t(b.width) + size_t(col)];
      uint8_t& d = a.pixels[size_t(dy + row) * size_t(a.width) + size_t(dx + col)];
      // A source of 0 leaves the pixel as it was, 255 saturates it, and 128 over 128 gives 192.
      d = uint8_t(255 - ((255 - src) * (255 - d) + 127) / 255);
    }
}

} // namespace Zarn::Font
