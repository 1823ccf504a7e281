#pragma once
#include <cstdint>

namespace Zarn {

constexpr int kOggLoopBlendSamples = 2048;

// Decodes a whole Ogg Vorbis file into malloc'd 16-bit mono samples (the
// first channel). A looped sound's tail is blended towards its head so the
// loop point has no click. Null (and 0 bytes) when the data does not decode.
int16_t* DecodeOggWhole(const void* data, int size, int& byteCount, int& sampleRate, bool looped);

} // namespace Zarn
