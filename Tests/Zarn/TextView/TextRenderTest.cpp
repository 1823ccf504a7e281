/*
 * Follows a text from its layout to the screen: a layout result goes into a TextRenderBuilder,
 * which gathers coloured quads under a key of layer, kind and texture; MakeBatches turns them into
 * vertex buffers and DrawTextBatches draws those. The tests stop at different points of that path
 * and read the quads, the buffers or the pixels. The fixture gives each of its tests fresh text
 * services and lays text out in a font of fixed boxes, so the expected coordinates can be worked
 * out by hand.
 */
#include "Tests/Zarn/RenderTestSupport.h"

#include "ZarN/TextView/ErrorFactory.h"
#include "ZarN/TextView/GlyphCache.h"
#include "ZarN/TextView/LayoutBuilder.h"
#include "ZarN/TextView/LayoutGenerator.h"
#include "ZarN/TextView/TextContainer.h"
#include "ZarN/TextView/TextRenderBuilder.h"
#include "ZarN/TextView/TextServices.h"

#include <cstring>

#include "Tests/Zarn/TextView/TextTestAttributes.h"
#include "Tests/Zarn/TextView/TextTestFonts.h"

namespace {

using namespace Zarn::Text;

// Red goes into the lowest byte. Nothing is masked, so a component above 255 would spill into its
// neighbour.
constexpr uint32_t Color(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

StyleSettings Fill(uint32_t top, uint32_t bottom, uint8_t alpha = 255)
{
  StyleSettings style;
  style.fillTop = top;
  style.fillBottom = bottom;
  style.alpha = alpha;
  // The effective colours are derived from the fill and the opacity, so this has to follow the
  // assignments.
  style.UpdateFillColors();
  return style;
}

// A style attribute that sets the fill colour.
class FillColor : public Attribute, public StyleSettingsAttribute {
public:
  explicit FillColor(uint32_t color) : m_color(color) { Zarn::RegisterClass<FillColor, StyleSettingsAttribute>(this); }
  void Apply(StyleSettings& settings, void*) const override
  {
    settings.fillTop = settings.fillBottom = m_color;
    settings.UpdateFillColors();
  }

private:
  uint32_t m_color;
};

// Opacity scales just the alpha byte: 200 x 128 / 255 gives 100 and leaves 10, 20, 30 alone. The
// colour channels are scaled later, by Premultiplied, which turns 255 at alpha 128 into 128.
TEST(StyleSettings, EffectiveColoursTakeTheSpanOpacity)
{
  StyleSettings style = Fill(Color(255, 255, 255, 255), Color(10, 20, 30, 200), 128);
  EXPECT_EQ(style.effectiveFillTop, Color(255, 255, 255, 128));
  EXPECT_EQ(style.effectiveFillBottom, Color(10, 20, 30, 100));
  EXPECT_EQ(Premultiplied(style.effectiveFillTop), Color(128, 128, 128, 128));
  style.outlineTop = Color(0, 0, 255, 255);
  style.UpdateOutlineColors();
  EXPECT_EQ(style.effectiveOutlineTop, Color(0, 0, 255, 128));
  EXPECT_EQ(style.effectiveOutlineBottom, 0u);
}

// The gradient spans the line, not the glyph. At y 15 a quarter of the line is passed, so red is
// 255 x 0.75 = 191.25 and blue 63.75, cut to 191 and 63.
TEST(LineGradient, RunsFromTheLineTopToItsBottomPremultiplied)
{
  const uint32_t red = Color(255, 0, 0, 255), blue = Color(0, 0, 255, 255);
  // A glyph from 15 to 25 in a line from 10 to 30.
  EXPECT_EQ(LineGradient(red, blue, 10, 30, 15), Color(191, 0, 63, 255));
  EXPECT_EQ(LineGradient(red, blue, 10, 30, 25), Color(63, 0, 191, 255));
  EXPECT_EQ(LineGradient(Color(255, 255, 255, 128), Color(255, 255, 255, 128), 0, 20, 7), Color(128, 128, 128, 128));
  // A line without height keeps the top colour.
  EXPECT_EQ(LineGradient(red, blue, 10, 10, 10), red);
}

class TextRenderTest : public RenderTest {
protected:
  void SetUp() override
  {
    RenderTest::SetUp();
    windowWidth = 128;
    windowHeight = 64;
    StartFrame();
    m_services = CreateTextServices();
    m_services->errors = new ErrorFactory(TextTest::TransformErrors());
    m_fontId = m_services->GetFonts()->Add("Basic-Regular", &m_font);
    m_resources = m_services->GetRenderResources();
  }
  void TearDown() override
  {
    // The services give up their render resources before the base class tears down the rendering
    // under them.
    ReleaseTextServices();
    RenderTest::TearDown();
  }

  // A layout at (x, y) in a w x h box, left and top aligned, in the test
  // font unless another is given.
  LayoutResult Lay(const AttributedText& text, int w = 120, int h = 60, int x = 0, int y = 0, int font = -1)
  {
    LayoutSettings settings;
    // A negative id selects the fixture's font, so 0 stays usable as a real id.
    settings.font = font < 0 ? m_fontId : font;
    settings.size = 20;
    settings.horizontalAlignment = kAlignLeft;
    settings.verticalAlignment = kAlignTop;
    RectContainer rect;
    rect.width = w;
    rect.height = h;
    LayoutBuilder builder(settings);
    builder.AddContainer(&rect, x, y);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns a result.
    EXPECT_EQ(LayoutText(builder, text, nullptr), kLayoutComplete);
    LayoutResult result;
    builder.GetResult(result);
    return result;
  }

  // The quads of a key as (x, y, width, height) rectangles.
  static std::vector<std::vector<float>> Rects(const std::vector<TextVertex>& v)
  {
    std::vector<std::vector<float>> rects;
    // Corners 0 and 2 are opposite, so their difference is the size of the quad.
    for (size_t i = 0; i + 3 < v.size(); i += 4)
      rects.push_back({v[i].x, v[i].y, v[i + 2].x - v[i].x, v[i + 2].y - v[i].y});
    return rects;
  }

  TextServices* m_services = nullptr;
  TextRenderResources* m_resources = nullptr;
  // The services are given the address of this font, so it has to outlive them; TearDown releases
  // them before the members go.
  TextTest::BasicFont m_font;
  int m_fontId = -1;
};

TEST_F(TextRenderTest, ResourcesShareOneQuadIndexBufferAndAUnitQuad)
{
  EXPECT_EQ(m_services->GetRenderResources(), m_resources);
  // 16384 quads of 6 indices; their 65536 vertices are as many as a 16-bit index can address.
  ASSERT_EQ(m_resources->quadIndices.count, 98304);
  const auto* indices = reinterpret_cast<const uint16_t*>(m_resources->quadIndices.buffer->Data());
  // The second quad is the corner pattern 0, 2, 1, 0, 3, 2 shifted by 4. The last quad starts at
  // vertex 65532, so its final index is 65532 + 2 = 65534.
  EXPECT_EQ(std::vector<uint16_t>(indices + 6, indices + 12), (std::vector<uint16_t>{4, 6, 5, 4, 7, 6}));
  EXPECT_EQ(indices[98303], 65534);
  EXPECT_EQ(m_resources->quadIndices.buffer->Desc().usage, Platform::Gfx::Usage::Immutable);
  ASSERT_EQ(m_resources->unitQuad.count, 4);
  const auto* corners = reinterpret_cast<const TextVertex*>(m_resources->unitQuad.buffer->Data());
  // Corner 1 pairs y 0 with v 1, unlike a quad from AddQuad, where v grows along with y.
  EXPECT_EQ((std::vector<float>{corners[1].x, corners[1].y, corners[1].u, corners[1].v}),
            (std::vector<float>{1, 0, 1, 1}));
  EXPECT_EQ(corners[3].color, 0xFFFFFFFFu);
  EXPECT_EQ(m_resources->shaders[kBatchPlain].texture, nullptr);
  EXPECT_NE(m_resources->shaders[kBatchAlpha].uvScale, nullptr);
}

TEST_F(TextRenderTest, AddQuadRunsClockwiseAndKeysOrderByTextureKindLayer)
{
  TextRenderBuilder builder(*m_resources, StyleSettings());
  builder.AddQuad(nullptr, kBatchPlain, 1, 1, 2, 10, 20, 4, 5, 0.5f, 0.25f, 0.125f, 0.0625f);
  builder.AddQuad(nullptr, kBatchPlain, 0, 1, 2, 0, 0, 1, 1, 0, 0, 0, 0);
  builder.AddQuad(nullptr, kBatchAlpha, 3, 1, 2, 0, 0, 1, 1, 0, 0, 0, 0);
  std::vector<std::pair<int, int>> keys;
  for (const auto& [key, vertices] : builder.Quads())
    keys.emplace_back(key.kind, key.layer);
  // The map sorts by kind and then by rising layer, whatever the order of adding. That is the
  // order of storage; MakeBatches puts higher layers first.
  EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{0, 3}, {3, 0}, {3, 1}}));
  const std::vector<TextVertex>& v = builder.Quads().at(TextBatchKey{1, kBatchPlain, nullptr});
  ASSERT_EQ(v.size(), 4u);
  // The last four arguments are a UV origin and extent: corner 1, top right, has u 0.5 + 0.125 =
  // 0.625, and corner 3, bottom left, has v 0.25 + 0.0625 = 0.3125.
  EXPECT_EQ((std::vector<float>{v[1].x, v[1].y, v[1].u, v[1].v}), (std::vector<float>{14, 20, 0.625f, 0.25f}));
  EXPECT_EQ((std::vector<float>{v[3].x, v[3].y, v[3].u, v[3].v}), (std::vector<float>{10, 25, 0.5f, 0.3125f}));
  // The top corners take the first colour and the bottom ones the second, so interpolation between
  // them gives the vertical gradient.
  EXPECT_EQ((std::vector<uint32_t>{v[0].color, v[1].color, v[2].color, v[3].color}),
            (std::vector<uint32_t>{1, 1, 2, 2}));
}

