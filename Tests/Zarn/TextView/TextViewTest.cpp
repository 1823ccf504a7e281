/*
 * Takes a TextView from a text and a frame to the pixels it leaves on a small target. SetFrame and
 * SetText give the input, UpdateLayout refreshes the display text, layout, caret box and selection
 * rectangles, BuildRenderData turns the layout into batches and Draw puts them on the target. Each
 * step works on what the one before it stored, so the order matters. Version numbers on the view
 * tell which text the stored results belong to.
 */
#include "Tests/Zarn/RenderTestSupport.h"

#include "ZarN/TextView/AttributedTextParser.h"
#include "ZarN/TextView/ErrorFactory.h"
#include "ZarN/TextView/LayoutGenerator.h"
#include "ZarN/TextView/ReplacementCache.h"
#include "ZarN/TextView/TextServices.h"
#include "ZarN/TextView/TextView.h"
#include "ZarN/TextView/TransformAttributes.h"

#include "Tests/Zarn/TextView/TextTestAttributes.h"
#include "Tests/Zarn/TextView/TextTestFonts.h"

namespace {

using namespace Zarn::Text;

// The top byte is alpha and the next one blue, so 0xFFFF0000 is opaque blue.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kBlue = 0xFFFF0000;

// A 128 x 64 target with the test font (glyphs 6 x 8 one pixel right of the
// pen, advance 10, lines 20 high) in a view of left and top alignment.
class TextViewTest : public RenderTest {
protected:
  void SetUp() override
  {
    RenderTest::SetUp();
    windowWidth = 128;
    windowHeight = 64;
    StartFrame();
    TextServices* services = CreateTextServices();
    // With these texts a failed transform reads "ERROR: Transformation could not be applied.",
    // which the use tag test expects in the display text.
    services->errors = new ErrorFactory(TextTest::TransformErrors());
    m_view.settings.font = services->GetFonts()->Add("Basic-Regular", &m_font);
    m_view.settings.size = 20;
    m_view.settings.horizontalAlignment = kAlignLeft;
    m_view.settings.verticalAlignment = kAlignTop;
    m_identity.SetIdentity();
  }
  void TearDown() override
  {
    // The view is a member, so without this call its destructor would free the render data only
    // after the text services and the base fixture had been torn down.
    m_view.ReleaseRenderData();
    ReleaseTextServices();
    RenderTest::TearDown();
  }

  // A white background under the view's area, so black and blue show.
  void WhiteBackground() { g_pTextServices->GetRenderResources()->DrawRect(kWhite, m_identity, 0, 0, 128, 64); }

