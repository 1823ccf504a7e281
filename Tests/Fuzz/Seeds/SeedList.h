#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The seed corpus of each fuzz target: well-formed inputs made with our own
// writers when the fuzz targets are built. SR_FUZZ_SEEDS(name) defines the
// maker of the seeds of fuzz_<name>.
namespace Fuzz {

using Seed = std::vector<uint8_t>;
using SeedMaker = std::vector<Seed> (*)();

struct SSeedEntry {
  SSeedEntry(const char* target, SeedMaker make);
  const char* target;
  SeedMaker make;
  SSeedEntry* next;
};

const SSeedEntry* FirstSeedEntry();

// For writers that make files: a path in a scratch folder of the seed
// program, and the bytes of a file there, which is removed.
std::string ScratchPath(const std::string& name);
Seed TakeFile(const std::string& path);

} // namespace Fuzz

#define SR_FUZZ_SEEDS(name)                                                  \
  static std::vector<::Fuzz::Seed> SeedsOf_##name();                         \
  static ::Fuzz::SSeedEntry s_seedEntry_##name(#name, SeedsOf_##name);       \
  static std::vector<::Fuzz::Seed> SeedsOf_##name()
