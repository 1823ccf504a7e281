/*
 * Packs files into a PKF pair on disk, reads both halves back and wraps each in a zip of its own.
 * The scratch folder is needed because the PKF writer puts out files, not bytes in memory.
 */
#include "Tools/ContentPackWriter.h"

#include "Tools/PkfWriter.h"
#include "Tools/ZipWriter.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Tools {

bool MakeContentPackArchives(const std::string& pack, const std::vector<std::pair<std::string, std::string>>& files,
                             const std::string& scratchFolder, std::vector<ContentPackArchive>& archives,
                             std::string& error)
{
  PkfWriter writer;
  for (const auto& [name, bytes] : files)
    if (!writer.AddFile(name, std::vector<uint8_t>(bytes.begin(), bytes.end()), error))
      return false;
  std::error_code ignored;
  std::filesystem::create_directories(scratchFolder, ignored);
  const std::string base = scratchFolder + "/" + pack;
  if (!writer.Write(base, error))
    return false;
  // Cleared only now, so a failure while packing leaves the caller's list untouched.
  archives.clear();
  for (const char* ending : {".PK2", ".P00"}) {
    const std::string path = base + ending;
    std::ifstream in(path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      error = "cannot read " + path;
      return false;
    }
    // Removed once read; a failed removal is ignored.
    std::filesystem::remove(path, ignored);
    ContentPackArchive archive;
    archive.name = pack + ending + ".zip";
    // Copied before the string is moved into the zip entry below.
    archive.content.assign(content.begin(), content.end());
    archive.zip = MakeZip({ZipEntry(pack + ending, std::move(content), kZipDeflated)});
    archives.push_back(std::move(archive));
  }
  return true;
}

} // namespace Tools
