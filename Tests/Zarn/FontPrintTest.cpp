#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/TestFont.h"
#include "Tests/Zarn/RenderTestSupport.h"

#include "ZarN/FntFile.h"
#include "ZarN/Font.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"

#include <cstring>
#include <numbers>
#include <vector>

namespace {

namespace SG = Zarn::SimpleGeometry;
using Zarn::Render::g_RenderState;

// A box font drawn into a 64 x 64 back buffer: at scale 2 a glyph is 48 x 64
// units (6 x 8 pixels) and advances 64 units (8 pixels).
class FontPrint : public RenderTest {
protected:
  void SetUp() override
  {
    RenderTest::SetUp();
    StartFrame();
    g_RenderState.cullMode = 0;
    g_RenderState.depthTest = false;
    g_RenderState.alphaTest = false;
    Zarn::g_Engine.screenAspect = 1.0f;
    CFont::s_nLineVertices = CFont::s_nBoxVertices = 0;
    font = std::make_unique<CFont>();
    font->m_nTextureGroup = Zarn::VideoMemory::AllocateTextureGroup();
    WriteFont(ContentDir(), "p.fnt", MakeBoxFont(U" abcdefghij."));
    font->Load("p.fnt", false);
    font->CreateSheetTexture();
    font->m_fSize = font->m_fScaleX = 2.0f;
    font->m_fPosX = 1856; // pixel 8
    font->m_fPosY = 2016; // pixel 28
  }
  void TearDown() override
  {
    font.reset();
    RenderTest::TearDown();
  }

  const CFont::SVertex* Glyphs() const { return font->m_pGlyphVertices.get(); }
  static uint32_t Colour(const CFont::SVertex& v) { return Rgba(v.r, v.g, v.b, v.a); }

  std::vector<uint32_t> Screen() const
  {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        pixels.push_back(Pixel(x, y));
    return pixels;
  }

