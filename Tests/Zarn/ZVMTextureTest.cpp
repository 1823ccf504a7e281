/*
 * Exercises the texture cache on a headless device: sharing by name, reference counts per group,
 * padding, mip levels, render targets and pixel formats, followed by the render lock and the
 * texture folder. Cases that create textures share a fixture, whose teardown releases groups 1 to
 * 3 and then requires an empty cache, so a leaked reference fails the case that made it. The lock
 * and folder cases call free functions and stand apart from that fixture.
 */
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/HeadlessDevice.h"
#include "Tests/Zarn/ZVMTestSupport.h"

#include "Platform/Gfx/Device.h"
#include "Tools/Image/MptWriter.h"
#include "ZarN/VideoMemory/ZVM_DXTN.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"
#include "ZarN/ZRenderDevice.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace Zarn::VideoMemory;
using ZvmTest::Pattern;

class Textures : public ::testing::Test {
protected:
  void TearDown() override
  {
    // One ReleaseGroup call drops one reference per texture, so the group is released four times.
    // A case holding more than four references to one texture in one group must release the rest
    // itself, as must one using another group.
    for (int group : {1, 2, 3})
      for (int i = 0; i < 4; ++i)
        ReleaseGroup(group);
    EXPECT_EQ(CountTextures(), 0);
  }

  // The result points into the image's own pixels, so the image must live through the
  // CreateTexture call. A temporary Pattern in the argument list does, as it lasts until the end
  // of the full expression.
  static CDataRGBA* Data(const Tools::SImage& image, bool mipmaps = false)
  {
    return new CDataRGBA(const_cast<uint8_t*>(image.rgba.data()), false, image.width, image.height,
                         image.width, image.height, mipmaps);
  }

  // As a member, the device is destroyed only after TearDown has run, so it still exists while the
  // textures are released.
  HeadlessDevice m_device;
};

TEST_F(Textures, PaddedPictureAndItsMaxUV)
{
  const Tools::SImage image = Pattern(100, 60);
  CTexture* texture = CreateTexture(1, "Textures\\Box.mpt", Data(image));
  EXPECT_EQ(texture->textureWidth, 128);
  EXPECT_EQ(texture->textureHeight, 64);
  EXPECT_EQ(texture->imageWidth, 100);
  EXPECT_EQ(texture->flags, 0u);
  float u, v;
  texture->GetMaxUV(u, v);
  // The picture's share of the padded size: 100 / 128 = 0.78125 and 60 / 64 = 0.9375.
  EXPECT_FLOAT_EQ(u, 0.78125f);
  EXPECT_FLOAT_EQ(v, 0.9375f);

  // The device holds the padded pixels, the edge repeated once.
  int w = 0, h = 0;
  uint8_t* pixels = texture->ReadPixels(w, h);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 128);
  EXPECT_EQ(h, 64);
  // Columns 0 to 99 and rows 0 to 59 hold the picture. Column 100 must repeat column 99, and row
  // 60 must repeat row 59.
  EXPECT_EQ(std::memcmp(pixels + (10 * 128 + 99) * 4, image.At(99, 10), 4), 0);
  EXPECT_EQ(std::memcmp(pixels + (10 * 128 + 100) * 4, image.At(99, 10), 4), 0);
  EXPECT_EQ(std::memcmp(pixels + (60 * 128 + 5) * 4, image.At(5, 59), 4), 0);
  std::free(pixels);

  CTexture* mipmapped = CreateTexture(1, "mip", Data(image, true));
  EXPECT_EQ(mipmapped->flags, static_cast<uint32_t>(kTextureMipmaps));
  // Mipmapped pixels come with every smaller level, made from them.
  EXPECT_EQ(texture->GetTexture()->LevelCount(), 1);
  const Platform::Gfx::Texture& levels = *mipmapped->GetTexture();
  ASSERT_EQ(levels.LevelCount(), 8); // 128 × 64 down to 1 × 1
  EXPECT_EQ(levels.Width(7), 1);
  const uint32_t* top = levels.Texels(0);
  // Each channel of the first texel in level 1 is the rounded mean of a 2 × 2 block; index 128
  // starts the second row. Alpha 255, 254, 253 and 252 sum to 1014, and (1014 + 2) / 4 gives 254.
  for (int c = 0; c < 32; c += 8) {
    const uint32_t sum = ((top[0] >> c) & 255) + ((top[1] >> c) & 255) + ((top[128] >> c) & 255) + ((top[129] >> c) & 255);
    EXPECT_EQ((levels.Texels(1)[0] >> c) & 255, (sum + 2) / 4) << c;
  }
}

