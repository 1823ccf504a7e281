// srtool sheet: pictures of the program's screens side by side in one PNG,
// each at half its size under its label, for a person to look over.
#include "Tools/Cli/Commands.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_easy_font.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// RGBA, four bytes a pixel, rows top to bottom without padding: pixel (x, y) starts at (y * width
// + x) * 4.
struct SPicture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

bool Load(const std::string& path, SPicture& picture)
{
  int channels = 0;
  // Asking for 4 channels makes stb expand grey or RGB files, so the size computed below holds for
  // them too.
  unsigned char* pixels = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4);
  if (!pixels)
    return false;
  picture.rgba.assign(pixels, pixels + size_t(picture.width) * size_t(picture.height) * 4);
  stbi_image_free(pixels);
  return true;
}

// The label in white, each of the font's pixels drawn as scale x scale.
void Print(SPicture& sheet, int x, int y, const std::string& text, int scale)
{
  // stb_easy_font emits 64 bytes per quad, so this buffer holds 1024 quads; the font stops adding
  // quads once it is full.
  static std::vector<char> quads(64 * 1024);
  unsigned char white[4] = {255, 255, 255, 255};
  const int count = stb_easy_font_print(0, 0, const_cast<char*>(text.c_str()), white, quads.data(), int(quads.size()));
  for (int q = 0; q < count; ++q) {
    // A vertex is x, y, z and a packed colour, 16 bytes or four floats. Vertex 0 is the top left
    // corner and vertex 2, at float 8, the bottom right. With x = 10 and scale 2, a quad from 3 to
    // 4 fills columns 16 and 17.
    const float* v = reinterpret_cast<const float*>(quads.data() + size_t(q) * 64);
    const int left = x + int(v[0] * float(scale)), top = y + int(v[1] * float(scale));
    const int right = x + int(v[8] * float(scale)), bottom = y + int(v[9] * float(scale));
    // Clipped to the sheet, because a long label can run past its right edge.
    for (int py = std::max(top, 0); py < std::min(bottom, sheet.height); ++py)
      for (int px = std::max(left, 0); px < std::min(right, sheet.width); ++px)
        std::memset(&sheet.rgba[(size_t(py) * size_t(sheet.width) + size_t(px)) * 4], 255, 4);
  }
}

} // namespace

int RunSheet(int argc, char** argv)
{
  int columns = 4;
  std::string skip;
  int i = 1;
  // Options come in pairs of name and value; the first argument without "--" ends them and is the
  // output path.
  for (; i + 1 < argc && argv[i][0] == '-' && argv[i][1] == '-'; i += 2) {
    if (std::strcmp(argv[i], "--columns") == 0)
      columns = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--skip") == 0)
      skip = argv[i + 1];
    else
      return 2;
  }
  if (columns < 1 || argc - i < 2)
    return 2;
  const std::string out = argv[i++];

  // Without --skip this stays 0 x 0, which no loaded picture equals, so nothing is left out.
  SPicture same;
  if (!skip.empty() && !Load(skip, same)) {
    std::fprintf(stderr, "sheet: cannot read %s\n", skip.c_str());
    return 1;
  }
  std::vector<std::pair<SPicture, std::string>> tiles;
  for (; i < argc; ++i) {
    // "<picture.png>=<label>"; without a label the file's name.
    std::string path = argv[i], label = argv[i];
    // The first '=' splits, so "a.png=x=1" gets the label "x=1" and a path cannot contain one.
    if (const size_t equals = path.find('='); equals != std::string::npos) {
      label = path.substr(equals + 1);
      path.resize(equals);
    }
    SPicture picture;
    if (!Load(path, picture)) {
      std::fprintf(stderr, "sheet: cannot read %s\n", path.c_str());
      // An unreadable picture costs just its own tile, while an unreadable --skip picture ends the
      // command.
      continue;
    }
    if (picture.width == same.width && picture.height == same.height && picture.rgba == same.rgba)
      continue;
    tiles.emplace_back(std::move(picture), label);
  }
  if (tiles.empty()) {
    std::fprintf(stderr, "sheet: no picture to lay out\n");
    return 1;
  }

  constexpr int kLabel = 28, kGap = 8;
  int tileWidth = 0, tileHeight = 0;
  for (const auto& [picture, label] : tiles) {
    tileWidth = std::max(tileWidth, picture.width / 2);
    tileHeight = std::max(tileHeight, picture.height / 2);
  }
  // Few tiles narrow the sheet: 3 tiles in 4 columns make one row of 3, and 9 tiles make (9 + 3) /
  // 4 = 3 rows. The check for no tiles above keeps this divisor from being 0.
  const int used = std::min(columns, int(tiles.size()));
  const int rows = (int(tiles.size()) + used - 1) / used;
  SPicture sheet;
  // A gap precedes every tile and one more closes the row: two tiles 100 wide give 2 * 108 + 8 =
  // 224.
  sheet.width = used * (tileWidth + kGap) + kGap;
  sheet.height = rows * (tileHeight + kLabel + kGap) + kGap;
  sheet.rgba.assign(size_t(sheet.width) * size_t(sheet.height) * 4, 0);
  // Zeroed colour with full alpha makes the background opaque black.
  for (size_t p = 3; p < sheet.rgba.size(); p += 4)
    sheet.rgba[p] = 255;
  for (size_t t = 0; t < tiles.size(); ++t) {
    const auto& [picture, label] = tiles[t];
    const int x0 = kGap + int(t % size_t(used)) * (tileWidth + kGap);
    const int y0 = kGap + int(t / size_t(used)) * (tileHeight + kLabel + kGap);
    Print(sheet, x0, y0 + 4, label, 2);
    // Each pixel the mean of the picture's 2 x 2.
    for (int y = 0; y < picture.height / 2; ++y)
      for (int x = 0; x < picture.width / 2; ++x)
        for (int c = 0; c < 4; ++c) {
          // Four bytes add up to at most 1020, hence the int. An odd last row or column is dropped
          // by the halved loop bounds, which also keeps 2 * y + 1 inside the picture.
          int sum = 0;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
              sum += picture.rgba[(size_t(2 * y + dy) * size_t(picture.width) + size_t(2 * x + dx)) * 4 + size_t(c)];
          sheet.rgba[(size_t(y0 + kLabel + y) * size_t(sheet.width) + size_t(x0 + x)) * 4 + size_t(c)] =
              static_cast<unsigned char>(sum / 4);
        }
  }
  if (!stbi_write_png(out.c_str(), sheet.width, sheet.height, 4, sheet.rgba.data(), sheet.width * 4)) {
    std::fprintf(stderr, "sheet: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("sheet: %zu pictures in %s\n", tiles.size(), out.c_str());
  return 0;
}
