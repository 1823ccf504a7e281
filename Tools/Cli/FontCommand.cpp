#include "Tools/Cli/Commands.h"
#include "Tools/Font/FontBaker.h"
#include "Tools/Image/BmpWriter.h"

#include <cstdio>
#include <filesystem>
#include <string>

// srtool font <description> <out.fnt>
int RunFont(int argc, char** argv)
{
  if (argc != 3)
    return 2;
  std::string text;
  if (!ReadInput("font", argv[1], text))
    return 1;
  Tools::SFontBake bake;
  Tools::SFntFile font;
  std::string error;
  const std::string baseDir = std::filesystem::path(argv[1]).parent_path().string();
  if (!Tools::ParseFontBake(text, baseDir.empty() ? "." : baseDir, bake, error) ||
      !Tools::BakeFont(bake, font, error)) {
    std::fprintf(stderr, "srtool font: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const std::string out = argv[2];
  if (!Tools::WriteFileBytes(out, Tools::MakeFnt(font), error) ||
      (bake.bmpSheet && !Tools::WriteFileBytes(out + ".BMP", Tools::MakeBmp(Tools::CoverageImage(font), 32), error))) {
    std::fprintf(stderr, "srtool font: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
