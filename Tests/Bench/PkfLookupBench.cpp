// Look-ups in a 10,000-entry package index against a hash map over the same
// keys.
#include "Tools/PkfWriter.h"
#include "ZarN/ZVFS/ZVFS_Pkf.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

namespace vfs = Zarn::VirtualFileSystem;

// Writes a package of generated names, opens it for its index, and puts the same names in a hash
// map, so both benchmarks look up identical keys. The static in Fixture() builds all this once,
// before either timed loop starts. Both loops walk the names with the same stride, so they probe
// in the same order.
struct SLookupFixture {
  std::vector<std::string> names;
  std::unique_ptr<vfs::Volume::CVolumePkf_Win8> volume;
  std::unordered_map<std::string, std::pair<uint64_t, uint64_t>> map;

  SLookupFixture()
  {
    const char* kinds[] = {"Textures", "Layouts", "Sounds", "Configs", "Scripts"};
    const char* extensions[] = {"mpt", "2dl", "ogg", "xml", "lua"};
    Tools::PkfWriter writer;
    std::string error;
    for (int i = 0; i < 10000; ++i) {
      const int kind = i % 5;
      // For example, i = 1234 has kind 4 and gives Scripts\Location2\Item_1234.lua.
      names.push_back(std::string(kinds[kind]) + "\\Location" + std::to_string(i / 500) + "\\Item_" +
                      std::to_string(i) + "." + extensions[kind]);
      writer.AddFile(names.back(), {static_cast<uint8_t>(i)}, error);
    }
    const std::string dir = (std::filesystem::temp_directory_path() / "sr-pkf-bench").string();
    std::filesystem::create_directories(dir);
    if (!writer.Write(dir + "/Bench", error))
      std::fprintf(stderr, "bench package: %s\n", error.c_str());
    volume = std::make_unique<vfs::Volume::CVolumePkf_Win8>((dir + "/Bench").c_str());
    // The values are made up; they only give the map an entry of two 64-bit numbers, like the
    // start and end that the index returns.
    for (size_t i = 0; i < names.size(); ++i)
      map.emplace(names[i], std::make_pair(uint64_t(i), uint64_t(i) + 1));
  }
};

SLookupFixture& Fixture()
{
  static SLookupFixture fixture;
  return fixture;
}

void BM_PkfIndexFind(benchmark::State& state)
{
  SLookupFixture& f = Fixture();
  const vfs::SPkfIndex& index = f.volume->GetIndex();
  size_t i = 0;
  for (auto _ : state) {
    uint64_t start, end;
    benchmark::DoNotOptimize(index.Find(f.names[i].c_str(), &start, &end));
    // 7919 shares no factor with 10000, so the walk goes 0, 7919, 5838, 3757 and reaches every
    // name once before it repeats, without visiting neighbours in turn.
    i = (i + 7919) % f.names.size();
  }
}
BENCHMARK(BM_PkfIndexFind);

void BM_UnorderedMapFind(benchmark::State& state)
{
  SLookupFixture& f = Fixture();
  size_t i = 0;
  for (auto _ : state) {
    // The same work a caller has: a hash map needs a std::string key.
    benchmark::DoNotOptimize(f.map.find(std::string(f.names[i])));
    i = (i + 7919) % f.names.size();
  }
}
BENCHMARK(BM_UnorderedMapFind);

} // namespace
