/*
 * Bakes outline fonts into bitmap or vector fonts with FreeType. A text description is first
 * parsed into face paths, settings and a sorted set of characters, which either baker then takes.
 * The bitmap baker renders the glyphs, reduces them to 16 coverage levels and packs them on one
 * sheet; the vector baker keeps the outlines, scaled into each glyph's own box. Failures return
 * false with a message in error.
 */
#include "Tools/Font/FontBaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

namespace Tools {

namespace {

// Owns both handles. The face goes first, because closing the library also destroys the faces
// opened from it. A copy would release the same handles twice, so keep it as a local or behind a
// unique_ptr.
struct SFreeType {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~SFreeType()
  {
    if (face)
      FT_Done_Face(face);
    if (library)
      FT_Done_FreeType(library);
  }
};

// A rendered glyph between rendering and packing: left and top are the bitmap's offsets from the
// pen in pixels, top counted upwards from the baseline, and coverage holds levels 0 to 15.
struct SRendered {
  uint32_t code;
  int width, height, left, top;
  float advance;
  std::vector<uint8_t> coverage;
  int x = 0, y = 0; // place on the sheet
};

// 65 gives 128, 64 stays 64, and 0 or less gives 1.
int NextPowerOfTwo(int value)
{
  int p = 1;
  while (p < value)
    p *= 2;
  return p;
}

// Shelf packing; answers the sheet height used.
int Pack(std::vector<SRendered>& glyphs, int sheetWidth)
{
  // Pointers are sorted instead of the glyphs, so the vector keeps its order while x and y still
  // land in it.
  std::vector<SRendered*> order;
  for (SRendered& g : glyphs)
    order.push_back(&g);
  // With the tallest first, the first glyph of a shelf sets its height and little space is lost
  // below the others. The stable sort makes equal heights come out in the same order on each run.
  std::stable_sort(order.begin(), order.end(), [](const SRendered* a, const SRendered* b) { return a->height > b->height; });
  int x = 0, y = 0, shelf = 0;
  for (SRendered* g : order) {
    // One pixel is kept free after each glyph. On a sheet 64 wide, glyphs 20 wide go to x = 0, 21
    // and 42, where 42 + 21 = 63 still fits; the fourth opens a new shelf.
    if (x + g->width + 1 > sheetWidth) {
      x = 0;
      y += shelf + 1;
      shelf = 0;
    }
    g->x = x;
    g->y = y;
    x += g->width + 1;
    shelf = std::max(shelf, g->height);
  }
  return y + shelf;
}

bool OpenFace(const std::string& path, SFreeType& ft, std::string& error)
{
  // FreeType answers nonzero on failure. If just the face fails, the library handle is already in
  // ft and its destructor frees it.
  if (FT_Init_FreeType(&ft.library) || FT_New_Face(ft.library, path.c_str(), 0, &ft.face)) {
    error = "cannot read the font face " + path;
    return false;
  }
  return true;
}

// Encodes one code point. U+00E9 takes two bytes: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
std::string Utf8(char32_t code)
{
  std::string text;
  if (code < 0x80) {
    text += char(code);
  } else if (code < 0x800) {
    text += char(0xC0 | code >> 6);
    text += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += char(0xE0 | code >> 12);
    text += char(0x80 | (code >> 6 & 0x3F));
    text += char(0x80 | (code & 0x3F));
  } else {
    text += char(0xF0 | code >> 18);
    text += char(0x80 | (code >> 12 & 0x3F));
    text += char(0x80 | (code >> 6 & 0x3F));
    text += char(0x80 | (code & 0x3F));
  }
  return text;
}

// The message of a character that no face of a complete font has.
std::string MissingCharacter(const SFontBake& bake, char32_t code)
{
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", unsigned(code));
  std::string message = std::string("no face has the character ") + number + " \"" + Utf8(code) + "\"";
  // Only characters met through "characters-from" have an origin; for others the message ends
  // without it.
  const auto origin = bake.origins.find(code);
  if (origin != bake.origins.end())
    message += " of the text " + origin->second;
  return message;
}

// Collects one glyph's outline in font units, then maps it into its box.
struct SOutline {
  // 0 moves, 1 draws a line, 2 a conic and 3 a cubic curve, taking 1, 1, 2 and 3 entries of
  // points, so points can only be read in step with the commands.
  std::vector<uint8_t> commands;
  std::vector<FT_Vector> points;

