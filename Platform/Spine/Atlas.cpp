/*
 * Turns atlas text into pages and named regions and computes where each region lies in its page's
 * texture. Parse reads line by line, with a blank line announcing that the next name is a page,
 * and calls the host's texture hook for a page once its lines are read. FinishRegion runs after
 * all of that, because it needs the image sizes the hook fills in. ToPageUV then maps points of
 * the unstripped image onto the packed rectangle.
 */
#include "Platform/Spine/Atlas.h"

#include "Platform/Spine/SpineHooks.h"

#include <cstdlib>
#include <sstream>

namespace Platform::Spine {

namespace {

// Also strips the carriage return that getline leaves on lines ending in CR LF; without that a
// blank line would not be seen as empty.
std::string Trim(const std::string& text)
{
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos)
    return {};
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// "a, b, c" → up to four integers; returns how many were read.
int ReadInts(const std::string& value, int* out, int maximum)
{
  int count = 0;
  const char* cursor = value.c_str();
  while (count < maximum && *cursor) {
    char* end = nullptr;
    long number = std::strtol(cursor, &end, 10);
    // strtol did not move, so no number starts here. "12, x" yields 1, and callers that require a
    // count of 2 then ignore the line.
    if (end == cursor)
      break;
    out[count++] = static_cast<int>(number);
    cursor = end;
    while (*cursor == ' ' || *cursor == ',' || *cursor == '\t')
      ++cursor;
  }
  return count;
}

std::string DirectoryOf(const std::string& path)
{
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

std::unique_ptr<Atlas> Atlas::CreateFromFile(const std::string& path, void* hostObject)
{
  const Hooks& hooks = GetHooks();
  std::optional<std::string> text = hooks.readFile ? hooks.readFile(path) : std::nullopt;
  if (!text) {
    Warn("cannot read atlas %s", path.c_str());
    return nullptr;
  }
  return CreateFromText(*text, DirectoryOf(path), hostObject);
}

std::unique_ptr<Atlas> Atlas::CreateFromText(const std::string& text, const std::string& directory,
                                             void* hostObject)
{
  std::unique_ptr<Atlas> atlas(new Atlas(hostObject));
  if (!atlas->Parse(text, directory))
    return nullptr;
  return atlas;
}

Atlas::~Atlas()
{
  const Hooks& hooks = GetHooks();
  // The hook runs while the pages still exist, and it gets every page, including those whose image
  // was missing.
  for (auto& page : m_pages)
    if (hooks.disposePageTexture)
      hooks.disposePageTexture(*page);
}

bool Atlas::Parse(const std::string& text, const std::string& directory)
{
  std::istringstream lines(text);
  std::string raw;
  AtlasPage* page = nullptr;
  AtlasRegion* region = nullptr;
  bool expectPage = true;
  int lineNumber = 0;

  // Called when the next page begins or the text ends, so the hook sees the page's size and pma
  // lines already applied.
  auto finishPage = [&]() {
    if (!page)
      return;
    const Hooks& hooks = GetHooks();
    std::string path = directory.empty() ? page->name : directory + "/" + page->name;
    if (hooks.createPageTexture)
      hooks.createPageTexture(*page, path);
  };

  while (std::getline(lines, raw)) {
    ++lineNumber;
    std::string line = Trim(raw);
    if (line.empty()) {
      expectPage = true;
      region = nullptr;
      continue;
    }
    size_t colon = line.find(':');
    // A line without a colon is a name. The first one in the text is always a page because
    // expectPage starts true, so each region has a non-null page, which FinishRegion relies on.
    if (colon == std::string::npos) {
      if (expectPage) {
        finishPage();
        m_pages.push_back(std::make_unique<AtlasPage>());
        page = m_pages.back().get();
        page->atlas = this;
        page->name = line;
        expectPage = false;
        region = nullptr;
      } else {
        m_regions.push_back(std::make_unique<AtlasRegion>());
        region = m_regions.back().get();
        region->name = line;
        region->page = page;
      }
      continue;
    }
    if (!page) {
      Warn("atlas line %d: property before any page", lineNumber);
      return false;
    }
    expectPage = false;
    std::string key = Trim(line.substr(0, colon));
    std::string value = Trim(line.substr(colon + 1));
    int numbers[4] = {};
    if (!region) {
      if (key == "size" && ReadInts(value, numbers, 2) == 2) {
        page->declaredWidth = numbers[0];
        page->declaredHeight = numbers[1];
      } else if (key == "pma") {
        page->premultipliedAlpha = value == "true";
      }
      continue;  // format, filter and repeat mean nothing to our textures
    }
    if (key == "rotate") {
      region->rotate = value == "true" || value == "90";
    } else if (key == "xy" && ReadInts(value, numbers, 2) == 2) {
      region->x = numbers[0];
      region->y = numbers[1];
    } else if (key == "size" && ReadInts(value, numbers, 2) == 2) {
      region->width = numbers[0];
      region->height = numbers[1];
    } else if (key == "bounds" && ReadInts(value, numbers, 4) == 4) {
      region->x = numbers[0];
      region->y = numbers[1];
      region->width = numbers[2];
      region->height = numbers[3];
    } else if (key == "orig" && ReadInts(value, numbers, 2) == 2) {
      region->originalWidth = numbers[0];
      region->originalHeight = numbers[1];
    } else if (key == "offset" && ReadInts(value, numbers, 2) == 2) {
      region->offsetX = numbers[0];
      region->offsetY = numbers[1];
    } else if (key == "offsets" && ReadInts(value, numbers, 4) == 4) {
      region->offsetX = numbers[0];
      region->offsetY = numbers[1];
      region->originalWidth = numbers[2];
      region->originalHeight = numbers[3];
    } else if (key == "index") {
      region->index = std::atoi(value.c_str());
    }
  }
  finishPage();
  // Must follow the last finishPage, or regions of the last page would miss the loaded image's
  // size.
  for (auto& each : m_regions)
    FinishRegion(*each);
  return true;
}

void Atlas::FinishRegion(AtlasRegion& region) const
{
  // Without original sizes in the text the region counts as unstripped.
  if (region.originalWidth == 0 && region.originalHeight == 0) {
    region.originalWidth = region.width;
    region.originalHeight = region.height;
  }
  const AtlasPage& page = *region.page;
  // The loaded image decides; the declared size stands in when it is missing.
  float pageWidth = static_cast<float>(page.width > 0 ? page.width : page.declaredWidth);
  float pageHeight = static_cast<float>(page.height > 0 ? page.height : page.declaredHeight);
  if (pageWidth <= 0 || pageHeight <= 0)
    return;
  // Sizes are stored unrotated, so a rotated 30 by 10 region covers 10 by 30 pixels; at (0, 0) on
  // a 100 by 100 page, u2 is 0.1 and v2 is 0.3.
  int packedWidth = region.rotate ? region.height : region.width;
  int packedHeight = region.rotate ? region.width : region.height;
  region.u = region.x / pageWidth;
  region.v = region.y / pageHeight;
  region.u2 = (region.x + packedWidth) / pageWidth;
  region.v2 = (region.y + packedHeight) / pageHeight;
}

void AtlasRegion::ToPageUV(float s, float t, float& outU, float& outV) const
{
  // Keeps the divisions below defined for a region without a size.
  float packedW = static_cast<float>(width > 0 ? width : 1);
  float packedH = static_cast<float>(height > 0 ? height : 1);
  float across = (s * originalWidth - offsetX) / packedW;
  // offsetY counts from the bottom while t runs down, so the top strip is derived: original height
  // 100, packed 80 and offsetY 5 leave 15 rows, and t = 0.15 gives down = 0. Points in the
  // stripped border fall outside 0..1 and are not clamped.
  float down = (t * originalHeight - (originalHeight - offsetY - height)) / packedH;
  if (rotate) {
    // Turned counter-clockwise: the image's top runs down the packed left
    // edge, its right edge along the packed top.
    outU = u + down * (u2 - u);
    outV = v + (1.0f - across) * (v2 - v);
  } else {
    outU = u + across * (u2 - u);
    outV = v + down * (v2 - v);
  }
}

// Searches linearly in file order; the first of several regions sharing a name wins.
const AtlasRegion* Atlas::FindRegion(const std::string& name) const
{
  for (const auto& region : m_regions)
    if (region->name == name)
      return region.get();
  return nullptr;
}

} // namespace Platform::Spine
