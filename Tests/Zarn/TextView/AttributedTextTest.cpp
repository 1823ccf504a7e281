/*
 * Checks AttributedText, a string with a list of markers at byte positions, and the reference
 * counting, feature lookup and UTF-8 decoding it relies on. A marker with an attribute opens a
 * span and an empty one closes the innermost open span. ApplyTransforms returns a new text in
 * which transforms have rewritten their spans, inner before outer, and the markers that remain
 * have moved with the bytes. The transform log and the failure switch are shared by the tests, so
 * the fixture resets them first.
 */
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Zarn/TextView/TextTestAttributes.h"

#include "ZarN/TextView/ReplacementCache.h"
#include "ZarN/TextView/Utf8Cursor.h"

#include <gtest/gtest.h>

namespace {

using namespace Zarn::Text;
using namespace TextTest;

// The reference takes over the new attribute, so tests pass the result of new and do not delete
// it.
AttributeMarker Open(Attribute* attribute, int32_t position) { return {AttributeRef(attribute), position}; }
AttributeMarker Close(int32_t position) { return {AttributeRef(), position}; }

class AttributedTextTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    g_transformLog.clear();
    // A static switch: left on by one test, it would make error transforms fail in the next.
    Error::failing = false;
  }
  // These errors carry a transform of their own, unlike those from StyleErrors().
  ErrorFactory errors = TransformErrors();
};

TEST_F(AttributedTextTest, TextWithoutMarkersPassesUnchanged)
{
  const AttributedText text("plain \xC3\xA9", {});
  EXPECT_FALSE(text.HasTransforms());
  const AttributedText out = text.ApplyTransforms(false, nullptr, nullptr, errors);
  EXPECT_EQ(out.text, text.text);
  EXPECT_TRUE(out.markers.empty());
}

TEST_F(AttributedTextTest, CaseSpanAroundColourKeepsTheColourShifted)
{
  // "\xC3\x9F {colour}ab{:}" upper-cased: the sharp s grows by one byte.
  const AttributedText text("\xC3\x9F ab!", {Open(new Upper, 0), Open(new Style("colour"), 3), Close(5), Close(5)});
  EXPECT_TRUE(text.HasTransforms());
  const AttributedText out = text.ApplyTransforms(false, nullptr, nullptr, errors);
  EXPECT_EQ(Marked(out), "\xE1\xBA\x9E <colour>AB</>!");
  // The sharp s grows from two bytes to three, so the colour moves from 3 to 4.
  EXPECT_EQ(out.markers[0].position, 4);
  EXPECT_EQ(Marked(text), "<upper>\xC3\x9F <colour>ab</></>!"); // the input stays as it was
}

TEST_F(AttributedTextTest, InnerTransformsFirst)
{
  // Both spans start at 2, so list order decides the nesting: Bracket comes first and is the outer
  // one.
  const AttributedText text("x ab y", {Open(new Bracket, 2), Open(new Upper, 2), Close(4), Close(4)});
  const AttributedText out = text.ApplyTransforms(false, nullptr, nullptr, errors);
  EXPECT_EQ(Marked(out), "x [AB] y");
  EXPECT_EQ(g_transformLog, (std::vector<std::string>{"upper ab", "bracket AB"}));
}

TEST_F(AttributedTextTest, DeferredTransformsWaitWhenAsked)
{
  ReplacementCache replacements;
  replacements.Add("hero", AttributedText("Ana", {Open(new Style("name"), 0), Close(3)}));
  const AttributedText text("Hi , bye", {Open(new Use("hero"), 3), Close(3)});

  // With true, a deferred attribute keeps its marker, and no replacement cache is needed.
  const AttributedText kept = text.ApplyTransforms(true, nullptr, nullptr, errors);
  EXPECT_EQ(Marked(kept), "Hi <use hero></>, bye");

  // Now the entry for "hero" is inserted into the empty span at 3, together with its own name
  // marker.
  const AttributedText replaced = text.ApplyTransforms(false, nullptr, &replacements, errors);
  EXPECT_EQ(Marked(replaced), "Hi <name>Ana</>, bye");
}