  static SOutline* Of(void* user) { return static_cast<SOutline*>(user); }
  static int MoveTo(const FT_Vector* to, void* user) { return Of(user)->Add(0, {to}); }
  static int LineTo(const FT_Vector* to, void* user) { return Of(user)->Add(1, {to}); }
  static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) { return Of(user)->Add(2, {control, to}); }
  static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
  {
    return Of(user)->Add(3, {c1, c2, to});
  }
  int Add(uint8_t command, std::initializer_list<const FT_Vector*> vectors)
  {
    commands.push_back(command);
    for (const FT_Vector* v : vectors)
      points.push_back(*v);
    // Zero tells FreeType to go on; any other value would abort the decomposition.
    return 0;
  }
};

std::string Trimmed(const std::string& line)
{
  const size_t first = line.find_first_not_of(" \t");
  const size_t last = line.find_last_not_of(" \t\r");
  return first == std::string::npos ? "" : line.substr(first, last - first + 1);
}

} // namespace

bool BakeVectorFont(const SFontBake& bake, SVefoFont& out, std::string& error)
{
  if (!bake.fallbacks.empty()) {
    error = "fallback faces are for bitmap fonts";
    return false;
  }
  SFreeType ft;
  if (!OpenFace(bake.face, ft, error))
    return false;
  // Dividing by the em size makes metrics independent of the face's units; 2048 stands in when the
  // face gives none.
  const float em = float(ft.face->units_per_EM ? ft.face->units_per_EM : 2048);
  out = SVefoFont{};
  // Lines are laid out by the face's ascender and descender.
  out.fontBox[0] = float(ft.face->bbox.xMin) / em;
  out.fontBox[1] = float(ft.face->descender) / em;
  out.fontBox[2] = float(ft.face->bbox.xMax) / em;
  out.fontBox[3] = float(ft.face->ascender) / em;
  FT_Outline_Funcs funcs{};
  funcs.move_to = SOutline::MoveTo;
  funcs.line_to = SOutline::LineTo;
  funcs.conic_to = SOutline::ConicTo;
  funcs.cubic_to = SOutline::CubicTo;
  std::vector<std::pair<char32_t, FT_UInt>> indices;
  for (char32_t code : bake.characters) {
    // Codes above U+FFFF count as absent and are skipped here, even when the font must be
    // complete.
    const FT_UInt index = code <= 0xFFFF ? FT_Get_Char_Index(ft.face, FT_ULong(code)) : 0;
    if (!index && bake.complete && code <= 0xFFFF) {
      error = MissingCharacter(bake, code);
      return false;
    }
    // FT_LOAD_NO_SCALE keeps coordinates and advance in font units, which the divisions by em rely
    // on.
    if (!index || FT_Load_Glyph(ft.face, index, FT_LOAD_NO_SCALE) || ft.face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
      continue;
    FT_Outline& outline = ft.face->glyph->outline;
    SOutline collected;
    if (FT_Outline_Decompose(&outline, &funcs, &collected))
      continue;
    FT_BBox box{};
    FT_Outline_Get_CBox(&outline, &box);
    // A space has no points; its box becomes empty while its advance is still kept.
    if (outline.n_points == 0)
      box = FT_BBox{};
    SVefoGlyph glyph;
    glyph.code = uint32_t(code);
    glyph.left = float(box.xMin) / em;
    glyph.top = float(box.yMax) / em;
    glyph.width = float(box.xMax - box.xMin) / em;
    glyph.height = float(box.yMax - box.yMin) / em;
    glyph.advance = float(ft.face->glyph->advance.x) / em;
    glyph.commands = std::move(collected.commands);
    // Maps a coordinate to 0..32767 across the box, rounded to nearest: 200 in a box from 100 to
    // 300 gives (100 * 32767 + 100) / 200 = 16384. The product needs 64 bits, as FT_Pos can be 32
    // bits wide. A box without extent gives 0 instead of a division by zero.
    auto unit = [](FT_Pos value, FT_Pos low, FT_Pos high) {
      return high > low ? int16_t((int64_t(value - low) * 32767 + (high - low) / 2) / (high - low)) : int16_t(0);
    };
    for (const FT_Vector& v : collected.points) {
      glyph.points.push_back(unit(v.x, box.xMin, box.xMax));
      glyph.points.push_back(unit(v.y, box.yMin, box.yMax));
    }
    out.glyphs.push_back(std::move(glyph));
    indices.emplace_back(code, index);
  }
  if (out.glyphs.empty()) {
    error = "the face has none of the characters";
    return false;
  }
  // Tries every ordered pair of baked glyphs, so the time grows with the square of their number;
  // pairs without a shift are not stored.
  if (FT_HAS_KERNING(ft.face))
    for (const auto& [first, left] : indices)
      for (const auto& [second, right] : indices) {
        FT_Vector delta{};
        if (!FT_Get_Kerning(ft.face, left, right, FT_KERNING_UNSCALED, &delta) && delta.x)
          out.kerning.push_back(SVefoKerning{uint32_t(first), uint32_t(second), float(delta.x) / em});
      }
  return true;
}

// Adds the text's characters to those already there, leaving the result sorted and free of
// duplicates.
void CollectCharacters(const std::string& utf8, std::u32string& characters)
{
  std::set<char32_t> set(characters.begin(), characters.end());
  for (size_t i = 0; i < utf8.size();) {
    const uint8_t b = uint8_t(utf8[i]);
    // The lead byte gives the sequence length. A stray continuation byte gives 0 and, like a
    // sequence cut off by the end, is passed over one byte at a time.
    int length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (!length || i + length > utf8.size()) {
      ++i;
      continue;
    }
    // The shift masks off the length bits: for 0xC3 0xA9 the mask is 0x1F, leaving 3, and 3 << 6 |
    // 0x29 is 0xE9.
    char32_t code = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length; ++k)
      code = code << 6 | (uint8_t(utf8[i + k]) & 0x3F);
    i += length;
    // Control characters are dropped, so line breaks in the source texts do not ask for glyphs.
    if (code >= 32 && code != 0x7F)
      set.insert(code);
  }
  characters.assign(set.begin(), set.end());
}

