/*
 * Builds a text layout step by step: glyphs and spaces are gathered as placements, committed as
 * clusters along a pen, and broken into lines and blocks that fill a queue of containers. Clusters
 * of the open line are measured from that line's start until FinishLine aligns them and makes
 * their x positions final. MakeRoom decides when to break a line or go to the next container, and
 * FinishBlock then sets the vertical positions. GetResult closes what is still open and moves the
 * arrays out, so it comes last.
 */
#include "ZarN/TextView/LayoutBuilder.h"

#include <algorithm>
#include <limits>

#include "ZarN/TextView/TextContainer.h"
#include "ZarN/ZFatal.h"

namespace Zarn::Text {
namespace {

constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();
constexpr int32_t kMinInt = std::numeric_limits<int32_t>::min();

// Float to int, truncating; out-of-range values (a negative height from
// mark-up, say) are clamped instead of being undefined.
int32_t TruncateClamped(float value, int32_t low)
{
  // Written as a negated comparison so that NaN also ends up at low.
  if (!(value > float(low)))
    return low;
  // This is the largest float below 2^31; the next one up would not fit an int32_t.
  if (value >= 2147483520.0f)
    return kMaxInt;
  return int32_t(value);
}

// A line height by the settings' mode from the natural height.
int32_t ModeHeight(const LayoutSettings& settings, uint32_t natural)
{
  // Natural heights are unsigned, so one above the int range is capped here instead of turning
  // negative in the cast. With a natural height of 20, relative mode at 1.5 gives 30, while pixel
  // mode ignores the 20.
  const int32_t clampedNatural = int32_t(std::min<uint32_t>(natural, uint32_t(kMaxInt)));
  switch (settings.lineHeightMode) {
  case kModeRelative:
    return TruncateClamped(float(natural) * settings.lineHeight, 0);
  case kModePixels:
    return TruncateClamped(settings.lineHeight, 0);
  default:
    return clampedNatural;
  }
}

int32_t SpanWidth(std::pair<int, int> span)
{
  // Subtracted in 64 bits, since an unbounded end minus a negative start would overflow 32.
  return int32_t(std::clamp<int64_t>(int64_t(span.second) - span.first, kMinInt, kMaxInt));
}

} // namespace

LayoutBuilder::LayoutBuilder(const LayoutSettings& settings) { m_settings.push_back({0, settings}); }

void LayoutBuilder::AddContainer(IContainer* container, int32_t x, int32_t y)
{
  m_containers.push_back({container, x, y});
  // Only the first container opens a line and a block; later ones wait in the queue until
  // ContainerFull reaches them.
  if (m_containers.size() > 1)
    return;
  LayoutLine line;
  line.firstCluster = ClusterCount();
  m_lines.push_back(line);
  OpenBlock();
  m_lineTop = 0;
  m_pen = 0;
}

// The new entry starts as a copy of the current settings, so a nested style changes only what it
// sets.
void LayoutBuilder::PushSettings() { m_settings.push_back({ClusterCount(), TopSettings()}); }

void LayoutBuilder::PopSettings()
{
  ZARN_CHECK(m_settings.size() > 1, "Layout settings popped past the initial ones");
  m_settings.pop_back();
}

void LayoutBuilder::AddLineMetrics(const Font::FontMetrics& metrics)
{
  m_metrics.push_back({ClusterCount(), metrics});
  // The band is centred on its position, with the odd unit below: position -3 and thickness 3 give
  // top -2 and bottom -5. Metrics without an underline end a band that is still open at the last
  // committed cluster.
  const int32_t thickness = metrics.bandThickness;
  if (thickness > 0 && TopSettings().underline)
    AddBand(metrics.bandPosition + thickness / 2, metrics.bandPosition - (thickness + 1) / 2);
  else if (!m_bands.empty() && m_bands.back().lastCluster == -1)
    CloseBand(ClusterCount() - 1);
}

const Font::FontMetrics* LayoutBuilder::LastMetrics() const
{
  return m_metrics.empty() ? nullptr : &m_metrics.back().metrics;
}

void LayoutBuilder::AddBand(int32_t top, int32_t bottom)
{
  const int32_t count = ClusterCount();
  if (!m_bands.empty()) {
    LayoutBand& last = m_bands.back();
    // A lastCluster of -1 marks an open band. One that ended at the cluster just before counts as
    // adjoining and can be reopened, which keeps an underline in one piece.
    if (last.lastCluster == -1 || last.lastCluster == count - 1) {
      // A band of the same edge goes on across a font change.
      if (last.top == top || last.bottom == bottom) {
        last.lastCluster = -1;
        return;
      }
      CloseBand(count - 1);
    }
  }
  m_bands.push_back({count, -1, top, bottom});
}

// An empty band would otherwise be drawn over the cluster it starts at.
void LayoutBuilder::CloseBand(int32_t lastCluster)
{
  m_bands.back().lastCluster = lastCluster;
  if (lastCluster < m_bands.back().firstCluster)
    m_bands.pop_back();
}

void LayoutBuilder::AddPlacement(const GlyphPlacement& placement) { m_placements.push_back(placement); }

void LayoutBuilder::AddGlyph(int32_t advance, int32_t glyphId, int32_t layer, bool isMark, int32_t xExtra,
                             int32_t yOffset)
{
  int32_t x = xExtra;
  // A mark is placed from the end of the cluster's first glyph. When it is itself the first
  // placement there is nothing to offset it from.
  if (isMark && int32_t(m_placements.size()) > m_clusterStart)
    x += m_placements[size_t(m_clusterStart)].advance;
  m_placements.push_back({kPlacementGlyph, layer, glyphId, advance, x, yOffset, 1});
}

void LayoutBuilder::AddSpace(int32_t advance)
{
  // Spaces are noted by the index of the cluster being built, for FinishLine to stretch. With a
  // grid none are noted, so justification cannot pull clusters off their cells.
  if (!TopSettings().HasGrid())
    m_spaces.push_back({ClusterCount(), advance});
  m_placements.push_back({kPlacementSpace, kLayerGlyph, 0, advance, 0, 0, 1});
}

void LayoutBuilder::FinishCluster()
{
  // Placements of a cluster lie over one another, so its width is the widest advance and not the
  // sum.
  uint32_t width = 0;
  for (size_t i = size_t(m_clusterStart); i < m_placements.size(); ++i)
    width = std::max(width, uint32_t(m_placements[i].advance));
  CommitCluster(width);
}

void LayoutBuilder::CommitCluster(uint32_t width)
{
  const LayoutSettings& settings = TopSettings();
  // Rounds up to whole cells: width 17 on a grid of 8 becomes 24.
  if (settings.HasGrid()) {
    const uint32_t grid = uint32_t(settings.grid);
    width = grid * ((width + grid - 1) / grid);
  }
  m_clusters.push_back({m_pen + m_kerning / 2, m_pen, m_pen + int32_t(width), m_clusterStart});
  m_kerning = 0;
  // Letter spacing moves the pen but stays outside the cluster's right edge, so it does not count
  // when the line is tested against the span.
  m_pen += int32_t(width + settings.letterSpacing);
  m_clusterStart = int32_t(m_placements.size());
}

void LayoutBuilder::Kern(int32_t x)
{
  m_pen += x;
  m_kerning = x;
}

int32_t LayoutBuilder::PlacementEnd(int32_t cluster) const
{
  // Placements from m_clusterStart on belong to a cluster not yet committed, so the last committed
  // one ends there.
  return cluster + 1 < ClusterCount() ? m_clusters[size_t(cluster) + 1].firstPlacement : m_clusterStart;
}

bool LayoutBuilder::IsVisible(int32_t cluster) const
{
  // The first placement decides for the whole cluster. A cluster without placements is neither
  // visible nor a space.
  const int32_t first = m_clusters[size_t(cluster)].firstPlacement;
  return PlacementEnd(cluster) > first && m_placements[size_t(first)].kind != kPlacementSpace;
}

bool LayoutBuilder::IsSpace(int32_t cluster) const
{
  const int32_t first = m_clusters[size_t(cluster)].firstPlacement;
  return PlacementEnd(cluster) > first && m_placements[size_t(first)].kind == kPlacementSpace;
}

int32_t LayoutBuilder::LastVisible(int32_t count) const
{
  // With nothing visible the answer is one before the line's first cluster, so callers compare it
  // with that index and not with -1.
  const int32_t first = m_lines.back().firstCluster;
  for (int32_t c = count - 1; c >= first; --c)
    if (IsVisible(c))
      return c;
  return first - 1;
}

int32_t LayoutBuilder::LastVisibleRight() const
{
  const int32_t visible = LastVisible(ClusterCount());
  return visible >= m_lines.back().firstCluster ? m_clusters[size_t(visible)].right : 0;
}

int32_t LayoutBuilder::MetricsLineHeight() const { return m_metrics.empty() ? 0 : m_metrics.back().metrics.lineHeight; }

int32_t LayoutBuilder::WrapWidth(int32_t lineTop, int32_t lineHeight) const
{
  const int32_t width = SpanWidth(m_containers.front().container->GetLineSpan(lineTop, lineHeight));
  // An unbounded width is passed on without the inset, so it remains recognisable as unbounded.
  return width == kMaxInt ? width : width - m_wrapInset;
}

bool LayoutBuilder::FitsVertically() const
{
  uint32_t lineHeight = 0;
  int32_t ascent = 0, descent = 0;
  for (const LineMetricsEntry& entry : m_metrics) {
    lineHeight = std::max(lineHeight, uint32_t(entry.metrics.lineHeight));
    ascent = std::max(ascent, entry.metrics.ascent);
    descent = std::min(descent, entry.metrics.descent);
  }
  // The height must cover the tallest ascent plus the deepest descent even if they come from
  // different fonts: line heights of 20 with ascent 18 and descent -6 need 24.
  const uint32_t natural = std::max(lineHeight, uint32_t(ascent - descent));
  const int32_t height = ModeHeight(TopSettings(), natural);
  // Compared in 64 bits, since the line top plus a clamped height can exceed the int range.
  return int64_t(m_containers.front().container->GetVerticalSpan().second) >= int64_t(m_lineTop) + height;
}

// A line with nothing visible has nothing to break, whatever the span.
bool LayoutBuilder::FitsHorizontally() const
{
  if (LastVisible(ClusterCount()) < m_lines.back().firstCluster)
    return true;
  return LastVisibleRight() <= WrapWidth(m_lineTop, MetricsLineHeight());
}

// The first cluster that reaches the span; at least one cluster stays on
// the line, so a cluster wider than the span gets a line of its own.
int32_t LayoutBuilder::ForcedBreak() const
{
  const int32_t width = WrapWidth(0, 0);
  const int32_t first = m_lines.back().firstCluster;
  const auto begin = m_clusters.begin() + first;
  // The binary search relies on right edges rising along the line. For width 100 and edges 40, 80
  // and 120, the third cluster starts the next line.
  const auto found =
      std::partition_point(begin, m_clusters.end(), [width](const LayoutCluster& c) { return c.right < width; });
  return std::max(int32_t(found - m_clusters.begin()), std::min(first + 1, ClusterCount()));
}

bool LayoutBuilder::AddBreakOpportunity()
{
  // Room is made first, because a line break shifts cluster positions and the width noted below
  // must belong to the line now open.
  if (!MakeRoom())
    return false;
  // Only the width up to the last visible cluster counts, so spaces before the break may hang
  // over. A line with nothing visible yields no break.
  const int32_t right = LastVisibleRight();
  if (right > 0)
    m_breaks.push_back({ClusterCount(), right});
  return true;
}

bool LayoutBuilder::MakeRoom()
{
  if (!HasContainer())
    return false;
  bool fits = FitsHorizontally();
  // A round either breaks the line or moves it to the next container, then measures again. It ends
  // when the line fits both ways or the containers run out.
  for (;;) {
    const bool fitsVertically = FitsVertically();
    if (fits && fitsVertically)
      return true;
    // If the width fits, height is the only thing that can fail, and only another container can
    // help.
    bool full = fits;
    if (!fits) {
      const int32_t width = WrapWidth(0, 0);
      // Takes the last break that still fits: with widths 30, 70 and 110 against 100 the line
      // breaks at 70. With no break noted and no height left, the line moves on whole; otherwise
      // it is cut by force and left unjustified.
      const auto found = std::partition_point(m_breaks.begin(), m_breaks.end(),
                                              [width](const ClusterWidth& b) { return b.width <= width; });
      if (found != m_breaks.begin())
        BreakLine(std::prev(found)->cluster, true);
      else if (m_breaks.empty() && !fitsVertically)
        full = true;
      else {
        BreakLine(ForcedBreak(), false);
        ++m_forcedBreaks;
      }
      if (!full)
        m_lines[m_lines.size() - 2].wrapped = true;
    }
    if (full && !ContainerFull())
      return false;
    // Measured again because the span may differ at the new line top or in the new container.
    fits = FitsHorizontally();
  }
}

// Closes the current container's block and moves the current line to the
// next container; false, dropping the line, when there is none.
bool LayoutBuilder::ContainerFull()
{
  // The open line is left out of the finished block. This has to run before the erase, as
  // FinishBlock reads the front container.
  FinishBlock(int32_t(m_lines.size()) - 1);
  m_containers.erase(m_containers.begin());
  if (m_containers.empty()) {
    DropLine();
    return false;
  }
  OpenBlock();
  m_lineTop = 0;
  CurrentLine().bottom = 0;
  return true;
}

// The new block starts with the current line.
void LayoutBuilder::OpenBlock()
{
  LayoutBlock block;
  block.firstLine = int32_t(m_lines.size()) - 1;
  m_blocks.push_back(block);
}

void LayoutBuilder::DropLine()
{
  const int32_t first = CurrentLine().firstCluster;
  const int32_t count = ClusterCount();
  // Cuts the line's placements but keeps its first cluster as an entry without any. Clearing
  // m_open stops GetResult from finishing a line that is gone.
  m_placements.resize(first < count ? size_t(m_clusters[size_t(first)].firstPlacement) : m_placements.size());
  if (first < count)
    m_clusters.resize(size_t(first) + 1);
  m_lines.pop_back();
  m_clusterStart = int32_t(m_placements.size());
  m_open = false;
}

void LayoutBuilder::BreakLine(int32_t start, bool justified)
{
  const LayoutSettings& settings = TopSettings();
  // The old line is finished first: FinishLine still needs its metrics, spaces and positions,
  // which are trimmed or shifted below. Spacing may be negative, which pulls lines together;
  // relative spacing of 0.25 on a height of 20 adds 5.
  const int32_t height = FinishLine(start, justified);
  int32_t spacing = 0;
  if (settings.lineSpacingMode == kModeRelative)
    spacing = TruncateClamped(float(height) * settings.lineSpacing, kMinInt);
  else if (settings.lineSpacingMode == kModePixels)
    spacing = TruncateClamped(settings.lineSpacing, kMinInt);
  m_lineTop = CurrentLine().bottom + spacing;

  const int32_t x = m_containers.front().x;
  // All values but the first cluster are provisional; FinishLine overwrites them.
  m_lines.push_back({m_lineTop, x, x, x, m_lineTop, start});

  // The metrics in force at the new line's start become its first entry.
  size_t inForce = 0;
  // With entries at clusters 0, 4 and 9 and a new line at 6, the entry from 4 is kept and now
  // starts at 6, while the one at 9 stays.
  while (inForce + 1 < m_metrics.size() && m_metrics[inForce + 1].firstCluster <= start)
    ++inForce;
  if (!m_metrics.empty()) {
    m_metrics.erase(m_metrics.begin(), m_metrics.begin() + std::ptrdiff_t(inForce));
    m_metrics.front().firstCluster = start;
  }
  // A break at start itself has been used up; if it stayed, it could be chosen again and leave an
  // empty line.
  const auto before = [start](const ClusterWidth& entry) { return entry.cluster <= start; };
  std::erase_if(m_spaces, before);
  std::erase_if(m_breaks, before);

  // The moved clusters become relative to the new line; the pen keeps the
  // letter spacing and kerning after the last of them.
  const int32_t count = ClusterCount();
  // If the first moved cluster began at 120 and the pen stood at 180, they become 0 and 60.
  const int32_t shift = start < count ? m_clusters[size_t(start)].left : 0;
  for (int32_t c = start; c < count; ++c) {
    LayoutCluster& cluster = m_clusters[size_t(c)];
    cluster.caretX -= shift;
    cluster.left -= shift;
    cluster.right -= shift;
  }
  m_pen = start < count ? m_pen - shift : 0;
}

int32_t LayoutBuilder::FinishLine(int32_t end, bool justified)
{
  const LayoutSettings& settings = TopSettings();
  int32_t ascent = 0;
  uint32_t natural = 0;
  // Neutral starting values for the max and min below; without metrics both stay 0, so the gaps do
  // too.
  int32_t capTop = m_metrics.empty() ? 0 : kMinInt;
  int32_t capBottom = m_metrics.empty() ? 0 : kMaxInt;
  // The first entry counts even when the line has no clusters, which gives an empty line its
  // height.
  for (size_t i = 0; i < m_metrics.size() && (i == 0 || m_metrics[i].firstCluster < end); ++i) {
    const Font::FontMetrics& m = m_metrics[i].metrics;
    ascent = std::max(ascent, m.ascent);
    natural = std::max(natural, uint32_t(m.lineHeight));
    capTop = std::max(capTop, m.capTop);
    capBottom = std::min(capBottom, m.capBottom);
  }
  // The top gap comes from the block's first line only, while the bottom gap is overwritten by
  // each line and ends up as the last one's. FinishBlock uses both for centring.
  if (int32_t(m_lines.size()) - 1 == m_blocks.back().firstLine)
    m_topGap = ascent - capTop;
  m_bottomGap = int32_t(natural) - ascent + capBottom;

  const int32_t height = ModeHeight(settings, natural);
  LayoutLine& line = CurrentLine();
  // Height beyond the natural one is split above and below: ascent 15, natural 20 and height 30
  // put the baseline 20 under the line top.
  line.baseline = m_lineTop + ascent + ((height - int32_t(natural)) >> 1);
  line.bottom = m_lineTop + height;

  const ContainerEntry& container = m_containers.front();
  const auto span = container.container->GetLineSpan(m_lineTop, height);
  const bool bounded = span.second != kMaxInt;
  int32_t left = container.x + span.first;
  const int32_t right = bounded ? container.x + span.second : kMaxInt;

  const int32_t first = line.firstCluster;
  const int32_t visible = LastVisible(end);
  const bool hasVisible = visible >= first;
  int64_t free = 0;
  if (hasVisible && bounded) {
    // Cluster positions are still relative to the line start here. An overfull line would give
    // negative space and a negative right edge too much, so both count as none.
    free = int64_t(right) - m_clusters[size_t(visible)].right - left;
    if (free > int64_t(right) - left || free < 0)
      free = 0;
  }
  // k counts halves of the free space: with 30 free, centring moves the line by 15 and right
  // alignment by 30.
  const int32_t k = settings.horizontalAlignment == kAlignCentre ? 1 : settings.horizontalAlignment == kAlignRight ? 2 : 0;
  left += int32_t(k * free / 2);

  // Justification shares the free space among the spaces before the last
  // visible cluster by their widths, so that cluster ends at the span's
  // edge; the rounded shares add up to the whole. Trailing spaces get none.
  uint32_t total = 0;
  for (const ClusterWidth& space : m_spaces)
    if (space.cluster < visible)
      total += uint32_t(space.width);
  const bool justify = justified && total > 0 && settings.horizontalAlignment == kAlignJustify;
  const uint32_t free2 = 2 * uint32_t(free);
  int32_t offset = left;
  uint32_t before = 0;
  size_t nextSpace = 0;
  for (int32_t c = first; c < end; ++c) {
    LayoutCluster& cluster = m_clusters[size_t(c)];
    cluster.caretX += offset;
    cluster.left += offset;
    while (nextSpace < m_spaces.size() && m_spaces[nextSpace].cluster < c)
      ++nextSpace;
    // The share is added after the space's left edge is set and before its right edge, so the
    // space itself widens and later clusters move along.
    for (; nextSpace < m_spaces.size() && m_spaces[nextSpace].cluster == c && c < visible; ++nextSpace) {
      const uint32_t width = uint32_t(m_spaces[nextSpace].width);
      // Taking differences of rounded running totals loses nothing: 10 units over three spaces of
      // width 4 come out as 3, 3 and 4.
      if (justify)
        offset += int32_t((free2 * (before + width) + 1) / (2 * total) - (free2 * before + 1) / (2 * total));
      before += width;
    }
    cluster.right += offset;
  }

  // Trailing spaces may hang past the span but not beyond its edge.
  if (bounded) {
    for (int32_t c = visible + 1; c < end; ++c) {
      if (!IsSpace(c))
        continue;
      LayoutCluster& cluster = m_clusters[size_t(c)];
      cluster.caretX = std::min(cluster.caretX, right);
      cluster.left = std::min(cluster.left, right);
      cluster.right = std::min(cluster.right, right);
    }
  }

  // right includes trailing spaces, contentRight stops at the last visible cluster.
  line.left = left;
  line.right = end > first ? m_clusters[size_t(end) - 1].right : left;
  line.contentRight = hasVisible ? m_clusters[size_t(visible)].right : left;
  return height;
}

void LayoutBuilder::FinishBlock(int32_t endLine)
{
  LayoutBlock& block = m_blocks.back();
  // endLine is exclusive. A block without a finished line, as when its first line moves on to the
  // next container, is removed.
  if (block.firstLine >= endLine) {
    m_blocks.pop_back();
    return;
  }
  const ContainerEntry& container = m_containers.front();
  const int32_t spanBottom = container.container->GetVerticalSpan().second;
  // An unbounded container has no free height, so bottom alignment does not move its lines.
  const int32_t free = spanBottom == kMaxInt ? 0 : spanBottom - m_lines[size_t(endLine) - 1].bottom;
  int32_t offset = 0;
  // With a top gap of 4, a bottom gap of 6 and 20 free, centring shifts by 11, leaving 15 above
  // the first cap top and 15 below the last cap bottom.
  switch (TopSettings().verticalAlignment) {
  case kAlignCentre:
    // Centres the box from the first line's cap top to the last's cap bottom.
    offset = (m_bottomGap - m_topGap + free) / 2;
    break;
  case kAlignBottom:
    offset = free;
    break;
  default:
    break;
  }
  offset += container.y;

  block.minLeft = kMaxInt;
  block.maxRight = kMinInt;
  // Only vertical positions move; FinishLine has already made the horizontal ones final.
  for (int32_t l = block.firstLine; l < endLine; ++l) {
    LayoutLine& line = m_lines[size_t(l)];
    line.bottom += offset;
    line.baseline += offset;
    block.minLeft = std::min(block.minLeft, line.left);
    block.maxRight = std::max(block.maxRight, line.right);
  }
  block.top += offset;
  block.bottom = m_lines[size_t(endLine) - 1].bottom;
}

void LayoutBuilder::AddStyleChange(AttributeRef attribute) { m_styleChanges.push_back({std::move(attribute), ClusterCount()}); }

// An end is stored in the same list as a default-constructed attribute, so starts and ends keep
// their order.
void LayoutBuilder::EndStyleChange() { m_styleChanges.push_back({AttributeRef(), ClusterCount()}); }

void LayoutBuilder::GetResult(LayoutResult& result)
{
  if (m_open && !m_lines.empty()) {
    // The last committed cluster has to be an end marker, as it is removed unchecked. It goes
    // before FinishLine so that it does not count towards the line's right edge.
    if (!m_clusters.empty())
      m_clusters.pop_back(); // the end marker
    // The last line is never justified.
    FinishLine(ClusterCount(), false);
    FinishBlock(int32_t(m_lines.size()));
  }
  // Done after the marker is gone, so an open underline ends at the last real cluster.
  if (!m_bands.empty() && m_bands.back().lastCluster == -1)
    CloseBand(ClusterCount() - 1);

  LayoutBounds bounds;
  // Without blocks the bounds keep their defaults; the extreme starting values below would
  // overflow when subtracted.
  if (!m_blocks.empty()) {
    int32_t minLeft = kMaxInt, top = kMaxInt, maxRight = kMinInt, bottom = kMinInt;
    for (const LayoutBlock& block : m_blocks) {
      minLeft = std::min(minLeft, block.minLeft);
      top = std::min(top, block.top);
      maxRight = std::max(maxRight, block.maxRight);
      bottom = std::max(bottom, block.bottom);
    }
    bounds = {minLeft, top, maxRight - minLeft, bottom - top};
  }
  result.placements = std::move(m_placements);
  result.clusters = std::move(m_clusters);
  result.lines = std::move(m_lines);
  result.blocks = std::move(m_blocks);
  result.bounds = bounds;
  result.styleChanges = std::move(m_styleChanges);
  result.bands = std::move(m_bands);
}

} // namespace Zarn::Text
