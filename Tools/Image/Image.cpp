/*
 * Turns a source string into an RGBA picture and supplies the byte-append and zlib helpers the
 * image writers use. ReadImageSource picks a reader from the string's form; the readers here
 * report failure by returning false with a message in error, whereas Deflate throws. The netpbm
 * reader takes header words through Token and then reads pixels from the same stream, so how much
 * Token consumes matters.
 */
#include "Tools/Image/Image.h"

#include "Tools/ByteOut.h"
#include "Tools/Image/SvgRasterizer.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <zlib.h>

namespace Tools {

namespace {

bool ReadSolid(const std::string& spec, SImage& image, std::string& error)
{
  int w = 0, h = 0;
  unsigned colour = 0;
  char end = 0;
  // Three conversions mean that nothing follows the colour, as %c would have made a fourth. The
  // length test then demands exactly eight characters after the last colon: "solid:4x4:FF"
  // converts three values but is 12 characters long, not 18, and is refused.
  if (std::sscanf(spec.c_str(), "solid:%dx%d:%8x%c", &w, &h, &colour, &end) != 3 || w <= 0 || h <= 0 ||
      spec.size() != spec.find_last_of(':') + 9) {
    error = "bad solid source \"" + spec + "\" (want solid:WxH:RRGGBBAA)";
    return false;
  }
  image = SImage(w, h);
  for (size_t i = 0; i < image.rgba.size(); i += 4)
    for (int c = 0; c < 4; ++c)
      image.rgba[i + c] = static_cast<uint8_t>(colour >> (24 - 8 * c));
  return true;
}

// Skips whitespace and '#' comments of a netpbm header.
std::string Token(std::istream& in)
{
  std::string token;
  for (int c; (c = in.get()) != EOF;) {
    if (c == '#') {
      while ((c = in.get()) != EOF && c != '\n') {}
      continue;
    }
    if (std::isspace(c)) {
      // Only the one whitespace character that ends the token is consumed, so in a P6 file the
      // byte after it is the first sample, even if its value is that of a space.
      if (!token.empty())
        break;
      continue;
    }
    token += static_cast<char>(c);
  }
  return token;
}

bool ReadNetpbm(const std::string& path, SImage& image, std::string& error)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  const std::string magic = Token(in);
  int w = 0, h = 0, maxval = 0, depth = 3;
  if (magic == "P3" || magic == "P6") {
    w = std::atoi(Token(in).c_str());
    h = std::atoi(Token(in).c_str());
    maxval = std::atoi(Token(in).c_str());
  } else if (magic == "P7") {
    for (std::string t = Token(in); t != "ENDHDR"; t = Token(in)) {
      // An empty token means the stream has ended; without this test the loop would never finish.
      if (t.empty()) {
        error = path + ": PAM header without ENDHDR";
        return false;
      }
      if (t == "TUPLTYPE") Token(in);
      else if (t == "WIDTH") w = std::atoi(Token(in).c_str());
      else if (t == "HEIGHT") h = std::atoi(Token(in).c_str());
      else if (t == "DEPTH") depth = std::atoi(Token(in).c_str());
      else if (t == "MAXVAL") maxval = std::atoi(Token(in).c_str());
    }
  } else {
    error = path + ": not a P3, P6 or P7 netpbm file";
    return false;
  }
  if (w <= 0 || h <= 0 || maxval != 255 || (depth != 3 && depth != 4)) {
    error = path + ": want a positive size, MAXVAL 255 and 3 or 4 channels";
    return false;
  }
  // From here on a failed read leaves image resized and partly filled.
  image = SImage(w, h);
  const size_t count = static_cast<size_t>(w) * h;
  for (size_t i = 0; i < count; ++i) {
    uint8_t px[4] = {0, 0, 0, 255};
    for (int c = 0; c < depth; ++c) {
      int v;
      if (magic == "P3") {
        const std::string t = Token(in);
        // A missing text sample becomes -1, so it fails the range check just as the negative EOF
        // from get() does.
        v = t.empty() ? -1 : std::atoi(t.c_str());
      } else {
        v = in.get();
      }
      if (v < 0 || v > 255) {
        error = path + ": pixel data ends early or is out of range";
        return false;
      }
      px[c] = static_cast<uint8_t>(v);
    }
    std::memcpy(image.rgba.data() + 4 * i, px, 4);
  }
  return true;
}

} // namespace

// The suffix test is case-sensitive, so a name ending in .SVG goes to the netpbm reader.
bool ReadImageSource(const std::string& source, SImage& image, std::string& error)
{
  if (source.rfind("solid:", 0) == 0)
    return ReadSolid(source, image, error);
  if (source.size() > 4 && source.compare(source.size() - 4, 4, ".svg") == 0)
    return RasterizeSvg(source, image, error);
  return ReadNetpbm(source, image, error);
}

void PutU8(std::vector<uint8_t>& out, unsigned value) { out.push_back(static_cast<uint8_t>(value)); }

void PutU16(std::vector<uint8_t>& out, unsigned value)
{
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// data must not point into out, since the insert may reallocate it.
void PutBytes(std::vector<uint8_t>& out, const void* data, size_t size)
{
  const auto* p = static_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + size);
}

std::vector<uint8_t> Deflate(const void* data, size_t size)
{
  // compressBound gives the worst-case size. compress2 takes it as the capacity and replaces it
  // with the real length, which then trims the vector.
  uLongf packed = compressBound(static_cast<uLong>(size));
  std::vector<uint8_t> out(packed);
  if (compress2(out.data(), &packed, static_cast<const Bytef*>(data), static_cast<uLong>(size),
                Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("zlib compression failed");
  out.resize(packed);
  return out;
}

} // namespace Tools
