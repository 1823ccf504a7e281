#pragma once
#include <string>

#include "Tools/Font/FntWriter.h"
#include "Tools/Font/VefoWriter.h"

namespace Tools {

// What a bitmap font is baked from: an outline font file (TrueType or
// OpenType, read with FreeType), the pixel size and the characters.
struct SFontBake {
  std::string face;
  int pixelSize = 16;
  // Characters the face lacks are left out (the engine shows them as boxes).
  std::u32string characters;
  uint16_t version = 0x202; // 0x200 and later: the glyphs carry their codes
  bool bmpSheet = false;    // the sheet as "<file>.BMP" beside the file
};

// Renders every character into a power-of-two sheet of 4-bit coverage, with
// metrics in quarter pixels. False with a message when the face cannot be
// read.
bool BakeFont(const SFontBake& bake, SFntFile& out, std::string& error);
// The same characters as outlines (contours of lines and curves, closed) and
// the face's kerning pairs between them, in em units; the pixel size, version
// and sheet do not apply. Characters above U+FFFF are left out.
bool BakeVectorFont(const SFontBake& bake, SVefoFont& out, std::string& error);

// Reads a bake description, one "key value" per line ("#" starts a comment):
//   face <font file>            size <pixels>         version <0x200..0x202>
//   characters <UTF-8 text>     characters-from <file or folder of texts>
//   sheet embedded|bmp
// Relative paths are taken from baseDir. Printable ASCII is always included.
bool ParseFontBake(const std::string& text, const std::string& baseDir, SFontBake& bake, std::string& error);

// Every distinct character of UTF-8 text, added to the set.
void CollectCharacters(const std::string& utf8, std::u32string& characters);

} // namespace Tools
