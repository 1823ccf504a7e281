/*
 * Turns mark-up into plain text with markers and checks the text, the marker positions and the
 * errors. A parsed text keeps its use, case and sprite tags as transforms until ApplyTransforms
 * makes a new text from it. Sprites leave a layout attribute behind, which is then run against a
 * LayoutBuilder to see the placement it makes. The replacement cache and the sprite list belong to
 * the global text services, so the base SetUp has to come first.
 */
#include "Tests/Zarn/TextView/MarkupTestSupport.h"

#include "ZarN/TextView/ColorAttributes.h"
#include "ZarN/TextView/LayoutBuilder.h"
#include "ZarN/TextView/ReplacementCache.h"
#include "ZarN/TextView/TransformAttributes.h"

namespace {

using namespace Zarn::Text;
using TextTest::MarkupTest;

class TransformAttributes : public MarkupTest {
protected:
  void SetUp() override
  {
    MarkupTest::SetUp();
    g_pTextServices->GetReplacements()->AddDefaults();
  }
  // The mark-up parsed, then with its transforms applied.
  AttributedText Transformed(const char* markup, IReplacement* replacements = nullptr)
  {
    const AttributedText parsed = g_pTextServices->parser->Parse(markup, errors);
    return parsed.ApplyTransforms(false, nullptr, replacements, errors);
  }
  // Positions are byte offsets into the UTF-8 text, so an object character of three bytes after
  // "a" puts the next marker at 4.
  static std::vector<int32_t> Positions(const AttributedText& text)
  {
    std::vector<int32_t> positions;
    for (const AttributeMarker& marker : text.markers)
      positions.push_back(marker.position);
    return positions;
  }
};

const char kTransformError[] = "ERROR: Transformation could not be applied.";

TEST_F(TransformAttributes, UseTakesTheNamedText)
{
  // Names match by exact case, so NBSP is unknown, and a failure replaces just the tag. The
  // literals are split before "b" because a hex escape would otherwise take it in as another
  // digit.
  const struct {
    const char* markup;
    std::string text;
  } cases[] = {
      {"a{use:nbsp:}b", "a\xC2\xA0"
                        "b"},
      {"a{use:new-line:}b", "a\nb"},
      {"a{use:zwsp:}b", "a\xE2\x80\x8B"
                        "b"},
      {"a{use:NBSP:}b", std::string("a") + kTransformError + "b"},
      {"a{use:hero:}b", std::string("a") + kTransformError + "b"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Transformed(c.markup).text, c.text) << c.markup;
  EXPECT_EQ(ErrorOf(Make("use", "nbsp")), "");
}

TEST_F(TransformAttributes, CallersSourceWinsOverTheCache)
{
  ReplacementCache own;
  own.Add("nbsp", AttributedText("_", {}));
  // The colour runs from 0 to 3 within "Ana". The two bytes already written, "_" and the line
  // feed, move it to 2 and 5 in the result. The name new-line is missing from this source and
  // falls through to the cache.
  own.Add("hero", AttributedText("Ana", {{AttributeRef(new ColorAttribute(0)), 0}, {AttributeRef(), 3}}));
  const AttributedText out = Transformed("{use:nbsp:}{use:new-line:}{use:hero:}!", &own);
  EXPECT_EQ(out.text, "_\nAna!");
  EXPECT_EQ(Positions(out), (std::vector<int32_t>{2, 5})); // the replacement's own span
  EXPECT_EQ(Transformed("{use:nbsp:}").text, "\xC2\xA0"); // the cache itself keeps its own
}

TEST_F(TransformAttributes, CaseKinds)
{
  // Sentence case raises letters and lowers none, so "ABC def" stays as it is; it passes over a
  // leading \xC3\xA9 and raises the letter after it. Start case also lowers the rest of a word,
  // and an apostrophe begins no new one.
  const struct {
    const char* markup;
    const char* text;
  } cases[] = {
      {"{case:u}stra\xC3\x9F" "e{:}", "STRA\xC3\x9F" "E"}, // simple mappings only
      {"{case:upper}ab{:}", "AB"},
      {"{case:uppercase}ab{:}", "AB"},
      {"{case:l}\xC3\x89t\xC3\x89{:}", "\xC3\xA9t\xC3\xA9"},
      {"{case:lowercase}ABC{:}", "abc"},
      {"{case:sentence}hello. how are you? fine!{:}", "Hello. How are you? Fine!"},
      {"{case:sentence}\xC3\xA9lan. \xC3\xA9t\xC3\xA9{:}", "\xC3\xA9Lan. \xC3\xA9T\xC3\xA9"},
      {"{case:sentence}ABC def{:}", "ABC def"},
      {"{case:start}hello WORLD{:}", "Hello World"},
      {"{case:start}don't STOP{:}", "Don't Stop"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Transformed(c.markup).text, c.text) << c.markup;
}

TEST_F(TransformAttributes, StartCaseFollowsWordsAcrossSpans)
{
  // The word goes on through the colour tags: "l" at 3 and "R" at 8 follow letters of the same
  // word and come out in lower case. The case tag leaves no markers, so the two found are the
  // colour's start and end.
  const AttributedText out = Transformed("{case:start}hel{c:red}lo WO{:}RLD now{:}");
  EXPECT_EQ(out.text, "Hello World Now");
  EXPECT_EQ(Positions(out), (std::vector<int32_t>{3, 8}));
  ASSERT_EQ(out.markers.size(), 2u);
  EXPECT_NE(out.markers[0].attribute->Query<StyleSettingsAttribute>(), nullptr);
}

TEST_F(TransformAttributes, UnknownCaseIsAnError)
{
  // The value has to match exactly: a capital or a trailing space is enough to fail, and an empty
  // value leaves nothing after the colon.
  for (const char* value : {"Upper", "", "title", "u "})
    EXPECT_EQ(ErrorOf(Make("case", value)), std::string("CaseAttribute: Unexpected case: ") + value);
}

TEST_F(TransformAttributes, SpriteBecomesTheObjectCharacterAndAnInserter)
{
  for (const char* tag : {"i", "img", "image", "sprite"}) {
    const std::string markup = std::string("a{") + tag + ":coin:}b";
    const AttributedText out = Transformed(markup.c_str());
    EXPECT_EQ(out.text, "a\xEF\xBF\xBC"
                        "b")
        << tag;
    // Both markers stand behind the object character, so the inserter's span covers no text.
    ASSERT_EQ(Positions(out), (std::vector<int32_t>{4, 4})) << tag;
    const auto* inserter = dynamic_cast<const SpriteInserterAttribute*>(out.markers[0].attribute.Get());
    ASSERT_NE(inserter, nullptr);
    EXPECT_EQ(inserter->GetName(), "coin");
    // The inserter acts during layout and is no transform itself, so applying transforms again
    // would not expand it.
    EXPECT_NE(inserter->Query<LayoutAttribute>(), nullptr);
    EXPECT_EQ(inserter->Query<TransformAttribute>(), nullptr);
  }
}

TEST_F(TransformAttributes, InserterPlacesKnownSpritesAndReportsOthers)
{
  SpriteRecord coin;
  coin.aspect = 2.0f;
  const int32_t id = g_pTextServices->GetSprites()->Add("coin", coin);
  g_pTextServices->GetSprites()->Add("other", SpriteRecord());

  LayoutBuilder builder{LayoutSettings()};
  Zarn::Font::FontMetrics metrics;
  metrics.capTop = 30;
  metrics.capBottom = 0;
  // The sprite takes its size from the latest line metrics, so these have to be added before it is
  // applied. Its width is the aspect times the capital height: 2 x (30 - 0) = 60, then 2 x (25 +
  // 4) = 58, with the 4 below the baseline as its vertical offset.
  builder.AddLineMetrics(metrics);
  SpriteInserterAttribute("coin").ApplyChecked(builder, nullptr, reporter);
  metrics.capTop = 25;
  metrics.capBottom = -4;
  builder.AddLineMetrics(metrics);
  SpriteInserterAttribute("coin").ApplyChecked(builder, nullptr, reporter);
  // An unknown name adds a report and no placement, so the result holds two.
  SpriteInserterAttribute("gem").ApplyChecked(builder, nullptr, reporter);

  LayoutResult result;
  builder.GetResult(result);
  ASSERT_EQ(result.placements.size(), 2u);
  EXPECT_EQ(result.placements[0], (GlyphPlacement{kPlacementSprite, kLayerGlyph, id, 60, 0, 0, 1}));
  EXPECT_EQ(result.placements[1], (GlyphPlacement{kPlacementSprite, kLayerGlyph, id, 58, 0, 4, 1}));
  EXPECT_EQ(reporter.reports, std::vector<std::string>{"No sprite with name 'gem'"});
}

} // namespace
