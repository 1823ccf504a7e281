#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"

#include "Tools/ByteOut.h"
#include "Tools/Font/VefoWriter.h"
#include "Tools/ZWriter.h"
#include "ZarN/VectorFontData.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Zarn::Font::VectorFontData;

// A square of side em units whose box is the whole em, closed by repeating
// its first point unless open.
Tools::SVefoGlyph Square(uint32_t code, bool closed = true)
{
  Tools::SVefoGlyph g;
  g.code = code;
  g.width = g.height = g.top = g.advance = 1;
  g.commands = {0, 1, 1, 1};
  g.points = {0, 0, 32767, 0, 32767, 32767, 0, 32767};
  if (closed) {
    g.commands.push_back(1);
    g.points.insert(g.points.end(), {0, 0});
  }
  return g;
}

// A glyph whose box is w x h em with a polygon given in box units.
Tools::SVefoGlyph Polygon(uint32_t code, float w, float h, std::vector<int16_t> points)
{
  Tools::SVefoGlyph g;
  g.code = code;
  g.width = w;
  g.height = h;
  g.top = h;
  g.commands.assign(points.size() / 2, 1);
  g.commands[0] = 0;
  g.points = std::move(points);
  return g;
}

class VectorFontDataTest : public ::testing::Test {
protected:
  void SetUp() override { m_dir = MakeTestDir("vefo"); }
  void TearDown() override
  {
    EXPECT_EQ(Zarn::VirtualFileSystem::CountFreeHandles(), Zarn::VirtualFileSystem::kMaxOpenHandles);
  }

  std::string Put(const std::vector<uint8_t>& bytes, const std::string& name = "font.vefo")
  {
    std::string error;
    const std::string path = m_dir + "/" + name;
    EXPECT_TRUE(Tools::WriteFileBytes(path, bytes, error)) << error;
    return path;
  }

  // Rasterises glyph g at scale s into a bitmap of the size the data asks for.
  std::vector<uint8_t> Render(VectorFontData& data, int32_t g, float s, int* w, int* h, bool* drawn = nullptr)
  {
    *w = VectorFontData::BitmapSide(data.Glyph(g)->width, s);
    *h = VectorFontData::BitmapSide(data.Glyph(g)->height, s);
    std::vector<uint8_t> pixels(size_t(*w) * *h, 0xAA);
    const bool ok = data.RasteriseGlyph(s, g, pixels.data(), *w);
    if (drawn)
      *drawn = ok;
    return pixels;
  }

  std::string m_dir;
  ScopedDiskVolume m_disk;
};

TEST_F(VectorFontDataTest, LooksUpGlyphsAndRemembersTheLastHit)
{
  Tools::SVefoFont font;
  for (uint32_t code : {0x41u, 0x20u, 0x141u, 0xFFFDu, 0x42u})
    font.glyphs.push_back(Square(code));
  font.fontBox[1] = -0.2f;
  font.fontBox[3] = 0.9f;
  VectorFontData data;
  data.Load(Put(Tools::MakeVefo(font)).c_str());
  EXPECT_FLOAT_EQ(data.Descent(), -0.2f);
  EXPECT_FLOAT_EQ(data.Ascent(), 0.9f);
  const struct { uint32_t code; int32_t glyph; } cases[] = {
      {0x20, 0}, {0x41, 1}, {0x42, 2}, {0x141, 3}, {0xFFFD, 4}, {0x43, -1}, {0x10041, -1}, {0, -1},
  };
  for (int pass = 0; pass < 2; ++pass) // the second pass answers from the caches
    for (const auto& c : cases)
      EXPECT_EQ(data.FindGlyph(c.code), c.glyph) << std::hex << c.code;
  // 0x41 and 0x141 share a cache slot; each still finds itself.
  EXPECT_EQ(data.FindGlyph(0x141), 3);
  EXPECT_EQ(data.FindGlyph(0x41), 1);
  EXPECT_EQ(data.FindKerning(1, 2), nullptr); // no kerning at all
}

TEST_F(VectorFontDataTest, FindsKerningPairsByGlyphNumbers)
{
  Tools::SVefoFont font;
  for (uint32_t code = 0x41; code < 0x41 + 40; ++code)
    font.glyphs.push_back(Square(code));
  font.kerning = {{0x41, 0x56, -0.05f}, {0x56, 0x41, -0.06f}, {0x41 + 17, 0x41 + 1, 0.25f}};
  VectorFontData data;
  data.Load(Put(Tools::MakeVefo(font)).c_str());
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_NE(data.FindKerning(0, 0x15), nullptr);
    EXPECT_FLOAT_EQ(data.FindKerning(0, 0x15)->adjustment, -0.05f);
    EXPECT_FLOAT_EQ(data.FindKerning(0x15, 0)->adjustment, -0.06f);
    EXPECT_FLOAT_EQ(data.FindKerning(17, 1)->adjustment, 0.25f);
    // 1 and 1 share the slot of 17 and 1.
    EXPECT_EQ(data.FindKerning(1, 1), nullptr);
    EXPECT_EQ(data.FindKerning(0, 1), nullptr);
  }
}

