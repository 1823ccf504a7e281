/*
 * Takes text objects through property setting, Update, application to a font and drawing, and
 * checks the state or pixels that result. The fixture starts the engine, opens one frame and loads
 * a box font that its tests share, so the font's fields show whichever object was applied or drawn
 * last. Some objects are built directly and others are read from generated layout files in XML or
 * binary form. Pixel checks come last in a test, because reading pixels ends the frame. The
 * tag-closing test at the end works on strings alone and needs no fixture.
 */
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/TestFont.h"
#include "Tests/Framework/LayoutTestSupport.h"
#include "Tests/Framework/TextObjectSupport.h"
#include "Tests/Zarn/RenderTestSupport.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Framework/Text/ulResourceFont.h"
#include "Tools/LayoutWriter.h"
#include "ZarN/SimpleGeometry.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZTransform.h"

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace Ulmara;
using namespace Ulmara::Layout;

namespace {

// A 128 x 64 screen (aspect 2) with the box font as "Font:Box" and, as
// "Dictionary:Texts", a dictionary whose phrase "HI" reads "Hi".
class TextObjects : public RenderTest {
protected:
  void SetUp() override
  {
    // The size is set ahead of the base set-up so that it is in place when that runs. 128 / 64 is
    // the aspect of 2 given to the engine below.
    windowWidth = 128.0f;
    windowHeight = 64.0f;
    RenderTest::SetUp();
    StartEngine();
    Zarn::g_Engine.screenAspect = 2.0f;
    // This frame stays open for the whole test, and LitPixels ends it. A failed ASSERT here makes
    // the test body be skipped, while TearDown still runs.
    ASSERT_TRUE(Zarn::Render::BeginFrame());
    WriteFont(ContentDir(), "Box.fnt", AsciiBoxFont());
    // The table file lists the phrase IDs and names one text file per language; the words
    // themselves are in that second file. Each stream is a temporary that closes at the end of its
    // statement, so the files are complete before the manager reads them.
    std::ofstream(ContentDir() + "/Texts.dix")
        << "<Dictionary Version=\"2.0\" Format=\"Dictionary-Tables\"><Group><Phrase ID=\"HI\"/></Group>"
           "<FileTable><File Language=\"en\">Texts_en.dix</File></FileTable></Dictionary>";
    std::ofstream(ContentDir() + "/Texts_en.dix") << "<Dictionary Version=\"2.0\" Format=\"Dictionary-Texts\">"
                                                     "<Group><Phrase ID=\"HI\">Hi</Phrase></Group></Dictionary>";
    manager = std::make_unique<CResourceManager>();
    manager->AddLoader(new CResourceFont::Loader(5));
    manager->AddLoader(new CResourceDictionary::Loader(&context, &dispatcher));
    manager->AddLoader(new CResourceLayout2D::CLoader(&context, &dispatcher));
    std::ofstream(ContentDir() + "/Texts.res")
        << "<R><Font Name=\"Font:Box\" FileName=\"Box\"/><Dictionary Name=\"Dictionary:Texts\" FileName=\"Texts\"/></R>";
    // The list gives file names without extension: "Box" leads to Box.fnt and "Texts" to
    // Texts.dix. Registering loads nothing, so a test that needs the phrase text has to load the
    // dictionary itself.
    manager->AddResourceList("Texts.res", nullptr);
    font = dynamic_cast<CResourceFont*>(manager->FindResource("Font:Box"));
    ASSERT_NE(font, nullptr);
    font->BeginLoad();
    font->EndLoad();
    ASSERT_TRUE(font->IsLoaded());
  }
  void TearDown() override
  {
    // The objects go first because they point at the font, which belongs to the manager. The
    // manager follows while the engine is still up.
    objects.clear();
    manager.reset();
    RenderTest::TearDown();
  }

