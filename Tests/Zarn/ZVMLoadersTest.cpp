#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Zarn/ZVMTestSupport.h"

#include "Tools/Image/BmpWriter.h"
#include "Tools/Image/DctzWriter.h"
#include "Tools/Image/MptWriter.h"
#include "Tools/ZWriter.h"
#include "ZarN/VideoMemory/ZVM_DXTN.h"
#include "ZarN/VideoMemory/ZVM_DecodeDCTZ.h"
#include "ZarN/VideoMemory/ZVM_Loader.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <array>
#include <cstring>
#include <memory>

namespace {

using namespace Zarn::VideoMemory;
using Tools::SImage;
using ZvmTest::ImageOf;
using ZvmTest::MaxDifference;
using ZvmTest::Pattern;

class ImageLoaders : public ::testing::Test {
protected:
  void SetUp() override
  {
    m_dir = MakeTestDir(std::string("Zvm") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { EXPECT_EQ(Zarn::VirtualFileSystem::CountFreeHandles(), Zarn::VirtualFileSystem::kMaxOpenHandles); }

  std::string Put(const std::string& name, const std::vector<uint8_t>& bytes)
  {
    const std::string path = m_dir + "/" + name;
    ZvmTest::Write(path, bytes);
    return path;
  }
  // Loads through the registry, choosing by extension.
  std::unique_ptr<CData> Load(const std::string& name, const std::vector<uint8_t>& bytes, bool mipmaps = false)
  {
    return std::unique_ptr<CData>(LoadData(Put(name, bytes).c_str(), mipmaps, false));
  }
  std::unique_ptr<CDataRGBA> LoadRGBA(const std::string& name, const std::vector<uint8_t>& bytes,
                                      bool mipmaps = false)
  {
    std::unique_ptr<CData> data = Load(name, bytes, mipmaps);
    if (!data || data->format != kFormatRGBA)
      return nullptr;
    return std::unique_ptr<CDataRGBA>(static_cast<CDataRGBA*>(data.release()));
  }

  ScopedDiskVolume m_disk;
  std::string m_dir;
};

SImage Flipped(const SImage& image)
{
  SImage out(image.width, image.height);
  for (int y = 0; y < image.height; ++y)
    std::memcpy(out.At(0, y), image.At(0, image.height - 1 - y), image.width * 4);
  return out;
}

// A decoder that found the picture opaque names the part of the stored
// texels that is: opaque there, and nowhere beyond.
void ExpectOpaqueExactlyInTheNamedPart(const CDataRGBA& data)
{
  ASSERT_GT(data.opaqueWidth, 0);
  for (int y = 0; y < data.storedHeight; ++y)
    for (int x = 0; x < data.storedWidth; ++x)
      ASSERT_EQ(data.pixels[(size_t(y) * data.storedWidth + x) * 4 + 3] == 255,
                x < data.opaqueWidth && y < data.opaqueHeight)
          << x << " " << y;
}

SImage Opaque(SImage image)
{
  for (size_t i = 3; i < image.rgba.size(); i += 4)
    image.rgba[i] = 255;
  return image;
}

void Patch32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); }

// ---------------------------------------------------------------------------
// BMP

// A larger header as other tools write them (108 bytes: version 4, 124:
// version 5), with the compression and colour masks it carries; the palette
// and pixels move behind it.
std::vector<uint8_t> WithHeader(const std::vector<uint8_t>& bmp, uint32_t size, uint32_t compression,
                                const std::array<uint32_t, 4>& masks = {0x00ff0000u, 0x0000ff00u, 0x000000ffu,
                                                                        0xff000000u})
{
  std::vector<uint8_t> out(bmp.begin(), bmp.begin() + 54);
  out.resize(14 + size, 0);
  std::memcpy(&out[54], masks.data(), 16);
  out.insert(out.end(), bmp.begin() + 54, bmp.end());
  uint32_t offset;
  std::memcpy(&offset, &bmp[10], 4);
  Patch32(out, 10, offset + size - 40);
  Patch32(out, 14, size);
  Patch32(out, 30, compression);
  return out;
}

TEST_F(ImageLoaders, BmpRowsOfOddWidthsDecodePixelExact)
{
  struct SCase { int bpp, w, h; };
  // The tall ones span several of the blocks the rows are read in.
  for (const SCase c : {SCase{24, 5, 3}, SCase{24, 7, 2}, SCase{24, 1, 4}, SCase{32, 3, 3}, SCase{8, 5, 3}, SCase{8, 3, 2},
                        SCase{24, 301, 230}, SCase{32, 260, 70}}) {
    SCOPED_TRACE(testing::Message() << c.bpp << " bits " << c.w << "x" << c.h);
    SImage image = c.bpp == 32 ? Pattern(c.w, c.h) : Opaque(Pattern(c.w, c.h));
    auto data = LoadRGBA("a.bmp", Tools::MakeBmp(image, c.bpp, true));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->imageWidth, c.w);
    EXPECT_EQ(data->imageHeight, c.h);
    EXPECT_EQ(ImageOf(*data), Flipped(image).rgba);
  }
}

