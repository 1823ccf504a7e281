#include "Tests/Fuzz/Support/LoadInput.h"
#include "Tests/Fuzz/Support/SpineHost.h"

#include <cstring>

// The XML side file of a Spine animation ("<name>.xml": reference size, use
// of the atlas), read as the Spine resource loads a fixed skeleton and atlas
// beside it through a resource list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const char kSkeleton[] = R"({"skeleton":{},"bones":[{"name":"root"}],
    "slots":[{"name":"body","bone":"root","attachment":"a"}],
    "skins":[{"name":"default","attachments":{"body":{"a":{"width":16,"height":16}}}}]})";
  Fuzz::PutFile("Fuzz.json", reinterpret_cast<const uint8_t*>(kSkeleton), sizeof kSkeleton - 1);
  Fuzz::PutFile("Fuzz.atlas", reinterpret_cast<const uint8_t*>(Fuzz::kSpineAtlas), std::strlen(Fuzz::kSpineAtlas));
  Fuzz::PutFile("Fuzz.xml", data, size);
  Fuzz::LoadListedResource(
      "<R><Directory ExplicitDir='True'><SpineAnim Name='SpineAnim:Fuzz' FileName='Fuzz'/></Directory></R>",
      "SpineAnim:Fuzz");
  return 0;
}
