/*
 * Checks font baking from the description text up to what the engine reads back. Descriptions are
 * parsed straight into an SFontBake, or written to a fresh test folder and baked by running
 * srtool, whose exit status is checked first. The bitmap and vector results are then loaded
 * through CFont and VectorFontData, so writer and reader are tested against each other. Failed
 * bakes are judged by their message or by a status of 1. The baking tests need the system fonts
 * named below to be installed.
 */
#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Tools/SrtoolRunner.h"

#include "Tools/Font/FontBaker.h"
#include "ZarN/Font.h"
#include "ZarN/VectorFontData.h"
#include "ZarN/VideoMemory/ZVM_Data.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The tests rely on this face having U+0416 but not U+4E2D: the second is their example of a
// missing character.
const char* kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kCjkFace = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Covers parsing alone: the face named here does not exist in the folder, so a description can be
// read before its face is available.
TEST(FontBake, DescriptionsCollectTheCharactersOfTheirTexts)
{
  const std::string dir = MakeTestDir("bake");
  std::filesystem::create_directories(dir + "/texts/sub");
  // The letter é stands here twice but must be collected once, and the ASCII tags add nothing to
  // the printable characters already present.
  std::ofstream(dir + "/texts/a.dix") << "<P>\xC3\xA9t\xC3\xA9</P>";
  // This file lies a folder deeper, so its letter is found only if characters-from walks
  // subfolders.
  std::ofstream(dir + "/texts/sub/b.dix") << "\xD0\x96";
  Tools::SFontBake bake;
  std::string error;
  ASSERT_TRUE(Tools::ParseFontBake("# comment\nface DejaVuSans.ttf\nsize 20\nversion 0x201\n"
                                   "characters \xE2\x82\xAC\ncharacters-from texts\nsheet bmp\n",
                                   dir, bake, error))
      << error;
  // A relative face path is resolved against the folder given to the parser; the absolute paths
  // used further down stay as they are.
  EXPECT_EQ(bake.face, dir + "/DejaVuSans.ttf");
  EXPECT_EQ(bake.pixelSize, 20);
  EXPECT_EQ(bake.version, 0x201);
  EXPECT_TRUE(bake.bmpSheet);
  EXPECT_EQ(bake.characters.size(), 95u + 3); // printable ASCII, é, Ж, €
  EXPECT_NE(bake.characters.find(U'\u0416'), std::u32string::npos);

  // Messages are matched in part. Lines count from 1, and a missing face has no line to name.
  const struct {
    const char* text;
    const char* message;
  } bad[] = {
      {"size 20\n", "no face"},
      {"face x\nsize 0\n", "line 2: size"},
      {"face x\nversion 0x102\n", "line 2: version"},
      {"face x\nshape round\n", "line 2: unknown key \"shape\""},
      {"face x\ncharacters-from nowhere\n", "line 2: no file or folder"},
  };
  for (const auto& c : bad) {
    Tools::SFontBake other;
    EXPECT_FALSE(Tools::ParseFontBake(c.text, dir, other, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// The text asks for one letter the face has and one it lacks; without "complete" the missing one
// does not fail the bake.
TEST(FontBake, SrtoolBakesAFontTheEngineLoads)
{
  const std::string dir = MakeTestDir("srtool_font");
  std::ofstream(dir + "/Sans.fnt.font") << "face " << kFace << "\nsize 24\ncharacters \xD0\x96\xE4\xB8\xAD\n";
  ASSERT_EQ(RunSrtool("font " + dir + "/Sans.fnt.font " + dir + "/Sans.fnt"), 0);
  // A missing description and a face that cannot be opened both end with status 1.
  EXPECT_EQ(RunSrtool("font " + dir + "/missing.font " + dir + "/x.fnt"), 1);
  std::ofstream(dir + "/bad.font") << "face " << dir << "/none.ttf\n";
  EXPECT_EQ(RunSrtool("font " + dir + "/bad.font " + dir + "/x.fnt"), 1);

  // Declared before the fonts, so it is destroyed after them.
  ScopedDiskVolume disk;
  CFont font;
  font.Load((dir + "/Sans.fnt").c_str(), false);
  // 95 printable ASCII characters and U+0416 make 96.
  EXPECT_EQ(font.m_nGlyphs, 96u); // ASCII and the Cyrillic letter; the face has no Chinese
  uint32_t entries[CFont::kMaxEntries];
  // Six bytes decode to three entries, one for each character: one byte, then two, then three.
  ASSERT_EQ(font.DecodeText("A\xD0\x96\xE4\xB8\xAD", 0, entries), 3);
  const CFont::SGlyph& a = font.m_pGlyphs[entries[0]];
  EXPECT_EQ(a.code, uint32_t('A'));
  // 24 quarter pixels are 6 pixels, a loose lower bound for a capital at size 24.
  EXPECT_GT(a.x1 - a.x0, 24.0f); // quarter pixels
  // The advance may be up to 2 pixels (8 quarters) narrower than the glyph's box, which can
  // include a margin.
  EXPECT_GT(a.advance, a.x1 - a.x0 - 8);
  EXPECT_EQ(font.m_pGlyphs[entries[1]].code, 0x416u);
  // 0xE4 is the first byte of the missing character's UTF-8 form. This entry is a code and not an
  // index into m_pGlyphs.
  EXPECT_EQ(entries[2], CFont::kCode + 0xE4); // drawn as a box
  EXPECT_GT(font.m_fLineHeight, 24.0f * 4);
  // Letters sit on one baseline: "x" starts lower than "X".
  ASSERT_EQ(font.DecodeText("xX", 0, entries), 2);
  EXPECT_GT(font.m_pGlyphs[entries[0]].yOffset, font.m_pGlyphs[entries[1]].yOffset);
  // The sheet holds coverage where the glyph is, a byte a pixel.
  ASSERT_EQ(font.m_pSheetData->format, Zarn::VideoMemory::kFormatAlpha);
  // Glyph boxes are in quarter pixels, so a step of 4 moves one sheet pixel and dividing by 4
  // gives its row and column. A pixel counts when it is more than about half covered.
  int covered = 0;
  for (float y = a.y0; y < a.y1; y += 4)
    for (float x = a.x0; x < a.x1; x += 4)
      covered += static_cast<const Zarn::VideoMemory::CDataAlpha*>(font.m_pSheetData)
                     ->pixels[size_t(y / 4) * font.m_nSheetWidth + size_t(x / 4)] > 128;
  EXPECT_GT(covered, 20);

  // With the sheet as a bitmap beside the file.
  std::ofstream(dir + "/Bmp.fnt.font") << "face " << kFace << "\nsize 12\nsheet bmp\n";
  ASSERT_EQ(RunSrtool("font " + dir + "/Bmp.fnt.font " + dir + "/Bmp.fnt"), 0);
  // The sheet's name is the font's whole file name with .BMP added, not put in place of .fnt.
  EXPECT_TRUE(std::filesystem::exists(dir + "/Bmp.fnt.BMP"));
  CFont bmp;
  bmp.Load((dir + "/Bmp.fnt").c_str(), false);
  // Without any characters line the font still gets printable ASCII.
  EXPECT_EQ(bmp.m_nGlyphs, 95u);
}

TEST(FontBake, SrtoolWritesVectorFontsFromTheSameFaces)
{
  const std::string dir = MakeTestDir("srtool_vefo");
  std::ofstream(dir + "/Sans.vefo.font") << "face " << kFace << "\ncharacters \xD0\x96\xF0\x9F\x98\x80\n";
  ASSERT_EQ(RunSrtool("font " + dir + "/Sans.vefo.font " + dir + "/Sans.vefo"), 0);

  ScopedDiskVolume disk;
  Zarn::Font::VectorFontData data;
  data.Load((dir + "/Sans.vefo").c_str());
  EXPECT_EQ(data.FindGlyph(0x1F600), -1); // beyond the 16-bit code map
  // ASCII takes indices 0 to 94, so the next higher code follows at 95.
  EXPECT_EQ(data.FindGlyph(U'\u0416'), 95);
  const int32_t a = data.FindGlyph('A'), v = data.FindGlyph('V'), o = data.FindGlyph('o');
  ASSERT_GE(a, 0);
  // The face's own kerning: "AV" closes up.
  ASSERT_NE(data.FindKerning(uint32_t(a), uint32_t(v)), nullptr);
  EXPECT_LT(data.FindKerning(uint32_t(a), uint32_t(v))->adjustment, 0.0f);
  EXPECT_GT(data.Ascent(), 0.5f);
  EXPECT_LT(data.Descent(), 0.0f);
  // "o" drawn at 40 px: a ring, inked round the edge and empty in the middle.
  const auto* glyph = data.Glyph(o);
  const float scale = 40;
  // The sides in pixels follow from the glyph's size and the scale; the buffer must hold w * h
  // bytes, with rows w apart.
  const int w = Zarn::Font::VectorFontData::BitmapSide(glyph->width, scale);
  const int h = Zarn::Font::VectorFontData::BitmapSide(glyph->height, scale);
  EXPECT_GT(w, 15);
  EXPECT_LT(w, 30);
  std::vector<uint8_t> pixels(size_t(w) * h);
  ASSERT_TRUE(data.RasteriseGlyph(scale, o, pixels.data(), w));
  EXPECT_EQ(pixels[size_t(h / 2) * w + w / 2], 0);
  // Column 2 of the middle row falls inside the ring's left stroke, so it is fully inked.
  EXPECT_EQ(pixels[size_t(h / 2) * w + 2], 255);
  // The factor 32767 brings the width to the advance's units: a width of 0.6 would need an advance
  // above 19660.
  EXPECT_GT(glyph->advance, glyph->width * 32767);
}

// A face's missing characters come from its fallbacks; a complete font fails
// the bake on a character no face has, naming the text it comes from.
TEST(FontBake, FallbackFacesFillTheFaceAndACompleteFontNamesWhatNoFaceHas)
{
  const std::string dir = MakeTestDir("srtool_fallback");
  // Each character sits on its own line, so the error can be checked for the right line number and
  // phrase.
  std::ofstream(dir + "/t.dix") << "<Phrase ID=\"A\">\xD0\x96</Phrase>\n<Phrase ID=\"B\">\xE4\xB8\xAD</Phrase>\n";
  const std::string faces = std::string("face ") + kFace + "\nfallback " + kCjkFace + "\nsize 24\n";
  std::ofstream(dir + "/Both.fnt.font") << faces << "complete\ncharacters-from t.dix\n";
  ASSERT_EQ(RunSrtool("font " + dir + "/Both.fnt.font " + dir + "/Both.fnt"), 0);
  {
    ScopedDiskVolume disk;
    CFont font;
    font.Load((dir + "/Both.fnt").c_str(), false);
    uint32_t entries[CFont::kMaxEntries];
    ASSERT_EQ(font.DecodeText("\xD0\x96\xE4\xB8\xAD", 0, entries), 2);
    EXPECT_EQ(font.m_pGlyphs[entries[0]].code, 0x416u);
    // An index below m_nGlyphs means a real glyph, where a missing character would give a kCode
    // entry.
    ASSERT_LT(entries[1], font.m_nGlyphs);
    EXPECT_EQ(font.m_pGlyphs[entries[1]].code, 0x4E2Du);
    EXPECT_GT(font.m_pGlyphs[entries[1]].x1 - font.m_pGlyphs[entries[1]].x0, 16.0f * 4);
  }

  // Without the fallback, the Chinese character is in no face.
  Tools::SFontBake bake;
  Tools::SFntFile out;
  std::string error;
  // Parsing succeeds although a character is missing; only the bake compares the texts with the
  // faces.
  ASSERT_TRUE(Tools::ParseFontBake(std::string("face ") + kFace + "\ncomplete\ncharacters-from t.dix\n", dir, bake, error))
      << error;
  EXPECT_TRUE(bake.complete);
  EXPECT_FALSE(Tools::BakeFont(bake, out, error));
  EXPECT_NE(error.find("U+4E2D"), std::string::npos) << error;
  EXPECT_NE(error.find("t.dix:2: <Phrase ID=\"B\">\xE4\xB8\xAD</Phrase>"), std::string::npos) << error;
  std::ofstream(dir + "/Alone.fnt.font") << "face " << kFace << "\ncomplete\ncharacters-from t.dix\n";
  EXPECT_EQ(RunSrtool("font " + dir + "/Alone.fnt.font " + dir + "/Alone.fnt"), 1);
  // Vector fonts take their outlines from one face.
  std::ofstream(dir + "/Both.vefo.font") << faces;
  EXPECT_EQ(RunSrtool("font " + dir + "/Both.vefo.font " + dir + "/Both.vefo"), 1);
}

} // namespace
