// Pictures loaded into textures: what a loader decodes is the texture's
// storage itself, not copied on the way.
#include "Tests/Zarn/RenderTestSupport.h"
#include "Tests/Zarn/ZVMTestSupport.h"

#include "Tools/Image/BmpWriter.h"
#include "ZarN/VideoMemory/ZVM_Loader.h"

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
  const uint8_t* decoded = static_cast<CDataRGBA*>(data)->pixels;
  const std::vector<uint8_t> pixels(decoded, decoded + 8 * 4 * 4);
  const CTexture texture(data);
  const std::shared_ptr<Platform::Gfx::Texture>& stored = texture.GetTexture();
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->Width(), 8);
  ASSERT_EQ(stored->Height(), 4);
  const auto* texels = reinterpret_cast<const uint8_t*>(std::as_const(*stored).Texels());
  EXPECT_EQ(texels, decoded);
  EXPECT_EQ(std::vector<uint8_t>(texels, texels + pixels.size()), pixels);
}

} // namespace
