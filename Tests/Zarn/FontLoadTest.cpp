/*
 * Writes font files and glyph sheets to a test directory, loads them with CFont and checks the
 * resulting glyph table, metrics and sheet pixels. The sheet tests put a BMP or MPT next to the
 * font under the font's full name plus an extension, which is how Load finds it, so these files
 * must exist before the call. Further tests cover the fatal messages, colour scaling and the
 * binding of inline images.
 */
#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/TestFont.h"

#include "Tools/Image/BmpWriter.h"
#include "Tools/Image/MptWriter.h"
#include "ZarN/Font.h"
#include "ZarN/VideoMemory/ZVM_Data.h"
#include "ZarN/ZCore.h"

#include <cstring>

namespace {

// Gives each test a directory and a disk volume, and after each test checks that no file handle is
// still open.
class FontLoad : public ::testing::Test {
protected:
  void SetUp() override
  {
    Zarn::g_Engine.screenAspect = 1.0f;
    m_dir = MakeTestDir("font");
  }
  // The count must be back at its maximum after failed loads too, so a fatal error in the middle
  // of a read may not keep its handle.
  void TearDown() override { EXPECT_EQ(Zarn::VirtualFileSystem::CountFreeHandles(), Zarn::VirtualFileSystem::kMaxOpenHandles); }

  std::string Put(const std::string& name, const std::vector<uint8_t>& bytes)
  {
    std::string error;
    const std::string path = m_dir + "/" + name;
    // A failed write is reported but does not stop the test; the path is returned either way.
    EXPECT_TRUE(Tools::WriteFileBytes(path, bytes, error)) << error;
    return path;
  }

  // A version 0x100 font: glyph i is byte 32 + i, advance 10 + i % 7.
  static Tools::SFntFile OldFont(uint16_t version)
  {
    // 224 glyphs cover the bytes 32 to 255. Their codes are all 'x' because a 0x100 font gets its
    // codes from each glyph's position. The varying advances make it possible to tell which glyph
    // ended up where after sorting.
    Tools::SFntFile font = MakeBoxFont(std::u32string(224, U'x'), version);
    for (size_t i = 0; i < font.glyphs.size(); ++i)
      font.glyphs[i].advance = float(10 + i % 7);
    return font;
  }

  // A sheet that came in colour.
  const uint8_t* SheetPixel(const CFont& font, int x, int y)
  {
    // The sheet must not be null. The format is checked first because the static_cast does not
    // check it. Pixels are four bytes each, row by row: (3, 2) on a sheet 128 wide starts at byte
    // (2 * 128 + 3) * 4 = 1036. The pointer refers to the font's own data.
    EXPECT_EQ(font.m_pSheetData->format, Zarn::VideoMemory::kFormatRGBA);
    const auto* rgba = static_cast<const Zarn::VideoMemory::CDataRGBA*>(font.m_pSheetData);
    return rgba->pixels + (size_t(y) * rgba->width + x) * 4;
  }