  // A text object of the box font in a box of the given size, showing the text.
  CTextObject* Text(const char* text, Vector2 size = {1.0f, 0.5f})
  {
    // The objects are held by unique_ptr, so the raw pointers handed to a test stay valid when the
    // vector grows. They live until TearDown.
    objects.push_back(std::make_unique<CTextObject>(&context));
    CTextObject* object = objects.back().get();
    object->m_pAsset->SetValue(font);
    object->m_pSizeProperty->SetValue(size);
    object->SetTextSource(new CPlainText(text));
    // Update comes last because it binds the font and works out the wrap width from the size set
    // above.
    object->Update();
    return object;
  }
  // Loads the layout file as "Layout2D:<name>".
  CLayout2D* LoadLayout(const std::string& name, const Tools::SLayoutFile& file)
  {
    std::ofstream(ContentDir() + "/" + name + ".2dl") << Tools::MakeLayoutDescriptor(file);
    // Only files with a binary body need this second file. It is opened in binary mode, since
    // newline translation on some platforms would change its bytes.
    if (!file.binaryFile.empty()) {
      const std::vector<uint8_t> body = Tools::MakeLayoutBody(file);
      std::ofstream(ContentDir() + "/" + file.binaryFile, std::ios::binary)
          .write(reinterpret_cast<const char*>(body.data()), std::streamsize(body.size()));
    }
    std::ofstream(ContentDir() + "/" + name + ".res") << "<R><Layout2D Name='Layout2D:" << name << "' FileName='"
                                                      << name << "'/></R>";
    // The name goes into the file names and the resource name, so each call within one test needs
    // a different one.
    manager->AddResourceList((name + ".res").c_str(), nullptr);
    auto* resource = static_cast<CResourceLayout2D*>(manager->FindResource(("Layout2D:" + name).c_str()));
    resource->BeginLoad();
    resource->EndLoad();
    return resource->GetLayout();
  }
  // Layout units on the screen (x scaled by 1 / aspect) and the render
  // state, as the scene draws.
  static void LayoutMatrices()
  {
    // This state is global to the renderer, so it has to be set before drawing and holds for
    // whatever is drawn next.
    Zarn::Render::SRenderState& state = Zarn::Render::g_RenderState;
    state.cullMode = 0;
    state.depthTest = false;
    state.blendEnabled = true;
    state.blendMode = 1;
    Zarn::Render::STransformState& t = Zarn::Render::g_Transform;
    t.world.matrix.SetIdentity();
    t.view.matrix.SetIdentity();
    t.projection.matrix.SetIdentity();
    // 0.5 is 1 / aspect: layout x from -2 to 2 fills the 128 pixels, while y from -1 to 1 fills
    // the 64. One layout unit is therefore 32 pixels both ways.
    t.projection.matrix.m[0][0] = 0.5f;
    // The matrices were written directly, so their counters are raised by hand to mark them as
    // changed.
    ++t.world.counter;
    ++t.view.counter;
    ++t.projection.counter;
  }
  // Pixels of the presented frame that are not black.
  std::vector<std::pair<int, int>> LitPixels()
  {
    // Ends the frame opened in SetUp. Everything to be seen must be drawn before this call, and
    // Pixel is read after it.
    Zarn::Render::EndFrame();
    std::vector<std::pair<int, int>> lit;
    // The mask drops the top byte, so a black pixel does not count as lit whatever its alpha is.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 128; ++x)
        if ((Pixel(x, y) & 0xFFFFFF) != 0)
          lit.emplace_back(x, y);
    return lit;
  }

  // The loaders keep the addresses of the context and the dispatcher. Declared before the manager,
  // both outlive it.
  CAppContext context = MakeContext(128, 64);
  CEventDispatcher dispatcher;
  std::unique_ptr<CResourceManager> manager;
  CResourceFont* font = nullptr;
  std::vector<std::unique_ptr<CTextObject>> objects;
  CTextRenderer renderer;
};

} // namespace

