/*
 * Turns a finished layout into vertex buffers and draw records. Build walks blocks, lines and
 * clusters in order, keeps a stack of styles in step with the layout's style changes, and sends
 * glyphs, sprites and bands through AddQuad into m_quads, grouped by layer, kind and texture.
 * MakeBatches then cuts the groups into buffers and lists them by layer, highest number first, so
 * Build has to run before it.
 */
#include "ZarN/TextView/TextRenderBuilder.h"

#include <algorithm>

#include "Platform/Gfx/GfxTypes.h"
#include "ZarN/TextView/GlyphCache.h"
#include "ZarN/TextView/TextServices.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/ZBuffers.h"

namespace Zarn::Text {
namespace {

namespace Gfx = Platform::Gfx;

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

uint32_t Channel(uint32_t color, int shift) { return color >> shift & 0xFF; }

// Rounded to the nearest pixel the way the sprite offsets are.
float Rounded(float value) { return float(int32_t(value + 0.5f)); }

} // namespace

// Blends the channels, alpha included, from c0 at top to c1 at bottom. A channel going from 0 to
// 200 over a line from 10 to 30 is 50 at y 15. Premultiplying comes last, so the blend works on
// straight colours.
uint32_t LineGradient(uint32_t c0, uint32_t c1, float top, float bottom, float y)
{
  // A line without height would divide by zero.
  const float t = bottom != top ? (y - top) / (bottom - top) : 0.0f;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float a = float(Channel(c0, shift)), b = float(Channel(c1, shift));
    out |= (uint32_t(int32_t((b - a) * t + a)) & 0xFF) << shift;
  }
  return Premultiplied(out);
}

// The base style is the bottom of the stack and is not popped.
TextRenderBuilder::TextRenderBuilder(TextRenderResources& resources, const StyleSettings& base)
    : m_resources(resources), m_styles{base}
{
}

void TextRenderBuilder::AddQuad(VideoMemory::CTextureBase* texture, int32_t kind, int32_t layer, uint32_t topColor,
                                uint32_t bottomColor, float x, float y, float width, float height, float u0,
                                float v0, float du, float dv)
{
  // Corners go top left, top right, bottom right, bottom left. MakeBatches reckons with four
  // vertices a quad, so a group must hold whole quads.
  std::vector<TextVertex>& vertices = m_quads[TextBatchKey{layer, kind, texture}];
  vertices.push_back({x, y, 0, u0, v0, topColor});
  vertices.push_back({x + width, y, 0, u0 + du, v0, topColor});
  vertices.push_back({x + width, y + height, 0, u0 + du, v0 + dv, bottomColor});
  vertices.push_back({x, y + height, 0, u0, v0 + dv, bottomColor});
}

void TextRenderBuilder::ApplyStyleChange(const StyleChange& change, void* context)
{
  // A change without an attribute closes the latest span; a surplus one is ignored, which keeps
  // the base style.
  if (!change.attribute) {
    if (m_styles.size() > 1)
      m_styles.pop_back();
    return;
  }
  // Pushed even if the attribute has no style part, since its closing change will pop one entry
  // regardless.
  m_styles.push_back(Style());
  if (const StyleSettingsAttribute* style = change.attribute->Query<StyleSettingsAttribute>())
    style->Apply(Style(), context);
}

void TextRenderBuilder::AddBandPiece(const LinePlace& place, const LayoutBand& band, float left, float right,
                                     uint32_t top, uint32_t bottom)
{
  if (right <= left)
    return;
  const LayoutLine& line = *place.line;
  // Band edges are measured upwards from the baseline: with the baseline at 100, top 5 and bottom
  // 3 give y 95 and height 2.
  const float y = float(line.baseline - band.top);
  const float height = float(band.top - band.bottom);
  const float lineBottom = float(line.bottom);
  // Sampling the line's gradient at the band's own edges gives it the colour that fill glyphs have
  // at that height.
  AddQuad(nullptr, kBatchPlain, kLayerGlyph, LineGradient(top, bottom, place.top, lineBottom, y),
          LineGradient(top, bottom, place.top, lineBottom, y + height), left, y, right - left, height, 0, 0, 0, 0);
}

