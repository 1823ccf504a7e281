#pragma once
#include <cstdint>

namespace Zarn {

constexpr int kOggLoopBlendSamples = 2048;
// The most samples a sound decoded whole may have: 64 MiB of 16-bit samples,
// over 12 minutes at 44,100 Hz. Longer sounds are music and are streamed.
constexpr int kMaxWholeSoundSamples = 32 << 20;

// Decodes a whole Ogg Vorbis file into malloc'd 16-bit mono samples (the
// first channel). A looped sound's tail is blended towards its head so the
// loop point has no click. Null (and 0 bytes), with a warning naming path and
// the reason, when the data does not decode; fatal, naming path, when it
// decodes to more than maxSamples.
int16_t* DecodeOggWhole(const void* data, int size, int& byteCount, int& sampleRate, bool looped, const char* path,
                        int maxSamples = kMaxWholeSoundSamples);

} // namespace Zarn