TEST_F(TextRenderTest, AGlyphQuadSitsOnTheBaselineAndSamplesItsAtlasEntry)
{
  const LayoutResult layout = Lay(AttributedText("a", {}));
  TextRenderBuilder builder(*m_resources, Fill(Color(255, 0, 0, 255), Color(0, 0, 255, 255)));
  builder.Build(layout, nullptr);
  ASSERT_EQ(builder.Quads().size(), 1u);
  const auto& [key, v] = *builder.Quads().begin();
  EXPECT_EQ(key.texture, m_services->glyphCache->texture);
  EXPECT_EQ(key.kind, kBatchAlpha);
  // The box is 6 x 8 one pixel right of the pen on the baseline at 16.
  EXPECT_EQ(Rects(v), (std::vector<std::vector<float>>{{1, 8, 6, 8}}));
  // The services are new for this test, so this glyph is entry 0. Texel positions are divided by
  // the atlas size, 512, to get UVs.
  const Zarn::Font::GlyphCacheEntry& entry = m_services->glyphCache->entries[0];
  EXPECT_EQ((std::vector<float>{v[0].u, v[0].v, v[2].u, v[2].v}),
            (std::vector<float>{entry.x / 512.0f, entry.y / 512.0f, (entry.x + 6) / 512.0f, (entry.y + 8) / 512.0f}));
  // The line runs from 0 to 20: 8 is 40% down, 16 is 80%.
  EXPECT_EQ(v[0].color, Color(153, 0, 102, 255));
  EXPECT_EQ(v[2].color, Color(51, 0, 204, 255));
}

