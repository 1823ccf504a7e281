// Pictures loaded into textures: what a loader decodes is the texture's
// storage itself, not copied on the way.
#include "Tests/Zarn/RenderTestSupport.h"
#include "Tests/Zarn/ZVMTestSupport.h"

#include "Tools/Image/BmpWriter.h"
#include "ZarN/VideoMemory/ZVM_Loader.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace Zarn::VideoMemory;

class DecodedTexture : public RenderTest {};

TEST_F(DecodedTexture, ABmpDecodesStraightIntoItsTexturesStorage)
{
  StartEngine();
  // 5 × 3 pixels: padded to 8 × 4, its edges repeated into the padding.
  ZvmTest::Write(ContentDir() + "/picture.bmp", Tools::MakeBmp(ZvmTest::Pattern(5, 3, false), 24, true));
  CData* data = LoadData("picture.bmp", false, false);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->format, kFormatRGBA);
  const auto* rgba = static_cast<CDataRGBA*>(data);
  const uint8_t* decoded = rgba->pixels;
  const std::vector<uint8_t> pixels(decoded, decoded + size_t(rgba->storedWidth) * rgba->storedHeight * 4);
  const CTexture texture(data);
  const std::shared_ptr<Platform::Gfx::Texture>& stored = texture.GetTexture();
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->Width(), 8);
  ASSERT_EQ(stored->Height(), 4);
  const auto* texels = reinterpret_cast<const uint8_t*>(stored->StoredTexels());
  EXPECT_EQ(texels, decoded);
  EXPECT_EQ(std::vector<uint8_t>(texels, texels + pixels.size()), pixels);
}

// A picture padded to powers of two keeps in memory only itself, its
// repeated edge and the first zeros, which the rest of the padding repeats;
// every texel of the padded texture reads as the whole padding would hold it.
// Mipmapped art keeps the whole padding its levels are averaged from.
TEST_F(DecodedTexture, APaddedBmpKeepsOnlyItsPictureAndEdgeInMemory)
{
  StartEngine();
  const Tools::SImage picture = ZvmTest::Pattern(33, 20, true);
  ZvmTest::Write(ContentDir() + "/odd.bmp", Tools::MakeBmp(picture, 32, true));
  CData* data = LoadData("odd.bmp", false, false);
  ASSERT_NE(data, nullptr);
  const std::vector<uint8_t> held = ZvmTest::ImageOf(*static_cast<CDataRGBA*>(data));
  const CTexture texture(data);
  const std::shared_ptr<Platform::Gfx::Texture>& t = texture.GetTexture();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(texture.textureWidth, 64);
  EXPECT_EQ(texture.textureHeight, 32);
  ASSERT_EQ(t->Width(), 64);
  ASSERT_EQ(t->Height(), 32);
  EXPECT_LT(t->StoredWidth(), 64);
  EXPECT_LT(t->StoredHeight(), 32);
  auto at = [&](int x, int y) {
    const uint8_t* p = held.data() + (size_t(y) * picture.width + x) * 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  };
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint32_t padded = x <= 33 && y <= 20 ? at(std::min(x, 32), std::min(y, 19)) : 0u;
      const uint32_t read =
          t->StoredTexels()[size_t(std::min(y, t->StoredHeight() - 1)) * t->StoredWidth() + std::min(x, t->StoredWidth() - 1)];
      ASSERT_EQ(read, padded) << x << "," << y;
    }

  CData* mipmapped = LoadData("odd.bmp", true, false);
  ASSERT_NE(mipmapped, nullptr);
  EXPECT_EQ(static_cast<CDataRGBA*>(mipmapped)->storedWidth, 64);
  const CTexture levels(mipmapped);
  ASSERT_NE(levels.GetTexture(), nullptr);
  EXPECT_GT(levels.GetTexture()->LevelCount(), 1);
  EXPECT_EQ(levels.GetTexture()->StoredWidth(), 64);
}

} // namespace
