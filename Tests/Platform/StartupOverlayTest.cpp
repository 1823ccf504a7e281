// The splash picture: read from a BMP into the presenter's byte order.
#include "Platform/Window/StartupOverlay.h"

#include "Tools/Image/BmpWriter.h"
#include "Tools/Image/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Pixel (x, y) holds x * 40, y * 90, 7 with alpha 255.
Tools::SImage SplashGradient()
{
  // Column and row go into different channels, so swapped axes, reversed rows or a wrong channel
  // order each change some value.
  Tools::SImage image(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      uint8_t* p = image.At(x, y);
      p[0] = uint8_t(x * 40);
      p[1] = uint8_t(y * 90);
      p[2] = 7;
      p[3] = 255;
    }
  return image;
}

// BMP rows are stored bottom-up unless the header says otherwise, and are padded to four bytes. At
// 24 bits a row of three pixels takes 9 bytes and is padded to 12, so a reader that skips the
// padding wrongly gets the second row wrong.
TEST(StartupOverlay, ReadsBottomUpAndTopDownPicturesAsRowsFromTheTop)
{
  const struct {
    int bits;
    bool topDown;
  } kinds[] = {{24, false}, {32, false}, {32, true}};
  const Tools::SImage image = SplashGradient();
  for (const auto& kind : kinds) {
    const std::string path = ::testing::TempDir() + "splash-" + std::to_string(getpid()) + ".bmp";
    std::string error;
    ASSERT_TRUE(Tools::WriteFileBytes(path, Tools::MakeBmp(image, kind.bits, kind.topDown), error)) << error;
    Platform::Window::StartupOverlay overlay;
    ASSERT_TRUE(overlay.Load(path)) << kind.bits;
    // The file can go at once, as the checks below read only the pixels held by the overlay.
    unlink(path.c_str());
    ASSERT_EQ(overlay.Width(), 3);
    ASSERT_EQ(overlay.Height(), 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        uint8_t bytes[4];
        // Copied out as bytes because the order in memory is what counts; shifting the pixel's
        // value would depend on the machine's endianness.
        std::memcpy(bytes, &overlay.Pixels()[size_t(y) * 3 + size_t(x)], 4);
        EXPECT_EQ(bytes[0], x * 40) << kind.bits << (kind.topDown ? " top-down" : "") << " at " << x << "," << y;
        EXPECT_EQ(bytes[1], y * 90);
        EXPECT_EQ(bytes[2], 7);
        EXPECT_EQ(bytes[3], 255);
      }
  }
}

TEST(StartupOverlay, AMissingOrBrokenPictureIsRefused)
{
  Platform::Window::StartupOverlay overlay;
  EXPECT_FALSE(overlay.Load(::testing::TempDir() + "no-such-splash.bmp"));
  const std::string path = ::testing::TempDir() + "cut-splash-" + std::to_string(getpid()) + ".bmp";
  std::vector<uint8_t> bytes = Tools::MakeBmp(SplashGradient(), 24);
  // A BMP file header takes 14 bytes, so the cut falls 6 bytes into the header that holds the
  // picture's size.
  bytes.resize(20);
  std::string error;
  ASSERT_TRUE(Tools::WriteFileBytes(path, bytes, error)) << error;
  EXPECT_FALSE(overlay.Load(path));
  unlink(path.c_str());
  EXPECT_EQ(overlay.Width(), 0);
}

} // namespace
