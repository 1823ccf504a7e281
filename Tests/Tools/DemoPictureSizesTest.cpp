// The demo's pictures are drawn at the size their sources give them: no
// layout draws a texture more than 1.25 times its source's size on a
// 1280 x 720 screen (360 pixels to a layout unit), whether the source is an
// SVG or a netpbm file. The table of every texture against its largest drawn
// size is printed. A Spine atlas page is an SVG too, and none of its regions
// is drawn more than 1.25 times its size by its skeleton's attachments.
#include "Tools/Image/Image.h"
#include "Tools/Spine/DemoSkeletons.h"
#include "Tools/Spine/GuestSkeleton.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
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

// Kitchen pictures drawn texel for pixel: linear filtering of a picture whose
// pixel centres fall on its texel centres reads whole texels, which the
// rasterizer draws point-sampled at a third of the cost. Every sprite of a
// kitchen layout ("NN_Location.2dl") drawn within a few percent of its SVG's
// size, and every one covering a fiftieth of the screen or more, is drawn at
// exactly that size with its corners on whole pixels of a 1280 x 720 screen.
// A sprite's Offset is its centre, y up from the screen's centre (kitchen
// sprites have no parent, anchor, pivot, angle or scale); items dragged under
// the pointer are placed by the game. The table of every kitchen sprite is
// printed.
constexpr double kKitchenNearSourceSize = 0.05;
constexpr double kKitchenLargeShare = 1.0 / 50;

TEST(DemoPictures, KitchenPicturesAtTheirSizeAreDrawnTexelForPixel)
{
  const fs::path data = fs::path(SR_SOURCE_DIR) / "Content" / "Data";
  const std::map<std::string, std::string> sources = TextureSources(data);
  std::map<std::string, std::pair<int, int>> sourceSizes;
  int checked = 0, large = 0;
  for (const fs::path& layout : Layouts(data)) {
    const std::string file = layout.filename().string();
    if (file.size() != 15 || !std::isdigit(static_cast<unsigned char>(file[0])) ||
        !std::isdigit(static_cast<unsigned char>(file[1])) || file.substr(2) != "_Location.2dl")
      continue;
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.LoadFile(layout.c_str()), tinyxml2::XML_SUCCESS) << layout;
    const auto* objects = doc.RootElement() ? doc.RootElement()->FirstChildElement("Objects") : nullptr;
    for (auto* object = objects ? objects->FirstChildElement("Object") : nullptr; object;
         object = object->NextSiblingElement("Object")) {
      const auto* props = object->FirstChildElement("Properties");
      const auto* asset = object->FirstChildElement("ImageSource");
      asset = asset ? asset->FirstChildElement("Properties") : nullptr;
      asset = asset ? asset->FirstChildElement("Asset") : nullptr;
      const auto* size = props ? props->FirstChildElement("Size") : nullptr;
      if (!object->Attribute("Type", "Sprite2D") || !size || !size->GetText() || !asset || !asset->GetText())
        continue;
      const std::string where = file + ": " + (object->Attribute("Name") ? object->Attribute("Name") : "");
      for (const char* transform :
           {"UpLink", "AnchorType", "PivotOffset", "Angle", "Scale", "UsePixelSize", "UseScalePolicy"})
        EXPECT_FALSE(props->FirstChildElement(transform)) << where << " has a " << transform;
      const auto* part = props->FirstChildElement("ApparatusPart");
      if (part && part->GetText() && std::strcmp(part->GetText(), "DragableItem") == 0)
        continue;
      const auto source = sources.find(asset->GetText());
      if (source == sources.end() || fs::path(source->second).extension() != ".svg")
        continue;
      auto known = sourceSizes.find(source->second);
      if (known == sourceSizes.end()) {
        Tools::SImage image;
        std::string error;
        ASSERT_TRUE(Tools::ReadImageSource(source->second, image, error)) << error;
        known = sourceSizes.emplace(source->second, std::pair{image.width, image.height}).first;
      }
      const auto [texelsX, texelsY] = known->second;
      double w = 0, h = 0, x = 0, y = 0;
      std::sscanf(size->GetText(), "%lf;%lf", &w, &h);
      if (const auto* offset = props->FirstChildElement("Offset"); offset && offset->GetText())
        std::sscanf(offset->GetText(), "%lf;%lf", &x, &y);
      w *= kPixelsPerUnit, h *= kPixelsPerUnit;
      const double left = 640 + x * kPixelsPerUnit - w / 2, top = 360 - y * kPixelsPerUnit - h / 2;
      const double share = w * h / (1280.0 * 720.0);
      const bool near = std::abs(w / texelsX - 1) < kKitchenNearSourceSize &&
                        std::abs(h / texelsY - 1) < kKitchenNearSourceSize;
      // Within a float's rounding, far below what the rasterizer's weights
      // resolve.
      auto zero = [](double v) { return std::abs(v) < 1e-3; };
      const bool texelForPixel = zero(w - texelsX) && zero(h - texelsY) && zero(left - std::round(left)) &&
                                 zero(top - std::round(top));
      std::printf("%-38s %-30s %5d x %-4d drawn %7.2f x %-7.2f at %8.2f, %-7.2f %5.2f%%  %s\n", where.c_str(),
                  fs::path(source->second).filename().c_str(), texelsX, texelsY, w, h, left, top, share * 100,
                  texelForPixel ? "texel for pixel" : near || share >= kKitchenLargeShare ? "FILTERED" : "scaled");
      if (!near && share < kKitchenLargeShare)
        continue;
      ++checked;
      large += share >= kKitchenLargeShare;
      EXPECT_TRUE(texelForPixel) << where << " draws its " << texelsX << " x " << texelsY << " picture " << w << " x "
                                 << h << " at " << left << ", " << top;
    }
  }
  EXPECT_GT(checked, 0);
  EXPECT_GT(large, 0);
}