  std::string m_dir;
  ScopedDiskVolume m_disk;
};

TEST_F(FontLoad, OldFilesGetWindows1252CodesSortedStablyByLowByte)
{
  CFont font;
  font.Load(Put("old.fnt", Tools::MakeFnt(OldFont(0x100))).c_str(), false);
  ASSERT_EQ(font.m_nGlyphs, 224u);
  // The en dash (byte 0x96) has the smallest low byte of all.
  EXPECT_EQ(font.m_pGlyphs[0].code, 0x2013u);
  // Byte 0x96 is glyph 118 in the file, and 118 % 7 is 6, so the advance is 16. It shows that the
  // whole record moved with its code.
  EXPECT_EQ(font.m_pGlyphs[0].advance, float(10 + (0x96 - 32) % 7));
  // Low bytes below 0x20: 2013, 2014, 2018, 2019, 201A, 201C, 201D, 201E;
  // then the space before U+2020 (byte 0x86), as the file had them.
  EXPECT_EQ(font.m_nSpaceGlyph, 8u);
  EXPECT_EQ(font.m_pGlyphs[8].code, 32u);
  EXPECT_EQ(font.m_pGlyphs[9].code, 0x2020u);
  // A bucket is the run of glyphs sharing a low byte. Bucket 0x20 holds the space and U+2020, at
  // indices 8 and 9.
  EXPECT_EQ(font.m_aBuckets[0x20].first, 8u);
  EXPECT_EQ(font.m_aBuckets[0x20].count, 2u);
  // Buckets store only a first index and a count, so glyphs with equal low bytes have to be
  // neighbours.
  for (uint32_t i = 1; i < font.m_nGlyphs; ++i)
    EXPECT_LE(font.m_pGlyphs[i - 1].code & 0xFF, font.m_pGlyphs[i].code & 0xFF);

  // Undefined bytes keep their value; Latin-1 stays.
  uint32_t decoded[CFont::kMaxEntries];
  // The text is UTF-8 for U+0081, U+20AC and U+00E9. The euro sign is byte 0x80 in Windows-1252,
  // so finding it proves that the code was translated.
  ASSERT_EQ(font.DecodeText("\xC2\x81\xE2\x82\xAC\xC3\xA9", 0, decoded), 3);
  EXPECT_EQ(font.m_pGlyphs[decoded[0]].code, 0x81u);
  EXPECT_EQ(font.m_pGlyphs[decoded[1]].code, 0x20ACu);
  EXPECT_EQ(font.m_pGlyphs[decoded[2]].code, 0xE9u);
  // Line height from the glyphs before 0x102; the mono advance sums glyphs
  // 33 to 58 and divides by 25.
  EXPECT_EQ(font.m_fLineHeight, 32.0f);
  float sum = 0;
  for (int i = 33; i <= 58; ++i)
    sum += font.m_pGlyphs[i].advance;
  EXPECT_FLOAT_EQ(font.m_fMonoAdvance, sum / 25);
}

TEST_F(FontLoad, EveryVersionReadsItsRecords)
{
  for (uint16_t version : {0x100, 0x101, 0x102, 0x200, 0x201, 0x202}) {
    // From 0x200 on the file carries its own codes, and the glyphs stay in the order of this
    // string: U+0416 is glyph 1 and U+4E2D is glyph 3.
    Tools::SFntFile file = version < 0x200 ? OldFont(version) : MakeBoxFont(U"A\u0416 \u4E2D", version);
    file.lineHeight = 36;
    file.glyphs[0].yOffset = 5;
    file.glyphs[1].xOffset = -2;
    file.glyphs[1].yOffset = -3;
    CFont font;
    font.Load(Put("v.fnt", Tools::MakeFnt(file)).c_str(), false);
    SCOPED_TRACE(version);
    // Offsets from -3 to 5 around glyphs 32 high span 40 units. Versions before 0x102 use that
    // span as line height; later ones take the 36 from the file.
    EXPECT_EQ(font.m_fLineHeight, version >= 0x102 ? 36.0f : 32.0f + 3 + 5);
    // Offsets shift so the smallest is 0.
    EXPECT_EQ(font.m_fBaselineShift, 3.0f);
    // What the glyphs need beyond the line height: 0 for the computed height of 40, 4 for the
    // stored 36.
    EXPECT_EQ(font.m_fDescentExtra, (32.0f + 3 + 5) - font.m_fLineHeight);
    // Old fonts are sorted on loading, so index 1 is no longer the glyph changed above, and the
    // glyph checks are skipped for them.
    const CFont::SGlyph* g = version < 0x200 ? nullptr : &font.m_pGlyphs[1];
    if (g) {
      EXPECT_EQ(g->code, 0x416u);
      EXPECT_EQ(g->xOffset, 0.0f);
      EXPECT_EQ(g->yOffset, 0.0f);
      EXPECT_EQ(g->x1 - g->x0, 24.0f);
      // The divisor is the full span of 40, not the line height of 36.
      EXPECT_FLOAT_EQ(g->vBottom, 32.0f / 40.0f);
      // The smallest x offset is -2, so all move by 2: glyph 1 goes to 0 and this one from 0 to 2.
      EXPECT_EQ(font.m_pGlyphs[0].xOffset, 2.0f);
      EXPECT_EQ(font.m_pGlyphs[3].code, 0x4E2Du);
    }
    EXPECT_EQ(font.m_nSheetWidth, 128u);
  }
}

TEST_F(FontLoad, BreakClassesAndTheMonoAdvanceOfASmallFont)
{
  Tools::SFntFile file = MakeBoxFont(U" a(1).\u3002\u300C");
  file.glyphs.back().advance = 50;
  CFont font;
  font.Load(Put("c.fnt", Tools::MakeFnt(file)).c_str(), false);
  // In the order of the string: the space is 1, the letter 0, both opening brackets and the digit
  // 2, the closing bracket and both full stops 3.
  const int32_t expected[] = {1, 0, 2, 2, 3, 3, 3, 2};
  for (uint32_t i = 0; i < font.m_nGlyphs; ++i)
    EXPECT_EQ(font.m_pGlyphs[i].breakClass, expected[i]) << i;
  // Fewer than 34 glyphs: the last glyph's advance.
  EXPECT_EQ(font.m_fMonoAdvance, 50.0f);
}

TEST_F(FontLoad, TheEmbeddedSheetExpandsLowNibbleFirst)
{
  for (uint16_t version : {0x101, 0x202}) {
    Tools::SFntFile file = version < 0x200 ? OldFont(version) : MakeBoxFont(U"a", version);
    // Coverage has one value from 0 to 15 per pixel here, while the file packs two into a byte.
    // Pixels 0 and 1 differ, so a swapped nibble order would be noticed. Each value is scaled by
    // 17: 1 becomes 17, 8 becomes 136 and 15 becomes 255.
    file.coverage.assign(file.coverage.size(), 0);
    file.coverage[0] = 1;
    file.coverage[1] = 15;
    file.coverage[2] = 8;
    CFont font;
    font.Load(Put("s.fnt", Tools::MakeFnt(file)).c_str(), true);
    ASSERT_NE(font.m_pSheetData, nullptr);
    ASSERT_NE(font.m_pszName, nullptr);
    EXPECT_STREQ(font.m_pszName, (m_dir + "/s.fnt").c_str());
    EXPECT_EQ(font.m_pSheetData->mipmapFlag, 1);
    const uint8_t expected[3][4] = {{255, 255, 255, 17}, {255, 255, 255, 255}, {255, 255, 255, 136}};
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(std::memcmp(SheetPixel(font, x, 0), expected[x], 4), 0) << version << " pixel " << x;

    // Without mipmaps the white is left out: a byte of alpha a pixel.
    CFont alpha;
    alpha.Load(Put("s.fnt", Tools::MakeFnt(file)).c_str(), false);
    ASSERT_NE(alpha.m_pSheetData, nullptr);
    ASSERT_EQ(alpha.m_pSheetData->format, Zarn::VideoMemory::kFormatAlpha);
    const auto* bytes = static_cast<const Zarn::VideoMemory::CDataAlpha*>(alpha.m_pSheetData);
    EXPECT_EQ(bytes->width, int32_t(file.sheetWidth));
    EXPECT_EQ(bytes->height, int32_t(file.sheetHeight));
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(bytes->pixels[x], expected[x][3]) << version << " pixel " << x;
    EXPECT_EQ(bytes->pixels[3], 0);
  }
}

TEST_F(FontLoad, ABmpBesideTheFileComesBeforeOtherSheetsAndIsTurnedTopDown)
{
  Tools::SFntFile file = MakeBoxFont(U"a");
  const std::string path = Put("b.fnt", Tools::MakeFnt(file));
  Tools::SImage sheet(file.sheetWidth, file.sheetHeight);
  // The two marks sit in the first and last rows, so a sheet left upside down would swap them.
  // Their four bytes all differ, which also exposes swapped channels.
  const uint8_t top[4] = {10, 20, 30, 40}, bottom[4] = {50, 60, 70, 80};
  std::memcpy(sheet.At(0, 0), top, 4);
  std::memcpy(sheet.At(0, file.sheetHeight - 1), bottom, 4);
  Put("b.fnt.BMP", Tools::MakeBmp(sheet, 32));
  // An image the loaders would find comes after the BMP.
  Put("b.fnt.MPT", Tools::MakeMpt({{"RGBA", Tools::MakeMptRGBA(Tools::SImage(128, 8), 0x101)}}));
  CFont font;
  font.Load(path.c_str(), false);
  EXPECT_EQ(std::memcmp(SheetPixel(font, 0, 0), top, 4), 0);
  EXPECT_EQ(std::memcmp(SheetPixel(font, 0, file.sheetHeight - 1), bottom, 4), 0);
}

TEST_F(FontLoad, TheImageLoadersComeBeforeTheEmbeddedSheet)
{
  Tools::SFntFile file = MakeBoxFont(U"a");
  // Without an embedded sheet, the marked pixel can come only from the MPT.
  file.noSheet = true;
  const std::string path = Put("m.fnt", Tools::MakeFnt(file));
  Tools::SImage sheet(128, 8);
  sheet.At(3, 2)[0] = 99;
  Put("m.fnt.MPT", Tools::MakeMpt({{"RGBA", Tools::MakeMptRGBA(sheet, 0x101)}}));
  CFont font;
  font.Load(path.c_str(), false);
  ASSERT_NE(font.m_pSheetData, nullptr);
  EXPECT_EQ(SheetPixel(font, 3, 2)[0], 99);
}

TEST_F(FontLoad, BrokenFilesAndSheetsAreFatal)
{
  Tools::SFntFile file = MakeBoxFont(U"a");
  const std::string path = Put("f.fnt", Tools::MakeFnt(file));
  CFont font;
  SR_EXPECT_FATAL(font.Load((m_dir + "/none.fnt").c_str(), false), "Failed to open \"" + m_dir + "/none.fnt\"");

  std::vector<uint8_t> truncatedBmp = Tools::MakeBmp(Tools::SImage(128, 8), 32);
  // 128 x 8 pixels of four bytes need 4096 bytes, so the file ends inside its pixels.
  truncatedBmp.resize(100);
  const struct {
    std::vector<uint8_t> bmp;
    std::string message;
  } cases[] = {
      {{'X', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, path + " Not a BMP"},
      {Tools::MakeBmp(Tools::SImage(64, 8), 32), "BMP " + path + " width doesn't match font 64!=128"},
      {Tools::MakeBmp(Tools::SImage(128, 16), 32), "BMP " + path + " height doesn't match font 16!=8"},
      {Tools::MakeBmp(Tools::SImage(128, 8), 24), path + " is 24 bits: Only 32-bit RGBA bitmaps are accepted"},
      {truncatedBmp, "End of file"},
  };
  // The font itself is intact and has an embedded sheet, yet a bad BMP beside it is fatal rather
  // than skipped. Each case replaces the BMP of the one before and loads into a new font.
  for (const auto& c : cases) {
    Put("f.fnt.BMP", c.bmp);
    CFont broken;
    SR_EXPECT_FATAL(broken.Load(path.c_str(), false), c.message);
  }

  // A truncated file, a file without glyphs, and one whose sheet is nowhere.
  std::vector<uint8_t> bytes = Tools::MakeFnt(file);
  bytes.resize(20);
  CFont truncated;
  SR_EXPECT_FATAL(truncated.Load(Put("t.fnt", bytes).c_str(), false),
                  "End of file on \"Win8Dir()://" + m_dir + "/t.fnt\"");
  Tools::SFntFile empty = MakeBoxFont(U"");
  CFont noGlyphs;
  SR_EXPECT_FATAL(noGlyphs.Load(Put("e.fnt", Tools::MakeFnt(empty)).c_str(), false), "e.fnt has no glyphs");
  // No texture could hold a sheet wider than 16384 pixels.
  Tools::SFntFile wide = MakeBoxFont(U"a");
  // Just over the limit of 16384. The coverage is resized to match, so the size is the only thing
  // wrong with this font.
  wide.sheetWidth = 16386;
  wide.sheetHeight = 2;
  wide.coverage.assign(size_t(wide.sheetWidth) * wide.sheetHeight, 0);
  CFont tooWide;
  SR_EXPECT_FATAL(tooWide.Load(Put("w.fnt", Tools::MakeFnt(wide)).c_str(), false),
                  "w.fnt: glyph sheet 16386x2 is larger than 16384 pixels a side");
  // The name is new as well, so neither the BMP written for f.fnt nor an embedded sheet can supply
  // one.
  file.noSheet = true;
  CFont noSheet;
  SR_EXPECT_FATAL(noSheet.Load(Put("n.fnt", Tools::MakeFnt(file)).c_str(), false), "n.fnt has no glyph sheet");
}

TEST_F(FontLoad, ColourBytesFrom128AreFullIntensity)
{
  CFont font;
  // Bytes are divided by 128 and capped at 1, so 128 and 255 both give 1.0. SetColor sets the top
  // and bottom colours alike.
  const uint8_t colours[][4] = {{255, 128, 0, 255}, {128, 255, 0, 128}};
  for (const uint8_t* c : colours) {
    font.SetColor(c[0], c[1], c[2], c[3]);
    for (const float* colour : {font.m_afTopColor, font.m_afBottomColor}) {
      EXPECT_EQ(colour[0], 1.0f);
      EXPECT_EQ(colour[1], 1.0f);
      EXPECT_EQ(colour[2], 0.0f);
      EXPECT_EQ(colour[3], 1.0f);
    }
  }
  // Four bytes for the top colour, then four for the bottom: 64 gives 0.5 and 32 gives 0.25.
  font.SetGradientColors(64, 0, 0, 32, 0, 0, 0, 64);
  EXPECT_EQ(font.m_afTopColor[0], 0.5f);
  EXPECT_EQ(font.m_afTopColor[3], 0.25f);
  EXPECT_EQ(font.m_afBottomColor[3], 0.5f);
  // The shadow colour follows the bottom alpha while the shadow is on.
  font.m_bShadow = 1;
  // Set before SetColor, which works out the shadow's alpha: 128 gives a bottom alpha of 1.0,
  // times 0.5 is 0.5.
  font.m_fShadowAlpha = 0.5f;
  font.SetColor(0, 0, 0, 128);
  EXPECT_EQ(font.m_afShadowColor[3], 0.5f);
}

TEST_F(FontLoad, ImageIndexZeroCannotBeBound)
{
  CFont font;
  SR_EXPECT_FATAL(font.SetCharImage(0, nullptr, 0, 1, 0, 0), "0 not supported");
  SR_EXPECT_FATAL(font.ClearCharImage(0), "0 not supported");
  // A null texture is accepted here; only index 0 is refused. Clearing then puts back the
  // defaults, flags 14 and scale 1, rather than zeros.
  font.SetCharImage(5, nullptr, 3, 2.0f, 0.5f, 0.25f);
  EXPECT_EQ(font.m_aCharImages[5].flags, 3u);
  font.ClearCharImage(5);
  EXPECT_EQ(font.m_aCharImages[5].flags, 14u);
  EXPECT_EQ(font.m_aCharImages[5].scale, 1.0f);
}

} // namespace