// A BMP whose pixels are all opaque says so as it is decoded: its stored
// texels are opaque exactly in the part it names, which the texture then
// need not search for; one with a translucent pixel names none.
TEST_F(ImageLoaders, BmpDecodingFindsWhetherThePictureIsOpaque)
{
  struct SCase { int bpp, w, h; bool translucent, mipmaps; };
  for (const SCase c : {SCase{24, 5, 3, false, false}, SCase{24, 301, 230, false, false}, SCase{32, 40, 16, false, false},
                        SCase{32, 33, 20, true, false}, SCase{8, 7, 5, false, false}, SCase{24, 16, 16, false, false},
                        SCase{24, 12, 6, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.bpp << " bits " << c.w << "x" << c.h << (c.translucent ? " translucent" : "")
                                    << (c.mipmaps ? " mipmapped" : ""));
    SImage image = Opaque(Pattern(c.w, c.h));
    if (c.translucent)
      image.rgba[size_t(c.w * 3 + 5) * 4 + 3] = 200;
    auto data = LoadRGBA("o.bmp", Tools::MakeBmp(image, c.bpp, true), c.mipmaps);
    ASSERT_NE(data, nullptr);
    if (c.translucent) {
      EXPECT_EQ(data->opaqueWidth, 0);
      continue;
    }
    ExpectOpaqueExactlyInTheNamedPart(*data);
  }
}

TEST_F(ImageLoaders, BmpPixelsComeBottomRowFirstWhateverTheHeightSign)
{
  // As the JPEG and WebP loaders hand them on.
  const SImage image = Opaque(Pattern(6, 4));
  for (bool topDown : {false, true}) {
    auto data = LoadRGBA("up.BMP", Tools::MakeBmp(image, 24, topDown));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(ImageOf(*data), Flipped(image).rgba) << topDown;
  }
}

TEST_F(ImageLoaders, BmpLargerHeadersOfOtherTools)
{
  // The palette follows the header's own size.
  const SImage paletted = Opaque(Pattern(3, 2));
  for (uint32_t size : {108u, 124u}) {
    SCOPED_TRACE(size);
    auto data = LoadRGBA("v.bmp", WithHeader(Tools::MakeBmp(paletted, 8), size, 0));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(ImageOf(*data), Flipped(paletted).rgba);
  }
  // 32 bits as standard bit-fields, in the larger header or after the
  // 40-byte one.
  const SImage image = Pattern(3, 2);
  auto data = LoadRGBA("f.bmp", WithHeader(Tools::MakeBmp(image, 32), 124, 3));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(ImageOf(*data), Flipped(image).rgba);
  std::vector<uint8_t> bmp = Tools::MakeBmp(image, 32);
  Patch32(bmp, 30, 3);
  const uint32_t masks[3] = {0x00ff0000u, 0x0000ff00u, 0x000000ffu};
  bmp.insert(bmp.begin() + 54, reinterpret_cast<const uint8_t*>(masks), reinterpret_cast<const uint8_t*>(masks) + 12);
  Patch32(bmp, 10, 54 + 12);
  data = LoadRGBA("g.bmp", bmp);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(ImageOf(*data), Flipped(image).rgba);
}

TEST_F(ImageLoaders, Bmp32BitsWithoutAlphaAreOpaque)
{
  SImage clear = Pattern(3, 2);
  for (size_t i = 3; i < clear.rgba.size(); i += 4)
    clear.rgba[i] = 0;
  auto data = LoadRGBA("c.bmp", Tools::MakeBmp(clear, 32));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(ImageOf(*data), Flipped(Opaque(clear)).rgba);

  // One nonzero alpha keeps them all, zero included.
  clear.rgba[3] = 9;
  data = LoadRGBA("d.bmp", Tools::MakeBmp(clear, 32));
  EXPECT_EQ(ImageOf(*data), Flipped(clear).rgba);
}

TEST_F(ImageLoaders, BmpPaletteAlphaAllZeroLoadsOpaque)
{
  const std::vector<std::array<uint8_t, 4>> clear = {{10, 20, 30, 0}, {40, 50, 60, 0}};
  auto data = LoadRGBA("p.bmp", Tools::MakeBmp8(3, 1, clear, {0, 1, 1}, true, 2));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(ImageOf(*data), (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 255, 40, 50, 60, 255}));

  // One nonzero alpha keeps every entry's alpha, zero included.
  const std::vector<std::array<uint8_t, 4>> mixed = {{10, 20, 30, 0}, {40, 50, 60, 128}};
  data = LoadRGBA("q.bmp", Tools::MakeBmp8(2, 1, mixed, {0, 1}, true, 2));
  EXPECT_EQ(ImageOf(*data), (std::vector<uint8_t>{10, 20, 30, 0, 40, 50, 60, 128}));

  // Colours used 0 means a full palette of 256 entries.
  std::vector<std::array<uint8_t, 4>> full(256);
  full[255] = {1, 2, 3, 0};
  data = LoadRGBA("r.bmp", Tools::MakeBmp8(1, 1, full, {255}, true, 0));
  EXPECT_EQ(ImageOf(*data), (std::vector<uint8_t>{1, 2, 3, 255}));
}