TEST_F(TextRenderTest, LayersPickTheirColoursAndHigherLayersDrawFirst)
{
  // Has to be set before the layout, as the font otherwise reports that it has no outlines.
  m_font.outlines = true;
  LayoutResult layout;
  {
    // Set up by hand because Lay takes no outline or shadows. The third value of a shadow is its
    // blur, so the first is sharp and the second blurred.
    LayoutSettings settings;
    settings.font = m_fontId;
    settings.size = 20;
    settings.outlineWidth = 1;
    settings.shadows = {{2, 2, {0}}, {4, 4, {1}}};
    settings.horizontalAlignment = kAlignLeft;
    RectContainer rect;
    rect.width = rect.height = 100;
    LayoutBuilder builder(settings);
    builder.AddContainer(&rect, 0, 0);
    ASSERT_EQ(LayoutText(builder, AttributedText("a", {}), nullptr), kLayoutComplete);
    builder.GetResult(layout);
  }
  StyleSettings style = Fill(Color(255, 0, 0, 255), Color(255, 0, 0, 255));
  style.outlineTop = style.outlineBottom = Color(0, 255, 0, 255);
  style.UpdateOutlineColors();
  style.shadowColors = {Color(0, 0, 255, 255), Color(0, 0, 0, 128)};
  TextRenderBuilder builder(*m_resources, style);
  builder.Build(layout, nullptr);
  // Layer 0 is the glyph, 1 the outline, and shadow i goes to layer 2 + i with shadowColors[i], so
  // settings and style must list the shadows in the same order.
  std::map<int, uint32_t> colorOfLayer;
  for (const auto& [key, v] : builder.Quads())
    colorOfLayer[key.layer] = v[0].color;
  EXPECT_EQ(colorOfLayer, (std::map<int, uint32_t>{{0, Color(255, 0, 0, 255)},
                                                   {1, Color(0, 255, 0, 255)},
                                                   {2, Color(0, 0, 255, 255)},
                                                   {3, Color(0, 0, 0, 128)}}));
  const std::unique_ptr<TextRenderBatches> batches = builder.MakeBatches();
  ASSERT_EQ(batches->size(), 4u);
  // Layers 3, 2, 1, 0: the blurred shadow 4 right of its one-pixel wider
  // box, the plain one 2 right, the outline one pixel wider, the glyph.
  const auto x0 = [&](size_t i) { return reinterpret_cast<const TextVertex*>((*batches)[i].vertices.buffer->Data())->x; };
  EXPECT_EQ((std::vector<float>{x0(0), x0(1), x0(2), x0(3)}), (std::vector<float>{4, 3, 0, 1}));
}

