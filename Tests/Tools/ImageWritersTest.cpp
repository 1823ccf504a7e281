/*
 * Tests the image tools from both ends. Sources (Netpbm, SVG and solid colours) are read into an
 * SImage, straight RGBA with the top row first, and compared byte by byte. The writers are run
 * through srtool, and the fixture's Make loads each result with the engine's own loader, whose
 * pixels come bottom row first. Lossy formats are compared within a tolerance, and refused input
 * is checked by its exception, message or exit status.
 */
#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Tools/SrtoolRunner.h"

#include "Framework/Resources/Texture/ulImageLoaders.h"
#include "Tools/Image/BmpWriter.h"
#include "Tools/Image/Image.h"
#include "ZarN/VideoMemory/ZVM_DXTN.h"
#include "ZarN/VideoMemory/ZVM_Loader.h"

#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

using namespace Zarn::VideoMemory;

// Covers a text and a binary Netpbm file; the PPM has no alpha, so its pixels come out opaque.
TEST(ImageSource, NetpbmAndSolidSources)
{
  const std::string dir = MakeTestDir("ImageSource");
  std::ofstream(dir + "/a.ppm") << "P3\n# two pixels\n2 1\n255\n255 0 0  0 0 255\n";
  std::ofstream(dir + "/b.pam", std::ios::binary)
      << "P7\nWIDTH 1\nHEIGHT 2\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
      << std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
  // The header promises two pixels but only one follows, which must be an error and not a
  // half-filled picture.
  std::ofstream(dir + "/short.ppm") << "P3\n2 1\n255\n255 0 0\n";

  Tools::SImage image;
  std::string error;
  ASSERT_TRUE(Tools::ReadImageSource(dir + "/a.ppm", image, error)) << error;
  EXPECT_EQ(image.rgba, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
  ASSERT_TRUE(Tools::ReadImageSource(dir + "/b.pam", image, error)) << error;
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.rgba, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  ASSERT_TRUE(Tools::ReadImageSource("solid:3x2:10203040", image, error)) << error;
  EXPECT_EQ(image.width, 3);
  // The last of the 3 * 2 pixels is number 5, so its alpha is byte 4 * 5 + 3 = 23. The colour is
  // written as red, green, blue, alpha.
  EXPECT_EQ(image.rgba[4 * 5 + 3], 0x40);

  // Too little data, no file, a height of zero and a colour of four digits instead of eight.
  for (const std::string& bad : {dir + "/short.ppm", dir + "/missing.ppm", std::string("solid:3x0:10203040"),
                                std::string("solid:3x2:1020")}) {
    EXPECT_FALSE(Tools::ReadImageSource(bad, image, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

TEST(ImageSource, SvgIsDrawnAtItsOwnPixelSize)
{
  const std::string dir = MakeTestDir("SvgSource");
  // A 4x2 picture whose viewBox is twice as big: the left half opaque red,
  // the right half half-transparent blue.
  std::ofstream(dir + "/a.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="2" viewBox="0 0 8 4">
  <rect width="4" height="4" fill="#ff0000"/><rect x="4" width="4" height="4" fill="#0000ff" fill-opacity="0.5"/></svg>)";
  // A viewBox alone gives no pixel size. The next files have a width that is not whole, one that
  // is too large, and a tag cut off before its end.
  std::ofstream(dir + "/noSize.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 4"/>)";
  std::ofstream(dir + "/fraction.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4.5" height="2"/>)";
  std::ofstream(dir + "/huge.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="2"/>)";
  std::ofstream(dir + "/broken.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\"";
  // Another file is never read: the picture renders without it.
  std::ofstream(dir + "/outside.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="2" height="2">
  <image width="2" height="2" xlink:href="a.svg"/></svg>)";

  Tools::SImage image;
  std::string error;
  // The viewBox is scaled by one half, so the blue rectangle, which starts at 4, begins at pixel
  // 2.
  ASSERT_TRUE(Tools::ReadImageSource(dir + "/a.svg", image, error)) << error;
  ASSERT_EQ(image.width, 4);
  ASSERT_EQ(image.height, 2);
  // Pixel (1, 1) covers 2 to 4 of the viewBox both ways, well inside the red.
  EXPECT_EQ(std::vector<uint8_t>(image.At(1, 1), image.At(1, 1) + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
  const uint8_t* blue = image.At(3, 0);
  EXPECT_EQ(blue[0], 0);
  EXPECT_EQ(blue[2], 255); // straight colour, not premultiplied
  // Half of 255 is 127.5, so rounding either way is accepted.
  EXPECT_NEAR(blue[3], 128, 1);
  ASSERT_TRUE(Tools::ReadImageSource(dir + "/outside.svg", image, error)) << error;
  // Alpha 0 shows that nothing of the linked picture was drawn, though a.svg lies in the same
  // folder.
  EXPECT_EQ(image.At(0, 0)[3], 0);

  for (const char* bad : {"noSize.svg", "fraction.svg", "huge.svg", "broken.svg", "missing.svg"}) {
    // Cleared each time, so a message left by the file before cannot pass for this one's.
    error.clear();
    EXPECT_FALSE(Tools::ReadImageSource(dir + "/" + bad, image, error)) << bad;
    EXPECT_NE(error.find(bad), std::string::npos) << error;
  }
}

// A palette of 8-bit indices has 256 places, so one colour more must be refused rather than
// reduced.
TEST(ImageWriters, EightBitBitmapsNeedAtMost256Colours)
{
  Tools::SImage image(257, 1);
  // Red holds the low byte of x and green the bit above it, which keeps all 257 colours apart: 0
  // gives (0, 0) and 256 gives (0, 1).
  for (int x = 0; x < 257; ++x)
    image.At(x, 0)[0] = static_cast<uint8_t>(x), image.At(x, 0)[1] = static_cast<uint8_t>(x >> 8);
  EXPECT_THROW(Tools::MakeBmp(image, 8), std::invalid_argument);
  // 16 bits is not a depth the writer offers, so this throws for another reason than the line
  // above.
  EXPECT_THROW(Tools::MakeBmp(image, 16), std::invalid_argument);
}

class SrtoolImages : public ::testing::Test {
protected:
  // Adds the output path as the last argument, runs srtool and loads what it wrote. The caller
  // owns the result. When a failure is expected nothing is loaded and null is returned, so such
  // calls only check the status.
  std::unique_ptr<CData> Make(const std::string& command, const std::string& name, int expectStatus = 0)
  {
    const std::string path = m_dir + "/" + name;
    EXPECT_EQ(RunSrtool(command + " " + path), expectStatus) << command;
    if (expectStatus != 0)
      return nullptr;
    return std::unique_ptr<CData>(LoadData(path.c_str(), false, false));
  }

  // The loaders and the volume live as long as the fixture, around every load Make does.
  Ulmara::SImageLoaders m_loaders;
  ScopedDiskVolume m_disk;
  // The folder carries the running test's name, so tests that use the same file name, such as
  // a.bmp, do not overwrite each other.
  std::string m_dir =
      MakeTestDir(std::string("SrtoolImages") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(SrtoolImages, EveryFormatLoads)
{
  // The four channels all differ, so a swapped pair would show. 20x12 also has no power-of-two
  // side, which these formats must accept.
  const char* kSource = "solid:20x12:C0804020";
  // The alpha expected after loading: 255 where the format or the options drop it, else the
  // source's 0x20.
  struct SCase { std::string command, name; uint8_t alpha; };
  const SCase cases[] = {
      {"bmp --bits 8", "a.bmp", 0x20},
      {"bmp --bits 24 --top-down", "b.bmp", 255},
      {"bmp", "c.bmp", 0x20},
      {"mpt --version 0x100 --entry RGBA", "d.mpt", 0x20},
      {"mpt --entry RGBZ", "e.mpt", 0x20},
      {"mpt", "f.mpt", 0x20},
      {"mpt --entry DCTZ", "g.mpt", 0x20},
      {"dctz --version 0x101", "h.dctz", 0x20},
      {"dctz --no-alpha", "i.dctz", 255},
      {"jpg --quality 95", "j.jpg", 255},
      {"jpt", "k.jpt", 0x20},
      {"jpt --no-extension --quality 100", "l.jpt", 0x20},
      {"webp --lossless", "m.webp", 0x20},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.command);
    std::unique_ptr<CData> data = Make(c.command + " " + kSource, c.name);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->format, kFormatRGBA);
    EXPECT_EQ(data->imageWidth, 20);
    EXPECT_EQ(data->imageHeight, 12);
    // Reads the pixel at column 7 of row 5. Rows are storedWidth apart, which can be more than the
    // picture's 20: with 32 the offset would be (5 * 32 + 7) * 4 = 668 bytes.
    const uint8_t* p = static_cast<CDataRGBA*>(data.get())->pixels + (5 * static_cast<CDataRGBA*>(data.get())->storedWidth + 7) * 4;
    // The tolerance allows for the lossy formats; the lossless ones share it.
    EXPECT_NEAR(p[0], 0xC0, 3);
    EXPECT_NEAR(p[1], 0x80, 3);
    EXPECT_NEAR(p[2], 0x40, 3);
    EXPECT_NEAR(p[3], c.alpha, 2);
  }
}

// Whatever the format, a picture comes out of its loader the same way up as
// from a BMP, bottom row first: the source's top half red, its bottom blue.
TEST_F(SrtoolImages, EveryFormatLoadsTheRightWayUp)
{
  const std::string source = m_dir + "/halves.ppm";
  {
    std::ofstream out(source, std::ios::binary);
    out << "P6\n8 8\n255\n";
    // Rows 0 to 3 are red and 4 to 7 blue. The strings are given their length because they contain
    // zero bytes, which would otherwise end them early.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        out << (y < 4 ? std::string("\xFF\x00\x00", 3) : std::string("\x00\x00\xFF", 3));
  }
  // Numbers the files, since several commands share an extension.
  int n = 0;
  for (const char* command : {"bmp", "bmp --top-down", "mpt --entry RGBA", "mpt --entry RGBZ", "mpt", "mpt --entry DCTZ",
                              "dctz", "jpg --quality 100", "jpt", "webp --lossless"}) {
    SCOPED_TRACE(command);
    // The command's first word is also the file's extension. Where there is no space, find gives
    // npos and substr keeps the whole word.
    const std::string format = std::string(command).substr(0, std::string(command).find(' '));
    std::unique_ptr<CData> data = Make(std::string(command) + " " + source, "halves" + std::to_string(++n) + "." + format);
    ASSERT_NE(data, nullptr);
    const auto* rgba = static_cast<CDataRGBA*>(data.get());
    // Column 3 of the first and of the last stored row. The source is uniform across, so only the
    // vertical order decides the colour.
    const uint8_t* first = rgba->pixels + 3 * 4;
    const uint8_t* last = rgba->pixels + (7 * size_t(rgba->storedWidth) + 3) * 4;
    EXPECT_NEAR(first[2], 255, 8) << "the first row is the bottom one";
    EXPECT_NEAR(first[0], 0, 8);
    EXPECT_NEAR(last[0], 255, 8) << "the last row is the top one";
  }
}

TEST_F(SrtoolImages, BlockCompressedEntries)
{
  std::unique_ptr<CData> data = Make("mpt --entry DXT5 --mipmaps solid:16x8:FF000080", "a.mpt");
  ASSERT_EQ(data->format, kFormatDXTN);
  EXPECT_FALSE(static_cast<CDataDXTN*>(data.get())->bc1);
  // Loaded again with the second argument true; the number of levels is checked on this load only.
  data.reset(LoadData((m_dir + "/a.mpt").c_str(), true, false));
  // 16x8, 8x4, 4x2, 2x1 and 1x1 make five levels.
  EXPECT_EQ(static_cast<CDataDXTN*>(data.get())->levelCount, 5);
  // Block compression needs power-of-two sides.
  Make("mpt --entry DXT1 solid:12x8:FF000080", "b.mpt", 1);
}

// The statuses differ: an unsupported bit depth or version and a missing argument give 2, while an
// unknown entry name and a solid source without its colour give 1.
TEST_F(SrtoolImages, BadArguments)
{
  Make("bmp --bits 16 solid:2x2:00000000", "a.bmp", 2);
  // No source is given, so the path Make adds is the only file argument.
  Make("bmp --bits 8", "a.bmp", 2);
  Make("mpt --entry PNG solid:2x2:00000000", "a.mpt", 1);
  Make("dctz --version 0x104 solid:2x2:00000000", "a.dctz", 2);
  Make("jpg solid:2x2", "a.jpg", 1);
}

} // namespace
