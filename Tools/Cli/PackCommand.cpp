/*
 * Packs the regular files under a folder into a package through PkfWriter. Arguments are settled
 * first, then the tree is listed, sorted and added file by file. Write comes last, so a failure to
 * list or add stops the command before it is called.
 */
#include "Tools/Cli/Commands.h"
#include "Tools/PkfWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// srtool pack [--version V] <folder> <out-base-path>
int RunPack(int argc, char** argv)
{
  unsigned long version = Zarn::VirtualFileSystem::kPkfVersionBase128;
  std::vector<const char*> positional;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--version") && i + 1 < argc) {
      char* end = nullptr;
      version = std::strtoul(argv[++i], &end, 0);
      // The version must fit the 16 bits it is cast to below; base 0 allows hex.
      if (*end || version > 0xFFFF) {
        std::fprintf(stderr, "srtool pack: bad version \"%s\"\n", argv[i]);
        return 2;
      }
    } else {
      positional.push_back(argv[i]);
    }
  }
  if (positional.size() != 2)
    return 2;

  const fs::path folder = positional[0];
  const std::string basePath = positional[1];
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    std::fprintf(stderr, "srtool pack: \"%s\" is not a folder\n", positional[0]);
    return 1;
  }

  // Sorted, so the same folder always gives the same package.
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file())
      files.push_back(it->path());
  // An error also ends the walk, so ec must be tested before the list counts as complete.
  if (ec) {
    std::fprintf(stderr, "srtool pack: %s\n", ec.message().c_str());
    return 1;
  }
  std::sort(files.begin(), files.end());

  Tools::PkfWriter writer(static_cast<uint16_t>(version));
  std::string error;
  for (const fs::path& file : files) {
    // Names are relative with forward slashes: "data/ui/a.png" under "data" becomes "ui/a.png".
    const std::string name = file.lexically_relative(folder).generic_string();
    if (!writer.AddFileFromDisk(name, file.string(), error)) {
      std::fprintf(stderr, "srtool pack: %s\n", error.c_str());
      return 1;
    }
  }
  const fs::path parent = fs::path(basePath).parent_path();
  // A bare base name has no parent and needs no folder.
  if (!parent.empty())
    fs::create_directories(parent, ec);
  if (!writer.Write(basePath, error)) {
    std::fprintf(stderr, "srtool pack: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