TEST_F(TextRenderTest, AnUnderlineIsCutAtLineEndsAndColourChanges)
{
  // Clusters 0-4 "abcde" on line 0, 5-6 "fg" on line 1; the band covers
  // 1 to 5 with a colour change at 3.
  LayoutResult layout = Lay(AttributedText("abcde\nfg", {}));
  ASSERT_EQ(layout.lines.size(), 2u);
  // The line break takes cluster 5, which makes "f" cluster 6 and "g" cluster 7.
  ASSERT_EQ(layout.lines[1].firstCluster, 6);
  // A band holds its first and last cluster, both included, then its top and bottom edge above the
  // baseline. {7, 7, 3, 1} covers "g" from 36 - 3 = 33 to 36 - 1 = 35, so it is 2 high.
  layout.bands = {{1, 6, 2, 0}, {7, 7, 3, 1}};
  // Takes effect at x 30, after three advances of 10, and stays in force across the line break.
  layout.styleChanges.push_back({AttributeRef(new FillColor(Color(0, 255, 0, 255))), 3});
  TextRenderBuilder builder(*m_resources, Fill(Color(255, 0, 0, 255), Color(255, 0, 0, 255)));
  builder.Build(layout, nullptr);
  // Bands have no texture, so they land under a key of their own, apart from the glyphs of the
  // same layer.
  const std::vector<TextVertex>& pieces = builder.Quads().at(TextBatchKey{0, kBatchPlain, nullptr});
  // Baselines at 16 and 36: pieces 2 high above them.
  EXPECT_EQ(Rects(pieces), (std::vector<std::vector<float>>{{10, 14, 20, 2},   // red, to the colour change
                                                            {30, 14, 20, 2},   // green, to the content's end
                                                            {0, 34, 10, 2},    // green, on from the next line
                                                            {10, 33, 10, 2}})); // "g" alone
  EXPECT_EQ(pieces[0].color, Color(255, 0, 0, 255));
  EXPECT_EQ(pieces[4].color, Color(0, 255, 0, 255));
}

