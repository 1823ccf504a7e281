/*
 * Creates texture and render target resources from XML descriptors and takes them through Load,
 * Commit and Unload, checking paths, sizes, sharing and the engine texture behind them. Load comes
 * first and Commit makes the texture, so a missing file shows only at Commit. Resources that name
 * the same file share one texture, which lives until the last of them lets go. The fixture gives
 * each test its own folder and afterwards expects that no engine texture is left.
 */
#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/HeadlessDevice.h"

#include "Framework/Resources/Texture/ulImageLoaders.h"
#include "Framework/Resources/Texture/ulResourceRenderTarget.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "Platform/Gfx/Device.h"
#include "Tools/Image/BmpWriter.h"
#include "Tools/Image/JpegWriter.h"
#include "Tools/Image/MptWriter.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZVFS/ZVFS_Dir.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <tinyxml2.h>

namespace {

using Ulmara::CResourceRenderTarget;
using Ulmara::CResourceTexture;
using Zarn::VideoMemory::CTexture;
constexpr int kTextureGroup = 7;

// Steps through the image four bytes at a time, setting red and full alpha. Green and blue keep
// what the SImage constructor gave them.
Tools::SImage Solid(int w, int h, uint8_t red)
{
  Tools::SImage image(w, h);
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = red;
    image.rgba[i + 3] = 255;
  }
  return image;
}

class TextureResources : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The test's name is part of the folder name, so files written by one test are not picked up
    // by another.
    m_dir = MakeTestDir(std::string("UlTex") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    m_loader.m_sRootPath = m_dir + "/";
  }
  void TearDown() override
  {
    // Locals of the test body are destroyed before TearDown runs, so a resource that was not
    // unloaded by hand has to give up its texture in its destructor. The fixture's members, the
    // device among them, still exist at this point.
    EXPECT_EQ(Zarn::VideoMemory::CountTextures(), 0);
  }

  void Put(const std::string& name, const std::vector<uint8_t>& bytes)
  {
    std::filesystem::create_directories(std::filesystem::path(m_dir + "/" + name).parent_path());
    std::string error;
    ASSERT_TRUE(Tools::WriteFileBytes(m_dir + "/" + name, bytes, error)) << error;
  }
  // A descriptor entry with the given attributes (name="value" pairs).
  std::unique_ptr<CResourceTexture> FromXml(const std::string& attributes, const char* fileName = "Box")
  {
    // Parse discards the previous document, so an element of m_xml is good only until the next
    // call.
    m_xml.Parse(("<Texture " + attributes + "/>").c_str());
    return std::unique_ptr<CResourceTexture>(
        static_cast<CResourceTexture*>(m_loader.CreateFromXml("Texture:Box", fileName, m_xml.RootElement(), false)));
  }
  static void LoadNow(Ulmara::CResourceBase& resource)
  {
    // Runs both steps at once. Tests that care about what happens between them call Load and
    // Commit themselves.
    resource.Load();
    resource.Commit();
  }

  HeadlessDevice m_device;
  Ulmara::SImageLoaders m_imageLoaders;
  ScopedDiskVolume m_disk;
  std::string m_dir;
  CResourceTexture::CLoader m_loader{kTextureGroup};
  tinyxml2::XMLDocument m_xml;
};

TEST_F(TextureResources, FormatNamesAreComparedExactly)
{
  struct SCase { const char* attributes; const char* extension; };
  for (const SCase c : {SCase{"", ".mpt"}, SCase{"Format=\"jpg\"", ".mpt"}, SCase{"Format=\"Jpg\"", ".jpg"},
                        SCase{"Format=\"WebP\"", ".webp"}, SCase{"Format=\"Dctz\"", ".dctz"},
                        SCase{"Format=\"Bmp\"", ".bmp"}, SCase{"Format=\"Jpt\"", ".jpt"}}) {
    // A name that is not an exact match falls back to .mpt, as "jpg" does, while "Jpg" gives .jpg.
    EXPECT_EQ(FromXml(c.attributes)->m_sPath, m_dir + "/Textures\\Box" + c.extension) << c.attributes;
  }
  EXPECT_EQ(FromXml("")->m_sKindName, "Texture");
  // Program code's parameters default to JPT with an explicit directory.
  CResourceTexture::CParams params;
  std::unique_ptr<Ulmara::CResourceBase> made(m_loader.Create("x", "Box", params));
  EXPECT_EQ(made->m_sPath, m_dir + "/Box.jpt");
}

