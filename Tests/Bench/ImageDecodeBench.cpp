// Decoding a 512 x 512 picture from each engine image format, read through a
// directory volume.
#include "Tools/Image/DctzWriter.h"
#include "Tools/Image/MptWriter.h"
#include "ZarN/VideoMemory/ZVM_Loader.h"
#include "ZarN/ZVFS/ZVFS_Dir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Writes one generated picture to a temporary directory in four encodings, mounts that directory
// as a volume and times loading each file by name. The static in Files() does the encoding and
// mounting once, and the four benchmarks share the result, differing only in the name they hand to
// BM_Decode. The volume has to be mounted before the first load, because the names carry no
// directory.
struct SImageFiles {
  std::string dir = (std::filesystem::temp_directory_path() / "sr-image-bench").string();
  // Built from dir, so it must stay declared after it: members are initialised in declaration
  // order.
  Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8 volume{dir.c_str()};

  SImageFiles()
  {
    std::filesystem::create_directories(dir);
    Tools::SImage image(512, 512);
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x) {
        uint8_t* p = image.At(x, y);
        p[0] = static_cast<uint8_t>(x / 2);
        p[1] = static_cast<uint8_t>(y / 2);
        p[2] = static_cast<uint8_t>((x ^ y) & 0x3f);
        // The left half is opaque; the right half takes the low byte of y, so row 300 gets 44 and
        // the ramp runs twice down the picture.
        p[3] = static_cast<uint8_t>(x < 256 ? 255 : y);
      }
    std::string error;
    Tools::SDctzOptions old;
    old.version = 0x102;
    bool ok = Tools::WriteFileBytes(dir + "/v103.dctz", Tools::MakeDctz(image), error) &&
              Tools::WriteFileBytes(dir + "/v102.dctz", Tools::MakeDctz(image, old), error) &&
              Tools::WriteFileBytes(dir + "/rgbs.mpt", Tools::MakeMpt({{"RGBS", Tools::MakeMptRGBS(image)}}), error) &&
              Tools::WriteFileBytes(dir + "/rgbz.mpt", Tools::MakeMpt({{"RGBZ", Tools::MakeMptRGBZ(image)}}), error);
    if (!ok)
      std::fprintf(stderr, "bench images: %s\n", error.c_str());
    volume.Mount();
  }
};

SImageFiles& Files()
{
  static SImageFiles files;
  return files;
}

void BM_Decode(benchmark::State& state, const char* name)
{
  Files();
  for (auto _ : state) {
    // The unique_ptr frees the picture inside the loop, so each iteration times the release as
    // well as the decode.
    std::unique_ptr<Zarn::VideoMemory::CData> data(Zarn::VideoMemory::LoadData(name, false, false));
    benchmark::DoNotOptimize(data.get());
  }
  state.SetItemsProcessed(state.iterations() * 512 * 512);
}

BENCHMARK_CAPTURE(BM_Decode, Dctz103, "v103.dctz")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, Dctz102, "v102.dctz")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, MptRgbs, "rgbs.mpt")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, MptRgbz, "rgbz.mpt")->Unit(benchmark::kMillisecond);

} // namespace
