/*
 * Builds text objects of the layout framework and checks both the text view they fill and the
 * pixels a text renderer then draws on a 256 x 128 target. The fixture writes fonts to a content
 * folder, loads them through a resource manager and owns the objects that its Text helper makes. A
 * test sets properties, calls Update to carry them into the view, then calls RenderObject to bring
 * the displayed text and its layout up to date and draw them. Pixels are read back and judged by
 * colour, often inside the box that the layout reports for a letter.
 */
#include "Tests/Common/BoxVectorFont.h"
#include "Tests/Common/TestFont.h"
#include "Tests/Framework/LayoutTestSupport.h"
#include "Tests/Framework/TextObjectSupport.h"
#include "Tests/Zarn/RenderTestSupport.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Platform/Gfx/Context.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Framework/Text/ulResourceFont.h"
#include "Framework/Text/ulTextServices.h"
#include "Tools/Font/VefoWriter.h"
#include "Tools/LayoutWriter.h"
#include "ZarN/TextView/TextServices.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZRenderState.h"

#include <cmath>
#include <fstream>
#include <functional>

using namespace Ulmara;
using namespace Ulmara::Layout;

namespace {

// One pixel split into its four bytes, each 0 to 255. They are held as int so that sums of
// channels cannot wrap.
struct SRgb {
  int r, g, b, a;
};

// A 256 x 128 screen (aspect 2, 64 pixels to the layout unit) with the
// framework's text services and three fonts of the writers: "Font:Vector"
// (format "Vefo"), "Font:Sprite" (format "Fnt") and "Font:Box" (the engine
// bitmap font).
class TextViewObjects : public RenderTest {
protected:
  // A failed ASSERT leaves SetUp at once. GoogleTest then skips the test body but still runs
  // TearDown, which therefore has to cope with a manager that was never made.
  void SetUp() override
  {
    // The same 256 and 128 are repeated in the context member, in Count and in the pixel loops of
    // the tests, so a change of size has to reach them too.
    windowWidth = 256.0f;
    windowHeight = 128.0f;
    RenderTest::SetUp();
    StartEngine();
    Zarn::g_Engine.screenAspect = 2.0f;
    ASSERT_TRUE(Zarn::Render::BeginFrame());
    Zarn::Render::ClearRenderTarget();
    StartTextServices();
    // Sprite.fnt and Box.fnt get the same contents. The Format attribute in the resource list is
    // what makes one a "Fnt" font and leaves the other the engine's bitmap font.
    WriteFont(ContentDir(), "Sprite.fnt", AsciiBoxFont());
    WriteFont(ContentDir(), "Box.fnt", AsciiBoxFont());
    std::string error;
    ASSERT_TRUE(Tools::WriteFileBytes(ContentDir() + "/Vector.fnt", Tools::MakeVefo(BoxVectorFont()), error)) << error;
    manager = std::make_unique<CResourceManager>();
    manager->AddLoader(new CResourceFont::Loader(5));
    manager->AddLoader(new CResourceLayout2D::CLoader(&context, &dispatcher));
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before AddResourceList reads it. A named stream would still hold the text in its
    // buffer.
    std::ofstream(ContentDir() + "/Fonts.res")
        << "<R><Font Name=\"Font:Vector\" FileName=\"Vector\" Format=\"Vefo\"/>"
           "<Font Name=\"Font:Sprite\" FileName=\"Sprite\" Format=\"Fnt\"/><Font Name=\"Font:Box\" FileName=\"Box\"/></R>";
    manager->AddResourceList("Fonts.res", nullptr);
    for (const char* name : {"Font:Vector", "Font:Sprite", "Font:Box"}) {
      auto* font = dynamic_cast<CResourceFont*>(manager->FindResource(name));
      ASSERT_NE(font, nullptr) << name;
      // Both halves of the load run back to back, so the fonts are ready before a test makes its
      // first object. Without a loaded font, Update leaves the view unwritten.
      font->BeginLoad();
      font->EndLoad();
      ASSERT_TRUE(font->IsLoaded()) << name;
    }
  }
  void TearDown() override
  {
    // The objects refer to fonts of the manager, so they go first, then the manager with its
    // fonts, then the text services, and the render device last.
    objects.clear();
    manager.reset();
    Zarn::Text::ReleaseTextServices();
    RenderTest::TearDown();
  }