// Spine atlas pages: a region is drawn at its attachments' width and height
// times their scale and their bones' (setup pose times the largest animated
// scale), in skeleton units of 720 / ReferenceHeight pixels (the side file's).
// A small JSON reader is enough for the skeleton files.
struct SPictureJson {
  double number = 0;
  std::string text;
  std::vector<SPictureJson> items;
  std::vector<std::pair<std::string, SPictureJson>> members;

  const SPictureJson* Find(const std::string& key) const
  {
    for (const auto& [name, value] : members)
      if (name == key)
        return &value;
    return nullptr;
  }
  double Number(const std::string& key, double fallback) const
  {
    const SPictureJson* value = Find(key);
    return value ? value->number : fallback;
  }
};

class CPictureJsonReader {
public:
  explicit CPictureJsonReader(const std::string& text) : m_text(text) {}

  bool Read(SPictureJson& out)
  {
    Skip();
    if (m_at >= m_text.size())
      return false;
    const char c = m_text[m_at];
    if (c == '"')
      return ReadString(out.text);
    if (c == '{' || c == '[') {
      ++m_at;
      const char end = c == '{' ? '}' : ']';
      for (Skip(); m_at < m_text.size() && m_text[m_at] != end; Skip()) {
        std::string key;
        if (c == '{' && !(ReadString(key) && Expect(':')))
          return false;
        SPictureJson value;
        if (!Read(value))
          return false;
        if (c == '{')
          out.members.emplace_back(key, std::move(value));
        else
          out.items.push_back(std::move(value));
        Skip();
        if (m_at < m_text.size() && m_text[m_at] == ',')
          ++m_at;
      }
      return Expect(end);
    }
    // A number, true, false or null: only numbers matter here.
    const size_t start = m_at;
    while (m_at < m_text.size() && !std::strchr(",]} \t\r\n", m_text[m_at]))
      ++m_at;
    out.number = std::atof(m_text.substr(start, m_at - start).c_str());
    return m_at > start;
  }

private:
  void Skip()
  {
    while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
      ++m_at;
  }
  bool Expect(char c)
  {
    Skip();
    if (m_at >= m_text.size() || m_text[m_at] != c)
      return false;
    ++m_at;
    return true;
  }
  bool ReadString(std::string& out)
  {
    if (!Expect('"'))
      return false;
    for (; m_at < m_text.size() && m_text[m_at] != '"'; ++m_at)
      out += m_text[m_at] == '\\' && m_at + 1 < m_text.size() ? m_text[++m_at] : m_text[m_at];
    return Expect('"');
  }

  const std::string& m_text;
  size_t m_at = 0;
};

struct SAtlasRegion {
  int width = 0, height = 0;
  int x = 0, y = 0;
  bool rotated = false;
  size_t page = 0;
};

struct SAtlasPage {
  std::string name;
  int width = 0, height = 0;
};