TEST_F(VectorFontDataTest, BrokenFilesAreFatalNamingTheFile)
{
  Tools::SVefoFont font;
  font.glyphs.push_back(Square(0x41));
  const std::vector<uint8_t> body = Tools::MakeVefoBody(font);
  std::vector<uint8_t> badMagic = Tools::MakeVefo(font);
  badMagic[0] = 'X';
  // Counts that claim more than the body holds.
  std::vector<uint8_t> overlong = body;
  overlong[0] = 0xFF;
  std::vector<uint8_t> cut(body.begin(), body.end() - 4);
  // A glyph whose points end beyond the points section.
  std::vector<uint8_t> farPoints = body;
  farPoints[farPoints.size() - 16 - 4] = 200;
  const struct { std::vector<uint8_t> bytes; std::string message; } cases[] = {
      {badMagic, ": Not a VEFO"},
      {Tools::WrapVefo(body, 0x101), ": Unsupported version 0x101"},
      {Tools::WrapVefo(body, 0x102, false), "Error decompressing "},
      {Tools::WrapVefo(overlong), ": Broken VEFO body"},
      {Tools::WrapVefo(cut), ": Broken VEFO body"},
      {Tools::WrapVefo(farPoints), ": Broken VEFO body"},
      {{'V', 'E', 'F', 'O', 2, 1, 1, 2, 3}, "Error decompressing "},
      {{'V', 'E', 'F'}, "End of file"},
  };
  for (const auto& c : cases) {
    const std::string path = Put(c.bytes);
    VectorFontData data;
    SR_EXPECT_FATAL(data.Load(path.c_str()), (c.message[0] == ':' ? "\"" + path + "\"" : "") + c.message);
  }
  VectorFontData data;
  SR_EXPECT_FATAL(data.Load((m_dir + "/missing.vefo").c_str()), "Failed to open \"" + m_dir + "/missing.vefo\"");
}

TEST_F(VectorFontDataTest, AnEmptyCodeMapFindsNothing)
{
  VectorFontData data;
  data.Load(Put(Tools::MakeVefo(Tools::SVefoFont{})).c_str());
  EXPECT_EQ(data.FindGlyph(0x41), -1);
  EXPECT_EQ(data.FindGlyph(0), -1);
  EXPECT_EQ(data.Glyph(0), nullptr);
}

TEST_F(VectorFontDataTest, SpansAddTheQuarterColumnsTheyCover)
{
  // A box of 32767 / 4096 em at scale 1: 4096 units to the pixel exactly,
  // bitmap 9 x 9. Rectangles 1.0..5.0 across rows 0 and 1.5..2.25 across
  // row 1.
  auto x = [](float px) { return int16_t(px * 4096); };
  auto y = [](float py) { return int16_t(32767 - py * 4096); };
  const float side = 32767.0f / 4096;
  Tools::SVefoFont font;
  font.glyphs.push_back(Polygon('a', side, side, {x(1), y(0), x(5), y(0), x(5), y(1), x(1), y(1), x(1), y(0)}));
  font.glyphs.push_back(Polygon('b', side, side, {x(1.5f), y(1), x(2.25f), y(1), x(2.25f), y(2), x(1.5f), y(2), x(1.5f), y(1)}));
  for (Tools::SVefoGlyph& g : font.glyphs)
    g.top = 8; // whole pixels: no vertical shift
  VectorFontData data;
  data.Load(Put(Tools::MakeVefo(font)).c_str());
  int w, h;
  std::vector<uint8_t> a = Render(data, 0, 1.0f, &w, &h);
  ASSERT_EQ(w, 9);
  ASSERT_EQ(h, 9);
  EXPECT_EQ(std::vector<uint8_t>(a.begin(), a.begin() + 9), (std::vector<uint8_t>{0, 255, 255, 255, 255, 0, 0, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(a.begin() + 9, a.begin() + 18), std::vector<uint8_t>(9, 0));
  // 2 quarter columns of pixel 1 and 1 of pixel 2 on each of 4 sub-scanlines.
  std::vector<uint8_t> b = Render(data, 1, 1.0f, &w, &h);
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 9, b.begin() + 18), (std::vector<uint8_t>{0, 128, 64, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 9), std::vector<uint8_t>(9, 0));
}

TEST_F(VectorFontDataTest, AnOpenContourFillsDifferently)
{
  Tools::SVefoFont font;
  font.glyphs.push_back(Square('c', true));
  font.glyphs.push_back(Square('o', false));
  VectorFontData data;
  data.Load(Put(Tools::MakeVefo(font)).c_str());
  int w, h;
  const std::vector<uint8_t> closed = Render(data, 0, 8.0f, &w, &h);
  ASSERT_EQ(w, 9);
  // Closed: every pixel inside the 8 x 8 square is full.
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col)
      EXPECT_EQ(closed[size_t(row) * w + col], 255) << row << "," << col;
  // Open: the left edge is missing, so each row has one crossing and no span.
  const std::vector<uint8_t> open = Render(data, 1, 8.0f, &w, &h);
  EXPECT_NE(open, closed);
  EXPECT_EQ(open[size_t(4) * w + 4], 0);
}