  // The unchecked cast relies on SetUp, which has already tested by dynamic_cast that the three
  // font names used here lead to a CResourceFont.
  CResourceFont* Font(const char* name) { return static_cast<CResourceFont*>(manager->FindResource(name)); }

  // A text object in a box of the given size about the screen's centre.
  CTextObject* Text(const char* font, const char* text, Vector2 size = {3.0f, 1.5f})
  {
    auto* object = new CTextObject(&context);
    // The list owns the object, so the returned pointer stays good until the list is cleared.
    // Adding more objects does not disturb it, since only the owning pointers move.
    objects.emplace_back(object);
    object->m_pAsset->SetValue(Font(font));
    object->m_pSizeProperty->SetValue(size);
    object->SetTextSource(text ? new CPlainText(text) : nullptr);
    // Carries the values set above into the view. A property that a test sets afterwards needs
    // another Update before the view shows it.
    object->Update();
    return object;
  }

  static SRgb At(int x, int y)
  {
    // Red is the lowest byte and alpha the highest, so 0xFF0000FF is opaque red.
    const uint32_t p = Pixel(x, y);
    return {int(p & 0xFF), int(p >> 8 & 0xFF), int(p >> 16 & 0xFF), int(p >> 24)};
  }
  // Pixels of the box that pass the test.
  static int Count(const Zarn::Text::LayoutBounds& box, const std::function<bool(SRgb)>& test)
  {
    int count = 0;
    // The box is clipped to the screen, so a box that reaches over an edge counts only the part
    // that has pixels to read.
    for (int y = std::max(box.y, 0); y < std::min(box.y + box.height, 128); ++y)
      for (int x = std::max(box.x, 0); x < std::min(box.x + box.width, 256); ++x)
        count += test(At(x, y));
    return count;
  }
  // The rows of the box with any lit pixel.
  static int LitRows(const Zarn::Text::LayoutBounds& box)
  {
    int rows = 0;
    // Each row is a box one pixel high. A row off the screen is clipped away by Count and adds
    // nothing: for y = -1 the loop there runs from 0 to 0.
    for (int y = box.y; y < box.y + box.height; ++y)
      rows += Count({box.x, y, box.width, 1}, [](SRgb c) { return c.r + c.g + c.b > 0; }) > 0;
    return rows;
  }

  // The loaders and the objects are given the addresses of context and dispatcher. Members are
  // destroyed in reverse order, so declaring these two first keeps them alive longer than the
  // manager and the objects.
  CAppContext context = MakeContext(256, 128);
  CEventDispatcher dispatcher;
  std::unique_ptr<CResourceManager> manager;
  std::vector<std::unique_ptr<IObject>> objects;
  CTextRenderer renderer;
};

} // namespace

