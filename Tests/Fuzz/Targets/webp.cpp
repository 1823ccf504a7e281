#include "Tests/Fuzz/Support/LoadInput.h"

#include "Framework/Resources/Texture/ulImageLoaders.h"

#include <webp/decode.h>

// WebP pictures, through the framework's loaders as the asset module registers them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static Ulmara::SImageLoaders loaders;
  // A few bytes may claim a legal 16383 x 16383 picture. Past a megapixel a
  // run costs only page faults of the decoded copies (seconds under the
  // sanitizers) and reaches no other code, so such claims are skipped.
  int w = 0, h = 0;
  if (WebPGetInfo(data, size, &w, &h) && static_cast<long long>(w) * h > (1LL << 20))
    return 0;
  Fuzz::LoadImage("input.webp", data, size);
  return 0;
}