TEST_F(TextObjects, OwnPropertiesFollowTheStandardOnesWithTheirDefaults)
{
  CTextObject text(&context);
  const struct {
    const char* name;
    int type;
  } own[] = {
      {"Asset", PROP_ASSET},          {"FontSize", PROP_FLOAT},        {"LineSpacingExtra", PROP_FLOAT},
      {"Aspect", PROP_FLOAT},         {"WrapWords", PROP_BOOL},        {"Justify", PROP_BOOL},
      {"UseBaseline", PROP_BOOL},     {"HAlign", PROP_FONT_ALIGNMENT}, {"VAlign", PROP_FONT_ALIGNMENT},
      {"TextRenderCase", PROP_TEXT_RENDER_CASE}, {"Shadow", PROP_VECTOR2}, {"Attributes", PROP_STRING},
  };
  const std::list<IProperty*>& properties = text.GetProperties()->GetProperties();
  // The 18 properties common to layout objects come first and the 12 of the text object follow, in
  // exactly this order.
  ASSERT_EQ(properties.size(), 18 + std::size(own));
  auto it = std::next(properties.begin(), 18);
  for (const auto& expected : own) {
    EXPECT_STREQ((*it)->GetName().c_str(), expected.name);
    EXPECT_EQ((*it)->GetType(), expected.type) << expected.name;
    ++it;
  }
  EXPECT_EQ(text.GetTypeID(), OBJECT_TEXT);
  EXPECT_EQ(text.m_pFontSize->GetValue(), 20.0f);
  EXPECT_EQ(text.m_pAspect->GetValue(), 1.0f);
  EXPECT_EQ(text.m_pHAlign->GetValue(), FONT_ALIGN_CENTER);
  EXPECT_EQ(text.m_pVAlign->GetValue(), FONT_ALIGN_CENTER);
  // Without an update no box width has been applied yet, and 65535 stands in as the wrap width.
  EXPECT_EQ(text.GetWrapWidth(), 65535.0f);
  EXPECT_EQ(text.GetText(), nullptr);
}

TEST_F(TextObjects, UpdateTransformScalesTheFontAndWrapsAtTheBoxWidth)
{
  CTextObject* text = Text("Hi", {1.5f, 0.5f});
  EXPECT_EQ(text->GetFontSize(), 20.0f);
  // 1.5 layout units times 256 font units, divided by the aspect of 2, make 192. The font size
  // stays at 20 in a landscape context.
  EXPECT_EQ(text->GetWrapWidth(), 1.5f * 256.0f / 2.0f);
  // A portrait context scales by its aspect.
  CAppContext portrait = MakeContext(64, 128);
  CTextObject tall(&portrait);
  tall.m_pLineSpacingExtra->SetValue(4.0f);
  tall.Update();
  // 64 / 128 is 0.5, so size 20 becomes 10 and the extra line spacing of 4 becomes 2.
  EXPECT_EQ(tall.GetFontSize(), 20.0f * 0.5f);
  EXPECT_EQ(tall.GetLineSpacing(), 4.0f * 0.5f);
}

