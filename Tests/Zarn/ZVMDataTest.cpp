/*
 * Checks how a picture is padded and held as pixel data, and how a path is matched to the loader
 * that reads it. The padding tests build CDataRGBA objects over generated patterns and compare
 * texels inside and beyond the picture. The registry tests go through LoadData and one shared list
 * of loaders: a loader joins it on construction and leaves on destruction, so test loaders are
 * locals whose scope ends before the list is expected to hold just the engine's own.
 */
#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Zarn/ZVMTestSupport.h"

#include "Tools/Image/BmpWriter.h"
#include "Tools/Image/MptWriter.h"
#include "ZarN/VideoMemory/ZVM_Loader.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

using namespace Zarn::VideoMemory;
using ZvmTest::Pattern;
using ZvmTest::Write;

// The image's vector keeps owning its bytes, hence false for the second argument; the malloc'd
// buffer further down passes true.
std::unique_ptr<CDataRGBA> MakeData(const Tools::SImage& image, bool mipmaps)
{
  return std::make_unique<CDataRGBA>(const_cast<uint8_t*>(image.rgba.data()), false, image.width,
                                     image.height, image.width, image.height, mipmaps);
}

// The padded picture's pixel as the stored part reads it: past the last
// stored column or row, that column's or row's.
const uint8_t* Pixel(const CDataRGBA& d, int x, int y)
{
  // Clamping lets callers use coordinates of the full padded size: x = 127 reads column
  // storedWidth - 1. Without it, such an x would run on into the next stored row.
  return d.pixels + (std::min(y, d.storedHeight - 1) * d.storedWidth + std::min(x, d.storedWidth - 1)) * 4;
}

TEST(PixelData, PaddedToPowersOfTwoWithOneEdgeRepeated)
{
  const Tools::SImage image = Pattern(100, 60);
  auto data = MakeData(image, false);
  EXPECT_EQ(data->width, 128);
  EXPECT_EQ(data->height, 64);
  EXPECT_EQ(data->imageWidth, 100);
  EXPECT_EQ(data->imageHeight, 60);
  EXPECT_LT(data->storedWidth, 128) << "the padding the stored part repeats is held";
  EXPECT_EQ(ZvmTest::ImageOf(*data), image.rgba);
  for (int y = 0; y < 60; ++y) {
    // Column 100 is the single copy of column 99; from column 101 on the padding is zero.
    EXPECT_EQ(std::memcmp(Pixel(*data, 100, y), image.At(99, y), 4), 0);
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(Pixel(*data, 101, y)), 0u);
  }
  // Row 60 copies the whole of row 59, its padding included, so the comparison runs over all 128
  // columns rather than the picture's 100.
  for (int x = 0; x < 128; ++x)
    EXPECT_EQ(std::memcmp(Pixel(*data, x, 60), Pixel(*data, x, 59), 4), 0) << x;
  EXPECT_EQ(*reinterpret_cast<const uint32_t*>(Pixel(*data, 0, 61)), 0u);
  // The corner below the repeated column is part of the repeated row.
  EXPECT_EQ(std::memcmp(Pixel(*data, 100, 60), image.At(99, 59), 4), 0);
}

TEST(PixelData, MipmapsRepeatTheEdgesIntoTheWholePadding)
{
  const Tools::SImage image = Pattern(100, 60);
  auto data = MakeData(image, true);
  // Here no zeros may remain: smaller levels are averaged from these texels, and zeros would bleed
  // into the picture's edge. Pixel (110, 63) must equal picture pixel (99, 59).
  for (int y = 0; y < 64; ++y)
    for (int x = 100; x < 128; ++x)
      ASSERT_EQ(std::memcmp(Pixel(*data, x, y), image.At(99, std::min(y, 59)), 4), 0) << x << "," << y;
  for (int y = 60; y < 64; ++y)
    ASSERT_EQ(std::memcmp(Pixel(*data, 0, y), image.At(0, 59), 4), 0);
}

TEST(PixelData, PowerOfTwoSizesKeepTheBufferAsGiven)
{
  // Nothing here frees this buffer, since passing true hands it over to data.
  auto* pixels = static_cast<uint8_t*>(std::malloc(16 * 8 * 4));
  std::memset(pixels, 7, 16 * 8 * 4);
  CDataRGBA data(pixels, true, 16, 8, 16, 8, 0);
  EXPECT_EQ(data.pixels, pixels);
  EXPECT_EQ(data.format, kFormatRGBA);

  // A smaller picture inside a power-of-two buffer is still edge-filled.
  Tools::SImage image = Pattern(8, 8);
  // The 8 x 8 buffer already has power-of-two sides, but the picture covers only 5 x 3 of it, so
  // the pixels go to a new buffer and the source stays unchanged.
  CDataRGBA inner(image.rgba.data(), false, 8, 8, 5, 3, 0);
  EXPECT_NE(inner.pixels, image.rgba.data());
  // Pixel (5, 1), at byte 52, is the first one right of the picture and repeats (4, 1). Rows are 8
  // x 4 = 32 bytes apart, so the next check compares row 3 with row 2.
  EXPECT_EQ(std::memcmp(inner.pixels + (1 * 8 + 5) * 4, image.At(4, 1), 4), 0);
  EXPECT_EQ(std::memcmp(inner.pixels + 3 * 32, inner.pixels + 2 * 32, 32), 0);
}