// Layout y points up and screen y points down, so the offset of +0.25 moves the box 16 pixels
// towards the top. The view is taken by reference once, and later Updates write into that same
// view.
TEST_F(TextViewObjects, TheFrameIsTheBoxInPixelsAndTheOwnScaleGrowsOnlyTheBox)
{
  CTextObject* text = Text("Font:Vector", "Hi", {1.0f, 0.5f});
  text->m_pOffset->SetValue(Vector2{0.5f, 0.25f});
  text->m_pFontSize->SetValue(100.0f);
  text->m_pLineSpacingExtra->SetValue(8.0f);
  text->Update();
  const Zarn::Text::TextView& view = text->GetTextView();
  // The centre (2 + 0.5, 1 - 0.25) x 64, a box of 64 x 32.
  EXPECT_EQ((std::vector<int>{view.originX, view.originY, view.ownContainer.width, view.ownContainer.height}),
            (std::vector<int>{128, 32, 64, 32}));
  EXPECT_EQ(view.settings.size, 25u); // 128 x 100 / 512
  EXPECT_EQ(view.settings.lineSpacingMode, Zarn::Text::kModePixels);
  // The extra spacing is scaled as the font size is: 128 x 8 / 512 = 2 pixels.
  EXPECT_FLOAT_EQ(view.settings.lineSpacing, 2.0f);
  EXPECT_EQ(view.settings.font, Font("Font:Vector")->GetFontIndex());
  EXPECT_EQ(view.context, Font("Font:Vector")->GetContext());
  EXPECT_GT(view.textVersion, view.displayVersion) << "the text is ahead of the display";

  // On a 1920 x 1080 screen "FontSize" 20 is (int)(1080 x 20 / 512) pixels.
  {
    const int width = Zarn::g_Device.backBufferWidth, height = Zarn::g_Device.backBufferHeight;
    // Only the recorded size changes, not the buffer itself. The old numbers are put back at the
    // end of the block, because the later steps again expect sizes worked out from 128 rows.
    Zarn::g_Device.backBufferWidth = 1920;
    Zarn::g_Device.backBufferHeight = 1080;
    text->m_pFontSize->SetValue(20.0f);
    text->Update();
    EXPECT_EQ(view.settings.size, 42u);
    Zarn::g_Device.backBufferWidth = width;
    Zarn::g_Device.backBufferHeight = height;
    text->m_pFontSize->SetValue(100.0f);
  }

  // The box grows about its centre (160, 48): 64 x 32 becomes 128 x 64, so its corner moves to
  // (160 - 64, 48 - 32) = (96, 16).
  text->m_pScale->SetValue(Vector2{2.0f, 2.0f});
  text->Update();
  EXPECT_EQ((std::vector<int>{view.originX, view.originY, view.ownContainer.width, view.ownContainer.height}),
            (std::vector<int>{96, 16, 128, 64}));
  EXPECT_EQ(view.settings.size, 25u);

  // A parent scale of 2 doubles both.
  objects.push_back(std::make_unique<CContainerObject>(&context));
  IObject* parent = objects.back().get();
  parent->m_pScale->SetValue(Vector2{2.0f, 2.0f});
  parent->Update();
  // The own scale goes back to 1, so the doubling below comes from the parent alone. Unlike the
  // own scale, the parent's also takes the font from 25 to 50 pixels.
  text->m_pScale->SetValue(Vector2{1.0f, 1.0f});
  text->m_pOffset->SetValue(Vector2{});
  text->SetParent(parent);
  text->Update();
  EXPECT_EQ((std::vector<int>{view.ownContainer.width, view.ownContainer.height}), (std::vector<int>{128, 64}));
  EXPECT_EQ(view.settings.size, 50u);
}

// One object passes through the rows in turn, so their order matters: the unknown value comes
// after TEXT_CASE_ORIGINAL and keeps its -1. Straight after TEXT_CASE_LOWER it would keep 1
// instead.
TEST_F(TextViewObjects, SettingsColourAndCaseReachTheView)
{
  CTextObject* text = Text("Font:Sprite", "Hi there");
  text->m_pColor->SetValue(RGBA{200, 100, 50, 255});
  text->m_pJustify->SetValue(true);
  text->m_pVAlign->SetValue(FONT_ALIGN_END);
  const struct {
    TextRenderCase renderCase;
    int kind;
    const char* shown;
  } cases[] = {
      {TEXT_CASE_UPPER, 0, "HI THERE"},
      {TEXT_CASE_LOWER, 1, "hi there"},
      {TEXT_CASE_ORIGINAL, -1, "Hi there"},
      {TextRenderCase(7), -1, "Hi there"}, // unknown: the kind stays
  };
  for (const auto& c : cases) {
    text->m_pTextRenderCase->SetValue(c.renderCase);
    text->Update();
    Zarn::Text::TextView& view = text->GetTextView();
    EXPECT_EQ(view.caseKind, c.kind) << c.shown;
    // Update sets the case kind, but the displayed text lags behind until a draw, so it is
    // compared only after this call.
    renderer.RenderObject(text, 0);
    EXPECT_EQ(view.displayText.text, c.shown);
    // From the high byte down the word holds alpha FF, blue 32, green 64 and red C8, which are
    // 255, 50, 100 and 200.
    EXPECT_EQ(view.baseStyle.effectiveFillTop, 0xFF3264C8u);
    EXPECT_EQ(view.settings.horizontalAlignment, Zarn::Text::kAlignJustify);
    EXPECT_EQ(view.settings.verticalAlignment, Zarn::Text::kAlignBottom);
  }
}