  static constexpr uint32_t kWhite = Rgba(255, 255, 255, 255), kBlack = Rgba(0, 0, 0, 255);
  std::unique_ptr<CFont> font;
};

TEST_F(FontPrint, AnEmptyTextPlacesNothingAndMarksThePen)
{
  font->Print("");
  EXPECT_EQ(font->m_fLeft, 1000000.0f);
  EXPECT_EQ(font->m_fRight, -1000000.0f);
  EXPECT_EQ(font->m_fTop, 2016.0f);
  EXPECT_EQ(font->m_fBottom, 2016.0f);
  EXPECT_EQ(font->m_nGlyphVertices, 0);
}

TEST_F(FontPrint, GlyphQuadsFollowThePenAndTheAlignment)
{
  font->Print("ab\nc");
  ASSERT_EQ(font->m_nGlyphVertices, 12);
  const CFont::SVertex& a = Glyphs()[0];
  EXPECT_EQ(a.x, 1856.0f);
  EXPECT_EQ(a.y, 2016.0f);
  EXPECT_EQ(a.z, 1.0f);
  EXPECT_EQ(Glyphs()[2].x, 1856.0f + 48);
  EXPECT_EQ(Glyphs()[2].y, 2016.0f + 64);
  EXPECT_EQ(Glyphs()[4].x, 1856.0f + 64);                   // b
  EXPECT_EQ(Glyphs()[8].y, 2016.0f + 64);                   // c on the next line
  EXPECT_FLOAT_EQ(Glyphs()[4].u, 16.0f / 128);               // b's cell on the sheet
  EXPECT_EQ(font->m_fPosY, 2016.0f + 128);                  // below the last line
  EXPECT_EQ(font->m_fPosX, 1856.0f + 64);                   // where it ended
  EXPECT_EQ(font->m_fRight, 1856.0f + 64 + 48);
  font->m_nGlyphVertices = 0;

  // Right and centre: the line's glyphs end at (or straddle) the anchor,
  // the empty advance after the last glyph left out.
  font->m_fPosX = 2048;
  font->m_nHAlign = 2;
  font->Print("ab");
  EXPECT_EQ(Glyphs()[6].x, 2048.0f);
  font->m_fPosX = 2048;
  font->m_nHAlign = 1;
  font->m_nGlyphVertices = 0;
  font->Print("ab");
  EXPECT_EQ(Glyphs()[0].x, 2048.0f - 56);
  EXPECT_EQ(Glyphs()[6].x, 2048.0f + 56);
}

TEST_F(FontPrint, ColourCodesPersistAndTheShadowPassComesFirst)
{
  font->m_bShadow = 1;
  font->m_fShadowDX = font->m_fShadowDY = 8;
  font->SetColor(255, 255, 255, 255);
  font->Print("a\x02\xFF\x01\x01" "b");
  ASSERT_EQ(font->m_nGlyphVertices, 16);
  EXPECT_EQ(Colour(Glyphs()[0]), Rgba(0, 0, 0, 255)); // shadow of a
  EXPECT_EQ(Glyphs()[0].x, 1856.0f + 8);
  EXPECT_EQ(Colour(Glyphs()[4]), Rgba(0, 0, 0, 255)); // shadow of b
  EXPECT_EQ(Colour(Glyphs()[8]), kWhite);             // a, before the code
  EXPECT_EQ(Glyphs()[8].x, 1856.0f);
  EXPECT_EQ(Colour(Glyphs()[12]), Rgba(255, 1, 1, 255));
  // The colour stays for the next text; restore brings back the one before.
  font->m_bShadow = 0;
  font->m_nGlyphVertices = 0;
  font->Print("c\x03" "d\x0E\x40" "e");
  EXPECT_EQ(Colour(Glyphs()[0]), Rgba(255, 1, 1, 255));
  EXPECT_EQ(Colour(Glyphs()[4]), kWhite);
  EXPECT_EQ(Colour(Glyphs()[8]), Rgba(255, 255, 255, 127));
}

TEST_F(FontPrint, DecorationsRestartPerLineAndTheShadowStrikesOnce)
{
  font->Print("\x0B" "ab\ncd");
  EXPECT_EQ(CFont::s_nLineVertices, 8); // one segment per line
  const CFont::SVertex* line = CFont::s_lineVertices;
  EXPECT_EQ(line[0].x, 1856.0f);
  EXPECT_EQ(line[2].x, 1856.0f + 64 + 48);
  EXPECT_FLOAT_EQ(line[0].y, 2016.0f + 64);      // under the line
  EXPECT_FLOAT_EQ(line[1].y, 2016.0f + 64 * 1.1f);
  font->Flush(false);

  // A hidden run still advances and ends the segment before it.
  font->m_fPosX = 1856;
  font->m_fPosY = 2016;
  font->Print("\x0B" "ab\x08" "cd\x09" "ef");
  EXPECT_EQ(font->m_nGlyphVertices, 16);
  EXPECT_EQ(CFont::s_nLineVertices, 8);
  EXPECT_EQ(CFont::s_lineVertices[4].x, 1856.0f + 4 * 64);
  font->Flush(false);

  font->m_bShadow = 1;
  font->m_fPosX = 1856;
  font->Print("\x06\x0B" "ab");
  EXPECT_EQ(font->m_nGlyphVertices, 16);
  EXPECT_EQ(CFont::s_nLineVertices, 12); // underline twice, strike once
  EXPECT_EQ(Colour(CFont::s_lineVertices[8]), Rgba(255, 0, 0, 255));
  font->Flush(false);
  EXPECT_EQ(CFont::s_nLineVertices, 0);
}

TEST_F(FontPrint, MissingGlyphsAreRedBoxesAndUnboundImagesTakeNoWidth)
{
  font->Print("a \xE2\x98\x83" "b\x04\x05" "c");
  ASSERT_EQ(CFont::s_nBoxVertices, 4);
  const CFont::SVertex* box = CFont::s_boxVertices;
  EXPECT_EQ(Colour(box[0]), Rgba(255, 0, 0, 255));
  EXPECT_EQ(box[0].x, 1856.0f + 128 + 1);
  EXPECT_EQ(box[1].x, 1856.0f + 192 - 1); // one space advance wide
  EXPECT_EQ(Glyphs()[4].x, 1856.0f + 192);
  EXPECT_EQ(Glyphs()[8].x, 1856.0f + 256); // the image index 5 has no texture
}

TEST_F(FontPrint, InlineImagesAreQueuedAndDrawnWithTheirTexture)
{
  const uint32_t green[4] = {Rgba(0, 255, 0, 255), Rgba(0, 255, 0, 255), Rgba(0, 255, 0, 255),
                             Rgba(0, 255, 0, 255)};
  Zarn::VideoMemory::CTexture texture;
  texture.textureWidth = texture.imageWidth = texture.textureHeight = texture.imageHeight = 2;
  {
    Zarn::SRenderLock lock;
    texture.Create(false, false, green);
  }
  font->SetCharImage(7, &texture, CFont::image_ByLineHeight, 1.0f, 0.0f, 0.0f);
  font->Print("a\x04\x07" "b");
  ASSERT_EQ(font->m_nQueuedImages, 1);
  const CFont::SQueuedImage& image = font->m_aQueuedImages[0];
  EXPECT_EQ(image.x0, 1856.0f + 64);
  EXPECT_EQ(image.x1 - image.x0, 64.0f); // square: the line height
  EXPECT_EQ(Glyphs()[4].x, 1856.0f + 128);
  font->Flush(false);
  EXPECT_EQ(font->m_nQueuedImages, 0);
  EXPECT_EQ(Pixel(20, 32), Rgba(0, 255, 0, 255));
  EXPECT_EQ(Pixel(10, 32), kWhite);
  font->ClearCharImage(7);
}

TEST_F(FontPrint, TooManyCharsIsFatalBeforeWriting)
{
  font->m_bClip = 0;
  const std::string text(3000, 'a');
  for (int i = 0; i < 5; ++i)
    font->Print(text.c_str());
  EXPECT_EQ(font->m_nGlyphVertices, 60000);
  SR_EXPECT_FATAL(font->Print(text.c_str()), "Too many chars");
  EXPECT_LE(font->m_nGlyphVertices, CFont::kMaxGlyphVertices);
}

TEST_F(FontPrint, JustifiedPrintingDropsTextBeyondItsRewrittenArray)
{
  font->m_bClip = 0;
  font->m_nJustify = 2;
  const std::string text(3000, 'a');
  font->Print(text.c_str());
  EXPECT_EQ(font->m_nGlyphVertices, 4 * ((CFont::kMaxEntries - 1) / 2));
}

TEST_F(FontPrint, PrintedTextIsOnTheScreenStraightAndRotated)
{
  font->Print("aaa");
  font->Flush(false);
  // Boxes at pixels 8..13, 16..21, 24..29 and rows 28..35.
  EXPECT_EQ(Pixel(10, 32), kWhite);
  EXPECT_EQ(Pixel(18, 30), kWhite);
  EXPECT_EQ(Pixel(15, 32), kBlack);
  EXPECT_EQ(Pixel(10, 20), kBlack);
  const std::vector<uint32_t> straight = Screen();

  // A kept mesh draws the same.
  Zarn::Render::ClearRenderTarget();
  font->m_fPosX = 1856;
  font->m_fPosY = 2016;
  font->Print("aaa");
  CFont::STextMesh* mesh = font->CreateTextMesh();
  EXPECT_EQ(font->m_nGlyphVertices, 0);
  font->DrawTextMesh(mesh, false);
  EXPECT_EQ(Screen(), straight);
  CFont::FreeTextMesh(mesh);
  CFont::FreeTextMesh(nullptr);

  // A quarter turn about the text's left end stands it on end.
  Zarn::Render::ClearRenderTarget();
  font->m_fPosX = 1856;
  font->m_fPosY = 2016;
  font->Print("aaa");
  CFont::SetRotation(1856, 2048, std::numbers::pi_v<float> / 2);
  SG::SetTransformMode(0);
  font->Flush(true);
  EXPECT_EQ(Pixel(18, 30), kBlack);
  EXPECT_EQ(Pixel(20, 32), kBlack);
  const bool up = Pixel(10, 32 - 18) == kWhite, down = Pixel(10, 32 + 18) == kWhite;
  EXPECT_TRUE(up != down);
}

// The embedded 4-bit sheet becomes an alpha texture, a byte a texel, at
// the sheet's own size, and text drawn from it, tinted, scaled by
// fractions, moved by fractions and turned, glyphs from the sheet's last
// row too, is every pixel the text drawn from the white RGBA sheet (padded
// to powers of two) fonts had before.
TEST_F(FontPrint, APackedSheetIsAnAlphaTextureWhoseTextDrawsAsTheWhiteSheetDid)
{
  namespace VM = Zarn::VideoMemory;
  Tools::SFntFile shaded = MakeBoxFont(U" abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLM"); // 128 x 24
  for (size_t i = 0; i < shaded.coverage.size(); ++i)
    if (shaded.coverage[i])
      shaded.coverage[i] = uint8_t(1 + i % 15);
  WriteFont(ContentDir(), "shaded.fnt", shaded);
  WriteFont(ContentDir(), "white.fnt", shaded); // read again, not found as a texture
  CFont shadedFont;
  shadedFont.m_nTextureGroup = font->m_nTextureGroup;
  shadedFont.Load("shaded.fnt", false);
  shadedFont.CreateSheetTexture();
  VM::CTexture* const alpha = shadedFont.m_pTexture;
  ASSERT_NE(alpha, nullptr);
  EXPECT_TRUE(alpha->flags & VM::kTextureAlpha);
  EXPECT_TRUE(alpha->GetTexture()->HoldsBytes());
  EXPECT_EQ(alpha->GetTexture()->Height(), 24);

  Zarn::Fnt::SContents contents;
  Zarn::Fnt::Read("white.fnt", "%s", contents);
  VM::CData* data = nullptr;
  ASSERT_EQ(Zarn::Fnt::FindSheet("white.fnt", contents, font->m_nTextureGroup, false, &data, false), nullptr);
  ASSERT_EQ(data->format, VM::kFormatRGBA);
  VM::CTexture* const white = VM::CreateTexture(font->m_nTextureGroup, "white.fnt", data);
  ASSERT_NE(white, nullptr);

  auto draw = [&](VM::CTexture* sheet) {
    Zarn::Render::ClearRenderTarget();
    shadedFont.m_pTexture = sheet;
    shadedFont.m_fSize = shadedFont.m_fScaleX = 2.3f;
    shadedFont.SetColor(120, 60, 20, 100);
    shadedFont.m_fPosX = 1852.3f;
    shadedFont.m_fPosY = 1990.6f;
    shadedFont.Print("aMbL");
    shadedFont.Flush(false);
    shadedFont.m_fPosX = 1860.7f;
    shadedFont.m_fPosY = 2040.2f;
    shadedFont.Print("Ka");
    CFont::SetRotation(1860, 2040, 0.35f);
    SG::SetTransformMode(0);
    shadedFont.Flush(true);
    SG::SetTransformMode(1);
    return Screen();
  };
  const std::vector<uint32_t> fromAlpha = draw(alpha), fromWhite = draw(white);
  shadedFont.m_pTexture = alpha;
  int lit = 0;
  for (const uint32_t pixel : fromWhite)
    lit += pixel != kBlack;
  EXPECT_GT(lit, 200);
  EXPECT_EQ(fromAlpha, fromWhite);
  VM::ReleaseTexture(font->m_nTextureGroup, white);
}

} // namespace
