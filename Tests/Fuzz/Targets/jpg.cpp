#include "Tests/Fuzz/Support/LoadInput.h"

#include "Framework/Resources/Texture/ulImageLoaders.h"

namespace {

// The picture size a JPEG's first frame header claims, walking the marker
// segments from the start; 0 when there is none.
long long ClaimedPixels(const uint8_t* data, size_t size)
{
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
    return 0;
  size_t i = 2;
  while (i + 9 <= size) {
    // Like the decoder, stray bytes before a marker are passed over.
    if (data[i] != 0xFF || data[i + 1] == 0xFF || data[i + 1] == 0x00) {
      ++i;
      continue;
    }
    const uint8_t marker = data[i + 1];
    const size_t length = size_t(data[i + 2]) << 8 | data[i + 3];
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame)
      return (long long)(data[i + 5] << 8 | data[i + 6]) * (data[i + 7] << 8 | data[i + 8]);
    i += 2 + length;
  }
  return 0;
}

} // namespace

// JPEG pictures, through the framework's loaders as the asset module registers them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static Ulmara::SImageLoaders loaders;
  // A few bytes may claim a legal picture of over a hundred megapixels;
  // decoding that only measures libjpeg's speed, so such claims are skipped.
  if (ClaimedPixels(data, size) > (1LL << 24))
    return 0;
  Fuzz::LoadImage("input.jpg", data, size);
  return 0;
}