// The attribute string opens its tags before the text and they are closed behind it. That makes
// two opening markers and then two without an attribute, the last at position 2, the length of
// "Hi". The tags themselves take up no room in the text.
TEST_F(TextViewObjects, AttributesWrapTheTextAndCloseTheirTags)
{
  CTextObject* text = Text("Font:Vector", "Hi");
  text->m_pAttributes->SetValue("{color:red}{size:30}");
  text->Update();
  const Zarn::Text::AttributedText& source = text->GetTextView().sourceText;
  EXPECT_EQ(source.text, "Hi");
  ASSERT_EQ(source.markers.size(), 4u);
  EXPECT_FALSE(source.markers[2].attribute);
  EXPECT_FALSE(source.markers[3].attribute);
  EXPECT_EQ(source.markers[3].position, 2);
}

TEST_F(TextViewObjects, NothingIsWrittenOrDrawnWithoutTextOrLoadedFont)
{
  const Zarn::Text::TextView& none = Text("Font:Vector", nullptr)->GetTextView();
  const Zarn::Text::TextView& legacy = Text("Font:Box", "Hi")->GetTextView();
  // The version stays 0 until text is first written to the view, so 0 shows that neither the
  // object without a source nor the one with the bitmap font got that far.
  EXPECT_EQ(none.textVersion, 0);
  EXPECT_EQ(legacy.textVersion, 0);
  // The object without text was made first, so it is objects[0].
  renderer.RenderObject(objects[0].get(), 0);
  EXPECT_FALSE(none.HasRenderData());

  CTextObject* text = Text("Font:Vector", "Hi");
  renderer.RenderObject(text, 0);
  EXPECT_TRUE(text->GetTextView().HasRenderData());
  Font("Font:Vector")->Unload();
  // Taken after the unload, so that a write by the next Update would show as a higher version.
  // This view has been drawn before, and the black target below shows that even so nothing is
  // drawn once the font is gone.
  const int version = text->GetTextView().textVersion;
  text->Update();
  EXPECT_EQ(text->GetTextView().textVersion, version);
  Zarn::Render::ClearRenderTarget();
  renderer.RenderObject(text, 0);
  EXPECT_EQ(Count({0, 0, 256, 128}, [](SRgb c) { return c.r + c.g + c.b > 0; }), 0);
}

