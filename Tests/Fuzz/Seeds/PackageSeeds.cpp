#include "Tests/Fuzz/Seeds/SeedList.h"
#include "Tests/Fuzz/Support/PkfParts.h"

#include "Tools/PkfWriter.h"

#include <cstdio>

namespace {

// The index of a package whose files lie in the fixed data part, in the
// given index version. Written through a scratch folder, since the writer
// makes files.
Fuzz::Seed PackageIndex(uint16_t version)
{
  const std::vector<uint8_t> part = Fuzz::PkfPartBytes();
  Tools::PkfWriter writer(version);
  std::string error;
  size_t offset = 0;
  size_t length = 1;
  for (const char* name : Fuzz::kPkfNames) {
    std::vector<uint8_t> bytes(part.begin() + static_cast<std::ptrdiff_t>(offset),
                               part.begin() + static_cast<std::ptrdiff_t>(offset + length));
    if (!writer.AddFile(name, bytes, error))
      std::fprintf(stderr, "fuzz_seeds: %s\n", error.c_str());
    offset += length;
    length = length * 5 + 3;
  }
  const std::string base = Fuzz::ScratchPath("package");
  if (!writer.Write(base, error))
    std::fprintf(stderr, "fuzz_seeds: %s\n", error.c_str());
  std::remove((base + ".P00").c_str());
  return Fuzz::TakeFile(base + ".PK2");
}

} // namespace

SR_FUZZ_SEEDS(pkf)
{
  using namespace Zarn::VirtualFileSystem;
  return {PackageIndex(kPkfVersion32), PackageIndex(kPkfVersionParts), PackageIndex(kPkfVersionReserved),
          PackageIndex(kPkfVersionBase128)};
}
