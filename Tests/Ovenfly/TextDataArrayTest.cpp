/*
 * Draws text arrays on a small software-readable screen and checks mesh caching, placement, lookup
 * and the setters of a text element. The fixture writes and loads its own font, and Text makes
 * objects that the fixture owns while arrays refer to them by bare pointer. A drawing is judged
 * only by which pixels are lit, so a test clears the target before it looks at a second one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Framework/Text/ulResourceFont.h"
#include "Src/Dialogs/Kit/ovRenderDataArray.h"
#include "Src/Dialogs/Kit/ovTextDataArray.h"
#include "Tests/Common/TestFont.h"
#include "Tests/Framework/LayoutTestSupport.h"
#include "Tests/Zarn/RenderTestSupport.h"
#include "ZarN/SimpleGeometry.h"
#include "ZarN/ZTransform.h"

namespace {

using namespace Ovenfly;
using Ulmara::Layout::CTextObject;

// A 64 x 64 screen with the box font as "Font:Box", in an open frame.
class TextArrays : public RenderTest {
protected:
  void SetUp() override
  {
    RenderTest::SetUp();
    StartFrame();
    Zarn::Render::g_RenderState.cullMode = 0;
    // With the depth test off, a text drawn again at the same depth is not held back by what the
    // first draw left.
    Zarn::Render::g_RenderState.depthTest = false;
    WriteFont(ContentDir(), "Box.fnt", AsciiBoxFont());
    manager = std::make_unique<Ulmara::CResourceManager>();
    manager->AddLoader(new Ulmara::CResourceFont::Loader(5));
    // The temporary stream closes at the end of this statement, so the list is complete on disk
    // before AddResourceList reads it. The font file and the loader are in place by then too.
    std::ofstream(ContentDir() + "/Fonts.res") << "<R><Font Name=\"Font:Box\" FileName=\"Box\"/></R>";
    manager->AddResourceList("Fonts.res", nullptr);
    font = dynamic_cast<Ulmara::CResourceFont*>(manager->FindResource("Font:Box"));
    // The cast gives null if the name is missing or belongs to another kind of resource. A failed
    // assertion leaves SetUp here, before the font is used.
    ASSERT_NE(font, nullptr);
    font->BeginLoad();
    font->EndLoad();
    ASSERT_TRUE(font->IsLoaded());
  }
  void TearDown() override
  {
    // The texts were given the font found through the manager, so they go before it.
    objects.clear();
    manager.reset();
    RenderTest::TearDown();
  }

  // The returned pointer lasts until TearDown, since the fixture keeps the object. Update comes
  // last so that it works with the font, the size and the text together.
  CTextObject* Text(const char* text)
  {
    objects.push_back(std::make_unique<CTextObject>(&context));
    CTextObject* object = objects.back().get();
    object->m_pAsset->SetValue(font);
    object->m_pSizeProperty->SetValue({1.5f, 0.5f});
    object->SetTextSource(new Ulmara::Layout::CPlainText(text));
    object->Update();
    return object;
  }

  // The mask drops the top byte, so a pixel of 0xFF000000 counts as dark and one of 0xFF000001 as
  // lit.
  static int LitPixels()
  {
    int lit = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        lit += (Pixel(x, y) & 0xFFFFFF) != 0;
    return lit;
  }

  Ulmara::CAppContext context = MakeContext(64, 64);
  std::unique_ptr<Ulmara::CResourceManager> manager;
  Ulmara::CResourceFont* font = nullptr;
  std::vector<std::unique_ptr<CTextObject>> objects;
};

TEST_F(TextArrays, ACachingTextBuildsItsMeshOnceUntilItsTextChanges)
{
  CTextObject* object = Text("HI");
  // The pointer checks below mean something only for a text that caches, so this default is
  // asserted, not set.
  ASSERT_TRUE(object->GetGeometryCaching());
  std::unique_ptr<CRenderDataArray> array(CreateRenderDataArray(4, 1, object, 0, 0, -1, {}));
  array->AddElement(object, 2, 0, 5);
  array->Render();
  const auto* mesh = object->GetCachedGeometry();
  ASSERT_NE(mesh, nullptr);
  EXPECT_GT(LitPixels(), 0);
  array->Render();
  EXPECT_EQ(object->GetCachedGeometry(), mesh) << "drawn again, not rebuilt";

  // A -2 matches any value, here the 0 given to AddElement; the 2 and the 5 have to match exactly.
  STextElement* element = FindTextElement(array.get(), 2, -2, 5);
  ASSERT_NE(element, nullptr);
  STextElement::SetText(*element, "HIHI");
  // The mesh is dropped at once and not at the next draw, so the pointer in mesh must not be
  // followed from here on.
  EXPECT_EQ(object->GetCachedGeometry(), nullptr);
  EXPECT_TRUE(element->ownText);
  EXPECT_EQ(element->text, "HIHI");
  // Without the clear, pixels of the old text would satisfy the check below even if nothing were
  // drawn.
  Zarn::Render::ClearRenderTarget();
  array->Render();
  EXPECT_NE(object->GetCachedGeometry(), nullptr) << "rebuilt at the next draw";
  EXPECT_GT(LitPixels(), 0);

  // Hidden, nothing is drawn.
  Zarn::Render::ClearRenderTarget();
  array->SetVisible(false);
  // Hiding the array reaches through to the text object itself.
  EXPECT_FALSE(object->IsVisible());
  array->Render();
  EXPECT_EQ(LitPixels(), 0);
}

// Scrolling screens translate the scene's view; a draw tree's texts, like
// its sprites, stay where they are, and the view is left as it was.
TEST_F(TextArrays, TextsStayPutWhenTheViewIsTranslated)
{
  // A cached mesh and a text printed each frame are drawn in different ways, so both have to hold
  // still.
  for (const bool caching : {true, false}) {
    SCOPED_TRACE(caching ? "cached mesh" : "printed each frame");
    CTextObject* object = Text("HI");
    object->SetGeometryCaching(caching);
    std::unique_ptr<CRenderDataArray> array(CreateRenderDataArray(4, 1, object, 0, 0, -1, {}));
    array->AddElement(object, 0, 0, -1);
    const auto litMask = [&] {
      Zarn::Render::ClearRenderTarget();
      array->Render();
      std::vector<bool> lit;
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
          lit.push_back((Pixel(x, y) & 0xFFFFFF) != 0);
      return lit;
    };
    Zarn::Render::SCountedMatrix& view = Zarn::Render::g_Transform.view;
    const auto translateView = [&](float x) {
      view.matrix.SetIdentity();
      // Row 3 of the matrix holds the translation. The matrix is written in place, so its counter
      // is raised by hand along with it.
      view.matrix.m[3][0] = x;
      ++view.counter;
      Zarn::SimpleGeometry::g_State.matrixDirty = true; // as any other draw between frames leaves it
    };
    translateView(0.0f);
    const std::vector<bool> still = litMask();
    // Two dark screens would compare equal as well, so the first mask has to contain lit pixels
    // for the comparison to prove anything.
    ASSERT_GT(LitPixels(), 0);
    translateView(0.5f);
    EXPECT_EQ(litMask(), still) << "the text moved with the view";
    EXPECT_FLOAT_EQ(view.matrix.m[3][0], 0.5f) << "the view is restored for the nodes after";
    // The view is global, so the shift is taken back for the next pass and for later tests.
    translateView(0.0f);
  }
}

TEST_F(TextArrays, FindingATextSearchesScenesDepthFirst)
{
  CTextObject* first = Text("A");
  CTextObject* second = Text("B");
  CRenderDataArray root;
  auto* nested = new CRenderDataArray();
  auto* texts = new CTextDataArray(2);
  // This first child holds no text, so the search has to pass it and then go down through nested
  // to reach texts.
  root.AddChild(CreateRenderDataArray(0, 1, nullptr, 0, 0, -1, {}));
  root.AddChild(nested);
  nested->AddChild(texts);
  texts->AddElement(first, 1, 4, -1);
  texts->AddElement(second, 2, 4, 3);
  // With all three values left open the first text in order wins. The 2 with the 4 picks the
  // second, and so does the 3 alone, because the first has -1 in that place.
  EXPECT_EQ(FindTextElement(&root, -2, -2, -2)->object, first);
  EXPECT_EQ(FindTextElement(&root, 2, 4, -2)->object, second);
  EXPECT_EQ(FindTextElement(&root, -2, -2, 3)->object, second);
  // Unlike -2, a 0 is compared as it stands, and neither text was added with 0 as its first value.
  EXPECT_EQ(FindTextElement(&root, 0, -2, -2), nullptr);
  EXPECT_EQ(FindTextElement(&root, 8, -2, -2), nullptr);
  EXPECT_EQ(FindTextElement(nullptr, -2, -2, -2), nullptr);
}

TEST_F(TextArrays, ObjectSettersRecomputeTheTextObject)
{
  CTextObject* object = Text("HI");
  CTextDataArray array(2);
  array.AddElement(object, 0, 0, -1);
  STextElement& element = *array.GetElement(0);

  STextElement::SetObjectAngle(element, 0.5f);
  EXPECT_FLOAT_EQ(object->m_pAngle->GetValue(), 0.5f);
  EXPECT_FLOAT_EQ(object->GetWorldTransform().angle, 0.5f) << "the transform is recomputed";

  // The shared scale becomes the object's; its font size follows the change of y.
  const float property = object->m_pFontSize->GetValue(), computed = object->GetFontSize();
  const Ulmara::Vector2 size = object->GetSize();
  g_sharedTextScale = {2.0f, 3.0f};
  STextElement::ApplySharedScale(element);
  EXPECT_FLOAT_EQ(object->m_pScale->GetValue().y, 3.0f);
  EXPECT_FLOAT_EQ(object->m_pFontSize->GetValue(), 3.0f * computed);
  // The ratio of computed size to property is kept. Were the property 10 and the computed size 8,
  // a scale of 3 would set the property to 3 * 8 = 24 and the computed size to 24 * 8 / 10 = 19.2.
  EXPECT_FLOAT_EQ(object->GetFontSize(), 3.0f * computed * computed / property);
  EXPECT_FLOAT_EQ(object->GetSize().x, 2.0f * size.x);
  EXPECT_FLOAT_EQ(object->GetSize().y, 3.0f * size.y);
  // Again: y stays, so the font size property becomes the computed size.
  STextElement::ApplySharedScale(element);
  // In the same example the change of y is now 3 / 3 = 1, so the property becomes 19.2. Applying
  // an unchanged scale is therefore not without effect.
  EXPECT_FLOAT_EQ(object->m_pFontSize->GetValue(), 3.0f * computed * computed / property);
  // The shared scale is global, so it goes back to 1 for the tests that follow.
  g_sharedTextScale = {1.0f, 1.0f};

  // Without a text object nothing happens.
  STextElement& empty = *array.GetElement(1);
  // The array was made for two elements but only one was added, so element 1 exists without a text
  // object.
  STextElement::SetObjectAngle(empty, 1.0f);
  STextElement::ApplySharedScale(empty);
}

} // namespace
