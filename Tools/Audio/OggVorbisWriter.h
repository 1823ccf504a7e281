#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Tools {

// Encodes 16-bit samples (interleaved when channels > 1) as an Ogg Vorbis
// file; false when the encoder refuses the settings or the file cannot be
// written. Files of distinct serial numbers, put one after the other, make a
// chained file.
bool WriteOggVorbis(const std::string& path, const std::vector<int16_t>& samples, int channels, int sampleRate,
                    float quality = 0.5f, int serialNumber = 0x5A524E31);

} // namespace Tools
