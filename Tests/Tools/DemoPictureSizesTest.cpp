// The demo's pictures are drawn at the size their sources give them: no
// layout draws a texture more than 1.25 times its source's size on a
// 1280 x 720 screen (360 pixels to a layout unit), whether the source is an
// SVG or a netpbm file. The table of every texture against its largest drawn
// size is printed.
#include "Tools/Image/Image.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kPixelsPerUnit = 360;
constexpr double kMostMagnified = 1.25;

struct SDrawn {
  double width = 0, height = 0;
  std::string widthWhere, heightWhere;
};

// The source of a texture the layouts name: "<name>.<format>.svg" (or a
// netpbm file) below the layout directory's folder.
std::string FindSource(const fs::path& folder, const std::string& name, const std::string& format)
{
  if (!fs::is_directory(folder))
    return "";
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    for (const char* kind : {".svg", ".ppm", ".pam"})
      if (file == name + "." + format + kind)
        return entry.path().string();
  }
  return "";
}

std::vector<fs::path> Layouts(const fs::path& data)
{
  std::vector<fs::path> layouts;
  for (const auto& entry : fs::directory_iterator(data / "Layouts"))
    if (entry.path().extension() == ".2dl")
      layouts.push_back(entry.path());
  return layouts;
}

// Texture asset names are shared by every layout: a button's face names the
// texture its dialog's layout declares.
std::map<std::string, std::string> TextureSources(const fs::path& data)
{
  std::map<std::string, std::string> sources;
  for (const fs::path& layout : Layouts(data)) {
    tinyxml2::XMLDocument doc;
    EXPECT_EQ(doc.LoadFile(layout.c_str()), tinyxml2::XML_SUCCESS) << layout;
    const auto* resources = doc.RootElement() ? doc.RootElement()->FirstChildElement("Resources") : nullptr;
    for (auto* dir = resources ? resources->FirstChildElement("Directory") : nullptr; dir;
         dir = dir->NextSiblingElement("Directory"))
      for (auto* tex = dir->FirstChildElement("Texture"); tex; tex = tex->NextSiblingElement("Texture")) {
        std::string format = tex->Attribute("Format", nullptr) ? tex->Attribute("Format") : "";
        std::transform(format.begin(), format.end(), format.begin(), [](unsigned char c) { return std::tolower(c); });
        const std::string source = FindSource(data / dir->Attribute("Path", nullptr), tex->Attribute("FileName", nullptr), format);
        EXPECT_FALSE(source.empty()) << layout.filename() << ": no source for " << tex->Attribute("Name");
        sources[tex->Attribute("Name")] = source;
      }
  }
  return sources;
}

// Each texture source's largest drawn width and height over every layout's
// sprites, with the objects that draw them so.
std::map<std::string, SDrawn> DrawnSizes(const fs::path& data)
{
  const std::map<std::string, std::string> sources = TextureSources(data);
  std::map<std::string, SDrawn> drawn;
  for (const fs::path& layout : Layouts(data)) {
    tinyxml2::XMLDocument doc;
    doc.LoadFile(layout.c_str());
    const auto* objects = doc.RootElement() ? doc.RootElement()->FirstChildElement("Objects") : nullptr;
    for (auto* object = objects ? objects->FirstChildElement("Object") : nullptr; object;
         object = object->NextSiblingElement("Object")) {
      const auto* props = object->FirstChildElement("Properties");
      const auto* size = props ? props->FirstChildElement("Size") : nullptr;
      const auto* asset = object->FirstChildElement("ImageSource");
      asset = asset ? asset->FirstChildElement("Properties") : nullptr;
      asset = asset ? asset->FirstChildElement("Asset") : nullptr;
      if (!size || !size->GetText() || !asset || !asset->GetText())
        continue;
      const auto source = sources.find(asset->GetText());
      EXPECT_NE(source, sources.end()) << layout.filename() << ": no texture " << asset->GetText();
      if (source == sources.end())
        continue;
      double w = 0, h = 0, sx = 1, sy = 1;
      std::sscanf(size->GetText(), "%lf;%lf", &w, &h);
      if (const auto* scale = props->FirstChildElement("Scale"); scale && scale->GetText())
        std::sscanf(scale->GetText(), "%lf;%lf", &sx, &sy);
      const std::string where = layout.filename().string() + ": " + object->Attribute("Name");
      SDrawn& d = drawn[source->second];
      if (w * sx * kPixelsPerUnit > d.width)
        d.width = w * sx * kPixelsPerUnit, d.widthWhere = where;
      if (h * sy * kPixelsPerUnit > d.height)
        d.height = h * sy * kPixelsPerUnit, d.heightWhere = where;
    }
  }
  return drawn;
}

TEST(DemoPictures, NoSvgPictureIsDrawnMagnifiedMoreThanAQuarter)
{
  const fs::path data = fs::path(SR_SOURCE_DIR) / "Content" / "Data";
  const std::map<std::string, SDrawn> drawn = DrawnSizes(data);
  ASSERT_FALSE(drawn.empty());
  int svgs = 0;
  for (const auto& [source, d] : drawn) {
    if (source.empty())
      continue;
    Tools::SImage image;
    std::string error;
    ASSERT_TRUE(Tools::ReadImageSource(source, image, error)) << error;
    const bool svg = fs::path(source).extension() == ".svg";
    std::printf("%-52s %5d x %-5d drawn up to %6.1f x %-6.1f%s\n",
                fs::relative(source, data).c_str(), image.width, image.height, d.width, d.height,
                svg ? "" : "  (old-style netpbm)");
    svgs += svg;
    EXPECT_LE(d.width, image.width * kMostMagnified) << source << " is drawn " << d.width << " wide by "
                                                     << d.widthWhere;
    EXPECT_LE(d.height, image.height * kMostMagnified) << source << " is drawn " << d.height << " high by "
                                                       << d.heightWhere;
  }
  EXPECT_GT(svgs, 0);
}

} // namespace
