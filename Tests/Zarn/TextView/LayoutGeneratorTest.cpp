/*
 * Runs whole texts through LayoutText and checks the clusters, placements, lines and return code
 * that come out. The fixture registers two test fonts with freshly created text services, and Lay
 * then builds a container and a builder for each call, while the glyph cache, the font metrics
 * cache and the fonts' call records persist until the test ends. Attribute classes defined here
 * change settings or insert a sprite at a marker in the text. Placements name glyphs by cache
 * index, so helpers translate them back into keys or characters. The last layout tests write a
 * vector font to disk and load it instead of using a test font.
 */
#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/HeadlessDevice.h"

#include "Tools/ByteOut.h"
#include "Tools/Font/VefoWriter.h"

#include "ZarN/TextView/ErrorFactory.h"
#include "ZarN/TextView/LayoutBuilder.h"
#include "ZarN/TextView/LayoutGenerator.h"
#include "ZarN/TextView/TextContainer.h"
#include "ZarN/TextView/ZarnVectorFont.h"

#include <functional>

#include <gtest/gtest.h>

#include "Tests/Zarn/TextView/TextTestAttributes.h"
#include "Tests/Zarn/TextView/TextTestFonts.h"

namespace {

using namespace Zarn::Text;

// Changes the layout settings of its span; a negative font id is a font
// name the registry lacks.
class SettingsChange : public Attribute, public LayoutSettingsAttribute {
public:
  explicit SettingsChange(std::function<void(LayoutSettings&)> change) : m_change(std::move(change))
  {
    Zarn::RegisterClass<SettingsChange, LayoutSettingsAttribute>(this);
  }
  // Works on a copy and assigns it only on success, so a rejected change leaves no trace: a change
  // to size 99 with font -1 keeps both the old font and the old size.
  void ApplyChecked(LayoutSettings& settings, void*, LayoutErrorReporter& errors) const override
  {
    LayoutSettings changed = settings;
    m_change(changed);
    if (changed.font < 0) {
      errors.ReportError("No font with name 'Nope'");
      return;
    }
    settings = changed;
  }

private:
  std::function<void(LayoutSettings&)> m_change;
};

// Places sprite 4 as wide as the cap height.
class Inserter : public Attribute, public LayoutAttribute {
public:
  Inserter() { Zarn::RegisterClass<Inserter, LayoutAttribute>(this); }
  // Needs line metrics already in force, because LastMetrics is null until the builder has been
  // given some. Lowering the sprite by capBottom and making it capTop - capBottom wide ties it to
  // the cap box of the current font.
  void Apply(LayoutBuilder& builder, void*) const override
  {
    const Zarn::Font::FontMetrics& m = *builder.LastMetrics();
    builder.AddPlacement({kPlacementSprite, kLayerGlyph, 4, m.capTop - m.capBottom, 0, -m.capBottom, 1});
  }
};

std::vector<int> Lefts(const LayoutResult& r)
{
  std::vector<int> lefts;
  for (const LayoutCluster& cluster : r.clusters)
    lefts.push_back(cluster.left);
  return lefts;
}

AttributeRef Change(std::function<void(LayoutSettings&)> change)
{
  return AttributeRef(new SettingsChange(std::move(change)));
}

class LayoutGeneratorTest : public ::testing::Test {
protected:
  // The device member already exists here, and the test fonts are registered by address, so both
  // must stay alive until TearDown has released the services. As fixture members they do.
  void SetUp() override
  {
    m_services = CreateTextServices();
    m_services->errors = new ErrorFactory(TextTest::TransformErrors());
    m_basicId = m_services->GetFonts()->Add("Basic-Regular", &m_basic);
    m_spriteId = m_services->GetFonts()->Add("Sprite-Regular", &m_sprite);
    m_settings.font = m_basicId;
    m_settings.size = 20;
    m_settings.horizontalAlignment = kAlignLeft;
    m_settings.verticalAlignment = kAlignTop;
  }
  void TearDown() override { ReleaseTextServices(); }

