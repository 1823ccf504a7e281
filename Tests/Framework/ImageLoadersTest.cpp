#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"

#include "Framework/Resources/Texture/ulImageLoaders.h"
#include "Framework/Resources/Texture/ulJpegDecoder.h"
#include "Platform/System/Log.h"
#include "Tools/Image/BmpWriter.h"
#include "Tools/Image/DctzWriter.h"
#include "Tools/Image/JpegWriter.h"
#include "Tools/Image/MptWriter.h"
#include "ZarN/VideoMemory/ZVM_Loader.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using namespace Zarn::VideoMemory;
using Tools::SImage;

SImage Pattern(int w, int h)
{
  SImage image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = image.At(x, y);
      p[0] = static_cast<uint8_t>(x * 40);
      p[1] = static_cast<uint8_t>(y * 30);
      p[2] = static_cast<uint8_t>(200 - x * y);
      p[3] = static_cast<uint8_t>(x * 16 + y * 3);
    }
  return image;
}

// The picture's rows as stored, bottom row first as these loaders hand them
// on, turned back to top row first.
std::vector<uint8_t> TopDown(const CDataRGBA& d)
{
  std::vector<uint8_t> out;
  for (int y = d.imageHeight - 1; y >= 0; --y) {
    const uint8_t* row = d.pixels + static_cast<size_t>(y) * d.storedWidth * 4;
    out.insert(out.end(), row, row + d.imageWidth * 4);
  }
  return out;
}

std::vector<uint8_t> WithAlpha(std::vector<uint8_t> pixels, const SImage& alphaFrom)
{
  for (size_t i = 3; i < pixels.size(); i += 4)
    pixels[i] = alphaFrom.rgba[i];
  return pixels;
}