TEST_F(AttributedTextTest, OuterTransformWaitsForADeferredOneInside)
{
  const AttributedText text("ab", {Open(new Upper, 0), Open(new Use("x"), 1), Close(1), Close(2)});
  const AttributedText out = text.ApplyTransforms(true, nullptr, nullptr, errors);
  // Upper has to stay as well: running it now would miss the text that the inner span has yet to
  // receive.
  EXPECT_EQ(Marked(out), "<upper>a<use x></>b</>");
}

TEST_F(AttributedTextTest, FailedTransformIsMarkedByTheErrorAttribute)
{
  const AttributedText text("a bc d", {Open(new Failing, 2), Close(4)});
  // An error attribute with its own transform rewrites the span.
  EXPECT_EQ(Marked(text.ApplyTransforms(false, nullptr, nullptr, errors)),
            "a ERROR: Transformation could not be applied.bc d");
  // One without wraps the untransformed span.
  EXPECT_EQ(Marked(text.ApplyTransforms(false, nullptr, nullptr, StyleErrors())),
            "a <E:Transformation could not be applied.>bc</> d");
}

TEST_F(AttributedTextTest, FailingErrorTransformIsFatal)
{
  // The failed transform falls back on the error's transform; when that fails too there is no
  // further fallback.
  Error::failing = true;
  const AttributedText text("bc", {Open(new Failing, 0), Close(2)});
  SR_EXPECT_FATAL(text.ApplyTransforms(false, nullptr, nullptr, errors), "Transformation could not be applied.");
}

TEST_F(AttributedTextTest, ApplyToAllEnclosesEverySpan)
{
  AttributedText empty;
  empty.ApplyToAll(AttributeRef(new Style("all")));
  // Even an empty text gets an opening and a closing marker, both at position 0.
  ASSERT_EQ(empty.markers.size(), 2u);
  EXPECT_EQ(empty.markers[1].position, 0);

  AttributedText text("abc", {Open(new Style("b"), 1), Close(2)});
  text.ApplyToAll(AttributeRef(new Style("all")));
  // The new opening marker goes before the existing ones and the closing marker after them, so the
  // new span is the outermost.
  EXPECT_EQ(Marked(text), "<all>a<b>b</>c</>");
}