TEST_F(TextViewObjects, MarkupDrawsWithBothFontKindsAndErrorsShowInRedInPlace)
{
  const char* markup = "{color:lime}ab{:}{size:2em}c{:}{u:1}d{:}{shadow:3 3 blue}e{:}{outline:yellow 1}f{:}"
                       "{case:upper}g{:}{nosuch:1}h{:}";
  for (const char* font : {"Font:Vector", "Font:Sprite"}) {
    SCOPED_TRACE(font);
    // Wipes what the previous font drew, which would otherwise be counted again in this round.
    Zarn::Render::ClearRenderTarget();
    CTextObject* text = Text(font, markup, {3.8f, 1.8f});
    text->m_pFontSize->SetValue(64.0f); // 16 pixels
    text->m_pHAlign->SetValue(FONT_ALIGN_START);
    text->m_pVAlign->SetValue(FONT_ALIGN_START);
    text->Update();
    renderer.RenderObject(text, 0);
    const Zarn::Text::TextView& view = text->GetTextView();
    ASSERT_TRUE(view.HasRenderData());
    // The text is plain ASCII and its known tags are gone, so a byte index is also a cluster
    // index: "a" to "G" are 0 to 6, the message starts at 7 and "h" is the last.
    const std::string& shown = view.displayText.text;
    const size_t error = shown.find("ERROR: ");
    ASSERT_EQ(shown.substr(0, 7), "abcdefG") << shown;
    ASSERT_EQ(error, 7u) << shown;
    const Zarn::Text::LayoutResult& layout = view.layout;
    auto box = [&](size_t cluster) { return layout.GetClusterBox(int32_t(cluster)); };
    auto lit = [](SRgb c) { return c.r + c.g + c.b > 0; };
    // The limits keep blended edge pixels out of the colour counts: a pixel with green 128 alone
    // is lit but does not count as green.
    auto green = [](SRgb c) { return c.g > 200 && c.r < 40 && c.b < 40; };
    auto white = [](SRgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    auto red = [](SRgb c) { return c.r > 200 && c.g < 40 && c.b < 40; };

    // "a" in lime, the rest in the object's white.
    EXPECT_GT(Count(box(0), green), 20);
    EXPECT_EQ(Count(box(0), white), 0);
    EXPECT_GT(Count(box(6), white), 20);
    // "c" at twice the size: about twice as many rows of ink as "b".
    EXPECT_GE(LitRows(box(2)), LitRows(box(1)) * 3 / 2);
    // The bound is in whole pixels: if "b" is 9 wide, 9 * 3 / 2 is 13 and "c" must be at least 14.
    EXPECT_GT(box(2).width, box(1).width * 3 / 2);
    // "d" underlined: neither font has an underline band, so it shows as
    // "b" does.
    EXPECT_TRUE(layout.bands.empty());
    EXPECT_EQ(Count(box(3), lit), Count(box(1), lit));
    // The error in red where the unknown tag stood, "h" after it in white.
    EXPECT_GT(Count(box(error), red), 20);
    EXPECT_EQ(Count(box(6), red), 0);
    EXPECT_GT(Count(box(shown.size() - 1), white), 20);
    EXPECT_EQ(shown.back(), 'h');
    if (std::string(font) == "Font:Vector") {
      // The shadow in blue beside "e".
      const Zarn::Text::LayoutBounds e = box(4);
      // The shadow is set off by 3 pixels, so part of it falls outside the letter's own box. The
      // box is grown by 4 to the right and downwards to take it in.
      EXPECT_GT(Count({e.x, e.y, e.width + 4, e.height + 4}, [](SRgb c) { return c.b > 150 && c.r < 60; }), 5);
    }
    // This ends the life of the view that the references above point into, so it has to come last
    // in the round.
    objects.clear();
  }
}

TEST_F(TextViewObjects, ALoadedLayoutsTextDrawsThroughTheTextView)
{
  const Tools::SLayoutFile file = LabelLayout("Font:Vector");
  std::ofstream(ContentDir() + "/Label.2dl") << Tools::MakeLayoutDescriptor(file);
  std::ofstream(ContentDir() + "/Label.res") << "<R><Layout2D Name='Layout2D:Label' FileName='Label'/></R>";
  manager->AddResourceList("Label.res", nullptr);
  auto* resource = static_cast<CResourceLayout2D*>(manager->FindResource("Layout2D:Label"));
  resource->BeginLoad();
  resource->EndLoad();
  CLayout2D* layout = resource->GetLayout();
  ASSERT_EQ(layout->GetObjectCount(), 1);
  // This object comes from the loaded layout, not from the Text helper, so it is not added to the
  // fixture's list of owned objects.
  auto* text = dynamic_cast<CTextObject*>(layout->GetObject(0));
  ASSERT_NE(text, nullptr);
  text->Update();

  renderer.RenderObject(text, 0);
  // The box is the left half of the screen's top half; 128 font units are
  // 32 pixels, so "H" is about 22 pixels high from the top.
  int count = 0, maxX = 0, maxY = 0, minX = 256;
  // Finds the extent of the lit pixels, each of which must be pure green. With nothing lit, minX
  // would stay 256 and the check against 3 would fail.
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 256; ++x) {
      const SRgb c = At(x, y);
      if (c.r + c.g + c.b == 0)
        continue;
      ++count;
      EXPECT_TRUE(c.r == 0 && c.b == 0) << x << ", " << y;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      maxY = std::max(maxY, y);
    }
  EXPECT_GT(count, 2 * 14 * 20);
  EXPECT_LE(minX, 3);
  EXPECT_LT(maxX, 128);
  EXPECT_GE(maxY, 18);
  EXPECT_LT(maxY, 40);
}

