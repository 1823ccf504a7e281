#pragma once
#include <cstdint>
#include <vector>

#include "ZarN/TextView/IFont.h"
#include "ZarN/TextView/LayoutResult.h"
#include "ZarN/TextView/LayoutSettings.h"

namespace Zarn::Text {

class IContainer;

// The font metrics in force from a cluster on.
struct LineMetricsEntry {
  int32_t firstCluster = 0;
  Font::FontMetrics metrics;
};

// Turns a stream of placements, cluster ends, spaces, break opportunities
// and font metrics into lines inside containers. It knows nothing of
// characters or fonts: the layout generator drives it. A line is finished
// once, when the next begins or at the end; clusters stay relative to their
// line's start until then.
class LayoutBuilder {
public:
  explicit LayoutBuilder(const LayoutSettings& settings);
  virtual ~LayoutBuilder() = default;
  LayoutBuilder(const LayoutBuilder&) = delete;
  LayoutBuilder& operator=(const LayoutBuilder&) = delete;

  // Not owned. The first one opens the first block and line.
  void AddContainer(IContainer* container, int32_t x, int32_t y);
  bool HasContainer() const { return !m_containers.empty(); }

  // A copy of the top settings for a span, and back.
  void PushSettings();
  void PopSettings();
  LayoutSettings& TopSettings() { return m_settings.back().settings; }
  const LayoutSettings& TopSettings() const { return m_settings.back().settings; }

  // The font in force from the next cluster on; starts or ends an underline
  // band by the top settings.
  void AddLineMetrics(const Font::FontMetrics& metrics);
  // Null while no metrics were given.
  const Font::FontMetrics* LastMetrics() const;
  void AddBand(int32_t top, int32_t bottom);

  // Pieces of the cluster being built.
  void AddPlacement(const GlyphPlacement& placement);
  // A mark (isMark) after a base is drawn behind the base's advance.
  void AddGlyph(int32_t advance, int32_t glyphId, int32_t layer, bool isMark, int32_t xExtra, int32_t yOffset);
  void AddSpace(int32_t advance);
  // Ends the cluster being built, as wide as its widest placement.
  void FinishCluster();
  void CommitCluster(uint32_t width);
  void Kern(int32_t x);
  int32_t ClusterCount() const { return int32_t(m_clusters.size()); }

  // Lines wrap this many pixels short of their span; alignment still takes
  // the whole span.
  void SetWrapInset(int32_t inset) { m_wrapInset = inset; }
  // Lines broken inside a word because no break opportunity fitted.
  int32_t ForcedBreakCount() const { return m_forcedBreaks; }

  // Each false when no container is left: the current line was dropped.
  bool AddBreakOpportunity();
  bool MakeRoom();
  // Finishes the current line before start and opens the next with it.
  void BreakLine(int32_t start, bool justified);

  // The builder keeps its own reference.
  void AddStyleChange(AttributeRef attribute);
  void EndStyleChange();

  // Finishes the text and moves everything into the result; once.
  void GetResult(LayoutResult& result);

private:
  struct SettingsEntry {
    int32_t firstCluster;
    LayoutSettings settings;
  };
  struct ClusterWidth {
    int32_t cluster;
    int32_t width;
  };
  struct ContainerEntry {
    IContainer* container;
    int32_t x, y;
  };

  LayoutLine& CurrentLine() { return m_lines.back(); }
  int32_t PlacementEnd(int32_t cluster) const;
  bool IsVisible(int32_t cluster) const;
  bool IsSpace(int32_t cluster) const;
  int32_t LastVisible(int32_t count) const;
  int32_t LastVisibleRight() const;
  int32_t MetricsLineHeight() const;
  int32_t WrapWidth(int32_t lineTop, int32_t lineHeight) const;
  bool FitsVertically() const;
  bool FitsHorizontally() const;
  int32_t ForcedBreak() const;
  bool ContainerFull();
  void DropLine();
  int32_t FinishLine(int32_t end, bool justified);
  void FinishBlock(int32_t endLine);
  void OpenBlock();
  void CloseBand(int32_t lastCluster);

  std::vector<GlyphPlacement> m_placements;
  std::vector<LayoutCluster> m_clusters;
  std::vector<LayoutLine> m_lines;
  std::vector<LayoutBlock> m_blocks;
  std::vector<ClusterWidth> m_spaces; // since the line's start
  std::vector<SettingsEntry> m_settings;
  std::vector<ClusterWidth> m_breaks; // (cluster, right edge) since the line's start
  std::vector<LineMetricsEntry> m_metrics; // the first is in force at the line's start
  std::vector<StyleChange> m_styleChanges;
  std::vector<LayoutBand> m_bands;
  std::vector<ContainerEntry> m_containers; // the first is the current one
  int32_t m_wrapInset = 0;
  int32_t m_forcedBreaks = 0;
  int32_t m_kerning = 0;
  int32_t m_pen = 0; // relative to the line's start
  int32_t m_lineTop = 0;
  int32_t m_topGap = 0;    // first line of the block: ascent above the cap top
  int32_t m_bottomGap = 0; // latest line: room below the cap bottom
  int32_t m_clusterStart = 0; // first placement of the cluster being built
  bool m_open = true;
};

} // namespace Zarn::Text
