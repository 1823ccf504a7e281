#pragma once
#include <map>
#include <string>
#include <vector>

#include "Tools/Font/FntWriter.h"
#include "Tools/Font/VefoWriter.h"

namespace Tools {

// What a bitmap font is baked from: an outline font file (TrueType or
// OpenType, read with FreeType), the pixel size and the characters.
struct SFontBake {
  std::string face;
  // Faces that give the characters the face lacks, tried in order; bitmap
  // fonts only.
  std::vector<std::string> fallbacks;
  int pixelSize = 16;
  // Characters no face has are left out (the engine shows them as boxes),
  // unless the font must be complete: then they fail the bake.
  std::u32string characters;
  bool complete = false;
  // Where each character of a text was first met ("file: line"), to name the
  // text a missing character comes from.
  std::map<char32_t, std::string> origins;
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
//   sheet embedded|bmp          fallback <font file>  complete
// Relative paths are taken from baseDir. Printable ASCII is always included.
bool ParseFontBake(const std::string& text, const std::string& baseDir, SFontBake& bake, std::string& error);

// Every distinct character of UTF-8 text, added to the set.
void CollectCharacters(const std::string& utf8, std::u32string& characters);

} // namespace Tools
