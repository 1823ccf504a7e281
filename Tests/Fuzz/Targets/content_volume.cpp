#include "Tests/Fuzz/Support/LoadInput.h"

#include <algorithm>
#include <string>

// A content volume of several files, so limits that span files (list and
// layout nesting, counts summed over files) meet hostile input: the pieces of
// the input between zero bytes are files 0, 1, ... each written as
// "c<n>.res", "c<n>.2dl" and "c<n>.xml", so any piece may name any other as
// a list, a layout or an XML file (a level file). List c0 is added as a
// group, the group loaded and released, and the list removed.
namespace {

constexpr int kVolumeFiles = 32;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const uint8_t* at = data;
  const uint8_t* end = data + size;
  // Files past the input's pieces are written empty: none outlives its input.
  for (int n = 0; n < kVolumeFiles; ++n) {
    const uint8_t* piece = std::find(at, end, 0);
    for (const char* extension : {".res", ".2dl", ".xml"}) {
      const std::string name = "c" + std::to_string(n) + extension;
      Fuzz::PutFile(name.c_str(), at, size_t(piece - at));
    }
    at = piece == end ? end : piece + 1;
  }

  Ulmara::CResourceManager manager;
  Fuzz::AddEveryKind(manager);
  Fuzz::UntilFatal([&] {
    manager.AddResourceList("c0.res", "Fuzz");
    manager.RequestGroup("Fuzz");
    manager.LoadRequested();
    manager.ReleaseGroup("Fuzz");
    manager.UnloadUnused();
    manager.RemoveResourceList("c0.res");
  });
  return 0;
}
