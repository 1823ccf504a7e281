#include "ZarN/oggdec/ZOggDecode.h"

#include <cstdlib>

#include "ZarN/oggdec/StbVorbisApi.h"

namespace Zarn {

int16_t* DecodeOggWhole(const void* data, int size, int& byteCount, int& sampleRate, bool looped)
{
  byteCount = 0;
  sampleRate = 0;
  int channels = 0;
  short* output = nullptr;
  const int n = stb_vorbis_decode_memory(static_cast<const unsigned char*>(data), size, &channels, &sampleRate, &output);
  if (n < 0 || !output) {
    std::free(output);
    return nullptr;
  }
  // The engine plays mono: keep the first channel of interleaved output.
  for (int i = 1; channels > 1 && i < n; ++i)
    output[i] = output[i * channels];

  if (looped && n > kOggLoopBlendSamples) {
    for (int i = 0; i < kOggLoopBlendSamples; ++i) {
      const int head = output[i];
      const int tail = output[n - 1 - i];
      output[n - 1 - i] = short((head * (kOggLoopBlendSamples - i) + tail * i + kOggLoopBlendSamples / 2) / kOggLoopBlendSamples);
    }
  }
  byteCount = n * 2;
  return output;
}

} // namespace Zarn
