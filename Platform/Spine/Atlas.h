#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Platform::Spine {

class Atlas;

// One image of an atlas. The host's page-texture hook fills hostObject,
// width and height.
class AtlasPage {
public:
  Atlas* atlas = nullptr;
  std::string name;          // image name as written in the atlas
  int declaredWidth = 0;     // "size" line of the page
  int declaredHeight = 0;
  int width = 0;             // of the loaded image, 0 when it is missing
  int height = 0;
  bool premultipliedAlpha = false;
  void* hostObject = nullptr;
};

// A named rectangle of a page. Texture coordinates: (u, v) is the top-left
// and (u2, v2) the bottom-right corner of the packed rectangle, v growing
// downwards. A rotated region is stored turned 90 degrees counter-clockwise.
struct AtlasRegion {
  std::string name;
  AtlasPage* page = nullptr;
  int x = 0, y = 0;                   // packed position in pixels
  int width = 0, height = 0;          // unrotated size of the packed image
  int offsetX = 0, offsetY = 0;       // whitespace stripped left and bottom
  int originalWidth = 0, originalHeight = 0;
  int index = -1;
  bool rotate = false;
  float u = 0, v = 0, u2 = 0, v2 = 0;

  // Page coordinates of a point given in the original (unstripped) image,
  // s across and t down, both 0..1.
  void ToPageUV(float s, float t, float& outU, float& outV) const;
};

// A texture atlas in the text atlas format. Page textures come from the host
// hooks; the destructor hands them back through the dispose hook.
class Atlas {
public:
  // Reads the file through the host's read hook; page images are looked up
  // next to it. Returns null (with a warning) when the file cannot be read or
  // is malformed.
  static std::unique_ptr<Atlas> CreateFromFile(const std::string& path, void* hostObject);
  static std::unique_ptr<Atlas> CreateFromText(const std::string& text, const std::string& directory,
                                               void* hostObject);
  ~Atlas();

  Atlas(const Atlas&) = delete;
  Atlas& operator=(const Atlas&) = delete;

  const AtlasRegion* FindRegion(const std::string& name) const;
  void* HostObject() const { return m_hostObject; }
  const std::vector<std::unique_ptr<AtlasPage>>& Pages() const { return m_pages; }
  const std::vector<std::unique_ptr<AtlasRegion>>& Regions() const { return m_regions; }

private:
  explicit Atlas(void* hostObject) : m_hostObject(hostObject) {}
  bool Parse(const std::string& text, const std::string& directory);
  void FinishRegion(AtlasRegion& region) const;

  void* m_hostObject;
  std::vector<std::unique_ptr<AtlasPage>> m_pages;
  std::vector<std::unique_ptr<AtlasRegion>> m_regions;
};

} // namespace Platform::Spine