bool BakeFont(const SFontBake& bake, SFntFile& out, std::string& error)
{
  if (bake.version < 0x200 || bake.version > 0x202) {
    error = "baked fonts are of version 0x200 to 0x202";
    return false;
  }
  // The face first, then its fallbacks; all at the pixel size, on the
  // face's own line.
  std::vector<std::unique_ptr<SFreeType>> faces;
  // The order is the priority: a character comes from the first face that has it.
  std::vector<std::string> paths{bake.face};
  paths.insert(paths.end(), bake.fallbacks.begin(), bake.fallbacks.end());
  for (const std::string& path : paths) {
    faces.push_back(std::make_unique<SFreeType>());
    if (!OpenFace(path, *faces.back(), error))
      return false;
    if (FT_Set_Pixel_Sizes(faces.back()->face, 0, FT_UInt(bake.pixelSize))) {
      error = path + " has no size " + std::to_string(bake.pixelSize);
      return false;
    }
  }
  const FT_Face main = faces.front()->face;
  // FreeType's scaled metrics count 64ths of a pixel. Just the main face's line is used, so
  // fallback glyphs share its baseline.
  const int ascender = int(main->size->metrics.ascender >> 6);
  const int lineHeight = int(main->size->metrics.height >> 6);

  std::vector<SRendered> glyphs;
  for (char32_t code : bake.characters) {
    FT_Face face = nullptr;
    for (const auto& candidate : faces)
      if (FT_Get_Char_Index(candidate->face, FT_ULong(code))) {
        face = candidate->face;
        break;
      }
    if (!face && bake.complete) {
      error = MissingCharacter(bake, code);
      return false;
    }
    if (!face || FT_Load_Char(face, FT_ULong(code), FT_LOAD_RENDER))
      continue;
    const FT_GlyphSlot slot = face->glyph;
    // The slot belongs to the face and is overwritten by the next load, so the pixels are copied
    // out within this pass.
    const FT_Bitmap& bitmap = slot->bitmap;
    SRendered g{uint32_t(code), int(bitmap.width), int(bitmap.rows), slot->bitmap_left, slot->bitmap_top,
                float(slot->advance.x) / 64.0f, {}};
    g.coverage.resize(size_t(g.width) * g.height);
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) {
        // Rows are pitch bytes apart, which can be more than the width.
        const uint8_t level = bitmap.buffer[y * bitmap.pitch + x];
        // Rounds 0..255 to 0..15: 255 gives 15 and 128 gives (1920 + 127) / 255 = 8.
        g.coverage[size_t(y) * g.width + x] = uint8_t((level * 15 + 127) / 255);
      }
    glyphs.push_back(std::move(g));
  }
  if (glyphs.empty()) {
    error = "the face has none of the characters";
    return false;
  }
  // Grouped by the low byte of the code, as the reader's buckets need.
  std::sort(glyphs.begin(), glyphs.end(), [](const SRendered& a, const SRendered& b) {
    // U+0141 therefore follows U+0041 directly and comes before U+0042.
    return (a.code & 0xFF) != (b.code & 0xFF) ? (a.code & 0xFF) < (b.code & 0xFF) : a.code < b.code;
  });

  // Doubles the width until the packed height no longer exceeds it, or until 4096 is reached. Each
  // attempt overwrites the glyphs' places, so those of the last one stand.
  int sheetWidth = 64, used = 0;
  for (;; sheetWidth *= 2) {
    used = Pack(glyphs, sheetWidth);
    if (used <= sheetWidth || sheetWidth >= 4096)
      break;
  }
  out = SFntFile{};
  out.version = bake.version;
  out.lineHeight = uint16_t(lineHeight * 4);
  out.noSheet = bake.bmpSheet;
  out.sheetWidth = sheetWidth;
  // At least 1, since a font of nothing but spaces uses no height.
  out.sheetHeight = NextPowerOfTwo(std::max(used, 1));
  out.coverage.assign(size_t(out.sheetWidth) * out.sheetHeight, 0);
  for (const SRendered& g : glyphs) {
    for (int y = 0; y < g.height; ++y)
      std::copy_n(g.coverage.begin() + ptrdiff_t(y) * g.width, g.width,
                  out.coverage.begin() + ptrdiff_t(g.y + y) * out.sheetWidth + g.x);
    SFntGlyph glyph;
    glyph.code = g.code;
    glyph.x = float(g.x * 4);
    glyph.y = float(g.y * 4);
    glyph.width = float(g.width * 4);
    glyph.height = float(g.height * 4);
    glyph.xOffset = float(g.left * 4);
    // Measured downwards from the top of the line: with the ascender at 20 and the glyph's top at
    // 14, the offset is 6 pixels or 24 quarters.
    glyph.yOffset = float((ascender - g.top) * 4);
    // Version 0x200 stores integers and the writer truncates, so rounding happens here: 7.4 pixels
    // are 29.6 quarters and become 30, not 29.
    glyph.advance = bake.version >= 0x201 ? g.advance * 4 : float(int(g.advance * 4 + 0.5f));
    out.glyphs.push_back(glyph);
  }
  return true;
}