TEST_F(ImageLoaders, BmpRefusals)
{
  EXPECT_EQ(LoadData((m_dir + "/missing.bmp").c_str(), false, false), nullptr);
  EXPECT_EQ(Load("text.bmp", {'P', 'K', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), nullptr);

  const std::vector<uint8_t> good = Tools::MakeBmp(Opaque(Pattern(4, 4)), 24, true);
  std::vector<uint8_t> bad = good;
  bad[28] = 16;
  SR_EXPECT_FATAL(Load("b16.bmp", bad), "Not implemented!");
  bad[28] = 4;
  SR_EXPECT_FATAL(Load("b4.bmp", bad), "b4.bmp Unsupported BPP: 4");

  // Sizes beyond the data and palettes over 256 entries are refused.
  bad = good;
  Patch32(bad, 18, 5000);
  SR_EXPECT_FATAL(Load("wide.bmp", bad), "Corrupt BMP file");
  bad = good;
  Patch32(bad, 22, 0x80000000u);
  SR_EXPECT_FATAL(Load("tall.bmp", bad), "Corrupt BMP file");
  bad = Tools::MakeBmp8(2, 1, {{1, 2, 3, 4}}, {0, 0}, true, 1);
  Patch32(bad, 46, 257);
  SR_EXPECT_FATAL(Load("pal.bmp", bad), "Corrupt BMP file");
  bad.assign(good.begin(), good.begin() + 30);
  SR_EXPECT_FATAL(Load("short.bmp", bad), "End of file on \"Win8Dir()://" + m_dir + "/short.bmp\"");

  // Sizes whose products would overflow 64 bits are refused like any other.
  bad = Tools::MakeBmp(Pattern(2, 2), 32);
  Patch32(bad, 18, 0x7fffffffu);
  Patch32(bad, 22, 0x7fffffffu);
  SR_EXPECT_FATAL(Load("huge.bmp", bad), "Corrupt BMP file");
  bad = good;
  Patch32(bad, 14, 0xfffffff0u);
  SR_EXPECT_FATAL(Load("header.bmp", bad), "Corrupt BMP file");
}

TEST_F(ImageLoaders, BmpCompressedPixelsAreRefusedByName)
{
  const std::vector<uint8_t> paletted = Tools::MakeBmp(Opaque(Pattern(4, 2)), 8);
  std::vector<uint8_t> bad = paletted;
  Patch32(bad, 30, 1);
  SR_EXPECT_FATAL(Load("rle.bmp", bad), "rle.bmp Unsupported BMP compression: RLE8 (1)");
  Patch32(bad, 30, 5);
  SR_EXPECT_FATAL(Load("png.bmp", bad), "Unsupported BMP compression: PNG (5)");
  // Bit-fields are taken only in the plain byte order, and only for 32 bits.
  SR_EXPECT_FATAL(Load("b8.bmp", WithHeader(paletted, 124, 3)), "Unsupported BMP compression: bit-fields (3)");
  const std::vector<uint8_t> rgba = Tools::MakeBmp(Pattern(4, 2), 32);
  SR_EXPECT_FATAL(Load("swapped.bmp", WithHeader(rgba, 124, 3, {0xffu, 0xff00u, 0xff0000u, 0xff000000u})),
                  "Unsupported BMP compression: bit-fields (3)");
}

// ---------------------------------------------------------------------------
// MPT

TEST_F(ImageLoaders, MptLosslessEntriesRoundTrip)
{
  const SImage image = Pattern(16, 8);
  struct SCase { const char* tag; uint16_t version; std::vector<uint8_t> data; };
  const SCase cases[] = {
      {"RGBA", 0x100, Tools::MakeMptRGBA(image, 0x100)},
      {"RGBA", 0x101, Tools::MakeMptRGBA(image, 0x101)},
      {"RGBZ", 0x101, Tools::MakeMptRGBZ(image)},
      {"RGBS", 0x100, Tools::MakeMptRGBS(image)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " " << c.version);
    auto data = LoadRGBA("a.mpt", Tools::MakeMpt({{c.tag, c.data}}, c.version));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->width, 16);
    EXPECT_EQ(data->imageHeight, 8);
    EXPECT_EQ(ImageOf(*data), image.rgba);
  }
  // The 0x101 entry has one more header word than the 0x100 one.
  EXPECT_EQ(Tools::MakeMptRGBA(image, 0x101).size() - Tools::MakeMptRGBA(image, 0x100).size(), 4u);
}

