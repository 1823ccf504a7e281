/*
 * Parses a font description, bakes it and writes the result, with the output's extension choosing
 * between the vector and the .fnt form. Parsing, baking and writing each stop the command with
 * status 1 on failure.
 */
#include "Tools/Cli/Commands.h"
#include "Tools/Font/FontBaker.h"
#include "Tools/Image/BmpWriter.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

bool IsVefo(const std::string& path)
{
  std::string extension = std::filesystem::path(path).extension().string();
  // The cast keeps negative char values out of tolower, which is undefined for them.
  for (char& c : extension)
    c = char(std::tolower(uint8_t(c)));
  return extension == ".vefo";
}

} // namespace

// srtool font <description> <out.fnt | out.vefo>
int RunFont(int argc, char** argv)
{
  if (argc != 3)
    return 2;
  std::string text;
  if (!ReadInput("font", argv[1], text))
    return 1;
  Tools::SFontBake bake;
  Tools::SFntFile font;
  Tools::SVefoFont vectorFont;
  std::string error;
  const std::string out = argv[2];
  const bool vefo = IsVefo(out);
  // A description named without a folder has an empty parent, replaced by "." below.
  const std::string baseDir = std::filesystem::path(argv[1]).parent_path().string();
  if (!Tools::ParseFontBake(text, baseDir.empty() ? "." : baseDir, bake, error) ||
      !(vefo ? Tools::BakeVectorFont(bake, vectorFont, error) : Tools::BakeFont(bake, font, error))) {
    std::fprintf(stderr, "srtool font: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (vefo) {
    if (!Tools::WriteFileBytes(out, Tools::MakeVefo(vectorFont), error)) {
      std::fprintf(stderr, "srtool font: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  // The sheet's name is added to the whole output name, so "a.fnt" gives "a.fnt.BMP"; it is
  // written only after the font.
  if (!Tools::WriteFileBytes(out, Tools::MakeFnt(font), error) ||
      (bake.bmpSheet && !Tools::WriteFileBytes(out + ".BMP", Tools::MakeBmp(Tools::CoverageImage(font), 32), error))) {
    std::fprintf(stderr, "srtool font: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