TEST_F(TextureResources, LoadsTheFileOfItsFormatAndCountsItsMemory)
{
  Put("Textures/Box.mpt", Tools::MakeMpt({{"RGBA", Tools::MakeMptRGBA(Solid(64, 64, 9), 0x101)}}));
  Put("Textures/Box.jpg", Tools::EncodeJpeg(Solid(20, 10, 200)));
  auto mpt = FromXml("");
  EXPECT_EQ(mpt->GetMemorySize(), 0u);
  LoadNow(*mpt);
  ASSERT_TRUE(mpt->IsLoaded());
  // 64 x 64 pixels of 4 bytes.
  EXPECT_EQ(mpt->GetMemorySize(), 16384u);
  EXPECT_EQ(mpt->GetTexture()->textureWidth, 64);
  mpt->Unload();
  EXPECT_FALSE(mpt->IsLoaded());

  auto mipmapped = FromXml("GenerateMipmap=\"True\"");
  LoadNow(*mipmapped);
  // Mipmaps add a third: 16384 + 16384 / 3 = 21845 in whole numbers. It is an estimate, since the
  // levels from 64 x 64 down to 1 x 1 add up to 21844 bytes.
  EXPECT_EQ(mipmapped->GetMemorySize(), 21845u);
  mipmapped->Unload();

  auto jpg = FromXml("Format=\"Jpg\"");
  LoadNow(*jpg);
  // The texture is padded to 32 columns, while imageWidth keeps the 20 of the picture.
  EXPECT_EQ(jpg->GetTexture()->textureWidth, 32);
  EXPECT_EQ(jpg->GetTexture()->imageWidth, 20);
}

TEST_F(TextureResources, MissingFileIsAFailedCreation)
{
  auto missing = FromXml("Format=\"Bmp\"");
  // The missing file raises no error here. It becomes fatal only when Commit finds nothing to make
  // a texture from.
  missing->Load();
  SR_EXPECT_FATAL(missing->Commit(), "Failed to create");
}

TEST_F(TextureResources, ReferencesShareOneEngineTextureThroughTheTextureFolder)
{
  Put("Shared/Textures/Logo.bmp", Tools::MakeBmp(Solid(4, 4, 77), 24));
  m_loader.m_sDirectory = "Shared/";
  // Having the Reference attribute is enough, as both an empty value and "no" turn it on. The path
  // is then the bare file name, and the texture is registered as "ID$" plus that name.
  auto a = FromXml("Reference=\"\" Format=\"Bmp\" GenerateMipmap=\"True\"", "Logo");
  auto b = FromXml("Reference=\"no\" Format=\"Bmp\"", "Logo");
  EXPECT_EQ(a->m_sPath, "Logo.bmp");

  // The picture is not in this folder, so the loads succeed only if they switch to the resource's
  // own folder for the time being.
  Zarn::VideoMemory::SetTextureFolder("Elsewhere");
  LoadNow(*a);
  LoadNow(*b);
  // The folder is the engine's only while the reference loads.
  EXPECT_STREQ(Zarn::VideoMemory::GetTextureFolder(), "Elsewhere\\");
  EXPECT_EQ(a->GetTexture(), b->GetTexture());
  EXPECT_EQ(Zarn::VideoMemory::FindTexture("ID$Logo.bmp"), a->GetTexture());
  a->Unload();
  EXPECT_TRUE(b->IsLoaded());
  EXPECT_NE(Zarn::VideoMemory::FindTexture("ID$Logo.bmp"), nullptr);
  b->Unload();
  EXPECT_EQ(Zarn::VideoMemory::FindTexture("ID$Logo.bmp"), nullptr);
  // The folder is global to the engine, so it is reset for the tests that follow.
  Zarn::VideoMemory::SetTextureFolder("");
}

// The disk, counting the files opened whose path names the box.
class CountingDisk : public Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8 {
public:
  CountingDisk() : CVolumeDir_Win8("") { Mount(); }
  bool Open(const char* path, void* fileData) override
  {
    const bool opened = CVolumeDir_Win8::Open(path, fileData);
    if (opened && std::strstr(path, "Box"))
      ++opens;
    return opened;
  }
  int opens = 0;
};

// Resources naming one file (a picture several layouts show) share the
// engine's texture of it, and the file is read once while any of them holds
// it, whether they load side by side or one after the other; one loading
// after the texture is gone reads it anew.
TEST_F(TextureResources, AFileNamedBySeveralResourcesIsReadOnceForThemAll)
{
  Put("Textures/Box.bmp", Tools::MakeBmp(Solid(4, 4, 77), 24));
  CountingDisk disk;
  auto first = FromXml("Format=\"Bmp\""), second = FromXml("Format=\"Bmp\""), third = FromXml("Format=\"Bmp\"");
  // Both loads start before either commit, so the second cannot rely on a finished texture and
  // still must not open the file again.
  first->Load();
  second->Load();
  first->Commit();
  second->Commit();
  LoadNow(*third);
  EXPECT_EQ(disk.opens, 1);
  ASSERT_NE(first->GetTexture(), nullptr);
  EXPECT_EQ(second->GetTexture(), first->GetTexture());
  EXPECT_EQ(third->GetTexture(), first->GetTexture());
  first->Unload();
  third->Unload();
  EXPECT_EQ(second->GetTexture()->imageWidth, 4);
  second->Unload();

  // Loaded while another holds the file, committed after it let it go.
  LoadNow(*first);
  second->Load();
  first->Unload();
  second->Commit();
  ASSERT_TRUE(second->IsLoaded());
  EXPECT_EQ(second->GetTexture()->imageWidth, 4);
  // One open for the first three resources, one when the first loads again after the texture was
  // gone, and one for the second: it read nothing while the first held the texture, so it has to
  // fetch the file at Commit.
  EXPECT_EQ(disk.opens, 3);
  second->Unload();
}