TEST_F(TextObjects, ApplyToFontSetsTheFontsDrawingState)
{
  CFont* f = font->m_pFont;
  CTextObject* text = Text("Hi", {1.0f, 0.5f});
  text->m_pColor->SetValue(RGBA{200, 100, 50, 255});
  text->m_pHAlign->SetValue(FONT_ALIGN_START);
  text->m_pVAlign->SetValue(FONT_ALIGN_END);
  text->m_pOffset->SetValue(Vector2{0.5f, 0.25f});
  text->Update();

  // The last argument chooses the space: true for font units about a centre of 2048, false for
  // layout units.
  text->ApplyToFont(f, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, true);
  // Colour bytes halved, which the font's 1/128 scale restores.
  EXPECT_FLOAT_EQ(f->m_afTopColor[0], 100.0f / 128.0f);
  // Blue 50 is halved to 25. The division drops the remainder, so the alpha of 255 below becomes
  // 127 and not 127.5.
  EXPECT_FLOAT_EQ(f->m_afBottomColor[2], 25.0f / 128.0f);
  EXPECT_FLOAT_EQ(f->m_afTopColor[3], 127.0f / 128.0f);
  EXPECT_FLOAT_EQ(f->m_fSize, 20.0f / f->m_fLineHeight);
  EXPECT_FLOAT_EQ(f->m_fAspect, 64.0f / 128.0f); // H / W in font space
  EXPECT_EQ(f->m_nHAlign, 0);
  EXPECT_EQ(f->m_nVAlign, 2);
  EXPECT_EQ(f->m_bClip, 1);
  // Start of the box: x 0.5 - 0.5, bottom: y 0.25 - 0.25, in font space.
  EXPECT_FLOAT_EQ(f->m_fPosX, 0.0f * 256.0f / 2.0f + 2048.0f);
  // The bottom edge lies at 0.25 - 0.25 = 0, which is the centre of font space.
  EXPECT_FLOAT_EQ(f->m_fPosY, 2048.0f);
  EXPECT_FALSE(f->m_bShadow);

  // Layout space: the glyphs grow towards -y and no clipping.
  text->ApplyToFont(f, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, false);
  // A layout unit is 256 font units, so size 20 becomes 0.078125 before the division by the line
  // height. The horizontal scale below keeps its positive sign, so only the vertical direction
  // turns.
  EXPECT_FLOAT_EQ(f->m_fSize, -20.0f / 256.0f / f->m_fLineHeight);
  EXPECT_FLOAT_EQ(f->m_fScaleX, 20.0f / 256.0f / f->m_fLineHeight);
  EXPECT_FLOAT_EQ(f->m_fAspect, 1.0f);
  // Here the wrap width is the box width in layout units, 1; font space would have 1 * 256 / 2 =
  // 128.
  EXPECT_FLOAT_EQ(f->m_fWrapWidth, 1.0f);
  EXPECT_EQ(f->m_bClip, 0);
  EXPECT_FLOAT_EQ(f->m_fPosX, 0.0f);
  EXPECT_FLOAT_EQ(f->m_fPosY, 0.0f);

  // Nothing at all without font or text.
  f->m_fPosX = 7.0f;
  // 7 is a marker: the earlier call with the same box wrote 2048, so a call that got through
  // without a text would replace it.
  text->SetTextSource(nullptr);
  text->ApplyToFont(f, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, true);
  text->ApplyToFont(nullptr, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, true);
  EXPECT_EQ(f->m_fPosX, 7.0f);
}

TEST_F(TextObjects, ShadowThresholdAndJustifyInBothSpaces)
{
  CFont* f = font->m_pFont;
  CTextObject text(&context);
  text.SetTextSource(new CPlainText("Hi"));
  const struct {
    Vector2 shadow;
    bool fontSpace, on;
    float dx, dy;
  } cases[] = {
      {{0.0f, 0.0f}, true, false, 0.0f, 0.0f},
      {{0.00005f, 0.00004f}, false, false, 0.00005f, 0.00004f},
      {{0.00006f, 0.00004f}, false, true, 0.00006f, 0.00004f},
      {{0.1f, -0.05f}, true, true, std::round(0.1f * 128.0f * 4096.0f) / 4096.0f, -12.8f},
  };
  // The second and third cases differ only in x, 0.00005 against 0.00006, and lie on either side
  // of the threshold that turns the shadow on. The offsets are stored even when it stays off.
  for (const auto& c : cases) {
    text.m_pShadow->SetValue(c.shadow);
    text.ApplyToFont(f, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, c.fontSpace);
    EXPECT_EQ(bool(f->m_bShadow), c.on) << c.shadow.x;
    // In font space 0.1 * 128 = 12.8 is rounded to a multiple of 1 / 4096, about 12.80005. The
    // tolerance for x is tight enough to tell this from 12.8. For y, -0.05 * 256 gives -12.8 with
    // a wider tolerance.
    EXPECT_NEAR(f->m_fShadowDX, c.dx, 1e-6f);
    EXPECT_NEAR(f->m_fShadowDY, c.dy, 1e-4f);
  }
  // Before any update the wrap width is 65535: no justification in font
  // space, while layout units bring it below the limit.
  text.m_pJustify->SetValue(true);
  text.ApplyToFont(f, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, true);
  EXPECT_EQ(f->m_nJustify, 0);
  text.ApplyToFont(f, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, false);
  EXPECT_EQ(f->m_nJustify, 1);
}

