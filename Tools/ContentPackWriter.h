#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Content packs as the backend offers them: the pack's PKF pair
// "<pack>.PK2" and "<pack>.P00", each deflated into an archive of its own,
// "<pack>.PK2.zip" and "<pack>.P00.zip", holding the one file of its name.
namespace Tools {

struct ContentPackArchive {
  // "<pack>.PK2.zip" or "<pack>.P00.zip"
  std::string name;
  std::vector<uint8_t> zip;
  // The file the archive unpacks to, whose hash the content list carries.
  std::vector<uint8_t> content;
};

// files: (name inside the pack, its bytes). scratchFolder holds the PKF pair
// while it is written; it is removed again.
bool MakeContentPackArchives(const std::string& pack, const std::vector<std::pair<std::string, std::string>>& files,
                             const std::string& scratchFolder, std::vector<ContentPackArchive>& archives,
                             std::string& error);

} // namespace Tools