bool ParseFontBake(const std::string& text, const std::string& baseDir, SFontBake& bake, std::string& error)
{
  namespace fs = std::filesystem;
  auto resolve = [&](const std::string& path) { return fs::path(path).is_absolute() ? fs::path(path) : fs::path(baseDir) / path; };
  std::string characters;
  // Printable ASCII is in the set whatever the description asks for.
  for (char c = 32; c < 127; ++c)
    characters += c;

  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#')
      continue;
    const size_t space = line.find_first_of(" \t", start);
    const std::string key = line.substr(start, space == std::string::npos ? std::string::npos : space - start);
    std::string value = space == std::string::npos ? "" : line.substr(line.find_first_not_of(" \t", space));
    // Drops the '\r' of files with Windows line ends, which would otherwise become part of a path
    // or keyword.
    while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
      value.pop_back();
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    if (key == "face") {
      bake.face = resolve(value).string();
    } else if (key == "fallback") {
      bake.fallbacks.push_back(resolve(value).string());
    } else if (key == "complete") {
      bake.complete = true;
    } else if (key == "size") {
      bake.pixelSize = std::atoi(value.c_str());
      if (bake.pixelSize < 1 || bake.pixelSize > 512)
        return fail("size must be 1 to 512 pixels");
    } else if (key == "version") {
      // Read as hexadecimal with or without the prefix, so "202" and "0x202" mean the same.
      const long version = std::strtol(value.c_str(), nullptr, 16);
      if (version < 0x200 || version > 0x202)
        return fail("version must be 0x200 to 0x202");
      bake.version = uint16_t(version);
    } else if (key == "characters") {
      characters += value;
    } else if (key == "characters-from") {
      const fs::path from = resolve(value);
      std::vector<fs::path> files;
      std::error_code ec;
      if (fs::is_directory(from, ec)) {
        for (const auto& entry : fs::recursive_directory_iterator(from, ec))
          if (entry.is_regular_file())
            files.push_back(entry.path());
        // Directory order is unspecified; sorting makes the recorded origins the same on each run.
        std::sort(files.begin(), files.end());
      } else if (fs::is_regular_file(from, ec)) {
        files.push_back(from);
      } else {
        return fail("no file or folder " + from.string());
      }
      for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string fileLine;
        for (int lineNumber = 1; std::getline(in, fileLine); ++lineNumber) {
          std::u32string met;
          CollectCharacters(fileLine, met);
          // emplace keeps an existing entry, so a character is reported at the first place it was
          // met.
          for (char32_t code : met)
            bake.origins.emplace(code, file.filename().string() + ":" + std::to_string(lineNumber) + ": " + Trimmed(fileLine));
          characters += fileLine;
          characters += '\n';
        }
      }
    } else if (key == "sheet") {
      if (value != "embedded" && value != "bmp")
        return fail("sheet is embedded or bmp");
      bake.bmpSheet = value == "bmp";
    } else {
      return fail("unknown key \"" + key + "\"");
    }
  }
  if (bake.face.empty()) {
    error = "no face given";
    return false;
  }
  // Replaces whatever the caller's bake held, unlike the fallbacks and origins, which are added
  // to.
  bake.characters.clear();
  CollectCharacters(characters, bake.characters);
  return true;
}

} // namespace Tools