TEST_F(TextObjects, UpdateDropsTheMeshAndTheNextDrawPrintsOnce)
{
  CFont* f = font->m_pFont;
  CTextObject* text = Text("Hi");
  text->Update();
  // Printing writes the font's left edge. Setting it to -1 therefore shows later whether a print
  // took place: the marker survives only if none did.
  f->m_fLeft = -1.0f;
  EXPECT_EQ(text->GetCachedGeometry(), nullptr);
  EXPECT_EQ(f->m_fLeft, -1.0f) << "updates print nothing";

  renderer.RenderObject(text, 0);
  const CFont::STextMesh* mesh = text->GetCachedGeometry();
  ASSERT_NE(mesh, nullptr);
  // Each glyph is a quad of four vertices, so "Hi" has eight.
  EXPECT_EQ(mesh->glyphVertices, 8u); // two glyphs
  EXPECT_NE(f->m_fLeft, -1.0f);
  f->m_fLeft = -1.0f;
  renderer.RenderObject(text, 0);
  // The same pointer and an untouched marker together show that the mesh was reused and not
  // rebuilt.
  EXPECT_EQ(text->GetCachedGeometry(), mesh);
  EXPECT_EQ(f->m_fLeft, -1.0f) << "the kept mesh is drawn again";

  // Update drops the mesh even though no property has changed since the last draw.
  text->Update();
  EXPECT_EQ(text->GetCachedGeometry(), nullptr);
  renderer.RenderObject(text, 0);
  EXPECT_NE(text->GetCachedGeometry(), nullptr);

  // Without caching every draw prints and nothing is kept.
  text->SetGeometryCaching(false);
  // Turning caching off releases the kept mesh at once, before any further draw.
  EXPECT_EQ(text->GetCachedGeometry(), nullptr);
  f->m_fLeft = -1.0f;
  renderer.RenderObject(text, 0);
  EXPECT_EQ(text->GetCachedGeometry(), nullptr);
  EXPECT_NE(f->m_fLeft, -1.0f);
  EXPECT_EQ(f->m_nGlyphVertices, 0) << "flushed";
  // Drawing has to leave the shared geometry state in mode 0, since later drawing uses the same
  // global.
  EXPECT_EQ(Zarn::SimpleGeometry::g_State.transformMode, 0);

  // No font resource, or one not loaded: nothing drawn, nothing kept.
  text->SetGeometryCaching(true);
  // Caching is back on at this point, so the missing mesh below is due to the unloaded font alone.
  font->Unload();
  renderer.RenderObject(text, 0);
  EXPECT_EQ(text->GetCachedGeometry(), nullptr);
  renderer.RenderObject(nullptr, 0);
}

TEST_F(TextObjects, ALayoutsTextDrawsInItsBoxInLayoutSpace)
{
  const Tools::SLayoutFile file = LabelLayout("Font:Box");
  CLayout2D* layout = LoadLayout("Label", file);
  // The object is created while the layout loads, but its font is bound only by the first Update,
  // which must come before the draw.
  ASSERT_EQ(layout->GetObjectCount(), 1);
  auto* text = dynamic_cast<CTextObject*>(layout->GetObject(0));
  ASSERT_NE(text, nullptr);
  ASSERT_STREQ(text->GetText(), "HH");
  text->Update();

  LayoutMatrices();
  renderer.RenderObject(text, 0);
  const auto lit = LitPixels();
  // The box spans x -2..0 and y 0..1 of layout space: the left half of the
  // screen's top half. 128 font units are half a layout unit: 16 pixels.
  ASSERT_FALSE(lit.empty());
  // Layout x = 0 falls on pixel column 64 and y = 0 on row 32, so these bounds are the right and
  // bottom edges of the box.
  for (const auto& [x, y] : lit) {
    EXPECT_LT(x, 64);
    EXPECT_LT(y, 32);
    const uint32_t p = Pixel(x, y);
    EXPECT_TRUE((p & 0xFF) == 0 && (p >> 16 & 0xFF) == 0) << x << ", " << y << ": " << p; // green only
  }
  // Both start at the opposite extreme, so the first lit pixel replaces them.
  int minX = 128, maxY = 0;
  for (const auto& [x, y] : lit) {
    minX = std::min(minX, x);
    maxY = std::max(maxY, y);
  }
  EXPECT_LE(minX, 2);      // starts at the box's left edge
  // Glyphs 16 pixels high starting at row 0 end near row 15. The range 10 to 18 leaves room for
  // soft edges.
  EXPECT_GE(maxY, 10);     // glyphs hang down from the top edge
  EXPECT_LE(maxY, 18);
  // Two glyphs of 12 x 16 pixels, full green inside their edges.
  int full = 0;
  for (const auto& [x, y] : lit)
    full += (Pixel(x, y) >> 8 & 0xFF) > 240;
  // Leaving out a one-pixel border, each 12 x 16 glyph has 10 x 14 inner pixels, so more than 280
  // must be nearly full green.
  EXPECT_GT(full, 2 * 10 * 14);
}