// The delta-coded entries decode straight into the texture's padded rows
// and say, as they decode, whether the picture is opaque: the texels are
// opaque exactly in the part they name, the padding past it zero.
TEST_F(ImageLoaders, MptDeltaCodedEntriesDecodeIntoPaddedRowsAndFindOpacity)
{
  struct SCase { const char* tag; int w, h; bool translucent, mipmaps; };
  for (const SCase c : {SCase{"RGBS", 5, 3, false, false}, SCase{"RGBS", 301, 230, false, false},
                        SCase{"RGBZ", 301, 230, false, false}, SCase{"RGBS", 33, 20, true, false},
                        SCase{"RGBZ", 7, 5, true, false}, SCase{"RGBS", 16, 16, false, false},
                        SCase{"RGBS", 12, 6, false, true}, SCase{"RGBZ", 1, 9, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.tag << " " << c.w << "x" << c.h << (c.translucent ? " translucent" : "")
                                    << (c.mipmaps ? " mipmapped" : ""));
    SImage image = Opaque(Pattern(c.w, c.h));
    if (c.translucent)
      image.rgba[size_t(c.w * (c.h / 2) + c.w / 2) * 4 + 3] = 200;
    const std::vector<uint8_t> entry =
        std::string(c.tag) == "RGBS" ? Tools::MakeMptRGBS(image) : Tools::MakeMptRGBZ(image);
    auto data = LoadRGBA("d.mpt", Tools::MakeMpt({{c.tag, entry}}), c.mipmaps);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(ImageOf(*data), image.rgba);
    if (c.translucent) {
      EXPECT_EQ(data->opaqueWidth, 0);
      continue;
    }
    ExpectOpaqueExactlyInTheNamedPart(*data);
  }
}

TEST_F(ImageLoaders, MptReadsTheFirstEntryWithAKnownTag)
{
  const SImage image = Pattern(8, 8);
  const SImage other = Pattern(16, 16);
  auto data = LoadRGBA("m.mpt", Tools::MakeMpt({{"PNG ", {1, 2, 3}},
                                                {"RGBA", Tools::MakeMptRGBA(image, 0x101)},
                                                {"DCTZ", Tools::MakeDctzBody(other)}}));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(ImageOf(*data), image.rgba);

  // File order decides, not the order tags are known in.
  data = LoadRGBA("n.mpt", Tools::MakeMpt({{"DCTZ", Tools::MakeDctzBody(other)},
                                           {"RGBA", Tools::MakeMptRGBA(image, 0x101)}}));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->width, 16);
}

TEST_F(ImageLoaders, MptRefusals)
{
  const std::string only = Put("unknown.mpt", Tools::MakeMpt({{"PNG ", {1}}, {"rgba", {2}}}));
  SR_EXPECT_FATAL(LoadData(only.c_str(), false, false), "No supported formats found in " + only);
  SR_EXPECT_FATAL(Load("magic.mpt", {'M', 'P', 'T', '!', 0, 1, 0, 0}), "Not a MPT\n");
  SR_EXPECT_FATAL(Load("version.mpt", Tools::MakeMpt({}, 0x102)), "Unsupported version");
  EXPECT_EQ(LoadData((m_dir + "/none.mpt").c_str(), false, false), nullptr);

  std::vector<uint8_t> truncated = Tools::MakeMpt({{"RGBA", Tools::MakeMptRGBA(Pattern(8, 8), 0x101)}});
  truncated.resize(truncated.size() - 1);
  SR_EXPECT_FATAL(Load("short.mpt", truncated), "End of file on");
  std::vector<uint8_t> huge = Tools::MakeMptRGBA(Pattern(8, 8), 0x101);
  Patch32(huge, 0, 100000);
  SR_EXPECT_FATAL(Load("huge.mpt", Tools::MakeMpt({{"RGBZ", huge}})), "Corrupt MPT entry");
}

