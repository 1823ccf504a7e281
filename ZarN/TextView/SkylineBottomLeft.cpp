/*
 * Packs rectangles into an atlas by keeping the filled height of each column range as a list of
 * segments. Insert tries the left edges of segments as starting points, takes the lowest fit and
 * raises the skyline there.
 */
#include "ZarN/TextView/SkylineBottomLeft.h"

#include <algorithm>
#include <iterator>

namespace Zarn::Font {

// Placements made before a failure stay in the skyline.
std::vector<PackPlacement> IBinPacker::InsertMany(const std::vector<PackSize>& sizes)
{
  std::vector<PackPlacement> placements;
  for (const PackSize& size : sizes) {
    const PackPlacement placement = Insert(size);
    if (!placement.success)
      break;
    placements.push_back(placement);
  }
  return placements;
}

SkylineBottomLeft::SkylineBottomLeft() { Clear(); }

void SkylineBottomLeft::Reset(uint32_t width, uint32_t height)
{
  m_nWidth = width;
  m_nHeight = height;
  Clear();
}

void SkylineBottomLeft::Clear() { m_skyline.assign(1, Segment{0, m_nWidth}); }

// Sums the area below the skyline, so gaps buried under a rectangle count as filled.
float SkylineBottomLeft::GetOccupancy()
{
  uint32_t area = 0, x = 0;
  for (const Segment& s : m_skyline) {
    area += (s.xEnd - x) * s.y;
    x = s.xEnd;
  }
  return float(area) / float(m_nWidth * m_nHeight);
}

PackPlacement SkylineBottomLeft::Insert(PackSize size)
{
  const uint32_t w = size.width, h = size.height, P = m_nPadding;
  if (!w || !h)
    return PackPlacement{0, 0, 0, true};
  // 64-bit sums: a huge size must fail, not wrap round and fit.
  const uint64_t spanW = uint64_t(w) + 2 * uint64_t(P), spanH = uint64_t(h) + 2 * uint64_t(P);
  uint32_t bestX = m_nWidth, bestY = m_nHeight;
  auto best = m_skyline.end();
  uint32_t x = 0;
  for (auto s = m_skyline.begin(); s != m_skyline.end(); ++s) {
    // x grows from here on, so no later start can fit either.
    if (x + spanW > m_nWidth)
      break;
    uint64_t y = s->y;
    if (spanH + y <= m_nHeight) {
      // The highest segment under the rectangle's span.
      for (auto t = s; spanH + y <= m_nHeight && t->xEnd < x + spanW && std::next(t) != m_skyline.end();) {
        ++t;
        y = std::max<uint64_t>(y, t->y);
      }
      // Against the best's padded y: with padding the later of equally low
      // places wins.
      if (spanH + y <= m_nHeight && y < bestY) {
        bestX = x + P;
        bestY = uint32_t(y) + P;
        best = s;
      }
    }
    x = s->xEnd;
  }
  if (best == m_skyline.end())
    return PackPlacement{m_nWidth, m_nHeight, 0, false};

  // In an empty atlas with padding 1, a 10 by 20 rectangle lands at (1, 1) and leaves a segment of
  // height 22 ending at 12.
  const Segment top{bestY + h + P, bestX + w + P};
  m_skyline.insert(best, top);
  // Drops segments wholly covered. One that reaches further stays, and its left edge moves by
  // itself, as segments store just their end.
  while (best != m_skyline.end() && best->xEnd <= top.xEnd)
    best = m_skyline.erase(best);
  for (auto s = m_skyline.begin(); s != m_skyline.end() && std::next(s) != m_skyline.end();) {
    // The right one survives because its xEnd closes both.
    if (s->y == std::next(s)->y)
      s = m_skyline.erase(s);
    else
      ++s;
  }
  return PackPlacement{bestX, bestY, 0, true};
}

} // namespace Zarn::Font