  // The return code goes to m_code, where the next call overwrites it, so a test must check it
  // before laying out again. The container is declared before the builder that points to it and
  // therefore outlives it.
  LayoutResult Lay(const AttributedText& text, int width = 400, int height = 100)
  {
    RectContainer rect;
    rect.width = width;
    rect.height = height;
    LayoutBuilder builder(m_settings);
    builder.AddContainer(&rect, 0, 0);
    m_code = LayoutText(builder, text, nullptr);
    LayoutResult result;
    builder.GetResult(result);
    return result;
  }
  LayoutResult Lay(const char* text, int width = 400, int height = 100) { return Lay(AttributedText(text, {}), width, height); }

  // The drawn text of a result: a glyph or sprite-font glyph of layer 0
  // shows its character, a space a blank, a sprite "#".
  std::string Drawn(const LayoutResult& r) const
  {
    // The cache maps keys to entry indices, but a placement carries only the index, so the map is
    // turned round first.
    std::map<int, int> glyphOf;
    for (const auto& [key, index] : m_services->glyphCache->keys)
      glyphOf[index] = key.glyphIndex;
    std::string drawn;
    // Shadow and outline layers add nothing, so a decorated character appears once. A sprite-font
    // glyph shows as '*'. The placements of all lines are joined without a separator, which hides
    // line breaks from the comparison.
    for (const GlyphPlacement& p : r.placements) {
      if (p.kind == kPlacementSpace)
        drawn += ' ';
      else if (p.kind == kPlacementSprite)
        drawn += '#';
      else if (p.layer == kLayerGlyph)
        drawn += p.kind == kPlacementGlyph ? char(glyphOf[p.id]) : '*';
    }
    return drawn;
  }

  // A linear search by index. The reference points into the cache's own map, not to a copy, so it
  // must not be kept beyond the life of that entry.
  const Zarn::Font::GlyphKey& KeyOf(int entry) const
  {
    for (const auto& [key, index] : m_services->glyphCache->keys)
      if (index == entry)
        return key;
    // Throwing makes a wrong id fail the test instead of letting it compare some unrelated key.
    throw std::out_of_range("no such glyph cache entry");
  }