void TextRenderBuilder::AddPlacement(const LinePlace& place, const LayoutCluster& cluster,
                                     const GlyphPlacement& p)
{
  const LayoutLine& line = *place.line;
  const float lineBottom = float(line.bottom);
  const StyleSettings& style = Style();
  TextServices& services = *g_pTextServices;
  switch (p.kind) {
  case kPlacementGlyph: {
    const Font::GlyphCache& cache = *services.glyphCache;
    if (p.id < 0 || size_t(p.id) >= cache.entries.size())
      return;
    const Font::GlyphCacheEntry& entry = cache.entries[size_t(p.id)];
    uint32_t top = style.effectiveFillTop, bottom = style.effectiveFillBottom;
    if (p.layer == kLayerOutline) {
      top = style.effectiveOutlineTop;
      bottom = style.effectiveOutlineBottom;
    } else if (p.layer >= kLayerFirstShadow) {
      const size_t shadow = size_t(p.layer - kLayerFirstShadow);
      // A shadow layer without a colour in the style is drawn with 0, fully transparent.
      top = bottom = shadow < style.shadowColors.size() ? style.shadowColors[shadow] : 0;
    }
    const float scale = float(p.scale);
    const float x = scale * float(entry.left) + float(p.xOffset + cluster.left);
    // entry.top counts upwards from the baseline in unscaled pixels: baseline 100, offset 0, top
    // 12 and scale 2 give y 76.
    const float y = float(p.yOffset + line.baseline) - float(entry.top) * scale;
    const float width = scale * float(entry.width), height = scale * float(entry.height);
    // Texture coordinates are shares of the atlas size that Build stored before any placement.
    AddQuad(cache.texture, kBatchAlpha, p.layer, LineGradient(top, bottom, place.top, lineBottom, y),
            LineGradient(top, bottom, place.top, lineBottom, y + height), x, y, width, height,
            float(entry.x) / m_atlasWidth, float(entry.y) / m_atlasHeight, float(entry.width) / m_atlasWidth,
            float(entry.height) / m_atlasHeight);
    break;
  }
  case kPlacementSprite: {
    SpriteRegistry& sprites = *services.GetSprites();
    if (p.id < 0 || p.id >= sprites.Size())
      return;
    const SpriteRecord& sprite = sprites[p.id];
    // Written as a negation so that NaN is turned away along with zero and negative values, ahead
    // of the division.
    if (!(sprite.aspect > 0))
      return;
    const float a = float(p.advance) / sprite.aspect;
    const float x = float(p.xOffset + cluster.left) + Rounded(sprite.x * a);
    const float y = float(p.yOffset + line.baseline) - Rounded(sprite.y * a);
    // Pictures are stored bottom row first.
    AddQuad(sprite.texture, kBatchColorMul, p.layer, kOpaqueWhite, kOpaqueWhite, x, y, Rounded(sprite.width * a),
            Rounded(sprite.height * a), sprite.u, sprite.v + sprite.dv, sprite.du, -sprite.dv);
    break;
  }
  case kPlacementSpriteGlyph: {
    SpriteGlyphRegistry& glyphs = *services.GetGlyphs();
    if (p.id < 0 || p.id >= glyphs.Size())
      return;
    const Font::GlyphSprite& sprite = glyphs[p.id];
    const float y = float(p.yOffset + line.baseline) - sprite.top;
    // Centred in the placement.
    const float x = float(p.xOffset + cluster.left) + sprite.xOffset + float((p.advance - sprite.advance) / 2);
    // Unlike the sprites above, these take the span's fill gradient.
    const uint32_t top = style.effectiveFillTop, bottom = style.effectiveFillBottom;
    AddQuad(sprite.texture, kBatchColorMul, p.layer, LineGradient(top, bottom, place.top, lineBottom, float(int32_t(y))),
            LineGradient(top, bottom, place.top, lineBottom, float(int32_t(y + sprite.height))), x, y,
            sprite.width, sprite.height, sprite.u0, sprite.v0, sprite.du, sprite.dv);
    break;
  }
  default:
    break; // spaces and unknown kinds draw nothing
  }
}

