// srtool sheet: pictures side by side at half size under their labels, the
// bare picture left out.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Tools/SrtoolRunner.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// An 8 x 4 picture of one colour.
std::string SolidPng(const std::string& path, uint32_t rgba)
{
  const std::vector<uint32_t> pixels(8 * 4, rgba);
  EXPECT_NE(stbi_write_png(path.c_str(), 8, 4, 4, pixels.data(), 8 * 4), 0) << path;
  return path;
}

struct SSheetPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

SSheetPicture ReadSheet(const std::string& path)
{
  SSheetPicture picture;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4);
  if (!data)
    return picture;
  const auto* rgba = reinterpret_cast<const uint32_t*>(data);
  picture.pixels.assign(rgba, rgba + size_t(picture.width) * size_t(picture.height));
  stbi_image_free(data);
  return picture;
}

TEST(SrtoolSheet, LaysPicturesOutAtHalfSizeUnderTheirLabelsAndLeavesTheBareOneOut)
{
  const std::string dir = MakeTestDir("SrtoolSheet");
  constexpr uint32_t kRed = 0xFF0000FFu, kBlue = 0xFFFF0000u, kGreen = 0xFF00FF00u;
  const std::string red = SolidPng(dir + "/red.png", kRed), blue = SolidPng(dir + "/blue.png", kBlue);
  const std::string bare = SolidPng(dir + "/bare.png", kGreen);
  ASSERT_EQ(RunSrtool("sheet --columns 2 --skip " + bare + " " + dir + "/sheet.png " + red + "=first " + bare +
                      "=left-out " + dir + "/missing.png " + blue + "=second"),
            0);
  // Two tiles of 4 x 2 in a row, each under a 28-pixel label, with 8 pixels
  // between and around them.
  const SSheetPicture sheet = ReadSheet(dir + "/sheet.png");
  ASSERT_EQ(sheet.width, 8 + 2 * (4 + 8));
  ASSERT_EQ(sheet.height, 8 + 28 + 2 + 8);
  EXPECT_EQ(sheet.At(8, 36), kRed);
  EXPECT_EQ(sheet.At(11, 37), kRed);
  EXPECT_EQ(sheet.At(20, 36), kBlue);
  EXPECT_EQ(sheet.At(23, 37), kBlue);
  int white = 0;
  for (int y = 8; y < 36; ++y)
    for (int x = 8; x < sheet.width; ++x)
      white += sheet.At(x, y) == 0xFFFFFFFFu;
  EXPECT_GT(white, 20) << "the labels";

  // Nothing but the bare picture: no sheet.
  EXPECT_EQ(RunSrtool("sheet --skip " + bare + " " + dir + "/none.png " + bare), 1);
  EXPECT_EQ(RunSrtool("sheet " + dir + "/none.png"), 2);
}

} // namespace