TEST_F(TextRenderTest, ASpriteFontGlyphIsCentredInItsPlacement)
{
  TextTest::SpriteFont sprite;
  sprite.advance = 9;
  sprite.texture = m_services->GetGlyphCache()->texture;
  const int id = m_services->GetFonts()->Add("Sprite-Regular", &sprite);
  LayoutResult layout = Lay(AttributedText("ab", {}), 100, 100, 0, 0, id);
  layout.placements[1].advance = 12; // as if widened
  TextRenderBuilder builder(*m_resources, Fill(Color(255, 255, 255, 255), Color(255, 255, 255, 255)));
  builder.Build(layout, nullptr);
  const std::vector<TextVertex>& v = builder.Quads().at(TextBatchKey{0, kBatchColorMul, sprite.texture});
  // Half of the added advance goes in front: the second glyph starts at pen 9 plus (12 - 9) / 2 =
  // 1, the odd pixel staying behind it. The first has nothing added and stays at 0. The top is 16
  // - 9 = 7.
  EXPECT_EQ(Rects(v), (std::vector<std::vector<float>>{{0, 7, 7, 9}, {10, 7, 7, 9}}));
  EXPECT_EQ((std::vector<float>{v[0].u, v[0].v, v[2].u, v[2].v}), (std::vector<float>{0.25f, 0.5f, 0.375f, 0.75f}));
}

TEST_F(TextRenderTest, AnInsertedSpriteScalesByItsAdvanceAndFlips)
{
  SpriteRecord coin;
  coin.texture = m_services->GetGlyphCache()->texture;
  coin.u = 0.5f;
  coin.v = 0.25f;
  coin.du = 0.25f;
  coin.dv = 0.5f;
  coin.aspect = 2;
  coin.x = 0.1f;
  coin.y = 1;
  coin.width = 2;
  coin.height = 1;
  m_services->GetSprites()->Add("coin", coin);
  LayoutResult layout = Lay(AttributedText("a", {}));
  // Replaced in the finished layout, so the line keeps the baseline at 16 that the letter gave it.
  layout.placements[0] = {kPlacementSprite, kLayerGlyph, 0, 24, 0, 0, 1};
  TextRenderBuilder builder(*m_resources, StyleSettings());
  builder.Build(layout, nullptr);
  const std::vector<TextVertex>& v = builder.Quads().at(TextBatchKey{0, kBatchColorMul, coin.texture});
  // 24 wide at aspect 2: 12 per unit.
  EXPECT_EQ(Rects(v), (std::vector<std::vector<float>>{{1, 4, 24, 12}}));
  // v starts at 0.25 + 0.5 = 0.75 and falls to 0.25, which turns the image over vertically; u runs
  // forwards.
  EXPECT_EQ((std::vector<float>{v[0].u, v[0].v, v[2].u, v[2].v}), (std::vector<float>{0.5f, 0.75f, 0.75f, 0.25f}));
  EXPECT_EQ(v[0].color, 0xFFFFFFFFu);
}

TEST_F(TextRenderTest, ABigKeySplitsIntoAFullAndARemainderBatch)
{
  TextRenderBuilder builder(*m_resources, StyleSettings());
  // 17500 quads make 70000 vertices, 4464 more than 16-bit indices reach; those are 1116 quads, or
  // 6696 indices.
  for (int q = 0; q < 70000 / 4; ++q)
    builder.AddQuad(nullptr, kBatchPlain, 0, 0, 0, float(q), 0, 1, 1, 0, 0, 0, 0);
  const std::unique_ptr<TextRenderBatches> batches = builder.MakeBatches();
  ASSERT_EQ(batches->size(), 2u);
  EXPECT_EQ((std::vector<int>{(*batches)[0].vertices.count, (*batches)[0].indexCount, (*batches)[1].vertices.count,
                              (*batches)[1].indexCount}),
            (std::vector<int>{65536, 98304, 4464, 6696}));
  const auto* second = reinterpret_cast<const TextVertex*>((*batches)[1].vertices.buffer->Data());
  // The split falls between quads: 65536 / 4 = 16384 is the first quad of the second batch. Its
  // vertices start a new buffer, so the shared indices apply again from 0.
  EXPECT_EQ(second->x, 16384.0f);
  EXPECT_EQ((*batches)[1].draw.indexBuffer, m_resources->quadIndices.buffer);
  EXPECT_EQ((*batches)[1].draw.indexFormat, Platform::Gfx::Format::R16_UINT);
  EXPECT_EQ((*batches)[1].vertices.buffer->Desc().usage, Platform::Gfx::Usage::Immutable);
}