// A compressed picture's header claiming far more than its packed bytes can
// yield is refused from the header, before its buffers are allocated.
TEST_F(ImageLoaders, CompressedPicturesClaimingMoreThanTheirBytesHoldAreRefusedFirst)
{
  std::vector<uint8_t> rgbs = Tools::MakeMptRGBS(Pattern(8, 8));
  Patch32(rgbs, 0, 16384);
  Patch32(rgbs, 4, 16384);
  SR_EXPECT_FATAL(Load("claim.mpt", Tools::MakeMpt({{"RGBS", rgbs}})), "Corrupt MPT entry");

  std::vector<uint8_t> dctz = Tools::MakeDctz(Pattern(16, 16));
  for (size_t at : {6, 8}) {
    const uint16_t side = 4096;
    std::memcpy(&dctz[at], &side, 2);
  }
  SR_EXPECT_FATAL(Load("claim.dctz", dctz), "Corrupt DCTZ data");
}

// ---------------------------------------------------------------------------
// DXTN

Tools::SDxtnLevels LevelChain(int w, int h, int count, bool bc1)
{
  Tools::SDxtnLevels d;
  d.textureWidth = d.imageWidth = w;
  d.textureHeight = d.imageHeight = h;
  d.bc1 = bc1;
  for (int i = 0; i < count; ++i) {
    std::vector<uint8_t> level(DxtnLevelSize(bc1, std::max(w >> i, 1), std::max(h >> i, 1)));
    for (size_t k = 0; k < level.size(); ++k)
      level[k] = static_cast<uint8_t>(k * 7 + i);
    d.levels.push_back(level);
  }
  return d;
}

TEST_F(ImageLoaders, DxtnKeepsItsLevelsOnlyWithMipmaps)
{
  const Tools::SDxtnLevels chain = LevelChain(256, 128, 9, false);
  const std::string path = Put("d.mpt", Tools::MakeMpt({{"DXTN", Tools::MakeMptDXTN(chain)}}));

  std::unique_ptr<CData> data(LoadData(path.c_str(), true, false));
  ASSERT_EQ(data->format, kFormatDXTN);
  auto* dxtn = static_cast<CDataDXTN*>(data.get());
  EXPECT_FALSE(dxtn->bc1);
  EXPECT_EQ(dxtn->levelCount, 9);
  // The smaller side reaches 4 at level 5; the texture stops there.
  EXPECT_EQ(dxtn->CreatedLevelCount(), 6);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(dxtn->levels[i].rowPitch, DxtnRowPitch(false, std::max(256 >> i, 1)));
    ASSERT_EQ(dxtn->levels[i].size, chain.levels[i].size());
    EXPECT_EQ(std::memcmp(dxtn->levels[i].data, chain.levels[i].data(), chain.levels[i].size()), 0);
  }

  data.reset(LoadData(path.c_str(), false, false));
  dxtn = static_cast<CDataDXTN*>(data.get());
  EXPECT_EQ(dxtn->levelCount, 1);
  EXPECT_EQ(dxtn->CreatedLevelCount(), 1);
  EXPECT_EQ(dxtn->data, chain.levels[0]);
}

TEST_F(ImageLoaders, DxtnEncoderMakesReadableLevels)
{
  const Tools::SDxtnLevels encoded = Tools::EncodeDxtn(Pattern(16, 8), true, true);
  ASSERT_EQ(encoded.levels.size(), 5u);
  std::unique_ptr<CData> data(Load("e.mpt", Tools::MakeMpt({{"DXTN", Tools::MakeMptDXTN(encoded)}}), true));
  auto* dxtn = static_cast<CDataDXTN*>(data.get());
  EXPECT_TRUE(dxtn->bc1);
  EXPECT_EQ(dxtn->levelCount, 5);
  EXPECT_EQ(dxtn->CreatedLevelCount(), 2);
}

TEST_F(ImageLoaders, DxtnLevelSizesMustMatchTheTexture)
{
  Tools::SDxtnLevels chain = LevelChain(64, 64, 2, true);
  chain.levels[1].resize(chain.levels[1].size() * 4);
  SR_EXPECT_FATAL(Load("bad.mpt", Tools::MakeMpt({{"DXTN", Tools::MakeMptDXTN(chain)}}), true), "Corrupt DXTN data");
  chain = LevelChain(64, 64, 0, true);
  SR_EXPECT_FATAL(Load("none.mpt", Tools::MakeMpt({{"DXTN", Tools::MakeMptDXTN(chain)}}), true), "Corrupt DXTN data");
}