class FrameworkImageLoaders : public ::testing::Test {
protected:
  void SetUp() override
  {
    m_dir = MakeTestDir(std::string("UlImg") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override
  {
    EXPECT_EQ(Zarn::VirtualFileSystem::CountFreeHandles(), Zarn::VirtualFileSystem::kMaxOpenHandles);
  }

  std::string Put(const std::string& name, const std::vector<uint8_t>& bytes)
  {
    std::string error;
    const std::string path = m_dir + "/" + name;
    EXPECT_TRUE(Tools::WriteFileBytes(path, bytes, error)) << error;
    return path;
  }
  std::unique_ptr<CDataRGBA> Load(const std::string& path, bool mipmaps = false)
  {
    CData* data = LoadData(path.c_str(), mipmaps, false);
    EXPECT_TRUE(data && data->format == kFormatRGBA);
    return std::unique_ptr<CDataRGBA>(static_cast<CDataRGBA*>(data));
  }
  // What libjpeg itself makes of the colour of a JPEG.
  static std::vector<uint8_t> Reference(const std::vector<uint8_t>& jpeg)
  {
    int w = 0, h = 0;
    PixelBuffer pixels = Ulmara::DecodeJpeg(jpeg.data(), jpeg.size(), "reference", w, h);
    return std::vector<uint8_t>(pixels.get(), pixels.get() + static_cast<size_t>(w) * h * 4);
  }

  Ulmara::SImageLoaders m_loaders;
  ScopedDiskVolume m_disk;
  std::string m_dir;
};

TEST_F(FrameworkImageLoaders, RegistryAsksWebpJptJpgThenTheEngineLoaders)
{
  std::vector<std::string> order;
  for (CDataLoader* l = GetFirstLoader(); l; l = l->GetNext())
    order.push_back(l->GetExtension());
  EXPECT_EQ(order, (std::vector<std::string>{"WEBP", "JPT", "JPG", "MPT", "DCTZ", "BMP"}));

  Put("Box.BMP", Tools::MakeBmp(Pattern(2, 2), 32, true));
  Put("Box.MPT", Tools::MakeMpt({{"RGBA", Tools::MakeMptRGBA(Pattern(4, 4), 0x101)}}));
  Put("Box.JPG", Tools::EncodeJpeg(Pattern(8, 8)));
  std::unique_ptr<CData> data(LoadData((m_dir + "/Box").c_str(), false, true));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->width, 8);
}

// Every loader hands a picture padded to powers of two over as the BMP
// loader does: holding the picture, its repeated edge and first zeros, which
// the stored part repeats for the rest of the padding. Mipmapped, the whole
// padding, with the same picture and edge.
TEST_F(FrameworkImageLoaders, EveryLoaderKeepsOnlyThePictureAndItsEdgeOfThePadding)
{
  // DCTZ codes it in a 48 x 48 buffer, which is kept whole.
  const SImage picture = Pattern(33, 36);
  struct Case {
    const char* file;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"p.webp", Tools::EncodeWebp(picture, true)},
      {"p.jpg", Tools::EncodeJpeg(picture)},
      {"p.jpt", Tools::MakeJpt(picture)},
      {"p.mpt", Tools::MakeMpt({{"RGBA", Tools::MakeMptRGBA(picture, 0x101)}})},
      {"p.dctz", Tools::MakeDctz(picture)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = Put(c.file, c.bytes);
    auto data = Load(path);
    auto whole = Load(path, true);
    ASSERT_TRUE(data && whole);
    EXPECT_EQ(data->imageWidth, 33);
    EXPECT_EQ(data->imageHeight, 36);
    ASSERT_EQ(data->width, 64);
    ASSERT_EQ(data->height, 64);
    EXPECT_LT(data->storedWidth, 64);
    EXPECT_LT(data->storedHeight, 64);
    EXPECT_EQ(whole->storedWidth, 64);
    EXPECT_EQ(whole->storedHeight, 64);
    auto at = [](const CDataRGBA& d, int x, int y) {
      const uint8_t* p = d.pixels + (static_cast<size_t>(y) * d.storedWidth + x) * 4;
      return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    };
    for (int y = 0; y <= 36; ++y)
      for (int x = 0; x <= 33; ++x)
        ASSERT_EQ(at(*data, x, y), at(*whole, x, y)) << x << "," << y;
    // The last stored column and row are zeros: the padding past them is.
    for (int y = 0; y < data->storedHeight; ++y)
      ASSERT_EQ(at(*data, data->storedWidth - 1, y), 0u) << y;
    for (int x = 0; x < data->storedWidth; ++x)
      ASSERT_EQ(at(*data, x, data->storedHeight - 1), 0u) << x;
  }
}

TEST_F(FrameworkImageLoaders, JpegRowsComeBottomRowFirst)
{
  SImage column(1, 3);
  const uint8_t rows[3][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  for (int y = 0; y < 3; ++y)
    std::memcpy(column.At(0, y), rows[y], 4);
  const std::vector<uint8_t> jpeg = Tools::EncodeJpeg(column, 100);
  const std::vector<uint8_t> reference = Reference(jpeg);
  auto data = Load(Put("column.jpg", jpeg));
  // A 1 x 3 picture pads to 1 x 4; the stored rows are bottom first.
  EXPECT_EQ(data->height, 4);
  EXPECT_EQ(std::memcmp(data->pixels, reference.data() + 8, 4), 0);
  EXPECT_EQ(std::memcmp(data->pixels + 8, reference.data(), 4), 0);
  EXPECT_GT(data->pixels[2], 200); // blue on top of the buffer
  // Extensions are matched whatever their case.
  auto upper = Load(Put("COLUMN.JPG", jpeg));
  EXPECT_EQ(std::memcmp(upper->pixels, data->pixels, 16), 0);
}

TEST_F(FrameworkImageLoaders, JpegRefusals)
{
  const std::string missing = m_dir + "/missing.jpg";
  SR_EXPECT_FATAL(LoadData(missing.c_str(), false, false), "No such file: " + missing);
  const std::string empty = Put("empty.jpg", {});
  SR_EXPECT_FATAL(LoadData(empty.c_str(), false, false), "File \"" + empty + "\" is empty!");
  const std::string junk = Put("junk.jpg", {0xff, 0xd8, 0xff, 0x00, 1, 2, 3});
  SR_EXPECT_FATAL(LoadData(junk.c_str(), false, false), "Error while decompressing " + junk);
}

std::string g_imageLoaderLog;

// A cut file keeps what decodes, grey below the cut, and says so.
TEST_F(FrameworkImageLoaders, ACutJpegLoadsWithAWarningNamingIt)
{
  std::vector<uint8_t> jpeg = Tools::EncodeJpeg(Pattern(64, 64));
  jpeg.resize(jpeg.size() / 2);
  const std::string cut = Put("cut.jpg", jpeg);
  g_imageLoaderLog.clear();
  Platform::System::SetLogSink([](const char* line) { g_imageLoaderLog += line; });
  auto data = Load(cut);
  Platform::System::SetLogSink(nullptr);
  EXPECT_EQ(data->imageWidth, 64);
  EXPECT_NE(g_imageLoaderLog.find("Warning: " + cut + " is damaged: Premature end of JPEG file"), std::string::npos)
      << g_imageLoaderLog;

  g_imageLoaderLog.clear();
  Platform::System::SetLogSink([](const char* line) { g_imageLoaderLog += line; });
  Load(Put("whole.jpg", Tools::EncodeJpeg(Pattern(64, 64))));
  Platform::System::SetLogSink(nullptr);
  EXPECT_EQ(g_imageLoaderLog.find("damaged"), std::string::npos);
}

// The bytes with their first baseline frame header made progressive and
// w x h; a JPT's colour picture is the first JPEG in its file.
std::vector<uint8_t> WithProgressiveFrame(std::vector<uint8_t> bytes, int w, int h)
{
  size_t frame = 0;
  while (frame + 8 < bytes.size() && !(bytes[frame] == 0xff && bytes[frame + 1] == 0xc0))
    ++frame;
  EXPECT_LT(frame + 8, bytes.size());
  if (frame + 8 >= bytes.size())
    return bytes;
  bytes[frame + 1] = 0xc2;
  bytes[frame + 5] = static_cast<uint8_t>(h >> 8);
  bytes[frame + 6] = static_cast<uint8_t>(h & 0xff);
  bytes[frame + 7] = static_cast<uint8_t>(w >> 8);
  bytes[frame + 8] = static_cast<uint8_t>(w & 0xff);
  return bytes;
}

TEST_F(FrameworkImageLoaders, JpegClaimingAHugePictureIsRefusedBeforeDecoding)
{
  // A small file whose frame header says progressive, 20000 x 20000: libjpeg
  // would buffer the whole picture while starting to decompress it.
  const std::string huge = Put("huge.jpg", WithProgressiveFrame(Tools::EncodeJpeg(Pattern(8, 8)), 20000, 20000));
  SR_EXPECT_FATAL(LoadData(huge.c_str(), false, false), "20000x20000 is too large");
}

// Within the largest texture, but far more pixels than the file's bytes can
// code: refused from the header, before libjpeg buffers the picture.
TEST_F(FrameworkImageLoaders, PictureClaimingMoreThanItsBytesHoldIsRefusedBeforeDecoding)
{
  const std::vector<uint8_t> jpeg = Tools::EncodeJpeg(Pattern(8, 8));
  const std::vector<uint8_t> jpt = Tools::MakeJpt(Pattern(8, 8));
  const std::vector<uint8_t> jpegAlpha = Tools::MakeJpt(Pattern(8, 8), {90, true, false});
  const struct {
    const char* name;
    const std::vector<uint8_t>& file;
  } cases[] = {{"claim.jpg", jpeg}, {"claim.jpt", jpt}, {"claim-jpeg-alpha.jpt", jpegAlpha}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> claim = WithProgressiveFrame(c.file, 10249, 11527);
    const std::string path = Put(c.name, claim);
    g_imageLoaderLog.clear();
    Platform::System::SetLogSink([](const char* line) { g_imageLoaderLog += line; });
    SR_EXPECT_FATAL(LoadData(path.c_str(), false, false), "Error while decompressing " + path + ": 10249x11527 cannot be held in ");
    Platform::System::SetLogSink(nullptr);
    EXPECT_EQ(g_imageLoaderLog.find("damaged"), std::string::npos) << g_imageLoaderLog;
  }

  // A flat picture codes in few bytes and still loads.
  SImage flat(1024, 1024);
  std::fill(flat.rgba.begin(), flat.rgba.end(), uint8_t{200});
  const std::vector<uint8_t> flatJpeg = Tools::EncodeJpeg(flat, 50);
  auto data = Load(Put("flat.jpg", flatJpeg));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->imageWidth, 1024);
}

TEST_F(FrameworkImageLoaders, JptZlibAlphaTooShortForItsPictureIsRefusedBeforeInflating)
{
  // The alpha stream of a 1 x 1 picture behind the colour of a 256 x 256 one.
  std::vector<uint8_t> file = Tools::MakeJpt(Pattern(256, 256));
  const std::vector<uint8_t> tiny = Tools::MakeJpt(Pattern(1, 1));
  uint32_t alphaOffset, tinyColourSize;
  std::memcpy(&alphaOffset, &file[16], 4);
  std::memcpy(&tinyColourSize, &tiny[12], 4);
  file.resize(alphaOffset);
  file.insert(file.end(), tiny.begin() + 28 + tinyColourSize, tiny.end());
  const uint32_t alphaSize = static_cast<uint32_t>(tiny.size() - 28 - tinyColourSize);
  std::memcpy(&file[20], &alphaSize, 4);
  const std::string path = Put("thin.jpt", file);
  SR_EXPECT_FATAL(LoadData(path.c_str(), false, false), "bytes of alpha cannot hold 256x256");
}

TEST_F(FrameworkImageLoaders, JptAlphaAsZlibOrJpeg)
{
  const SImage image = Pattern(6, 5);
  Tools::SJptOptions options;
  options.quality = 95;
  const std::vector<uint8_t> colour = Reference(Tools::EncodeJpeg(image, 95));

  auto data = Load(Put("z.jpt", Tools::MakeJpt(image, options)));
  EXPECT_EQ(TopDown(*data), WithAlpha(colour, image));

  // Without the header extension there are no flags and the alpha is a JPEG;
  // the colour data starts right after the 24-byte header.
  options.headerExtension = false;
  options.zlibAlpha = false;
  const std::vector<uint8_t> file = Tools::MakeJpt(image, options);
  EXPECT_EQ(file[8], 24);
  data = Load(Put("j.jpt", file));
  const std::vector<uint8_t> alpha = Reference(Tools::EncodeJpegChannel(image, 3, 95));
  std::vector<uint8_t> expected = colour;
  for (size_t i = 3; i < expected.size(); i += 4)
    expected[i] = alpha[i - 3];
  EXPECT_EQ(TopDown(*data), expected);

  // With the extension, flags 0 also means a JPEG alpha.
  options.headerExtension = true;
  data = Load(Put("e.jpt", Tools::MakeJpt(image, options)));
  EXPECT_EQ(TopDown(*data), expected);
}

TEST_F(FrameworkImageLoaders, JptTopLeftAlphaEndsInTheLastStoredRow)
{
  SImage image(2, 2);
  const uint8_t alphas[4] = {11, 22, 33, 44};
  for (int i = 0; i < 4; ++i)
    image.rgba[i * 4 + 3] = alphas[i];
  auto data = Load(Put("two.jpt", Tools::MakeJpt(image)));
  EXPECT_EQ(data->pixels[(1 * 2 + 0) * 4 + 3], 11);
  EXPECT_EQ(data->pixels[(1 * 2 + 1) * 4 + 3], 22);
  EXPECT_EQ(data->pixels[3], 33);
}

TEST_F(FrameworkImageLoaders, JptRefusals)
{
  const SImage image = Pattern(4, 4);
  std::vector<uint8_t> file = Tools::MakeJpt(image);
  std::vector<uint8_t> bad = file;
  bad[20] = 0xff; // alpha size past the end
  SR_EXPECT_FATAL(LoadData(Put("size.jpt", bad).c_str(), false, false), "Corrupt JPT file");

  // An alpha stream with fewer bytes than pixels.
  Tools::SJptOptions options;
  SImage smaller = Pattern(4, 2);
  std::vector<uint8_t> shortAlpha = Tools::MakeJpt(image, options);
  const std::vector<uint8_t> half = Tools::MakeJpt(smaller, options);
  // Splice the 4 x 2 file's alpha block behind the 4 x 4 colour.
  uint32_t colourSize, alphaOffset, alphaSize, halfColourSize, halfAlphaSize;
  std::memcpy(&colourSize, &shortAlpha[12], 4);
  std::memcpy(&alphaOffset, &shortAlpha[16], 4);
  std::memcpy(&halfColourSize, &half[12], 4);
  std::memcpy(&halfAlphaSize, &half[20], 4);
  shortAlpha.resize(alphaOffset);
  shortAlpha.insert(shortAlpha.end(), half.begin() + 28 + halfColourSize, half.end());
  alphaSize = halfAlphaSize;
  std::memcpy(&shortAlpha[20], &alphaSize, 4);
  SR_EXPECT_FATAL(LoadData(Put("short.jpt", shortAlpha).c_str(), false, false), "Compressed data");

  // A JPEG alpha of another size than the colour.
  options.zlibAlpha = false;
  std::vector<uint8_t> mismatch = Tools::MakeJpt(image, options);
  const std::vector<uint8_t> other = Tools::EncodeJpegChannel(smaller, 3);
  std::memcpy(&alphaOffset, &mismatch[16], 4);
  mismatch.resize(alphaOffset);
  mismatch.insert(mismatch.end(), other.begin(), other.end());
  alphaSize = static_cast<uint32_t>(other.size());
  std::memcpy(&mismatch[20], &alphaSize, 4);
  SR_EXPECT_FATAL(LoadData(Put("mismatch.jpt", mismatch).c_str(), false, false), "Alpha of");

  const std::string missing = m_dir + "/none.jpt";
  SR_EXPECT_FATAL(LoadData(missing.c_str(), false, false), "No such file: " + missing);
}

TEST_F(FrameworkImageLoaders, WebpToRgba)
{
  const SImage image = Pattern(7, 3);
  auto data = Load(Put("l.webp", Tools::EncodeWebp(image, true)), true);
  EXPECT_EQ(data->width, 8);
  EXPECT_EQ(data->height, 4);
  EXPECT_EQ(data->mipmapFlag, 1);
  EXPECT_EQ(TopDown(*data), image.rgba);

  // The refusal says why, in libwebp's terms.
  const std::string junk = Put("junk.webp", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'});
  SR_EXPECT_FATAL(LoadData(junk.c_str(), false, false), "Error while decoding WebP " + junk + ": ");
  std::vector<uint8_t> cut = Tools::EncodeWebp(Pattern(40, 40), true);
  cut.resize(cut.size() * 2 / 3);
  const std::string cutPath = Put("cut.webp", cut);
  SR_EXPECT_FATAL(LoadData(cutPath.c_str(), false, false), "Error while decoding WebP " + cutPath + ": not enough data");
  const std::string missing = m_dir + "/none.webp";
  SR_EXPECT_FATAL(LoadData(missing.c_str(), false, false), "No such file: " + missing);
}

// A lossless WebP of one colour whose every code holds a single symbol, so
// that no pixel costs a bit: a few bytes for any size.
std::vector<uint8_t> FlatLosslessWebp(int w, int h)
{
  std::vector<uint8_t> bits;
  uint64_t acc = 0;
  int used = 0;
  auto put = [&](uint32_t value, int count) {
    acc |= uint64_t{value} << used;
    used += count;
    while (used >= 8) {
      bits.push_back(static_cast<uint8_t>(acc));
      acc >>= 8;
      used -= 8;
    }
  };
  put(0x2f, 8);
  put(static_cast<uint32_t>(w - 1), 14);
  put(static_cast<uint32_t>(h - 1), 14);
  put(1, 1); // alpha used
  put(0, 3); // version
  put(0, 1); // no transform
  put(0, 1); // no colour cache
  put(0, 1); // no meta codes
  for (uint32_t symbol : {0x80u, 0x40u, 0x20u, 0xffu}) {
    put(1, 1); // simple code
    put(0, 1); // one symbol
    put(1, 1); // of eight bits
    put(symbol, 8);
  }
  put(1, 1);
  put(0, 1);
  put(0, 1);
  put(0, 1); // distance code 0
  put(0, 8);
  bits.resize(bits.size() + 4, 0);
  if (bits.size() % 2)
    bits.push_back(0);
  auto le32 = [](std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
      out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
  le32(file, static_cast<uint32_t>(4 + 8 + bits.size()));
  file.insert(file.end(), {'W', 'E', 'B', 'P', 'V', 'P', '8', 'L'});
  le32(file, static_cast<uint32_t>(bits.size()));
  file.insert(file.end(), bits.begin(), bits.end());
  return file;
}

TEST_F(FrameworkImageLoaders, WebpClaimingMoreThanItsBytesHoldIsRefusedPastAFewMegapixels)
{
  // Up to four megapixels a flat picture costs little and loads.
  auto data = Load(Put("flat.webp", FlatLosslessWebp(2048, 2048)));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->imageWidth, 2048);
  EXPECT_EQ(data->pixels[0], 0x40);
  EXPECT_EQ(data->pixels[3], 0xff);
  data.reset();

  for (const int side : {2049, 16383}) {
    SCOPED_TRACE(side);
    const std::vector<uint8_t> file = FlatLosslessWebp(side, side);
    const std::string path = Put("claim.webp", file);
    SR_EXPECT_FATAL(LoadData(path.c_str(), false, false),
                    "Error while decoding WebP " + path + ": " + std::to_string(side) + "x" + std::to_string(side) +
                        " cannot be held in " + std::to_string(file.size()) + " bytes");
  }
}

// ---------------------------------------------------------------------------
// Files made by the reference tools decode to the reference decoders' pixels.

bool HaveTool(const char* name)
{
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A PAM (P7) file's pixels: RGB_ALPHA or RGB tuples.
std::vector<uint8_t> ReadPam(const std::string& path, int& w, int& h)
{
  std::ifstream in(path, std::ios::binary);
  std::string token;
  int depth = 0;
  w = h = 0;
  while (in >> token && token != "ENDHDR") {
    if (token == "WIDTH") in >> w;
    else if (token == "HEIGHT") in >> h;
    else if (token == "DEPTH") in >> depth;
  }
  in.get();
  std::vector<uint8_t> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<uint8_t> out;
  for (size_t i = 0; i + depth <= raw.size() && depth > 0; i += depth) {
    out.insert(out.end(), raw.begin() + i, raw.begin() + i + 3);
    out.push_back(depth == 4 ? raw[i + 3] : 255);
  }
  return out;
}

// A binary PPM (P6) file's pixels with alpha 255.
std::vector<uint8_t> ReadPpm(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int w, h, maxval;
  in >> magic >> w >> h >> maxval;
  in.get();
  std::vector<uint8_t> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 3 <= raw.size(); i += 3) {
    out.insert(out.end(), raw.begin() + i, raw.begin() + i + 3);
    out.push_back(255);
  }
  return out;
}

void WritePpm(const std::string& path, const SImage& image)
{
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << image.width << " " << image.height << "\n255\n";
  for (size_t i = 0; i < image.rgba.size(); i += 4)
    out.write(reinterpret_cast<const char*>(&image.rgba[i]), 3);
}

TEST_F(FrameworkImageLoaders, CjpegFileMatchesDjpeg)
{
  if (!HaveTool("cjpeg") || !HaveTool("djpeg"))
    GTEST_SKIP() << "cjpeg and djpeg (libjpeg-turbo-progs) are not installed";
  WritePpm(m_dir + "/src.ppm", Pattern(21, 13));
  ASSERT_EQ(std::system(("cjpeg -quality 80 -outfile " + m_dir + "/ref.jpg " + m_dir + "/src.ppm").c_str()), 0);
  ASSERT_EQ(std::system(("djpeg -pnm -outfile " + m_dir + "/ref.ppm " + m_dir + "/ref.jpg").c_str()), 0);
  auto data = Load(m_dir + "/ref.jpg");
  EXPECT_EQ(TopDown(*data), ReadPpm(m_dir + "/ref.ppm"));
}

TEST_F(FrameworkImageLoaders, CwebpFileMatchesDwebp)
{
  if (!HaveTool("cwebp") || !HaveTool("dwebp"))
    GTEST_SKIP() << "cwebp and dwebp (webp) are not installed";
  WritePpm(m_dir + "/src.ppm", Pattern(21, 13));
  ASSERT_EQ(std::system(("cwebp -quiet -q 70 " + m_dir + "/src.ppm -o " + m_dir + "/ref.webp").c_str()), 0);
  ASSERT_EQ(std::system(("dwebp -quiet " + m_dir + "/ref.webp -pam -o " + m_dir + "/ref.pam").c_str()), 0);
  int w, h;
  const std::vector<uint8_t> reference = ReadPam(m_dir + "/ref.pam", w, h);
  auto data = Load(m_dir + "/ref.webp");
  EXPECT_EQ(data->imageWidth, w);
  EXPECT_EQ(TopDown(*data), reference);
}

} // namespace
