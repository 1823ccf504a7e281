/*
 * Checks how ZarnFont turns a font file into glyph indices, sprites, metrics and a texture. Tests
 * build a Tools::SFntFile in memory with MakeBoxFont, adjust its glyphs, write it out through Put
 * and load it back by path, so expected values can be computed from the struct that was written.
 * The fixture supplies the device and the disk volume that loading relies on, and its teardown
 * counts file handles after each test, the fatal ones included.
 */
#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/HeadlessDevice.h"
#include "Tests/Common/TestFont.h"

#include "Tools/Image/BmpWriter.h"
#include "ZarN/TextView/ZarnFont.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"

#include <gtest/gtest.h>

namespace {

using Zarn::Font::FontMetrics;
using Zarn::Font::GlyphSprite;
using Zarn::Font::ISpriteFont;
using Zarn::Font::ZarnFont;
namespace VM = Zarn::VideoMemory;

class ZarnFontTest : public ::testing::Test {
protected:
  void SetUp() override { m_dir = MakeTestDir("zarnfont"); }
  void TearDown() override
  {
    // Loading has to give its file handle back on every path, also when a fatal error unwinds out
    // of the constructor.
    EXPECT_EQ(Zarn::VirtualFileSystem::CountFreeHandles(), Zarn::VirtualFileSystem::kMaxOpenHandles);
  }

  std::string Put(const std::string& name, const Tools::SFntFile& font) { return WriteFont(m_dir, name, font); }