TEST_F(AttributedTextTest, MapSegmentsMovesMarkers)
{
  AttributedText text("abc", {Open(new Style("s"), 0), Open(new Style("t"), 1), Close(2), Close(3)});
  std::vector<std::string> segments;
  int visited = 0;
  // The first callback maps the text between markers, the second sees each marker, closing ones
  // included: four calls. Nothing is mapped for the empty stretch before the marker at 0.
  text.MapSegments(
      [&](const char* begin, const char* end) {
        segments.emplace_back(begin, end);
        return std::string(begin, end) + std::string(begin, end);
      },
      [&](const AttributeRef&) { ++visited; });
  EXPECT_EQ(segments, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(visited, 4);
  EXPECT_EQ(Marked(text), "<s>aa<t>bb</>cc</>");
  // Doubling the text moves the markers from 0, 1, 2, 3 to 0, 2, 4, 6.
  EXPECT_EQ(text.markers[3].position, 6);
}

TEST_F(AttributedTextTest, MapCodePointsReadsBadBytesAsReplacementCharacters)
{
  // A lone continuation byte, then a lead byte cut short by the end.
  AttributedText text(std::string("a\x80" "b\xE2\x82", 5), {});
  std::vector<uint32_t> seen;
  text.MapCodePoints([&](uint32_t c) { seen.push_back(c); return c; }, [](const AttributeRef&) {});
  // A bad byte counts on its own, so the cut-off sequence E2 82 gives two replacement characters.
  EXPECT_EQ(seen, (std::vector<uint32_t>{'a', 0xFFFD, 'b', 0xFFFD, 0xFFFD}));
  // Each replacement takes three bytes, so five bytes become eleven. The literal is split before
  // "b" because a hex escape would otherwise swallow it as a digit.
  EXPECT_EQ(text.text, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(AttributedTextTest, CopiesShareAttributes)
{
  AttributedText text("ab", {Open(new Style("s"), 0), Close(2)});
  AttributedText copy = text;
  // Copying the text copies references, so both markers point to the same attribute object.
  EXPECT_EQ(copy.markers[0].attribute, text.markers[0].attribute);
  AttributedText other("x", {});
  other.Swap(copy);
  EXPECT_EQ(Marked(other), "<s>ab</>");
  EXPECT_EQ(copy.text, "x");
}

// Counts destructor runs; the test that uses it sets it back to zero first.
int g_destroyed = 0;

class Counted : public Attribute {
public:
  Counted() { Zarn::RegisterClass<Counted>(this); }
  ~Counted() override { ++g_destroyed; }
};

TEST(Ref, LastReleaseDestroysOnce)
{
  g_destroyed = 0;
  AttributeRef first(new Counted);
  {
    AttributeRef second = first;
    AttributeRef third(std::move(second));
    EXPECT_TRUE(second.IsNull());
    // The move handed over second's share without adding one, which leaves first and third.
    EXPECT_EQ(first.UseCount(), 2);
  }
  EXPECT_EQ(g_destroyed, 0);
  first.Release();
  EXPECT_EQ(g_destroyed, 1);
  // Releasing a reference that is already empty does nothing, so the count stays at 1.
  first.Release();
  AttributeRef none(nullptr);
  none.Release();
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_TRUE(none.IsNull());
}

TEST(FeatureQuery, AnswersOnlyForClassesThatRegistered)
{
  Upper upper;
  Style style("s");
  Counted counted;
  // The answer has to be the address of the matching base part of the object, hence the casts.
  EXPECT_EQ(upper.Query<TransformAttribute>(), static_cast<TransformAttribute*>(&upper));
  EXPECT_EQ(style.Query<StyleSettingsAttribute>(), static_cast<StyleSettingsAttribute*>(&style));
  EXPECT_EQ(style.Query<TransformAttribute>(), nullptr);
  EXPECT_EQ(counted.Query<TransformAttribute>(), nullptr);
  EXPECT_EQ(counted.Query<LayoutAttribute>(), nullptr);
  EXPECT_NE(upper.classId, style.classId);
}

TEST(FeatureQuery, ClassesRegisterAgainAfterTheRegistryIsReleased)
{
  Upper before;
  Zarn::FeatureRegistry::Release();
  // The object is unchanged, but the table that maps its class to features is gone.
  EXPECT_EQ(before.Query<TransformAttribute>(), nullptr);
  Upper after;
  EXPECT_EQ(after.Query<TransformAttribute>(), static_cast<TransformAttribute*>(&after));
  // Constructing another Upper registered the class again, and the older object answers too
  // because the lookup goes by class.
  EXPECT_EQ(before.Query<TransformAttribute>(), static_cast<TransformAttribute*>(&before));
}

TEST(Utf8Cursor, DecodesLazilyAndStopsAtTheEnd)
{
  Utf8Cursor cursor("\xE2\x82\xAC" "\x80" "\xC3");
  // Nothing is decoded until Current is called, so the length is still unset.
  EXPECT_EQ(cursor.sequenceLength, 0);
  EXPECT_EQ(cursor.Current(), 0x20ACu);
  EXPECT_EQ(cursor.sequenceLength, 3);
  cursor.Advance();
  EXPECT_EQ(cursor.Current(), 0xFFFDu); // stray continuation byte
  cursor.Advance();
  EXPECT_EQ(cursor.Current(), 0xFFFDu); // cut short by the end
  cursor.Advance();
  // At the terminating zero Current gives 0, and Advance stays where it is.
  EXPECT_EQ(cursor.Current(), 0u);
  const char* end = cursor.position;
  cursor.Advance();
  EXPECT_EQ(cursor.position, end);
}

} // namespace
