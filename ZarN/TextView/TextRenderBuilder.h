#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "ZarN/TextView/LayoutResult.h"
#include "ZarN/TextView/StyleSettings.h"
#include "ZarN/TextView/TextRenderResources.h"

namespace Zarn::Text {

// Quads of one layer, kind and texture go into one batch. Ordered by
// texture (handle value), then kind, then layer.
struct TextBatchKey {
  int32_t layer = 0;
  int32_t kind = 0;
  VideoMemory::CTextureBase* texture = nullptr;

  bool operator<(const TextBatchKey& o) const
  {
    return std::make_tuple(texture, kind, layer) < std::make_tuple(o.texture, o.kind, o.layer);
  }
};

// The colour at height y of a line from top to bottom whose colour runs
// from c0 to c1, channel by channel, premultiplied. A line without height
// takes c0.
uint32_t LineGradient(uint32_t c0, uint32_t c1, float top, float bottom, float y);

// Turns a laid-out text into quads by batch, and the quads into batches. The
// layout's style changes push and pop render styles over the base; colours
// run from top to bottom of each line. Lives for one build.
class TextRenderBuilder {
public:
  TextRenderBuilder(TextRenderResources& resources, const StyleSettings& base);

  // Corners clockwise from top-left; colours premultiplied.
  void AddQuad(VideoMemory::CTextureBase* texture, int32_t kind, int32_t layer, uint32_t topColor,
               uint32_t bottomColor, float x, float y, float width, float height, float u0, float v0, float du,
               float dv);
  // The context goes to every style attribute.
  void Build(const LayoutResult& layout, void* context);
  // One batch per key and per 65,536 vertices; higher layers first.
  std::unique_ptr<TextRenderBatches> MakeBatches();

  const std::map<TextBatchKey, std::vector<TextVertex>>& Quads() const { return m_quads; }

private:
  struct LinePlace {
    const LayoutLine* line;
    float top;
  };

  void ApplyStyleChange(const StyleChange& change, void* context);
  void AddBandPiece(const LinePlace& place, const LayoutBand& band, float left, float right, uint32_t top,
                    uint32_t bottom);
  void AddPlacement(const LinePlace& place, const LayoutCluster& cluster, const GlyphPlacement& placement);
  StyleSettings& Style() { return m_styles.back(); }

  TextRenderResources& m_resources;
  std::vector<StyleSettings> m_styles; // the base first
  std::map<TextBatchKey, std::vector<TextVertex>> m_quads;
  float m_atlasWidth = 1, m_atlasHeight = 1;
};

} // namespace Zarn::Text