// ---------------------------------------------------------------------------
// DCTZ

TEST_F(ImageLoaders, DctzEachVersionAndAlphaKindDecodesCloseToTheSource)
{
  // A smooth picture: the codec is lossy, but smooth content comes back
  // within a few steps.
  SImage image(40, 24);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      uint8_t* p = image.At(x, y);
      p[0] = static_cast<uint8_t>(60 + x * 3);
      p[1] = static_cast<uint8_t>(90 + y * 2);
      p[2] = static_cast<uint8_t>(140 - x);
      p[3] = static_cast<uint8_t>(100 + x + y);
    }
  struct SCase { uint16_t version; bool hasAlpha; };
  for (const SCase c : {SCase{0x100, true}, SCase{0x101, true}, SCase{0x102, true}, SCase{0x102, false},
                        SCase{0x103, true}, SCase{0x103, false}}) {
    SCOPED_TRACE(testing::Message() << std::hex << c.version << " alpha " << c.hasAlpha);
    Tools::SDctzOptions options;
    options.version = c.version;
    options.hasAlpha = c.hasAlpha;
    auto data = LoadRGBA("a.dctz", Tools::MakeDctz(image, options));
    ASSERT_NE(data, nullptr);
    if (c.version == 0x100) {
      // No picture size is stored: the picture is the whole 48 x 32 buffer.
      EXPECT_EQ(data->imageWidth, 48);
      EXPECT_EQ(data->imageHeight, 32);
      data->imageWidth = 40;
      data->imageHeight = 24;
    }
    EXPECT_EQ(data->width, 64);
    EXPECT_EQ(data->height, 32);
    EXPECT_EQ(data->imageWidth, 40);
    const SImage expected = c.hasAlpha ? image : Opaque(image);
    // The 8-bit coefficients of the older versions are coarser.
    EXPECT_LE(MaxDifference(ImageOf(*data), expected.rgba), c.version == 0x103 ? 4 : 6);
  }
}

TEST_F(ImageLoaders, DctzMaskCodesOverrideTheStoredPlanes)
{
  SImage image(16, 16);
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = 200;
    image.rgba[i + 1] = 100;
    image.rgba[i + 2] = 50;
    image.rgba[i + 3] = 77;
  }
  for (uint16_t version : {0x102, 0x103}) {
    Tools::SDctzOptions options;
    options.version = version;
    // Transparent, opaque, alpha stored, alpha stored.
    options.blockCodes = {0, 1, 2, 3};
    auto data = LoadRGBA("m.dctz", Tools::MakeDctz(image, options));
    ASSERT_NE(data, nullptr);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const uint8_t* p = data->pixels + (y * 16 + x) * 4;
        const int block = (y / 8) * 2 + x / 8;
        if (block == 0) {
          ASSERT_EQ(*reinterpret_cast<const uint32_t*>(p), 0u) << x << "," << y;
        } else {
          ASSERT_NEAR(p[0], 200, 3);
          ASSERT_NEAR(p[1], 100, 3);
          ASSERT_NEAR(p[2], 50, 3);
          ASSERT_EQ(p[3] == 255, block == 1) << int(p[3]);
          if (block > 1) {
            ASSERT_NEAR(p[3], 77, 2);
          }
        }
      }
  }
}

TEST_F(ImageLoaders, DctzDerivedMaskAndOddBlockCounts)
{
  // 24 x 8 has three blocks: the mask's last byte is only partly used.
  SImage image = Pattern(24, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 24; ++x)
      image.At(x, y)[3] = x < 8 ? 0 : x < 16 ? 255 : 128;
  Tools::SDctzOptions options;
  options.version = 0x101 + 1;
  auto data = LoadRGBA("o.dctz", Tools::MakeDctz(image, options));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->imageWidth, 24);
  EXPECT_EQ(data->pixels[3], 0);
  EXPECT_EQ(data->pixels[0], 0);
  EXPECT_EQ(data->pixels[8 * 4 + 3], 255);
  EXPECT_NEAR(data->pixels[16 * 4 + 3], 128, 2);
}