TEST_F(TextObjects, LoadersReadPlainPhraseAndUnknownSourcesInBothForms)
{
  // The phrase object can show "Hi" only while its dictionary is loaded.
  CResourceBase* texts = manager->FindResource("Dictionary:Texts");
  texts->BeginLoad();
  texts->EndLoad();
  for (const char* version : {"1.3", "1.8"}) {
    for (bool binary : {false, true}) {
      // The body stores enumerations by number.
      auto object = [&](const char* name, std::optional<Tools::SLayoutTextSource> source) {
        Tools::SLayoutObject o;
        o.type = "Text";
        o.typeId = OBJECT_TEXT;
        o.name = name;
        // The values differ from the defaults of 20 and centre, so a property the loader skipped
        // would show. In the binary form End is written as its number, 2.
        o.properties = {{"FontSize", "float", "33"},
                        {"HAlign", "FontAlignment", binary ? "2" : "End"},
                        {"WrapWords", "bool", "True"}};
        o.textSource = source;
        return o;
      };
      // An unknown source type and a missing one both leave the object without a source. The
      // unknown one stands before the last object, so reading has to continue correctly after it.
      const std::vector<Tools::SLayoutObject> list = {
          object("L/Plain", Tools::SLayoutTextSource{"Plain", "Fixed", "", ""}),
          object("L/Phrase", Tools::SLayoutTextSource{"Phrase", "", "Dictionary:Texts", "HI"}),
          object("L/Other", Tools::SLayoutTextSource{"Image", "", "", ""}),
          object("L/None", std::nullopt),
      };
      SCOPED_TRACE(std::string(version) + (binary ? " body" : " xml"));
      Tools::SLayoutFile file;
      file.version = version;
      (binary ? file.binaryObjects : file.xmlObjects) = list;
      if (binary) {
        file.binaryFile = std::string("L") + version + ".bil";
        // Takes the digit after the point, "1.8" giving 8. This works only for versions with
        // single-digit parts.
        file.bodyVersion = version[2] - '0';
      }
      // The suffix keeps the four layouts apart in the one manager, for example L1.3x and L1.3b.
      CLayout2D* layout = LoadLayout(std::string("L") + version + (binary ? "b" : "x"), file);
      ASSERT_EQ(layout->GetObjectCount(), 4);
      auto* plain = dynamic_cast<CTextObject*>(layout->GetObject(0));
      ASSERT_NE(plain, nullptr);
      EXPECT_STREQ(plain->GetText(), "Fixed");
      EXPECT_EQ(plain->m_pFontSize->GetValue(), 33.0f);
      EXPECT_EQ(plain->m_pHAlign->GetValue(), FONT_ALIGN_END);
      EXPECT_TRUE(plain->m_pWrapWords->GetValue());
      auto* phrase = dynamic_cast<CTextObject*>(layout->GetObject(1));
      ASSERT_NE(phrase->GetTextSource(), nullptr);
      EXPECT_EQ(phrase->GetTextSource()->GetTypeID(), ITextSource::TYPE_PHRASE);
      EXPECT_STREQ(phrase->GetText(), "Hi");
      EXPECT_EQ(static_cast<CTextObject*>(layout->GetObject(2))->GetTextSource(), nullptr);
      EXPECT_EQ(static_cast<CTextObject*>(layout->GetObject(3))->GetTextSource(), nullptr);
    }
  }
}

