#include "Tests/Fuzz/Support/LoadInput.h"

// Shader configurations (".shcfg": compiled, vertex and pixel program paths
// and the interface class), loaded through a resource list by a manager
// that knows every kind, so the framework's interfaces are registered.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Fuzz::PutFile("Fuzz.shcfg", data, size);
  Fuzz::LoadListedResource(
      "<R><Directory ExplicitDir='True'><Shader Name='Shader:Fuzz' FileName='Fuzz'/></Directory></R>", "Shader:Fuzz");
  return 0;
}