// The pages and region sizes of a Spine text atlas: a page's name follows a
// blank line, its header the name; a region is an unindented name, its
// fields indented below it.
void ReadAtlas(const std::string& text, std::vector<SAtlasPage>& pages, std::map<std::string, SAtlasRegion>& regions)
{
  std::istringstream in(text);
  std::string line;
  bool pageNext = true;
  SAtlasRegion* region = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) {
      pageNext = true;
      continue;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
      if (pageNext)
        pages.push_back({line}), region = nullptr;
      else if (!pages.empty())
        region = &regions[line], region->page = pages.size() - 1;
      pageNext = false;
      continue;
    }
    const std::string key = line.substr(line.find_first_not_of(" \t"), colon - line.find_first_not_of(" \t"));
    int a = 0, b = 0;
    std::sscanf(line.c_str() + colon + 1, "%d ,%d", &a, &b);
    if (!region && key == "size" && !pages.empty())
      pages.back().width = a, pages.back().height = b;
    else if (region && key == "size")
      region->width = a, region->height = b;
    else if (region && key == "xy")
      region->x = a, region->y = b;
    else if (region && key == "rotate")
      region->rotated = line.find("true", colon) != std::string::npos;
  }
}

// The skeleton beside an atlas: "<name>.json", or the description
// "<name>.json.<kind>" its writer turns into one at build time.
bool SkeletonBeside(const fs::path& atlas, std::string& json, std::string& error)
{
  fs::path skeleton = atlas;
  skeleton.replace_extension(".json");
  if (fs::exists(skeleton)) {
    std::ifstream in(skeleton, std::ios::binary);
    json.assign(std::istreambuf_iterator<char>(in), {});
    return true;
  }
  for (const auto& entry : fs::directory_iterator(atlas.parent_path())) {
    const std::string file = entry.path().filename().string(), stem = skeleton.filename().string() + ".";
    if (file.rfind(stem, 0) == 0) {
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string kind = file.substr(stem.size()), text(std::istreambuf_iterator<char>(in), {});
      std::vector<std::string> looks;
      if (kind != "guest")
        return Tools::MakeDemoSkeleton(kind, text, json, error);
      if (!Tools::ParseGuestDescription(text, looks, error))
        return false;
      json = Tools::GuestSkeletonText(looks);
      return true;
    }
  }
  error = "no skeleton beside " + atlas.string();
  return false;
}

// Each bone's largest scale: its setup scale times the largest its
// animations key, times its parent's.
std::map<std::string, std::pair<double, double>> BoneScales(const SPictureJson& skeleton)
{
  std::map<std::string, std::pair<double, double>> keyed;
  if (const SPictureJson* animations = skeleton.Find("animations"))
    for (const auto& [animation, timelines] : animations->members)
      if (const SPictureJson* bones = timelines.Find("bones"))
        for (const auto& [bone, timeline] : bones->members)
          if (const SPictureJson* keys = timeline.Find("scale"))
            for (const SPictureJson& key : keys->items) {
              auto& [x, y] = keyed.try_emplace(bone, 1.0, 1.0).first->second;
              x = std::max(x, std::abs(key.Number("x", 1)));
              y = std::max(y, std::abs(key.Number("y", 1)));
            }
  std::map<std::string, std::pair<double, double>> scales;
  if (const SPictureJson* bones = skeleton.Find("bones"))
    for (const SPictureJson& bone : bones->items) { // parents come first
      const std::string name = bone.Find("name") ? bone.Find("name")->text : "";
      auto [x, y] = keyed.count(name) ? keyed[name] : std::pair{1.0, 1.0};
      x *= std::abs(bone.Number("scaleX", 1)), y *= std::abs(bone.Number("scaleY", 1));
      if (const SPictureJson* parent = bone.Find("parent"); parent && scales.count(parent->text))
        x *= scales[parent->text].first, y *= scales[parent->text].second;
      scales[name] = {x, y};
    }
  return scales;
}

