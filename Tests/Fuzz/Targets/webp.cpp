#include "Tests/Fuzz/Support/LoadInput.h"

#include "Framework/Resources/Texture/ulImageLoaders.h"

// WebP pictures, through the framework's loaders as the asset module
// registers them. Every header is taken: the loader refuses a picture past
// a few megapixels that its bytes cannot hold, so a few bytes claiming
// 16383 x 16383 reach that refusal instead of a gigabyte of pixels.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static Ulmara::SImageLoaders loaders;
  Fuzz::LoadImage("input.webp", data, size);
  return 0;
}
