// srtool's image writers: each reads an image source (an SVG or netpbm file,
// or "solid:WxH:RRGGBBAA") and writes one of the game's image formats.
#include "Tools/Cli/Commands.h"
#include "Tools/Image/BmpWriter.h"
#include "Tools/Image/DctzWriter.h"
#include "Tools/Image/JpegWriter.h"
#include "Tools/Image/MptWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Options come first, then the source and the output path. Each handler
// takes the option (and its value when it needs one); false is a usage error.
struct SArgs {
  std::vector<std::string> options;
  std::string source, out;
};

// Takes the last two arguments as source and output whatever they look like, and leaves those
// before them as options. argc counts the subcommand's name, so 3 means no options at all.
bool Split(int argc, char** argv, SArgs& args)
{
  if (argc < 3)
    return false;
  for (int i = 1; i < argc - 2; ++i)
    args.options.push_back(argv[i]);
  args.source = argv[argc - 2];
  args.out = argv[argc - 1];
  return true;
}

// Base 0 lets strtol read "0x101" as 257 and "010" as 8. ok is only ever lowered, so a caller must
// start it as true.
long Number(const std::string& text, bool& ok)
{
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 0);
  ok = ok && !text.empty() && *end == '\0';
  return value;
}

// Parses options, reads the source and writes what make returns.
int Run(const char* name, int argc, char** argv,
        const std::function<bool(const std::vector<std::string>&, size_t&)>& option,
        const std::function<std::vector<uint8_t>(const Tools::SImage&)>& make)
{
  SArgs args;
  if (!Split(argc, argv, args))
    return 2;
  // The handler gets i by reference and moves it onto a value it uses. For "--bits 24" it enters
  // with 0 and leaves with 1, so the loop goes on at 2.
  for (size_t i = 0; i < args.options.size(); ++i)
    if (!option(args.options, i))
      return 2;
  Tools::SImage image;
  std::string error;
  // make may throw, as the MPT one does for an unknown entry; that becomes a message and status 1.
  // The output is opened only after make returns, so a failure before then leaves an old file as
  // it was.
  try {
    if (!Tools::ReadImageSource(args.source, image, error) || !Tools::WriteFileBytes(args.out, make(image), error)) {
      std::fprintf(stderr, "srtool %s: %s\n", name, error.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "srtool %s: %s\n", name, e.what());
    return 1;
  }
  return 0;
}

// The value after option i, or false when there is none.
bool Value(const std::vector<std::string>& o, size_t& i, long& value)
{
  // i moves only when a value follows, and then even if it is not a number.
  if (i + 1 >= o.size())
    return false;
  bool ok = true;
  value = Number(o[++i], ok);
  return ok;
}

// MPT and DCTZ files keep a texture's rows as the loaders hand them on,
// bottom row first (as a BMP stores them); a source is read top row first.
Tools::SImage BottomRowFirst(const Tools::SImage& image)
{
  // The copy supplies the size and buffer, then every row is overwritten at 4 bytes a pixel. With
  // height 3, rows 0, 1 and 2 come from source rows 2, 1 and 0.
  Tools::SImage flipped = image;
  const size_t rowBytes = static_cast<size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y)
    std::memcpy(flipped.rgba.data() + y * rowBytes, image.rgba.data() + (image.height - 1 - y) * rowBytes, rowBytes);
  return flipped;
}

} // namespace

// The handlers write to locals that the second lambda reads by reference, which works because Run
// finishes all options before it calls make. The other commands here follow the same pattern.
int RunBmp(int argc, char** argv)
{
  long bits = 32;
  bool topDown = false;
  return Run("bmp", argc, argv,
      [&](const std::vector<std::string>& o, size_t& i) {
        if (o[i] == "--top-down")
          return topDown = true;
        // A known option with a value out of range is a usage error, just like an unknown option.
        return o[i] == "--bits" && Value(o, i, bits) && (bits == 8 || bits == 24 || bits == 32);
      },
      [&](const Tools::SImage& image) { return Tools::MakeBmp(image, static_cast<int>(bits), topDown); });
}