TEST_F(Textures, NamesDifferingInCaseShareOneTexture)
{
  CTexture* a = CreateTexture(1, "Textures\\Box.mpt", Data(Pattern(8, 8)));
  // The second data, of another size, is dropped.
  CTexture* b = CreateTexture(2, "TEXTURES\\box.MPT", Data(Pattern(32, 16)));
  EXPECT_EQ(a, b);
  EXPECT_EQ(b->textureWidth, 8);
  EXPECT_EQ(FindTexture("textures\\BOX.mpt"), a);
  EXPECT_EQ(FindTexture(nullptr), nullptr);
  EXPECT_EQ(CountTextures(), 1);

  // Groups 1 and 2 hold one reference each, so the name must stay findable until both have let go.
  ReleaseTexture(1, a);
  EXPECT_EQ(FindTexture("Textures\\Box.mpt"), a);
  ReleaseTexture(2, a);
  EXPECT_EQ(FindTexture("Textures\\Box.mpt"), nullptr);
}

TEST_F(Textures, GroupsCountEveryReference)
{
  CTexture* t = CreateTexture(1, "t", Data(Pattern(4, 4)));
  // The name already exists, so no data is needed; the call only adds a second reference for group
  // 1.
  CreateTexture(1, "t", nullptr);
  CTexture* other = CreateTexture(2, "other", Data(Pattern(4, 4)));
  SR_EXPECT_FATAL(ReleaseTexture(3, t), "Texture doesn't belong to a group");

  // One reference per call: the second keeps the texture.
  ReleaseGroup(1);
  EXPECT_EQ(FindTexture("t"), t);
  EXPECT_EQ(FindTexture("other"), other);
  ReleaseTexture(1, t);
  EXPECT_EQ(FindTexture("t"), nullptr);

  // After its last reference a name makes a new texture.
  CTexture* again = CreateTexture(1, "t", Data(Pattern(16, 16)));
  // A width of 16 instead of 4 shows that the new data was used, not a leftover entry.
  EXPECT_EQ(again->textureWidth, 16);
}

TEST_F(Textures, RenderTargetsAreSharedByIdAndReadBack)
{
  CTexture* target = CreateRenderTarget(1, "Scene", 64, 32);
  EXPECT_EQ(target->flags, static_cast<uint32_t>(kTextureRenderTarget));
  EXPECT_NE(target->GetDepthTexture(), nullptr);
  // Another group, case and size still give the existing target, which keeps its 64 × 32 size.
  EXPECT_EQ(CreateRenderTarget(2, "scene", 8, 8), target);
  EXPECT_EQ(target->textureWidth, 64);

  CreateTexture(1, "Plain", Data(Pattern(4, 4)));
  SR_EXPECT_FATAL(CreateRenderTarget(1, "Plain", 8, 8),
                  "Texture with id \"Plain\" exists and it is not a render target");

  // Drawing into it: clear, then copy a picture into one corner.
  target->BindAsTarget();
  Platform::Gfx::Context& context = m_device.Device().ImmediateContext();
  EXPECT_EQ(context.RenderTarget(), target->GetTexture());
  EXPECT_EQ(context.GetViewport().width, 64.0f);
  context.ClearRenderTarget(*target->GetTexture(), {0, 0, 1, 1});
  CTexture* picture = CreateTexture(1, "Picture", Data(Pattern(4, 4)));
  // The copy lands at x 2, y 3, so the picture's corner (0, 0) is read back at (2, 3) and its
  // corner (3, 3) at (5, 6).
  context.CopySubresourceRegion(*target->GetTexture(), 0, 2, 3, *picture->GetTexture(), 0, nullptr);

  int w = 0, h = 0;
  uint8_t* pixels = target->ReadPixels(w, h);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 32);
  const uint8_t blue[4] = {0, 0, 255, 255};
  EXPECT_EQ(std::memcmp(pixels, blue, 4), 0);
  EXPECT_EQ(std::memcmp(pixels + (3 * 64 + 2) * 4, Pattern(4, 4).At(0, 0), 4), 0);
  EXPECT_EQ(std::memcmp(pixels + (6 * 64 + 5) * 4, Pattern(4, 4).At(3, 3), 4), 0);
  std::free(pixels);
  ReleaseGroup(2);
}

