#include "Tests/Fuzz/Support/LoadInput.h"

#include "Framework/Resources/Texture/ulImageLoaders.h"

// JPEG pictures, through the framework's loaders as the asset module registers them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static Ulmara::SImageLoaders loaders;
  Fuzz::LoadImage("input.jpg", data, size);
  return 0;
}