TEST_F(TextObjects, ACloneHasItsOwnSourceAndTheRenderCase)
{
  CTextObject* text = Text("Copy me");
  text->m_pTextRenderCase->SetValue(TEXT_CASE_UPPER);
  text->SetName("Label");
  std::unique_ptr<IObject> copy(text->Clone());
  auto* clone = dynamic_cast<CTextObject*>(copy.get());
  ASSERT_NE(clone, nullptr);
  // The sources must be separate objects, so that changing or deleting one leaves the other alone.
  ASSERT_NE(clone->GetTextSource(), text->GetTextSource());
  EXPECT_STREQ(clone->GetText(), "Copy me");
  EXPECT_EQ(clone->m_pTextRenderCase->GetValue(), TEXT_CASE_UPPER);
  EXPECT_STREQ(clone->GetName(), "Label");
  // Update is not called on the clone here, so Clone itself must have bound the font.
  EXPECT_EQ(clone->GetFontResource(), font) << "updated";
  EXPECT_EQ(clone->GetAppliedFontResource(), font);
  // The engine-font path prints the text as it is, whatever the case.
  renderer.RenderObject(clone, 0);
  ASSERT_NE(clone->GetCachedGeometry(), nullptr);
  EXPECT_EQ(clone->GetCachedGeometry()->glyphVertices, 4u * 6); // "Copy me" without the space
}

TEST_F(TextObjects, ResourcesAreTheFontThenTheSourcesDictionary)
{
  CResourceBase* texts = manager->FindResource("Dictionary:Texts");
  CTextObject text(&context);
  text.m_pAsset->SetValue(font);
  text.SetTextSource(new CPhraseText(static_cast<CResourceDictionary*>(texts), "HI"));
  // The font is already loaded, yet the object answers no until Update has taken it over from the
  // Asset property.
  EXPECT_FALSE(text.ResourcesAvailable()) << "bound at the first update";
  text.Update();
  // The dictionary has not been loaded in this test, so the answer can rest only on the font.
  EXPECT_TRUE(text.ResourcesAvailable()) << "only the font is asked";
  // The counts are compared with these starting values, because earlier steps may have made
  // requests of their own.
  const int fontRequests = font->m_iRequestCount, textRequests = texts->m_iRequestCount;
  text.RequestResources();
  EXPECT_EQ(font->m_iRequestCount, fontRequests + 1);
  EXPECT_EQ(texts->m_iRequestCount, textRequests + 1);
  text.ReleaseResources();
  EXPECT_EQ(font->m_iRequestCount, fontRequests);
  EXPECT_EQ(texts->m_iRequestCount, textRequests);
}

TEST(TextViewText, AttributesCloseTheTagsTheyLeaveOpen)
{
  // Each tag left open gets one "{:}" after the text: two for the first case, none where the
  // attributes already close their own. "{}" and "{u:}" carry no value and are not counted as
  // open. In "{b:1}{i:1" only the first tag is complete, so a single closing tag is added.
  const struct {
    const char* attributes;
    const char* view;
  } cases[] = {
      {"{color:red}{size:30}", "{color:red}{size:30}Hi{:}{:}"},
      {"{color:red}x{:}", "{color:red}x{:}Hi"},
      {"{}", "{}Hi"},
      {"{u:}", "{u:}Hi"},
      {"{b:1}{i:1", "{b:1}{i:1Hi{:}"}, // the scan stops at a "{" without "}"
      {"", "Hi"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CTextObject::ComposeViewText(c.attributes, "Hi"), c.view) << c.attributes;
}