  HeadlessDevice m_device;
  TextTest::BasicFont m_basic;
  TextTest::SpriteFont m_sprite;
  TextServices* m_services = nullptr;
  int m_basicId = -1, m_spriteId = -1;
  LayoutSettings m_settings;
  int m_code = -1;
};

TEST_F(LayoutGeneratorTest, AMarkJoinsItsBaseBehindItsAdvance)
{
  // The literal is split because a hex escape takes every hex digit that follows, and "B" is one.
  const LayoutResult r = Lay("A\xCC\x81" "B"); // A, U+0301, B
  EXPECT_EQ(m_code, kLayoutComplete);
  ASSERT_EQ(r.clusters.size(), 2u);
  ASSERT_EQ(r.placements.size(), 3u);
  // The mark is placed at the pen position after the base, 10, and adds no width of its own: the
  // next cluster also starts at 10.
  EXPECT_EQ(r.placements[1].xOffset, 10);
  EXPECT_EQ(r.placements[2].xOffset, 0);
  EXPECT_EQ((std::vector<int>{r.clusters[1].left, r.clusters[1].firstPlacement}), (std::vector<int>{10, 2}));
  EXPECT_EQ(KeyOf(r.placements[1].id).glyphIndex, 0x301);
  EXPECT_EQ(m_basic.sizes.front(), 20u);
}

TEST_F(LayoutGeneratorTest, ATrailingSpaceIsAClusterButNotContent)
{
  const LayoutResult r = Lay("ab ");
  ASSERT_EQ(r.clusters.size(), 3u);
  EXPECT_EQ(r.placements[2].kind, kPlacementSpace);
  EXPECT_EQ(r.placements[2].advance, 5);
  EXPECT_EQ(r.lines[0].contentRight, 20);
  EXPECT_EQ(r.lines[0].right, 25);
}

TEST_F(LayoutGeneratorTest, ControlAndFormatCharactersPlaceNothingButKeepTheirCluster)
{
  // Spacing shows that the empty clusters still count: "a" ends at 10, the tab sits at 11, "b"
  // starts at 12 and ends at 22, the soft hyphen sits at 23 and "c" starts at 24.
  m_settings.letterSpacing = 1;
  const LayoutResult r = Lay("a\tb\xC2\xAD" "c"); // a, tab, b, soft hyphen, c
  EXPECT_EQ(Drawn(r), "abc");
  ASSERT_EQ(r.clusters.size(), 5u);
  EXPECT_EQ((std::vector<int>{r.clusters[1].left, r.clusters[1].right}), (std::vector<int>{11, 11}));
  EXPECT_EQ(r.clusters[2].left, 12);
  EXPECT_EQ((std::vector<int>{r.clusters[3].left, r.clusters[3].right}), (std::vector<int>{23, 23}));
  EXPECT_EQ(r.clusters[4].left, 24);
}

TEST_F(LayoutGeneratorTest, AMissingGlyphFallsBackToTheReplacementCharacter)
{
  m_basic.missing = {'z'};
  const LayoutResult r = Lay("az");
  ASSERT_EQ(r.placements.size(), 2u);
  // Checked through the key, since Drawn narrows a glyph index to char and would lose 0xFFFD.
  EXPECT_EQ(KeyOf(r.placements[1].id).glyphIndex, 0xFFFD);
}

TEST_F(LayoutGeneratorTest, WithoutAReplacementTheReportIsLaidOutInPlace)
{
  // With the replacement character missing too, the fallback also fails and only the report is
  // left. The report quotes the missing character, which is why the expected text has two blanks
  // before the code point.
  m_basic.missing = {'z', 0xFFFD};
  const LayoutResult r = Lay("az b");
  EXPECT_EQ(m_code, kLayoutComplete);
  // The report's own "z" is skipped silently.
  EXPECT_EQ(Drawn(r), "aERROR: No glyph for character  (U+007A) found b");
}

TEST_F(LayoutGeneratorTest, AnUnrenderableGlyphIsReportedAndSkipped)
{
  // The font knows this glyph but yields no bitmap for it, so the message differs from the one for
  // a missing glyph, and no replacement character is tried.
  m_basic.unrenderable = {'q'};
  const LayoutResult r = Lay("aqb");
  EXPECT_EQ(Drawn(r), "aERROR: Couldn't get glyph for character  (U+0071)b");
}

TEST_F(LayoutGeneratorTest, AFullGlyphCacheEndsTheRunWithTwo)
{
  // Each box fits the 512-pixel atlas alone, but 400 + 300 exceeds it on both axes, so "x" goes in
  // and "y" finds no room.
  m_basic.boxes = {{'x', {400, 400}}, {'y', {300, 300}}};
  Lay("ab\nx y");
  EXPECT_EQ(m_code, kLayoutGlyphCacheFull);
}

TEST_F(LayoutGeneratorTest, NoRoomEndsTheRunWithOneAndKeepsEarlierLines)
{
  // Lines are 20 high: two end at 40, and a third would end at 60, past the 45 available.
  const LayoutResult r = Lay("ab\ncd\nef", 400, 45);
  EXPECT_EQ(m_code, kLayoutNoRoom);
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(Drawn(r), "abcd");
}

TEST_F(LayoutGeneratorTest, KerningAppliesBetweenCharactersOfOneRunOnly)
{
  m_basic.kerning = {{{'a', 'b'}, -3}, {{'b', 'c'}, -2}};
  // A style span starts at "c": no kerning across the marker.
  AttributeRef style(new TextTest::Style("s"));
  const LayoutResult r = Lay(AttributedText("abc", {{style, 2}, {AttributeRef(), 3}}));
  // "b" starts at 10 - 3 = 7 and "c" at 7 + 10 = 17; had the second pair been kerned, "c" would
  // start at 15.
  EXPECT_EQ(Lefts(r), (std::vector<int>{0, 7, 17}));
  EXPECT_EQ(r.clusters[1].caretX, 6);
  // The font was not even asked about "b" and "c", so the marker stops the lookup itself, not just
  // its effect.
  EXPECT_EQ(m_basic.kerned, (std::vector<std::pair<int, int>>{{'a', 'b'}}));
  ASSERT_EQ(r.styleChanges.size(), 2u);
  EXPECT_EQ(r.styleChanges[0].cluster, 2);
  EXPECT_EQ(r.styleChanges[1].cluster, 3);
}

TEST_F(LayoutGeneratorTest, SpriteFontsPlaceTheirGlyphsWithoutKerningOrFallback)
{
  m_settings.font = m_spriteId;
  // Outline and shadow are both requested, yet the placements of "a" and "b" directly follow each
  // other in the glyph layer: neither decoration applies to a sprite font.
  m_settings.outlineWidth = 2;
  m_settings.shadows.push_back({1, 1, {0}});
  m_sprite.missing = {'z'};
  const LayoutResult r = Lay("ab z");
  ASSERT_GE(r.placements.size(), 3u);
  EXPECT_EQ(r.placements[0], (GlyphPlacement{kPlacementSpriteGlyph, kLayerGlyph, 0, 8, 0, 0, 1}));
  EXPECT_EQ(r.placements[1].id, 1);
  EXPECT_EQ(r.placements[2], (GlyphPlacement{kPlacementSpace, kLayerGlyph, 0, 4, 0, 0, 1}));
  // Two glyphs of 8 and a space of 4 put the fourth cluster at 20, where the report for "z"
  // begins.
  EXPECT_EQ(r.clusters[3].left, 20);
  // The report's sprite-font letters follow at once; "z" is never drawn.
  EXPECT_GT(r.placements.size(), 10u);
  EXPECT_TRUE(m_basic.kerned.empty());
  // "a" has entry 0 under a key without blur or outline, although the settings ask for both.
  EXPECT_EQ(m_services->GetGlyphs()->Find(Zarn::Font::GlyphKey{m_spriteId, 20, 'a', {}, 0}), 0);
}

TEST_F(LayoutGeneratorTest, ShadowsPrecedeTheOutlineAndTheGlyph)
{
  m_basic.outlines = true;
  m_settings.outlineWidth = 1;
  // The repeated radius 1 must collapse, since the key keeps the radii as a set: {1, 3, 1} and {1,
  // 3} share one cache entry.
  m_settings.shadows = {{2, 3, {1, 3, 1}}, {-1, 0, {0}}};
  const LayoutResult r = Lay("a");
  ASSERT_EQ(r.placements.size(), 4u);
  std::vector<int> layers;
  for (const GlyphPlacement& p : r.placements)
    layers.push_back(p.layer);
  // Both shadows come first in the order of the settings, as layers 2 and 3, then the outline as
  // layer 1 and the glyph itself as layer 0.
  EXPECT_EQ(layers, (std::vector<int>{2, 3, 1, 0}));
  EXPECT_EQ((std::vector<int>{r.placements[0].xOffset, r.placements[0].yOffset}), (std::vector<int>{2, 3}));
  const Zarn::Font::GlyphKey& blurred = KeyOf(r.placements[0].id);
  EXPECT_EQ(blurred.blurRadii, (std::set<int32_t>{1, 3}));
  EXPECT_EQ(KeyOf(r.placements[2].id).outlineWidth, 1);
  EXPECT_TRUE(KeyOf(r.placements[3].id).blurRadii.empty());
  // Blurred by 1, then by 2 more, each stage screened in: it reaches three
  // pixels beyond the 6 x 8 box.
  const Zarn::Font::GlyphCacheEntry& shadow = m_services->glyphCache->entries[size_t(r.placements[0].id)];
  EXPECT_EQ((std::vector<int>{shadow.width, shadow.height}), (std::vector<int>{12, 14}));
  // An unblurred shadow is the glyph itself under its own key.
  EXPECT_EQ(m_services->glyphCache->entries[size_t(r.placements[1].id)].width, 6);
}

TEST_F(LayoutGeneratorTest, WithoutOutlineSupportThereAreNoOutlineGlyphs)
{
  // The test font does not offer outlines unless told to, so the width is ignored rather than
  // reported.
  m_settings.outlineWidth = 2;
  const LayoutResult r = Lay("a");
  ASSERT_EQ(r.placements.size(), 1u);
  EXPECT_EQ(r.placements[0].layer, kLayerGlyph);
}

TEST_F(LayoutGeneratorTest, SettingsSpansSelectTheirFontAndComeBack)
{
  AttributeRef bigger = Change([](LayoutSettings& s) { s.size = 30; });
  AttributeRef sprite = Change([this](LayoutSettings& s) { s.font = m_spriteId; });
  // The spans nest: the sprite span inherits size 30 from the one around it, and each null
  // attribute ends the innermost open span. Both end at 3, so "d" is back in the basic font at 20.
  const LayoutResult r =
      Lay(AttributedText("abcd", {{bigger, 1}, {sprite, 2}, {AttributeRef(), 3}, {AttributeRef(), 3}}));
  EXPECT_EQ(m_code, kLayoutComplete);
  std::vector<int> kinds;
  for (const GlyphPlacement& p : r.placements)
    kinds.push_back(p.kind);
  EXPECT_EQ(kinds, (std::vector<int>{1, 1, 3, 1}));
  // One size per selection of the basic font, not per glyph: 20 at the start, 30 for the first
  // span, 30 again when the sprite span ends and 20 when the outer one ends.
  EXPECT_EQ(m_basic.sizes, (std::vector<unsigned>{20, 30, 30, 20}));
  // Each (font, size) asks the font once.
  EXPECT_EQ(m_basic.metricsCalls, 2);
  // The basic font at 20 and at 30, and the sprite font at 30.
  EXPECT_EQ(m_services->GetFontMetricsCache()->Size(), 3);
}

TEST_F(LayoutGeneratorTest, AnUnknownFontIsReportedAndTheFontInForceStays)
{
  AttributeRef unknown = Change([](LayoutSettings& s) {
    s.size = 99;
    s.font = -1;
  });
  // The report is laid out where the span starts, before "b", in the font that was already in
  // force.
  const LayoutResult r = Lay(AttributedText("ab", {{unknown, 1}, {AttributeRef(), 2}}));
  EXPECT_EQ(Drawn(r), "aERROR: No font with name 'Nope'b");
  EXPECT_EQ(m_basic.sizes.back(), 20u);
}

TEST_F(LayoutGeneratorTest, AFontIdWithoutAFontTakesNoRoom)
{
  // A negative id, and two beyond the fonts registered in SetUp. The text still runs to its end:
  // four letters and the line break give five clusters on two lines, with nothing placed.
  for (int id : {-5, 2, 7}) {
    m_settings.font = id;
    const LayoutResult r = Lay("ab\ncd");
    EXPECT_EQ(m_code, kLayoutComplete);
    EXPECT_TRUE(r.placements.empty());
    EXPECT_EQ(r.clusters.size(), 5u);
    EXPECT_EQ(r.lines.size(), 2u);
  }
}

TEST_F(LayoutGeneratorTest, TheObjectReplacementCharacterLetsItsInserterPlaceTheSprite)
{
  AttributeRef inserter(new Inserter());
  // Positions count bytes, and U+FFFC takes three in UTF-8, so 4 lies just behind it. The span is
  // empty: it starts and ends there, and its attribute fills the cluster of the character before
  // it.
  const LayoutResult r = Lay(AttributedText("a\xEF\xBF\xBC" "b", {{inserter, 4}, {AttributeRef(), 4}}));
  EXPECT_EQ(Drawn(r), "a#b");
  ASSERT_EQ(r.clusters.size(), 3u);
  EXPECT_EQ(r.placements[1], (GlyphPlacement{kPlacementSprite, kLayerGlyph, 4, 12, 0, 0, 1}));
  // 10 for "a" plus the cap height of 12 that the sprite takes as its advance.
  EXPECT_EQ(r.clusters[2].left, 22);
  // Anywhere else U+FFFC is a character like any other.
  m_basic.missing = {0xFFFC, 0xFFFD};
  EXPECT_EQ(Drawn(Lay("\xEF\xBF\xBC")), "ERROR: No glyph for character  (U+FFFC) found");
}

TEST_F(LayoutGeneratorTest, AnEmptyTextIsOneEmptyLine)
{
  const LayoutResult r = Lay("");
  EXPECT_EQ(m_code, kLayoutComplete);
  EXPECT_TRUE(r.clusters.empty());
  ASSERT_EQ(r.lines.size(), 1u);
  // The line keeps the full height of the current font although no character stands on it.
  EXPECT_EQ(r.lines[0].bottom, 20);
}

TEST_F(LayoutGeneratorTest, AVectorFontFileRendersKernsAndMeasures)
{
  Tools::SVefoFont data;
  for (uint32_t code : {'A', 'V'}) {
    Tools::SVefoGlyph g;
    g.code = code;
    g.top = g.height = 0.7f;
    g.width = 0.6f;
    g.advance = 0.65f;
    g.commands = {0, 1, 1, 1};
    g.points = {0, 0, 32767, 0, 16383, 32767, 0, 0};
    data.glyphs.push_back(g);
  }
  // The pair is ordered, so only "A" followed by "V" is kerned; the text "AVA" tests both
  // directions.
  data.kerning = {{'A', 'V', -0.1f}};
  ScopedDiskVolume disk;
  const std::string path = MakeTestDir("layoutvefo") + "/font.vefo";
  std::string error;
  ASSERT_TRUE(Tools::WriteFileBytes(path, Tools::MakeVefo(data), error)) << error;
  Zarn::Font::ZarnVectorFont font(path.c_str());
  m_settings.font = m_services->GetFonts()->Add("Vector-Regular", &font);
  const LayoutResult r = Lay("AVA");
  ASSERT_EQ(r.clusters.size(), 3u);
  // 13 pixels of advance at size 20; -2 of kerning rounds to -1 between A
  // and V, none between V and A. Lines are ascent 20 + descent 5 + 2 high.
  EXPECT_EQ(Lefts(r), (std::vector<int>{0, 12, 25}));
  EXPECT_EQ(r.lines[0].bottom, 27);
  // The outline is 0.7 of the size high, about 14 pixels at 20; the loose bound leaves room for
  // rasterising differences.
  EXPECT_GT(m_services->glyphCache->entries[size_t(r.placements[0].id)].height, 10);
}

// The font refuses a glyph wider than the atlas before making its bitmap;
// the layout takes that as the full atlas, not as a missing glyph.
TEST_F(LayoutGeneratorTest, AGlyphLargerThanTheAtlasEndsTheRunAsAFullAtlas)
{
  Tools::SVefoFont data;
  // At size 200 the "A" is 120 pixels wide and fits the 512-pixel atlas, while the "W" at 600
  // cannot fit even an empty one.
  for (const auto& [code, width] : {std::pair{uint32_t('A'), 0.6f}, std::pair{uint32_t('W'), 3.0f}}) {
    Tools::SVefoGlyph g;
    g.code = code;
    g.top = g.height = 0.7f;
    g.width = width;
    g.advance = width;
    g.commands = {0, 1, 1, 1};
    g.points = {0, 0, 32767, 0, 16383, 32767, 0, 0};
    data.glyphs.push_back(g);
  }
  ScopedDiskVolume disk;
  const std::string path = MakeTestDir("layoutvefohuge") + "/font.vefo";
  std::string error;
  ASSERT_TRUE(Tools::WriteFileBytes(path, Tools::MakeVefo(data), error)) << error;
  Zarn::Font::ZarnVectorFont font(path.c_str());
  m_settings.font = m_services->GetFonts()->Add("Vector-Regular", &font);
  m_settings.size = 200; // "W" is 600 pixels wide

  // The container is far wider than the text, so lack of room cannot be what ends the run.
  const LayoutResult r = Lay("AW A", 2000, 400);
  EXPECT_EQ(m_code, kLayoutGlyphCacheFull);
  EXPECT_EQ(Drawn(r), "A") << "the run ends at \"W\"";
  // Only the first "A" is cached; the refused "W" leaves no entry behind.
  EXPECT_EQ(m_services->glyphCache->entries.size(), 1u);
}

TEST(FormatCodePoint, AtLeastFourUpperCaseDigits)
{
  // Two digits are padded to four, while five and six digits, up to the highest Unicode code
  // point, are kept whole.
  EXPECT_STREQ(FormatCodePoint('A'), "U+0041");
  EXPECT_STREQ(FormatCodePoint(0x1F600), "U+1F600");
  EXPECT_STREQ(FormatCodePoint(0x10FFFF), "U+10FFFF");
}

} // namespace