  // The services hold this font by address, so it has to outlive them; TearDown releases them
  // while the members still exist. Changes a test makes to it later reach the registered font.
  TextTest::BasicFont m_font;
  TextView m_view;
  Zarn::M4 m_identity;
};

TEST_F(TextViewTest, ANullTextLaysOutTheEmptyText)
{
  m_view.SetFrame(0, 0, 100, 40);
  m_view.SetText(nullptr);
  EXPECT_EQ(m_view.textVersion, 2);
  // A text without clusters still counts as a complete layout, and the selection stays empty at 0.
  EXPECT_EQ(m_view.UpdateLayout(), kLayoutComplete);
  EXPECT_TRUE(m_view.displayText.text.empty());
  EXPECT_TRUE(m_view.layout.clusters.empty());
  EXPECT_EQ(m_view.selectionStart, 0);
  EXPECT_EQ(m_view.selectionEnd, 0);
  EXPECT_NE(g_pTextServices->parser, nullptr) << "made with the default tags";
}

TEST_F(TextViewTest, AfterALayoutTheCaretStandsAtTheLastClustersRightEdge)
{
  // Fractions are cut off, not rounded: 10.7 becomes 10 and 100.9 becomes 100. The position also
  // goes to the first entry of containers, which stands for the view's own frame.
  m_view.SetFrame(10.7f, 5.2f, 100.9f, 40);
  EXPECT_EQ((std::vector<int>{m_view.originX, m_view.originY, m_view.ownContainer.width, m_view.ownContainer.height}),
            (std::vector<int>{10, 5, 100, 40}));
  EXPECT_EQ(m_view.containers.front().x, 10);
  m_view.SetText("abc");
  m_view.caretVisible = true;
  ASSERT_EQ(m_view.UpdateLayout(), kLayoutComplete);
  ASSERT_EQ(m_view.layout.clusters.size(), 3u);
  // The test sets no selection; the new text leaves it empty behind the last cluster, at 3 for
  // "abc". Positions count the gaps between clusters, so position 3 is the right edge of cluster
  // 2.
  EXPECT_EQ(m_view.selectionStart, 3);
  EXPECT_EQ(m_view.selectionEnd, 3);
  const LayoutBounds last = m_view.layout.GetClusterBox(2);
  EXPECT_EQ(m_view.caretBox, (LayoutBounds{last.x + last.width, last.y, 0, last.height}));
  EXPECT_EQ(m_view.caretBox.x, m_view.layout.clusters[2].right);
  EXPECT_EQ(m_view.caretBox.y, 5);
  EXPECT_EQ(m_view.caretBox.height, 20);

  // At 0 the caret runs from the block's top to the first line's bottom.
  m_view.selectionStart = m_view.selectionEnd = 0;
  // The selection is a plain field, so a change to it reaches caretBox only through another
  // UpdateLayout, even with the text unchanged.
  m_view.UpdateLayout();
  const LayoutLine& line = m_view.layout.lines[0];
  const int32_t top = m_view.layout.blocks[0].top;
  EXPECT_EQ(m_view.caretBox, (LayoutBounds{line.left, top, 0, line.bottom - top}));
  EXPECT_EQ(m_view.caretBox.x, 10);
}

TEST_F(TextViewTest, AVisibleCaretIsOnePixelOfOpaqueBlack)
{
  // The frame starts at 10 so that the row above the caret, read below at caret.y - 1, still lies
  // on the target. The caret box itself is 0 wide; the single column of pixels comes from drawing.
  m_view.SetFrame(10, 10, 100, 40);
  m_view.SetText("ab");
  m_view.caretVisible = true;
  m_view.UpdateLayout();
  m_view.BuildRenderData();
  ASSERT_TRUE(m_view.HasRenderData());
  WhiteBackground();
  m_view.Draw(m_identity, kWhite);
  const LayoutBounds caret = m_view.caretBox;
  ASSERT_GT(caret.height, 0);
  for (int y = caret.y; y < caret.y + caret.height; ++y) {
    EXPECT_EQ(Pixel(caret.x, y), kBlack) << y;
    EXPECT_EQ(Pixel(caret.x + 1, y), kWhite) << y;
  }
  EXPECT_EQ(Pixel(caret.x, caret.y - 1), kWhite);
  EXPECT_EQ(Pixel(caret.x, caret.y + caret.height), kWhite);
}

TEST_F(TextViewTest, ASelectionDrawsItsRectanglesAndNoCaret)
{
  m_view.SetFrame(0, 0, 128, 64);
  m_view.SetText("abcdefgh");
  m_view.caretVisible = true;
  // Laying out a new text leaves the selection at its end, so the range is set after this call and
  // the second UpdateLayout turns it into rectangles.
  m_view.UpdateLayout();
  m_view.selectionStart = 2;
  m_view.selectionEnd = 5;
  m_view.UpdateLayout();
  ASSERT_EQ(m_view.selectionRects, m_view.layout.GetSelectionRects(2, 5));
  ASSERT_EQ(m_view.selectionRects.size(), 1u);
  const LayoutBounds rect = m_view.selectionRects[0];
  m_view.BuildRenderData();
  WhiteBackground();
  m_view.Draw(m_identity, kWhite);
  // Between the glyphs the selection shows; the caret at the end does not.
  EXPECT_EQ(Pixel(rect.x, rect.y), kBlue);
  EXPECT_EQ(Pixel(rect.x + rect.width - 1, rect.y + rect.height - 1), kBlue);
  EXPECT_EQ(Pixel(rect.x - 1, rect.y), kWhite);
  EXPECT_EQ(Pixel(rect.x + rect.width, rect.y), kWhite);
  // Cluster 7 is the last of the eight letters. Row 2 lies within the first line, so a caret drawn
  // at the text's end would show here; the selection suppresses it although caretVisible is set.
  const int32_t end = m_view.layout.clusters[7].right;
  EXPECT_EQ(Pixel(end, 2), kWhite);
}

TEST_F(TextViewTest, ASelectionIntoASecondContainerSplitsPerBlock)
{
  RectContainer second;
  second.width = 60;
  second.height = 20;
  m_view.containers.push_back({&second, 60, 30});
  m_view.SetFrame(0, 0, 30, 20); // one line of "ab " only
  m_view.SetText("ab cd");
  m_view.UpdateLayout();
  ASSERT_EQ(m_view.layout.blocks.size(), 2u);
  // Positions 1 to 4 take in "b" and the space in the first container and "c" in the second. The
  // first rectangle therefore starts at the right edge of "a", the second at the second
  // container's own corner, 60 and 30.
  m_view.selectionStart = 1;
  m_view.selectionEnd = 4;
  m_view.UpdateLayout();
  ASSERT_EQ(m_view.selectionRects.size(), 2u);
  EXPECT_EQ(m_view.selectionRects[0].y, 0);
  EXPECT_EQ(m_view.selectionRects[0].x, m_view.layout.clusters[0].right);
  EXPECT_EQ(m_view.selectionRects[1].y, 30);
  EXPECT_EQ(m_view.selectionRects[1].x, 60);
}

TEST_F(TextViewTest, AFullGlyphCacheKeepsThePreviousLayout)
{
  m_view.SetFrame(0, 0, 128, 64);
  m_view.SetText("ab");
  ASSERT_EQ(m_view.UpdateLayout(), kLayoutComplete);
  const int32_t layoutVersion = m_view.layoutVersion;
  // Boxes of this size exhaust the glyph cache while "x y" is laid out. That text would have three
  // clusters, so the two found afterwards can only be those of "ab", and the render data built
  // next carries the older version too.
  m_font.boxes = {{'x', {400, 400}}, {'y', {300, 300}}};
  m_view.SetText("x y");
  EXPECT_EQ(m_view.UpdateLayout(), kLayoutGlyphCacheFull);
  EXPECT_EQ(m_view.layout.clusters.size(), 2u) << "the layout of \"ab\"";
  EXPECT_EQ(m_view.layoutVersion, layoutVersion);
  // The fill changes after the last UpdateLayout and still colours the glyph, so a new colour
  // needs no new layout. UpdateFillColors has to follow the change of the two fields.
  m_view.baseStyle.fillTop = m_view.baseStyle.fillBottom = kBlack;
  m_view.baseStyle.UpdateFillColors();
  m_view.BuildRenderData();
  EXPECT_EQ(m_view.renderVersion, layoutVersion);
  WhiteBackground();
  m_view.Draw(m_identity, kWhite);
  // "a" in black ink where the previous layout put it.
  const LayoutBounds a = m_view.layout.GetClusterBox(0);
  // Counting inside the cluster's box keeps the ink of "b" out: a whole glyph is 6 x 8, or 48
  // pixels.
  int inked = 0;
  for (int y = a.y; y < a.y + a.height; ++y)
    for (int x = a.x; x < a.x + a.width; ++x)
      inked += Pixel(x, y) != kWhite;
  EXPECT_EQ(inked, 6 * 8);
}

TEST_F(TextViewTest, TheDisplayTextIsRecomputedOnlyAfterSetText)
{
  m_view.SetFrame(0, 0, 128, 64);
  m_view.SetText("ab");
  m_view.UpdateLayout();
  EXPECT_EQ(m_view.displayText.text, "ab");
  const int32_t left = m_view.layout.lines[0].left;

  // A case change without SetText: the new frame takes the old display text.
  m_view.caseKind = CaseAttribute::Upper;
  m_view.SetFrame(20, 10, 100, 50);
  // SetFrame leaves the two versions equal, so the stored display text still counts as current and
  // the next UpdateLayout redoes the positions without applying the new case.
  EXPECT_EQ(m_view.textVersion, m_view.displayVersion);
  m_view.UpdateLayout();
  EXPECT_EQ(m_view.displayText.text, "ab");
  EXPECT_EQ(m_view.layout.lines[0].left, left + 20);
  EXPECT_EQ(m_view.layout.blocks[0].top, 10);

  m_view.SetText("cd");
  m_view.UpdateLayout();
  EXPECT_EQ(m_view.displayText.text, "CD");
  EXPECT_EQ(m_view.layoutVersion, m_view.textVersion);
  // GetDisplayText works from the source text and the present case, so it answers "cd" at once.
  // The stored displayText, "CD" here, waits for SetText and UpdateLayout.
  m_view.caseKind = CaseAttribute::Lower;
  EXPECT_EQ(m_view.GetDisplayText().text, "cd");
}

// As the bitmap font does, a wrapped text gives its last line company: the
// lines wrap a character narrower when that keeps their number and breaks
// no word; a line the text itself ends keeps its one character.
TEST_F(TextViewTest, AWrappedTextLeavesNoCharacterAloneOnItsLastLine)
{
  // The line starts are cluster indexes, not byte offsets: the Chinese characters take three bytes
  // each, yet a second line after four of them starts at 4.
  const struct {
    const char* text;
    std::vector<int32_t> lineStarts;
  } cases[] = {
      {"\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97", {0, 4}}, // 4 + 2, not 5 + 1
      {"abc de f", {0, 4}},                                            // "de" goes down with "f"
      {"abcde f", {0, 6}},   // only by breaking "abcde": "f" stays alone
      {"abc\nd", {0, 4}},    // the text's own line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    m_view.SetFrame(0, 0, 55, 64); // five glyphs a line
    m_view.SetText(c.text);
    ASSERT_EQ(m_view.UpdateLayout(), kLayoutComplete);
    std::vector<int32_t> starts;
    for (const LayoutLine& line : m_view.layout.lines)
      starts.push_back(line.firstCluster);
    EXPECT_EQ(starts, c.lineStarts);
  }
}

// Names to texts, as a caller's own replacement source.
class Names : public IReplacement {
public:
  // False leaves out untouched and lets the search go on to the text services' own replacements; a
  // name unknown there too becomes the error text.
  bool Lookup(const std::string& name, AttributedText& out) override
  {
    if (name != "who")
      return false;
    out = AttributedText("chef", {});
    return true;
  }
};

TEST_F(TextViewTest, UseTagsWaitForTheDisplayTextAndItsReplacementSource)
{
  Names names;
  m_view.SetText("hi {use:who:}!");
  EXPECT_TRUE(m_view.sourceText.HasTransforms()) << "deferred until the display text";
  EXPECT_EQ(m_view.GetDisplayText().text, "hi ERROR: Transformation could not be applied.!")
      << "unknown to the text services: an error in place";
  // The source is consulted when the display text is made, so it can be set after SetText. The
  // case is applied after the replacement, which is why "chef" comes out in capitals as well.
  m_view.replacements = &names;
  m_view.caseKind = CaseAttribute::Upper;
  EXPECT_EQ(m_view.GetDisplayText().text, "HI CHEF!");
}

TEST_F(TextViewTest, RenderDataLastsUntilReleased)
{
  m_view.SetFrame(0, 0, 128, 64);
  m_view.SetText("ab");
  m_view.UpdateLayout();
  EXPECT_FALSE(m_view.HasRenderData());
  m_view.BuildRenderData();
  ASSERT_TRUE(m_view.HasRenderData());
  EXPECT_EQ(m_view.batches->size(), 1u);
  m_view.ReleaseRenderData();
  EXPECT_FALSE(m_view.HasRenderData());
  // A view destroyed with render data frees it.
  auto other = std::make_unique<TextView>();
  other->settings = m_view.settings;
  other->SetText("x");
  other->UpdateLayout();
  other->BuildRenderData();
  // The services are still alive here and nothing has called ReleaseRenderData, so the destructor
  // has to free the batches itself.
  other.reset();
}

} // namespace