// One atlas's regions against their attachments' drawn sizes; `checked`
// counts the attachments.
void CheckAtlasRegions(const fs::path& data, const fs::path& atlasPath, int& checked)
{
  SCOPED_TRACE(fs::relative(atlasPath, data).string());
  std::vector<SAtlasPage> pages;
  std::map<std::string, SAtlasRegion> regions;
  {
    std::ifstream in(atlasPath, std::ios::binary);
    ReadAtlas(std::string(std::istreambuf_iterator<char>(in), {}), pages, regions);
  }
  ASSERT_FALSE(pages.empty());
  for (const SAtlasPage& page : pages) {
    // The page is an SVG drawn at the size the atlas gives it.
    const size_t dot = page.name.rfind('.');
    const std::string source = FindSource(atlasPath.parent_path(), page.name.substr(0, dot), page.name.substr(dot + 1));
    ASSERT_EQ(fs::path(source).extension(), ".svg") << page.name;
    Tools::SImage image;
    std::string error;
    ASSERT_TRUE(Tools::ReadImageSource(source, image, error)) << error;
    EXPECT_EQ(image.width, page.width) << page.name;
    EXPECT_EQ(image.height, page.height) << page.name;
  }
  // A region lies on its page: beyond it, it would read another picture's
  // texels or the page's padding. A rotated region lies across.
  for (const auto& [name, region] : regions) {
    const SAtlasPage& page = pages[region.page];
    const int across = region.rotated ? region.height : region.width, down = region.rotated ? region.width : region.height;
    EXPECT_TRUE(region.x >= 0 && region.y >= 0 && region.x + across <= page.width && region.y + down <= page.height)
        << name << " at " << region.x << "," << region.y << " runs off its " << page.width << " x " << page.height << " page";
  }

  std::string json, error;
  ASSERT_TRUE(SkeletonBeside(atlasPath, json, error)) << error;
  SPictureJson skeleton;
  ASSERT_TRUE(CPictureJsonReader(json).Read(skeleton)) << "the skeleton does not read";
  double pixelsPerUnit = 1;
  fs::path side = atlasPath;
  side.replace_extension(".xml");
  tinyxml2::XMLDocument doc;
  if (doc.LoadFile(side.c_str()) == tinyxml2::XML_SUCCESS && doc.RootElement())
    if (const auto* height = doc.RootElement()->FirstChildElement("ReferenceHeight"); height && height->GetText())
      pixelsPerUnit = 720.0 / std::atof(height->GetText());
  const auto scales = BoneScales(skeleton);
  std::map<std::string, std::string> slotBones;
  if (const SPictureJson* slots = skeleton.Find("slots"))
    for (const SPictureJson& slot : slots->items)
      slotBones[slot.Find("name")->text] = slot.Find("bone")->text;
  const SPictureJson* skins = skeleton.Find("skins");
  ASSERT_TRUE(skins);
  for (const SPictureJson& skin : skins->items) {
    const SPictureJson* attachments = skin.Find("attachments");
    if (!attachments)
      continue;
    for (const auto& [slot, named] : attachments->members)
      for (const auto& [attachmentName, attachment] : named.members) {
        const SPictureJson* type = attachment.Find("type");
        if (type && type->text != "region")
          continue;
        const std::string regionName = attachment.Find("path") ? attachment.Find("path")->text : attachmentName;
        const auto region = regions.find(regionName);
        ASSERT_NE(region, regions.end()) << slot << ": no region " << regionName;
        const auto bone = scales.find(slotBones[slot]);
        const auto [bx, by] = bone != scales.end() ? bone->second : std::pair{1.0, 1.0};
        const double w = attachment.Number("width", 0) * std::abs(attachment.Number("scaleX", 1)) * bx * pixelsPerUnit;
        const double h = attachment.Number("height", 0) * std::abs(attachment.Number("scaleY", 1)) * by * pixelsPerUnit;
        std::printf("%-34s %-16s %4d x %-4d drawn up to %6.1f x %-6.1f\n", fs::relative(atlasPath, data).c_str(),
                    regionName.c_str(), region->second.width, region->second.height, w, h);
        EXPECT_LE(w, region->second.width * kMostMagnified) << slot << ": " << regionName << " is drawn " << w << " wide";
        EXPECT_LE(h, region->second.height * kMostMagnified) << slot << ": " << regionName << " is drawn " << h << " high";
        ++checked;
      }
  }
}

TEST(DemoPictures, NoSpineAtlasRegionIsDrawnMagnifiedMoreThanAQuarter)
{
  const fs::path data = fs::path(SR_SOURCE_DIR) / "Content" / "Data";
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(data))
    if (entry.path().extension() == ".atlas")
      CheckAtlasRegions(data, entry.path(), checked);
  EXPECT_GT(checked, 0);
}

} // namespace