TEST_F(TextViewObjects, TheRendererTurnsAboutTheObjectAndCanLeaveAlphaAlone)
{
  CTextObject* text = Text("Font:Vector", "H", {1.0f, 1.0f});
  text->m_pHAlign->SetValue(FONT_ALIGN_START);
  text->m_pFontSize->SetValue(128.0f);
  text->Update();
  // On the left of a box about the centre (96..160); turned half round it
  // lands on the right.
  auto litColumns = [] {
    int left = 256, right = -1;
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 256; ++x)
        if ((Pixel(x, y) & 0xFFFFFF) != 0) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return std::pair{left, right};
  };
  renderer.RenderObject(text, 0);
  const auto upright = litColumns();
  EXPECT_GE(upright.first, 96);
  EXPECT_LT(upright.second, 128);

  Zarn::Render::ClearRenderTarget();
  text->m_pAngle->SetValue(float(M_PI));
  text->Update();
  renderer.RenderObject(text, 0);
  const auto turned = litColumns();
  EXPECT_GT(turned.first, 128);
  EXPECT_LE(turned.second, 160);
  // A half turn about x = 128 takes column x to about 256 - x. The leftmost column after the turn
  // and the rightmost before it therefore add up to about 256, with 2 pixels allowed for rounding.
  EXPECT_NEAR(turned.first + upright.second, 256, 2);

  // RGB only: the target's alpha stays as it was, and the write mask comes
  // back afterwards.
  Platform::Gfx::Texture& target = *Zarn::g_Device.backBuffer->GetTexture();
  // Starts the target at alpha 0, so that any alpha the next draw writes shows up as a value other
  // than zero.
  Zarn::g_Device.context->ClearRenderTarget(target, {0.0f, 0.0f, 0.0f, 0.0f});
  renderer.SetRgbOnly(true);
  renderer.RenderObject(text, 0);
  int colored = 0, opaque = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 256; ++x) {
      colored += (Pixel(x, y) & 0xFFFFFF) != 0;
      opaque += (Pixel(x, y) >> 24) != 0;
    }
  EXPECT_GT(colored, 100);
  EXPECT_EQ(opaque, 0);
  EXPECT_TRUE(Zarn::Render::g_RenderState.alphaWrite);
  // 15 has all four channel bits set. The render state is shared, so a mask left without alpha
  // would carry over into later draws.
  EXPECT_EQ(Zarn::Render::g_RenderState.writeMask, 15);
  // Draws the same text again with alpha allowed. The count above 100 shows that the zero before
  // it came from the setting and not from text that has no alpha.
  renderer.SetRgbOnly(false);
  renderer.RenderObject(text, 0);
  opaque = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 256; ++x)
      opaque += (Pixel(x, y) >> 24) != 0;
  EXPECT_GT(opaque, 100);
}