TEST_F(ImageLoaders, DctzPicturesNarrowerThanTheirBufferKeepTheirColours)
{
  // 5 x 3 in an 8 x 8 buffer: chroma rows start 5 + 1 samples apart.
  SImage image(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      uint8_t* p = image.At(x, y);
      p[0] = static_cast<uint8_t>(60 + 12 * x + 20 * y);
      p[1] = 120;
      p[2] = static_cast<uint8_t>(200 - 15 * x - 20 * y);
      p[3] = 255;
    }
  auto data = LoadRGBA("n.dctz", Tools::MakeDctz(image));
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->width, 8);
  EXPECT_LE(MaxDifference(ImageOf(*data), image.rgba), 8);
}

TEST_F(ImageLoaders, DctzMptEntryMatchesTheStandAloneFile)
{
  const SImage image = Pattern(24, 16);
  auto a = LoadRGBA("s.dctz", Tools::MakeDctz(image));
  auto b = LoadRGBA("s.mpt", Tools::MakeMpt({{"DCTZ", Tools::MakeDctzBody(image)}}, 0x100));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(ImageOf(*a), ImageOf(*b));
}

TEST_F(ImageLoaders, DctzRefusals)
{
  SR_EXPECT_FATAL(Load("magic.dctz", {'D', 'C', 'T', 'X', 0, 1}), "Not a DCTZ\n");
  std::vector<uint8_t> file = Tools::MakeDctz(Pattern(16, 16));
  auto patch16 = [&](size_t at, uint16_t v) {
    std::vector<uint8_t> bad = file;
    std::memcpy(&bad[at], &v, 2);
    return bad;
  };
  SR_EXPECT_FATAL(Load("v.dctz", patch16(4, 0x104)), "Unsupported version");
  SR_EXPECT_FATAL(Load("v0.dctz", patch16(4, 0xff)), "Unsupported version");
  // Sizes that are not multiples of 8, chroma planes that are not, pictures
  // larger than their buffer, more than 512 block rows.
  SR_EXPECT_FATAL(Load("w.dctz", patch16(6, 12)), "Corrupt DCTZ data");
  SR_EXPECT_FATAL(Load("c.dctz", patch16(6, 24)), "Corrupt DCTZ data");
  SR_EXPECT_FATAL(Load("i.dctz", patch16(10, 17)), "Corrupt DCTZ data");
  SR_EXPECT_FATAL(Load("h.dctz", patch16(8, 4112)), "Corrupt DCTZ data");
  // A buffer larger than the stream holds runs out of data.
  SR_EXPECT_FATAL(Load("big.dctz", patch16(8, 32)), "Corrupt compressed data");
  file.resize(file.size() - 10);
  SR_EXPECT_FATAL(Load("short.dctz", file), "Corrupt compressed data");
}

TEST(DctzCodec, FlatDcBlockDecodesExactly)
{
  // 16-bit values at scale 255: DC 201 gives 201 x 4 x 724 x 724 >> 22 = 100,
  // and AC 255 dequantises to exactly zero.
  uint16_t values[64];
  values[0] = 201;
  for (int j = 1; j < 64; ++j)
    values[j] = 255;
  uint8_t plane[64];
  DecodeDCTZPlane16(values, 8, 8, 255, 64, nullptr, 0, plane);
  for (uint8_t v : plane)
    EXPECT_EQ(v, 100);

  // Skipped blocks consume nothing and are left as they were.
  uint8_t wide[2 * 64];
  std::memset(wide, 9, sizeof wide);
  const uint8_t codes[2] = {1, 2};
  DecodeDCTZPlane16(values, 16, 8, 255, 64, codes, 2, wide);
  EXPECT_EQ(wide[0], 9);
  EXPECT_EQ(wide[8], 100);
  EXPECT_EQ(wide[7 * 16 + 15], 100);
}

TEST(DctzCodec, ScaleTableRowZeroIsTheFormatsOwnValues)
{
  // Two of them differ in the last digit from a fresh computation.
  const float row0[8] = {8.0f, 7.249018f, 7.391035f, 7.249019f, 8.0f, 7.249018f, 7.391034f, 7.249018f};
  const float* s = GetDctzScaleTable();
  for (int c = 0; c < 8; ++c)
    EXPECT_EQ(s[c], row0[c]) << c;
  EXPECT_EQ(s[8], row0[1]); // the table is symmetric
  EXPECT_EQ(GetDctzBiasTable()[0], 0.0f);
  EXPECT_EQ(GetDctzBiasTable()[1], 127.5f * row0[1]);
}