TEST_F(TextRenderTest, AnEmptyLayoutBuildsNoBatches)
{
  TextRenderBuilder builder(*m_resources, StyleSettings());
  builder.Build(LayoutResult(), nullptr);
  EXPECT_TRUE(builder.MakeBatches()->empty());
}

TEST_F(TextRenderTest, ATextDrawsItsCoverageInItsColour)
{
  // "ab" at (10, 20): boxes 6 x 8 from x 11 and 21, rows 28 to 35.
  const LayoutResult layout = Lay(AttributedText("ab", {}), 100, 40, 10, 20);
  TextRenderBuilder builder(*m_resources, Fill(Color(255, 0, 0, 255), Color(255, 0, 0, 255), 128));
  builder.Build(layout, nullptr);
  const std::unique_ptr<TextRenderBatches> batches = builder.MakeBatches();
  Zarn::M4 identity;
  identity.SetIdentity();
  DrawTextBatches(*batches, identity, Color(255, 255, 255, 255));
  // Both glyph boxes leave pixel (0, 0) alone, so it still has the background colour after the
  // draw.
  const uint32_t background = Pixel(0, 0);
  // Half-transparent red over the background: (128 + bg × 127 / 255).
  const auto over = [&](uint32_t bg) {
    uint32_t out = 0;
    const uint32_t src[4] = {128, 0, 0, 128};
    for (int i = 0; i < 4; ++i) {
      const uint32_t d = bg >> (8 * i) & 0xFF;
      // Premultiplied blending adds the source unscaled. The 127 rounds to nearest: a background
      // channel of 255 gives (255 x 127 + 127) / 255 = 127, and 128 on top of it reaches 255
      // exactly.
      out |= std::min<uint32_t>(255, src[i] + (d * 127 + 127) / 255) << (8 * i);
    }
    return out;
  };
  // Points on the edges of the boxes, then points one pixel outside them, so a shift by a single
  // pixel shows up.
  for (auto [x, y] : {std::pair{11, 28}, std::pair{16, 35}, std::pair{21, 30}, std::pair{26, 35}})
    EXPECT_EQ(Pixel(x, y), over(background)) << x << "," << y;
  for (auto [x, y] : {std::pair{10, 28}, std::pair{17, 30}, std::pair{11, 27}, std::pair{11, 36}, std::pair{20, 30}})
    EXPECT_EQ(Pixel(x, y), background) << x << "," << y;
}

TEST_F(TextRenderTest, DrawRectFillsExactlyItsRectangle)
{
  Zarn::M4 identity;
  identity.SetIdentity();
  const uint32_t background = Pixel(0, 0);
  m_resources->DrawRect(Color(0, 0, 255, 255), identity, 5, 6, 3, 2);
  for (int y = 4; y < 10; ++y)
    for (int x = 3; x < 10; ++x) {
      const bool inside = x >= 5 && x < 8 && y >= 6 && y < 8;
      EXPECT_EQ(Pixel(x, y), inside ? Color(0, 0, 255, 255) : background) << x << "," << y;
    }
  // A mirroring transform draws it too: x from 20 - 8 to 20 - 5.
  Zarn::M4 mirror;
  // Negating x also reverses the winding of the corners, so the rectangle would vanish if back
  // faces were culled.
  Zarn::ScaleM4(mirror, -1, 1, 1);
  mirror.m[3][0] = 20;
  m_resources->DrawRect(Color(0, 255, 0, 255), mirror, 5, 6, 3, 2);
  EXPECT_EQ(Pixel(12, 6), Color(0, 255, 0, 255));
  EXPECT_EQ(Pixel(14, 7), Color(0, 255, 0, 255));
  EXPECT_EQ(Pixel(15, 7), background);
}

} // namespace