TEST_F(TextureResources, RenderTargetTexturesDefaultToEightByEight)
{
  auto target = FromXml("RenderTarget=\"True\"");
  LoadNow(*target);
  ASSERT_TRUE(target->IsLoaded());
  EXPECT_TRUE(target->GetTexture()->flags & Zarn::VideoMemory::kTextureRenderTarget);
  EXPECT_EQ(target->GetTexture()->textureWidth, 8);
  // 8 x 8 pixels of 4 bytes.
  EXPECT_EQ(target->GetMemorySize(), 256u);
  target->Unload();

  auto sized = FromXml("RenderTarget=\"True\" WidthInMemory=\"40\" HeightInMemory=\"24\"");
  LoadNow(*sized);
  EXPECT_EQ(sized->GetTexture()->textureWidth, 40);
  sized->Unload();
}

// Pixels from memory go into the texture with no buffer kept beside it; an
// unload (a device reset unloads and loads everything) reads the picture
// back, so every load shows it again. The size is padded in the texture.
TEST_F(TextureResources, FromMemoryHandsItsPixelsToTheTextureAndGetsThemBackForAReload)
{
  auto texture = FromXml("FromMemory=\"True\" WidthInMemory=\"3\" HeightInMemory=\"2\"");
  std::vector<uint8_t> picture(3 * 2 * 4);
  // The last of the 24 bytes is 23 * 10 = 230, so the values differ and none wraps past 255.
  for (size_t i = 0; i < picture.size(); ++i)
    picture[i] = static_cast<uint8_t>(i * 10);
  std::memcpy(texture->AllocatePixels(3, 2), picture.data(), picture.size());
  // One round would show only the first upload. The later ones work from the pixels that the
  // Unload before them read back.
  for (int round = 0; round < 3; ++round) {
    LoadNow(*texture);
    EXPECT_EQ(texture->GetPixels(), nullptr) << round;
    int w = 0, h = 0;
    Zarn::VideoMemory::PixelBuffer read(texture->GetTexture()->ReadPixels(w, h));
    ASSERT_NE(read, nullptr);
    ASSERT_GE(w, 3);
    // Rows are compared one at a time because the texture may be wider than the picture: a row
    // starts every w * 4 bytes, but only its first 3 * 4 = 12 bytes belong to the picture.
    for (int y = 0; y < 2; ++y)
      EXPECT_EQ(std::memcmp(read.get() + y * w * 4, picture.data() + y * 12, 12), 0) << round << " row " << y;
    texture->Unload();
    ASSERT_NE(texture->GetPixels(), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(texture->GetPixels(), texture->GetPixels() + picture.size()), picture) << round;
  }
}

TEST_F(TextureResources, RenderTargetResources)
{
  CResourceRenderTarget::CLoader loader(kTextureGroup);
  loader.m_sRootPath = "RT/";
  m_xml.Parse("<RenderTarget Width=\"32\" Height=\"16\"/>");
  std::unique_ptr<CResourceRenderTarget> target(
      static_cast<CResourceRenderTarget*>(loader.CreateFromXml("RenderTarget:Blur", "Blur", m_xml.RootElement(), false)));
  EXPECT_EQ(target->m_sPath, "RT/Blur.bmp");
  EXPECT_EQ(target->m_sKindName, "RenderTarget");
  LoadNow(*target);
  EXPECT_EQ(target->GetMemorySize(), 32u * 16 * 4);
  EXPECT_EQ(target->GetTexture()->textureHeight, 16);

  // A plain texture under the same id cannot become a render target.
  m_xml.Parse("<RenderTarget/>");
  std::unique_ptr<CResourceRenderTarget> clash(
      static_cast<CResourceRenderTarget*>(loader.CreateFromXml("RenderTarget:X", "X", m_xml.RootElement(), false)));
  // Takes the id that clash will ask for, its root path plus name plus ".bmp", before clash
  // commits.
  Zarn::VideoMemory::CTexture* plain = Zarn::VideoMemory::CreateTexture(
      kTextureGroup, "RT/X.bmp", new Zarn::VideoMemory::CDataRGBA(Solid(2, 2, 1).rgba.data(), false, 2, 2, 2, 2, 0));
  SR_EXPECT_FATAL(clash->Commit(), "is not a render target");
  // Made directly and not through a resource, so it has to be released by hand or the count in
  // TearDown would not be zero.
  Zarn::VideoMemory::ReleaseTexture(kTextureGroup, plain);
  target->Unload();
}

} // namespace