TEST(PixelData, AlphaPageIsAZeroed512Square)
{
  CDataAlpha alpha;
  EXPECT_EQ(alpha.format, kFormatAlpha);
  EXPECT_EQ(alpha.width, 512);
  EXPECT_EQ(alpha.imageHeight, 512);
  EXPECT_EQ(alpha.mipmapFlag, 0);
  // A step of 4099 = 8 x 512 + 3 moves each sample eight rows down and three columns right, so 64
  // samples spread over the page instead of staying in one column.
  for (int i = 0; i < 512 * 512; i += 4099)
    EXPECT_EQ(alpha.pixels[i], 0);
}

// A loader that only records what it was asked.
class CRecordingLoader : public CDataLoader {
public:
  explicit CRecordingLoader(const char* ext) : CDataLoader(ext) {}
  CData* Load(const char* path, bool mipmapFlag) override
  {
    lastPath = path;
    lastMipmaps = mipmapFlag;
    // Callers in these tests can drop LoadData's result, as there is no data to free.
    return nullptr;
  }
  std::string lastPath;
  bool lastMipmaps = false;
};

std::vector<std::string> RegisteredExtensions()
{
  // Follows the links from the head, so the result is in the order loaders are asked.
  std::vector<std::string> out;
  for (CDataLoader* l = GetFirstLoader(); l; l = l->GetNext())
    out.push_back(l->GetExtension());
  return out;
}

TEST(LoaderRegistry, EngineLoadersAreAskedMptDctzBmp)
{
  EXPECT_EQ(RegisteredExtensions(), (std::vector<std::string>{"MPT", "DCTZ", "BMP"}));
}

TEST(LoaderRegistry, NewestFirstAndUnregisteredInDestructor)
{
  {
    CRecordingLoader tga("TGA");
    EXPECT_EQ(RegisteredExtensions().front(), "TGA");
    // Extensions are compared without regard to case, so "tga" collides with "TGA"; the mixed-case
    // "Tga" below finds the same loader.
    SR_EXPECT_FATAL(CRecordingLoader again("tga"), "Extension tga already registered");
    LoadData("folder.with.dots/Picture.Tga", true, false);
    EXPECT_EQ(tga.lastPath, "folder.with.dots/Picture.Tga");
    EXPECT_TRUE(tga.lastMipmaps);
  }
  // tga went out of scope above, so its entry must be unlinked; one left behind would point at a
  // destroyed object.
  EXPECT_EQ(RegisteredExtensions(), (std::vector<std::string>{"MPT", "DCTZ", "BMP"}));
}

TEST(LoaderRegistry, ExtensionIsTheTextAfterTheLastDot)
{
  CRecordingLoader whole(".hidden");
  // A leading dot does not count: the whole name is the extension.
  LoadData(".hidden", false, false);
  EXPECT_EQ(whole.lastPath, ".hidden");
  // With no dot at all the whole name is looked up as well, and the message quotes the path as
  // given.
  SR_EXPECT_FATAL(LoadData("NoExtension", false, false), "Unsupported file extension NoExtension");
  SR_EXPECT_FATAL(LoadData("a.png", false, false), "Unsupported file extension a.png");
}

TEST(LoaderRegistry, ProbingTriesTheExtensionsInRegistryOrder)
{
  const std::string dir = MakeTestDir("ZvmProbe");
  ScopedDiskVolume disk;
  // With the last argument true, a path that matches no file gives null instead of the fatal error
  // an unknown extension raises above.
  EXPECT_EQ(LoadData((dir + "/Box").c_str(), false, true), nullptr);

  // The two files differ in width, 4 for the BMP and 8 for the MPT, so the width tells which one
  // was loaded.
  Write(dir + "/Box.BMP", Tools::MakeBmp(Pattern(4, 4), 24));
  std::unique_ptr<CData> data(LoadData((dir + "/Box").c_str(), false, true));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->width, 4);

  // The MPT loader registered later is asked first.
  Write(dir + "/Box.MPT", Tools::MakeMpt({{"RGBA", Tools::MakeMptRGBA(Pattern(8, 2), 0x101)}}));
  // Box.BMP is still there, so a width of 8 shows that MPT was tried before it.
  data.reset(LoadData((dir + "/Box").c_str(), false, true));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->width, 8);

  // Extensions are appended as registered (upper case); directory volumes
  // find a lower-case name all the same.
  const std::string other = MakeTestDir("ZvmProbeLower");
  // A fresh directory keeps the upper-case files above from answering the probe.
  Write(other + "/Box.bmp", Tools::MakeBmp(Pattern(4, 4), 24));
  data.reset(LoadData((other + "/Box").c_str(), false, true));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->width, 4);
}

} // namespace
