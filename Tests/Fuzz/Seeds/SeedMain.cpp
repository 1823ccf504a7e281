/*
 * Keeps the list of seed makers and writes their results to disk. Static SSeedEntry objects link
 * themselves into the list before main runs; main then walks it, calls each maker and saves the
 * returned seeds. Makers whose encoders need a real file borrow one through ScratchPath and
 * TakeFile.
 */
#include "Tests/Fuzz/Seeds/SeedList.h"

#include "Tools/ByteOut.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace Fuzz {

namespace {
SSeedEntry* g_first = nullptr;
}

// Puts the entry at the front, so the list runs in reverse order of construction. g_first is a
// constant-initialised null and therefore ready before any entry is built. The target name is kept
// as a pointer and must outlive the entry.
SSeedEntry::SSeedEntry(const char* target, SeedMaker make) : target(target), make(make), next(g_first)
{
  g_first = this;
}

const SSeedEntry* FirstSeedEntry()
{
  return g_first;
}

std::string ScratchPath(const std::string& name)
{
  // The process id keeps two runs at the same time apart.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sr-fuzz-seeds-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

Seed TakeFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses stop this from being read as a function declaration. A file that cannot
  // be opened gives an empty seed.
  Seed bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  return bytes;
}

} // namespace Fuzz

// Writes the seeds of every target as <folder>/<target>/seed-<n>, replacing
// whatever an earlier build left there.
int main(int argc, char** argv)
{
  namespace fs = std::filesystem;
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
    return 2;
  }
  for (const Fuzz::SSeedEntry* entry = Fuzz::FirstSeedEntry(); entry; entry = entry->next) {
    const fs::path dir = fs::path(argv[1]) / entry->target;
    fs::remove_all(dir);
    fs::create_directories(dir);
    int n = 0;
    for (const Fuzz::Seed& seed : entry->make()) {
      std::string error;
      if (!Tools::WriteFileBytes((dir / ("seed-" + std::to_string(n++))).string(), seed, error)) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", error.c_str());
        return 1;
      }
    }
  }
  // The empty name yields the folder with a trailing slash, and parent_path strips that slash,
  // leaving the scratch folder itself.
  std::filesystem::remove_all(std::filesystem::path(Fuzz::ScratchPath("")).parent_path());
  return 0;
}