TEST_F(Textures, EachDataKind)
{
  // Block-compressed levels whose smaller side would fall under 4 are not
  // created.
  auto* dxtn = new CDataDXTN;
  dxtn->width = dxtn->imageWidth = 256;
  dxtn->height = dxtn->imageHeight = 128;
  dxtn->bc1 = true;
  dxtn->levelCount = 9;
  for (int i = 0; i < 9; ++i) {
    // The clamp keeps the short side at 1 once the shift reaches zero: level 8 is 256 >> 8 = 1 by
    // 128 >> 8 = 0, made 1.
    const int lw = std::max(256 >> i, 1), lh = std::max(128 >> i, 1);
    dxtn->levels.push_back({nullptr, DxtnRowPitch(true, lw), DxtnLevelSize(true, lw, lh)});
  }
  size_t total = 0;
  for (auto& l : dxtn->levels)
    total += l.size;
  // Level pointers are set only after the shared buffer has its full size, since a later resize
  // could move it and leave them dangling.
  dxtn->data.assign(total, 0);
  size_t at = 0;
  for (auto& l : dxtn->levels) {
    l.data = dxtn->data.data() + at;
    at += l.size;
  }
  CTexture* compressed = CreateTexture(1, "dxt", dxtn);
  // Level 5 is 8 × 4 and is kept; level 6 would be 4 × 2, so levels 0 to 5 remain.
  EXPECT_EQ(compressed->GetTexture()->LevelCount(), 6);
  EXPECT_EQ(compressed->GetTexture()->Desc().format, Platform::Gfx::Format::BC1_UNORM);

  CTexture* glyphs = CreateTexture(0, "Font:GlyphCache", new CDataAlpha);
  EXPECT_EQ(glyphs->GetTexture()->Desc().format, Platform::Gfx::Format::R8_UNORM);
  EXPECT_EQ(glyphs->textureWidth, 512);
  // Teardown doesn't cover group 0, so this reference is released by hand.
  ReleaseTexture(0, glyphs);

  auto* odd = new CDataRGBA(nullptr, false, 0, 0, 0, 0, 0);
  odd->format = 3;
  SR_EXPECT_FATAL(CreateTexture(1, "odd", odd), "Unsupported format 3");
  // A failed creation must not leave its name in the cache.
  EXPECT_EQ(FindTexture("odd"), nullptr);
}

TEST(RenderLock, CountedPerThread)
{
  HeadlessDevice device;
  Zarn::LockRender();
  Zarn::LockRender();
  EXPECT_EQ(Zarn::GetRenderLockCount(), 2);
  Zarn::UnlockRender();
  Zarn::UnlockRender();
  EXPECT_EQ(Zarn::GetRenderLockCount(), 0);
  // An extra unlock does nothing; the device lock is free again.
  Zarn::UnlockRender();
  EXPECT_EQ(Zarn::GetRenderLockCount(), 0);
  EXPECT_TRUE(device.Device().Lock().TryEnter());
  device.Device().Lock().Leave();
}

TEST(TextureFolder, EndsInABackslash)
{
  SetTextureFolder("Textures\\Hud");
  EXPECT_STREQ(GetTextureFolder(), "Textures\\Hud\\");
  SetTextureFolder("Packs\\");
  EXPECT_STREQ(GetTextureFolder(), "Packs\\");
  // An empty folder stays empty instead of becoming a lone backslash.
  SetTextureFolder("");
  EXPECT_STREQ(GetTextureFolder(), "");
}

// A background load sets its folder while the game thread loads from its own.
TEST(TextureFolder, EachThreadKeepsItsOwn)
{
  SetTextureFolder("Game");
  std::string seenByLoader;
  std::thread loader([&] {
    // A new thread starts with an empty folder, not with the "Game" set by its creator.
    EXPECT_STREQ(GetTextureFolder(), "");
    SetTextureFolder("Shared");
    seenByLoader = GetTextureFolder();
  });
  // The join must come before seenByLoader is read, because the loader writes it through a
  // reference.
  loader.join();
  EXPECT_EQ(seenByLoader, "Shared\\");
  EXPECT_STREQ(GetTextureFolder(), "Game\\");
  // The setting outlasts the case, so it is cleared for later tests on this thread.
  SetTextureFolder("");
}

} // namespace
