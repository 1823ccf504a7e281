/*
 * Decodes a complete sound in memory to 16-bit samples, block by block, and blends the end of a
 * looped one. The result comes from malloc, so the caller releases it with free.
 */
#include "ZarN/oggdec/ZOggDecode.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ZarN/ZFatal.h"
#include "ZarN/oggdec/ZVorbisReader.h"

namespace Zarn {

int16_t* DecodeOggWhole(const void* data, int size, int& byteCount, int& sampleRate, bool looped, const char* path,
                        int maxSamples)
{
  byteCount = 0;
  sampleRate = 0;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  CVorbisReader reader;
  if (size <= 0 || !reader.Open(std::make_unique<CMemoryAudioFile>(path, std::vector<uint8_t>(bytes, bytes + size)))) {
    AudioWarning("%s: %s, decoded as silence\n", path, reader.GetRefusal());
    return nullptr;
  }

  // The engine plays mono: the reader hands out the first channel only.
  std::vector<int16_t> samples;
  const float* block = nullptr;
  for (int count; (count = reader.Next(block)) > 0;) {
    // Subtracting from the limit avoids an overflow that adding count to the size could cause.
    if (count > maxSamples - int(samples.size()))
      ZARN_FATAL("%s: decodes to more than %d samples", path, maxSamples);
    for (int i = 0; i < count; ++i)
      samples.push_back(ToSample16(block[i]));
  }
  const int n = int(samples.size());
  if (looped && n > kOggLoopBlendSamples) {
    // Runs backwards from the end: the last sample becomes samples[0], and the head's weight falls
    // by 1/2048 per step. At i = 1024 both count half, so head 100 and tail 300 give 200.
    for (int i = 0; i < kOggLoopBlendSamples; ++i) {
      const int head = samples[size_t(i)];
      const int tail = samples[size_t(n - 1 - i)];
      samples[size_t(n - 1 - i)] =
          int16_t((head * (kOggLoopBlendSamples - i) + tail * i + kOggLoopBlendSamples / 2) / kOggLoopBlendSamples);
    }
  }
  // Asks for at least one sample, since malloc(0) may return null and null means a failed decode.
  int16_t* output = static_cast<int16_t*>(std::malloc(std::max<size_t>(samples.size(), 1) * 2));
  std::copy(samples.begin(), samples.end(), output);
  sampleRate = reader.GetSampleRate();
  byteCount = n * 2;
  return output;
}

} // namespace Zarn
