/*
 * Checks the end result of the chain by the sizes the test font was asked for and by the
 * placements of each kind and layer. SetUp registers the font and fills the settings that Lay
 * starts from. Fonts, sprites and replacements live in the global text services, so what a test
 * adds there between two Lay calls shows in the second result.
 */
#include "Tests/Common/HeadlessDevice.h"
#include "Tests/Zarn/TextView/MarkupTestSupport.h"
#include "Tests/Zarn/TextView/TextTestFonts.h"

#include "ZarN/TextView/LayoutBuilder.h"
#include "ZarN/TextView/LayoutGenerator.h"
#include "ZarN/TextView/ReplacementCache.h"
#include "ZarN/TextView/TextContainer.h"

#include <algorithm>

// Mark-up as the text view lays it out: parsed, transformed, then laid out
// by the generator with a test font.
namespace {

using namespace Zarn::Text;

class MarkupLayout : public TextTest::MarkupTest {
protected:
  void SetUp() override
  {
    MarkupTest::SetUp();
    // Needs the services that the base SetUp has just made. Lay hands its factory to the parser
    // and the transforms but not to LayoutText, so the services get a copy of the same one.
    g_pTextServices->errors = new ErrorFactory(errors);
    g_pTextServices->GetReplacements()->AddDefaults();
    m_settings.font = g_pTextServices->GetFonts()->Add("Basic-Regular", &m_font);
    m_settings.size = 20;
    m_settings.horizontalAlignment = kAlignLeft;
    m_settings.verticalAlignment = kAlignTop;
  }

  LayoutResult Lay(const char* markup)
  {
    // Two transform passes run in this order, and only the second is given the replacements.
    const AttributedText parsed = g_pTextServices->parser->Parse(markup, errors);
    const AttributedText text = parsed.ApplyTransforms(true, nullptr, nullptr, errors)
                                    .ApplyTransforms(false, nullptr, g_pTextServices->GetReplacements(), errors);
    // Declared ahead of the builder, which is given its address, so it is destroyed after it. The
    // mark-up must fit these 2000 by 100 pixels, or layout does not end as complete and the check
    // below fails.
    RectContainer rect;
    rect.width = 2000;
    rect.height = 100;
    LayoutBuilder builder(m_settings);
    builder.AddContainer(&rect, 0, 0);
    EXPECT_EQ(LayoutText(builder, text, nullptr), kLayoutComplete) << markup;
    LayoutResult result;
    builder.GetResult(result);
    return result;
  }
  static size_t Count(const LayoutResult& result, int32_t kind, int32_t layer)
  {
    return size_t(std::count_if(result.placements.begin(), result.placements.end(),
                                [&](const GlyphPlacement& p) { return p.kind == kind && p.layer == layer; }));
  }

  HeadlessDevice m_device;
  TextTest::BasicFont m_font;
  LayoutSettings m_settings;
};

TEST_F(MarkupLayout, RelativeSizesFollowTheEnclosingSpan)
{
  Lay("{size:1.5em}a{size:2em}b{:}{:}c");
  // Only adjacent repeats are dropped, so the way back out of the spans stays visible: 20 x 1.5 =
  // 30, 30 x 2 = 60, then 30 and 20 again. The leading 20 comes before any glyph, as the text
  // opens with a span.
  std::vector<unsigned> sizes = m_font.sizes;
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  EXPECT_EQ(sizes, (std::vector<unsigned>{20, 30, 60, 30, 20}));
}

TEST_F(MarkupLayout, ShadowsAndOutlinesComeWithEveryGlyphOfTheSpan)
{
  m_font.outlines = true;
  const LayoutResult r = Lay("{shadow:1 1 2 black,3 3 red}{outline:red 2}ab{:}{:}c");
  // All three letters have a plain glyph, but "c" stands after both spans, so the outline and each
  // of the two shadow layers count only "a" and "b".
  EXPECT_EQ(Count(r, kPlacementGlyph, kLayerGlyph), 3u);
  EXPECT_EQ(Count(r, kPlacementGlyph, kLayerOutline), 2u);
  EXPECT_EQ(Count(r, kPlacementGlyph, kLayerFirstShadow), 2u);
  EXPECT_EQ(Count(r, kPlacementGlyph, kLayerFirstShadow + 1), 2u);
  ASSERT_GE(r.placements.size(), 4u);
  EXPECT_EQ(r.placements[0].xOffset, 3); // the last written layer first
  EXPECT_EQ(r.placements[1].xOffset, 1);
}

TEST_F(MarkupLayout, AnUnknownSpriteIsReportedInPlaceAndDrawsNothing)
{
  const std::string message = "ERROR: No sprite with name 'coin'";
  // Blanks leave no glyph placement, so only the other characters of the message count: 28 here,
  // which with "a" and "b" makes 30.
  const size_t shown = size_t(std::count_if(message.begin(), message.end(), [](char c) { return c != ' '; }));
  LayoutResult r = Lay("a{image:coin:}b");
  EXPECT_EQ(Count(r, kPlacementSprite, kLayerGlyph), 0u);
  EXPECT_EQ(Count(r, kPlacementGlyph, kLayerGlyph), 2 + shown);

  // The same mark-up is laid out again once the sprite exists; the earlier failure must not stick.
  SpriteRecord coin;
  coin.aspect = 2.0f;
  const int32_t id = g_pTextServices->GetSprites()->Add("coin", coin);
  r = Lay("a{image:coin:}b");
  EXPECT_EQ(Count(r, kPlacementGlyph, kLayerGlyph), 2u);
  ASSERT_EQ(Count(r, kPlacementSprite, kLayerGlyph), 1u);
  EXPECT_EQ(r.placements[1], (GlyphPlacement{kPlacementSprite, kLayerGlyph, id, 24, 0, 0, 1})); // cap 12 x 2
}

TEST_F(MarkupLayout, AnUnknownFontIsReportedAndTheTextGoesOn)
{
  const std::string message = "ERROR: No font with name 'Nope'";
  // 26 characters without the blanks. The letters "a", "b" and "c" are all still laid out, which
  // makes 29 glyphs.
  const size_t shown = size_t(std::count_if(message.begin(), message.end(), [](char c) { return c != ' '; }));
  const LayoutResult r = Lay("a{font:Nope}b{:}c");
  EXPECT_EQ(Count(r, kPlacementGlyph, kLayerGlyph), 3 + shown);
}

} // namespace