void TextRenderBuilder::Build(const LayoutResult& layout, void* context)
{
  Font::GlyphCache& cache = *g_pTextServices->GetGlyphCache();
  m_atlasWidth = float(cache.packer.GetWidth());
  m_atlasHeight = float(cache.packer.GetHeight());

  const int32_t clusterCount = int32_t(layout.clusters.size());
  const std::vector<StyleChange>& changes = layout.styleChanges;
  const std::vector<LayoutBand>& bands = layout.bands;
  size_t nextChange = 0;
  size_t band = 0;
  bool bandStarted = false;
  // Gives the cluster at which the current band next needs work: its first until it has started,
  // then its last. Past the final band it gives clusterCount, which c doesn't reach.
  const auto bandPosition = [&] {
    if (band >= bands.size())
      return uint32_t(clusterCount);
    return uint32_t(bandStarted ? bands[band].lastCluster : bands[band].firstCluster);
  };

  for (size_t b = 0; b < layout.blocks.size(); ++b) {
    const LayoutBlock& block = layout.blocks[b];
    // Blocks store just their first line, so the next block's start, or the total, ends them.
    // Lines and clusters find their ends the same way.
    const size_t lineEnd = b + 1 < layout.blocks.size() ? size_t(layout.blocks[b + 1].firstLine) : layout.lines.size();
    float lineTop = float(block.top);
    for (size_t l = size_t(block.firstLine); l < lineEnd; ++l) {
      const LayoutLine& line = layout.lines[l];
      const LinePlace place{&line, lineTop};
      float bandX = float(line.left);
      const int32_t clusterEnd = l + 1 < layout.lines.size() ? layout.lines[l + 1].firstCluster : clusterCount;
      for (int32_t c = line.firstCluster; c < clusterEnd; ++c) {
        const LayoutCluster& cluster = layout.clusters[size_t(c)];
        // Relies on changes being sorted by cluster: one that was passed over would hold up those
        // behind it until the closing loop.
        for (; nextChange < changes.size() && changes[nextChange].cluster == c; ++nextChange) {
          // Kept because the piece left of the change is drawn in the old colours.
          const uint32_t top = Style().effectiveFillTop, bottom = Style().effectiveFillBottom;
          ApplyStyleChange(changes[nextChange], context);
          // A colour change inside a band ends its piece here.
          const bool changed = Style().effectiveFillTop != top || Style().effectiveFillBottom != bottom;
          if (changed && bandStarted && bands[band].firstCluster < c && bands[band].lastCluster >= c &&
              bandX < float(cluster.left)) {
            AddBandPiece(place, bands[band], bandX, float(cluster.left), top, bottom);
            bandX = float(cluster.left);
          }
        }
        // Loops because a band may start and end on one cluster. A band from 3 to 5 sets bandX at
        // 3, leaves by the break and is drawn at 5; a band from 4 to 4 does both in one pass.
        while (bandPosition() == uint32_t(c)) {
          const LayoutBand& current = bands[band];
          if (!bandStarted) {
            bandStarted = true;
            bandX = float(cluster.left);
            if (current.lastCluster > c)
              break;
          }
          const float end = float(std::min(line.contentRight, cluster.right));
          AddBandPiece(place, current, bandX, end, Style().effectiveFillTop, Style().effectiveFillBottom);
          ++band;
          bandStarted = false;
        }
        const int32_t placementEnd =
            c + 1 < clusterCount ? layout.clusters[size_t(c) + 1].firstPlacement : int32_t(layout.placements.size());
        for (int32_t p = cluster.firstPlacement; p < placementEnd; ++p)
          AddPlacement(place, cluster, layout.placements[size_t(p)]);
      }
      // A band that goes on past this line gets its piece here and stays started; the next line
      // resumes it from its own left edge.
      if (bandStarted)
        AddBandPiece(place, bands[band], bandX, float(line.contentRight), Style().effectiveFillTop,
                     Style().effectiveFillBottom);
      // The gradient of the next line starts where this one ends.
      lineTop = float(line.bottom);
    }
  }
  // Changes after the last cluster still leave the stack as they say.
  for (; nextChange < changes.size(); ++nextChange)
    ApplyStyleChange(changes[nextChange], context);
}

// m_quads is read but not emptied, so a second call yields the same quads again. With no quads the
// list is empty, not null.
std::unique_ptr<TextRenderBatches> TextRenderBuilder::MakeBatches()
{
  std::map<int32_t, TextRenderBatches, std::greater<>> layers;
  for (const auto& [key, vertices] : m_quads) {
    const TextShader& shader = m_resources.shaders[key.kind];
    // kMaxBatchVertices has to be a multiple of four, or a cut would fall inside a quad.
    for (size_t first = 0; first < vertices.size(); first += TextRenderResources::kMaxBatchVertices) {
      const size_t count = std::min(vertices.size() - first, size_t(TextRenderResources::kMaxBatchVertices));
      TextRenderBatch batch;
      batch.shader = &shader;
      batch.vertices = {int32_t(sizeof(TextVertex)), int32_t(count),
                        CreateBuffer(Gfx::BindVertexBuffer, Gfx::Usage::Immutable, vertices.data() + first,
                                     uint32_t(count * sizeof(TextVertex)))};
      // The batch points into m_resources, which must outlive it.
      batch.draw.layout = &shader.layout;
      batch.draw.vertexBuffer = batch.vertices.buffer;
      batch.draw.stride = batch.vertices.elementSize;
      batch.draw.indexBuffer = m_resources.quadIndices.buffer;
      batch.draw.indexFormat = m_resources.quadIndices.elementSize == 2 ? Gfx::Format::R16_UINT : Gfx::Format::R32_UINT;
      batch.texture = key.texture;
      // Two triangles a quad: 8 vertices need 12 indices.
      batch.indexCount = int32_t(count / 4 * 6);
      layers[key.layer].push_back(std::move(batch));
    }
  }
  auto batches = std::make_unique<TextRenderBatches>();
  for (auto& [layer, list] : layers)
    for (TextRenderBatch& batch : list)
      batches->push_back(std::move(batch));
  return batches;
}

} // namespace Zarn::Text