TEST(DctzCodec, ChromaUpsamplingInterpolatesSmallStepsOnly)
{
  // A 16 x 16 picture has an 8 x 8 chroma plane; row 0 alternates small and
  // large steps.
  uint8_t chroma[64] = {};
  const uint8_t row0[8] = {100, 110, 200, 200, 50, 60, 70, 80};
  std::memcpy(chroma, row0, 8);
  for (int r = 1; r < 8; ++r)
    for (int k = 0; k < 8; ++k)
      chroma[r * 8 + k] = static_cast<uint8_t>(r == 1 ? row0[k] + 9 : 0);
  std::vector<uint8_t> out(16 * 16 * 4);
  UpsampleChroma(chroma, 8, 8, out.data(), 16, 16, 16 * 4);
  auto at = [&](int x, int y) { return out[(y * 16 + x) * 4]; };
  EXPECT_EQ(at(0, 0), 100);
  EXPECT_EQ(at(1, 0), 105);   // (100 + 110 + 1) / 2
  EXPECT_EQ(at(3, 0), 110);   // 110 vs 200: the left value
  EXPECT_EQ(at(5, 0), 200);
  EXPECT_EQ(at(15, 0), 80);   // last odd pixel copies its left neighbour
  EXPECT_EQ(at(0, 1), 105);   // between rows 0 and 2: (100 + 109 + 1) / 2
  EXPECT_EQ(at(0, 3), 109);   // 109 vs 0: the upper value
  EXPECT_EQ(at(0, 15), at(0, 14));
  // Only every fourth byte is written.
  EXPECT_EQ(out[1], 0);

  // Pictures of 8 or less take one sample per pixel.
  std::vector<uint8_t> small(8 * 8 * 4);
  UpsampleChroma(chroma, 8, 8, small.data(), 8, 8, 8 * 4);
  EXPECT_EQ(small[1 * 4], 110);
  EXPECT_EQ(small[(1 * 8) * 4], 109);
}

TEST(DctzCodec, ChromaRowsOfANarrowPictureStartAfterTheBuffersGap)
{
  // Each sample holds its own index, so a pixel tells which sample it took.
  std::vector<uint8_t> chroma(64);
  for (int i = 0; i < 64; ++i)
    chroma[i] = static_cast<uint8_t>(i);
  struct SCase {
    int width, imageWidth, imageHeight;
    int rowStart; // chroma index of output row 1 (or 2 when rows are halved)
  };
  // 4 x 4 in an 8-wide buffer: 4 samples used, then (8 - 4) / 2 skipped.
  // 8 x 4 in a 16-wide buffer: 8 used, 4 skipped.
  // 8 x 16 in a 16-wide buffer: 12 per row would read past the 8 x 8 plane,
  // so rows follow the plane's own.
  for (const SCase c : {SCase{8, 4, 4, 6}, SCase{16, 8, 4, 12}, SCase{16, 8, 16, 8}}) {
    SCOPED_TRACE(testing::Message() << c.imageWidth << "x" << c.imageHeight << " in " << c.width);
    std::vector<uint8_t> out(static_cast<size_t>(c.width) * 16 * 4);
    UpsampleChroma(chroma.data(), 8, 8, out.data(), c.imageWidth, c.imageHeight, c.width * 4);
    const int nextRow = c.imageHeight > 8 ? 2 : 1;
    EXPECT_EQ(out[static_cast<size_t>(nextRow) * c.width * 4], c.rowStart);
    EXPECT_EQ(out[(static_cast<size_t>(nextRow) * c.width + 3) * 4], c.rowStart + 3);
  }
}

TEST_F(ImageLoaders, DctzHandMadeFlatPictureDecodes)
{
  // Version 0x103, 8 x 8, no alpha, scale 255 for every plane: 16-bit DC 201
  // gives luma 100 and DC 257 chroma 128; AC 255 dequantises to zero.
  // Colour: R = (25600 + 360 x 128 - 46121) >> 8 = 99, and G and B are 99 too.
  std::vector<uint16_t> values;
  for (int dc : {201, 257, 257}) {
    values.push_back(static_cast<uint16_t>(dc));
    values.insert(values.end(), 63, 255);
  }
  const std::vector<uint8_t> z = Tools::MakeZ(values.data(), values.size() * 2);
  std::vector<uint8_t> file = {'D', 'C', 'T', 'Z', 0x03, 0x01, 8, 0, 8, 0, 8, 0, 8, 0, 0, 255, 255, 255, 255};
  file.insert(file.end(), z.begin() + 4, z.end()); // the stream without its length
  auto data = LoadRGBA("flat.dctz", file);
  ASSERT_NE(data, nullptr);
  for (int i = 0; i < 64; ++i)
    ASSERT_EQ(std::vector<uint8_t>(data->pixels + i * 4, data->pixels + i * 4 + 4),
              (std::vector<uint8_t>{99, 99, 99, 255}))
        << i;
}

} // namespace
