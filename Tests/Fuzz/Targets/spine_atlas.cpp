#include "Tests/Fuzz/Support/FuzzInput.h"
#include "Tests/Fuzz/Support/SpineHost.h"

#include <string>

// Spine texture atlases (".atlas"), read as the texture-atlas resource
// reads them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Fuzz::InstallSpineHooks();
  const std::string text(reinterpret_cast<const char*>(data), size);
  Fuzz::UntilFatal([&] { Platform::Spine::Atlas::CreateFromText(text, "Atlases/", nullptr); });
  return 0;
}