  // Members are built before SetUp and destroyed after TearDown, so the device and the volume
  // outlive any font declared in a test body.
  HeadlessDevice m_device;
  std::string m_dir;
  ScopedDiskVolume m_disk;
};

TEST_F(ZarnFontTest, OldFilesTakeWindows1252CodesInFileOrder)
{
  // All 224 glyphs carry the code 'x', so the lookups below can only work from file position:
  // glyph i stands for byte 32 + i. The euro sign is byte 0x80 in Windows-1252, hence 128 - 32 =
  // 96, while the code 0x80 itself then belongs to no glyph.
  Tools::SFntFile file = MakeBoxFont(std::u32string(224, U'x'), 0x101);
  file.glyphs[0].yOffset = -3; // the tallest reaches 3 above the box tops
  ZarnFont font(Put("old.fnt", file).c_str());
  EXPECT_EQ(font.GetGlyphIndex(' '), 0);
  EXPECT_EQ(font.GetGlyphIndex('A'), 'A' - 32);
  EXPECT_EQ(font.GetGlyphIndex(0x20AC), 96); // byte 0x80
  EXPECT_EQ(font.GetGlyphIndex(0x81), 97);   // undefined in 1252: kept
  EXPECT_EQ(font.GetGlyphIndex(0x201A), 98);
  EXPECT_EQ(font.GetGlyphIndex(0x80), -1);
  EXPECT_EQ(font.GetGlyphIndex(0xFF), 223);
  // Before 0x102 the size spans the lowest bottom and the highest top.
  EXPECT_EQ(font.NominalSize(), 32.0f + 3);
  EXPECT_EQ(font.Query<ISpriteFont>(), static_cast<ISpriteFont*>(&font));
}

TEST_F(ZarnFontTest, ARepeatedCodeKeepsItsFirstGlyph)
{
  Tools::SFntFile file = MakeBoxFont(U"ABA", 0x200);
  ZarnFont font(Put("dup.fnt", file).c_str());
  // The third glyph repeats 'A' and stays in the list, so it is out of reach by code but can still
  // be drawn by its index 2. Indices outside 0 to 2 return false.
  EXPECT_EQ(font.GetGlyphIndex('A'), 0);
  EXPECT_EQ(font.GetGlyphIndex('B'), 1);
  EXPECT_EQ(font.Glyphs().size(), 3u);
  GlyphSprite sprite;
  EXPECT_TRUE(font.GetGlyphSprite(2, 32, sprite));
  EXPECT_FALSE(font.GetGlyphSprite(3, 32, sprite));
  EXPECT_FALSE(font.GetGlyphSprite(-1, 32, sprite));
}

TEST_F(ZarnFontTest, SpritesScaleTheFileRectangles)
{
  Tools::SFntFile file = MakeBoxFont(U"AB", 0x202);
  file.glyphs[0].advance = 10.5f;  // at the nominal size: rounds half up
  file.glyphs[0].xOffset = 2;
  file.glyphs[0].yOffset = -20;
  file.glyphs[1].x = 36;
  ZarnFont font(Put("s.fnt", file).c_str());
  const float W = float(font.Texture()->textureWidth), H = float(font.Texture()->textureHeight);
  // The scale is the size over the nominal 32. An advance of 10.5 becomes 11 at 32, 21 at 64 and
  // 5.25, rounded to 5, at 16.
  const struct { int glyph; unsigned size; float scale; int advance; } cases[] = {
      {0, 32, 1.0f, 11}, {0, 64, 2.0f, 21}, {0, 16, 0.5f, 5}, {1, 32, 1.0f, 32},
  };
  for (const auto& c : cases) {
    GlyphSprite sprite;
    ASSERT_TRUE(font.GetGlyphSprite(c.glyph, c.size, sprite));
    const Tools::SFntGlyph& g = file.glyphs[size_t(c.glyph)];
    EXPECT_EQ(sprite.texture, font.Texture());
    EXPECT_EQ(sprite.advance, c.advance) << c.size;
    EXPECT_FLOAT_EQ(sprite.width, g.width * c.scale);
    EXPECT_FLOAT_EQ(sprite.height, g.height * c.scale);
    EXPECT_FLOAT_EQ(sprite.xOffset, g.xOffset * c.scale);
    // The file's yOffset grows downwards while top counts upwards from the baseline, so -20 in the
    // file is 20 at size 32.
    EXPECT_FLOAT_EQ(sprite.top, -g.yOffset * c.scale);
    // File rectangles are in quarter texels: x = 36 is texel 9, and dividing by four times the
    // texture width gives the coordinate.
    EXPECT_FLOAT_EQ(sprite.u0, g.x / (4 * W));
    EXPECT_FLOAT_EQ(sprite.v0, g.y / (4 * H));
    // du and dv are extents to add to u0 and v0, not the far edges.
    EXPECT_FLOAT_EQ(sprite.du, (g.x + g.width) / (4 * W) - sprite.u0);
    EXPECT_FLOAT_EQ(sprite.dv, (g.y + g.height) / (4 * H) - sprite.v0);
  }
}

TEST_F(ZarnFontTest, MetricsWithAndWithoutX)
{
  Tools::SFntFile file = MakeBoxFont(U"aX", 0x202);
  file.glyphs[0].yOffset = -20; // 20 above, 12 below the baseline
  file.glyphs[1].yOffset = -30; // 30 above, 2 below
  ZarnFont withX(Put("x.fnt", file).c_str());
  FontMetrics m;
  withX.GetMetrics(m, 16); // scale 0.5
  // Ascent and descent come from the extremes over all glyphs: 30 above gives 15 and 12 below
  // gives -6. The cap values come from the X alone, whose 2 below the baseline become -1.
  EXPECT_EQ(m.ascent, 15);
  EXPECT_EQ(m.descent, -6);
  EXPECT_EQ(m.lineHeight, 15 + 6 + 2);
  EXPECT_EQ(m.capTop, 15);
  EXPECT_EQ(m.capBottom, -1);
  EXPECT_EQ(m.bandPosition, 0);
  EXPECT_EQ(m.bandThickness, 0);

  // With the X gone the cap band starts on the baseline and ends at the smaller of the size and
  // the ascent. At size 16 that is the ascent of 15.
  file.glyphs[1].code = 'Y';
  ZarnFont noX(Put("y.fnt", file).c_str());
  const struct { unsigned size; int capTop; } cases[] = {{16, 15}, {10, 9}, {40, 37}};
  for (const auto& c : cases) {
    noX.GetMetrics(m, c.size);
    EXPECT_EQ(m.capBottom, 0);
    EXPECT_EQ(m.capTop, std::min<int>(int(c.size), m.ascent)) << c.size;
    EXPECT_EQ(m.lineHeight, m.ascent - m.descent + 2);
  }
}

TEST_F(ZarnFontTest, AnExistingTextureWinsOverTheSheet)
{
  Tools::SFntFile file = MakeBoxFont(U"AB", 0x202);
  const std::string path = Put("t.fnt", file);
  // A BMP of the wrong size beside it would be fatal if it were read.
  std::string error;
  ASSERT_TRUE(Tools::WriteFileBytes(path + ".BMP", Tools::MakeBmp(Tools::SImage(4, 4), 32), error));
  const int32_t group = VM::AllocateTextureGroup();
  std::vector<uint8_t> pixels(64 * 64 * 4, 7);
  // The path is the texture's name, and the font looks its texture up by that name before it turns
  // to a sheet.
  VM::CTexture* existing =
      VM::CreateTexture(group, path.c_str(), new VM::CDataRGBA(pixels.data(), false, 64, 64, 64, 64, 0));
  {
    ZarnFont font(path.c_str());
    EXPECT_EQ(font.Texture(), existing);
    // The font adds an owner entry for group 0 and its destructor removes just that one, so the
    // texture lives on until its own group is released.
    EXPECT_EQ(existing->owners, (std::vector<int32_t>{group, 0}));
  }
  EXPECT_EQ(existing->owners, (std::vector<int32_t>{group}));
  VM::ReleaseGroup(group);
}

TEST_F(ZarnFontTest, TheSheetBecomesATextureNamedByThePath)
{
  const int before = VM::CountTextures();
  {
    ZarnFont font(Put("sheet.fnt", MakeBoxFont(U"AB", 0x202)).c_str());
    ASSERT_NE(font.Texture(), nullptr);
    EXPECT_EQ(VM::FindTexture((m_dir + "/sheet.fnt").c_str()), font.Texture());
    int w = 0, h = 0;
    uint8_t* rgba = font.Texture()->ReadPixels(w, h);
    ASSERT_NE(rgba, nullptr);
    // Alpha is the fourth byte of each pixel. Texel 7 of the first row is outside the box and must
    // stay transparent.
    EXPECT_EQ(rgba[3], 255); // the first box's corner is full coverage
    EXPECT_EQ(rgba[(7 * 4) + 3], 0);
    // ReadPixels hands over a malloc block that the caller frees.
    std::free(rgba);
  }
  // The font was the only owner here, so destroying it also removes the texture.
  EXPECT_EQ(VM::CountTextures(), before);
}

TEST_F(ZarnFontTest, MissingFilesAndSheetsAreFatalNamingTheFile)
{
  const std::string missing = m_dir + "/none.fnt";
  SR_EXPECT_FATAL(ZarnFont font(missing.c_str()), "Font file " + missing + " not found");
  Tools::SFntFile file = MakeBoxFont(U"A", 0x202);
  file.noSheet = true;
  const std::string noSheet = Put("n.fnt", file);
  SR_EXPECT_FATAL(ZarnFont font(noSheet.c_str()), noSheet + " has no glyph sheet");
  const std::string empty = Put("e.fnt", MakeBoxFont(U"", 0x202));
  SR_EXPECT_FATAL(ZarnFont font(empty.c_str()), empty + " has no glyphs");
}

} // namespace
