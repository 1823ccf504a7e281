#pragma once
#include <memory>
#include <string>

namespace Platform::Spine {

class Atlas;
class SkeletonData;

// Reads skeleton data in the JSON export format (3.8 generation; the older
// object form of "skins" and four-number curves are read too). Region and mesh
// attachments find their images in the atlas, which may be null.
class SkeletonJson {
public:
  explicit SkeletonJson(const Atlas* atlas) : m_atlas(atlas) {}

  // Null, with Error() set, when the text is not valid skeleton data.
  std::unique_ptr<SkeletonData> ReadSkeletonData(const std::string& text);
  // Reads the file through the host's read hook.
  std::unique_ptr<SkeletonData> ReadSkeletonDataFile(const std::string& path);
  const std::string& Error() const { return m_error; }

private:
  const Atlas* m_atlas;
  std::string m_error;
};

} // namespace Platform::Spine
