/*
 * Answers caret and selection questions by index over the finished layout. Blocks name their first
 * line and lines their first cluster, so an end is read from the next entry, or from the array
 * size for the last one. A global cluster index goes through FindBlock and FindLineInBlock to a
 * line; boxes and rectangles then take their height from LineTop and the line's bottom. The binary
 * searches need blocks and lines stored in ascending cluster order.
 */
#include "ZarN/TextView/LayoutResult.h"

#include <algorithm>

namespace Zarn::Text {

int32_t LayoutResult::BlockEndLine(int32_t block) const
{
  return size_t(block) + 1 < blocks.size() ? blocks[size_t(block) + 1].firstLine : int32_t(lines.size());
}

int32_t LayoutResult::LineEndCluster(int32_t line) const
{
  return size_t(line) + 1 < lines.size() ? lines[size_t(line) + 1].firstCluster : int32_t(clusters.size());
}

int32_t LayoutResult::BlockFirstCluster(int32_t block) const
{
  const int32_t line = blocks[size_t(block)].firstLine;
  // A block opened after the last line has no line to ask; the cluster count keeps first clusters
  // ascending for FindBlock.
  return size_t(line) < lines.size() ? lines[size_t(line)].firstCluster : int32_t(clusters.size());
}

int32_t LayoutResult::LineTop(int32_t block, int32_t line) const
{
  const LayoutBlock& b = blocks[size_t(block)];
  return line == b.firstLine ? b.top : lines[size_t(line) - 1].bottom;
}

int32_t LayoutResult::GetLineCount(int32_t block) const
{
  if (block < 0 || size_t(block) >= blocks.size())
    return 0;
  return BlockEndLine(block) - blocks[size_t(block)].firstLine;
}

int32_t LayoutResult::FindBlock(int32_t cluster) const
{
  // Upper bound of the cluster among the blocks' first clusters.
  int32_t low = 0, high = int32_t(blocks.size());
  // Blocks below low start at or before the cluster, blocks from high on start after it. With
  // first clusters 0, 5, 9 and cluster 7, low and high meet at 2 and the answer is 1.
  while (low < high) {
    const int32_t mid = (low + high) / 2;
    if (BlockFirstCluster(mid) <= cluster)
      low = mid + 1;
    else
      high = mid;
  }
  return low - 1;
}

int32_t LayoutResult::FindLineInBlock(int32_t block, int32_t clusterOffset) const
{
  if (block < 0 || size_t(block) >= blocks.size())
    return -1;
  const int32_t first = blocks[size_t(block)].firstLine, end = BlockEndLine(block);
  const int32_t target = BlockFirstCluster(block) + clusterOffset;
  const auto begin = lines.begin() + first;
  const auto found = std::upper_bound(begin, lines.begin() + end, target,
                                      [](int32_t c, const LayoutLine& line) { return c < line.firstCluster; });
  // With lines starting at clusters 5, 8 and 12 and a target of 9, upper_bound stops at 12, so the
  // offset is 1. A target before the first line, or a block without lines, gives -1.
  return int32_t(found - begin) - 1;
}

int32_t LayoutResult::LineOfCluster(int32_t cluster) const
{
  const int32_t block = FindBlock(cluster);
  if (block < 0)
    return -1;
  const int32_t offset = FindLineInBlock(block, cluster - BlockFirstCluster(block));
  return offset < 0 ? -1 : blocks[size_t(block)].firstLine + offset;
}

LayoutBounds LayoutResult::GetClusterBox(int32_t block, int32_t lineOffset, int32_t clusterOffset) const
{
  // GetLineCount answers 0 for a bad block, so this also rejects one before blocks is indexed.
  if (lineOffset < 0 || lineOffset >= GetLineCount(block) || clusterOffset < 0)
    return {};
  const int32_t line = blocks[size_t(block)].firstLine + lineOffset;
  const LayoutLine& l = lines[size_t(line)];
  const int32_t cluster = l.firstCluster + clusterOffset;
  if (cluster >= LineEndCluster(line) || size_t(cluster) >= clusters.size())
    return {};
  const LayoutCluster& c = clusters[size_t(cluster)];
  const int32_t top = LineTop(block, line);
  return {c.left, top, c.right - c.left, l.bottom - top};
}

LayoutBounds LayoutResult::GetClusterBox(int32_t cluster) const
{
  if (cluster < 0 || size_t(cluster) >= clusters.size())
    return {};
  const int32_t block = FindBlock(cluster);
  if (block < 0)
    return {};
  const int32_t offset = cluster - BlockFirstCluster(block);
  const int32_t lineOffset = FindLineInBlock(block, offset);
  if (lineOffset < 0)
    return {};
  const int32_t line = blocks[size_t(block)].firstLine + lineOffset;
  return GetClusterBox(block, lineOffset, cluster - lines[size_t(line)].firstCluster);
}

std::vector<LayoutBounds> LayoutResult::GetSelectionRects(int32_t from, int32_t to) const
{
  std::vector<LayoutBounds> rects;
  if (from < 0 || from >= to || size_t(to) > clusters.size())
    return rects;
  const int32_t fromLine = LineOfCluster(from), toLine = LineOfCluster(to - 1);
  const int32_t lastBlock = FindBlock(to - 1);
  if (fromLine < 0 || toLine < 0)
    return rects;
  for (int32_t b = FindBlock(from); b <= lastBlock; ++b) {
    const int32_t first = std::max(blocks[size_t(b)].firstLine, fromLine);
    const int32_t last = std::min(toLine, BlockEndLine(b) - 1);
    if (first > last)
      continue;
    int32_t top = LineTop(b, first);
    for (int32_t l = first; l <= last; ++l) {
      const LayoutLine& line = lines[size_t(l)];
      // A selection starting inside the line begins at the previous cluster's right edge; from is
      // above 0 here because the line starts before it.
      const int32_t left = line.firstCluster < from ? clusters[size_t(from) - 1].right : line.left;
      const int32_t right = to < LineEndCluster(l) ? clusters[size_t(to) - 1].right : line.right;
      if (left != right && line.bottom != top) {
        LayoutBounds* previous = rects.empty() ? nullptr : &rects.back();
        // The previous rectangle may come from another block, so merging crosses blocks too. One
        // at y 0 with height 20, followed by a line from 20 to 40 of the same x and width, grows
        // to height 40.
        if (previous && previous->y + previous->height == top && previous->x == left &&
            previous->width == right - left)
          previous->height = line.bottom - previous->y;
        else
          rects.push_back({left, top, right - left, line.bottom - top});
      }
      top = line.bottom;
    }
  }
  return rects;
}

int32_t LayoutResult::LoneLastClusterWidth() const
{
  if (lines.size() < 2 || !lines[lines.size() - 2].wrapped)
    return 0;
  int32_t visible = 0, width = 0;
  for (size_t c = size_t(lines.back().firstCluster); c < clusters.size(); ++c) {
    const int32_t first = clusters[c].firstPlacement;
    const int32_t end = c + 1 < clusters.size() ? clusters[c + 1].firstPlacement : int32_t(placements.size());
    // A cluster counts by its first placement alone; one without placements is not visible.
    if (end > first && placements[size_t(first)].kind != kPlacementSpace) {
      ++visible;
      width = clusters[c].right - clusters[c].left;
    }
  }
  return visible == 1 ? width : 0;
}

} // namespace Zarn::Text