TEST_F(VectorFontDataTest, CurvesFlattenIntoEightSteps)
{
  // A quadratic and a cubic bulge over a baseline: both cover their middle
  // column more than their ends.
  Tools::SVefoFont font;
  for (uint8_t kind : {uint8_t(2), uint8_t(3)}) {
    Tools::SVefoGlyph g;
    g.code = 'q' + kind;
    g.width = g.height = g.top = 1;
    g.commands = {0, kind, 1};
    g.points = {0, 0};
    if (kind == 2)
      g.points.insert(g.points.end(), {16383, 32767, 32767, 0});
    else
      g.points.insert(g.points.end(), {0, 32767, 32767, 32767, 32767, 0});
    g.points.insert(g.points.end(), {0, 0});
    font.glyphs.push_back(g);
  }
  VectorFontData data;
  data.Load(Put(Tools::MakeVefo(font)).c_str());
  for (int32_t glyph : {0, 1}) {
    int w, h;
    const std::vector<uint8_t> pixels = Render(data, glyph, 16.0f, &w, &h);
    int middle = 0, edge = 0;
    for (int row = 0; row < h; ++row) {
      middle += pixels[size_t(row) * w + 8];
      edge += pixels[size_t(row) * w + 1];
    }
    EXPECT_GT(middle, edge) << glyph;
    EXPECT_EQ(pixels[size_t(h - 2) * w + 8], 255) << glyph;
  }
}

TEST_F(VectorFontDataTest, GlyphsBeyondTheFixedBuffersAreNotDrawn)
{
  Tools::SVefoFont font;
  // 1,025 points; 256 contours; 258 crossings on one sub-scanline.
  Tools::SVefoGlyph points = Square('p');
  for (int i = 0; i < 1021; ++i) {
    points.commands.push_back(1);
    points.points.insert(points.points.end(), {0, 0});
  }
  Tools::SVefoGlyph contours = Square('c');
  for (int i = 0; i < 255; ++i) {
    contours.commands.insert(contours.commands.end(), {0, 1});
    contours.points.insert(contours.points.end(), {0, 0, 10, 10});
  }
  Tools::SVefoGlyph crossings;
  crossings.code = 'x';
  crossings.width = crossings.height = crossings.top = 1;
  for (int i = 0; i < 129; ++i) {
    const int16_t x = int16_t(i * 200);
    crossings.commands.insert(crossings.commands.end(), {0, 1, 1, 1, 1});
    crossings.points.insert(crossings.points.end(), {x, 0, int16_t(x + 100), 0, int16_t(x + 100), 32767, x, 32767, x, 0});
  }
  // Commands that want more points than the glyph has.
  Tools::SVefoGlyph starved = Square('s');
  starved.commands.push_back(3);
  font.glyphs = {points, contours, crossings, starved, Square('z')};
  VectorFontData data;
  data.Load(Put(Tools::MakeVefo(font)).c_str());
  for (uint32_t code : {'p', 'c', 'x', 's'}) {
    int w, h;
    bool drawn = true;
    const std::vector<uint8_t> pixels = Render(data, data.FindGlyph(code), 4.0f, &w, &h, &drawn);
    EXPECT_FALSE(drawn) << char(code);
    EXPECT_EQ(pixels, std::vector<uint8_t>(pixels.size(), 0)) << char(code);
  }
  int w, h;
  bool drawn = false;
  Render(data, data.FindGlyph('z'), 4.0f, &w, &h, &drawn);
  EXPECT_TRUE(drawn);
}

TEST_F(VectorFontDataTest, PointsOutsideTheBoxStayInsideTheBitmap)
{
  Tools::SVefoFont font;
  font.glyphs.push_back(Polygon('w', 1, 1, {-32768, 0, 32767, 0, 32767, -32768, -32768, -32768, -32768, 0}));
  VectorFontData data;
  data.Load(Put(Tools::MakeVefo(font)).c_str());
  int w, h;
  // The buffer has exactly the bitmap's bytes: the sanitizer sees any write past it.
  const std::vector<uint8_t> pixels = Render(data, 0, 3.0f, &w, &h);
  EXPECT_EQ(pixels.size(), size_t(w) * h);
}

} // namespace