int RunMpt(int argc, char** argv)
{
  long version = 0x101;
  bool mipmaps = false;
  std::vector<std::string> tags;
  return Run("mpt", argc, argv,
      [&](const std::vector<std::string>& o, size_t& i) {
        if (o[i] == "--mipmaps")
          return mipmaps = true;
        // Tags are only collected here; an unknown one is found while building, so it gives status
        // 1 and not 2.
        if (o[i] == "--entry" && i + 1 < o.size()) {
          tags.push_back(o[++i]);
          return true;
        }
        return o[i] == "--version" && Value(o, i, version) && (version == 0x100 || version == 0x101);
      },
      [&](const Tools::SImage& source) {
        const Tools::SImage image = BottomRowFirst(source);
        if (tags.empty())
          tags.push_back("RGBS");
        std::vector<Tools::SMptEntry> entries;
        // Entries keep the order given on the command line, repeats included. DXT1 and DXT5 choose
        // the encoding but are both stored as DXTN, and only they use --mipmaps.
        for (const std::string& tag : tags) {
          if (tag == "RGBA")
            entries.push_back({tag, Tools::MakeMptRGBA(image, static_cast<uint16_t>(version))});
          else if (tag == "RGBZ")
            entries.push_back({tag, Tools::MakeMptRGBZ(image)});
          else if (tag == "RGBS")
            entries.push_back({tag, Tools::MakeMptRGBS(image)});
          else if (tag == "DCTZ")
            entries.push_back({tag, Tools::MakeDctzBody(image)});
          else if (tag == "DXT1" || tag == "DXT5")
            entries.push_back({"DXTN", Tools::MakeMptDXTN(Tools::EncodeDxtn(image, tag == "DXT1", mipmaps))});
          else
            throw std::invalid_argument("unknown entry " + tag + " (RGBA, RGBZ, RGBS, DCTZ, DXT1, DXT5)");
        }
        return Tools::MakeMpt(entries, static_cast<uint16_t>(version));
      });
}

int RunDctz(int argc, char** argv)
{
  Tools::SDctzOptions options;
  // Value writes a long, so the version is kept apart and narrowed only after its range has been
  // checked.
  long version = options.version;
  return Run("dctz", argc, argv,
      [&](const std::vector<std::string>& o, size_t& i) {
        if (o[i] == "--no-alpha") {
          options.hasAlpha = false;
          return true;
        }
        return o[i] == "--version" && Value(o, i, version) && version >= 0x100 && version <= 0x103;
      },
      [&](const Tools::SImage& image) {
        options.version = static_cast<uint16_t>(version);
        return Tools::MakeDctz(BottomRowFirst(image), options);
      });
}

int RunJpg(int argc, char** argv)
{
  long quality = 90;
  return Run("jpg", argc, argv,
      [&](const std::vector<std::string>& o, size_t& i) {
        return o[i] == "--quality" && Value(o, i, quality) && quality >= 1 && quality <= 100;
      },
      [&](const Tools::SImage& image) { return Tools::EncodeJpeg(image, static_cast<int>(quality)); });
}

int RunJpt(int argc, char** argv)
{
  Tools::SJptOptions options;
  long quality = options.quality;
  return Run("jpt", argc, argv,
      [&](const std::vector<std::string>& o, size_t& i) {
        if (o[i] == "--jpeg-alpha") {
          options.zlibAlpha = false;
          return true;
        }
        if (o[i] == "--no-extension") {
          // Dropping the extension turns zlib alpha off as well, whatever the order of the
          // options.
          options.headerExtension = false;
          options.zlibAlpha = false;
          return true;
        }
        return o[i] == "--quality" && Value(o, i, quality) && quality >= 1 && quality <= 100;
      },
      [&](const Tools::SImage& image) {
        options.quality = static_cast<int>(quality);
        return Tools::MakeJpt(image, options);
      });
}

int RunWebp(int argc, char** argv)
{
  long quality = 90;
  bool lossless = false;
  return Run("webp", argc, argv,
      [&](const std::vector<std::string>& o, size_t& i) {
        if (o[i] == "--lossless")
          return lossless = true;
        // 0 is allowed here, unlike for the JPEG commands, and the value is passed on even with
        // --lossless.
        return o[i] == "--quality" && Value(o, i, quality) && quality >= 0 && quality <= 100;
      },
      [&](const Tools::SImage& image) {
        return Tools::EncodeWebp(image, lossless, static_cast<float>(quality));
      });
}
